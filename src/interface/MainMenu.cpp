/*
 * Runs the click-to-start screen, the intro video and the main menu that appears from under them.
 * Load creates the graphics, ResetStartScreen rewinds the sequence, and UpdateStartScreen moves it
 * on along one clock, mTimeline, from which Render works out the alpha of the logo, panel and
 * video. The buttons call free functions that find the menu through mMainMenu and ask for another
 * screen by writing mNewGameState. Update gives the frame to a visible window in front before the
 * menu's own form sees it. Missing meshes, effects or video leave null pointers, which the drawing
 * and updating code skips.
 */
#include "src/interface/MainMenu.h"

#include "engine/base/Result.h"
#include "engine/base/StringUtil.h"
#include "engine/core/GameCore.h"
#include "engine/gui/GUILabel.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/platform/DesktopServices.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/D3DCompat.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "engine/video/VideoObject3D.h"
#include "engine/xml/TiXmlDocument.h"
#include "src/interface/ExtrasMenuExt.h"
#include "src/interface/MenuSounds.h"
#include "src/interface/NoSoundMenu.h"
#include "src/interface/PlayMenu.h"
#include "src/interface/UserDestroyMenu.h"
#include "src/interface/WinMenu.h"
#include "src/objects/ROListopad.h"
#include "src/objects/ROLuchi.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/shell/AppConfig.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameLog.h"
#include "src/shell/GameState.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CMainMenu* mMainMenu = nullptr;

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float T = CMainMenu::kIntroEnd;
constexpr const wchar_t* kModelFile = L"V_MM.QELM";
constexpr int kModelFlags = 11;

// The buttons with an effect of their own, in the order of mButtonEffects.
struct SButtonEffect
{
    const wchar_t* button;
    const wchar_t* effect;
};
// Row i names the effect held in mButtonEffects[i] and the button that switches it on. The loops
// in Load and Render run to a literal 4, and other methods list the four effects by index, so a
// new row means changing those too.
constexpr SButtonEffect kButtonEffects[] = {
    {L"B_play", L"Data\\Particles\\V_MM_playButton"},
    {L"B_options", L"Data\\Particles\\V_MM_optionsButton"},
    {L"B_quit", L"Data\\Particles\\V_MM_exitButton"},
    {L"B_changePlayer", L"Data\\Particles\\V_MM_changePlayerButton"},
};
// What the vertical offset moves besides the effects, chains and rays.
constexpr const wchar_t* kAnchored[] = {L"Panel",          L"B_play",    L"B_moregames",
                                        L"B_extras",       L"B_options", L"B_quit",
                                        L"B_changePlayer", L"B_guide",   L"NameUser"};
// What fades in with the panel besides the chains.
constexpr const wchar_t* kFadedIn[] = {L"Panel",    L"B_options",   L"B_play",  L"B_quit",  L"B_changePlayer",
                                       L"B_extras", L"B_moregames", L"B_guide", L"NameUser"};
// The extra buttons that hang on the chains.
constexpr const wchar_t* kChained[] = {L"B_extras", L"B_moregames", L"B_guide"};

void MainBCPlay()
{
    if (mMainMenu)
        mMainMenu->ResetState();
    // An empty name means there is no player yet, so name entry comes before the play window.
    if (mCurrentProfile.Name.empty())
        mNewGameState = GS_USER_NAME_FIRST;
    else if (mPlayMenu)
        mPlayMenu->Show();
}

void MainBCChange()
{
    if (mMainMenu)
        mMainMenu->ResetState();
    mNewGameState = mCurrentProfile.Name.empty() ? GS_USER_NAME_NEW : GS_USER_MENU;
}

void MainBCOptions()
{
    if (mMainMenu)
        mMainMenu->ResetState();
    mReturnState = GS_MAIN_MENU;
    mNewGameState = GS_OPTIONS;
}

void MainBCExtras()
{
    if (mExtrasMenuExt)
        mExtrasMenuExt->Show(0);
}

void MainBCMoreGames() {}

void MainBCGuide()
{
    // http and https links only, handed to the desktop's opener without a shell.
    if (!mAppConfig.IsGuideUrlEmpty())
        qelcore::platform::OpenUrl(mAppConfig.GetGuideUrl().c_str());
}

