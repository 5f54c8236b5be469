// A level read from its files and visited twice on the null device: the frame draws the normal pass
// before the top pass, a fade-out is drawn until it ends, and a second visit after UnLoad draws
// nothing freed.

#include "engine/render/RenderSystem.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseLevel.h"
#include "tests/src/scenes/SceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const wchar_t* kScene = L"Data\\Level\\Back_F.xml";

class LevelScene : public merrow::test::SceneTest
{
protected:
    LevelScene()
    {
        mCurrentProfile = CUserProfile{};
        Write("Data/Level/Back_F.xml", R"(<Level FileRender="Back_F.QELM" FileTriangle="Back_F.QELT">
          <RenderObject>
            <Object NameModel="S_a" TriangleModel="T_a"/>
            <Object NameModel="S_b" TriangleModel="T_b"/>
            <Object NameModel="S_c"/>
            <Object NameModel="S_fx"/>
          </RenderObject></Level>)");
        Write("Back_F.QELM", merrow::test::GltfModels(std::vector<std::pair<std::string, float>>{
                                 {"S_a", 0.0f}, {"S_b", 100.0f}, {"S_c", 200.0f}}));
        Write("Back_F.QELT", merrow::test::GltfModels(std::vector<std::string>{"T_a", "T_b"}));
        Write("Data/Level/Back_F_anim.xml", R"(<Objects>
          <Object Type="PARTICLE_EFFECT" NameObj="S_fx"><Properties fPosT="0"/></Object></Objects>)");
        level.SetName(L"Back_F");
    }
    ~LevelScene() override { mCurrentProfile = CUserProfile{}; }

    // The z of every mesh drawn in one frame, in drawing order.
    std::vector<int> DrawnZ()
    {
        qelcore::CRenderSystem& rs = *core.GetRender();
        rs.Begin();
        level.Render();
        std::vector<int> z;
        for (const auto& r : rs.GetDrawRecords())
            z.push_back(static_cast<int>(r.world.m[3][2]));
        return z;
    }

    CBaseLevel level{&core};
};
} // namespace

TEST_F(LevelScene, NormalPassThenTopPassAndFadesAcrossTwoVisits)
{
    ASSERT_EQ(level.LoadBack(kScene), 1);
    ASSERT_EQ(level.Load(1), 1);
    ASSERT_EQ(level.StartBack(1), 1);
    EXPECT_EQ(DrawnZ(), (std::vector<int>{0, 100, 200}));

    level.TopRenderObj(L"T_b", 1);
    EXPECT_EQ(DrawnZ(), (std::vector<int>{0, 200, 100})) << "the top pass comes after the normal one";

    level.VisibleObj(L"S_c", 0, L"alpha-_0.5", 0);
    int saved = -1;
    EXPECT_TRUE(level.GetObjectVisibleByName(L"S_c", saved));
    EXPECT_EQ(saved, 0);
    level.Update(0.25f, nullptr);
    EXPECT_EQ(DrawnZ(), (std::vector<int>{0, 200, 100})) << "drawn while it fades";
    level.Update(0.3f, nullptr);
    EXPECT_EQ(DrawnZ(), (std::vector<int>{0, 100}));

    // The entry is attached to the _anim object, which UnLoad deletes; the next visit draws the
    // entry again and nothing that was freed. S_c stays hidden: its saved visibility is restored.
    const_cast<SBackObject&>(level.GetObjects()[0]).ExtraObjectB = 3;
    level.UnLoad(3);
    ASSERT_EQ(level.Load(1), 1);
    ASSERT_EQ(level.StartBack(1), 1);
    EXPECT_EQ(DrawnZ(), (std::vector<int>{0, 100}));
    level.Update(1.0f / 60.0f, nullptr);
    EXPECT_EQ(DrawnZ(), (std::vector<int>{0, 100}));
}
