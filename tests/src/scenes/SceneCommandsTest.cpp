// Object commands by name: which name index each command uses, what it saves, fades that outlast
// the saved value, and the region forms that go to the level.

#include "src/scenes/BaseLevel.h"
#include "tests/src/scenes/SceneRuntimeSupport.h"

#include <functional>
#include <gtest/gtest.h>

using merrow::test::CRecordingObject;
using merrow::test::CTestBack;
using merrow::test::CTestRegion;
using merrow::test::SEventLog;

namespace
{
// A scene whose kind-group and mask look-ups answer from tables the test gives.
class CCommandBack : public CTestBack
{
public:
    using CTestBack::CTestBack;
    // Sets group and record only when it finds a match. An unknown kind is looked up with find, so
    // it adds no empty group, and of two records with the same name the first is returned.
    bool FindSimpleByName(const wchar_t* kind, const wchar_t* name, SimpleGroups::value_type*& group,
                          SSimpleObjectInfo*& record) override
    {
        auto it = mSimpleGroups.find(kind);
        if (it == mSimpleGroups.end())
            return false;
        for (SSimpleObjectInfo& r : it->second)
        {
            if (r.Name == name)
            {
                group = &*it;
                record = &r;
                return true;
            }
        }
        return false;
    }
    // Looks at the first record of a group and no further, so a test gives each kind one complex
    // task. The check for an empty group has to come before the access to element 0.
    bool FindComplexByName(const wchar_t* kind, const wchar_t* name, ComplexGroups::value_type*& group,
                           SComplexObjectInfo*& record) override
    {
        auto it = mComplexGroups.find(kind);
        if (it == mComplexGroups.end() || it->second.empty() || it->second[0].Name != name)
            return false;
        group = &*it;
        record = &it->second[0];
        return true;
    }
    // Ignores the mask and the range and replaces out with the answer the test chose. The mask
    // text in the tests therefore has no effect on which entries are found.
    void FindObjectsByMask(const wchar_t*, int, int, std::vector<int>& out) override { out = mMaskAnswer; }
    // Keeps each request as "class|kind|name". A plain object has no kind and gives two bars in a
    // row, as in "object||door". The three strings must not be null.
    int AddCameraReveal(const wchar_t* cls, const wchar_t* kind, const wchar_t* name) override
    {
        mReveals.push_back(std::wstring(cls) + L"|" + kind + L"|" + name);
        return 1;
    }

    SimpleGroups& Simple() { return mSimpleGroups; }
    ComplexGroups& Complex() { return mComplexGroups; }
    std::vector<int> mMaskAnswer;
    std::vector<std::wstring> mReveals;
};

// One level with a single entry that has both a model name, door, and a hit name, t_door, so a
// test can tell which of the two a command uses.
struct SceneCommands : merrow::test::SSceneFixture
{
    SceneCommands()
    {
        back.SetName(L"Level_1");
        door = back.Add(L"door", L"t_door", new CRecordingObject(core, log, "door"));
    }
    // Reads one saved value through the getter it is given. The result stays -1 when the getter
    // writes nothing, which no expected value matches.
    int Saved(const wchar_t* name, std::function<bool(CBaseBack&, const wchar_t*, int&)> get)
    {
        int out = -1;
        get(back, name, out);
        return out;
    }

    // Declared before back and so destroyed after it: the recording objects keep using this log.
    SEventLog log;
    CCommandBack back{core};
    int door = -1;
};
} // namespace

