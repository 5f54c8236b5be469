// The companion files of a scene (_anim, _form, _path) and the portal hit zones.

#include "engine/gui/GUIForm.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "src/objects/Morfing.h"
#include "src/shell/AppSetting.h"
#include "tests/src/scenes/SceneTestSupport.h"

#include <cmath>

using merrow::test::CCountingBack;
using merrow::test::GltfModels;

namespace
{
// The companions are found by this name: the scene's file name with _anim, _form or _path before
// the extension.
const wchar_t* kScene = L"Data\\Level\\Back_C.xml";
const char* kAnim = "Data/Level/Back_C_anim.xml";

// The order matters: these nine become entries 0 to 8 of the scene and TPO_door becomes entry 9.
// That number is written in the portal's ind and used again in the last test, so a name added here
// shifts both.
const std::vector<std::string> kModels = {"S_rot",     "S_noprops", "S_video", "S_morph", "S_other",
                                          "S_unknown", "S_fx",      "S_form",  "S_bird"};

// Writes one small scene with static models for each name, two hit models and one portal. A test
// then adds the companion files it is about and loads the scene in two steps: LoadBack first, then
// Load.
class SceneCompanions : public merrow::test::SceneTest
{
protected:
    SceneCompanions()
    {
        std::string entries;
        for (const std::string& m : kModels)
            entries += "<Object NameModel=\"" + m + "\"/>";
        Write("Data/Level/Back_C.xml",
              R"(<Level FileRender="Back_C.QELM" FileTriangle="Back_C.QELT"><RenderObject>)" + entries +
                  R"(<Object TriangleModel="TPO_door"/><Object TriangleModel="T_btn"/></RenderObject>
              <Info><portal><Object Name="door" ind="9"/></portal></Info></Level>)");
        std::vector<std::string> drawn = kModels;
        // T_btn has a drawn model as well as a hit model, so that a form child can be bound to an
        // entry found by its hit name.
        drawn.push_back("T_btn");
        Write("Back_C.QELM", GltfModels(drawn));
        Write("Back_C.QELT",
              GltfModels(std::vector<std::pair<std::string, float>>{{"TPO_door", -300.0f}, {"T_btn", 0.0f}}));
        // The portal takes its hit zone from this model and not from the scene's own files; the
        // last test removes it.
        Write("V_GP.QELT", GltfModels(std::vector<std::pair<std::string, float>>{{"B_portal_T", 0.0f}}));
    }

    // The name must belong to an entry of the scene, since the index is used without a check. Look
    // the entry up again after UnLoad and Load, because its RenderObject may be a new one.
    const SBackObject& Entry(const CBaseBack& scene, const wchar_t* name)
    {
        return scene.GetObjects()[static_cast<std::size_t>(scene.IndexByModelName(name))];
    }
};
} // namespace

