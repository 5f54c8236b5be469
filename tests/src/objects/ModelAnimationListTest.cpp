// The model animation list: the still model's wait between random animations, the click animation,
// freezing, and lists that name more animations than it holds or animations that cannot play.

#include "src/objects/ROModelAnimatoinList.h"
#include "tests/src/objects/ObjectsTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
struct ModelAnimationList : SObjectFixture
{
    ModelAnimationList()
    {
        Write("room.QELM", CModelWriter().Quad("S_cat", 20, 20, 100, 5, 50).Text());
        std::filesystem::create_directories(dir / "Data/Animation");
        std::filesystem::copy_file(std::string(MERROW_FIXTURES) + "/anim/Data/Animation/walker.gltf",
                                   dir / "Data/Animation/walker.gltf");
        core->GetFileSystem()->InvalidateCache();
    }
    // Walker and Arm each play a 2 s clip; Flag has none.
    std::unique_ptr<CROModelAnimatoinList>
    Make(const std::string& anims, const std::string& model = "<Model NameModel=\"S_cat\" T1=\"1\" "
                                                              "T2=\"2\"/>")
    {
        auto o = std::make_unique<CROModelAnimatoinList>(core);
        EXPECT_EQ(o->Load(Props("<Properties><Pos NameModel=\"S_cat\"/>" + model + anims + "</Properties>"),
                          L"room.QELM", 0, nullptr),
                  0);
        return o;
    }
    static std::string Anim(const std::string& name, int click = 0)
    {
        return "<Anim Name=\"" + name + "\" File=\"Data\\Animation\\walker.gltf\" Click=\"" +
               std::to_string(click) + "\"/>";
    }
};

TEST_F(ModelAnimationList, TheStillModelShowsOneToTwoSecondsBetweenRandomAnimations)
{
    auto o = Make(Anim("Walker") + Anim("Arm"));
    std::vector<float> stills;
    float still = 0.0f;
    bool first = true;
    int picked[2] = {0, 0};
    for (int i = 0; i < 3000; ++i)
    {
        const int before = o->GetCurrent();
        o->Update(0.01f, nullptr);
        if (o->GetCurrent() < 0)
            still += 0.01f;
        if (before < 0 && o->GetCurrent() >= 0)
        {
            ++picked[o->GetCurrent()];
            if (!first)
                stills.push_back(still);
            first = false;
            still = 0.0f;
        }
    }
    ASSERT_GT(stills.size(), 5u);
    for (float s : stills)
    {
        EXPECT_GE(s, 1.0f - 0.02f);
        EXPECT_LE(s, 2.0f + 0.02f);
    }
    EXPECT_GT(picked[0], 0);
    EXPECT_GT(picked[1], 0);

    // Still: the model where the file has it; playing: the animation instead.
    o->Render();
    const auto draws = scene.TakeDraws();
    ASSERT_FALSE(draws.empty());
    EXPECT_TRUE(draws[0].info.render2D); // Smooth 0
}

TEST_F(ModelAnimationList, ClickAnimationsAndFreezing)
{
    // A single click-2 animation is still picked at random.
    auto single = Make(Anim("Walker", 2));
    for (int i = 0; i < 300 && single->GetCurrent() < 0; ++i)
        single->Update(0.01f, nullptr);
    EXPECT_EQ(single->GetCurrent(), 0);

    // With more, click mode 2 keeps the random pick off the click animation; a click plays it
    // even while another plays, and the wait restarts.
    auto o = Make(Anim("Walker") + Anim("Arm", 2));
    for (int i = 0; i < 3000; ++i)
    {
        o->Update(0.01f, nullptr);
        EXPECT_NE(o->GetCurrent(), 1);
    }
    while (o->GetCurrent() != 0)
        o->Update(0.01f, nullptr);
    o->PlayClick();
    EXPECT_EQ(o->GetCurrent(), 1);
    EXPECT_EQ(o->GetAnimation(1)->IsState(), qelgame::E_STATE_ANIMATION_PLAY);
    EXPECT_GE(o->GetWait(), 1.0f);
    EXPECT_LE(o->GetWait(), 2.0f);

    o->Stop(1); // nothing
    EXPECT_FALSE(o->IsStopped());
    o->Stop(2);
    EXPECT_TRUE(o->IsStopped());
    for (int i = 0; i < 500; ++i)
        o->Update(0.01f, nullptr);
    EXPECT_EQ(o->GetCurrent(), 1); // frozen on its picture
}

TEST_F(ModelAnimationList, MoreAnimationsThanSlotsOrAnimationsThatCannotPlayHandBack)
{
    std::string anims;
    for (int i = 0; i < 12; ++i)
        anims += Anim(i == 0 ? "Nope" : i == 7 ? "Flag" : "Walker");
    auto o = Make(anims, "");
    EXPECT_EQ(o->GetCount(), 10);
    EXPECT_EQ(o->GetAnimation(0), nullptr);
    EXPECT_NE(scene.log.Text().find("beyond the first 10"), std::string::npos);
    for (int i = 0; i < 600; ++i)
    {
        o->Update(0.05f, nullptr);
        o->Render();
        // No slot holds the list for good: an empty or clip-less pick hands back at once.
        EXPECT_TRUE(o->GetCurrent() < 0 || (o->GetCurrent() != 0 && o->GetCurrent() != 7));
    }
    scene.TakeDraws();
    o->PlayClick(); // the click slot (0, none marked) is empty: back to the (absent) still model
    EXPECT_EQ(o->GetCurrent(), -1);
    o->Render();
    EXPECT_TRUE(scene.TakeDraws().empty());
}
} // namespace
