// The load cycle of a scene, the start of a visit and the typed look-ups.

#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "src/objects/MaxAnim.h"
#include "src/playerdata/UserProfile.h"
#include "tests/src/scenes/SceneTestSupport.h"

using merrow::test::CCountingBack;
using merrow::test::GltfModels;

namespace
{
const wchar_t* kScene = L"Data\\Level\\Back_L.xml";

// Each test gets a fresh fixture, so the scene files are written anew every time. The three
// entries cover three load results: "S_keep"/"T_keep" have both models, "S_fx" has only a drawn
// model, and "S_missing"/"T_missing" occur in neither model file. Tests use them by position as
// entries 0, 1 and 2, so reordering the XML breaks the index checks.
class SceneLoad : public merrow::test::SceneTest
{
protected:
    SceneLoad()
    {
        Write("Data/Level/Back_L.xml", R"(<Level FileRender="Back_L.QELM" FileTriangle="Back_L.QELT">
          <RenderObject>
            <Object NameModel="S_keep" TriangleModel="T_keep"/>
            <Object NameModel="S_fx"/>
            <Object NameModel="S_missing" TriangleModel="T_missing"/>
          </RenderObject></Level>)");
        Write("Back_L.QELM", GltfModels(std::vector<std::string>{"S_keep", "S_fx"}));
        Write("Back_L.QELT", GltfModels(std::vector<std::string>{"T_keep"}));
    }

    // Kept out of the constructor so that a test can run with or without the companion file. With
    // it, Load puts a particle effect into entry 1 in place of the static model "S_fx" has in the
    // model file.
    void WriteAnim()
    {
        Write("Data/Level/Back_L_anim.xml", R"(<Objects>
          <Object Type="PARTICLE_EFFECT" NameObj="S_fx"><Properties fPosT="0"/></Object></Objects>)");
    }
};
} // namespace

// Two kinds of content have different lifetimes. The description and its models are read once per
// LoadBack, while the _anim objects are made by each Load and dropped by UnLoad. The counters
// reads, builds and animLoads tell the two apart.
TEST_F(SceneLoad, DescriptionAndModelsOnceCompanionsEveryLoad)
{
    WriteAnim();
    CCountingBack scene(&core);
    ASSERT_EQ(scene.LoadBack(kScene), 1);
    EXPECT_EQ(scene.Load(1), 1);
    EXPECT_EQ(scene.reads, 1);
    EXPECT_EQ(scene.builds, 1);
    EXPECT_EQ(scene.animLoads, 1);

    // The reference is held across UnLoad and the second Load, so the later checks look at the
    // live table. After the second LoadBack the table is fetched again, since its content has been
    // replaced.
    const auto& entries = scene.GetObjects();
    ASSERT_EQ(entries.size(), 3u);
    // The address is remembered to show that entry 0 holds the same object after UnLoad and after
    // the next Load. It must not be used after the second LoadBack, which builds new models.
    qelgame::CBaseGeometryObject* kept = entries[0].RenderObject;
    ASSERT_NE(dynamic_cast<qelgame::CStaticObject3D*>(kept), nullptr);
    EXPECT_EQ(entries[0].Render2D, 1);
    ASSERT_NE(dynamic_cast<ParticleEngine::CParticleEffect*>(entries[1].RenderObject), nullptr);
    EXPECT_EQ(entries[1].KeepOnUnLoad, 0);
    // A model that does not load leaves its entry without that object; the entry and its names stay.
    EXPECT_EQ(entries[2].RenderObject, nullptr);
    EXPECT_EQ(entries[2].TriangleObject, nullptr);
    EXPECT_GE(log.Count("Invalid name model."), 1u);
    EXPECT_GE(log.Count("Invalid triangle model name."), 1u);

    EXPECT_EQ(scene.UnLoad(3), 1);
    EXPECT_EQ(entries[0].RenderObject, kept);
    EXPECT_EQ(entries[1].RenderObject, nullptr);

    EXPECT_EQ(scene.Load(1), 1);
    EXPECT_EQ(scene.reads, 1);
    EXPECT_EQ(scene.builds, 1);
    // Only this counter moves on the second Load: animLoads goes from 1 to 2 while reads and
    // builds stay at 1.
    EXPECT_EQ(scene.animLoads, 2);
    EXPECT_EQ(entries[0].RenderObject, kept);
    EXPECT_NE(dynamic_cast<ParticleEngine::CParticleEffect*>(entries[1].RenderObject), nullptr);

    // Loading the description again replaces it and builds its models again.
    ASSERT_EQ(scene.LoadBack(kScene), 1);
    EXPECT_EQ(scene.GetObjects().size(), 3u);
    EXPECT_EQ(scene.Load(1), 1);
    EXPECT_EQ(scene.builds, 2);
    EXPECT_NE(scene.GetObjects()[0].RenderObject, nullptr);
}

