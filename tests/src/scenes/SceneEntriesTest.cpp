// Entries at run time: the alpha-fade commands and their ends, the two drawing passes with their
// filters, attachments drawn through depth masks, and the by-name setters.

#include "engine/objects/StaticObject3D.h"
#include "src/objects/MaxAnim.h"
#include "tests/src/scenes/SceneRuntimeSupport.h"

#include <gtest/gtest.h>

using merrow::test::CRecordingObject;
using merrow::test::CTestBack;
using merrow::test::SEventLog;

namespace
{
// Gives each test one scene and one log. Recording objects write "draw" and "update" lines to the
// log, so tests compare lists of events instead of pictures.
struct SceneEntries : merrow::test::SSceneFixture
{
    SEventLog log;
    // Declared after the log: the scene deletes its recording objects, which write to the log.
    CTestBack back{core};

    // Adds an entry whose object logs under the tag: "door" gets the model name "door" and the hit
    // name "t_door". Copying character by character is enough for the ASCII tags used here. The
    // result is the entry's table index.
    int AddDrawn(const std::string& tag, int renderMode = 0)
    {
        const std::wstring name(tag.begin(), tag.end());
        const int index = back.Add(name, L"t_" + name, new CRecordingObject(core, log, tag));
        back.At(index).RenderMode = renderMode;
        return index;
    }
    // Runs one drawing pass and returns the events of that pass alone, because the log is cleared
    // first. 0 draws render modes 0 and 1, 1 draws modes 2 and 3.
    std::vector<std::string> Pass(int top)
    {
        log.Clear();
        back.RenderObjects(top);
        return log.events;
    }
};

using Events = std::vector<std::string>;
} // namespace

TEST_F(SceneEntries, FadeCommandsParseToDirectionAndDuration)
{
    const int door = AddDrawn("door");
    // Direction 0 fades in and 1 fades out. The number after the underscore is the duration; if it
    // is zero, negative, not a number, missing or followed by a second one, the default applies:
    // 0.7 for "alpha1-", 1 for the others. Extra underscores are skipped, so "__alpha+__4" gives
    // 4. Case matters, so "Alpha+" is no fade.
    struct SCase
    {
        const wchar_t* command;
        bool starts;
        int direction;
        float duration;
    } cases[] = {
        {L"alpha+", true, 0, 1.0f},     {L"alpha1+", true, 0, 1.0f},     {L"alpha2+_0.5", true, 0, 0.5f},
        {L"alpha+_2", true, 0, 2.0f},   {L"alpha1-", true, 1, 0.7f},     {L"alpha2-", true, 1, 1.0f},
        {L"alpha-", true, 1, 1.0f},     {L"alpha1-_3", true, 1, 3.0f},   {L"alpha-_0", true, 1, 1.0f},
        {L"alpha-_-2", true, 1, 1.0f},  {L"alpha+_x", true, 0, 1.0f},    {L"alpha+_", true, 0, 1.0f},
        {L"alpha+_1_2", true, 0, 1.0f}, {L"alpha1-_1_2", true, 1, 0.7f}, {L"__alpha+__4", true, 0, 4.0f},
        {L"Alpha+", false, 0, 0.0f},    {L"bogus", false, 0, 0.0f},      {L"", false, 0, 0.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "command \"" << std::string(c.command, c.command + wcslen(c.command)) << "\"");
        // A nine-second fade is running before each command, so one entry in the list afterwards
        // proves replacement, and an empty list proves that it was stopped.
        back.StartAlphaFade(door, L"alpha+_9");
        back.StartAlphaFade(door, c.command);
        if (!c.starts)
        {
            // A command that is no fade stops the running one where it is and starts none.
            EXPECT_TRUE(back.Fades().empty());
            continue;
        }
        ASSERT_EQ(back.Fades().size(), 1u) << "a new fade replaces the entry's earlier one";
        EXPECT_EQ(back.Fades()[0].Direction, c.direction);
        EXPECT_FLOAT_EQ(back.Fades()[0].Duration, c.duration);
        // A fade-in begins at 0 and a fade-out at 1, before any update has run.
        EXPECT_FLOAT_EQ(back.Fades()[0].Alpha, c.direction == 0 ? 0.0f : 1.0f);
    }
    // The last case left no fade running, so any fade started by these three calls would show up
    // in the list. The table has one entry, which puts 7 outside it.
    back.StartAlphaFade(-1, L"alpha+");
    back.StartAlphaFade(7, L"alpha+");
    back.StartAlphaFade(door, nullptr);
    EXPECT_TRUE(back.Fades().empty()) << "bad indexes and a null command start nothing";
}

