// The memory game: played to its win pair by pair, a wrong pair turned back, the first tile clicked
// again, clicks in the pause after a turn, the skip, queries, the story flag, a return mid-game, and
// the sample's own scene won by clicks.
#include "src/puzzles/Level_24_MG11.h"

#include "engine/particles/ParticleEmiterStateManager.h"
#include "src/objects/SimpleFrameAnim.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <cstdio>

namespace
{
using merrow::test::SPiece;

// The game with the rest of the level's frame the fixture's open frame leaves out (the cursor reset,
// delayed lines, alpha fades, in the level's order), and the level's own runs recorded: a level runs
// its actions through RunAction, which the fixture's observer does not see.
class CRecordedGame : public CLevel_24_MG11
{
public:
    int RunAction(const wchar_t* name, int runType, const SActionLine* query, int mask) override
    {
        if (name && runType == ACTION_RUN_NORMAL)
            levelRuns.emplace_back(name);
        return CLevel_24_MG11::RunAction(name, runType, query, mask);
    }
    void UpdateScene(float dt, qelgame::CMouseCursor* cursor) override
    {
        ResetCursor();
        UpdatePendingLines(dt);
        CLevel_24_MG11::UpdateScene(dt, cursor);
        UpdateAlphaFades(dt, 1.0f);
    }
    int LevelRan(const std::wstring& name) const
    {
        return static_cast<int>(std::count(levelRuns.begin(), levelRuns.end(), name));
    }
    std::vector<std::wstring> levelRuns;
};
using Game = CLevel_24_MG11;

// Tiles 0..11 are A1..A12, tiles 12..23 B1..B12.
std::string TileName(const char* format, int tile)
{
    char text[64];
    const bool a = tile < Game::kPairs;
    std::snprintf(text, sizeof text, format, a ? 'A' : 'B', a ? tile + 1 : tile - Game::kPairs + 1);
    return text;
}
std::string Hit(int tile)
{
    return TileName("TM_MG11plitka%c%d", tile);
}
std::wstring Glow(int tile)
{
    const std::string n = TileName("A_zasvet%c%d", tile);
    return {n.begin(), n.end()};
}

class MemoryGame : public merrow::test::PuzzleFixture
{
protected:
    MemoryGame()
    {
        // Six tiles a row; every tile a flip-book of three frames, its glow beside it.
        std::vector<SPiece> pieces = {{"S_MG11Back", "", -480, -360}, {"A_effectPlitkaDone", "", -470, -350}};
        std::string anim = "<Objects>";
        for (int t = 0; t < Game::kTiles; ++t)
        {
            const float x = -330.0f + static_cast<float>(t % 6) * 110.0f;
            const float z = 200.0f - static_cast<float>(t / 6) * 110.0f;
            const std::string base = TileName("O_plitka%c%d_", t);
            pieces.push_back({base + "01", Hit(t), x, z});
            for (const char* frame : {"02", "03"})
                pieces.push_back({base + frame, "", x, z});
            pieces.push_back({TileName("A_zasvet%c%d", t), "", x + 30.0f, z});
            anim += "<Object Type=\"FRAME_ANIM\" NameObj=\"" + base +
                    "01\"><Properties TemplateModelName=\"" + base +
                    "\" NumOfFrames=\"3\" SetFactorSpeed=\"4\"/></Object>";
        }
        WriteScene("Level", "Back_24_MG11", pieces);
        Write("Data/Level/Back_24_MG11_anim.xml", anim + "</Objects>");
        Write("Data/Particles/Emiters.xml",
              R"(<Emiters><Emiter Name="spark" Texture="none.png" Rate="20" Life="0.5 1"
            Speed="10 20" Direction="0 0 1"/></Emiters>)");
        Write("Data/Particles/V_B24MG11_plitka.xml",
              R"(<Effect><Emiter Template="spark" Offset="0 0 0"/></Effect>)");
        EXPECT_TRUE(core.GetParticleStateManager()->Load(L"Data\\Particles\\Emiters.xml")) << log.Text();
        game = &Open<CRecordedGame>("Level", "Back_24_MG11.xml");
        Start();
        // The glows start hidden (the story's start does this).
        for (int t = 0; t < Game::kTiles; ++t)
            game->VisibleObj(Glow(t).c_str(), 0, nullptr, 0);
    }
    void Run(const wchar_t* action) { game->RunActionE(action, ACTION_RUN_NORMAL, nullptr, -1); }
    void Activate()
    {
        Run(L"a_start_mg_b24mg11");
        Frame();
    }
    // A click on the tile, then the pause after it.
    void Turn(int tile, float wait = 0.35f)
    {
        ClickOn(Hit(tile));
        Wait(wait);
    }
    int State(int tile) const
    {
        CSimpleFrameAnim* model = game->GetTileModel(tile);
        return model ? model->GetState() : -1;
    }
    bool Sparkles(int tile) const
    {
        ParticleEngine::CParticleEffect* effect = game->GetTileEffect(tile);
        return effect && effect->IsEmitting();
    }
    int Sparkling() const
    {
        int n = 0;
        for (int t = 0; t < Game::kTiles; ++t)
            n += Sparkles(t) ? 1 : 0;
        return n;
    }