void MainBCExit()
{
    if (mMainMenu)
        mMainMenu->ResetState();
    mExitRequest = 2;
}

bool Visible(const qelgame::CBaseObject* window)
{
    // Null counts as hidden, so callers can pass a window that was never created.
    return window && window->GetVisible();
}

// The profile-file notice, opened with the file's name up to its first ".".
void OpenProfileFileNotice(const std::wstring& file)
{
    if (mUserDestroyMenu)
        mUserDestroyMenu->Show(file);
}
} // namespace

CMainMenu::CMainMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CMenuWindow(core, parent)
{
    AddCommand(L"MainBCPlay", &MainBCPlay);
    AddCommand(L"MainBCChange", &MainBCChange);
    AddCommand(L"MainBCOptions", &MainBCOptions);
    AddCommand(L"MainBCExtras", &MainBCExtras);
    AddCommand(L"MainBCMoreGames", &MainBCMoreGames);
    AddCommand(L"MainBCGuide", &MainBCGuide);
    AddCommand(L"MainBCExit", &MainBCExit);
}

CMainMenu::~CMainMenu()
{
    // Inside a destructor this call resolves to this class's own Release, even if the object was
    // of a derived class.
    Release(0);
}

CMainMenu::StaticPtr CMainMenu::LoadStatic(const wchar_t* mesh)
{
    auto object = std::make_unique<qelgame::CStaticObject3D>(GetCore());
    // A mesh that fails to load is freed on return and reported as null, which leaves out only its
    // own layer.
    if (!object->LoadModel(kModelFile, mesh, kModelFlags, nullptr))
        return nullptr;
    object->SetRender2D(1);
    return object;
}

CMainMenu::EffectPtr CMainMenu::LoadParticles(const wchar_t* path)
{
    auto effect = std::make_unique<ParticleEngine::CParticleEffect>(GetCore());
    if (!effect->LoadEffect(path, 1, nullptr, kModelFlags))
        return nullptr;
    effect->SetRender2D(1);
    return effect;
}

// Visits the owned graphics that exist, whatever their kind, so fn has to accept their common
// base. Loading and unloading by flags both go through here: a new member must be added to these
// lists, and to those in Release. Leaves and rays need no null test because LoadAnimation stores
// only objects that loaded.
template <typename Fn> void CMainMenu::ForEachOwned(Fn fn)
{
    for (StaticPtr* s :
         {&mBack, &mBackOverlay, &mStartScreen, &mStartOverlay, &mStartLogo, &mLogo, &mLogoGlint,
          &mLoaderFrame, &mLoaderMask, &mLoaderBar, &mChain1, &mChain2, &mClickText})
        if (*s)
            fn(**s);
    for (EffectPtr* e : {&mCandles, &mGlints, &mSparks, &mButtonEffects[0], &mButtonEffects[1],
                         &mButtonEffects[2], &mButtonEffects[3]})
        if (*e)
            fn(**e);
    for (auto& o : mLeaves)
        fn(*o);
    for (auto& o : mRays)
        fn(*o);
    if (mVideo)
        fn(*mVideo);
}

