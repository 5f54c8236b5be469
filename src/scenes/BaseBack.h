#pragma once
// The base of every scene ("back"): levels and close-up regions derive from it, and the per-scene
// classes from those. A stand-in until the scenes are built: it keeps its description path and name
// and runs nothing; the virtual operations below are the hooks the per-scene classes override.

#include "engine/objects/BaseObject.h"

#include <string>

class CBaseBack : public qelgame::CBaseObject
{
public:
    explicit CBaseBack(qelgame::CGameCore* core);

    // Stores the description path; 1 (0 when reading the description fails).
    virtual int LoadBack(const wchar_t* scenePath);
    // The per-scene action hook: 0 blocks the run, anything else lets it go on. Base: 1.
    virtual int OnAction(const wchar_t* actionName, int runType);
    // Base: 1.
    virtual int ShowHint(const wchar_t* messageName);
    virtual void HideHint(const wchar_t* messageName);
    // After a device reset; 1.
    virtual int ReInit();

    const std::wstring& GetScenePath() const { return mScenePath; }

private:
    std::wstring mScenePath;
};