TEST_F(SceneCompanions, AnimFactoryKindsAndTheirAfterLoadMarks)
{
    // Covers one case per line: lower and upper case types, an Object without Properties, a kind
    // nobody knows, an entry that does not exist and an Object without Type.
    Write(kAnim, R"(<Objects>
      <Object Type="rotate" NameObj="S_rot"><Properties Speed="1.5"/></Object>
      <Object Type="FIRE" NameObj="S_noprops"/>
      <Object Type="VIDEO_OBJ" NameObj="S_video"><Properties/></Object>
      <Object Type="MORFING" NameObj="S_morph"><Properties/></Object>
      <Object Type="NO_SUCH_KIND" NameObj="S_unknown"><Properties/></Object>
      <Object Type="particle_effect" NameObj="S_fx"><Properties fPosT="0"/></Object>
      <Object Type="FIRE" NameObj="S_absent"><Properties/></Object>
      <Object NameObj="S_other"><Properties/></Object>
    </Objects>)");
    CCountingBack scene(&core);
    ASSERT_EQ(scene.LoadBack(kScene), 1);
    ASSERT_EQ(scene.Load(1), 1);

    const SBackObject& rot = Entry(scene, L"S_rot");
    // ROTATE makes no object of its own. It sets the speed and removes the static model, so
    // nothing is drawn unless another Object supplies something.
    EXPECT_FLOAT_EQ(rot.Speed, 1.5f);
    EXPECT_EQ(rot.RenderObject, nullptr) << "the static model goes";
    EXPECT_EQ(rot.KeepOnUnLoad, 0);

    const SBackObject& noProps = Entry(scene, L"S_noprops");
    EXPECT_EQ(noProps.RenderObject, nullptr);
    // An Object without Properties also loses its static model, but KeepOnUnLoad is 1 here and 0
    // for the entry above.
    EXPECT_EQ(noProps.KeepOnUnLoad, 1);

    const SBackObject& video = Entry(scene, L"S_video");
    EXPECT_EQ(video.RenderObject, nullptr);
    // The marks for a video are set even though the load itself fails and is logged.
    EXPECT_EQ(video.Video, 1);
    EXPECT_EQ(video.Render2D, 1);
    EXPECT_EQ(log.Count("Load object video name = S_video"), 1u);

    // A cross-fade without models loads and names none: the other entries keep their static models.
    EXPECT_NE(dynamic_cast<CMorfing*>(Entry(scene, L"S_morph").RenderObject), nullptr);
    EXPECT_EQ(log.Count("Load object morfing name = S_morph"), 0u);
    EXPECT_NE(dynamic_cast<qelgame::CStaticObject3D*>(Entry(scene, L"S_other").RenderObject), nullptr)
        << "an Object without Type is skipped";

    // An unknown kind still costs the entry its static model and leaves it with nothing to draw.
    EXPECT_EQ(Entry(scene, L"S_unknown").RenderObject, nullptr);
    EXPECT_EQ(Entry(scene, L"S_unknown").KeepOnUnLoad, 0);
    EXPECT_NE(dynamic_cast<ParticleEngine::CParticleEffect*>(Entry(scene, L"S_fx").RenderObject), nullptr);
    EXPECT_EQ(Entry(scene, L"S_fx").Render2D, 1);
    // An Object for a missing entry is logged and passed over; the rest of the file is still read.
    EXPECT_EQ(log.Count("No find object S_absent."), 1u);

    // Static models that _anim objects replaced are not built again.
    scene.UnLoad(3);
    // The second load reads _anim again: the particle effect is built anew, while S_rot stays
    // without a model.
    ASSERT_EQ(scene.Load(1), 1);
    EXPECT_EQ(Entry(scene, L"S_rot").RenderObject, nullptr);
    EXPECT_NE(Entry(scene, L"S_fx").RenderObject, nullptr);
}

// Two Objects name the same entry. The first leaves a speed and no model, the second brings the
// object to draw, and it must not reset the speed.
TEST_F(SceneCompanions, RotateThenADrawingKindMakesTheObjectThatRotates)
{
    Write(kAnim, R"(<Objects>
      <Object Type="ROTATE" NameObj="S_rot"><Properties Speed="2.25"/></Object>
      <Object Type="PARTICLE_EFFECT" NameObj="S_rot"><Properties fPosT="0"/></Object>
    </Objects>)");
    CCountingBack scene(&core);
    ASSERT_EQ(scene.LoadBack(kScene), 1);
    ASSERT_EQ(scene.Load(1), 1);
    EXPECT_FLOAT_EQ(Entry(scene, L"S_rot").Speed, 2.25f);
    EXPECT_NE(Entry(scene, L"S_rot").RenderObject, nullptr);
}

