/*
 * Drives the player windows (the list, the name entry, the delete confirmation and two notices)
 * from outside, by script command or key, and checks where they lead. A test fills the profile
 * store, shows a window, lets it settle, runs a command and lets it settle again before reading
 * the result. Windows and tests share global state: mNewGameState holds the screen asked for next,
 * while mCurrentProfile and mUserProfiles hold the players. The name entry depends on mGameState
 * as well, so that has to be set before it is shown.
 */
#include "src/interface/UserMenu.h"

#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUILabel.h"
#include "engine/gui/GUIListBox.h"
#include "src/interface/UserDeleteMenu.h"
#include "src/interface/UserExistMenu.h"
#include "src/interface/UserNameMenu.h"
#include "src/interface/UserNameMenuMnogo.h"
#include "tests/src/interface/MenuTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using merrow::test::SMenuWorld;

class UserMenuTest : public ::testing::Test
{
protected:
    UserMenuTest()
    {
        // A negative result from Load is a failure, reported with the captured log. EXPECT is used
        // because a fatal ASSERT cannot return from a constructor.
        for (CMenuWindow* w : std::initializer_list<CMenuWindow*>{&list, &name, &confirm, &exists, &tooMany})
            EXPECT_GE(w->Load(L"interface/Profiles.xml", 9, nullptr), 0) << world.s.log.Text();
        mUserMenu = &list;
        mUserNameMenu = &name;
        mUserDeleteMenu = &confirm;
        mUserExistMenu = &exists;
        mUserNameMenuMnogo = &tooMany;
    }
    ~UserMenuTest() override
    {
        // The windows are members and are destroyed after this body has run, so the globals are
        // cleared here; otherwise they would point at dead objects.
        mUserMenu = nullptr;
        mUserNameMenu = nullptr;
        mUserDeleteMenu = nullptr;
        mUserExistMenu = nullptr;
        mUserNameMenuMnogo = nullptr;
    }
    qelgame::CGUIListBox& List() { return *list.GetList(); }
    // Opens the name entry in a game state and types a name.
    void Enter(int state, const std::wstring& typed)
    {
        // The state comes before Show, since the entry's behaviour depends on the state it was
        // opened in. The text is set last, once the window has settled.
        mGameState = state;
        name.Show();
        world.Settle(name);
        name.GetEdit()->SetText(typed);
    }
    bool OkEnabled() { return name.GetChild(L"BOk")->IsEnabled() != 0; }
    std::vector<std::wstring> Names() const { return mUserProfiles->GetNames(); }

    // Declared first so that it is built before the windows that take the address of its core, and
    // destroyed after them.
    SMenuWorld world;
    CUserMenu list{&world.s.core, nullptr};
    CUserNameMenu name{&world.s.core, nullptr};
    CUserDeleteMenu confirm{&world.s.core, nullptr};
    CUserExistMenu exists{&world.s.core, nullptr};
    CUserNameMenuMnogo tooMany{&world.s.core, nullptr};
};

TEST_F(UserMenuTest, ANewNameIsRoutedByTheStateTheEntryWasOpenedIn)
{
    struct SCase
    {
        // One row gives the state at opening, whether the typed name is taken, the state expected
        // next and the number of players left.
        int state;
        bool exists;
        int after;
        int players;
    };
    // From the list a taken name is refused; from the play button or an empty list the new player
    // replaces the one of that name (those states arise only without players).
    const SCase cases[] = {
        {GS_USER_NAME, false, GS_USER_MENU, 2},     {GS_USER_NAME, true, GS_USER_EXIST, 1},
        {GS_USER_NAME_FIRST, false, GS_IN_GAME, 2}, {GS_USER_NAME_FIRST, true, GS_IN_GAME, 1},
        {GS_USER_NAME_NEW, false, GS_MAIN_MENU, 2}, {GS_USER_NAME_NEW, true, GS_MAIN_MENU, 1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.state << (c.exists ? ", name taken" : ""));
        // Names() returns a copy, so deleting players inside the loop does not disturb the
        // iteration.
        for (const std::wstring& n : Names())
            mUserProfiles->DeleteUser(n);
        world.AddPlayer(L"Bob", L"Step_009");
        mCurrentProfile = CUserProfile{};
        mCurrentProfile.Name = L"Bob";
        // Bob is the sole stored player. " BOB " counts as the same name because blanks around it
        // and letter case are ignored; "Ann" is free.
        Enter(c.state, c.exists ? L" BOB " : L"Ann");
        // Put back to -1 so that a value from the previous case cannot carry over into this one.
        mStateAfterClose = -1;
        ASSERT_TRUE(SMenuWorld::Run(L"UserNBCOk"));
        world.Settle(name);
        EXPECT_EQ(mNewGameState, c.after);
        // Adding Ann beside Bob gives 2 players; BOB replacing Bob, or being refused, leaves 1.
        EXPECT_EQ(static_cast<int>(Names().size()), c.players);
        if (c.after == GS_USER_EXIST)
        {
            EXPECT_EQ(mCurrentProfile.Name, L"Bob") << "the current player stays";
            continue;
        }
        // A replaced player takes the spelling just typed, without its blanks: " BOB " is stored
        // as "BOB", not as the older "Bob".
        const std::wstring created = c.exists ? L"BOB" : L"Ann";
        EXPECT_EQ(mCurrentProfile.Name, created);
        EXPECT_TRUE(mCurrentProfile.NameStep.empty());
        EXPECT_EQ(world.IniPlayer(), created);
        CUserProfile stored;
        ASSERT_GE(mUserProfiles->FindUser(created, stored), 0);
        if (!c.exists)
        {
            ASSERT_GE(mUserProfiles->FindUser(L"Bob", stored), 0);
            EXPECT_EQ(stored.NameStep, L"Step_009") << "another player's progress stays";
        }
    }
}

