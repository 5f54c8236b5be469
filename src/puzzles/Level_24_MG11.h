#pragma once
// The memory game of level Back_24_MG11: twenty-four tiles lie face down, twelve marked A and twelve
// marked B, and tile A k pairs with tile B k. The player turns two tiles up; a pair stays open, its
// tiles sparkle and can no longer be clicked; any other two turn back. Every turn is followed by a
// short pause without input, and two open tiles are judged half a second after it. When all twelve
// pairs are open the mini-game is recorded and the completion action runs. The skip turns every tile
// up and records the mini-game without the completion action. Nothing lasts across visits: each start
// begins with every tile clickable and no pick.

#include "engine/particles/ParticleEffect.h"
#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <array>
#include <memory>

class CSimpleFrameAnim;

class CLevel_24_MG11 : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr int kPairs = 12;
    static constexpr int kTiles = 2 * kPairs;
    // After every pick or mismatch, input waits this long.
    static constexpr float kInputPause = 0.33f;
    // Two open tiles are judged this long after the input pause.
    static constexpr float kPairDelay = 0.5f;

    CLevel_24_MG11();
    ~CLevel_24_MG11() override;

    int Load(int flags) override;
    int UnLoad(int flags) override;
    int RenderObjectHook(SBackObject& entry) override;

    // For the tests.
    int IsActive() const { return mActive; }
    int GetOpenTiles() const { return mOpenTiles; }
    int GetFirstPick() const { return mFirstPick; }
    int GetSecondPick() const { return mSecondPick; }
    int IsClickable(int tile) const
    {
        return Valid(tile) ? mTiles[static_cast<std::size_t>(tile)].clickable : 0;
    }
    CSimpleFrameAnim* GetTileModel(int tile) const;
    ParticleEngine::CParticleEffect* GetTileEffect(int tile) const
    {
        return Valid(tile) ? mTiles[static_cast<std::size_t>(tile)].effect.get() : nullptr;
    }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct STile
    {
        CEntryRef model;
        CEntryRef hit;
        std::unique_ptr<ParticleEngine::CParticleEffect> effect;
        int clickable = 1;
    };

    static bool Valid(int tile) { return tile >= 0 && tile < kTiles; }
    void BackStart();
    void Skip();
    void PlaceEffect(STile& tile);
    void Judge();
    void Pick(qelgame::CMouseCursor* cursor);
    void TurnUp(int tile);
    void TurnDown(int tile);
    void GlowIn(int tile);
    void GlowOut(int tile);
    void GlowOff(int tile);
    // The tile's glow faded by a Visible Obj line of the scene's, after the delay.
    void FadeGlow(int tile, const wchar_t* fade, int visible, float delay);

    int mActive = 0;
    std::array<STile, kTiles> mTiles;
    int mOpenTiles = 0;
    float mInputPause = 0.0f;
    float mPairTimer = 0.0f;
    int mFirstPick = -1;
    int mSecondPick = -1;
};