// Scene objects whose own classes are not built yet load nothing and fail: the scene logs and goes on.
TEST_F(SceneCompanions, NoCompanionFilesIsNoError)
{
    CCountingBack scene(&core);
    ASSERT_EQ(scene.LoadBack(kScene), 1);
    ASSERT_EQ(scene.Load(1), 1);
    // Companion files are optional, so a missing one may not leave an error in the log.
    EXPECT_EQ(log.Count("<td>Error</td>"), 0u) << log.Text();
    EXPECT_NE(Entry(scene, L"S_rot").RenderObject, nullptr) << "the static models stay";

    // A companion that is there but broken is still reported.
    Write(kAnim, "<Objects><Object");
    CCountingBack broken(&core);
    // A companion cut off in the middle does not stop the scene: both steps still return 1 and the
    // error is found in the log. The count was 0 before, so it comes from this scene.
    ASSERT_EQ(broken.LoadBack(kScene), 1);
    ASSERT_EQ(broken.Load(1), 1);
    EXPECT_GE(log.Count("<td>Error</td>"), 1u);
}

TEST_F(SceneCompanions, StandInObjectsFailAndTheSceneGoesOn)
{
    // Built classes fail here too, for want of NameModel; ROBLIKI, the arcs, the frame loops, the
    // scroller, the animation list, the lightning, the cross-fade, the movers, the modifiers and the
    // keyframe animation load without one (tests/src/objects).
    const std::pair<const char*, const char*> kinds[] = {
        {"FIRE", "fire"},     {"LUCHIPIL", "luchi pil"}, {"STRUYA", "struya"},
        {"OBLAKA", "oblako"}, {"LAMPA", "lampa"},        {"BLESK", "blesk"},
    };
    // The label is the word the log uses for the kind, which is not the keyword itself: OBLAKA is
    // logged as oblako.
    for (const auto& [keyword, label] : kinds)
    {
        SCOPED_TRACE(keyword);
        Write(kAnim, std::string("<Objects><Object Type=\"") + keyword +
                         "\" NameObj=\"S_fx\"><Properties/></Object></Objects>");
        CCountingBack scene(&core);
        ASSERT_EQ(scene.LoadBack(kScene), 1);
        ASSERT_EQ(scene.Load(1), 1);
        // The static model is gone and the new object failed, so the entry is left empty.
        EXPECT_EQ(Entry(scene, L"S_fx").RenderObject, nullptr);
        EXPECT_GE(log.Count(std::string("Load object ") + label + " name = S_fx"), 1u);
        // The failure stays with its own entry.
        EXPECT_NE(Entry(scene, L"S_other").RenderObject, nullptr);
        // The scene must also start with an entry that has no RenderObject.
        EXPECT_EQ(scene.StartBack(1), 1);
    }
}

TEST_F(SceneCompanions, AnObjectThatDrawsFurtherModelsTakesThemOver)
{
    Write(kAnim,
          R"(<Objects><Object Type="ROTATE" NameObj="S_rot"><Properties Speed="1"/></Object></Objects>)");
    CCountingBack scene(&core);
    ASSERT_EQ(scene.LoadBack(kScene), 1);
    ASSERT_EQ(scene.Load(1), 1);
    const int self = scene.IndexByModelName(L"S_morph");
    // Four different cases: S_other has a static model to give up, S_rot has already lost its own
    // to ROTATE, S_morph is the object itself and S_absent is not in the scene.
    scene.TakeOverModels(self, {L"S_other", L"S_rot", L"S_morph", L"S_absent"});

    // Exactly the named entries, the object's own excepted, build no static model any more.
    for (const std::string& m : kModels)
    {
        SCOPED_TRACE(m);
        const std::wstring name(m.begin(), m.end());
        const bool taken = name == L"S_other" || name == L"S_rot";
        // LoadStatic is what later loads go by; 0 means that the entry builds no static model.
        EXPECT_EQ(Entry(scene, name.c_str()).LoadStatic, taken ? 0 : 1);
    }
    EXPECT_EQ(Entry(scene, L"S_other").RenderObject, nullptr);
    EXPECT_NE(Entry(scene, L"S_morph").RenderObject, nullptr);
    // A second pass over the same file must respect the cleared marks, and the entries not named
    // keep their models.
    scene.LoadStaticModels(scene.GetFileRender().c_str());
    EXPECT_EQ(Entry(scene, L"S_other").RenderObject, nullptr) << "not loaded a second time";
    EXPECT_NE(Entry(scene, L"S_video").RenderObject, nullptr);
}

