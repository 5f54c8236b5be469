// The profile record: defaults, copies, the new-game reset, the inventory and the per-scene state layer.
#include "src/playerdata/UserProfile.h"

#include <gtest/gtest.h>

// The copy constructor sets ExtrasReplay to 0 and assignment leaves the receiver's value alone;
// the other fields checked here are copied both ways.
TEST(UserProfile, CopyStartsOutsideTheExtrasScreenAndAssignmentKeepsTheReceiversFlag)
{
    CUserProfile p;
    p.Name = L"Ann";
    p.ExtrasReplay = 1;
    p.ReplayMiniGame = L"B10_MG";
    const CUserProfile copy(p);
    EXPECT_EQ(copy.ExtrasReplay, 0);
    EXPECT_EQ(copy.ReplayMiniGame, L"B10_MG");

    CUserProfile receiver;
    receiver.ExtrasReplay = 1;
    receiver = copy;
    // The source holds 0, so a 1 here proves that the flag was kept and not copied.
    EXPECT_EQ(receiver.ExtrasReplay, 1);
    EXPECT_EQ(receiver.Name, L"Ann");
    // Self-assignment must leave the fields intact, which an assignment that cleared the receiver
    // first would not.
    receiver = receiver;
    EXPECT_EQ(receiver.Name, L"Ann");
}

// Fields that belong to the player survive the reset; those that belong to the current run go back
// to their starting values. A new profile field has to be placed in one of the two groups.
TEST(UserProfile, ResetProgressKeepsNameOptionsAndUnlocks)
{
    CUserProfile p;
    p.Name = L"Ann";
    p.SoundVolume = 0.5f;
    p.FullScreen = 1;
    p.Difficulty = 2;
    p.MapSwitch1 = 0;
    p.BonusOpen = 1;
    p.StoryCompletions = 2;
    p.CompletedMiniGames = {L"B10_MG"};
    p.SeenRoliki = {L"Rolik_1"};
    // From here on the fields are run state, each given a value that differs from its reset value
    // so that a missed one shows up.
    p.NameStep = L"Step_002";
    p.LogicInfo.EpisodName = L"Ep_Main";
    p.LogicInfo.End = 4;
    p.LogicInfo.SetSimpleState(L"find", L"key", 1);
    p.SetObjectVisible(L"Back_1", L"door", nullptr, 1);
    p.AddPredmet(L"key", 1);
    p.DnevnikNotes = {L"n"};
    p.HintTimer = 3.0f;
    p.StoryRoute = 1;
    p.MusicTrack = 4;
    p.MusicRestartTime = 2.0f;

    p.ResetProgress();
    EXPECT_EQ(p.Name, L"Ann");
    EXPECT_EQ(p.SoundVolume, 0.5f);
    EXPECT_EQ(p.FullScreen, 1);
    EXPECT_EQ(p.Difficulty, 2);
    EXPECT_EQ(p.MapSwitch1, 0);
    EXPECT_EQ(p.BonusOpen, 1);
    EXPECT_EQ(p.StoryCompletions, 2);
    EXPECT_EQ(p.CompletedMiniGames.size(), 1u);
    EXPECT_EQ(p.SeenRoliki.size(), 1u);

    EXPECT_TRUE(p.NameStep.empty());
    EXPECT_EQ(p.LogicInfo.EpisodName, L"Ep_Main") << "Clear keeps the episode name";
    EXPECT_EQ(p.LogicInfo.End, 0);
    EXPECT_TRUE(p.LogicInfo.Simples.empty());
    EXPECT_TRUE(p.BackSaveInfos.empty());
    EXPECT_TRUE(p.Predmets.empty());
    EXPECT_TRUE(p.DnevnikNotes.empty());
    EXPECT_EQ(p.HintTimer, 0.0f);
    EXPECT_EQ(p.StoryRoute, 0);
    // Both music fields go back to -1, not to 0 like the timer and the route.
    EXPECT_EQ(p.MusicTrack, -1);
    EXPECT_EQ(p.MusicRestartTime, -1.0f);
}

