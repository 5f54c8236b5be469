/*
 * Fades the play window in and out and turns its button clicks into a requested game state. Show
 * and Close only set the direction and zero the phase; Update then steps Animate each frame, and
 * clicks are read once the fade has come to rest. The profile's StoryRoute decides whether a click
 * starts a line or opens the warning, which then takes over Update and is drawn last. LoadProperty
 * has to run before Show, as it finds the children and creates the effect.
 */
#include "src/interface/PlayMenu.h"

#include "engine/particles/ParticleEffect.h"
#include "src/interface/ChildClick.h"
#include "src/interface/InterfaceSound.h"
#include "src/interface/WarningMenu.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/GameState.h"

#include <cmath>
#include <numbers>

CPlayMenu* mPlayMenu = nullptr;

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kLockedAlpha = 0.55f;
constexpr int kNoStory = 0;
constexpr int kMainStory = 1;
constexpr int kBonusChapter = 2;

void ShowChild(qelgame::CGUIBaseObject* child, bool shown)
{
    if (child)
        child->SetVisible(shown ? 1 : 0);
}

void OpenWarning()
{
    if (mWarningMenu)
        mWarningMenu->Show();
}
} // namespace

CPlayMenu::CPlayMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CMenuWindow(core, parent) {}

// Inside a destructor the call resolves to this class's Release, so the effect goes before the
// base part is released.
CPlayMenu::~CPlayMenu()
{
    Release(0);
}

int CPlayMenu::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    const bool ok = result >= 0;
    mMainStory = ok ? GetChild(L"B1") : nullptr;
    mBonus = ok ? GetChild(L"B2") : nullptr;
    mClose = ok ? GetChild(L"B3") : nullptr;
    mBonusImage = ok ? GetChild(L"Bonus_image_def") : nullptr;
    mBonusOpen = ok ? GetChild(L"L_igratBonus") : nullptr;
    mBonusLocked = ok ? GetChild(L"L_igratBonus_dis") : nullptr;
    mState = 0;
    mEffect = std::make_unique<ParticleEngine::CParticleEffect>(GetCore());
    // The shift is added to the position the effect was loaded with. If loading fails the pointer
    // is emptied, and the window works without an effect because every use tests it.
    if (mEffect->LoadEffect(L"Data\\Particles\\V_playWindowButton", 0, nullptr, 11))
        mEffect->SetPosition3D(mEffect->GetPosition3D() + qelmath::Vec3<float>{-10.0f, 0.0f, 10.0f});
    else
        mEffect.reset();
    SetVisible(0);
    return result;
}

int CPlayMenu::Release(int flags)
{
    mEffect.reset();
    return CMenuWindow::Release(flags);
}

void CPlayMenu::Apply(float shown)
{
    SetAlpha(shown);
    if (mEffect && mEffectShown)
        mEffect->SetAlpha(shown);
    // The locked label keeps 0.55 of the window's opacity during the fade: half open, it gets 0.55
    // * 0.5 = 0.275.
    if (mBonusLocked)
        mBonusLocked->SetAlpha(kLockedAlpha * shown);
}

// The phase runs from 0 to pi, at 5 per second when opening (about 0.63 s) and 7 when closing
// (about 0.45 s). The shifted sine turns it into an eased 0 to 1: phase pi/2 gives 0.5. Closing
// applies the same curve reversed.
int CPlayMenu::Animate(float dt)
{
    if (mState != 1 && mState != -1)
    {
        mState = 0;
        return 0;
    }
    const bool opening = mState == 1;
    mPhase += (opening ? 5.0f : 7.0f) * dt;
    float e = (std::sin(mPhase - kPi / 2) + 1.0f) / 2.0f;
    const bool done = mPhase >= kPi;
    // Past pi the sine falls again, so a long frame must be pinned to the end: a phase of 5 would
    // otherwise give about 0.36.
    if (done)
        e = 1.0f;
    Apply(opening ? e : 1.0f - e);
    if (done)
    {
        mState = 0;
        SetRender2D(1);
        if (!opening)
            SetVisible(0);
    }
    return 0;
}

int CPlayMenu::Show()
{
    SetVisible(1);
    ClearState();
    mPhase = 0.0f;
    mState = 1;
    PlayInterfaceSound(GetCore(), L"I_Otkrytie_okna");
    const bool unlocked = mCurrentProfile.BonusOpen != 0;
    if (mBonus)
        mBonus->Enable(unlocked ? 1 : 0);
    ShowChild(mBonusImage, unlocked);
    ShowChild(mBonusOpen, unlocked);
    ShowChild(mBonusLocked, !unlocked);
    mEffectShown = false;
    // The first visit after the main story was completed, once.
    if (mCurrentProfile.StoryCompletions == 1)
    {
        mEffectShown = true;
        mCurrentProfile.StoryCompletions = 2;
        if (mEffect)
            mEffect->Start(1);
    }
    // A zero step applies opacity 0 at once, to the effect too, so mEffectShown has to be settled
    // before it.
    Animate(0.0f);
    return 1;
}

int CPlayMenu::Close()
{
    ClearState();
    mPhase = 0.0f;
    mState = -1;
    PlayInterfaceSound(GetCore(), L"I_Zakrytie_okna");
    return 1;
}

int CPlayMenu::Update(float dt, qelgame::CMouseCursor* cursor)
{
    if (!GetVisible())
        return 0;
    // While the warning is up, the window's own fade, effect and buttons stand still.
    if (mWarningMenu && mWarningMenu->GetVisible())
        return mWarningMenu->Update(dt, cursor);
    if (mEffect && mEffectShown)
        mEffect->Update(dt, cursor);
    if (mState != 0)
    {
        Animate(dt);
        return 0;
    }
    const int route = mCurrentProfile.StoryRoute;
    if (UpdateChildClicked(mMainStory, dt, cursor))
    {
        if (route == kBonusChapter)
            OpenWarning();
        else if (route == kNoStory || route == kMainStory)
        {
            mNewGameState = GS_IN_GAME;
            mCurrentProfile.StoryRoute = kMainStory;
        }
    }
    else if (UpdateChildClicked(mBonus, dt, cursor))
    {
        if (route == kBonusChapter)
            mNewGameState = GS_IN_GAME;
        else if (route == kNoStory)
        {
            // The reset comes first, so the route and step written below hold whatever it does to
            // the profile.
            mCurrentProfile.ResetProgress();
            mNewGameState = GS_IN_GAME;
            mCurrentProfile.StoryRoute = kBonusChapter;
            mCurrentProfile.NameStep = L"Step_004";
        }
        else if (route == kMainStory)
            OpenWarning();
    }
    else if (UpdateChildClicked(mClose, dt, cursor))
        Close();
    return 0;
}

int CPlayMenu::Render()
{
    if (!GetVisible())
        return 0;
    CMenuWindow::Render();
    if (mEffect && mEffectShown)
        mEffect->Render();
    if (mWarningMenu && mWarningMenu->GetVisible())
        mWarningMenu->Render();
    return 0;
}
