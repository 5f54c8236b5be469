/*
 * Runs four carved columns as sixteen separate sections, each holding a shown frame and a target
 * frame; a section is at rest when the two are equal. A click or a skip moves only the target on
 * by four, and the ticks then walk the shown frame up to it. An update takes clicks first, then at
 * most one tick, then looks for finished columns, which it locks before running their actions. The
 * start action has to come after BackStart, which replaces every section and so clears its live
 * flag.
 */
#include "src/puzzles/Level_25.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/BaseGeometryObject.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/EngineGlobals.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const wchar_t* kFurniture = L"S_MebelPalm2";
constexpr const wchar_t* kColumnSounds[CLevel_25::kColumns] = {
    L"25_Povorachivaem_L1", L"25_Povorachivaem_L2", L"25_Povorachivaem_R1", L"25_Povorachivaem_R2"};
constexpr const wchar_t* kColumnWins[CLevel_25::kColumns] = {L"B25_win_column_1", L"B25_win_column_2",
                                                             L"B25_win_column_3", L"B25_win_column_4"};
// Skip turns come every this many ticks.
constexpr std::uint8_t kSkipCooldown = 10;

// Column 2, section 3, frame 4 gives S_ST2_Sec_3_04. The trigger format has only two numbers and
// leaves c unread, which a variadic call permits. A name must fit in 63 characters.
std::wstring Name(const wchar_t* format, int a, int b, int c = 0)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, a, b, c);
    return text;
}

int ColumnOf(int i)
{
    return i / CLevel_25::kSectionsPerColumn;
}
} // namespace

CLevel_25::CLevel_25()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"B25_MG_start_game",
                 [this]
                 {
                     for (SSection& s : mSections)
                         s.live = 1;
                 });
    mActions.Add(L"a_skip", [this] { mSkipping = 1; });
}

void CLevel_25::BackStart()
{
    SetObjectHook(kFurniture, 1);
    mTickTimer = 0.0f;
    mTicksPerSecond = 12.5f;
    mCooldown = 0;
    mSkipping = 0;
    const bool scrambled = mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B25_MG_not_complite") == 1;
    for (int i = 0; i < kSections; ++i)
    {
        SSection& s = mSections[Index(i)];
        s = SSection{};
        const int column = ColumnOf(i) + 1, section = i % kSectionsPerColumn + 1;
        for (int f = 0; f < kFrames; ++f)
        {
            const std::wstring frame = Name(L"S_ST%d_Sec_%d_%.2d", column, section, f + 1);
            s.frames[static_cast<std::size_t>(f)].Bind(*this, frame.c_str());
            // Only the hook draws a section, one frame of it.
            SetEntryVisible(frame.c_str(), 0);
        }
        s.trigger.Bind(*this, Name(L"TM_ST%d_Sec_%d", column, section).c_str());
        if (scrambled)
            s.frame = s.targetFrame = static_cast<std::uint8_t>(kStartFrames[Index(i)]);
    }
}

// Expects a section at rest. The target wraps: a section at 12 aims at (12 + 4) % 16 = 0 and shows
// 12, 13, 14, 15, 0. The start frames are multiples of four, so quarter turns can bring each of
// them to 0.
void CLevel_25::StartQuarterTurn(int i)
{
    SSection& s = mSections[Index(i)];
    s.frame = s.targetFrame;
    s.targetFrame = static_cast<std::uint8_t>((s.targetFrame + kQuarter) % kFrames);
    s.turning = 1;
    CPuzzleSound::Play(kColumnSounds[ColumnOf(i)]);
}

void CLevel_25::Input(qelgame::CMouseCursor* cursor)
{
    if (!cursor || mSkipping)
        return;
    CPuzzleInput input(cursor);
    for (int i = 0; i < kSections; ++i)
    {
        SSection& s = mSections[Index(i)];
        if (!s.live || !AtRest(s) || !input.IsOver(s.trigger.Trigger(*this)))
            continue;
        input.ShowUsable();
        if (input.Clicked())
            StartQuarterTurn(i);
    }
}

void CLevel_25::Tick()
{
    // A skip plays the puzzle out with ordinary quarter turns. A section at 4 needs three of them,
    // so three rounds; the ten ticks between rounds leave room for the four ticks of a turn.
    if (mSkipping && mCooldown == 0)
    {
        for (int i = 0; i < kSections; ++i)
        {
            const SSection& s = mSections[Index(i)];
            if (AtRest(s) && s.frame != 0)
                StartQuarterTurn(i);
        }
        mCooldown = kSkipCooldown;
    }
    if (mCooldown > 0)
        --mCooldown;
    for (SSection& s : mSections)
    {
        if (!s.live || !s.turning)
            continue;
        s.frame = static_cast<std::uint8_t>((s.frame + 1) % kFrames);
        s.turning = !AtRest(s);
    }
}

void CLevel_25::TestColumns()
{
    for (int c = 0; c < kColumns; ++c)
    {
        bool finished = true;
        for (int k = 0; k < kSectionsPerColumn && finished; ++k)
        {
            const SSection& s = mSections[Index(c * kSectionsPerColumn + k)];
            finished = s.live && AtRest(s) && s.frame == 0;
        }
        if (!finished)
            continue;
        // Dropping live locks the column against clicks, and as the test above asks for live, the
        // action does not run again in the next frame.
        for (int k = 0; k < kSectionsPerColumn; ++k)
            mSections[Index(c * kSectionsPerColumn + k)].live = 0;
        RunSceneAction(kColumnWins[c]);
    }
}

void CLevel_25::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    Input(cursor);
    // One tick at most a frame; the timer starts again from 0, not from what was left over.
    mTickTimer += mTicksPerSecond * dt;
    // At 60 frames a second each frame adds about 0.21, so the fifth one passes 1 and ticks.
    if (mTickTimer > 1.0f)
    {
        mTickTimer = 0.0f;
        Tick();
    }
    TestColumns();
}

int CLevel_25::RenderObjectHook(SBackObject& entry)
{
    if (qelcore::StrICmpAscii(entry.NameModel, kFurniture) != 0)
        return CBaseLevel::RenderObjectHook(entry);
    // The sections are drawn first, so the furniture's own drawing comes after them.
    for (const SSection& s : mSections)
        if (qelgame::CBaseGeometryObject* frame = s.frames[s.frame % kFrames].Object(*this))
            frame->Render();
    return CBaseLevel::RenderObjectHook(entry);
}
