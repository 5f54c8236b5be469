#pragma once
// The title screen and main menu. A start screen (logo, loader frame, a pulsing "click" text) waits
// for a click; the intro video then plays over the menu and fades out at the end of a fixed 11.7 s
// timeline, after which the panel and its buttons fade in with the ambient loops, the music, candles,
// sparks, glints, falling leaves and light rays. The menu greets the current player and hosts the
// small windows that open in front of it (play window, win notice, extras, the profile-file and
// no-sound notices).

#include "engine/render/Texture.h"
#include "src/interface/MenuWindow.h"

#include <memory>
#include <vector>

namespace qelgame
{
class CMouseCursor;
class CStaticObject3D;
class CVideoObject3D;
} // namespace qelgame
namespace ParticleEngine
{
class CParticleEffect;
}

class CMainMenu : public CMenuWindow
{
public:
    // The fixed end of the intro timeline.
    static constexpr float kIntroEnd = 11.7f;
    static constexpr int kMaxLeaves = 3;
    static constexpr int kMaxRays = 8;

    CMainMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    ~CMainMenu() override;

    using CMenuWindow::Load;
    // The form, the menu's own models, video and effects, and the leaves and rays of
    // "Data\Interface\main_menu_anim.xml" (optional). Negative when the form or the glint texture
    // "MM_Start_Screenline.tga" does not load.
    int Load(const wchar_t* path, int flags, void* data) override;
    // The form; the guide button never shows.
    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    // A visible window in front gets the update; otherwise the profile-file notice, then the form.
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int Load(int flags) override;
    int UnLoad(int flags) override;
    int Release(int flags) override;
    // Keeps the menu anchored to the bottom of a screen taller or shorter than 768 design units.
    int ReInit() override;

    // Back to the start of the start screen.
    virtual void ResetStartScreen();
    // One step of the timeline; 1 while it waits, 0 once it ran the menu's effects.
    virtual int UpdateStartScreen(float dt, qelgame::CMouseCursor* cursor);
    // Entering the main menu: the greeting, the win notice and the play window, the no-sound notice
    // on the first show. 1.
    int Show() override;
    // The form's state cleared (the commands' stand-in for a closing). 1.
    virtual int ResetState();
    // "NameUser" shows the current profile's name; "Privet" shows when there is one.
    virtual void UpdatePlayerName();

    int GetStartPhase() const { return mStartPhase; }
    float GetClickTime() const { return mClickTime; }
    float GetTimeline() const { return mTimeline; }
    int GetSoundStage() const { return mSoundStage; }
    float GetOffset() const { return mOffset; }
    float GetGlintTimer() const { return mGlintTimer; }
    // The chain drawn for the visible extra buttons: 0 none, 1 "S_cepi1", 2 "S_cepi2".
    int GetChainCount() const;
    bool HasChains() const { return mChain1 || mChain2; }
    bool HasGlintTexture() const { return mHasGlintTexture; }
    int GetEffectCount() const;
    // The falling-leaf and light-ray objects that loaded.
    int GetLeafObjectCount() const { return static_cast<int>(mLeaves.size()); }
    int GetRayObjectCount() const { return static_cast<int>(mRays.size()); }

private:
    using StaticPtr = std::unique_ptr<qelgame::CStaticObject3D>;
    using EffectPtr = std::unique_ptr<ParticleEngine::CParticleEffect>;

    StaticPtr LoadStatic(const wchar_t* mesh);
    EffectPtr LoadParticles(const wchar_t* path);
    void LoadAnimation();
    // Every owned object, each once.
    template <typename Fn> void ForEachOwned(Fn fn);
    void RunEffects(float dt);
    void RenderGlint();
    void UpdateProfileFileNotice(float dt, qelgame::CMouseCursor* cursor, bool& handled);

    std::unique_ptr<qelgame::CVideoObject3D> mVideo;
    StaticPtr mBack, mBackOverlay, mStartScreen, mStartOverlay, mStartLogo, mLogo, mLogoGlint;
    StaticPtr mLoaderFrame, mLoaderMask, mLoaderBar, mChain1, mChain2, mClickText;
    EffectPtr mCandles, mGlints, mSparks;
    // Play, options, exit, change player.
    EffectPtr mButtonEffects[4];
    std::vector<std::unique_ptr<qelgame::CBaseGeometryObject>> mLeaves, mRays;
    qelcore::CTexture mGlintTexture;
    bool mHasGlintTexture = false;

    int mStartPhase = 1;
    float mClickTime = 0.0f;
    float mFadeTime = 0.0f;
    float mTimeline = 0.0f;
    int mSkipFrame = 0;
    int mSoundStage = 0;
    int mVideoStopped = 1;
    int mFirstShow = 1;
    float mGlintTimer = 1.5f;
    float mOffset = 0.0f;
    float mPreviousOffset = 0.0f;
};

extern CMainMenu* mMainMenu;