// A missing companion file is accepted, but a form file that exists and cannot be used makes the
// whole Load answer 0.
TEST_F(SceneLoad, FormFileDecidesWhetherLoadFails)
{
    {
        CCountingBack scene(&core);
        ASSERT_EQ(scene.LoadBack(kScene), 1);
        EXPECT_EQ(scene.Load(1), 1) << "no _anim, _form or _path file";
    }
    // The root element is the wrong one on purpose, so the file is found but yields no form.
    Write("Data/Level/Back_L_form.xml", "<NotAForm/>");
    CCountingBack scene(&core);
    scene.SetName(L"Back_L.xml");
    ASSERT_EQ(scene.LoadBack(kScene), 1);
    EXPECT_EQ(scene.Load(1), 0);
    EXPECT_GE(log.Count("Load form objects from xml = Data\\Level\\Back_L_form.xml."), 1u);
}

// Each row gives the flags, the stored Beg counter, whether the scene has "a_back_beg", the
// expected actions in order and the counter afterwards. Flag value 1 adds the start actions, and
// 9, which also contains bit 1, gives the same result. "a_back_beg" needs the flag, a counter
// above 0 and the action itself. In the last row the action is absent, so the counter stays at 1.
TEST_F(SceneLoad, StartBackRunsTheStartActionsByFlags)
{
    const struct
    {
        int flags;
        bool begOpen;
        bool hasBeg;
        std::vector<std::wstring> ran;
        int begAfter;
    } cases[] = {
        {0, true, true, {L"a_global_ambient"}, 1},
        {1, true, true, {L"a_global_ambient", L"a_back_start", L"a_back_beg"}, 0},
        {9, true, true, {L"a_global_ambient", L"a_back_start", L"a_back_beg"}, 0},
        {1, false, true, {L"a_global_ambient", L"a_back_start"}, 0},
        {1, true, false, {L"a_global_ambient", L"a_back_start"}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.flags);
        mCurrentProfile.LogicInfo.Backs.clear();
        // The counter is stored in the global profile under the scene's name, so this key must
        // match the SetName call below.
        mCurrentProfile.LogicInfo.Backs[L"Back_L.xml"].Beg = c.begOpen ? 1 : 0;
        CCountingBack scene(&core);
        scene.SetName(L"Back_L.xml");
        if (c.hasBeg)
            scene.actions.insert(L"a_back_beg");
        ASSERT_EQ(scene.LoadBack(kScene), 1);
        ASSERT_EQ(scene.Load(1), 1);
        EXPECT_EQ(scene.StartBack(c.flags), 1);
        EXPECT_EQ(scene.ran, c.ran);
        EXPECT_EQ(mCurrentProfile.LogicInfo.Backs[L"Back_L.xml"].Beg, c.begAfter);
        // The counter drops once: a second visit does not run "a_back_beg" again.
        scene.ran.clear();
        scene.StartBack(c.flags);
        // The count is 0 in each row for its own reason: the first passes no flag, the second and
        // third have used up the counter, the fourth began at 0 and the last has no such action.
        EXPECT_EQ(std::count(scene.ran.begin(), scene.ran.end(), L"a_back_beg"), 0);
    }
    // The profile outlives the test, so the record is removed before another test can read it.
    mCurrentProfile.LogicInfo.Backs.clear();
}

// TriVisible is 0 after Load and becomes 1 only through StartBack, even with flags 0. The loop
// includes the "S_missing" entry, so the reset does not depend on an entry having objects.
TEST_F(SceneLoad, StartBackResetsEveryEntry)
{
    CCountingBack scene(&core);
    ASSERT_EQ(scene.LoadBack(kScene), 1);
    ASSERT_EQ(scene.Load(1), 1);
    for (const SBackObject& e : scene.GetObjects())
        EXPECT_EQ(e.TriVisible, 0);
    scene.StartBack(0);
    for (const SBackObject& e : scene.GetObjects())
    {
        EXPECT_EQ(e.Visible, 1);
        EXPECT_EQ(e.TriVisible, 1);
        EXPECT_EQ(e.Render2D, 1);
        EXPECT_EQ(e.PickState, 0);
    }
}