TEST_F(SceneEntries, FadeOutShowsThenHidesAndLeavesTheObjectOpaque)
{
    const int door = AddDrawn("door");
    qelgame::CBaseGeometryObject* object = back.At(door).RenderObject;
    // Hidden beforehand, so the check after the start shows that the command itself makes the
    // entry visible.
    back.At(door).Visible = 0;
    back.StartAlphaFade(door, L"alpha-_2");
    EXPECT_EQ(back.At(door).Visible, 1) << "shown at once at full alpha";
    EXPECT_FLOAT_EQ(object->GetAlpha(), 1.0f);

    // With a duration of 2, half a second takes off 0.25 and leaves 0.75. The next full second
    // leaves 0.25, and the last half second reaches the end.
    back.UpdateAlphaFades(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(object->GetAlpha(), 0.75f);
    back.UpdateAlphaFades(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(object->GetAlpha(), 0.25f);
    EXPECT_EQ(back.At(door).Visible, 1);
    back.UpdateAlphaFades(0.5f, 1.0f);
    EXPECT_EQ(back.At(door).Visible, 0);
    EXPECT_FLOAT_EQ(object->GetAlpha(), 1.0f) << "opaque for the next time it is shown";
    EXPECT_TRUE(back.Fades().empty());
}

TEST_F(SceneEntries, FadeInFollowsTheRegionScale)
{
    const int door = AddDrawn("door");
    qelgame::CBaseGeometryObject* object = back.At(door).RenderObject;
    back.StartAlphaFade(door, L"alpha+");
    EXPECT_FLOAT_EQ(object->GetAlpha(), 0.0f);
    // The second argument scales the result: after 0.5 of 1 second the fade stands at 0.5, and 0.5
    // times 0.5 is 0.25. The next step passes the end at 1.1 seconds, so the fade is held at 1 and
    // the object gets 0.5.
    back.UpdateAlphaFades(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(object->GetAlpha(), 0.25f);
    back.UpdateAlphaFades(0.6f, 0.5f);
    EXPECT_FLOAT_EQ(object->GetAlpha(), 0.5f) << "ends at the region's alpha of that frame";
    EXPECT_TRUE(back.Fades().empty());

    // An entry without an object fades without touching anything.
    const int bare = back.Add(L"bare", L"");
    back.At(bare).Visible = 0;
    back.StartAlphaFade(bare, L"alpha-");
    back.UpdateAlphaFades(2.0f, 1.0f);
    EXPECT_EQ(back.At(bare).Visible, 0);
}

TEST_F(SceneEntries, ANewVisitDropsTheLastVisitsFades)
{
    const int door = AddDrawn("door");
    back.StartAlphaFade(door, L"alpha-_5");
    back.UpdateAlphaFades(1.0f, 1.0f);
    ASSERT_LT(back.At(door).RenderObject->GetAlpha(), 1.0f);
    // Starting the scene must both empty the list and restore the alpha, which stood at 0.8 after
    // one of five seconds. Dropping the fade alone would leave the object half transparent.
    back.StartBack(0);
    EXPECT_TRUE(back.Fades().empty());
    EXPECT_FLOAT_EQ(back.At(door).RenderObject->GetAlpha(), 1.0f);
    // Ten seconds would be more than enough to finish the old fade, had it survived.
    back.UpdateAlphaFades(10.0f, 1.0f);
    EXPECT_EQ(back.At(door).Visible, 1) << "the old fade-out no longer hides it";
}

TEST_F(SceneEntries, PassesSplitEntriesByRenderMode)
{
    AddDrawn("plain", 0);
    AddDrawn("glow", 1);
    AddDrawn("top", 2);
    AddDrawn("topglow", 3);
    // Each pass has an entry it must skip although the mode fits: "hidden" in the first,
    // "disabled" in the second. "empty" has no object to draw.
    const int hidden = AddDrawn("hidden", 0);
    back.At(hidden).Visible = 0;
    const int disabled = AddDrawn("disabled", 2);
    back.At(disabled).Disabled = 1;
    back.Add(L"empty", L"");

    // Glow modes without the draw hook are drawn plain (the glow itself belongs to the hook).
    EXPECT_EQ(Pass(0), (Events{"draw plain", "draw glow"}));
    EXPECT_EQ(Pass(1), (Events{"draw top", "draw topglow"}));
}

TEST_F(SceneEntries, DepthTestIsOnOnlyWhileAZEnabledEntryDraws)
{
    AddDrawn("a");
    const int b = AddDrawn("b");
    back.At(b).ZEnable = 1;
    AddDrawn("c");
    // Depth starts off, so the " z" in an event means that the scene turned it on for that entry.
    // "draw c" without it shows that the setting does not leak into the next entry.
    scene.rs.SetZEnable(0);
    EXPECT_EQ(Pass(0), (Events{"draw a", "draw b z", "draw c"}));
    EXPECT_FALSE(scene.rs.GetZTest());
}

TEST_F(SceneEntries, ExpertPlayersNeverSeeTheHiddenObjectEffects)
{
    const char* names[] = {"hog_effect",        "hog_effect2",       "S_ForHog",
                           "S_Zasvet",          "S_ZasvetHog",       "A_zasvetHog",
                           "S_ForRazgrebalka1", "S_ForRazgrebalka2", "razgrebalka_effect"};
    for (const char* n : names)
    {
        AddDrawn(n, 0);
        // Each effect gets a companion in the top pass whose name merely begins the same. These
        // must stay visible, which rules out matching by prefix.
        AddDrawn(std::string(n) + "_top", 2);
    }
    // Differs from S_ForHog in case alone, and so is not an effect.
    AddDrawn("s_forhog", 0);
    // Only the exact names are effects; the top copies are ordinary names.
    mCurrentProfile.Difficulty = 2;
    Events normal = Pass(0);
    EXPECT_EQ(normal, (Events{"draw s_forhog"}));
    // Moves one effect to the top pass. With the filter on, the nine copies remain there; without
    // it there would be ten.
    back.At(back.IndexByModelName(L"S_ForHog")).RenderMode = 2;
    EXPECT_EQ(Pass(1).size(), 9u) << "in the top pass too";

    // With the filter off, the first pass draws the eight effects left in it plus "s_forhog",
    // which makes nine. The top pass draws nine copies and the moved S_ForHog, which makes ten.
    mCurrentProfile.Difficulty = 1;
    EXPECT_EQ(Pass(0).size(), 9u);
    EXPECT_EQ(Pass(1).size(), 10u);
}

TEST_F(SceneEntries, AttachmentsDrawTheirMaskWithDepthOnAndAreResolvedEachDraw)
{
    auto* mask = new qelgame::CStaticObject3D(core);
    ASSERT_TRUE(mask->LoadModel(L"scene.QELM", L"Grey", 8, nullptr));
    const int maskIndex = back.Add(L"mask", L"", mask);
    // The mask and the animation are hidden as entries of their own, so whatever they draw comes
    // from being attached to the door.
    back.At(maskIndex).Visible = 0;
    const int animIndex = back.Add(L"anim", L"", new CMaxAnim(core));
    back.At(animIndex).Visible = 0;
    const int door = AddDrawn("door");

    // Slot A accepts a static object and slot B a keyframe object. An index that is out of range
    // or points to another class is passed over, and if neither slot fits, the door is drawn
    // without depth. The keyframe object has had no model loaded here, so it adds no depth-only
    // draw, yet the door still draws with depth on.
    struct SCase
    {
        const char* what;
        int a, b;
        const char* expected;
        int depthOnlyDraws;
    } cases[] = {
        {"static mask", maskIndex, -1, "draw door z", 1},
        {"keyframe mask", -1, animIndex, "draw door z", 0},
        {"A wins over B", maskIndex, animIndex, "draw door z", 1},
        {"A of the wrong class falls back to B", animIndex, animIndex, "draw door z", 0},
        {"wrong classes: a plain draw", door, maskIndex, "draw door", 0},
        {"indexes outside the table", 42, -7, "draw door", 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        back.At(door).ExtraObjectA = c.a;
        back.At(door).ExtraObjectB = c.b;
        // Discards the draws recorded so far, so the count below covers this case alone.
        scene.TakeDraws();
        EXPECT_EQ(Pass(0), (Events{c.expected}));
        int depthOnly = 0;
        for (const auto& r : scene.TakeDraws())
            depthOnly += r.info.mode == qelcore::EDrawMode::DepthOnly ? 1 : 0;
        EXPECT_EQ(depthOnly, c.depthOnlyDraws);
        EXPECT_FALSE(scene.rs.GetZTest()) << "depth off again after the entry";
    }

    // The attached object is gone (an unload deleted it): the entry still draws, plainly.
    back.At(door).ExtraObjectA = maskIndex;
    // The entry keeps its index while its object goes. The pointer is cleared right after the
    // delete, because the scene deletes the objects it still holds.
    delete back.At(maskIndex).RenderObject;
    back.At(maskIndex).RenderObject = nullptr;
    EXPECT_EQ(Pass(0), (Events{"draw door"}));
}

namespace
{
// Records the entries passed to its hook and draws nothing itself, so a "draw" event in the log
// would mean that the scene had drawn the entry as well.
class CHookedBack : public CTestBack
{
public:
    CHookedBack(qelgame::CGameCore* core, SEventLog& log) : CTestBack(core), mLog(log) {}
    int RenderObjectHook(SBackObject& entry) override
    {
        mLog.Add("hook " + std::string(entry.NameModel.begin(), entry.NameModel.end()));
        return 0;
    }

private:
    SEventLog& mLog;
};
} // namespace

TEST_F(SceneEntries, HookedEntriesGoToTheSceneHookInTheirPass)
{
    CHookedBack hooked(core, log);
    const int a = hooked.Add(L"a", L"", new CRecordingObject(core, log, "a"));
    const int b = hooked.Add(L"b", L"", new CRecordingObject(core, log, "b"));
    hooked.At(a).RenderHook = 1;
    hooked.At(b).RenderHook = 1;
    hooked.At(b).RenderMode = 3;
    // Called directly and not through Pass, which would clear the log between the two passes. The
    // order shows that "a" (mode 0) comes in the first and "b" (mode 3) in the second.
    hooked.RenderObjects(0);
    hooked.RenderObjects(1);
    EXPECT_EQ(log.events, (Events{"hook a", "hook b"}));

    // The base hook: modes 0 and 2 draw, 1 and 3 glow, anything else draws nothing.
    log.Clear();
    // This is the first entry added to the fixture's own scene, so it is also At(0) below. Mode 7
    // comes back as the result without a draw; the single "draw x" at the end belongs to mode 2.
    back.At(AddDrawn("x")).RenderMode = 7;
    EXPECT_EQ(back.RenderObjectHook(back.At(0)), 7);
    back.At(0).RenderMode = 2;
    back.RenderObjectHook(back.At(0));
    EXPECT_EQ(log.events, (Events{"draw x"}));
}

TEST_F(SceneEntries, SettersFindTheirEntryByTheRightName)
{
    const int e = AddDrawn("m");
    SBackObject& entry = back.At(e);
    // Pairs each setter with the field it writes, through member pointers, so one loop covers them
    // all. Four look the entry up by model name, while SetEntryTriVisible uses the hit name.
    struct SCase
    {
        const char* what;
        void (CBaseBack::*set)(const wchar_t*, int);
        int SBackObject::*field;
        bool byModel, byHit;
    } cases[] = {
        {"SetObjectHook", &CBaseBack::SetObjectHook, &SBackObject::RenderHook, true, false},
        {"SetEntryZEnable", &CBaseBack::SetEntryZEnable, &SBackObject::ZEnable, true, false},
        {"SetEntryVisible", &CBaseBack::SetEntryVisible, &SBackObject::Visible, true, false},
        {"SetEntryUpdate", &CBaseBack::SetEntryUpdate, &SBackObject::Update, true, false},
        {"SetEntryTriVisible", &CBaseBack::SetEntryTriVisible, &SBackObject::TriVisible, false, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // 5 marks an untouched field and 6 a written one. The field is reset before the second
        // lookup, so a write by model name cannot pass for one by hit name.
        entry.*c.field = 5;
        (back.*c.set)(L"m", 6);
        EXPECT_EQ(entry.*c.field, c.byModel ? 6 : 5) << "by model name";
        entry.*c.field = 5;
        (back.*c.set)(L"t_m", 6);
        EXPECT_EQ(entry.*c.field, c.byHit ? 6 : 5) << "by hit name";
        (back.*c.set)(L"nobody", 6);
        (back.*c.set)(nullptr, 6);
    }

    EXPECT_EQ(back.GetPointObject(L"m"), entry.RenderObject);
    EXPECT_EQ(back.GetPointObject(L"t_m"), nullptr);
    // An index outside the table does nothing (it used to write past the table).
    back.SetEntryRender2D(-1, 1);
    // The table has one entry, so index 1 is the first one past its end.
    back.SetEntryRender2D(1, 1);
    back.SetEntryRender2DByName(L"m", 1);
    EXPECT_EQ(entry.RenderObject->GetRender2D(), 1);
    // The whole-scene switch reaches only entries drawn in 2D.
    back.At(e).Render2D = 0;
    // The entry's own Render2D is 0, so the object keeps the 1 it was given by name. With the
    // entry set to 1 below, the same call reaches it.
    back.SetEntriesRender2D(0);
    EXPECT_EQ(entry.RenderObject->GetRender2D(), 1);
    back.At(e).Render2D = 1;
    back.SetEntriesRender2D(0);
    EXPECT_EQ(entry.RenderObject->GetRender2D(), 0);
}

TEST_F(SceneEntries, UpdateRunsVisibleUpdatingEntriesAndTurnsRotatingOnes)
{
    // "a" is the plain case, "b" has updating off, "c" is hidden and "d" also turns. The events
    // show that being visible and updating are both required.
    AddDrawn("a");
    const int b = AddDrawn("b");
    back.At(b).Update = 0;
    const int c = AddDrawn("c");
    back.At(c).Visible = 0;
    const int d = AddDrawn("d");
    back.At(d).Speed = 2.0f;
    log.Clear();
    back.UpdateObjects(0.25f);
    EXPECT_EQ(log.events, (Events{"update a", "update d"}));
    const auto dir = back.At(d).RenderObject->GetDirection3D();
    // Speed 2 over 0.25 seconds is a turn of 0.5 radians, so x is cos 0.5, about 0.878, and z is
    // about 0.479 in size. The absolute value leaves the sense of the turn open.
    EXPECT_NEAR(dir.x, std::cos(0.5f), 1e-5);
    EXPECT_NEAR(std::abs(dir.z), std::sin(0.5f), 1e-5);
}