int CMainMenu::Load(const wchar_t* path, int flags, void* data)
{
    // Drops the graphics of an earlier load first, so calling Load again starts from empty lists.
    Release(0);
    const int result = CMenuWindow::Load(path, flags, data);

    mVideo = std::make_unique<qelgame::CVideoObject3D>(GetCore());
    // Without the clip the timeline still runs, so the menu appears after the same wait.
    if (!mVideo->CreateClip(static_cast<int>(mGraphicsWidth), static_cast<int>(mGraphicsHeight), L"V_MM",
                            L"V_MM.ogv", kModelFlags))
        mVideo.reset();
    else
        mVideo->SetRender2D(0);
    mBack = LoadStatic(L"S_MM_Back");
    mBackOverlay = LoadStatic(L"WS_MM_Back");
    mStartScreen = LoadStatic(L"S_startscreen");
    mStartOverlay = LoadStatic(L"WS_startscreen");
    // The start screen and the menu use the same logo mesh through separate objects, because they
    // fade at different times and the start screen's copy is unloaded once that screen has gone.
    mStartLogo = LoadStatic(L"S_logo2KV");
    mLogo = LoadStatic(L"S_logo2KV");
    mLogoGlint = LoadStatic(L"S_logo2BlikKV");
    if (mLogoGlint)
    {
        // The glint pass draws in 3D only.
        mLogoGlint->SetRender2D(0);
        if (mRenderSys)
        {
            qelcore::CMesh* mesh = mLogoGlint->GetMesh();
            const int id = mRenderSys->GetRenderSetingID(L"MT_TEXTURE_ALPHA_SMOOTH_SECONDTEX_MULTALPHA");
            // Every submesh gets the setting with a second texture; RenderGlint binds that texture
            // to stage 1 before it draws.
            for (int i = 0; i < mesh->GetSubMeshCount(); ++i)
                mesh->SetRenderSeting(i, id);
        }
    }
    mLoaderFrame = LoadStatic(L"S_loader_karkas");
    mLoaderMask = LoadStatic(L"Alpha_loader_shkala");
    mLoaderBar = LoadStatic(L"S_loader_shkala");

    // Without the animation file only the leaves and rays are missing.
    LoadAnimation();

    mChain1 = LoadStatic(L"S_cepi1");
    mChain2 = LoadStatic(L"S_cepi2");
    mCandles = LoadParticles(L"Data\\Particles\\V_MM_svechi");
    mGlints = LoadParticles(L"Data\\Particles\\V_MM_bliki");
    mSparks = LoadParticles(L"Data\\Particles\\V_MM_iskri");
    mClickText = LoadStatic(L"S_textClick");
    if (mClickText)
        mClickText->SetRender2D(0);

    // Without a render system (the shell's headless tests) there is nothing to draw it with.
    mHasGlintTexture =
        mRenderSys && mRenderSys->LoadTexture(L"MM_Start_Screenline.tga", mGlintTexture, 1, 0) >= 0;
    // Unlike the meshes and effects, this texture is required once there is a render system.
    // Failing here also skips the button effects and the placement in ReInit.
    if (mRenderSys && !mHasGlintTexture)
    {
        GAME_LOG_ERROR(L"Start_Screen_line.tga");
        return E_FAIL;
    }
    for (int i = 0; i < 4; ++i)
        mButtonEffects[i] = LoadParticles(kButtonEffects[i].effect);
    // Comes last because it shifts the chains, rays and button effects, which must exist by then.
    ReInit();
    return result;
}

void CMainMenu::LoadAnimation()
{
    TiXmlDocument doc(L"Data\\Interface\\main_menu_anim.xml");
    if (!doc.LoadFile())
        return;
    TiXmlElement* objects = doc.RootElement();
    // The root may be the Objects element itself or a parent that holds it; the name is compared
    // without regard to ASCII case.
    if (objects && qelcore::StrICmpAscii(objects->Value(), "Objects") != 0)
        objects = objects->FirstChildElementUpper("Objects");
    if (!objects)
        return;
    // Appends up to most objects made from the elements of one name. An element without
    // Properties, or one whose object fails to load, is skipped and does not use up the limit,
    // since the count is taken from what was stored.
    auto read = [&](const char* name, int most, auto make, auto& into)
    {
        for (TiXmlElement* e = objects->IterateChildrenElementUpper(name, nullptr);
             e && static_cast<int>(into.size()) < most; e = objects->IterateChildrenElementUpper(name, e))
        {
            TiXmlElement* properties = e->FirstChildElementUpper("Properties");
            if (!properties)
                continue;
            std::unique_ptr<qelgame::CBaseGeometryObject> object(make());
            if (object->Load(properties, kModelFile, kModelFlags, nullptr) >= 0)
                into.push_back(std::move(object));
        }
    };
    read(
        "Puh", kMaxLeaves, [&] { return new CROListopad(GetCore()); }, mLeaves);
    read(
        "Blick", kMaxRays, [&] { return new CROLuchi(GetCore()); }, mRays);
}

int CMainMenu::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    if (result < 0)
        return result;
    // A hidden button is not counted by GetChainCount, so the guide takes no part in choosing the
    // chains unless it is shown later.
    if (qelgame::CGUIBaseObject* guide = GetChild(L"B_guide"))
    {
        guide->SetVisible(0);
        guide->Enable(0);
    }
    return result;
}

