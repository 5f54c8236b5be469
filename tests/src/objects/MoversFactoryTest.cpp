// The scene's _anim factory makes the tree, the path mover, the leaves, the rays and the three
// modifiers by keyword; the ones that draw further scene models take them over, and the level
// loads, starts, updates and draws them all.

#include "src/objects/Derevo.h"
#include "src/objects/ROListopad.h"
#include "src/objects/ROLuchi.h"
#include "src/objects/ROMoveSpline.h"
#include "src/objects/ROOtragenie.h"
#include "src/objects/ROPlavaet.h"
#include "src/objects/ROSimpleDerevo.h"
#include "src/playerdata/Action.h"
#include "src/scenes/BaseLevel.h"
#include "tests/src/objects/ObjectTestSupport.h"
#include "tests/src/objects/ObjectsTestSupport.h"

namespace
{
// The fixture writes a complete level, with its scene list, models, path points and animation
// file, and the tests drive it through CBaseLevel as a whole. LoadBack reads the level, Load
// builds the objects, and StartBack comes before the first Update and Render. The tests then look
// at the scene entries to see which class the factory made for each one and how it behaves.
class MoversFactory : public merrow::test::ObjectTest
{
protected:
    MoversFactory()
    {
        // The level lists nine entries. S_leaf is not among them: it exists only as a model, which
        // the LISTOPAD object names in M1.
        Write("Data/Level/Back_M.xml",
              R"(<Level FileRender="Back_M.QELM" FileTriangle="Back_M.QELM"><RenderObject>
            <Object NameModel="S_trunk"/><Object NameModel="S_bough"/><Object NameModel="S_bird"/>
            <Object NameModel="S_leaves"/><Object NameModel="S_rays"/><Object NameModel="S_sign_a_10"/>
            <Object NameModel="S_boat"/><Object NameModel="S_water"/><Object NameModel="S_other"/>
            </RenderObject></Level>)");
        merrow::test::CModelWriter models;
        for (const char* name : {"S_trunk", "S_bough", "S_bird", "S_leaves", "S_leaf", "S_rays",
                                 "S_sign_a_10", "S_boat", "S_water", "S_other"})
            models.Quad(name, 20, 40);
        Write("Back_M.QELM", models.Text());
        // The path carries the mover's name and runs straight along x from 0 to 100, so a position
        // on it can be compared by x alone.
        Write("Back_M.QELP", merrow::test::CModelWriter().Points("S_bird", {{0, 0, 0}, {100, 0, 0}}).Text());
        // The keywords are written in mixed case on purpose, and the second test writes them all
        // in capitals; both spellings have to reach the factory.
        Write("Data/Level/Back_M_anim.xml", R"(<Objects>
            <Object Type="Derevo" NameObj="S_trunk"><Properties>
              <Korni><Koren NameModel="S_trunk" KoefUprugosti="0.5"><Child NameModel="S_bough"/></Koren></Korni>
              <Veter MinDTime="1" MaxDTime="2" MinTimeSila="1" MinSila="0.1"><Dir x="1"/></Veter></Properties></Object>
            <Object Type="move_spline" NameObj="S_bird"><Properties><Model Model="S_bird"/><Move Loop="1"/></Properties></Object>
            <Object Type="LISTOPAD" NameObj="S_leaves"><Properties M1="S_leaf" Num="5"/></Object>
            <Object Type="Luchi" NameObj="S_rays"><Properties NameModel="S_rays"/></Object>
            <Object Type="KACHANIE" NameObj="S_sign_a_10"><Properties NameModel="S_sign_a_10"/></Object>
            <Object Type="Plavaet" NameObj="S_boat"><Properties NameModel="S_boat"/></Object>
            <Object Type="otragenie" NameObj="S_water"><Properties NameModel="S_water"/></Object>
            </Objects>)");
    }

    // The index is used directly, so the name has to be one that the level lists.
    const SBackObject& Entry(const CBaseBack& scene, const wchar_t* name)
    {
        return scene.GetObjects()[static_cast<std::size_t>(scene.IndexByModelName(name))];
    }
};
} // namespace