TEST_F(UserMenuTest, CreateAsksForANameUpToNinePlayersAndWarnsAtNine)
{
    // The counts must rise, because the loop below only adds players: P0 to P7 for the first pass,
    // then P8 for the second. With 8 players there is room for one more; with 9 the notice comes
    // up instead.
    for (int players : {8, 9})
    {
        SCOPED_TRACE(players);
        while (static_cast<int>(Names().size()) < players)
            world.AddPlayer(L"P" + std::to_wstring(Names().size()));
        list.Show();
        world.Settle(list);
        ASSERT_TRUE(SMenuWorld::Run(L"UserBCCreate"));
        world.Settle(list);
        EXPECT_EQ(mNewGameState, players == 9 ? GS_TOO_MANY_USERS : GS_USER_NAME);
    }
    // The notice goes back to the list, by OK or Escape.
    tooMany.Show();
    world.Settle(tooMany);
    mNewGameState = -1;
    world.Press(tooMany, SDLK_ESCAPE);
    world.Settle(tooMany);
    EXPECT_EQ(mNewGameState, GS_USER_MENU);
}

TEST_F(UserMenuTest, TheListSelectsTheCurrentPlayerOrMakesTheFirstOneCurrent)
{
    world.AddPlayer(L"Anna", L"Step_003");
    world.AddPlayer(L"Bob");
    world.AddPlayer(L"Cleo");
    // The rows are Anna 0, Bob 1 and Cleo 2, so "bob" selects row 1. A match leaves the current
    // profile as it is, lower-case spelling included.
    mCurrentProfile.Name = L"bob";
    list.Show();
    EXPECT_EQ(List().GetCount(), 3);
    EXPECT_EQ(List().GetSelected(), 1) << "a match ignoring case";
    EXPECT_EQ(mCurrentProfile.Name, L"bob");

    mCurrentProfile = CUserProfile{};
    // Zed is not in the store, so showing the list falls back to row 0 and makes Anna current,
    // both in memory and in the ini file.
    mCurrentProfile.Name = L"Zed";
    list.Show();
    EXPECT_EQ(List().GetSelected(), 0);
    EXPECT_EQ(mCurrentProfile.Name, L"Anna");
    EXPECT_EQ(mCurrentProfile.NameStep, L"Step_003") << "the whole profile";
    EXPECT_EQ(world.IniPlayer(), L"Anna");

    // OK takes the selected player; Enter works as OK.
    world.Settle(list);
    List().SetSelected(2);
    world.Press(list, SDLK_RETURN);
    world.Settle(list);
    EXPECT_EQ(mNewGameState, GS_MAIN_MENU);
    EXPECT_EQ(mCurrentProfile.Name, L"Cleo");
    EXPECT_EQ(world.IniPlayer(), L"Cleo");
}