int CMainMenu::ReInit()
{
    const float koefY = mRenderSys ? mRenderSys->GetWideKoefY() : 1.0f;
    const float visible = std::min(mGraphicsHeight, koefY * mHeight2D);
    // Half of what the visible height lacks against 768: a visible height of 768 gives 0, 600
    // gives 84 and 900 gives -66.
    mOffset = (visible - 768.0f) * -0.5f;
    // Positions are moved by a difference, not set, so only the change since the last call may be
    // applied. Going from an offset of 84 back to 0 moves everything by -84, and a repeated call
    // with the same size moves nothing.
    const float delta = mOffset - mPreviousOffset;
    mPreviousOffset = mOffset;
    if (delta != 0.0f)
    {
        for (const wchar_t* name : kAnchored)
            if (qelgame::CGUIBaseObject* child = GetChild(name))
                child->AddPositionZ3D(delta);
        for (EffectPtr& e : mButtonEffects)
            if (e)
                e->AddPositionZ3D(delta);
        for (StaticPtr* chain : {&mChain1, &mChain2})
            if (*chain)
                (*chain)->AddPositionZ3D(delta);
        for (auto& ray : mRays)
            ray->AddPositionZ3D(delta);
    }
    return CMenuWindow::ReInit();
}

void CMainMenu::ResetStartScreen()
{
    if (qelgame::CGUIBaseObject* more = GetChild(L"B_moregames"))
    {
        more->SetVisible(0);
        more->Enable(0);
    }
    mTimeline = 0.0f;
    if (mVideo)
        mVideo->SetAlpha(1.0f);
    mClickTime = 0.0f;
    mStartPhase = 1;
    mSkipFrame = 0;
    // RunEffects lowers this by 0.2 a second and the glint is drawn below 1, so the first glint
    // comes 2.5 seconds after the effects start running.
    mGlintTimer = 1.5f;
    mFadeTime = 0.0f;
}

// Returns 1 while the start sequence holds the screen and 0 once the timeline is within three
// seconds of T or past it. It calls itself when the player skips the video.
int CMainMenu::UpdateStartScreen(float dt, qelgame::CMouseCursor* cursor)
{
    if (Visible(mNoSoundMenu))
    {
        mNoSoundMenu->Update(dt, cursor);
        return 1;
    }
    // The frame after the video starts counts as zero time, so a delay in starting the clip does
    // not push the timeline ahead.
    if (mSkipFrame)
    {
        mSkipFrame = 0;
        dt = 0.0f;
    }
    qelcore::CInputSystem* input = GetCore() ? GetCore()->GetInput() : nullptr;
    // No cursor: the screen behind a window runs on without input.
    const bool pressed = cursor && input && input->IsButton(0, 1);
    // Phase 1 waits for a click with the timeline standing still. Only mClickTime runs; it makes
    // Render's click text pulse and keeps clicks in the first half second from counting.
    if (mStartPhase == 1)
    {
        mClickTime += dt;
        if (pressed && mClickTime > 0.5f)
        {
            mStartPhase = 2;
            if (mVideo)
            {
                mVideo->Play(0.0f);
                PlayMenuSound(GetCore(), L"V_MM", 0.0f, 1);
                mSkipFrame = 1;
            }
        }
        return 1;
    }
    if (mTimeline < T)
    {
        if (mVideo)
            mVideo->Update(dt, cursor);
        // Only a player with a profile name can skip the video; without one it plays to the end.
        if (!mCurrentProfile.Name.empty() && pressed)
        {
            // Cleared so that the first of the steps below stops the clip.
            mVideoStopped = 0;
            mTimeline = T + 1.0f;
            StopMenuSound(GetCore(), L"V_MM", 1.0f);
            int result = 0;
            // Ten steps of 0.1 take the timeline from T + 1 to about T + 2, where the panel is
            // already two thirds opaque. They also give the start screen another second of fading
            // and let both sound stages pass, since these advance by one per call. The null cursor
            // keeps the click that skipped the video from being read again.
            for (int i = 0; i < 10; ++i)
                result = UpdateStartScreen(0.1f, nullptr);
            return result;
        }
    }
    if (mStartPhase == 2)
    {
        mFadeTime += dt;
        // The fade lasts one second from the click. After that, phase 0 stops Render from drawing
        // these meshes, so they can be unloaded.
        if (mFadeTime > 1.0f)
        {
            mStartPhase = 0;
            for (StaticPtr* s :
                 {&mStartScreen, &mStartOverlay, &mStartLogo, &mLoaderFrame, &mLoaderMask, &mLoaderBar})
                if (*s)
                    (*s)->UnLoad(2);
        }
    }
    mTimeline += dt;
    // Ambience and music start in successive calls, from half a second before T. Show sets the
    // stage back to 0, so both start again each time the menu is shown. A pending switch into the
    // game holds them back.
    if (mTimeline > T - 0.5f && mNewGameState != GS_IN_GAME)
    {
        if (mSoundStage == 0)
        {
            StartMainMenuAmbience(GetCore());
            mSoundStage = 1;
        }
        else if (mSoundStage == 1)
        {
            StartMainMenuMusic(GetCore());
            mSoundStage = 2;
        }
    }
    if (mVideoStopped == 0 && mTimeline > T)
    {
        if (mVideo)
            mVideo->Stop(0);
        mVideoStopped = 1;
    }
    if (mTimeline <= T - 3.0f)
        return 1;
    RunEffects(dt);
    return 0;
}

