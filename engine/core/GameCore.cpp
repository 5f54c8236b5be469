#include "engine/core/GameCore.h"

#include "engine/file/FileSystem.h"
#include "engine/gui/ScriptFunctions.h"
#include "engine/gui/TextManager.h"
#include "engine/objects/ModelAnimationManager.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/WindowSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "engine/video/VideoPlayer.h"

#include <cstdlib>

namespace qelgame
{
namespace
{
CGameCore* gCurrentCore = nullptr;
float gKW = 1.0f;
float gKH = 1.0f;

// The drivers are chosen through the environment before SDL or OpenAL first look at it; an explicit
// choice of the caller's wins over what the environment says.
void ApplyDriverChoice(const SCoreOptions& options)
{
    if (options.videoDriver == SCoreOptions::EVideoDriver::Offscreen)
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (options.audioDriver == SCoreOptions::EAudioDriver::Null)
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
}
} // namespace

CGameCore::CGameCore() : CGameCore(SCoreOptions{}) {}

CGameCore::CGameCore(const SCoreOptions& options) : mOptions(options)
{
    ApplyDriverChoice(options);
    mFileSystem = new qelfile::CFileSystem();
    mWindow = new qelcore::CWindowSystem();
    mInput = new qelcore::CInputSystem();
    mRender = new qelcore::CRenderSystem(options.nullRenderDevice ? qelcore::ERenderDevice::Null
                                                                  : qelcore::ERenderDevice::OpenGL);
    mSound = new CGameSoundSystem();
    mAnimModelManager = new CModelAnimationManager();
    mTextManager = new CTextManager();
    mVideoPlayer = new qelvideo::CVideoPlayer();
    mParticleStateManager = new CParticleEmiterStateManager();
    mScript = new CScriptFunctions();
    qelvideo::CVideoPlayer::SetCoreResolver([](CGameCore* core)
                                            { return core ? core->GetVideoPlayer() : nullptr; });
    CGameSoundSystem::SetCoreResolver([](CGameCore* core) { return core ? core->GetSound() : nullptr; });
    gCurrentCore = this;
}

CGameCore::~CGameCore()
{
    // Reverse order of creation; each system's Release is safe after a partial or earlier release.
    delete mScript;
    delete mParticleStateManager;
    delete mVideoPlayer;
    delete mTextManager;
    delete mAnimModelManager;
    delete mSound;
    delete mRender;
    delete mInput;
    delete mWindow;
    delete mFileSystem;
    if (gCurrentCore == this)
        gCurrentCore = nullptr;
}

CGameCore* CGameCore::GetCurrent()
{
    return gCurrentCore;
}

void CalculateInterfaceKoef(CGameCore* core)
{
    qelcore::CRenderSystem* render = core ? core->GetRender() : nullptr;
    if (!render)
        return;
    render->UpdateWideKoef();
    // Before the first 2D area or back buffer there is nothing to derive; the factors keep their values.
    if (render->Get2DWidth() > 0.0f && render->Get2DHeight() > 0.0f && render->GetBackBufferWidth() > 0 &&
        render->GetBackBufferHeight() > 0)
    {
        gKW = render->GetPixelsPerUnitX();
        gKH = render->GetPixelsPerUnitY();
    }
    // Fonts rasterise at the output's pixel size.
    render->GetFontManager()->SetPixelScale(gKW, gKH);
}

float GetKW()
{
    return gKW;
}
float GetKH()
{
    return gKH;
}

const SInitInfoFont& GetDefInitFont()
{
    static const SInitInfoFont builtIn{};
    CGameCore* core = CGameCore::GetCurrent();
    if (core && core->GetRender())
        return core->GetRender()->GetFontManager()->GetDefInitFont();
    return builtIn;
}
} // namespace qelgame
