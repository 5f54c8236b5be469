#pragma once
// The generic mini-game window. A stand-in until the mini-game window is built: it shows nothing and
// closes at its first update.

#include "engine/objects/BaseObject.h"

class CBaseMiniGame : public qelgame::CBaseObject
{
public:
    explicit CBaseMiniGame(qelgame::CGameCore* core);

    // Negative on failure.
    int Init(int flags);
    int Load(int flags) override;
    using qelgame::CBaseObject::Load;
    int UnLoad(int flags) override;
    // Negative on failure.
    int OnStart();
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    void Close() { mClosed = true; }
    bool IsClosed() const { return mClosed; }
    bool IsWin() const { return false; }
    bool UsesAmbientSounds() const { return false; }

private:
    bool mClosed = false;
};