void CMainMenu::RunEffects(float dt)
{
    // Each sweep takes 5 seconds, while the timer falls from 1 to 0. The restart value adds a
    // pause before the next one: if RandomFloat gives 0.5, the timer restarts at 1.6 and the glint
    // stays away for 3 seconds.
    mGlintTimer -= 0.2f * dt;
    if (mGlintTimer < 0.0f)
        mGlintTimer = 1.0f + 1.2f * RandomFloat();
    for (EffectPtr& e : mButtonEffects)
        if (e)
            e->Update(dt, nullptr);
    for (auto& o : mLeaves)
        o->Update(dt, nullptr);
    for (auto& o : mRays)
        o->Update(dt, nullptr);
    for (EffectPtr* e : {&mCandles, &mGlints, &mSparks})
        if (*e)
            (*e)->Update(dt, nullptr);
}

int CMainMenu::GetChainCount() const
{
    int visible = 0;
    for (const wchar_t* name : kChained)
        if (const qelgame::CGUIBaseObject* child = GetChild(name); child && child->GetVisible())
            ++visible;
    // There are chain meshes for one and for two hanging buttons only, so three visible buttons
    // give 0, just as none do.
    return visible == 1 || visible == 2 ? visible : 0;
}

int CMainMenu::GetEffectCount() const
{
    int count = 0;
    for (const EffectPtr* e : {&mCandles, &mGlints, &mSparks, &mButtonEffects[0], &mButtonEffects[1],
                               &mButtonEffects[2], &mButtonEffects[3]})
        count += *e ? 1 : 0;
    return count;
}

void CMainMenu::RenderGlint()
{
    if (!mLogoGlint || !mRenderSys || !mHasGlintTexture || mGlintTimer >= 1.0f)
        return;
    qelcore::CRenderSystem& rs = *mRenderSys;
    qelmath::Mat4<float> sweep = qelmath::Mat4<float>::Identity();
    sweep.m[0][0] = 0.5f;
    // Together with the 0.5 above, this turns a texture coordinate u into 0.5 * u + mGlintTimer.
    // At 0.6 the mesh shows the range 0.6 to 1.1, and as the timer falls the streak slides across
    // the logo.
    sweep.m[2][0] = mGlintTimer;
    rs.SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, 2);
    rs.SetTransform(17, sweep);
    rs.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    rs.SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, 2);
    rs.BindTexture(1, mGlintTexture);
    for (int i = 0; i < 3; ++i)
        mLogoGlint->Render();
    rs.SetTransform(16, qelmath::Mat4<float>::Identity());
    rs.SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, 0);
    rs.SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, 1);
}

