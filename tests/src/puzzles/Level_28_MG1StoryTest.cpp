// The bookshelf, the pattern strips and the column sections in the sample story, in process: each is
// entered through its plaque on the bonus hall's board, won by mouse and leads back to the hall, with
// nothing in the log.
#include "engine/objects/TriangleObject3D.h"
#include "src/puzzles/Level_25.h"
#include "src/puzzles/Level_28_MG1.h"
#include "src/puzzles/Level_35_MG1.h"
#include "tests/src/puzzles/PuzzleSolver.h"
#include "tests/src/puzzles/StoryFixture.h"

#include <algorithm>

namespace
{
class ArrangementsInStory : public merrow::test::StoryFixture
{
protected:
    ArrangementsInStory() : StoryFixture(BonusPlayer()) {}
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
    auto* shelf = EnterByPlaque<CLevel_28_MG1>(19, L"Back_28_MG1.xml");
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

    // The pattern strips: the buttons the search finds, pressed by mouse.
    auto* strips = EnterByPlaque<CLevel_35_MG1>(26, L"Back_35_MG1.xml");
    ASSERT_NE(strips, nullptr) << mLog.Text();
    {
        using Steps = std::vector<int>;
        Steps start;
        for (int i = 0; i < CLevel_35_MG1::kStrips; ++i)
            start.push_back(strips->StepOf(i));
        const auto press = [&](Steps s, int b)
        {
            const CLevel_35_MG1::CMyButton& button = strips->Button(b);
            for (int strip : {button.stripA, button.stripB})
                if (strip >= 0)
                    s[static_cast<std::size_t>(strip)] =
                        (s[static_cast<std::size_t>(strip)] + (button.up ? 1 : 3)) % 4;
            return s;
        };
        const auto path = merrow::test::SolveBreadthFirst(
            start, [](const Steps& s) { return s == Steps(CLevel_35_MG1::kStrips, 0); },
            [&](const Steps& s)
            {
                std::vector<std::pair<int, Steps>> out;
                for (int b = 0; b < CLevel_35_MG1::kButtons; ++b)
                    out.emplace_back(b, press(s, b));
                return out;
            });
        ASSERT_TRUE(path.has_value());
        const wchar_t* const hits[] = {L"T_KnopkaS_01", L"T_KnopkaB_01", L"T_KnopkaB_03", L"T_KnopkaS_03",
                                       L"T_KnopkaB_02", L"T_KnopkaS_02", L"T_KnopkaS_04", L"T_KnopkaB_04"};
        for (int b : *path)
        {
            const auto* trigger = strips->GetTriangleObject(hits[b]);
            ASSERT_NE(trigger, nullptr);
            ClickAt(trigger->GetPosition3D().x, trigger->GetPosition3D().z);
            Seconds(0.8f);
        }
    }
    EXPECT_EQ(strips->IsActive(), 0);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    Seconds(0.5f);

    // The carved columns: each section clicked round to its front, a quarter turn at a time.
    auto* columns = EnterByPlaque<CLevel_25>(15, L"Back_25.xml");
    ASSERT_NE(columns, nullptr) << mLog.Text();
    EXPECT_TRUE(columns->IsLive(0));
    for (int i = 0; i < CLevel_25::kSections; ++i)
    {
        EXPECT_EQ(columns->FrameOf(i), CLevel_25::kStartFrames[static_cast<std::size_t>(i)]);
        const std::wstring hit =
            L"TM_ST" + std::to_wstring(i / 4 + 1) + L"_Sec_" + std::to_wstring(i % 4 + 1);
        const auto* trigger = columns->GetTriangleObject(hit.c_str());
        ASSERT_NE(trigger, nullptr);
        for (int n = 0, turns = ((16 - columns->FrameOf(i)) / 4) % 4; n < turns; ++n)
        {
            ClickAt(trigger->GetPosition3D().x, trigger->GetPosition3D().z);
            Seconds(0.45f);
        }
    }
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    EXPECT_EQ(mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B25_MG_not_complite"), 3);
    Seconds(0.5f);
    // Done, the columns stand at the front and stay still.
    columns = EnterByPlaque<CLevel_25>(15, L"Back_25.xml");
    ASSERT_NE(columns, nullptr) << mLog.Text();
    EXPECT_EQ(columns->FrameOf(0), 0);
    EXPECT_FALSE(columns->IsLive(0));
    ClickAt(-100.0f, -310.0f);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();

    EXPECT_EQ(AllComplaints(), "");
}