    merrow::test::TObserved<CRecordedGame>* game = nullptr;
};
} // namespace

TEST_F(MemoryGame, EveryPairOpenedWinsOnce)
{
    for (int t = 0; t < Game::kTiles; ++t)
    {
        ASSERT_NE(game->GetTileModel(t), nullptr) << t << log.Text();
        ASSERT_NE(game->GetTileEffect(t), nullptr) << t << log.Text();
    }
    EXPECT_EQ(Sparkling(), 0) << "the effects wait for their pairs";
    Activate();
    for (int k = 0; k < Game::kPairs; ++k)
    {
        Turn(k);
        EXPECT_FLOAT_EQ(game->GetTileModel(k)->GetPlayPosition(), 1.0f) << "turned up: " << k;
        Turn(k + Game::kPairs, 0.9f);
        EXPECT_EQ(game->IsClickable(k), 0) << k;
        EXPECT_EQ(game->IsClickable(k + Game::kPairs), 0) << k;
        EXPECT_EQ(game->GetOpenTiles(), 2 * (k + 1));
    }
    EXPECT_EQ(SoundCount(L"24_Figurki_zafiksirovalis"), Game::kPairs);
    EXPECT_EQ(SoundCount(L"24_Perevorachivaem_figurku"), Game::kTiles);
    EXPECT_EQ(SoundCount(L"24_Figurki_pryachutsya"), 0);
    EXPECT_EQ(Sparkling(), Game::kTiles);
    EXPECT_EQ(game->LevelRan(L"a_Back_24_MG11_complete"), 1);
    EXPECT_EQ(KeyCount(L"B24_MG11"), 1);
    EXPECT_EQ(game->IsActive(), 0);
    // The glows faded out with their pairs; the game no longer answers.
    Wait(1.0f);
    for (int t = 0; t < Game::kTiles; ++t)
        EXPECT_FALSE(game->IsVisibleObj(Glow(t).c_str())) << t;
    const std::size_t heard = sounds.size();
    Turn(0);
    Run(L"a_skip");
    EXPECT_EQ(sounds.size(), heard);
    EXPECT_EQ(game->LevelRan(L"a_Back_24_MG11_complete"), 1);
    EXPECT_EQ(KeyCount(L"B24_MG11"), 1);
}