TEST_F(SceneCompanions, FormChildrenBelongToTheForm)
{
    // Gives S_form an object from _anim first, so that the form child has something to replace.
    Write(
        kAnim,
        R"(<Objects><Object Type="PARTICLE_EFFECT" NameObj="S_form"><Properties fPosT="0"/></Object></Objects>)");
    // S_other's static model is replaced by a form child: it must be deleted then (LeakSanitizer).
    Write("Data/Level/Back_C_form.xml",
          R"(<Form><Image Name="Img" Model="S_form"/><Image Name="Other" Model="S_other"/>
                <Image Name="Btn" Model="T_btn"/></Form>)");
    // Held by pointer so that the test can destroy the scene at a chosen moment, with form
    // children still bound.
    auto scene = std::make_unique<CCountingBack>(&core);
    ASSERT_EQ(scene->LoadBack(kScene), 1);
    // The form child replaces the _anim object and inherits KeepOnUnLoad 0; the form's model list
    // clears FormOwned. The scene must still never delete it (ASan would report a double free).
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_EQ(scene->Load(1), 1);
        const SBackObject& e = Entry(*scene, L"S_form");
        ASSERT_NE(e.RenderObject, nullptr);
        // Entry and form point to the same object, and the form is the one that owns it.
        EXPECT_EQ(e.RenderObject, scene->GetForm()->GetChild(L"Img"));
        EXPECT_EQ(e.FormChild, 1);
        EXPECT_EQ(e.FormOwned, 0);
        EXPECT_EQ(e.FollowCamera, 0);
        EXPECT_EQ(e.KeepOnUnLoad, 0);
        EXPECT_EQ(Entry(*scene, L"S_other").RenderObject, scene->GetForm()->GetChild(L"Other"));
        // Found by its hit-model name, the entry stays FormOwned; its hit model is still the scene's
        // and is freed with it (LeakSanitizer).
        const SBackObject& btn =
            scene->GetObjects()[static_cast<std::size_t>(scene->IndexByTriangleName(L"T_btn"))];
        EXPECT_EQ(btn.RenderObject, scene->GetForm()->GetChild(L"Btn"));
        // Differs from S_form above, where the mark is 0. The scene may therefore not rely on this
        // mark alone to tell whose object it is.
        EXPECT_EQ(btn.FormOwned, 1);
        EXPECT_NE(btn.TriangleObject, nullptr);
        EXPECT_EQ(scene->UnLoad(3), 1);
    }
    // Loaded once more without an UnLoad after it, so Release meets children that are still bound.
    ASSERT_EQ(scene->Load(1), 1);
    EXPECT_EQ(scene->Release(), 0);
    // After Release the description has to be read again before Load.
    ASSERT_EQ(scene->LoadBack(kScene), 1);
    ASSERT_EQ(scene->Load(1), 1);
    scene.reset(); // the destructor with form children bound
}

