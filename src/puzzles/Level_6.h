#pragma once
// Scene Back_6: one of three floating keys at a time is shown with a sparkle, and its sparkle, its
// shadow and its hit model float along with it. The sparkle and the shadow are drawn by the hook of
// the video fire's entry, just before it. No puzzle.

#include "src/puzzles/kit/EntryRef.h"
#include "src/puzzles/kit/ScriptedScene.h"
#include "src/scenes/BaseLevel.h"

#include <array>
#include <cstdint>

class CLevel_6 : public TScriptedScene<CBaseLevel>
{
public:
    static constexpr std::uint8_t kNoKey = 255;
    // Keys 2, 3 and 4 of the scene's names.
    static constexpr int kFirstKey = 2;
    static constexpr int kKeys = 3;

    CLevel_6();

    int RenderObjectHook(SBackObject& entry) override;
    // The lighter update some episode modes use keeps the pieces on the key too.
    int UpdateSceneObjects(float dt) override;

    // For the tests: the key shown (0..2 for keys 2..4, kNoKey none).
    std::uint8_t GetShownKey() const { return mShownKey; }

protected:
    void UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor) override;

private:
    struct SKey
    {
        CEntryRef trigger;
        CEntryRef key;
        CEntryRef sparkle;
    };

    void BackStart();
    void ShowKey(int k);
    void Follow(float dt);

    CEntryRef mShadow;
    std::uint8_t mShownKey = kNoKey;
    std::array<SKey, kKeys> mKeys;
};