TEST_F(MemoryGame, AWrongPairTurnsBackAndTheFirstTileAgainCancels)
{
    Activate();
    // The click look over a tile that can be turned.
    const auto [x, z] = PointOn(Hit(0));
    MoveTo(x, z);
    Frame();
    EXPECT_EQ(Look(), L"cur_click");

    // A click in the pause after a turn is ignored.
    ClickOn(Hit(0));
    ClickOn(Hit(1));
    EXPECT_EQ(game->GetFirstPick(), 0);
    EXPECT_EQ(game->GetSecondPick(), -1);
    EXPECT_EQ(State(1), CSimpleFrameAnim::STATE_STOPPED);
    Wait(0.4f);
    EXPECT_TRUE(game->IsVisibleObj(Glow(0).c_str())) << "the glow fades in after the turn";
    // The first tile again turns it back, hides its glow at once and drops the pick.
    ClickOn(Hit(0));
    EXPECT_EQ(game->GetFirstPick(), -1);
    EXPECT_EQ(State(0), CSimpleFrameAnim::STATE_BACKWARD);
    Wait(0.35f);
    EXPECT_FALSE(game->IsVisibleObj(Glow(0).c_str()));
    EXPECT_EQ(SoundCount(L"24_Figurki_pryachutsya"), 1);

    // A1 with B2 is no pair: both turn back, both glows go at once, both stay clickable.
    Turn(0);
    Turn(Game::kPairs + 1, 0.0f);
    EXPECT_EQ(game->GetSecondPick(), Game::kPairs + 1);
    Wait(0.5f);
    EXPECT_TRUE(game->IsVisibleObj(Glow(Game::kPairs + 1).c_str()));
    EXPECT_EQ(State(0), CSimpleFrameAnim::STATE_STOPPED) << "still face up, being judged";
    Wait(0.4f);
    EXPECT_EQ(State(0), CSimpleFrameAnim::STATE_BACKWARD);
    EXPECT_EQ(State(Game::kPairs + 1), CSimpleFrameAnim::STATE_BACKWARD);
    EXPECT_FALSE(game->IsVisibleObj(Glow(0).c_str()));
    EXPECT_FALSE(game->IsVisibleObj(Glow(Game::kPairs + 1).c_str()));
    EXPECT_EQ(SoundCount(L"24_Figurki_pryachutsya"), 2);
    EXPECT_EQ(game->GetFirstPick(), -1);
    EXPECT_EQ(game->GetSecondPick(), -1);
    EXPECT_EQ(game->IsClickable(0), 1);
    EXPECT_EQ(game->GetOpenTiles(), 0);
    EXPECT_EQ(Sparkling(), 0);
    // Play goes on: the pair is found afterwards.
    Wait(0.4f);
    Turn(Game::kPairs + 1);
    Turn(1, 0.9f);
    EXPECT_EQ(game->GetOpenTiles(), 2);
    EXPECT_TRUE(Sparkles(1) && Sparkles(Game::kPairs + 1));
}

TEST_F(MemoryGame, TheSkipTurnsEveryTileUpWithoutTheCompletion)
{
    Activate();
    Turn(3);
    Turn(Game::kPairs + 3, 0.9f);
    ASSERT_EQ(game->GetOpenTiles(), 2);
    Wait(1.0f);
    Run(L"a_skip");
    Run(L"a_skip");
    for (int t = 0; t < Game::kTiles; ++t)
        EXPECT_EQ(State(t),
                  t % Game::kPairs == 3 ? CSimpleFrameAnim::STATE_STOPPED : CSimpleFrameAnim::STATE_FORWARD)
            << t;
    Wait(1.0f);
    for (int t = 0; t < Game::kTiles; ++t)
        EXPECT_FLOAT_EQ(game->GetTileModel(t)->GetPlayPosition(), 1.0f) << "face up: " << t;
    EXPECT_EQ(KeyCount(L"B24_MG11"), 1);
    EXPECT_EQ(game->LevelRan(L"a_Back_24_MG11_complete"), 0);
    EXPECT_EQ(game->IsActive(), 0);
    EXPECT_EQ(Sparkling(), 2) << "no effects for the skipped pairs";
    EXPECT_EQ(SoundCount(L"24_Figurki_zafiksirovalis"), 1);
    Turn(0);
    EXPECT_EQ(game->GetFirstPick(), -1);
}

TEST_F(MemoryGame, QueriesChangeNothingAndTheStoryFlagActivates)
{
    for (const wchar_t* name :
         {L"a_back_start", L"a_skip", L"a_Back_24_MG11_complete", L"a_start_mg_b24mg11"})
        EXPECT_EQ(game->OnAction(name, ACTION_RUN_QUERY), 1);
    EXPECT_EQ(game->IsActive(), 0);
    EXPECT_EQ(KeyCount(L"B24_MG11"), 0);
    // Inactive: a click turns nothing.
    Turn(0);
    EXPECT_EQ(game->GetFirstPick(), -1);
    EXPECT_EQ(State(0), CSimpleFrameAnim::STATE_STOPPED);
    // The story's flag makes the next start active.
    mCurrentProfile.LogicInfo.SetSimpleState(L"find", L"B24MG11ActiveNow", 1);
    LeaveAndReturn();
    EXPECT_EQ(game->IsActive(), 1);
    Turn(0);
    EXPECT_EQ(game->GetFirstPick(), 0);
}

