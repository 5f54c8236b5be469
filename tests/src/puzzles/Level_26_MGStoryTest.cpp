// The stacked sliders in the sample story, in process: the hall's plaque opens them, the planes are
// dragged onto their marks by mouse, last in the stack first, and the win leads back to the hall.
#include "engine/objects/TriangleObject3D.h"
#include "src/puzzles/Level_26_MG.h"
#include "tests/src/puzzles/StoryFixture.h"

namespace
{
class SlidersInStory : public merrow::test::StoryFixture
{
protected:
    SlidersInStory() : StoryFixture(BonusPlayer()) {}
    // Press at (x, z), the pointer to (x, toZ), release: a frame each.
    void DragAt(float x, float z, float toZ)
    {
        const int px = static_cast<int>(x + 512.0f);
        mCore.GetInput()->HandleEvent(merrow::test::MotionEvent(px, static_cast<int>(384.0f - z)));
        Frame();
        mCore.GetInput()->HandleEvent(merrow::test::ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, px,
                                                                static_cast<int>(384.0f - z)));
        Frame();
        const int py = static_cast<int>(384.0f - toZ);
        mCore.GetInput()->HandleEvent(merrow::test::MotionEvent(px, py));
        Frame();
        mCore.GetInput()->HandleEvent(merrow::test::ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, px, py));
        Frame();
    }
};
} // namespace

TEST_F(SlidersInStory, ThePlaqueOpensTheSlidersWhichAreWonByDragsAndLeadBack)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());
    auto* sliders = EnterByPlaque<CLevel_26_MG>(16, L"Back_26_MG.xml");
    ASSERT_NE(sliders, nullptr);
    EXPECT_EQ(sliders->Mode(), CLevel_26_MG::kPlaying);
    for (int k = CLevel_26_MG::kPlanes - 1; k >= 0; --k)
    {
        const int n = CLevel_26_MG::kPlaneTable[static_cast<std::size_t>(k)].number;
        const auto* hit = sliders->GetTriangleObject((L"TM_Samolet_0" + std::to_wstring(n)).c_str());
        ASSERT_NE(hit, nullptr);
        DragAt(hit->GetPosition3D().x, sliders->PlaneZ(k), sliders->Mark(k));
        EXPECT_TRUE(sliders->IsAtMark(k)) << k;
    }
    EXPECT_EQ(sliders->Mode(), CLevel_26_MG::kInactive);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    Seconds(0.5f);
    EXPECT_EQ(AllComplaints(), "");
}