TEST_F(SceneLoad, LookUpsByNameAndClass)
{
    CCountingBack scene(&core);
    scene.SetName(L"Back_L.xml");
    ASSERT_EQ(scene.LoadBack(kScene), 1);
    ASSERT_EQ(scene.Load(1), 1);

    EXPECT_NE(scene.GetTriangleObject(L"T_keep"), nullptr);
    // The entry exists but its hit model failed: null and no message.
    EXPECT_EQ(scene.GetTriangleObject(L"T_missing"), nullptr);
    EXPECT_EQ(log.Count("T_missing не найдена"), 0u);
    EXPECT_EQ(scene.GetTriangleObject(L"T_none"), nullptr);
    EXPECT_EQ(log.Count("Тешка T_none не найдена."), 1u);

    EXPECT_NE(scene.GetStaticObject(L"S_keep"), nullptr);
    // A name without an entry gives the same "is not a CStaticObject3D" message as its only
    // report.
    EXPECT_EQ(scene.GetStaticObject(L"S_none"), nullptr);
    EXPECT_EQ(log.Count("Модель S_none не является CStaticObject3D"), 1u);

    EXPECT_NE(scene.GetObjectAs<qelgame::CStaticObject3D>(L"S_keep"), nullptr);
    EXPECT_NE(scene.GetObjectAs<qelgame::CBaseGeometryObject>(L"S_keep"), nullptr);
    // An unknown name answers null without a message here. The cast message is kept for an object
    // that exists but has another class, as in the "S_keep" request below.
    EXPECT_EQ(scene.GetObjectAs<CMaxAnim>(L"S_none"), nullptr);
    EXPECT_EQ(log.Count("Invalid dynamic cast"), 0u);
    EXPECT_EQ(scene.GetObjectAs<CMaxAnim>(L"S_keep"), nullptr);
    EXPECT_EQ(log.Count("Invalid dynamic cast.!!! BackName = Back_L.xml ObjectName = S_keep"), 1u);

    // Action names compare whole and by case, so neither "a_open" nor the prefix "a_" matches.
    scene.RunningActions() = {L"a_Open", L"a_inner"};
    EXPECT_TRUE(scene.IsActionRunning(L"a_Open"));
    EXPECT_FALSE(scene.IsActionRunning(L"a_open"));
    EXPECT_FALSE(scene.IsActionRunning(L"a_"));
}

TEST_F(SceneLoad, ReleaseKeepsTheLoadFlagsAndForgetsTheContent)
{
    WriteAnim();
    CCountingBack scene(&core);
    ASSERT_EQ(scene.LoadBack(kScene), 1);
    ASSERT_EQ(scene.Load(1), 1);
    // The scene is made its own parent just to have a non-null link that Release must clear.
    scene.InitEpisod(nullptr, &scene);
    EXPECT_EQ(scene.Release(), 0);
    EXPECT_TRUE(scene.GetObjects().empty());
    EXPECT_TRUE(scene.GetModelIndex().empty());
    EXPECT_EQ(scene.GetParentBack(), nullptr);
    EXPECT_EQ(scene.GetScenePath(), kScene);
    EXPECT_EQ(scene.GetFileRender(), L"Back_L.QELM");
    // Release twice, then the destructor: nothing is freed twice.
    EXPECT_EQ(scene.Release(), 0);
}

// Attachments are entry indexes resolved at use: an _anim object deleted by UnLoad is never reached
// through them, and the one the next Load makes is.
TEST_F(SceneLoad, AttachmentsResolveToTheCurrentObject)
{
    WriteAnim();
    CCountingBack scene(&core);
    ASSERT_EQ(scene.LoadBack(kScene), 1);
    ASSERT_EQ(scene.Load(1), 1);
    // This is a copy, so the attachment indexes can be changed without touching the scene's table.
    SBackObject holder = scene.GetObjects()[0];
    holder.ExtraObjectA = 0; // a static model
    holder.ExtraObjectB = 1; // a particle effect: not a keyframe animation
    EXPECT_EQ(scene.GetExtraObjectA(holder), scene.GetObjects()[0].RenderObject);
    EXPECT_EQ(scene.GetExtraObjectB(holder), nullptr);

    // An attachment answers null for an object of the wrong class and for an index outside the
    // table: entry 1 is a particle effect, 42 is past the three entries and -1 is below them.
    holder.ExtraObjectA = 1;
    EXPECT_EQ(scene.GetExtraObjectA(holder), nullptr);
    holder.ExtraObjectA = 42;
    EXPECT_EQ(scene.GetExtraObjectA(holder), nullptr);
    holder.ExtraObjectA = -1;
    EXPECT_EQ(scene.GetExtraObjectA(holder), nullptr);

    holder.ExtraObjectB = 1;
    scene.UnLoad(3);
    EXPECT_EQ(scene.GetObjects()[1].RenderObject, nullptr);
    EXPECT_EQ(scene.GetExtraObjectB(holder), nullptr);
    ASSERT_EQ(scene.Load(1), 1);
    EXPECT_EQ(scene.StartBack(1), 1);
    // Entry 1 holds a particle effect again, so the answer is still null, now because of its class
    // and not because the object is gone.
    EXPECT_EQ(scene.GetExtraObjectB(holder), nullptr);
}