TEST_F(MemoryGame, AReturnAfterThreePairsStartsAfresh)
{
    Activate();
    for (int k : {0, 5, 9})
    {
        Turn(k);
        Turn(k + Game::kPairs, 0.9f);
    }
    Turn(2, 0.1f);
    ASSERT_EQ(game->GetOpenTiles(), 6);
    LeaveAndReturn();
    EXPECT_EQ(game->IsActive(), 0);
    EXPECT_EQ(game->GetOpenTiles(), 0);
    EXPECT_EQ(game->GetFirstPick(), -1);
    EXPECT_EQ(Sparkling(), 0);
    for (int t = 0; t < Game::kTiles; ++t)
    {
        EXPECT_EQ(game->IsClickable(t), 1) << t;
        ASSERT_NE(game->GetTileModel(t), nullptr) << t;
        EXPECT_FLOAT_EQ(game->GetTileModel(t)->GetPlayPosition(), 0.0f) << "face down: " << t;
    }
    Activate();
    for (int k = 0; k < Game::kPairs; ++k)
    {
        Turn(k + Game::kPairs);
        Turn(k, 0.9f);
    }
    EXPECT_EQ(game->LevelRan(L"a_Back_24_MG11_complete"), 1);
    EXPECT_EQ(KeyCount(L"B24_MG11"), 1);
}

namespace
{
// The sample's own memory game: every tile is a flip-book with its sparkle, and it is won by clicks
// on the layout of tools/make_sample_scenes.py (MG11_LAYOUT, six a row from the top left).
const char* const kSampleLayout[] = {"A1", "B5",  "A7", "B2",  "A10", "B12", "B8", "A3",
                                     "B1", "A12", "B6", "A4",  "A9",  "B10", "A5", "B3",
                                     "A2", "B11", "B4", "A11", "B7",  "A6",  "B9", "A8"};

class MemoryGameSample : public merrow::test::PuzzleFixture
{
protected:
    void ClickTile(const std::string& tile)
    {
        for (int i = 0; i < Game::kTiles; ++i)
            if (tile == kSampleLayout[i])
                ClickAt(-275.0f + 110.0f * static_cast<float>(i % 6),
                        195.0f - 110.0f * static_cast<float>(i / 6));
    }
};
} // namespace

TEST_F(MemoryGameSample, TheSampleGameIsWonByClicks)
{
    // The fixture's cursor has no pictures; nothing else may complain.
    const std::size_t complaints = log.Count("<td>Error</td>");
    UseSampleGame();
    ASSERT_TRUE(core.GetParticleStateManager()->Load(L"Data\\Particles\\Emiters.xml"));
    auto& game = Open<CRecordedGame>("Level", "Back_24_MG11.xml");
    Start();
    for (int t = 0; t < Game::kTiles; ++t)
    {
        ASSERT_NE(game.GetTileModel(t), nullptr) << t;
        EXPECT_EQ(game.GetTileModel(t)->GetFrameCount(), 5) << t;
        EXPECT_NE(game.GetTileEffect(t), nullptr) << t;
    }
    game.RunActionE(L"a_start_mg_b24mg11", ACTION_RUN_NORMAL, nullptr, -1);
    Frame();
    for (int k = 1; k <= Game::kPairs; ++k)
    {
        ClickTile("A" + std::to_string(k));
        Wait(0.35f);
        ClickTile("B" + std::to_string(k));
        Wait(0.9f);
        EXPECT_EQ(game.GetOpenTiles(), 2 * k) << log.Text();
    }
    EXPECT_EQ(game.LevelRan(L"a_Back_24_MG11_complete"), 1);
    EXPECT_EQ(KeyCount(L"B24_MG11"), 1);
    EXPECT_EQ(log.Count("<td>Error</td>"), complaints) << log.Text();
}