TEST_F(SceneCommands, EachCommandFindsItsEntryByItsIndex)
{
    // One row per command: which of the two names finds the entry.
    struct SCase
    {
        // reset puts the field at a value the command must change, run sends the command to a
        // name, and changed tells whether it arrived.
        const char* what;
        std::function<void(const wchar_t*)> run;
        std::function<bool()> changed;
        std::function<void()> reset;
        bool byModel, byHit;
    } cases[] = {
        {"UpdateObj", [&](const wchar_t* n) { back.UpdateObj(n, 0); },
         [&] { return back.At(door).Update == 0; }, [&] { back.At(door).Update = 1; }, true, false},
        {"Render2DObj", [&](const wchar_t* n) { back.Render2DObj(n, 1); },
         [&] { return back.At(door).Render2D == 1; }, [&] { back.At(door).Render2D = 0; }, true, false},
        {"TopRenderObj", [&](const wchar_t* n) { back.TopRenderObj(n, 1); },
         [&] { return back.At(door).RenderMode == 2; }, [&] { back.At(door).RenderMode = 0; }, true, true},
        {"VisibleObj", [&](const wchar_t* n) { back.VisibleObj(n, 0, nullptr, 0); },
         [&] { return back.At(door).Visible == 0; }, [&] { back.At(door).Visible = 1; }, true, true},
        {"VisibleObjTri", [&](const wchar_t* n) { back.VisibleObjTri(n, 1); },
         [&] { return back.At(door).TriVisible == 1; }, [&] { back.At(door).TriVisible = 0; }, false, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Needed before each run, or a change made through the first name would pass for one made
        // through the second.
        c.reset();
        c.run(L"door");
        EXPECT_EQ(c.changed(), c.byModel) << "by model name";
        c.reset();
        c.run(L"t_door");
        EXPECT_EQ(c.changed(), c.byHit) << "by hit name";
        c.reset();
        c.run(L"nobody");
        // A null name must be ignored just as an unknown one is. Both share one reset, since a
        // change by either would show.
        c.run(nullptr);
        EXPECT_FALSE(c.changed());
    }

    struct STest
    {
        const char* what;
        std::function<bool(const wchar_t*)> test;
        // A pointer to the member that the question reads, so that one loop can set a different
        // field of the entry for each row.
        int SBackObject::*field;
        int value;
        bool byModel, byHit;
    } tests[] = {
        {"IsUpdateObj", [&](const wchar_t* n) { return back.IsUpdateObj(n); }, &SBackObject::Update, 1, true,
         true},
        {"IsVisibleObj", [&](const wchar_t* n) { return back.IsVisibleObj(n); }, &SBackObject::Visible, 1,
         true, true},
        // By hit name any positive state counts; by model name only 1.
        {"IsVisibleObjTri 1", [&](const wchar_t* n) { return back.IsVisibleObjTri(n); },
         &SBackObject::TriVisible, 1, true, true},
        {"IsVisibleObjTri 2", [&](const wchar_t* n) { return back.IsVisibleObjTri(n); },
         &SBackObject::TriVisible, 2, false, true},
        {"IsVisibleObj 2", [&](const wchar_t* n) { return back.IsVisibleObj(n); }, &SBackObject::Visible, 2,
         false, false},
    };
    for (const STest& t : tests)
    {
        SCOPED_TRACE(t.what);
        // Each row writes its own field before asking, so what an earlier row left behind does not
        // matter.
        back.At(door).*t.field = t.value;
        EXPECT_EQ(t.test(L"door"), t.byModel);
        EXPECT_EQ(t.test(L"t_door"), t.byHit);
        EXPECT_FALSE(t.test(L"nobody"));
    }
}

TEST_F(SceneCommands, CommandsSaveWhatTheySet)
{
    back.UpdateObj(L"door", 0);
    back.Render2DObj(L"door", 1);
    // The command goes by the hit name, but the value is saved under the model name, which is
    // where it is read back below.
    back.VisibleObjTri(L"t_door", 1);
    back.TopRenderObj(L"door", 1);
    // The command reaches the drawn object as well as the entry.
    EXPECT_EQ(back.At(door).RenderObject->GetRender2D(), 1);
    EXPECT_EQ(
        Saved(L"door", [](CBaseBack& b, const wchar_t* n, int& o) { return b.GetObjectUpdateByName(n, o); }),
        0);
    EXPECT_EQ(Saved(L"door",
                    [](CBaseBack& b, const wchar_t* n, int& o) { return b.GetObjectRender2DByName(n, o); }),
              1);
    EXPECT_EQ(Saved(L"door",
                    [](CBaseBack& b, const wchar_t* n, int& o) { return b.GetObjectTriVisibleByName(n, o); }),
              1);

    // TopRender 0 is saved as 0, so the next visit draws the entry in the normal pass; this visit
    // moves it back at once (a glow mode keeps its glow).
    back.TopRenderObj(L"door", 0);
    EXPECT_EQ(Saved(L"door",
                    [](CBaseBack& b, const wchar_t* n, int& o) { return b.GetObjectTopRenderByName(n, o); }),
              0);
    // The entry was in mode 2 from the TopRenderObj call with 1 above, and 0 takes it back to 0.
    EXPECT_EQ(back.At(door).RenderMode, 0);
    back.At(door).RenderMode = 3;
    back.TopRenderObj(L"door", 0);
    // From mode 3 the same command leads to 1 instead of 0.
    EXPECT_EQ(back.At(door).RenderMode, 1);
}

TEST_F(SceneCommands, HidingWithAFadeIsSavedAtOnceAndShownUntilTheFadeEnds)
{
    // Sent by hit name and saved under the model name. The saved value and the one on screen
    // differ until the fade is over.
    back.VisibleObj(L"t_door", 0, L"alpha-", 0);
    EXPECT_EQ(
        Saved(L"door", [](CBaseBack& b, const wchar_t* n, int& o) { return b.GetObjectVisibleByName(n, o); }),
        0)
        << "hidden in the profile at once";
    EXPECT_EQ(back.At(door).Visible, 1) << "still on screen";
    // After 0.6 s the fade is still running; the second step brings it to 1.2 s, past its end, and
    // only then does the entry turn invisible.
    back.UpdateAlphaFades(0.6f, 1.0f);
    EXPECT_EQ(back.At(door).Visible, 1);
    back.UpdateAlphaFades(0.6f, 1.0f);
    EXPECT_EQ(back.At(door).Visible, 0);

    // "camera" in any letter case asks for a camera reveal instead of a fade.
    back.VisibleObj(L"door", 1, L"CaMeRa", 0);
    // This also shows that the finished fade from above has been taken off the list.
    EXPECT_TRUE(back.Fades().empty());
    // The camera request carries the model name and no kind.
    EXPECT_EQ(back.mReveals, (std::vector<std::wstring>{L"object||door"}));
}

TEST_F(SceneCommands, MaskAndTaskFormsCommandEveryEntryTheyName)
{
    const int lamp = back.Add(L"lamp", L"t_lamp", new CRecordingObject(core, log, "lamp"));
    const int stone = back.Add(L"stone", L"t_stone");
    // The lamp is left out of the answer, so it serves as the entry that must not change.
    back.mMaskAnswer = {door, stone};
    back.VisibleMaskObj(L"whatever", 0, nullptr, 0, 0, 9);
    EXPECT_EQ(back.At(door).Visible, 0);
    EXPECT_EQ(back.At(lamp).Visible, 1);
    EXPECT_EQ(back.At(stone).Visible, 0);
    back.VisibleMaskObjTri(L"whatever", 1, 0, 9);
    EXPECT_EQ(back.At(door).TriVisible, 1);
    EXPECT_EQ(back.At(lamp).TriVisible, 0);
    back.mMaskAnswer.clear();
    back.VisibleMaskObj(L"none", 1, nullptr, 0, 0, 9);
    // The command asks for 1 and the door is at 0, so any entry it touched by mistake would show
    // here.
    EXPECT_EQ(back.At(door).Visible, 0) << "a mask that matches nothing does nothing";

    // The record names the lamp by its index; the command has to go from task name to record to
    // entry.
    back.Simple()[L"find"].push_back({L"lampTask", lamp, -1});
    back.VisibleSadanieSimple(L"find", L"lampTask", 0, L"alpha1-", 0);
    EXPECT_EQ(back.At(lamp).Visible, 1) << "fading out";
    // As with a single object, the profile has the lamp hidden while it is still fading on screen.
    EXPECT_EQ(
        Saved(L"lamp", [](CBaseBack& b, const wchar_t* n, int& o) { return b.GetObjectVisibleByName(n, o); }),
        0);
    // The first call has the right kind and a wrong name, the second the right name and a kind
    // without a group. Neither finds a record.
    back.VisibleSadanieSimple(L"find", L"other", 1, nullptr, 0);
    back.VisibleSadanieSimple(L"push", L"lampTask", 1, nullptr, 0);

    SComplexObjectInfo complex;
    complex.Name = L"pieces";
    // Two pieces, pointing at the door and the stone, both hidden by the mask command above.
    complex.Kusok = {{1, door, -1}, {2, stone, -1}};
    back.Complex()[L"find"].push_back(complex);
    back.VisibleSadanieComplex(L"find", L"pieces", 1, L"camera", 0);
    EXPECT_EQ(back.At(door).Visible, 1);
    // The reveals carry the task's name, not the entry's, so the two pieces leave two equal
    // strings.
    EXPECT_EQ(back.At(stone).Visible, 1);
    // One reveal per piece.
    EXPECT_EQ(std::count(back.mReveals.begin(), back.mReveals.end(), L"complex|find|pieces"), 2);
}

namespace
{
// A level that logs the region forms reaching it.
class CLoggingLevel : public CBaseLevel
{
public:
    // Keeps a reference to the log, which must outlive the level.
    CLoggingLevel(qelgame::CGameCore* core, SEventLog& log) : CBaseLevel(core), mLog(log) {}
    // Does not call the base class, so a command that arrives here leaves a line in the log and
    // changes no entry.
    void VisibleObjInRegion(const wchar_t* region, const wchar_t* name, int value, const wchar_t*,
                            int) override
    {
        mLog.Add("visible " + Narrow(region) + " " + Narrow(name) + " " + std::to_string(value));
    }
    void UpdateObjInRegion(const wchar_t* region, const wchar_t* name, int) override
    {
        mLog.Add("update " + Narrow(region) + " " + Narrow(name));
    }
    // Answers yes whatever is asked. The region's own answer can then be recognised as the
    // level's.
    bool IsVisibleObjInRegion(const wchar_t*, const wchar_t*) override
    {
        mLog.Add("is visible");
        return true;
    }

private:
    // Copies character by character, which is right for the plain ASCII names used here. The
    // string must not be null.
    static std::string Narrow(const wchar_t* s) { return std::string(s, s + wcslen(s)); }
    SEventLog& mLog;
};
} // namespace

TEST_F(SceneCommands, RegionFormsGoToTheLevelAndAreIgnoredWithoutOne)
{
    CLoggingLevel level(core, log);
    CTestRegion region(core);
    region.Add(L"key", L"t_key");
    // The level alone is enough for this; there is no episode.
    region.InitEpisod(nullptr, &level);
    region.VisibleObjInRegion(L"Region_1", L"key", 0, nullptr, 0);
    region.UpdateObjInRegion(L"Region_1", L"key", 0);
    EXPECT_TRUE(region.IsVisibleObjInRegion(L"Region_1", L"key"));
    // One line for each call, in the order they were made.
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"visible Region_1 key 0", "update Region_1 key", "is visible"}));
    EXPECT_EQ(region.At(0).Visible, 1) << "the region itself is not touched";

    // Without a parent the region forms do nothing and the tests say no.
    log.Clear();
    // The fixture never binds back to a parent, so there is no level to pass the command to.
    back.VisibleObjInRegion(L"Region_1", L"door", 0, nullptr, 0);
    back.TopRenderObjInRegion(L"Region_1", L"door", 1);
    back.VisibleMaskObjTriInRegion(L"Region_1", L"door", 1, 0, 1);
    // The door is in fact visible, as the check further down shows, so this no comes from the
    // missing parent and not from the entry's state.
    EXPECT_FALSE(back.IsVisibleObjInRegion(L"Region_1", L"door"));
    EXPECT_FALSE(back.IsUpdateObjInRegion(L"Region_1", L"door"));
    EXPECT_FALSE(back.IsVisibleObjTriInRegion(L"Region_1", L"t_door"));
    EXPECT_EQ(back.At(door).Visible, 1);
    EXPECT_EQ(back.At(door).RenderMode, 0);
    // Not even the profile gets an entry for the commands that were ignored.
    EXPECT_TRUE(mCurrentProfile.BackSaveInfos.empty());
}
