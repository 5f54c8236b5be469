// The combination lock: played to its win, the wrong code's blink, entries before the code is known,
// the seventh digit and erase, what the shadow hook draws, and a return mid-puzzle.
#include "src/puzzles/Region_55_2.h"

#include "tests/src/puzzles/PuzzleFixture.h"

#include <cstdio>

namespace
{
using merrow::test::SPiece;

std::string Name(const char* format, int a, int b = -1)
{
    char text[64];
    if (b < 0)
        std::snprintf(text, sizeof text, format, a);
    else
        std::snprintf(text, sizeof text, format, a, b);
    return text;
}

int KeyNumber(int digit)
{
    return digit == 0 ? 11 : digit;
}

class CombinationLock : public merrow::test::PuzzleFixture
{
protected:
    CombinationLock()
    {
        std::vector<SPiece> pieces = {{"S_B55Back", "", -480, -360}, {"S_B55TenjKnopki_01", "", -470, -350}};
        // Keys 1..12 on a grid; the display's sixty digits each at a place of their own.
        for (int n = 1; n <= 12; ++n)
            pieces.push_back({Name("S_B55Knopka_%.2d", n), Name("TM_B55Kn_%.2d", n),
                              -150.0f + (n - 1) % 3 * 60.0f, -200.0f + (n - 1) / 3 * 60.0f});
        for (int p = 1; p <= 6; ++p)
            for (int d = 1; d <= 10; ++d)
                pieces.push_back(
                    {Name("S_B55Cifra%d_%.2d", p, d), "", -300.0f + p * 100.0f + d * 8.0f, 200.0f});
        WriteScene("Regions", "Back_55_reg_2", pieces);
        lock = &Open<CRegion_55_2>("Regions", "Back_55_reg_2.xml");
        Start();
    }
    void Run(const wchar_t* action) { lock->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    void Live(bool codeKnown)
    {
        Run(L"a_reset_counter_b55r2");
        if (codeKnown)
            Run(L"a_start_mg_b55r2");
        Frame();
    }
    void Key(int digit) { ClickOn(Name("TM_B55Kn_%.2d", KeyNumber(digit))); }
    void Enter() { ClickOn("TM_B55Kn_12"); }
    void Erase() { ClickOn("TM_B55Kn_10"); }
    void Type(const std::vector<int>& digits)
    {
        for (int d : digits)
            Key(d);
    }
    std::vector<int> Entered() const
    {
        std::vector<int> e;
        for (int i = 0; i < lock->GetCount(); ++i)
            e.push_back(lock->GetEntered()[static_cast<std::size_t>(i)]);
        return e;
    }
    // The display digits drawn now, as place/digit ("1/4").
    std::vector<std::string> Display()
    {
        std::vector<std::string> shown;
        for (const std::string& name : Drawn(Draw()))
            if (name.rfind("S_B55Cifra", 0) == 0)
                shown.push_back(name.substr(10, 1) + "/" + std::to_string(std::stoi(name.substr(12)) % 10));
        return shown;
    }
    static std::vector<int> Combination()
    {
        return {CRegion_55_2::kCombination.begin(), CRegion_55_2::kCombination.end()};
    }

    merrow::test::TObserved<CRegion_55_2>* lock = nullptr;
};
} // namespace

TEST_F(CombinationLock, TheRightCombinationOpensItOnce)
{
    Live(true);
    Type(Combination());
    EXPECT_EQ(Entered(), Combination());
    EXPECT_EQ(lock->Ran(L"a_b55r2_mg_completed"), 0);
    Enter();
    EXPECT_EQ(lock->Ran(L"a_b55r2_mg_completed"), 1);
    EXPECT_EQ(lock->AreKeysActive(), 0);
    EXPECT_EQ(lock->Ran(L"a_show_text_no_kod_b55"), 0);
    // Dead keys: nothing sounds, nothing is entered, nothing runs again.
    const std::size_t heard = sounds.size();
    Type(Combination());
    Enter();
    EXPECT_EQ(sounds.size(), heard);
    EXPECT_EQ(lock->Ran(L"a_b55r2_mg_completed"), 1);
    EXPECT_EQ(Drawn(Draw()), (std::vector<std::string>{"S_B55Back", "S_B55TenjKnopki_01"}));
    // The region records no mini-game of its own.
    EXPECT_TRUE(mCurrentProfile.CompletedMiniGames.empty());
}

TEST_F(CombinationLock, AWrongCombinationBlinksForASecondWithTheKeysDead)
{
    Live(true);
    Type({1, 2, 3, 4, 5, 6});
    Enter();
    EXPECT_EQ(SoundCount(L"55_Nabrana_kombinatciya_0"), 1);
    EXPECT_TRUE(Entered().empty());
    EXPECT_GT(lock->GetBlink(), 0.0f);
    // Frames of 0.05 s: every segment lit while cos(4 pi blink) > 0, three spells in the second; the
    // keys do not react meanwhile.
    const std::vector<std::string> eights = {"1/8", "2/8", "3/8", "4/8", "5/8", "6/8"};
    int spells = 0;
    bool lit = false;
    MoveTo(PointOn("TM_B55Kn_05").first, PointOn("TM_B55Kn_05").second);
    for (int i = 0; i < 19; ++i)
    {
        Button(i % 2 == 0);
        Frame(0.05f);
        const bool now = Display() == eights;
        EXPECT_TRUE(now || Display().empty());
        spells += now && !lit ? 1 : 0;
        lit = now;
    }
    Button(false);
    EXPECT_EQ(spells, 3);
    EXPECT_TRUE(Entered().empty());
    Wait(0.1f, 0.05f);
    EXPECT_EQ(lock->GetBlink(), 0.0f);
    Key(7);
    EXPECT_EQ(Entered(), (std::vector<int>{7}));
    EXPECT_EQ(Display(), (std::vector<std::string>{"1/7"}));
}

TEST_F(CombinationLock, DigitsBeforeTheCodeIsKnownAndTheEntryRules)
{
    Live(false);
    // Digits still enter, each with the hint; enter refuses and clears.
    Type({4, 0, 7});
    EXPECT_EQ(Entered(), (std::vector<int>{4, 0, 7}));
    EXPECT_EQ(lock->Ran(L"a_show_text_no_kod_b55"), 3);
    EXPECT_EQ(Display(), (std::vector<std::string>{"1/4", "2/0", "3/7"}));
    Erase();
    EXPECT_EQ(Entered(), (std::vector<int>{4, 0}));
    Type({7, 1, 9, 3});
    const int presses = SoundCount(L"55_Nazhimaem_knopku");
    const int releases = SoundCount(L"55_Otpuskaem_knopku");
    Enter();
    // The refusal sounds the key twice.
    EXPECT_EQ(SoundCount(L"55_Nazhimaem_knopku"), presses + 2);
    EXPECT_EQ(SoundCount(L"55_Otpuskaem_knopku"), releases + 1);
    EXPECT_EQ(lock->Ran(L"a_b55r2_mg_completed"), 0);
    EXPECT_EQ(lock->Ran(L"a_show_text_no_kod_b55"), 8);
    EXPECT_TRUE(Entered().empty());
    EXPECT_EQ(lock->GetBlink(), 0.0f);

    // Erase on an empty entry does nothing; the seventh digit starts a new entry.
    Erase();
    EXPECT_TRUE(Entered().empty());
    Run(L"a_start_mg_b55r2");
    Type({1, 2, 3, 4, 5, 6, 9});
    EXPECT_EQ(Entered(), (std::vector<int>{9}));
}

TEST_F(CombinationLock, TheShadowHookDrawsTheKeysOnlyWhileTheyLive)
{
    // Before the story activates the keys only the backdrop and the shadows are drawn.
    EXPECT_EQ(Drawn(Draw()), (std::vector<std::string>{"S_B55Back", "S_B55TenjKnopki_01"}));
    Live(true);
    Key(3);
    const std::vector<std::string> drawn = Drawn(Draw());
    ASSERT_EQ(drawn.size(), 2u + 1u + 12u);
    EXPECT_EQ(drawn[2], "S_B55Cifra1_03");
    EXPECT_EQ(drawn[3], "S_B55Knopka_11");
    EXPECT_EQ(drawn[13], "S_B55Knopka_12");
    EXPECT_EQ(drawn[14], "S_B55Knopka_10");
    // A held key is not drawn.
    const auto [x, z] = PointOn("TM_B55Kn_05");
    MoveTo(x, z);
    Button(true);
    Frame();
    const std::vector<std::string> held = Drawn(Draw());
    EXPECT_EQ(std::count(held.begin(), held.end(), "S_B55Knopka_05"), 0);
    Button(false);
    Frame();
}

TEST_F(CombinationLock, AReturnLeavesTheKeysDeadUntilTheReset)
{
    Live(true);
    Type({4, 0});
    LeaveAndReturn();
    EXPECT_EQ(lock->AreKeysActive(), 0);
    EXPECT_EQ(lock->IsCodeKnown(), 0);
    EXPECT_TRUE(Entered().empty());
    Key(4);
    EXPECT_TRUE(Entered().empty());
    Live(true);
    Type(Combination());
    Enter();
    EXPECT_EQ(lock->Ran(L"a_b55r2_mg_completed"), 1);
}

TEST_F(CombinationLock, QueriesAndTheSkip)
{
    Live(true);
    for (const wchar_t* name :
         {L"a_back_start", L"a_reset_counter_b55r2", L"a_skip", L"a_b55r2_mg_completed"})
        EXPECT_EQ(lock->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(lock->AreKeysActive(), 1);
    EXPECT_EQ(lock->IsCodeKnown(), 1);
    Run(L"A_SKIP");
    EXPECT_EQ(lock->AreKeysActive(), 0);
    EXPECT_EQ(lock->IsCodeKnown(), 0);
}

namespace
{
// The sample's own lock region: every key and display digit is there, and it opens with its code.
class CombinationLockSample : public merrow::test::PuzzleFixture
{
protected:
    // The keypad of tools/make_sample_scenes.py: rows 1 2 3 / 4 5 6 / 7 8 9 / erase 0 enter.
    void Press(int number)
    {
        const int col = (number - 1) % 3, row = (number - 1) / 3;
        ClickAt(-70.0f + 70.0f * col, 40.0f - 70.0f * row);
    }
};
} // namespace

TEST_F(CombinationLockSample, TheSampleLockOpensWithItsCode)
{
    UseSampleGame();
    auto& lock = Open<CRegion_55_2>("Regions", "Back_55_reg_2.xml");
    Start();
    for (int p = 1; p <= 6; ++p)
        for (int d = 1; d <= 10; ++d)
        {
            const std::string name = Name("S_B55Cifra%d_%.2d", p, d);
            EXPECT_NE(lock.GetStaticObject(std::wstring(name.begin(), name.end()).c_str()), nullptr) << name;
        }
    lock.RunActionE(L"a_reset_counter_b55r2", ACTION_RUN_NORMAL, nullptr, -1);
    lock.RunActionE(L"a_start_mg_b55r2", ACTION_RUN_NORMAL, nullptr, -1);
    Frame();
    for (int d : CRegion_55_2::kCombination)
        Press(KeyNumber(d));
    EXPECT_EQ(lock.GetCount(), 6);
    Press(12);
    EXPECT_EQ(lock.Ran(L"a_b55r2_mg_completed"), 1) << log.Text();
    EXPECT_EQ(lock.AreKeysActive(), 0);
}
