// The action-script records: codes, line matching, name searches, table copies and the run-counter merge.
#include "src/playerdata/ActionCodes.h"
#include "src/playerdata/EpisodActions.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
// The counter defaults to 1, so a test that merges other counters can tell an untouched action (1)
// from a merged one (7 and up) and from the -100 that RefOf gives for a missing name.
SAction Named(const std::wstring& name, int ref = 1)
{
    SAction a;
    a.Name = name;
    a.Ref = ref;
    return a;
}

// Key and action name are the same text here, and the counters are 1. A name given twice would
// keep its first action, because Insert refuses a key that is already there.
SActionMap MapOf(std::initializer_list<const wchar_t*> names)
{
    SActionMap m;
    for (const wchar_t* n : names)
        m.Insert(n, Named(n));
    return m;
}

// Turns the found-flag and out-pointer of FindAction into one number for EXPECT_EQ. The -100 for a
// missing name works as long as no test stores that value as a counter.
int RefOf(const SActionMap& m, const wchar_t* name)
{
    const SAction* a = nullptr;
    return m.FindAction(name, a) ? a->Ref : -100;
}
} // namespace

TEST(ActionCodes, KeywordsGiveTheirCodesInAnyLetterCase)
{
    EXPECT_EQ(ActionNameFromKeyword(L"Visible"), EActionName::Visible);
    // Three keywords lead to one code, so the mapping cannot be turned back from a code to a
    // single keyword.
    for (const wchar_t* run : {L"Run", L"start", L"PLAY"})
        EXPECT_EQ(ActionNameFromKeyword(run), EActionName::Run) << run;
    EXPECT_EQ(ActionNameFromKeyword(L"OpenAlwaysPick"), EActionName::OpenAlwaysPick);
    EXPECT_EQ(ActionNameFromKeyword(L"LoadTexture"), static_cast<EActionName>(15));
    // One letter short of Visible gives Unknown: a prefix of a keyword is not enough.
    EXPECT_EQ(ActionNameFromKeyword(L"Visibl"), EActionName::Unknown);
    // Pins the number itself. It lies far above the small codes checked here, such as 15, so it
    // cannot be mistaken for one of them.
    EXPECT_EQ(static_cast<std::uint32_t>(EActionName::Unknown), 0xFF000000u);

    // musik and Music differ in spelling, not just in letter case, and are two keywords with codes
    // of their own, 28 and 36. Folding them together would change what a script line means.
    EXPECT_EQ(ActionTypeFromKeyword(L"musik"), static_cast<EActionType>(28));
    EXPECT_EQ(ActionTypeFromKeyword(L"Music"), static_cast<EActionType>(36));
    EXPECT_EQ(ActionTypeFromKeyword(L"Sadanie_complex_kusok"), static_cast<EActionType>(38));
    EXPECT_EQ(ActionTypeFromKeyword(L"BackMainMenu"), static_cast<EActionType>(45));
    EXPECT_EQ(ActionTypeFromKeyword(L""), EActionType::Unknown);

    EXPECT_EQ(ConditionNameFromKeyword(L"refnoqual"), static_cast<EConditionName>(13));
    EXPECT_EQ(ConditionNameFromKeyword(L"CountRestKus"), static_cast<EConditionName>(8));
    EXPECT_EQ(ConditionTypeFromKeyword(L"predmet"), static_cast<EConditionType>(5));
    EXPECT_EQ(ConditionTypeFromKeyword(L"Region"), EConditionType::Unknown);
}

