/*
 * Runs the memory game by turning tile models, fading their glows and judging two picks at a time.
 * Load makes one sparkle effect per tile, and the start action binds the models and hit areas and
 * clears the picks and timers. An update advances the sparkles, then lets just one stage run: the
 * input pause, the pair timer or a new pick. Pick sets the timers, and Judge later empties the
 * picks and either locks the pair or turns both tiles back. The tile number ties model, hit area,
 * glow and effect together.
 */
#include "src/puzzles/Level_24_MG11.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/objects/SimpleFrameAnim.h"
#include "src/playerdata/ActionCodes.h"
#include "src/playerdata/ActionLine.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const wchar_t* kKey = L"B24_MG11";
constexpr const wchar_t* kComplete = L"a_Back_24_MG11_complete";
constexpr const wchar_t* kEffectsEntry = L"A_effectPlitkaDone";
constexpr const wchar_t* kEffectPath = L"Data\\Particles\\V_B24MG11_plitka";
constexpr const wchar_t* kTurnSound = L"24_Perevorachivaem_figurku";
constexpr const wchar_t* kHideSound = L"24_Figurki_pryachutsya";
constexpr const wchar_t* kPairSound = L"24_Figurki_zafiksirovalis";
// The input pause and the pair timer run from this value; 0 is off.
constexpr float kTimerOn = 0.0001f;

// Tiles 0..11 are A1..A12, tiles 12..23 B1..B12.
std::wstring TileName(const wchar_t* format, int tile)
{
    // Partners share a number under different letters: tile 0 gives A and 1, tile 11 A and 12,
    // tile 12 B and 1, tile 23 B and 12.
    const bool a = tile < CLevel_24_MG11::kPairs;
    wchar_t text[64];
    std::swprintf(text, 64, format, a ? L'A' : L'B', a ? tile + 1 : tile - CLevel_24_MG11::kPairs + 1);
    return text;
}
} // namespace

CLevel_24_MG11::CLevel_24_MG11()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [this] { Skip(); });
    mActions.Add(kComplete,
                 [this]
                 {
                     RegisterCompletedMiniGame(kKey);
                     mActive = 0;
                 });
    mActions.Add(L"a_start_mg_b24mg11", [this] { mActive = 1; });
}

CLevel_24_MG11::~CLevel_24_MG11() = default;

CSimpleFrameAnim* CLevel_24_MG11::GetTileModel(int tile) const
{
    return Valid(tile) ? mTiles[static_cast<std::size_t>(tile)].model.Get<CSimpleFrameAnim>(*this) : nullptr;
}

void CLevel_24_MG11::PlaceEffect(STile& tile)
{
    // A tile whose effect failed to load has nothing to place. Without a trigger object the effect
    // keeps the position it had.
    if (!tile.effect)
        return;
    if (qelgame::CTriangleObject3D* hit = tile.hit.Trigger(*this))
        tile.effect->SetPosition3D(hit->GetPosition3D());
}

int CLevel_24_MG11::Load(int flags)
{
    for (int i = 0; i < kTiles; ++i)
    {
        STile& tile = mTiles[static_cast<std::size_t>(i)];
        tile.effect = std::make_unique<ParticleEngine::CParticleEffect>(GetCore());
        // A failed load drops this tile's effect alone. The code that uses effects tests for null,
        // so the game plays on without that sparkle.
        if (!tile.effect->LoadEffect(kEffectPath, 1, nullptr, flags))
        {
            tile.effect.reset();
            continue;
        }
        tile.hit.Bind(*this, TileName(L"TM_MG11plitka%lc%d", i).c_str());
        PlaceEffect(tile);
        tile.effect->Stop(0);
    }
    return CBaseLevel::Load(flags);
}

int CLevel_24_MG11::UnLoad(int flags)
{
    for (STile& tile : mTiles)
        tile.effect.reset();
    return CBaseLevel::UnLoad(flags);
}

void CLevel_24_MG11::BackStart()
{
    SetObjectHook(kEffectsEntry, 1);
    for (int i = 0; i < kTiles; ++i)
    {
        STile& tile = mTiles[static_cast<std::size_t>(i)];
        tile.clickable = 1;
        tile.model.Bind(*this, TileName(L"O_plitka%lc%d_01", i).c_str());
        tile.hit.Bind(*this, TileName(L"TM_MG11plitka%lc%d", i).c_str());
        PlaceEffect(tile);
    }
    mInputPause = 0.0f;
    mPairTimer = 0.0f;
    mOpenTiles = 0;
    mActive = 0;
    mFirstPick = -1;
    mSecondPick = -1;
    // The stored state can make the game active right at the start, without waiting for the start
    // action of the mini-game.
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B24MG11ActiveNow") == 1)
        mActive = 1;
}

void CLevel_24_MG11::Skip()
{
    RegisterCompletedMiniGame(kKey);
    // Tiles of a matched pair are no longer clickable and already show their faces, so they are
    // left out.
    for (int i = 0; i < kTiles; ++i)
        if (mTiles[static_cast<std::size_t>(i)].clickable)
            TurnUp(i);
    mActive = 0;
}

void CLevel_24_MG11::TurnUp(int tile)
{
    if (CSimpleFrameAnim* model = GetTileModel(tile))
        model->Play();
}

void CLevel_24_MG11::TurnDown(int tile)
{
    if (CSimpleFrameAnim* model = GetTileModel(tile))
        model->PlayBack();
}