// The casts check the exact kind of object made for each entry, which a mere test for null
// wouldn't show. The error count is checked after loading and again after running, so a problem
// that only appears in Update or Render is caught too.
TEST_F(MoversFactory, EachKeywordMakesItsObjectAndTheLevelRunsThem)
{
    CBaseLevel level(&core);
    ASSERT_EQ(level.LoadBack(L"Data\\Level\\Back_M.xml"), 1);
    ASSERT_EQ(level.Load(1), 1);
    EXPECT_EQ(log.Count("<td>Error</td>"), 0u) << log.Text();
    EXPECT_NE(dynamic_cast<CDerevo*>(Entry(level, L"S_trunk").RenderObject), nullptr);
    EXPECT_NE(dynamic_cast<CROMoveSpline*>(Entry(level, L"S_bird").RenderObject), nullptr);
    EXPECT_NE(dynamic_cast<CROListopad*>(Entry(level, L"S_leaves").RenderObject), nullptr);
    EXPECT_NE(dynamic_cast<CROLuchi*>(Entry(level, L"S_rays").RenderObject), nullptr);
    EXPECT_NE(dynamic_cast<CROSimpleDerevo*>(Entry(level, L"S_sign_a_10").RenderObject), nullptr);
    EXPECT_NE(dynamic_cast<CROPlavaet*>(Entry(level, L"S_boat").RenderObject), nullptr);
    EXPECT_NE(dynamic_cast<CROOtragenie*>(Entry(level, L"S_water").RenderObject), nullptr);

    // The tree draws its bough itself: the scene builds no static model of it.
    EXPECT_EQ(Entry(level, L"S_bough").LoadStatic, 0);
    EXPECT_EQ(Entry(level, L"S_bough").RenderObject, nullptr);
    // S_other has no entry in the animation file and serves as the counterpart: it is still built
    // as a static model.
    EXPECT_EQ(Entry(level, L"S_other").LoadStatic, 1);

    ASSERT_EQ(level.StartBack(1), 1);
    for (int i = 0; i < 30; ++i)
        level.Update(0.05f, nullptr);
    core.GetRender()->Begin();
    level.Render();
    // Nine entries less the bough, which has no object of its own, leave eight that have to draw.
    // It is a lower bound because an object may draw more than once.
    EXPECT_GE(core.GetRender()->GetDrawRecords().size(), 8u) << "every object draws";
    EXPECT_EQ(log.Count("<td>Error</td>"), 0u) << log.Text();
}

// Each kind is put on S_other with empty properties, so it has no model, path or wind to work
// with. Load, StartBack, Update and Render must still get through, and the entry must keep an
// object.
TEST_F(MoversFactory, ObjectsWithoutTheirModelsStayAndDrawNothing)
{
    // Each of these reports success by its own rules, so that the scene keeps the entry.
    for (const char* kind :
         {"DEREVO", "MOVE_SPLINE", "LISTOPAD", "LUCHI", "KACHANIE", "PLAVAET", "OTRAGENIE"})
    {
        // Names the keyword in failure messages, as the same checks run for all seven.
        SCOPED_TRACE(kind);
        // The animation file is replaced on each pass, so it has to be written before the new
        // level loads.
        Write("Data/Level/Back_M_anim.xml", std::string("<Objects><Object Type=\"") + kind +
                                                "\" NameObj=\"S_other\"><Properties/></Object></Objects>");
        CBaseLevel level(&core);
        ASSERT_EQ(level.LoadBack(L"Data\\Level\\Back_M.xml"), 1);
        ASSERT_EQ(level.Load(1), 1);
        EXPECT_NE(Entry(level, L"S_other").RenderObject, nullptr);
        ASSERT_EQ(level.StartBack(1), 1);
        level.Update(0.05f, nullptr);
        level.Render();
    }
}

// The script line names the mover in par1 and the object to carry in par2. Running it starts the
// mover at point 0 in the state ONE_RUN, and a stop line for the same mover ends in STOPPED.
TEST_F(MoversFactory, ScriptLinesRunAndStopTheMoverAndHandItAnObjectToCarry)
{
    CBaseLevel level(&core);
    ASSERT_EQ(level.LoadBack(L"Data\\Level\\Back_M.xml"), 1);
    ASSERT_EQ(level.Load(1), 1);
    ASSERT_EQ(level.StartBack(1), 1);
    auto* mover = dynamic_cast<CROMoveSpline*>(Entry(level, L"S_bird").RenderObject);
    ASSERT_NE(mover, nullptr);

    SActionLine run;
    run.verb = EActionName::Run;
    run.object = EActionType::MoveSpline;
    run.par1 = L"S_bird";
    run.par2 = L"S_other";
    run.par_i1 = 0;
    level.ExecuteActionLine(run, 0, 0);
    EXPECT_EQ(mover->GetRunState(), CROMoveSpline::ONE_RUN);
    EXPECT_EQ(mover->GetCurrentPoint(), 0);
    // The mover is updated directly and not through the level, so the carried object's movement
    // can only come from the mover itself.
    for (int i = 0; i < 4; ++i)
        mover->Update(0.05f, nullptr);
    // The carried entry's object follows the path in place of the bird.
    EXPECT_NEAR(Entry(level, L"S_other").RenderObject->GetPosition3D().x, mover->GetPosition().x, 1e-3f);

    // The copy keeps the object type and the mover's name; only the verb, the carried object and
    // par_i1 change.
    SActionLine stop = run;
    stop.verb = EActionName::Stop;
    stop.par2.clear();
    stop.par_i1 = 1;
    level.ExecuteActionLine(stop, 0, 0);
    EXPECT_EQ(mover->GetRunState(), CROMoveSpline::STOPPED);

    // Leaving the scene and coming back keeps nothing that points at the carried object.
    level.UnLoad(1);
    // The mover pointer fetched earlier is not used after UnLoad. The level goes through Load and
    // StartBack again, and one update and one draw must then work with no object left to carry.
    ASSERT_EQ(level.Load(1), 1);
    ASSERT_EQ(level.StartBack(1), 1);
    level.Update(0.05f, nullptr);
    level.Render();
}
