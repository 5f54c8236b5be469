/*
 * Thin free functions stand between game code and the global engine objects, so callers need no
 * null checks of their own. Each call tests the global pointer at that moment, so the functions
 * can be used before a system has been created. The cursor functions work on two objects at once:
 * the input system shows or hides the operating system's pointer, while the cursor object draws
 * the game's own.
 */
#include "src/shell/GameEngine.h"

#include "engine/objects/Camera.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/WindowSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "engine/video/VideoPlayer.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameApp.h"
#include "src/shell/GameState.h"

// The engine systems join the core one by one; until a system is there its calls do nothing.

void SetCameraTransforms()
{
    if (mRenderSys && mCamera)
    {
        mRenderSys->SetTransform(2, mCamera->GetViewMatrix());
        mRenderSys->SetTransform(3, mCamera->GetProjectionMatrix(1));
    }
}

void SetWorldIdentity()
{
    if (mRenderSys)
        mRenderSys->SetTransformIdentity();
}

void SetDepthTest(int enable)
{
    if (mRenderSys)
        mRenderSys->SetZEnable(enable);
}

bool LoadSoundList(const wchar_t* file, int (*progress)())
{
    // A missing sound system counts as failure here, whereas LoadEmitters reports success when its
    // manager is missing.
    return mSoundSys && mSoundSys->LoadSoundList(file, progress);
}

bool LoadEmitters(const wchar_t* file)
{
    return !mParticleStateManager || mParticleStateManager->Load(file);
}

void PlaySound(const wchar_t* name, float start, int flag)
{
    if (mSoundSys)
        mSoundSys->Play(name, start, flag);
}

void StopSound(const wchar_t* name, float fade)
{
    if (mSoundSys)
        mSoundSys->Stop(name, fade);
}

void ApplyVolumes(bool withVideo)
{
    if (mSoundSys)
    {
        // Indices 0, 2 and 1 follow the volume globals; index 3 is held at 1.0, so no volume
        // setting alters it.
        mSoundSys->SetVolume(0, mSoundVolume);
        mSoundSys->SetVolume(2, mEffectVolume);
        mSoundSys->SetVolume(1, mMusikVolume);
        mSoundSys->SetVolume(3, 1.0f);
    }
    if (withVideo && mVideoPlayer)
    {
        mVideoPlayer->SetVolume(0, mSoundVolume);
        mVideoPlayer->SetVolume(2, mEffectVolume);
        mVideoPlayer->SetVolume(1, mMusikVolume);
    }
}

void PrepareCursorFrame(int systemCursor)
{
    ShowSystemCursor(systemCursor);
    if (mMouseCursor)
        mMouseCursor->SetWindowsCursor(systemCursor);
    PrepareLoadingCursor();
}

void PrepareLoadingCursor()
{
    if (!mMouseCursor)
        return;
    mMouseCursor->SetCursor(L"cur_def", 0);
    mMouseCursor->SetVisible(1);
    mMouseCursor->UpdatePosition();
}

void ShowGameCursor()
{
    if (mMouseCursor)
        mMouseCursor->SetVisible(1);
}

void UpdateCursor(float dt)
{
    if (mMouseCursor)
        mMouseCursor->Update(dt);
}

// With systemCursor 0 the cursor object draws itself. Otherwise it draws just the hint, or nothing
// if IsRenderFull is true, and a visible cursor then decides whether the system pointer shows. A
// hidden one leaves the system pointer as it was.
void RenderCursor(int systemCursor)
{
    if (!mMouseCursor)
        return;
    if (!systemCursor)
        mMouseCursor->Render();
    else if (!mMouseCursor->IsRenderFull())
        mMouseCursor->RenderHint();
    // In system-cursor mode the OS pointer stands in for the looks that allow it.
    if (systemCursor && mMouseCursor->GetVisible())
        ShowSystemCursor(mMouseCursor->IsTempCursorSystem() ? 1 : 0);
}

void ShowSystemCursor(int visible)
{
    if (mInputSys)
        mInputSys->SetVisibleSystemCursor(visible);
}

void LoadOverlay(qelgame::CStaticObject3D* overlay)
{
    if (overlay)
        overlay->Load(3);
}

void UnLoadOverlay(qelgame::CStaticObject3D* overlay)
{
    if (overlay)
        overlay->UnLoad(3);
}

void RenderOverlay(qelgame::CStaticObject3D* overlay)
{
    if (overlay)
        overlay->Render();
}

void UpdateInput()
{
    if (mInputSys)
        mInputSys->Update();
}

bool LeftButtonPressed()
{
    return mInputSys && mInputSys->IsButton(0, 1);
}

bool PumpAllMessages()
{
    if (!mWindowSys)
        return true;
    for (;;)
    {
        // A result of 0 ends the loop with true and 3 ends it at once with false; other results go
        // round again, so one call can handle several messages.
        const int result = mWindowSys->PeekMessageWindow();
        if (result == 0)
            return true;
        if (result == 3)
            return false;
    }
}

bool IsApplicationActive()
{
    // Before the application object exists nothing can have deactivated it.
    return !mGameApp || mGameApp->IsActive();
}
