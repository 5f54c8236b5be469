#pragma once
// A scene button whose looks and hit model are entries of the scene, kept as entry indexes and
// resolved before every update and draw, so the button never holds an object across an unload.
// Missing parts leave the button without them (a button without a hit model is never pressed).

#include "src/interface/SceneButton.h"
#include "src/puzzles/kit/EntryRef.h"

class CBaseBack;

class CPuzzleButton : public CButton
{
public:
    // Names of entries (empty: no such part).
    void Bind(const CBaseBack& scene, const wchar_t* normal, const wchar_t* trigger,
              const wchar_t* hover = nullptr, const wchar_t* pressed = nullptr);
    // Resolves the parts, then the button's update.
    void Update(const CBaseBack& scene, float dt, qelgame::CMouseCursor* cursor);
    void Render(const CBaseBack& scene);
    // All the parts are there (the normal look and the hit model at least).
    bool IsComplete(const CBaseBack& scene);

protected:
    void Resolve(const CBaseBack& scene);

    CEntryRef mNormalRef;
    CEntryRef mHoverRef;
    CEntryRef mPressedRef;
    CEntryRef mTriggerRef;
};