void CLevel_24_MG11::GlowIn(int tile)
{
    // The line waits for the tile to turn, then the glow fades in.
    FadeGlow(tile, L"alpha+_0.2", 1, 0.33f);
}

void CLevel_24_MG11::GlowOut(int tile)
{
    FadeGlow(tile, L"alpha-_0.5", 0, 0.5f);
}

void CLevel_24_MG11::FadeGlow(int tile, const wchar_t* fade, int visible, float delay)
{
    SActionLine line;
    line.verb = EActionName::Visible;
    line.object = EActionType::Obj;
    line.par1 = TileName(L"A_zasvet%lc%d", tile);
    line.par2 = fade;
    line.par_i1 = visible;
    line.time = delay;
    ExecuteActionLine(line, ACTION_RUN_NORMAL, 1);
}

// Hides the glow at once for a tile that turns back, where GlowOut fades it on a matched pair.
void CLevel_24_MG11::GlowOff(int tile)
{
    VisibleObj(TileName(L"A_zasvet%lc%d", tile).c_str(), 0, nullptr, 0);
}

void CLevel_24_MG11::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    // The sparkles advance before the early returns below, so they play on through the pauses and
    // after the last pair has ended the game.
    for (STile& tile : mTiles)
        if (tile.effect)
            tile.effect->Update(dt, nullptr);
    // The pause is tested first and holds back everything below it. After a second pick the pair
    // timer therefore starts counting only when the pause is over, which puts the verdict about
    // 0.33 + 0.5 = 0.83 seconds after the click.
    if (mInputPause > 0.0f)
    {
        mInputPause += dt;
        if (mInputPause > kInputPause)
            mInputPause = 0.0f;
        return;
    }
    if (!mActive)
        return;
    if (mPairTimer > 0.0f)
    {
        mPairTimer += dt;
        if (mPairTimer > kPairDelay)
        {
            mPairTimer = 0.0f;
            Judge();
        }
        return;
    }
    if (cursor)
        Pick(cursor);
}

void CLevel_24_MG11::Judge()
{
    // The picks are copied and cleared before the verdict, so on either outcome the next click
    // counts as a new first pick.
    const int first = mFirstPick, second = mSecondPick;
    mFirstPick = -1;
    mSecondPick = -1;
    if (!Valid(first) || !Valid(second))
        return;
    // Partners lie kPairs apart, whichever was picked first: tiles 3 and 15 differ by 12 and
    // match, while 3 and 14 differ by 11 and turn back.
    if (first - second == kPairs || second - first == kPairs)
    {
        for (int t : {first, second})
        {
            STile& tile = mTiles[static_cast<std::size_t>(t)];
            if (tile.effect)
                tile.effect->Start(1);
            tile.clickable = 0;
            GlowOut(t);
        }
        CPuzzleSound::Play(kPairSound);
        // This counts tiles, not pairs, so the twelfth match brings it to 24. Pick passes over
        // locked tiles, so no pair is counted twice.
        mOpenTiles += 2;
        if (mOpenTiles >= kTiles)
        {
            mActive = 0;
            WinMiniGame(kKey, kComplete);
        }
        return;
    }
    CPuzzleSound::Play(kHideSound);
    TurnDown(first);
    TurnDown(second);
    mInputPause = kTimerOn;
    GlowOff(first);
    GlowOff(second);
}

void CLevel_24_MG11::Pick(qelgame::CMouseCursor* cursor)
{
    const CPuzzleInput input(cursor);
    const bool released = input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp);
    for (int i = 0; i < kTiles; ++i)
    {
        STile& tile = mTiles[static_cast<std::size_t>(i)];
        if (!tile.clickable || !input.IsOver(tile.hit.Trigger(*this)))
            continue;
        // Hovering is enough for the usable look, but a tile is taken only when the left button
        // goes up over it.
        input.ShowUsable();
        if (!released)
            continue;
        if (mFirstPick < 0)
        {
            CPuzzleSound::Play(kTurnSound);
            mFirstPick = i;
            TurnUp(i);
            GlowIn(i);
            mInputPause = kTimerOn;
            return;
        }
        // Clicking the open tile again takes the pick back, so a tile is not judged against
        // itself.
        if (i == mFirstPick)
        {
            CPuzzleSound::Play(kHideSound);
            mFirstPick = -1;
            TurnDown(i);
            GlowOff(i);
            mInputPause = kTimerOn;
            return;
        }
        // The scan goes on after the second pick, as it does in the game: a later tile under the
        // cursor shows the click look but is not taken (the pair timer runs now).
        if (mSecondPick < 0)
        {
            CPuzzleSound::Play(kTurnSound);
            mSecondPick = i;
            TurnUp(i);
            mInputPause = kTimerOn;
            mPairTimer = kTimerOn;
            GlowIn(i);
        }
    }
}

int CLevel_24_MG11::RenderObjectHook(SBackObject& entry)
{
    // The sparkles of all tiles are drawn when the one entry hooked in BackStart comes up; other
    // entries go to the base class.
    if (qelcore::StrICmpAscii(entry.NameModel, kEffectsEntry) != 0)
        return CBaseLevel::RenderObjectHook(entry);
    for (STile& tile : mTiles)
        if (tile.effect)
            tile.effect->Render();
    return 0;
}
