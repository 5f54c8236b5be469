#pragma once
// What the application's start-up does before CGame::Init, on a given core and game root: the user
// and game folders, the file system, texts, a 1024x768 renderer, render settings, fonts and sound,
// and the shell's globals pointing at them. EndShellStartUp clears the globals again. For tests and
// benchmarks that run the game's loading sequence in-process.

#include "engine/base/TextCodec.h"
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/render/RenderSetingsManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/AppConfig.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/Game.h"
#include "src/shell/GameState.h"
#include "src/shell/ShellGlobals.h"

#include <filesystem>

namespace merrow::test
{
// True when the configuration's fonts registered.
inline bool StartShellOn(qelgame::CGameCore& core, const std::filesystem::path& gameRoot,
                         const std::filesystem::path& userFolder)
{
    mUserDataFolder = qelcore::Utf8ToWide(userFolder.string());
    mAppFolder = qelcore::Utf8ToWide(gameRoot.string());
    qelfile::CFileSystem* files = core.GetFileSystem();
    files->SetRoot(gameRoot.string());
    qelfile::CFileSystem::SetCurrent(files);
    mAppConfig.Load(L"DataLoc\\config.xml");
    mAppConfig.IniFileName = L"game.ini";
    mAppConfig.InitFileSystem(files, nullptr);
    mAppConfig.InitTextManager(core.GetTextManager(), nullptr);

    qelcore::CRenderSystem& render = *core.GetRender();
    qelcore::SDevInitParams params;
    params.first = 1;
    params.width = 1024;
    params.height = 768;
    params.refreshRate = 60;
    params.format = 22;
    render.Init(nullptr, params);
    render.Set2DSizeInfo(1024, 768);
    render.Set2DOrthoInfo(1024, 768);
    // The application keeps the 2D area in its own globals too (the panel places itself by them).
    mWidth2D = 1024.0f;
    mHeight2D = 768.0f;
    render.GetRenderSetingsManager()->LoadSetingsFromXml(L"BaseSetings.xml", 1);
    qelgame::CalculateInterfaceKoef(&core);
    const bool fonts = mAppConfig.InitRenderSystem(&render, nullptr);
    core.GetSound()->Init(4);

    mGameCore = &core;
    mRenderSys = &render;
    mSoundSys = core.GetSound();
    mTextManager = core.GetTextManager();
    mParticleStateManager = core.GetParticleStateManager();
    mFileSystem = files;
    mGameState = mNewGameState = mStateAfterClose = mReturnState = 0;
    mExitRequest = mExitMenuShown = mDisplayRequest = mDisplayResult = 0;
    mCurrentProfile = CUserProfile{};
    mSoundLoadCount = 0;
    return fonts;
}

// Runs up to five frames until the main menu stands, passing the start screen as the player's click
// does (the automated player clicks it for real).
template <class FFrame> void FramesToMainMenu(FFrame frame)
{
    for (int i = 0; i < 5 && mGameState != GS_MAIN_MENU; ++i)
    {
        if (mGameState == GS_INTRO)
            mNewGameState = GS_AFTER_INTRO;
        frame();
    }
}

inline void EndShellStartUp()
{
    mGameCore = nullptr;
    mRenderSys = nullptr;
    mSoundSys = nullptr;
    mTextManager = nullptr;
    mParticleStateManager = nullptr;
    mFileSystem = nullptr;
    mAppConfig.Reset();
    qelfile::CFileSystem::SetCurrent(nullptr);
}
} // namespace merrow::test