int CMainMenu::Render()
{
    if (!GetVisible())
        return 0;
    const float t = mTimeline;
    // Seconds since one second before T. The logo fades in while s goes from 0 to 1, ending just
    // as the video has faded out.
    const float s = t - (T - 1.0f);
    for (StaticPtr* o : {&mBack, &mBackOverlay})
        if (*o)
            (*o)->Render();
    for (EffectPtr* e : {&mCandles, &mGlints, &mSparks})
        if (*e)
            (*e)->Render();
    for (auto& o : mLeaves)
        o->Render();

    if (mLogo && s > 0.0f)
    {
        mLogo->SetAlpha(std::min(s, 1.0f));
        mLogo->Render();
        // In the second after T the logo flashes once: the overlay follows half a sine wave, so at
        // s = 1.5 it is sin(pi / 2) = 1, and it is back near 0 when s reaches 2.
        if (s - 1.0f > 0.0f && s - 1.0f < 1.0f)
            mLogo->RenderAsOverlay(std::sin(kPi * (s - 1.0f)));
    }
    RenderGlint();

    if (GetChild(L"Panel"))
    {
        // Stays 0 until T + 1, then rises to 1 over 1.5 seconds: at T + 1.75 it is 0.5, and from T
        // + 2.5 on it is 1.
        const float a = 1.0f - std::clamp(1.0f - (t - (T + 1.0f)) / 1.5f, 0.0f, 1.0f);
        for (const wchar_t* name : kFadedIn)
            if (qelgame::CGUIBaseObject* child = GetChild(name))
                child->SetAlpha(a);
        for (StaticPtr* chain : {&mChain1, &mChain2})
            if (*chain)
                (*chain)->SetAlpha(a);
        for (int i = 0; i < 4; ++i)
        {
            // An effect runs only while its button is active, and a missing button turns it off.
            const qelgame::CGUIBaseObject* button = GetChild(kButtonEffects[i].button);
            if (mButtonEffects[i])
                mButtonEffects[i]->SetActive(button && button->GetActive());
        }
    }
    const int chains = GetChainCount();
    if (chains == 1 && mChain1)
        mChain1->Render();
    else if (chains == 2 && mChain2)
        mChain2->Render();

    // The form draws after the chains so that the buttons cover them, and before the rays and
    // button effects, which lie on top.
    CMenuWindow::Render();

    for (auto& o : mRays)
        o->Render();
    for (EffectPtr& e : mButtonEffects)
        if (e)
            e->Render();

    // The video covers the menu drawn so far and uncovers it during the last second before T: at T
    // - 0.25 its alpha is 0.25.
    if (mVideo && t < T)
    {
        mVideo->SetAlpha(std::clamp(T - t, 0.0f, 1.0f));
        mVideo->Render();
    }

    if (mStartPhase != 0)
    {
        // Full until the click, because mFadeTime runs only from phase 2 on; then it falls to 0 in
        // one second, showing the video underneath.
        const float b = std::max(1.0f - mFadeTime, 0.0f);
        for (StaticPtr* o :
             {&mStartScreen, &mStartOverlay, &mStartLogo, &mLoaderFrame, &mLoaderMask, &mLoaderBar})
            if (*o)
            {
                (*o)->SetAlpha(b);
                (*o)->Render();
            }
        if (mClickText)
        {
            // The text swells only while the sine is above 0.5, by at most (1 - 0.5) * 0.4 = 0.2,
            // and rests at its normal size for the other two thirds of each cycle. mClickTime
            // stops at the click, so the size holds still during the fade out.
            const float p = std::max((std::sin(3.0f * mClickTime) - 0.5f) * 2.0f * 0.2f, 0.0f);
            mClickText->SetScaleX(1.0f + p);
            mClickText->SetScaleZ(1.0f + p);
            mClickText->SetAlpha(std::min(mClickTime, 1.0f) * b);
            mClickText->Render();
        }
    }

    // Windows are drawn last so that they cover the menu and the start screen.
    if (Visible(mExtrasMenuExt))
        mExtrasMenuExt->Render();
    if (Visible(mPlayMenu))
        mPlayMenu->Render();
    if (Visible(mWinMenu) && t > 11.2f)
        mWinMenu->Render();
    if (Visible(mUserDestroyMenu))
        mUserDestroyMenu->Render();
    if (Visible(mNoSoundMenu))
        mNoSoundMenu->Render();
    return 0;
}

