// The character-dialog manager and the script-command registry (null render device).

#include "engine/gui/DialogManager.h"

#include "engine/gui/ScriptFunctions.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

using namespace qelgame;
using merrow::test::SGuiScene;

TEST(DialogManager, PhrasesFollowOneAnotherForTheirTimeAndFadeOutAfterTheLast)
{
    SGuiScene s;
    CDialogManager dialogs(&s.core);
    ASSERT_GE(dialogs.Load(L"gui/Dialogs.xml", 3), 0);
    EXPECT_NE(s.log.Text().find("without a Name"), std::string::npos);

    dialogs.StartDialog(L"tips_gp", nullptr, nullptr);
    ASSERT_TRUE(dialogs.IsRunning());
    EXPECT_EQ(dialogs.GetRunningName(), L"tips_gp");
    EXPECT_EQ(dialogs.GetCurrentText(), L"A TIP") << "the phrase's key from the dialog's table";
    EXPECT_FLOAT_EQ(dialogs.GetPhraseTime(), 1.0f) << "5 characters x 0.1 s, at least 1 s";

    s.Latch();
    for (int i = 0; i < 9; ++i)
        dialogs.Update(0.1f, &s.cursor);
    EXPECT_EQ(dialogs.GetCurrentText(), L"A TIP");
    dialogs.Update(0.1f, &s.cursor);
    EXPECT_EQ(dialogs.GetCurrentText(), L"SECOND ONE");
    EXPECT_FLOAT_EQ(dialogs.GetPhraseTime(), 1.0f);

    // Drawn while running: the character and the text.
    s.TakeDraws();
    dialogs.Render();
    EXPECT_EQ(s.TakeDraws().size(), 2u);

    for (int i = 0; i < 10; ++i)
        dialogs.Update(0.1f, &s.cursor);
    EXPECT_TRUE(dialogs.IsRunning()) << "fading out";
    for (int i = 0; i < 3; ++i)
        dialogs.Update(0.1f, &s.cursor);
    EXPECT_FALSE(dialogs.IsRunning());
    dialogs.Render();
    EXPECT_TRUE(s.TakeDraws().empty());
}

TEST(DialogManager, GivenTextsClicksStopsQueuesAndUnknownNames)
{
    SGuiScene s;
    CDialogManager dialogs(&s.core);
    ASSERT_GE(dialogs.Load(L"gui/Dialogs.xml", 3), 0);

    // A given text replaces the dialog's own phrases; its key is read again after a text reload.
    SInitInfoKeyText key;
    std::wcscpy(key.table, L"k_gui");
    std::wcscpy(key.key, L"t_name");
    dialogs.StartDialog(L"tips2_gp", L"STALE", &key);
    EXPECT_EQ(dialogs.GetCurrentText(), L"STALE");
    dialogs.ReLoadTexts();
    EXPECT_EQ(dialogs.GetCurrentText(), L"NAME");

    // A click on the text box ends the phrase (the last: without a fade the dialog ends at once).
    s.MoveTo(20, -60);
    s.Button(true);
    s.Button(false);
    s.Latch();
    dialogs.Update(0.01f, &s.cursor);
    EXPECT_FALSE(dialogs.IsRunning());

    // A click elsewhere does not.
    dialogs.StartDialog(L"tips2_gp", L"TEXT", nullptr);
    s.MoveTo(-120, 90);
    s.Button(true);
    s.Button(false);
    s.Latch();
    dialogs.Update(0.01f, &s.cursor);
    EXPECT_TRUE(dialogs.IsRunning());

    // Starting another dialog replaces the running one; ClearListEvent keeps only the shown phrase.
    dialogs.StartDialog(L"tips_gp", nullptr, nullptr);
    EXPECT_EQ(dialogs.GetRunningName(), L"tips_gp");
    dialogs.ClearListEvent();
    s.Latch();
    for (int i = 0; i < 10; ++i)
        dialogs.Update(0.1f, &s.cursor);
    EXPECT_NE(dialogs.GetCurrentText(), L"SECOND ONE");
    dialogs.Stop();
    EXPECT_FALSE(dialogs.IsRunning());

    // An unknown name warns and leaves a running dialog alone.
    dialogs.StartDialog(L"tips2_gp", L"KEEP", nullptr);
    dialogs.StartDialog(L"no_such_dialog", nullptr, nullptr);
    EXPECT_EQ(dialogs.GetCurrentText(), L"KEEP");
    EXPECT_NE(s.log.Text().find("no_such_dialog"), std::string::npos);

    // The whole layout moves: the text box is hit where it went.
    dialogs.AddPositionZ3D(100);
    s.MoveTo(20, -60);
    s.Button(true);
    s.Button(false);
    s.Latch();
    dialogs.Update(0.01f, &s.cursor);
    EXPECT_TRUE(dialogs.IsRunning());
    s.MoveTo(20, 40);
    s.Button(true);
    s.Button(false);
    s.Latch();
    dialogs.Update(0.01f, &s.cursor);
    EXPECT_FALSE(dialogs.IsRunning());

    CDialogManager broken(&s.core);
    EXPECT_LT(broken.Load(L"gui/Malformed.xml", 3), 0);
    EXPECT_LT(broken.Load(L"gui/Form.xml", 3), 0) << "not a dialog file";
    broken.StartDialog(L"tips_gp", nullptr, nullptr);
    EXPECT_FALSE(broken.IsRunning());
    EXPECT_EQ(broken.Update(0.1f, nullptr), 0);
}

TEST(ScriptFunctions, CommandsAreProcessWideReplacedWithAWarningAndMissingOnesWarnOnce)
{
    SGuiScene s;
    static int calls[2] = {0, 0};
    CScriptFunctions a, b;
    a.AddCommand(
        L"Cmd", +[](CGUIBaseObject*, int index) { calls[0] += index; });
    EXPECT_TRUE(b.HasCommand(L"Cmd")) << "every registry sees every command";
    EXPECT_TRUE(b.RunCommand(L"Cmd", nullptr, 3));
    EXPECT_EQ(calls[0], 3);
    b.AddCommand(
        L"Cmd", +[]() { ++calls[1]; });
    EXPECT_EQ(s.log.Count("registered again"), 1u);
    a.RunCommand(L"Cmd", nullptr, 3);
    EXPECT_EQ(calls[0], 3);
    EXPECT_EQ(calls[1], 1);

    EXPECT_FALSE(a.RunCommand(L"Missing", nullptr, 0));
    EXPECT_FALSE(a.RunCommand(L"Missing", nullptr, 0));
    EXPECT_EQ(s.log.Count("Missing"), 1u);
    EXPECT_FALSE(a.RunCommand(L"", nullptr, 0));
    EXPECT_TRUE(a.RemoveCommand(L"Cmd"));
    EXPECT_FALSE(b.HasCommand(L"Cmd"));
    a.Release();
}
