// The per-scene frame on a written scene: the action hook with its query rule and refusals through
// the scene's runner, the puzzle step before the base frame, a won mini-game recorded once, and
// pieces found again after the scene was unloaded and loaded.
#include "src/puzzles/kit/ScriptedScene.h"

#include "engine/objects/StaticObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/scenes/BaseRegion.h"
#include "tests/src/puzzles/PuzzleFixture.h"

namespace
{
class CFramePuzzle : public TScriptedScene<CBaseRegion>
{
public:
    CFramePuzzle()
    {
        mActions.Add(L"a_back_start",
                     [this]
                     {
                         ++starts;
                         piece.Bind(*this, L"S_Piece");
                         trigger.Bind(*this, L"T_Piece");
                         solved = 0;
                     });
        mActions.AddGate(L"a_take", [this] { return allowTake; });
        mActions.Add(L"a_skip", [this] { Win(); });
    }
    void Win()
    {
        solved = 1;
        WinMiniGame(L"B99_MG", L"a_win_b99");
    }
    void UpdatePuzzle(float, qelgame::CMouseCursor* cursor) override
    {
        ++frames;
        CPuzzleInput input(cursor);
        if (!solved && input.IsOver(trigger.Trigger(*this)))
        {
            input.ShowUsable();
            if (input.Clicked())
                Win();
        }
    }

    CEntryRef piece, trigger;
    int starts = 0, frames = 0, solved = 0, allowTake = 1;
};

class ScriptedScene : public merrow::test::PuzzleFixture
{
protected:
    ScriptedScene()
    {
        WriteScene("Regions", "Back_99_reg_1", {{"S_Back", "", -400, -300}, {"S_Piece", "T_Piece", 100, 50}});
    }
};
} // namespace

TEST_F(ScriptedScene, QueriesChangeNothingAndRefusalsReachTheRunner)
{
    auto& s = Open<CFramePuzzle>("Regions", "Back_99_reg_1.xml");
    Start();
    EXPECT_EQ(s.starts, 1);

    for (const wchar_t* name : {L"a_back_start", L"A_SKIP", L"a_take", L"a_unknown"})
        EXPECT_EQ(s.OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(s.starts, 1);
    EXPECT_EQ(s.solved, 0);
    EXPECT_TRUE(mCurrentProfile.CompletedMiniGames.empty());

    // Names compare ignoring case; unknown names let the run go on; a refusal fails the run.
    EXPECT_EQ(s.RunActionE(L"A_Back_Start", ACTION_RUN_NORMAL, nullptr, -1), 1);
    EXPECT_EQ(s.starts, 2);
    EXPECT_EQ(s.RunActionE(L"a_unknown", ACTION_RUN_NORMAL, nullptr, -1), 1);
    s.allowTake = 0;
    EXPECT_EQ(s.RunActionE(L"a_take", ACTION_RUN_NORMAL, nullptr, -1), 0);
    s.allowTake = 1;
    EXPECT_EQ(s.RunActionE(L"a_take", ACTION_RUN_NORMAL, nullptr, -1), 1);
}

TEST_F(ScriptedScene, WinAndSkipsRecordTheKeyOnce)
{
    auto& s = Open<CFramePuzzle>("Regions", "Back_99_reg_1.xml");
    Start();
    Frame();
    EXPECT_EQ(Look(), L"cur_def");
    ClickOn("T_Piece");
    EXPECT_EQ(s.solved, 1);
    EXPECT_EQ(s.Ran(L"a_win_b99"), 1);
    EXPECT_EQ(KeyCount(L"B99_MG"), 1);
    // Later clicks change nothing; skips after the win and twice keep one key.
    ClickOn("T_Piece");
    EXPECT_EQ(s.Ran(L"a_win_b99"), 1);
    s.RunActionE(L"a_skip", ACTION_RUN_NORMAL, nullptr, -1);
    s.RunActionE(L"a_skip", ACTION_RUN_NORMAL, nullptr, -1);
    EXPECT_EQ(KeyCount(L"B99_MG"), 1);
    EXPECT_EQ(mCurrentProfile.CompletedMiniGames.size(), 1u);
}

TEST_F(ScriptedScene, ThePuzzleStepRunsEveryFrameAndShowsTheUsableLook)
{
    auto& s = Open<CFramePuzzle>("Regions", "Back_99_reg_1.xml");
    Start();
    const int before = s.frames;
    const auto [x, z] = PointOn("T_Piece");
    MoveTo(x, z);
    Frame();
    EXPECT_EQ(s.frames, before + 1);
    EXPECT_EQ(Look(), L"cur_click");
    // The reduced update has no cursor: nothing is hit, nothing is clicked.
    Button(true);
    core.GetInput()->Update();
    s.UpdateScene(0.01f, nullptr);
    EXPECT_EQ(s.frames, before + 2);
    EXPECT_EQ(s.solved, 0);
}

TEST_F(ScriptedScene, PiecesAreFoundAgainAfterAReloadAndTypeTested)
{
    Write("Data/Regions/Back_99_reg_1_anim.xml", R"(<Objects>
      <Object Type="PARTICLE_EFFECT" NameObj="S_Piece"><Properties fPosT="0"/></Object></Objects>)");
    auto& s = Open<CFramePuzzle>("Regions", "Back_99_reg_1.xml");
    Start();
    qelgame::CBaseGeometryObject* first = s.piece.Object(s);
    ASSERT_NE(first, nullptr) << log.Text();
    EXPECT_EQ(s.piece.Get<qelgame::CStaticObject3D>(s), nullptr);
    EXPECT_EQ(log.Count("Invalid dynamic cast.!!! BackName = Back_99_reg_1.xml ObjectName = S_Piece"), 1u);

    // After the unload the entry has no object: the reference answers null, not the freed one.
    s.OnLeave();
    s.UnLoad(3);
    EXPECT_EQ(s.piece.Object(s), nullptr);
    EXPECT_EQ(s.piece.Get<ParticleEngine::CParticleEffect>(s), nullptr);
    s.Load(1);
    EXPECT_NE(s.piece.Get<ParticleEngine::CParticleEffect>(s), nullptr);
    EXPECT_NE(s.trigger.Trigger(s), nullptr);

    CEntryRef missing;
    missing.Bind(s, L"S_None");
    EXPECT_FALSE(missing.IsBound());
    EXPECT_EQ(missing.Get<ParticleEngine::CParticleEffect>(s), nullptr);
    EXPECT_EQ(missing.Trigger(s), nullptr);
}