void CMainMenu::UpdateProfileFileNotice(float dt, qelgame::CMouseCursor* cursor, bool& handled)
{
    handled = false;
    if (Visible(mUserDestroyMenu))
    {
        mUserDestroyMenu->Update(dt, cursor);
        // The file is deleted on the frame in which the notice closes itself. If more bad files
        // remain, the next call opens a notice for the new first one, so they are dealt with one
        // at a time.
        if (!mUserDestroyMenu->GetVisible() && mUserProfiles)
            mUserProfiles->DeleteFirstBadFile();
        handled = true;
        return;
    }
    if (mUserProfiles && mUserProfiles->HasBadFiles())
        OpenProfileFileNotice(mUserProfiles->GetFirstBadFile());
}

int CMainMenu::Update(float dt, qelgame::CMouseCursor* cursor)
{
    // The first visible window takes the whole frame and the menu's buttons get nothing. The win
    // window stands before the play window because Show can open both: play waits until win is
    // closed, as it also lies beneath it in Render.
    for (CMenuWindow* front : {static_cast<CMenuWindow*>(mExtrasMenuExt), static_cast<CMenuWindow*>(mWinMenu),
                               static_cast<CMenuWindow*>(mPlayMenu)})
        if (Visible(front))
        {
            front->Update(dt, cursor);
            return 0;
        }
    bool handled = false;
    UpdateProfileFileNotice(dt, cursor, handled);
    if (handled)
        return 0;
    // The qualified name calls the form's Update directly, past any override in CMenuWindow.
    return qelgame::CGUIForm::Update(dt, cursor);
}

int CMainMenu::Show()
{
    CMenuWindow::Show();
    UpdatePlayerName();
    if (mPlayMenu)
        mPlayMenu->SetVisible(0);
    // Applies to exactly one completion; with none, or with two or more, neither window is opened
    // here.
    if (mCurrentProfile.StoryCompletions == 1)
    {
        if (mWinMenu)
            mWinMenu->Show();
        if (mPlayMenu)
            mPlayMenu->Show();
    }
    mSoundStage = 0;
    // The missing sound device is reported at the first Show only. The flag is cleared below
    // whether or not the notice was needed.
    if (mFirstShow && mNoSoundMenu)
    {
        qelgame::CGameSoundSystem* sound = GetCore() ? GetCore()->GetSound() : nullptr;
        if (sound && sound->IsNoSoundDevice())
            mNoSoundMenu->Show();
    }
    mFirstShow = 0;
    return 1;
}

int CMainMenu::ResetState()
{
    ClearState();
    return 1;
}

void CMainMenu::UpdatePlayerName()
{
    // The cast gives null when the child is missing or is not a label, and the name is then left
    // out.
    if (auto* name = dynamic_cast<qelgame::CGUILabel*>(GetChild(L"NameUser")))
        name->SetText(mCurrentProfile.Name);
    if (qelgame::CGUIBaseObject* greeting = GetChild(L"Privet"))
        greeting->SetVisible(mCurrentProfile.Name.empty() ? 0 : 1);
}

int CMainMenu::Load(int flags)
{
    // This overload acts on graphics that already exist; the one that takes a path creates them.
    ForEachOwned([&](qelgame::CBaseGeometryObject& o) { o.Load(flags); });
    return CMenuWindow::Load(flags);
}

int CMainMenu::UnLoad(int flags)
{
    ForEachOwned([&](qelgame::CBaseGeometryObject& o) { o.UnLoad(flags); });
    return CMenuWindow::UnLoad(flags);
}

// Can run repeatedly, as Load and the destructor both call it: resetting an empty pointer does
// nothing. The flags matter only to the base class.
int CMainMenu::Release(int flags)
{
    mVideo.reset();
    for (StaticPtr* s :
         {&mBack, &mBackOverlay, &mStartScreen, &mStartOverlay, &mStartLogo, &mLogo, &mLogoGlint,
          &mLoaderFrame, &mLoaderMask, &mLoaderBar, &mChain1, &mChain2, &mClickText})
        s->reset();
    for (EffectPtr* e : {&mCandles, &mGlints, &mSparks, &mButtonEffects[0], &mButtonEffects[1],
                         &mButtonEffects[2], &mButtonEffects[3]})
        e->reset();
    mLeaves.clear();
    mRays.clear();
    mGlintTexture = qelcore::CTexture();
    // Has to change together with the texture, because RenderGlint tests this flag and not the
    // texture itself.
    mHasGlintTexture = false;
    return CMenuWindow::Release(flags);
}