TEST_F(SceneCompanions, PathObjectsAreReadOnceAndMoveTheCurrentObjects)
{
    Write(
        kAnim,
        R"(<Objects><Object Type="PARTICLE_EFFECT" NameObj="S_bird"><Properties fPosT="0"/></Object></Objects>)");
    // The first PathObject names S_bird twice and one entry that does not exist; the second names
    // a path group that does not exist.
    Write("Data/Level/Back_C_path.xml", R"(<Level>
      <Pathes>
        <GroupPath Name="Fly"><Path Name="P1" Time="1"><Key T="0" X="0" Y="0" Z="0"/><Key T="1" X="100" Y="0" Z="0"/></Path></GroupPath>
      </Pathes>
      <PathObject Name="birds" PathGroup="Fly">
        <P1 Obj="S_bird" StartVisible="1"/><P1 Obj="S_bird"/><P1 Obj="S_other"/><P1 Obj="S_none"/>
      </PathObject>
      <PathObject Name="lost" PathGroup="Nowhere"><P1 Obj="S_bird"/></PathObject>
    </Level>)");
    CCountingBack scene(&core);
    ASSERT_EQ(scene.LoadBack(kScene), 1);
    ASSERT_EQ(scene.Load(1), 1);
    // The PathObject with the unknown group is logged and not kept.
    ASSERT_EQ(scene.Paths().size(), 1u);
    const SPathObject& birds = scene.Paths()[0];
    // Of four lines two remain, S_bird and S_other: the repeat is dropped, and so is S_none, which
    // the scene does not have.
    ASSERT_EQ(birds.Objects.size(), 2u) << "a repeated Obj is recorded once";
    EXPECT_EQ(birds.Objects[0].Index, scene.IndexByModelName(L"S_bird"));
    // The first of the two S_bird lines counts, as the second has no StartVisible.
    EXPECT_EQ(birds.Objects[0].StartVisible, 1);
    // -1 stands for a value the file does not give.
    EXPECT_EQ(birds.Objects[0].EndVisible, -1);
    EXPECT_EQ(log.Count("LoadPathObjects: No find group path Nowhere for pathobject lost"), 1u);

    scene.UnLoad(3);
    ASSERT_EQ(scene.Load(1), 1);
    ASSERT_EQ(scene.Paths().size(), 1u) << "a second read adds nothing";

    // The path drives the new _anim object, not the one UnLoad deleted (ASan).
    auto* bird = Entry(scene, L"S_bird").RenderObject;
    ASSERT_NE(bird, nullptr);
    // The path is measured against this position, since it moves the object by an offset from
    // where it stands.
    const float before = bird->GetPosition3D().x;
    scene.Paths()[0].Path.Start();
    // The path lasts 1 s and its keys run from x = 0 to x = 100, so one update of 1 s covers all
    // of it.
    scene.Paths()[0].Path.Update(1.0f);
    EXPECT_NEAR(bird->GetPosition3D().x - before, 100.0f, 0.01f);
}

TEST_F(SceneCompanions, PortalZonesSitAtTheBottomOfTheVisibleArea)
{
    // The height is a global that other tests read too, so it is put back after the loop.
    const float saved = mHeight2D;
    float zAt768 = 0.0f;
    // 768 comes first because its z is the base that 800 is compared with.
    for (float height : {768.0f, 800.0f})
    {
        SCOPED_TRACE(height);
        mHeight2D = height;
        CCountingBack scene(&core);
        ASSERT_EQ(scene.LoadBack(kScene), 1);
        ASSERT_EQ(scene.Load(1), 1);
        ASSERT_EQ(scene.StartBack(1), 1);
        // For 768 this is 0. For 800 it is 32 * -0.5 = -16, the same 16 units by which the zone's
        // z is lower in that pass.
        EXPECT_FLOAT_EQ(scene.GetPortalOffset().x, (height - 768.0f) * -0.5f);
        EXPECT_FLOAT_EQ(scene.GetPortalOffset().y, 0.0f);
        qelgame::CTriangleObject3D* zone = scene.GetTriangleObject(L"TPO_door");
        ASSERT_NE(zone, nullptr);
        // The height of the zone above the scene does not depend on the screen.
        EXPECT_FLOAT_EQ(zone->GetPosition3D().y, 1000.0f);
        if (height == 768.0f)
            zAt768 = zone->GetPosition3D().z;
        else
            EXPECT_FLOAT_EQ(zone->GetPosition3D().z, zAt768 - 16.0f);
    }
    mHeight2D = saved;

    // Without the standard zone's model the portal is left without a hit zone.
    Remove("V_GP.QELT");
    // A new scene is needed, as the ones in the loop took their zones from the model while it was
    // still there.
    CCountingBack scene(&core);
    ASSERT_EQ(scene.LoadBack(kScene), 1);
    ASSERT_EQ(scene.Load(1), 1);
    scene.StartBack(1);
    // Entry 9 is TPO_door, after the nine drawn models. It gets no hit zone even though the
    // scene's own hit file still has a model of that name.
    EXPECT_EQ(scene.GetObjects()[9].TriangleObject, nullptr);
}
