// Every puzzle class on a scene that has none of its pieces: the start, five seconds of frames with
// clicks, the skip, more frames and the drawing run with every piece missing (nothing dereferenced;
// the sanitizer build catches it), and nothing is won by input.
#include "src/puzzles/Level_08_MG.h"
#include "src/puzzles/Level_26_MG2.h"
#include "src/puzzles/Level_27_MG1.h"
#include "src/puzzles/Level_39_MG.h"
#include "src/puzzles/Level_5.h"
#include "src/puzzles/Level_50_MG1.h"
#include "tests/src/puzzles/PuzzleFixture.h"

namespace
{
class EmptyScene : public merrow::test::PuzzleFixture
{
protected:
    template <class T> void Play(const char* base, const std::vector<std::wstring>& wins)
    {
        SCOPED_TRACE(base);
        WriteScene("Level", base, {{"S_Back", "T_Back", -480, -360}});
        auto& scene = Open<T>("Level", std::string(base) + ".xml");
        Start();
        for (const wchar_t* start :
             {L"a_start_mgverevka_b5", L"a_start_b39mg", L"B27_MG1_start", L"a_start_b50mg"})
            scene.RunActionE(start, ACTION_RUN_NORMAL, nullptr, -1);
        for (int i = 0; i < 100; ++i)
        {
            ClickAt(-470.0f + static_cast<float>(i % 10), -350.0f);
            Frame(0.03f);
        }
        for (const std::wstring& win : wins)
            EXPECT_EQ(scene.Ran(win), 0);
        scene.RunActionE(L"a_skip", ACTION_RUN_NORMAL, nullptr, -1);
        Wait(5.0f);
        Draw();
        LeaveAndReturn();
        Wait(0.5f);
        Draw();
    }
};
} // namespace

TEST_F(EmptyScene, EveryPuzzleRunsWithAllItsPiecesMissing)
{
    Play<CLevel_5>("Back_5", {L"a_win_mgverevka_b5"});
    Play<CLevel_08_MG>("Back_08_MG", {L"a_Back_08_MG_complete", L"a_text_dont_know_b8mg"});
    Play<CLevel_39_MG>("Back_39_MG", {L"b39_mg_finalEffect"});
    Play<CLevel_27_MG1>("Back_27_MG1", {L"B27_MG1_winning"});
    Play<CLevel_50_MG1>("Back_50_MG1", {L"a_Back_50_MG1_complete"});
    Play<CLevel_26_MG2>("Back_26_MG2", {L"a_Back_26_MG2_complete"});
}
