// The scene's _anim factory makes the fire, the fire with sparks and glow and the rain by keyword,
// and the level loads, starts, updates and draws them.

#include "src/objects/Fire.h"
#include "src/objects/FirePart.h"
#include "src/objects/RORain.h"
#include "src/scenes/BaseLevel.h"
#include "tests/src/objects/ObjectTestSupport.h"

using merrow::test::GltfModels;

namespace
{
// The constructor writes every file the level needs before a test builds its CBaseLevel. The base
// fixture is complete by then, so its temporary root can already be written to.
class ObjectFactory : public merrow::test::ObjectTest
{
protected:
    ObjectFactory()
    {
        Write("Data/Level/Back_F.xml",
              R"(<Level FileRender="Back_F.QELM" FileTriangle="Back_F.QELM"><RenderObject>
            <Object NameModel="S_fire"/><Object NameModel="S_hearth"/><Object NameModel="S_rain"/>
            </RenderObject></Level>)");
        // The number beside each model name is its height: the draws in the test are expected at z
        // 40 for S_fire and -100 for S_hearth.
        Write("Back_F.QELM", GltfModels(std::vector<std::pair<std::string, float>>{
                                 {"S_fire", 40.0f}, {"S_hearth", -100.0f}, {"S_rain", 0.0f}}));
        WriteTexture("FX_part_fire_x32_2.tga", 32, 1);
        WriteTexture("spot_part.tga", 4, 4);
        WriteTexture("drop.png", 4, 16);
        // The Type values mix upper and lower case, and the casts in the test still expect each
        // one to give its class.
        Write("Data/Level/Back_F_anim.xml", R"(<Objects>
            <Object Type="fire" NameObj="S_fire"><Properties namemodel="S_fire" TSizeX="32"/></Object>
            <Object Type="Fire_Part" NameObj="S_hearth"><Properties Scale="0.5"><Fire NameModel="S_hearth"/>
              <FirePart><Fire/><Overlay/></FirePart></Properties></Object>
            <Object Type="rAiN" NameObj="S_rain"><Properties Texture="drop.png" VzMin="-900" VzMax="-800"/></Object>
            </Objects>)");
    }

    // The index is used unchecked, so the name must be that of a model the level has loaded.
    qelgame::CBaseGeometryObject* Object(const CBaseBack& scene, const wchar_t* name)
    {
        return scene.GetObjects()[static_cast<std::size_t>(scene.IndexByModelName(name))].RenderObject;
    }
};
} // namespace

TEST_F(ObjectFactory, EachKeywordMakesItsObjectAndTheLevelRunsThem)
{
    CBaseLevel level(&core);
    ASSERT_EQ(level.LoadBack(L"Data\\Level\\Back_F.xml"), 1);
    ASSERT_EQ(level.Load(1), 1);
    // dynamic_cast gives null both for a model without an object and for an object of another
    // class, so the assertions below check the class as well.
    auto* fire = dynamic_cast<CFire*>(Object(level, L"S_fire"));
    auto* hearth = dynamic_cast<CFirePart*>(Object(level, L"S_hearth"));
    auto* rain = dynamic_cast<CRORain*>(Object(level, L"S_rain"));
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(hearth, nullptr);
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(log.Count("<td>Error</td>"), 0u) << log.Text();
    EXPECT_NE(hearth->GetFire(), nullptr);
    EXPECT_NE(hearth->GetSparks(), nullptr) << "the default spark texture";
    EXPECT_NE(hearth->GetGlow(), nullptr) << "the default glow texture";
    EXPECT_NE(rain->GetPool(), nullptr) << "the scene's Load builds the pool";

    // Starting resets every object's transform: the flame stays where its model is.
    level.StartBack(1);
    qelcore::CRenderSystem& rs = *core.GetRender();
    // Thirty steps of 1/30 s make one second, time enough for the flames to step and for both
    // pools to hold particles.
    for (int i = 0; i < 30; ++i)
        level.Update(1.0f / 30, nullptr);
    EXPECT_GT(fire->GetStepCount(), 0);
    EXPECT_GT(hearth->GetSparks()->GetCount(), 0);
    EXPECT_GT(rain->GetPool()->GetCount(), 0);
    rs.Begin();
    level.Render();
    int strips = 0, lists = 0;
    for (const qelcore::SDrawRecord& d : rs.GetDrawRecords())
    {
        // A strip of two triangles is one flame quad. Row 3 of its world matrix is the
        // translation, so m[3][2] is the height it is drawn at.
        if (d.primitive == D3DPT_TRIANGLESTRIP && d.primCount == 2)
        {
            ++strips;
            EXPECT_TRUE(d.world.m[3][2] == 40.0f || d.world.m[3][2] == -100.0f) << d.world.m[3][2];
        }
        // Lists recorded without vertex bytes are not counted.
        if (d.primitive == D3DPT_TRIANGLELIST && d.vertexBytes.size() > 0)
            ++lists;
    }
    EXPECT_EQ(strips, 2) << "two flames";
    EXPECT_GE(lists, 3) << "sparks, glow and rain";
}