TEST(UserProfile, InventoryAndExtrasLists)
{
    CUserProfile p;
    EXPECT_EQ(p.RemovePredmet(L"key"), 0);
    EXPECT_EQ(p.AddPredmet(L"key", 1), 1);
    p.AddPredmet(L"rope", 2);
    // Adding a held name overwrites its count, giving 5 and not 1 + 5 = 6, and the entry keeps its
    // place in the list.
    p.AddPredmet(L"key", 5);
    ASSERT_EQ(p.Predmets.size(), 2u);
    EXPECT_EQ(p.Predmets[0].Name, L"key");
    EXPECT_EQ(p.Predmets[0].Count, 5);
    EXPECT_FALSE(p.HasPredmet(L"Key"));

    // Pushing straight into the list gets past AddPredmet, which would have updated the existing
    // key.
    p.Predmets.push_back({L"key", 9}); // as a file may hold it
    // Both key entries go, yet the result is 1: it tells whether something was removed, not how
    // many.
    EXPECT_EQ(p.RemovePredmet(L"key"), 1);
    ASSERT_EQ(p.Predmets.size(), 1u);
    EXPECT_EQ(p.Predmets[0].Name, L"rope");

    p.CompletedMiniGames = {L"B10_MG"};
    p.SeenRoliki = {L"Rolik_1"};
    EXPECT_TRUE(p.HasPlayedMiniGame(L"B10_MG"));
    EXPECT_FALSE(p.HasPlayedMiniGame(L"b10_mg"));
    // Names are compared whole, so a leading part of a stored name doesn't match.
    EXPECT_FALSE(p.HasPlayedMiniGame(L"B10"));
    EXPECT_TRUE(p.HasSeenRolik(L"Rolik_1"));
    EXPECT_FALSE(p.HasSeenRolik(L"rolik_1"));
}

// Getters and unsets look the scene up without creating it. Otherwise asking about a scene would
// add an empty one to the profile.
TEST(UserProfile, QuestionsNeverInsertAScene)
{
    CUserProfile p;
    int v = 7;
    SSaveInfoEntry e;
    e.Name = L"door";
    EXPECT_FALSE(p.GetObjectVisible(L"Back_1", L"door", nullptr, v));
    EXPECT_FALSE(p.HasObjectState(L"Back_1", L"door", nullptr));
    EXPECT_FALSE(p.GetObjectState(L"Back_1", e));
    // With no scene held, the question ends there, so no empty region store appears either.
    EXPECT_FALSE(p.GetRegionObjectVisible(L"Back_1", L"reg", L"door", nullptr, v));
    p.UnsetObjectVisible(L"Back_1", L"door", nullptr);
    p.UnsetRegionObjectInt(L"Back_1", L"reg", L"door", nullptr);
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(p.BackSaveInfos.empty());
}

TEST(UserProfile, WritesAndErasesInsertTheScene)
{
    CUserProfile p;
    // Unlike the unsets above, this erase creates the scene it is aimed at, even though it finds
    // nothing to remove.
    EXPECT_FALSE(p.RemoveObjectState(L"Back_1", L"door", nullptr));
    EXPECT_TRUE(p.HasBackSaveInfo(L"Back_1")) << "an erase leaves an empty scene behind";

    SSaveInfoEntry e;
    e.Name = L"lamp";
    e.SetMask = 0x10;
    e.Int = 3;
    // False reports a new entry; the value is stored all the same, as the getter below shows.
    EXPECT_FALSE(p.SetObjectState(L"Back_2", e));
    int v = 0;
    EXPECT_TRUE(p.GetObjectInt(L"Back_2", L"lamp", nullptr, v));
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(p.SetObjectFloat(L"Back_3", nullptr, L"lamp_t", 1.5f));
    // Back_1 was left by the erase; Back_2 and Back_3 came from the two writes.
    EXPECT_EQ(p.BackSaveInfos.size(), 3u);
}

// Region stores are nested in the scene's store, so reaching one takes both names, and neither the
// scene list nor the level's own objects show it.
TEST(UserProfile, RegionStateLivesUnderItsParentLevel)
{
    CUserProfile p;
    EXPECT_TRUE(p.SetRegionObjectVisible(L"Back_1", L"Back_1_reg_1", L"lid", nullptr, 0));
    EXPECT_TRUE(p.HasRegionSaveInfo(L"Back_1", L"Back_1_reg_1"));
    EXPECT_FALSE(p.HasBackSaveInfo(L"Back_1_reg_1"));
    EXPECT_FALSE(p.HasObjectState(L"Back_1", L"lid", nullptr)) << "not in the level's own store";
    EXPECT_FALSE(p.HasRegionSaveInfo(L"back_1", L"Back_1_reg_1")) << "names keep their letter case";

    int v = 5;
    EXPECT_TRUE(p.GetRegionObjectVisible(L"Back_1", L"Back_1_reg_1", L"lid", nullptr, v));
    // The stored 0 replaces the 5, so a hidden object can be told from one with no stored state.
    EXPECT_EQ(v, 0);

    // On a held scene a region question leaves an empty store for the region.
    EXPECT_FALSE(p.GetRegionObjectVisible(L"Back_1", L"Back_1_reg_2", L"lid", nullptr, v));
    EXPECT_TRUE(p.HasRegionSaveInfo(L"Back_1", L"Back_1_reg_2"));

    p.RemoveRegionSaveInfo(L"Back_1", L"Back_1_reg_1");
    EXPECT_FALSE(p.HasRegionSaveInfo(L"Back_1", L"Back_1_reg_1"));
    // Back_1 still holds the empty Back_1_reg_2 store at this point; removing the level takes its
    // regions with it.
    p.RemoveBackSaveInfo(L"Back_1");
    EXPECT_TRUE(p.BackSaveInfos.empty());
}
