// The ring picture in the sample story, in process: the hall's plaque opens it, the arrow leads back
// without winning, and on the next visit (rescrambled) every ring is sorted by mouse clicks on the
// places, which wins and leads back to the hall, with nothing in the log.
#include "src/puzzles/Level_36_MG.h"
#include "tests/src/puzzles/StoryFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using Picture = CLevel_36_MG;
constexpr int kPlaque = 28;
// The sample's picture: its centre and the radius of each ring's parts; place p of a ring lies p
// steps clockwise from the top.
constexpr float kCentreX = 0.0f, kCentreZ = 10.0f;
constexpr float kRadius[Picture::kRings] = {200.0f, 130.0f, 62.0f};

class RingPictureInStory : public merrow::test::StoryFixture
{
protected:
    RingPictureInStory() : StoryFixture(BonusPlayer()) {}
    Picture* Enter() { return EnterByPlaque<Picture>(kPlaque, L"Back_36_MG.xml"); }
    void ClickPlace(int ring, int place)
    {
        const float a =
            1.5707964f - static_cast<float>(place) * 6.2831853f / static_cast<float>(Picture::kCount[ring]);
        ClickAt(kCentreX + kRadius[ring] * std::cos(a), kCentreZ + kRadius[ring] * std::sin(a));
    }
    static std::vector<int> Layout(const Picture& picture)
    {
        std::vector<int> layout;
        for (int r = 0; r < Picture::kRings; ++r)
            for (int p = 0; p < Picture::kCount[r]; ++p)
                layout.push_back(picture.PartAt(r, p));
        return layout;
    }
};
} // namespace

TEST_F(RingPictureInStory, ThePlaqueOpensThePictureTheArrowLeadsBackAndAWinReturnsToTheHall)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());

    Picture* picture = Enter();
    ASSERT_NE(picture, nullptr) << mLog.Text();
    EXPECT_EQ(picture->IsPlaying(), 1);
    const std::vector<int> start = Layout(*picture);
    // One exchange, then the arrow back: no win, and the next visit is scrambled again.
    ClickPlace(0, 0);
    ClickPlace(0, picture->PlaceOf(0, 0));
    Seconds(0.6f);
    EXPECT_TRUE(picture->IsLocked(0, 0));
    ClickAt(430.0f, -280.0f);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    Seconds(0.5f);
    picture = Enter();
    ASSERT_NE(picture, nullptr) << mLog.Text();
    ASSERT_EQ(Layout(*picture), start);

    for (int r = 0; r < Picture::kRings; ++r)
        for (int place = 0; place < Picture::kCount[r]; ++place)
        {
            if (picture->PartAt(r, place) == place)
                continue;
            ClickPlace(r, place);
            ClickPlace(r, picture->PlaceOf(r, place));
            Seconds(0.6f);
            EXPECT_TRUE(picture->IsLocked(r, place)) << r << " " << place;
        }
    EXPECT_EQ(picture->IsPlaying(), 0);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    EXPECT_EQ(std::count(mCurrentProfile.CompletedMiniGames.begin(), mCurrentProfile.CompletedMiniGames.end(),
                         L"B36_MG"),
              1);
    EXPECT_EQ(AllComplaints(), "");
}