// Starts from one filled line, changes a single field per round and asks Match three times with
// different masks. A bit wired to the wrong field fails for both fields involved.
TEST(ActionLine, MatchComparesExactlyTheChosenFields)
{
    SActionLine base;
    // The compared fields get values that the changes below really alter. With a 0 in par_i2, for
    // example, the change to 0 would go unnoticed and the round would prove nothing.
    base.verb = EActionName::Run;
    base.object = EActionType::Sound;
    base.par1 = L"a";
    base.par2 = L"b";
    base.par3 = L"c";
    base.par4 = L"d";
    base.par_i1 = 1;
    base.par_i2 = 2;
    base.par_i3 = 3;
    base.par_i4 = 4;
    base.par_f1 = 1.5f;
    base.par_f2 = 2.5f;
    base.par_f3 = 3.5f;
    base.time = 1.0f;
    base.time2 = 2.0f;
    base.key_tips = L"k";

    const struct
    {
        std::uint32_t bit;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(SActionLine&);
    } fields[] = {
        {MATCH_VERB, [](SActionLine& l) { l.verb = EActionName::Stop; }},
        {MATCH_OBJECT, [](SActionLine& l) { l.object = EActionType::Musik; }},
        {MATCH_PAR1, [](SActionLine& l) { l.par1 = L"A"; }},
        {MATCH_PAR2, [](SActionLine& l) { l.par2 = L"B"; }},
        {MATCH_PAR3, [](SActionLine& l) { l.par3 = L""; }},
        {MATCH_PAR4, [](SActionLine& l) { l.par4 = L"dd"; }},
        {MATCH_PAR_I1, [](SActionLine& l) { l.par_i1 = -1; }},
        {MATCH_PAR_I2, [](SActionLine& l) { l.par_i2 = 0; }},
        {MATCH_PAR_I3, [](SActionLine& l) { l.par_i3 = 0; }},
        {MATCH_PAR_I4, [](SActionLine& l) { l.par_i4 = 0; }},
        {MATCH_PAR_F1, [](SActionLine& l) { l.par_f1 = 0.0f; }},
        {MATCH_PAR_F2, [](SActionLine& l) { l.par_f2 = 0.0f; }},
        {MATCH_PAR_F3, [](SActionLine& l) { l.par_f3 = 0.0f; }},
        {MATCH_TIME, [](SActionLine& l) { l.time = 0.0f; }},
        {MATCH_TIME2, [](SActionLine& l) { l.time2 = 0.0f; }},
        {MATCH_KEY_TIPS, [](SActionLine& l) { l.key_tips = L"K"; }},
    };
    for (const auto& f : fields)
    {
        SActionLine q = base;
        // Three masks follow: the bit alone must see the change, the other 31 bits must miss it,
        // and mask 0 compares nothing and so matches. The differing delay must not disturb the
        // last two.
        f.change(q);
        q.delay = 9.0f; // never compared
        EXPECT_FALSE(base.Match(q, f.bit)) << std::hex << f.bit;
        EXPECT_TRUE(base.Match(q, 0xFFFFFFFFu & ~f.bit)) << std::hex << f.bit;
        EXPECT_TRUE(base.Match(q, 0)) << std::hex << f.bit;
    }

    // The line is compared with itself. NaN is unequal even to itself, so Match has to compare
    // floats by value; a byte comparison or a shortcut for the same object would return true.
    // Leaving par_f2 out of the mask makes the line match again.
    SActionLine nan = base;
    nan.par_f2 = std::nanf("");
    EXPECT_FALSE(nan.Match(nan, MATCH_PAR_F2));
    EXPECT_TRUE(nan.Match(nan, MATCH_PAR_F1 | MATCH_PAR_F3));

    SActionLine reset = base;
    reset.Reset();
    EXPECT_EQ(reset.verb, EActionName::Unknown);
    EXPECT_EQ(reset.object, EActionType::Unknown);
    // Compares with a freshly built line, so Reset has to restore the defaults of the fields under
    // mask 0xFFFF and not merely clear the two codes checked above.
    EXPECT_TRUE(reset.Match(SActionLine{}, 0xFFFF));
}

