#pragma once
// CGameCore is the hub that creates the engine's systems and hands them out: every engine object is
// constructed with a core and reaches window, input, render, sound, texts, video, particles, files and
// scripts through it. The last core constructed is the process's current core; objects built with a
// null core use it.
//
// The constructor creates every system (uninitialised: the game initialises them in its own order), so
// the getters are never null while the core lives; the destructor releases them in reverse order of
// creation.

namespace qelcore
{
class CWindowSystem;
class CInputSystem;
class CRenderSystem;
} // namespace qelcore
namespace qelfile
{
class CFileSystem;
}
namespace qelvideo
{
class CVideoPlayer;
}

namespace qelgame
{
struct SInitInfoFont;
class CGameSoundSystem;
class CModelAnimationManager;
class CTextManager;
class CParticleEmiterStateManager;
class CScriptFunctions;

// Which backends a core builds. The default is what the game runs on; tests choose the others. The game
// itself never chooses.
struct SCoreOptions
{
    enum class EVideoDriver
    {
        System,   // SDL's default video driver: a real window
        Offscreen // SDL's offscreen driver: real pixels through EGL, no display
    };
    enum class EAudioDriver
    {
        System, // the default sound device
        Null    // SDL's dummy audio and OpenAL Soft's null driver: everything runs, nothing is heard
    };

    EVideoDriver videoDriver = EVideoDriver::System;
    // The render system draws nothing and records every draw instead (no GPU context at all).
    bool nullRenderDevice = false;
    EAudioDriver audioDriver = EAudioDriver::System;
};

class CGameCore
{
public:
    // The real backends.
    CGameCore();
    explicit CGameCore(const SCoreOptions& options);
    CGameCore(const CGameCore&) = delete;
    CGameCore& operator=(const CGameCore&) = delete;
    ~CGameCore();

    // The last core constructed and not yet destroyed; null when none lives.
    static CGameCore* GetCurrent();

    const SCoreOptions& GetOptions() const { return mOptions; }

    qelcore::CWindowSystem* GetWindow() const { return mWindow; }
    qelcore::CInputSystem* GetInput() const { return mInput; }
    qelcore::CRenderSystem* GetRender() const { return mRender; }
    // A silent system when no sound device opened.
    CGameSoundSystem* GetSound() const { return mSound; }
    CModelAnimationManager* GetAnimModelManager() const { return mAnimModelManager; }
    CTextManager* GetTextManager() const { return mTextManager; }
    qelvideo::CVideoPlayer* GetVideoPlayer() const { return mVideoPlayer; }
    CParticleEmiterStateManager* GetParticleStateManager() const { return mParticleStateManager; }
    qelfile::CFileSystem* GetFileSystem() const { return mFileSystem; }
    CScriptFunctions* GetScript() const { return mScript; }

private:
    SCoreOptions mOptions;
    qelcore::CWindowSystem* mWindow = nullptr;
    qelcore::CInputSystem* mInput = nullptr;
    qelcore::CRenderSystem* mRender = nullptr;
    CGameSoundSystem* mSound = nullptr;
    CModelAnimationManager* mAnimModelManager = nullptr;
    CTextManager* mTextManager = nullptr;
    qelvideo::CVideoPlayer* mVideoPlayer = nullptr;
    CParticleEmiterStateManager* mParticleStateManager = nullptr;
    qelfile::CFileSystem* mFileSystem = nullptr;
    CScriptFunctions* mScript = nullptr;
};

// After every change of the 2D area or of the output size: the render system's wide factors are
// recomputed, then KW = back-buffer width / (kx * W) and KH = back-buffer height / (ky * H). Forms,
// labels and the cursor derive their pixel mappings from them. Without a core or render system the
// factors keep their values (1 before the first computation).
void CalculateInterfaceKoef(CGameCore* core);
// Back-buffer pixels per world unit, horizontally and vertically.
float GetKW();
float GetKH();
// The default font description: the render system's (LoadDefaultInitFont) through the current core,
// else the built-in defaults.
const SInitInfoFont& GetDefInitFont();
} // namespace qelgame
