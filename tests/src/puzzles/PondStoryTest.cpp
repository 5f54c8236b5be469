// The ponds in the sample story, in process: each of the hall's two plaques opens its pond, the
// floating things are flicked aside by mouse drags, the ten coins are carried into their places, and
// the win leads back to the hall, with nothing in the log.
#include "src/puzzles/Level_32_MG1.h"
#include "src/puzzles/Level_33_MG1.h"
#include "tests/src/puzzles/PondPlay.h"
#include "tests/src/puzzles/StoryFixture.h"

#include <cstdio>

namespace
{
class PondsInStory : public merrow::test::StoryFixture
{
protected:
    PondsInStory() : StoryFixture(BonusPlayer()) {}
    // Enters the pond by its plaque, wins it by mouse and waits for the hall.
    void Play(int hallIndex, const wchar_t* scene, const char* coin, const char* place)
    {
        ClickPlaque(hallIndex);
        ASSERT_TRUE(WaitForScene(scene)) << mLog.Text();
        Seconds(0.5f);
        auto* pond = dynamic_cast<CPond*>(Level());
        ASSERT_NE(pond, nullptr);
        const auto flick = [this](float x, float z, float dx, float dz)
        {
            MoveTo(x, z);
            Button(SDL_MOUSEBUTTONDOWN);
            MoveTo(x + dx, z + dz);
            Button(SDL_MOUSEBUTTONUP);
        };
        for (int k = 0; k < CPond::kCoins; ++k)
        {
            const auto at = pond->GetPointObject(Name(coin, k + 1).c_str())->GetPosition3D();
            ASSERT_TRUE(merrow::test::UncoverCoin(*pond, at, flick, [this] { Seconds(1.5f); })) << k;
            ClickAt(at.x, at.z);
            ASSERT_EQ(pond->Carried(), k);
            const auto to = pond->GetPointObject(Name(place, k + 1).c_str())->GetPosition3D();
            MoveTo(to.x, to.z);
            ClickAt(to.x, to.z);
            ASSERT_EQ(pond->CoinState(k), CPond::kInPlace) << k;
        }
        EXPECT_EQ(pond->IsFinished(), 1);
        ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
        Seconds(0.5f);
    }
    static std::wstring Name(const char* format, int n)
    {
        char text[64];
        std::snprintf(text, sizeof text, format, n);
        return std::wstring(text, text + std::char_traits<char>::length(text));
    }
};
} // namespace

TEST_F(PondsInStory, EachPlaqueOpensItsPondWhichIsWonByMouseAndLeadsBack)
{
    PlayToTheHall();
    ASSERT_FALSE(HasFatalFailure());
    Play(20, L"Back_32_MG1.xml", "SF_B32Moneta%d", "S_MonetaPlace_%.2d");
    ASSERT_FALSE(HasFatalFailure());
    Play(22, L"Back_33_MG1.xml", "SF_B33MGMoneta%d", "S_Moneta_%.2d");
    ASSERT_FALSE(HasFatalFailure());
    // Solved in the story: a visit again finds the pond finished at once.
    for (const wchar_t* flag : {L"B32MG1Completed", L"B33MG1Completed"})
        EXPECT_EQ(mCurrentProfile.LogicInfo.GetSimpleState(L"find", flag), 1);
    ClickPlaque(20);
    ASSERT_TRUE(WaitForScene(L"Back_32_MG1.xml")) << mLog.Text();
    auto* pond = dynamic_cast<CPond*>(Level());
    ASSERT_NE(pond, nullptr);
    EXPECT_EQ(pond->IsFinished(), 1);
    // The arrow leads back without winning.
    ClickAt(440.0f, -300.0f);
    ASSERT_TRUE(WaitForScene(L"Back_10.xml")) << mLog.Text();
    EXPECT_EQ(AllComplaints(), "");
}