// The prefix ignores letter case, and the part must stand between underscores or at the end of the
// name.
TEST(ActionMap, PartSearchWantsAWholeWordAfterThePrefix)
{
    const struct
    {
        // In gpanel_mc_keys_door the part is followed by an s, so it is no whole word.
        // gpanel_mc_monkey_key is refused although its last word is key: a search that went
        // through the words one by one would break this row.
        const wchar_t* action;
        bool holdsKey;
    } cases[] = {
        {L"gpanel_mc_key_door", true},    {L"GPANEL_MC_door_key", true},  {L"gpanel_mc_keys_door", false},
        {L"gpanel_mc_monkey_key", false}, {L"gpanel_mX_key_door", false}, {L"gpanel", false},
    };
    for (const auto& c : cases)
    {
        const SActionMap m = MapOf({c.action});
        EXPECT_EQ(m.HasActionPart(L"gpanel_mc", L"key"), c.holdsKey) << c.action;
    }
    // A null part asks for the prefix alone. The next check is one character short of the prefix
    // and must fail.
    EXPECT_TRUE(MapOf({L"GPANEL_MC_x"}).HasActionPart(L"gpanel_mc", nullptr));
    EXPECT_FALSE(MapOf({L"gpanel_m"}).HasActionPart(L"gpanel_mc", nullptr));
}

// What follows the prefix is split at underscores. The name must equal one of exactly two pieces,
// and the other piece is handed back as the partner.
TEST(ActionMap, PairSearchSplitsTheRestIntoTwoPieces)
{
    const struct
    {
        // Runs of underscores separate like one, so gpanel_mc__a__b gives a and b. A trailing
        // underscore leaves an empty second piece, which counts: a finds the empty text and the
        // empty text finds a. Three pieces, or one without an underscore after it, fail. In
        // gpanel_mcX_a_b the X touching the prefix is not a piece.
        const wchar_t* action;
        const wchar_t* name;
        bool found;
        const wchar_t* partner;
    } cases[] = {
        {L"gpanel_mc_key_door", L"key", true, L"door"},
        {L"gpanel_mc_key_door", L"door", true, L"key"},
        {L"Gpanel_MC_key_door", L"Key", false, L""},
        {L"gpanel_mc__a__b", L"a", true, L"b"},
        {L"gpanel_mc_a_", L"a", true, L""},
        {L"gpanel_mc_a_", L"", true, L"a"},
        {L"gpanel_mc_a_b_c", L"a", false, L""},
        {L"gpanel_mc_a", L"a", false, L""},
        {L"gpanel_mcX_a_b", L"a", true, L"b"},
    };
    for (const auto& c : cases)
    {
        // The stale text shows that a failed search empties the output instead of leaving it as it
        // was.
        std::wstring out = L"stale";
        EXPECT_EQ(MapOf({c.action}).FindPairPart(L"gpanel_mc", c.name, out), c.found) << c.action;
        EXPECT_EQ(out, c.partner) << c.action;
    }
}

// A second Insert under a known key returns false and changes nothing, so the counter stays 1.
TEST(ActionMap, FirstActionOfANameStaysAndOrderIsByCodeUnits)
{
    SActionMap m;
    EXPECT_TRUE(m.Insert(L"b", Named(L"b", 1)));
    EXPECT_FALSE(m.Insert(L"b", Named(L"b", 2)));
    EXPECT_EQ(RefOf(m, L"b"), 1);

    // U+FFFD sorts after a surrogate pair in UTF-16, before it in UTF-32.
    m.Insert(L"\uFFFD", Named(L"\uFFFD"));
    m.Insert(L"\U0001F600", Named(L"\U0001F600"));
    m.Insert(L"B", Named(L"B"));
    std::vector<std::wstring> order;
    for (const auto& [name, a] : m.GetMap())
        order.push_back(name);
    // The first UTF-16 units are 0x42, 0x62, 0xD83D and 0xFFFD. Comparing whole code points would
    // put U+1F600 last and change the order in which the map is walked.
    EXPECT_EQ(order, (std::vector<std::wstring>{L"B", L"b", L"\U0001F600", L"\uFFFD"}));
}

