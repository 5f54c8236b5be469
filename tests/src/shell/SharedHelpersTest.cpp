/*
 * Pins down the exact results of small helpers shared by the shell, above all in edge cases where
 * they differ from standard library functions of similar purpose. Most checks compare literal
 * inputs with literal results, and some output strings are filled beforehand to show whether a
 * call replaces or appends. The random draws start from a fixed seed, so their order matters, and
 * only the window check needs SDL.
 */
#include "src/shell/SharedHelpers.h"

#include "engine/base/GameRand.h"
#include "engine/base/TextCodec.h"
#include "engine/platform/WindowSystem.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Items = std::vector<std::wstring>;

// A run may mix delimiters: in "a,; b;c" the three characters ",; " separate a from b just once.
TEST(SplitString, SplitsAtRunsOfDelimiters)
{
    struct SCase
    {
        const wchar_t* text;
        const wchar_t* delimiters;
        Items expected;
    } cases[] = {
        {L"word1   word2", L" ", {L"word1", L"word2"}},
        {L"word1   word2 ", L" ", {L"word1", L"word2", L""}}, // a trailing run: one empty last item
        {L"   ", L" ", {L""}},                                // delimiters only: one empty item
        {L"", L" ", {}},
        {L"  lead", L" ", {L"lead"}}, // leading delimiters give no item
        {L"B10_MG__x", L"_", {L"B10", L"MG", L"x"}},
        {L"a,; b;c", L",; ", {L"a", L"b", L"c"}},
        {L"no delimiters", L"", {L"no delimiters"}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(qelcore::WideToUtf8(c.text));
        Items out = {L"stale"};
        SplitString(c.text, c.delimiters, out);
        EXPECT_EQ(out, c.expected);
    }
    Items out = {L"stale"};
    // A null text empties the result instead of leaving the stale item.
    SplitString(static_cast<const wchar_t*>(nullptr), L" ", out);
    EXPECT_TRUE(out.empty());
    SplitString(std::wstring(L"Data\\Ep.xml"), std::wstring(L"."), out);
    EXPECT_EQ(out, (Items{L"Data\\Ep", L"xml"}));
}

TEST(RoundFloat, NearestWholeNumberWithHalvesTowardZero)
{
    // 1.5 giving 1 rules out both std::round and rounding halves to even, which would give 2; 0.5
    // and 2.5 alone could not exclude the latter.
    const std::pair<float, float> cases[] = {{0.5f, 0},   {2.5f, 2}, {-2.5f, -2},    {2.6f, 3},
                                             {-2.6f, -3}, {1.5f, 1}, {-0.5f, 0},     {0.49f, 0},
                                             {-1.2f, -1}, {3.0f, 3}, {1067.4f, 1067}};
    for (auto [x, expected] : cases)
        EXPECT_EQ(RoundFloat(x), expected) << x;
}

TEST(RandomFloat, DrawsFromTheGameSequence)
{
    qelcore::GameSrand(1);
    // s = 1 * 214013 + 2531011 = 2745024; (s >> 16) & 0x7FFF = 41.
    EXPECT_FLOAT_EQ(RandomFloat(), 41.0f / 32767.0f);
    // Both ends are allowed: a draw lies in 0 to 32767 and is divided by 32767, so the largest
    // gives exactly 1.
    for (int i = 0; i < 1000; ++i)
    {
        float r = RandomFloat();
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 1.0f);
    }
}

TEST(FormatString, FormatsIntoA260CharacterBufferAndCutsLongerText)
{
    wchar_t name[kGameTextBufferSize];
    // The result counts characters without the terminator: 8 for A_fishka, 1 for the underscore, 2
    // for 07.
    EXPECT_EQ(FormatString(name, L"%s_%.2d", L"A_fishka", 7), 11);
    EXPECT_STREQ(name, L"A_fishka_07");

    // A larger array shows that nothing is written past the 260-unit buffer.
    wchar_t big[300];
    std::fill(std::begin(big), std::end(big), L'#');
    const std::wstring longText(400, L'x');
    int written = FormatString(big, L"%s%d", longText.c_str(), 5);
    // The full text would be 401 characters; 259 are kept so that the terminator fits as the
    // 260th, and the final 5 is lost.
    EXPECT_EQ(written, 259);
    EXPECT_EQ(std::wstring(big), std::wstring(259, L'x'));
    EXPECT_EQ(big[260], L'#');
    EXPECT_EQ(FormatString(nullptr, L"x"), -1);
}

TEST(SplitPath, PartsOfAPathAnyOutputMayBeNull)
{
    std::wstring drive = L"old", folder, name, ext;
    SplitPath(L"Data\\Level\\Back_5.xml", &drive, &folder, &name, &ext);
    EXPECT_EQ(drive, L"");
    EXPECT_EQ(folder, L"Data\\Level\\");
    EXPECT_EQ(name, L"Back_5");
    EXPECT_EQ(ext, L".xml");
    SplitPath(L"/opt/merrow/merrow", nullptr, &folder, nullptr, nullptr);
    EXPECT_EQ(folder, L"/opt/merrow/");

    // The module form appends; each part is cut to 260 characters.
    std::wstring appFolder = L"", file = L"x";
    SplitModulePath(L"/opt/merrow/merrow.bin", &appFolder, &file);
    EXPECT_EQ(appFolder, L"/opt/merrow/");
    EXPECT_EQ(file, L"xmerrow.bin");
    // Appending to a filled string doubles the folder, so a caller who wants just the path must
    // pass an empty one.
    SplitModulePath(L"/opt/merrow/merrow.bin", &appFolder, nullptr);
    EXPECT_EQ(appFolder, L"/opt/merrow//opt/merrow/");

    SplitPath(L"/d/" + std::wstring(300, L'n') + L".xml", nullptr, nullptr, &name, &ext);
    EXPECT_EQ(name.size(), 260u);
    EXPECT_EQ(ext, L".xml");
}

TEST(BringWindowToFront, NeedsAWindowAndLeavesAMinimisedOneAloneWithoutRestore)
{
    EXPECT_FALSE(BringWindowToFront(nullptr, true));

    qelcore::CWindowSystem window;
    ASSERT_GE(window.Init(
                  L"front", L"front", 104, 320, 240, 0,
                  [](HWND w, unsigned m, WPARAM wp, LPARAM lp) -> LRESULT
                  { return qelcore::CWindowSystem::FromHandle(w)->DefWindowProc(w, m, wp, lp); },
                  nullptr),
              0);
    SDL_MinimizeWindow(window.GetSdlWindow());
    SDL_PumpEvents();
    // The video driver may ignore the minimise request, so the check without restore runs only
    // when it took effect.
    if (window.IsMinimized())
    {
        EXPECT_TRUE(BringWindowToFront(window.GetHandle(), false));
        EXPECT_TRUE(window.IsMinimized()) << "nothing changes without restore";
    }
    BringWindowToFront(window.GetHandle(), true);
    EXPECT_FALSE(window.IsMinimized());
    window.Release();
}