TEST_F(UserMenuTest, DeletingTheCurrentPlayerKeepsTheOthersAndCancelTakesTheFirst)
{
    world.AddPlayer(L"Anna", L"Step_003");
    world.AddPlayer(L"Bob");
    mUserProfiles->FindUser(L"Bob", mCurrentProfile);
    list.Show();
    world.Settle(list);
    ASSERT_EQ(List().GetSelected(), 1);
    ASSERT_TRUE(SMenuWorld::Run(L"UserBCDelete"));
    world.Settle(list);
    EXPECT_EQ(mNewGameState, GS_USER_DELETE);
    EXPECT_EQ(confirm.GetPlayerName(), L"Bob");

    confirm.Show();
    world.Settle(confirm);
    ASSERT_TRUE(SMenuWorld::Run(L"UserDBCOk"));
    world.Settle(confirm);
    EXPECT_EQ(mNewGameState, GS_USER_MENU);
    EXPECT_TRUE(mCurrentProfile.Name.empty());
    EXPECT_TRUE(mCurrentProfile.NameStep.empty()) << "its progress was reset";
    // The store is built anew, so the names compared next come from the files and not from what
    // was held in memory.
    world.NewProfiles();
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Anna"}) << "the file went, the other stays";
    CUserProfile anna;
    ASSERT_GE(mUserProfiles->FindUser(L"Anna", anna), 0);
    EXPECT_EQ(anna.NameStep, L"Step_003");

    list.Show();
    world.Settle(list);
    // Deleting Bob left no current player, and cancelling must not return to the main menu without
    // one, so the first player left, Anna, is taken.
    ASSERT_TRUE(SMenuWorld::Run(L"UserBCCancel"));
    world.Settle(list);
    EXPECT_EQ(mNewGameState, GS_MAIN_MENU);
    EXPECT_EQ(mCurrentProfile.Name, L"Anna");
    EXPECT_EQ(world.IniPlayer(), L"Anna");

    // The row button deletes its row; none for no row. Without players cancel asks for a name.
    mStateAfterClose = -1;
    list.Show();
    world.Settle(list);
    // Row -1 means no row: the command is found and runs, but the window does not start to close.
    ASSERT_TRUE(SMenuWorld::Run(L"UserLBDelete", -1));
    EXPECT_EQ(list.GetTransitionState(), 0);
    ASSERT_TRUE(SMenuWorld::Run(L"UserLBDelete", 0));
    world.Settle(list);
    // Row 0 is Anna, the last player, so this confirmation empties the store.
    confirm.Show();
    world.Settle(confirm);
    SMenuWorld::Run(L"UserDBCOk");
    world.Settle(confirm);
    list.Show();
    world.Settle(list);
    EXPECT_EQ(List().GetCount(), 0);
    world.Press(list, SDLK_ESCAPE);
    world.Settle(list);
    EXPECT_EQ(mNewGameState, GS_USER_NAME_NEW);
    EXPECT_TRUE(mCurrentProfile.Name.empty());
}

TEST_F(UserMenuTest, ANameOfBlanksIsRefusedAndOneWithBlanksAroundIsStoredTrimmed)
{
    Enter(GS_USER_NAME_FIRST, L"   ");
    world.Idle();
    // The state of the OK button follows the text during Update, so the test needs an update after
    // each change of text.
    name.Update(0.05f, &world.s.cursor);
    EXPECT_FALSE(OkEnabled());
    mStateAfterClose = -1;
    // Running the command directly bypasses the disabled button and shows that the handler refuses
    // blanks by itself: the window stays, no next state is set and no player is stored.
    SMenuWorld::Run(L"UserNBCOk");
    EXPECT_EQ(name.GetTransitionState(), 0);
    EXPECT_EQ(mStateAfterClose, -1);
    EXPECT_TRUE(Names().empty());

    name.GetEdit()->SetText(L" Bob ");
    world.Idle();
    name.Update(0.05f, &world.s.cursor);
    EXPECT_TRUE(OkEnabled());
    SMenuWorld::Run(L"UserNBCOk");
    world.Settle(name);
    EXPECT_EQ(mCurrentProfile.Name, L"Bob");
    EXPECT_EQ(world.IniPlayer(), L"Bob");

    // The next start finds the player by the name game.ini keeps.
    world.AddPlayer(L"Aaron");
    world.NewProfiles();
    CUserProfile found;
    EXPECT_GE(mUserProfiles->FindUser(world.IniPlayer(), found), 0);
    EXPECT_EQ(found.Name, L"Bob");
}

TEST_F(UserMenuTest, EscapeLeavesTheNameEntryOnlyWhenTheListOpenedIt)
{
    for (int state : {GS_USER_NAME, GS_USER_NAME_FIRST, GS_USER_NAME_NEW})
    {
        SCOPED_TRACE(state);
        Enter(state, L"");
        mNewGameState = -1;
        world.Press(name, SDLK_ESCAPE);
        // -1 is a window on its way out and 0 one that stays. In the other two states there is no
        // list to go back to, so Escape does nothing and mNewGameState keeps the -1 set above.
        EXPECT_EQ(name.GetTransitionState(), state == GS_USER_NAME ? -1 : 0);
        world.Settle(name);
        EXPECT_EQ(mNewGameState, state == GS_USER_NAME ? GS_USER_MENU : -1);
    }
}
} // namespace