// The direct lookups stay on their own level, so a_back is found through its scene and not through
// the episode. The part and pair searches go down to the regions, where the one gpanel name lies.
TEST(EpisodActions, LookupsAndSearchesWalkOwnThenScenesThenRegions)
{
    SEpisodActions e;
    e.Actions = MapOf({L"a_ep"});
    e.Backs[L"Back_1"].Actions = MapOf({L"a_back"});
    e.Backs[L"Back_1"].Regions[L"reg"] = MapOf({L"gpanel_mc_key_door"});
    const SAction* a = nullptr;
    EXPECT_TRUE(e.FindAction(L"a_ep", a));
    EXPECT_FALSE(e.FindAction(L"a_back", a));
    EXPECT_TRUE(e.FindBackAction(L"Back_1", L"a_back", a));
    EXPECT_FALSE(e.FindBackAction(L"Back_2", L"a_back", a));
    EXPECT_TRUE(e.FindRegionAction(L"Back_1", L"reg", L"gpanel_mc_key_door", a));
    EXPECT_FALSE(e.FindRegionAction(L"Back_1", L"reg2", L"gpanel_mc_key_door", a));
    EXPECT_TRUE(e.HasActionPart(L"gpanel_mc", L"door"));
    std::wstring partner;
    EXPECT_TRUE(e.FindPairPart(L"gpanel_mc", L"door", partner));
    EXPECT_EQ(partner, L"key");
}

// Clearing the source or changing an action afterwards must not reach a copy made earlier.
TEST(EpisodActions, CopySharesNothing)
{
    SEpisodActions e;
    e.Actions = MapOf({L"a"});
    e.Backs[L"Back_1"].Regions[L"reg"] = MapOf({L"r"});
    SEpisodActions copy = e;
    e.Clear();
    EXPECT_TRUE(e.Backs.empty());
    const SAction* a = nullptr;
    EXPECT_TRUE(copy.FindAction(L"a", a));
    EXPECT_TRUE(copy.FindRegionAction(L"Back_1", L"reg", L"r", a));

    SAction* mutableAction = nullptr;
    // With a non-const pointer FindAction gives access to the stored action itself, so writing
    // through it changes the map. The second copy is taken while the counter is 5 and must not
    // follow it to 6.
    ASSERT_TRUE(copy.FindAction(L"a", mutableAction));
    mutableAction->Ref = 5;
    SEpisodActions second = copy;
    mutableAction->Ref = 6;
    EXPECT_EQ(RefOf(second.Actions, L"a"), 5);
}

// The merge touches names present on both sides, on the same level and in the same scene and
// region. It neither adds nor removes an action or a scene.
TEST(EpisodActions, MergeRefsTakesCountersOfWhatBothHave)
{
    SEpisodActions mine;
    mine.Actions = MapOf({L"a", L"only_mine"});
    mine.Backs[L"Back_1"].Actions = MapOf({L"b"});
    mine.Backs[L"Back_1"].Regions[L"reg"] = MapOf({L"r"});
    mine.Backs[L"Back_2"].Actions = MapOf({L"c"});

    const SEpisodActions before = mine;
    // Merging an empty record must not reset counters to zero or drop actions.
    mine.MergeRefs(SEpisodActions{});
    EXPECT_EQ(RefOf(mine.Actions, L"a"), 1);

    SEpisodActions saved;
    saved.Actions.Insert(L"a", Named(L"a", 7));
    saved.Actions.Insert(L"only_saved", Named(L"only_saved", 8));
    saved.Backs[L"Back_1"].Actions.Insert(L"b", Named(L"b", 9));
    saved.Backs[L"Back_1"].Regions[L"reg"].Insert(L"r", Named(L"r", 10));
    saved.Backs[L"Back_3"].Actions.Insert(L"c", Named(L"c", 11));
    mine.MergeRefs(saved);

    EXPECT_EQ(RefOf(mine.Actions, L"a"), 7);
    EXPECT_EQ(RefOf(mine.Actions, L"only_mine"), 1);
    EXPECT_EQ(RefOf(mine.Actions, L"only_saved"), -100);
    // at() throws on a missing scene where operator[] would quietly create one and spoil the scene
    // counts checked below.
    EXPECT_EQ(RefOf(mine.Backs.at(L"Back_1").Actions, L"b"), 9);
    EXPECT_EQ(RefOf(mine.Backs.at(L"Back_1").Regions.at(L"reg"), L"r"), 10);
    EXPECT_EQ(RefOf(mine.Backs.at(L"Back_2").Actions, L"c"), 1);
    EXPECT_EQ(mine.Backs.count(L"Back_3"), 0u);
    EXPECT_EQ(before.Backs.size(), mine.Backs.size());
}
