#include "src/shell/GameEngine.h"

#include "src/shell/EngineGlobals.h"
#include "src/shell/GameState.h"

// The engine systems join the core one by one; until a system is there its calls do nothing.

void SetCameraTransforms() {}

void SetWorldIdentity() {}

void SetDepthTest(int) {}

bool LoadSoundList(const wchar_t*, int (*)())
{
    return false;
}

bool LoadEmitters(const wchar_t*)
{
    return true;
}

void PlaySound(const wchar_t*, float, int) {}

void StopSound(const wchar_t*, float) {}

void ApplyVolumes(bool) {}

void PrepareCursorFrame(int) {}

void ShowGameCursor() {}

void UpdateCursor(float) {}

void RenderCursor(int) {}

void ShowSystemCursor(int) {}

void LoadOverlay(qelgame::CStaticObject3D*) {}

void UnLoadOverlay(qelgame::CStaticObject3D*) {}

void RenderOverlay(qelgame::CStaticObject3D*) {}

void UpdateInput() {}

bool LeftButtonPressed()
{
    return false;
}

bool PumpAllMessages()
{
    return true;
}

bool IsApplicationActive()
{
    return true;
}
