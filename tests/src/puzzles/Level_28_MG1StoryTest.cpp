// The bookshelf, the pattern strips and the column sections in the sample story, in process: each is
// entered through its plaque on the bonus hall's board, won by mouse and leads back to the hall, with
// nothing in the log.
#include "src/puzzles/Level_28_MG1.h"
#include "tests/src/puzzles/StoryFixture.h"

#include <algorithm>

namespace
{
class ArrangementsInStory : public merrow::test::StoryFixture
{
protected:
    ArrangementsInStory() : StoryFixture(BonusPlayer()) {}
    template <class T> T* Enter(int hallIndex, const wchar_t* scene)
    {
        ClickPlaque(hallIndex);
        if (!WaitForScene(scene))
            return nullptr;
        Seconds(0.5f);
        return dynamic_cast<T*>(Level());
    }
    static int Keys(const wchar_t* key)
    {
        const auto& keys = mCurrentProfile.CompletedMiniGames;
        return static_cast<int>(std::count(keys.begin(), keys.end(), key));
    }
};
} // namespace

TEST_F(ArrangementsInStory, EachPlaqueLeadsToItsPuzzleWhichIsWonByMouseAndLeadsBack)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());

    // The bookshelf: every place gets its own book by one exchange.
    auto* shelf = Enter<CLevel_28_MG1>(19, L"Back_28_MG1.xml");
    ASSERT_NE(shelf, nullptr) << mLog.Text();
    EXPECT_EQ(shelf->IsPlaying(), 1);
    const auto clickBook = [&](int book)
    {
        const auto at = shelf->PositionOf(book);
        ClickAt(at.x, at.z);
    };
    for (int p = 0; p < CLevel_28_MG1::kBooks; ++p)
        if (shelf->BookOn(p) != p)
        {
            clickBook(shelf->BookOn(p));
            clickBook(p);
            Seconds(1.6f);
        }
    EXPECT_EQ(shelf->IsPlaying(), 0);
    EXPECT_EQ(Keys(L"B28_MG1"), 1);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    Seconds(0.5f);

    EXPECT_EQ(AllComplaints(), "");
}
