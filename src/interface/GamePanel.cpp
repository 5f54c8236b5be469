/*
 * Runs and draws the in-game panel at the bottom of the screen: the inventory strip, the hint and
 * skip buttons with their recharge, the diary button, the dialog bars and the item window. SetMode
 * chooses the mode, and both Update and Render branch on it; the slide offset mSlideZ, computed in
 * Update, shifts most of what Render draws. Load reads the form, then the models, and ends with
 * ReInit, which fits them to the screen. An episode must be attached before Update or Render. The
 * recharge timers live in the player's profile, not in the panel.
 */
#include "src/interface/GamePanel.h"

#include "engine/base/Result.h"
#include "engine/base/StringUtil.h"
#include "engine/core/GameCore.h"
#include "engine/gui/DialogManager.h"
#include "engine/gui/GUILabel.h"
#include "engine/gui/TextManager.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "src/interface/Dnevnik.h"
#include "src/interface/HintMenu.h"
#include "src/interface/InterfaceSound.h"
#include "src/interface/PredmetMenu.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseLevel.h"
#include "src/shell/AppConfig.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameLog.h"
#include "src/shell/GameState.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cwchar>
#include <initializer_list>
#include <iterator>
#include <numbers>

CGamePanel* mGamePanel = nullptr;
qelmath::Vec3<float> CGamePanel::sHintSource{438.0f, 0.0f, -354.0f};

namespace
{
using Vec3 = qelmath::Vec3<float>;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr const wchar_t* kPanelModels = L"V_GP.qelm";
constexpr const wchar_t* kPanelHits = L"V_GP.qelt";

// Indexed by EPanelChild, so the names must follow the order of that enum; two swapped names would
// give each child the other's role. A name the form lacks binds null, which the drawing and moving
// code here skips.
const wchar_t* const kChildNames[GP_CHILD_COUNT] = {
    L"gp_podlojka",   L"gp_podlojka2",  L"gp_podlojka_niz", L"gp_left_side",
    L"gp_right_side", L"gp_verh",       L"BDnevnik",        L"BMap",
    L"BDnevnikClose", L"BRight",        L"BLeft",           L"BMenu",
    L"BHint",         L"BSkip",         L"BSkipDialog",     L"BStrategy",
    L"B_svitok",      L"B_svitokClose", L"LTextMiniGame",   L"LTextDialog",
    L"LOstalos",      L"LOstalosUse",   L"LInventory",      L"LTipsMiniGame",
    L"LWrail",        L"LWrail2",       L"L_MoveText"};

// The panel works without any child but these two, which the recharge shows and hides every frame.
constexpr EPanelChild kRequiredChildren[] = {GP_B_HINT, GP_B_SKIP};

// The buttons whose visibility every mode switch sets.
constexpr EPanelChild kModeButtons[] = {GP_B_SVITOK_CLOSE, GP_B_SVITOK, GP_B_STRATEGY, GP_B_MENU,
                                        GP_B_SKIP,         GP_B_MAP,    GP_B_DNEVNIK};

// Children that keep their distance to the screen's bottom edge (the rest keep theirs to the top).
constexpr EPanelChild kBottomChildren[] = {
    GP_LEFT_SIDE,       GP_RIGHT_SIDE,     GP_L_TEXT_DIALOG, GP_B_DNEVNIK, GP_B_MAP,
    GP_B_DNEVNIK_CLOSE, GP_B_MENU,         GP_B_HINT,        GP_B_SKIP,    GP_B_STRATEGY,
    GP_B_SVITOK,        GP_B_SVITOK_CLOSE, GP_B_RIGHT,       GP_B_LEFT};

struct SEffectFile
{
    const wchar_t* path;
    bool stopped;   // loaded, then stopped at once (it is started when needed)
    bool invisible; // starts with alpha 0 (it is faded in when needed)
};
// One row for each EPanelEffect in enum order, since LoadEffects uses the row's position as the
// index into mEffects. A path may stand in two rows; each row still gets an effect object of its
// own.
const SEffectFile kEffectFiles[GP_FX_COUNT] = {
    {L"Data\\Particles\\V_GP_dnevnikEffect", false, false},
    {L"Data\\Particles\\V_GP_hintEffect", false, false},
    {L"Data\\Particles\\V_GP_hintEffect", false, true},
    {L"Data\\Particles\\V_GP_hintVspishka", true, false},
    {L"Data\\Particles\\V_GP_effectSvechiHint", false, true},
    {L"Data\\Particles\\V_GP_effectSvechiPoBokam", false, false},
    {L"Data\\Particles\\V_GP_glazaVspishka", false, true},
    {L"Data\\Particles\\V_GP_svechiHintOff", true, false},
};
// The effects a display change clears.
constexpr EPanelEffect kClearedAtReInit[] = {
    GP_FX_DNEVNIK, GP_FX_HINT, GP_FX_HINT2, GP_FX_SVECHI_HINT, GP_FX_SVECHI_PO_BOKAM, GP_FX_GLAZA_VSPISHKA};

struct SModeName
{
    const wchar_t* name;
    int mode;
};
// Two names can lead to one mode: "minigame" and "minigame_extr" both give PANEL_MODE_MINIGAME,
// and SetMode looks at the name again to hide the buttons for the second.
const SModeName kModeNames[] = {{L"push", PANEL_MODE_PUSH},         {L"hog", PANEL_MODE_HOG},
                                {L"minigame", PANEL_MODE_MINIGAME}, {L"minigame_extr", PANEL_MODE_MINIGAME},
                                {L"dialog", PANEL_MODE_DIALOG},     {L"hpush", PANEL_MODE_HPUSH},
                                {L"hog2", PANEL_MODE_HOG2},         {L"dialog2", PANEL_MODE_DIALOG2}};

// Recharge times (hint, hog hint, skip) by difficulty; any other difficulty takes the last row.
struct SRechargeRow
{
    int difficulty;
    float hint, hogHint, skip;
};
constexpr SRechargeRow kRechargeTimes[] = {
    {1, 30.0f, 30.0f, 90.0f}, {2, 60.0f, 60.0f, 120.0f}, {0, 60.0f, 60.0f, 60.0f}};

bool InModes(int mode, std::initializer_list<int> modes)
{
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

// Takes the pointer by reference so that the member itself becomes null. Later draws then skip it,
// and a second release deletes nothing.
template <class T> void DeleteAndClear(T*& p)
{
    delete p;
    p = nullptr;
}

// A model of a container; null (with the message, when one is named) when it does not load.
qelgame::CStaticObject3D* LoadStatic(qelgame::CGameCore* core, const wchar_t* file, const wchar_t* name,
                                     const wchar_t* failure = nullptr)
{
    // The loaded object belongs to the caller, which keeps it in a member and has to delete it; on
    // failure it is deleted here.
    auto* object = new qelgame::CStaticObject3D(core);
    if (object->LoadModel(file, name, 11, nullptr))
        return object;
    if (failure)
        GAME_LOG_ERROR(L"%s", failure);
    delete object;
    return nullptr;
}

qelgame::CTriangleObject3D* LoadHit(qelgame::CGameCore* core, const wchar_t* file, const wchar_t* name,
                                    const wchar_t* failure)
{
    auto* object = new qelgame::CTriangleObject3D(core);
    if (object->LoadModel(file, name, 9, nullptr))
        return object;
    if (failure)
        GAME_LOG_ERROR(L"%s", failure);
    delete object;
    return nullptr;
}

ParticleEngine::CParticleEffect* LoadPanelEffect(qelgame::CGameCore* core, const wchar_t* path)
{
    auto* effect = new ParticleEngine::CParticleEffect(core);
    if (effect->LoadEffect(path, 0, nullptr, 11))
        return effect;
    delete effect;
    return nullptr;
}

void AddZ(qelgame::CBaseGeometryObject* object, float dz)
{
    if (object)
        object->AddPositionZ3D(dz);
}
} // namespace

CGamePanel::CGamePanel(qelgame::CGameCore* core) : CMenuWindow(core, nullptr)
{
    // The strips lay items out before any load (and after a load that stopped early).
    SetInventorySlots();
    // The particle systems are made once here and deleted in the destructor; Load does not make
    // them again.
    for (std::size_t i = 0; i < mParticles.size(); ++i)
    {
        mParticles[i] = new qelgame::CParticleSystem(core);
        mParticles[i]->Init(i % 2 == 0 ? 0 : 1000);
    }
}

void CGamePanel::BindChildren()
{
    for (int i = 0; i < GP_CHILD_COUNT; ++i)
        mChildren[i] = GetChild(kChildNames[i]);
    // With the guide off the button counts as missing: its pointer is null, so the mode switch,
    // the drawing and the wide-screen move all pass over it.
    if (!mAppConfig.IsGuideOn())
        mChildren[GP_B_STRATEGY] = nullptr;
}

// Lays the slots out 82 units apart along x: slot 0 lies at -246, slot 1 at -164 and slot 3 at 0.
// The height is that of the panel before any slide or screen shift.
void CGamePanel::SetInventorySlots()
{
    for (int i = 0; i < kSlotCount; ++i)
        mSlots[i] = {-246.0f + 82.0f * static_cast<float>(i), 0.0f, -340.0f};
    mSlotStep = 82.0f;
}

// Release takes the form and what ReleaseModels lists. The objects it leaves in place for a
// reload, such as the item window, the effects, the bars and the animation frames, have to be
// deleted here one by one.
CGamePanel::~CGamePanel()
{
    for (qelgame::CParticleSystem*& system : mParticles)
        DeleteAndClear(system);
    DeleteAndClear(mItemWindow);
    DeleteEffects();
    DeleteAndClear(mDnevnikCloseSel);
    DeleteAndClear(mTopBar);
    DeleteAndClear(mBottomBar);
    Release(0);
    for (qelgame::CStaticObject3D*& frame : mDnevnikFrames)
        DeleteAndClear(frame);
    for (qelgame::CStaticObject3D*& frame : mSvitokFrames)
        DeleteAndClear(frame);
}

void CGamePanel::DeleteEffects()
{
    for (ParticleEngine::CParticleEffect*& effect : mEffects)
        DeleteAndClear(effect);
}

// Null when the child is missing and also when the form declares it as something other than a
// label, so callers test the result.
qelgame::CGUILabel* CGamePanel::Label(EPanelChild child) const
{
    return dynamic_cast<qelgame::CGUILabel*>(mChildren[child]);
}

// Can be called again on a loaded panel. Objects come in two groups: those in ReleaseModels are
// gone after the Release at the start and are simply assigned below, while the item window, the
// frames, the bars, the selected close button and mEffects survive a Release and are deleted just
// before their replacement is made. A new object must join one of the groups, or a second load
// leaks it.
int CGamePanel::Load(const wchar_t* path, int flags, void* data)
{
    Release(0);
    if (CMenuWindow::Load(path, flags, data) < 0)
    {
        GAME_LOG_ERROR(L"Init form game panel");
        // The lines must not keep labels of the form that went.
        BindHogLines();
        return E_FAIL;
    }

    BindChildren();
    // A missing button is only logged and the load goes on; UpdateRecharge and RenderHintButton
    // test the pointers themselves.
    for (EPanelChild required : kRequiredChildren)
        if (!mChildren[required])
            GAME_LOG_ERROR(L"Load game panel %s", kChildNames[required]);

    if (GetCore())
        LoadModels();

    // A second load must not keep the item window of the first.
    DeleteAndClear(mItemWindow);
    mItemWindow = new CPredmetMenu(GetCore(), nullptr);
    if (mItemWindow->Load(L"Data\\Interface\\PredmetMenu.xml", 3, nullptr) < 0)
    {
        GAME_LOG_ERROR(L"Load predmet menu.");
        return E_FAIL;
    }

    SetInventorySlots();

    qelgame::CGameCore* core = GetCore();
    // Without an engine core nothing is drawn: the form alone is read.
    if (!core)
    {
        ReInit();
        return 0;
    }
    wchar_t name[32];
    for (int i = 0; i < kDnevnikFrameCount; ++i)
    {
        // The models count from 01 with two digits: i = 0 gives O_DnevnikAnim_01 and i = 9 gives
        // O_DnevnikAnim_10. A frame that does not load stays null, without a message.
        std::swprintf(name, std::size(name), L"O_DnevnikAnim_%.2d", i + 1);
        DeleteAndClear(mDnevnikFrames[i]);
        mDnevnikFrames[i] = LoadStatic(core, kPanelModels, name);
    }
    for (int i = 0; i < kSvitokFrameCount; ++i)
    {
        std::swprintf(name, std::size(name), L"O_svitok_%.2d", i + 1);
        DeleteAndClear(mSvitokFrames[i]);
        mSvitokFrames[i] = LoadStatic(core, kPanelModels, name);
    }
    DeleteAndClear(mDnevnikCloseSel);
    mDnevnikCloseSel = LoadStatic(core, kPanelModels, L"B_dnevnikClose_sel");

    mPanelAreas[0] = LoadHit(core, kPanelHits, L"Kursor_panel_02_T", L"Load game panel Kursor_panel_T");
    mPanelAreas[1] = LoadHit(core, kPanelHits, L"Kursor_panel_03_T", L"Load game panel Kursor_panel_T");
    mSideLeft = LoadHit(core, kPanelHits, L"Kursor_panel_01left_T", L"Load game panel TPanelButtonLeft");
    mSideRight = LoadHit(core, kPanelHits, L"Kursor_panel_01right_T", L"Load game panel TPanelButtonRight");

    BindHogLines();

    // The same model is loaded twice because the two overlays are separate objects, each with its
    // own state.
    mMorphIn = LoadStatic(core, L"morfing_effect.qelm", L"A_morfEffectOverlay", L"Load MMorphIn");
    mMorphOut = LoadStatic(core, L"morfing_effect.qelm", L"A_morfEffectOverlay", L"Load MMorphOut");
    for (qelgame::CStaticObject3D* overlay : {mMorphIn, mMorphOut})
        if (overlay)
            overlay->SetRender2D(0);
    mWrailBack = LoadStatic(core, L"wrail_window.qelm", L"wrail_window_back", L"Load wrail_window_back");
    mCloseWindowT = LoadHit(core, L"wrail_window.qelt", L"Close_window_T", L"Load T wrail_window_back");

    DeleteAndClear(mTopBar);
    DeleteAndClear(mBottomBar);
    mTopBar = LoadStatic(core, L"Rolik_interface.qelm", L"Rolik_interface_01", L"Load TopBlackLine");
    mBottomBar = LoadStatic(core, L"Rolik_interface.qelm", L"Rolik_interface_02", L"Load BottomBlackLine");
    // The bars rest 29 units further out than the model file puts them. The rest heights are read
    // after this move, and SetMode derives the hidden heights from them, so the order matters.
    AddZ(mTopBar, 29.0f);
    AddZ(mBottomBar, -29.0f);
    if (mTopBar)
        mBarHeights[0] = mTopBar->GetPosition3D().z;
    if (mBottomBar)
        mBarHeights[2] = mBottomBar->GetPosition3D().z;

    LoadEffects();

    qelcore::CRenderSystem* render = core ? core->GetRender() : nullptr;
    const wchar_t* const arrows[] = {L"Strelki_system.tga", L"Strelki.tga"};
    for (std::size_t i = 0; i < mArrowTextures.size(); ++i)
        if (!render || render->LoadTexture(arrows[i], mArrowTextures[i], 1, 0) < 0)
            GAME_LOG_ERROR(L"%s", arrows[i]);

    mPoloskaHog = LoadStatic(core, L"V_GP.QELM", L"poloska_hog");
    if (mPoloskaHog)
        mPoloskaHog->SetRender2D(0);

    // Comes after all loading, because it moves the children, models, frames and effects that
    // exist at that moment; anything loaded later would keep its unshifted place.
    ReInit();
    return 0;
}

void CGamePanel::LoadModels()
{
    qelgame::CGameCore* core = GetCore();
    // The slot is a reference to the panel's own pointer, so the loop below fills the members
    // directly. The bar and the charged picture of a button get depths 5 units apart (805 and 800,
    // 905 and 900), because RenderHintButton draws them with the depth test on.
    struct SDepthModel
    {
        qelgame::CStaticObject3D*& slot;
        const wchar_t* name;
        float depth; // 0: where the model file puts it
        bool camera; // drawn with the camera, not the fixed 2D transform
    };
    const SDepthModel models[] = {
        {mHintDis, L"B_hint_dis", 0.0f, false},    {mHintDef, L"B_hint_def", 800.0f, false},
        {mAlphaHint, L"Alpha_hint", 805.0f, true}, {mSkipDis, L"B_skip_dis", 0.0f, false},
        {mSkipDef, L"B_skip_def", 900.0f, false},  {mAlphaSkip, L"Alpha_skip", 905.0f, true},
    };
    for (const SDepthModel& m : models)
    {
        m.slot = LoadStatic(core, kPanelModels, m.name);
        if (!m.slot)
            continue;
        if (m.depth != 0.0f)
            m.slot->SetPositionY3D(m.depth);
        if (m.camera)
            m.slot->SetRender2D(0);
    }

    mAlphaEkran[0] = LoadStatic(core, kPanelModels, L"Alpha_ekran", L"Load game panel Alpha_ekran");
    if (mAlphaEkran[0])
        for (std::size_t i = 1; i < mAlphaEkran.size(); ++i)
        {
            // The other dimmers are built around clones of the first one's mesh instead of being
            // loaded again. When the first does not load, none of them exist.
            mAlphaEkran[i] = new qelgame::CStaticObject3D(core);
            mAlphaEkran[i]->SetMesh(mAlphaEkran[0]->GetMesh()->Clone(2));
        }
    mDirka = LoadStatic(core, kPanelModels, L"Dirka", L"Load game panel Dirka");
}

void CGamePanel::LoadEffects()
{
    qelgame::CGameCore* core = GetCore();
    // Assigned without a delete: the Release at the start of Load has emptied these already. The
    // effects of mEffects outlive a Release, so DeleteEffects must run before they are replaced.
    for (ParticleEngine::CParticleEffect*& effect : mHintEffects)
        effect = LoadPanelEffect(core, L"Data\\Particles\\HINT");
    DeleteEffects();
    for (int i = 0; i < GP_FX_COUNT; ++i)
    {
        mEffects[i] = LoadPanelEffect(core, kEffectFiles[i].path);
        if (!mEffects[i])
            continue;
        if (kEffectFiles[i].stopped)
            mEffects[i]->Stop(0);
        if (kEffectFiles[i].invisible)
            mEffects[i]->SetAlpha(0.0f);
    }
}

// Holds the objects that Load assigns without deleting the old ones first. A model added to Load
// in that way has to be added here too, or each reload loses one.
void CGamePanel::ReleaseModels()
{
    for (qelcore::CTexture& texture : mArrowTextures)
        texture.Release();
    for (qelgame::CStaticObject3D*& dimmer : mAlphaEkran)
        DeleteAndClear(dimmer);
    DeleteAndClear(mDirka);
    for (qelgame::CStaticObject3D** model :
         {&mHintDis, &mHintDef, &mAlphaHint, &mSkipDis, &mSkipDef, &mAlphaSkip})
        DeleteAndClear(*model);
    ReleasePredmets();
    for (qelgame::CTriangleObject3D*& area : mPanelAreas)
        DeleteAndClear(area);
    DeleteAndClear(mSideLeft);
    DeleteAndClear(mSideRight);
    DeleteAndClear(mMorphIn);
    DeleteAndClear(mMorphOut);
    DeleteAndClear(mWrailBack);
    DeleteAndClear(mCloseWindowT);
    for (ParticleEngine::CParticleEffect*& effect : mHintEffects)
        DeleteAndClear(effect);
    DeleteAndClear(mPoloskaHog);
}

int CGamePanel::Release(int flags)
{
    ReleaseModels();
    // The children go with the form.
    mChildren.fill(nullptr);
    return CMenuWindow::Release(flags);
}

// The panel only refers to the episode; its destructor does not delete it. State left from the
// previous episode is cleared before the pointer changes.
void CGamePanel::SetEpisod(CBaseEpisod* episode)
{
    ClearState();
    mEpisod = episode;
    mPlateOpen = 0;
}

// Switches the mode by its script name; a name outside the table keeps the current mode, but the
// button visibility and the recharge display are still refreshed. The parameter is the text key of
// a mini-game or the list name of "hog2" and is not used by the other modes.
void CGamePanel::SetMode(std::wstring name, std::wstring parameter)
{
    mHideButtons = 0;
    if (mMode == PANEL_MODE_DIALOG2)
    {
        // Leaving this mode sends the bars out again. The time must not be 0, since Update and
        // Render take 0 to mean that no bar is moving.
        mLetterboxTime = 0.001f;
        mLetterboxDir = -1;
    }
    const auto row = std::find_if(std::begin(kModeNames), std::end(kModeNames),
                                  [&](const SModeName& r) { return name == r.name; });
    if (row != std::end(kModeNames))
    {
        mMode = row->mode;
        switch (mMode)
        {
        case PANEL_MODE_HOG:
        case PANEL_MODE_HPUSH:
            mStripAlpha = 0.0f;
            break;
        case PANEL_MODE_MINIGAME:
            // Each mini-game starts with an empty skip charge; the two hint timers keep what they
            // have across mode switches.
            mCurrentProfile.SkipTimer = 0.0f;
            qelcore::CopyTruncate(mMiniKeyText.table, std::size(mMiniKeyText.table), L"k_minigame");
            if (parameter.size() >= std::size(mMiniKeyText.key))
                GAME_LOG_WARNING(L"Text key cut to 99 characters: %s", parameter.c_str());
            // The key is kept, not just the text, so that ReLoadTexts can fetch the text again in
            // another language. A parameter of 100 characters or more loses its end, hence the
            // warning.
            qelcore::CopyTruncate(mMiniKeyText.key, std::size(mMiniKeyText.key), parameter);
            if (qelgame::CGUILabel* label = Label(GP_L_TEXT_MINI_GAME); label && mTextManager)
                label->SetText(mTextManager->GetText(mMiniKeyText));
            mHideButtons = name == L"minigame_extr" ? 1 : 0;
            break;
        case PANEL_MODE_HOG2:
            // Without a parameter the list that is already current is set again.
            SetHogList(parameter.empty() ? GetHogName() : parameter);
            mStripAlpha = 0.0f;
            break;
        case PANEL_MODE_DIALOG2:
            // The bars come in from beyond the screen's edges to their rest heights, also when they
            // are still on their way out (where they stand then is no rest height).
            mLetterboxTime = 0.00001f;
            // A tiny start value instead of 0 marks the movement as running from the first frame.
            mLetterboxDir = 1;
            mBarHeights[1] = mBarHeights[0] + 280.0f;
            mBarHeights[3] = mBarHeights[2] - 280.0f;
            if (mTopBar)
                mTopBar->SetPositionZ3D(mBarHeights[1]);
            if (mBottomBar)
                mBottomBar->SetPositionZ3D(mBarHeights[3]);
            break;
        default:
            break;
        }
        if (mMode == PANEL_MODE_HPUSH)
            ClearHogPushStrip();
    }
    // Sets every button of the list, so those hidden by "minigame_extr" come back with the next
    // switch, as mHideButtons was cleared at the top. The hint button is not in the list: its
    // visibility comes from the recharge.
    for (EPanelChild button : kModeButtons)
        if (mChildren[button])
            mChildren[button]->SetVisible(mHideButtons ? 0 : 1);
    // Has to follow the loop, which may just have shown a skip button that is not charged yet.
    // With a step of 0 the timer does not advance; the button and the bar are only brought in line
    // with it.
    UpdateRecharge(0.0f);
}

// Returns the panel to its starting state in "push" mode. The recharge times come first, because
// SetMode already compares the timers with them through UpdateRecharge.
void CGamePanel::Reset()
{
    SetRechargeTimes();
    SetMode(L"push", L"");
    UpdateRecharge(0.0f);
    UpdatePredmets(0.0f, nullptr);
    ResetPredmets();
    ResetHogList();
    ClearMoveTexts();
    UpdateRecharge(0.0f);

    mHintActive.fill(0);
    mHintTime.fill(0.0f);
    for (ParticleEngine::CParticleEffect* effect : mHintEffects)
        if (effect)
        {
            effect->Clear();
            effect->Stop(0);
        }
    mItemHintShown = 0;
    mItemHintTime = 0.0f;
    mMorphActive = 0;
    mMorphTime = 0.0f;
    mPlateTime = 0.0f;

    // The resting value of push mode: the inventory label is shown in full at once, without the
    // one-second fade of Update.
    mStripAlpha = 1.0f;
    // The diary is made faded in (1): left so, the hint and skip buttons would take it for open.
    if (mDnevnik)
        mDnevnik->SetFade(0.0f);
    DropDialog();
    if (qelgame::CGUILabel* label = Label(GP_L_TEXT_DIALOG))
        label->SetText(L"");
}

// Order matters here. The bars move first, as they also have to finish leaving after the mode has
// changed. The two dialog modes then return early, so the slide, the items, the recharge and the
// buttons stand still during a dialog. The rest runs with mTutorialShown already brought up to
// date for this frame.
int CGamePanel::Update(float dt, qelgame::CMouseCursor* cursor)
{
    assert(mEpisod && "the panel runs only with an attached episode");
    if (mMode == PANEL_MODE_DIALOG2 || mLetterboxTime != 0.0f)
        UpdateLetterbox(dt, cursor);
    if (mMode == PANEL_MODE_DIALOG)
    {
        UpdateDialog(dt, cursor);
        return 0;
    }
    if (mMode == PANEL_MODE_DIALOG2)
        return 0;
    mTutorialShown = (mHintMenu && mHintMenu->IsShown()) || (mHintMenu2 && mHintMenu2->IsShown());
    UpdateAnimations(dt, cursor);
    // Moves by 1 per second towards 1 in push mode and towards 0 in the others. Render uses it for
    // the inventory label and 1 minus it for the mode labels, so one fades in as the other fades
    // out: after 0.25 s away from push it is 0.75 against 0.25.
    mStripAlpha = std::clamp(mStripAlpha + (mMode == PANEL_MODE_PUSH ? dt : -dt), 0.0f, 1.0f);
    UpdateHogList(dt);
    UpdateMoveTexts(dt);
    UpdateCursor(dt, cursor);
    mArrowPhase += kTwoPi * dt;
    if (mArrowPhase > kTwoPi)
        mArrowPhase -= kTwoPi;
    UpdatePredmets(dt, cursor);
    UpdateRecharge(dt);

    // Built anew in every frame, so the name is empty once no tutorial is shown. With an open
    // region the second hint menu is asked last and its name replaces that of the first.
    mTutorialName.clear();
    if (mTutorialShown && mHintMenu)
        mTutorialName = mHintMenu->GetSelectedName();
    CBaseLevel* back = mEpisod ? mEpisod->GetCurrentBack() : nullptr;
    if (back && back->GetOpenRegion() && mHintMenu2)
        mTutorialName = mHintMenu2->GetSelectedName();
    UpdateButtons(dt, cursor);
    return 0;
}

namespace
{
// A missing area is never hit, which lets the callers pass areas that did not load. The height is
// demanded by the call but not used.
bool Picks(qelgame::CTriangleObject3D* area, const qelmath::Vec3<float>& point)
{
    float height = 0.0f;
    return area && area->PickOrthoPointY(point, height) != 0;
}

// The slide's previous acceleration: a sound plays only when its sign turns.
float sSlideAcceleration = 0.0f;
} // namespace

void CGamePanel::UpdateAnimations(float dt, qelgame::CMouseCursor* cursor)
{
    // The lower part slides up while the cursor is near it (or a mode keeps it up) and down when it
    // leaves.
    float a = 0.0f;
    // Without a cursor there is no acceleration: the panel keeps the speed it has until it meets
    // one of the limits, and no sound plays.
    if (cursor)
    {
        const Vec3 point = cursor->GetPosition3D(1);
        a = -2500.0f;
        bool up = Picks(mPanelAreas[0], point) || Picks(mPanelAreas[1], point);
        if (!up && mPanelAreas[0])
        {
            // Tries the area a second time 64 units lower, so that a cursor just below the raised
            // area still holds the panel up. The area is put back at once, as it also serves
            // IsCursorOver.
            mPanelAreas[0]->AddPositionZ3D(-64.0f);
            up = Picks(mPanelAreas[0], point);
            mPanelAreas[0]->AddPositionZ3D(64.0f);
        }
        // These modes need the lower part in reach all the time, as do an item hint in progress
        // and the tutorial step about the panel itself, wherever the cursor is.
        up = up || mMode == PANEL_MODE_HOG || mMode == PANEL_MODE_MINIGAME || mMode == PANEL_MODE_HPUSH ||
             mMode == PANEL_MODE_HOG2 || mItemHintShown != 0 ||
             (mHintMenu2 && mHintMenu2->IsShown() && mHintMenu2->GetSelectedName() == L"HintKeyPanel");
        if (up)
            a = 2500.0f;
        // Overrides all reasons for staying up: outside play and the two fades the panel goes down
        // even in a hidden-object or mini-game mode. Without an episode it behaves as in play.
        const int episodeMode = mEpisod ? mEpisod->GetMode() : EPISOD_MODE_PLAY;
        if (episodeMode != EPISOD_MODE_PLAY && episodeMode != EPISOD_MODE_FADE_IN &&
            episodeMode != EPISOD_MODE_FADE_OUT)
            a = -2500.0f;
        // The acceleration is 2500 or -2500, so only a change of direction crosses both limits.
        // The stored value starts at 0, which keeps the first frame silent.
        if (sSlideAcceleration > 1.0f && a < 0.0f)
            PlayInterfaceSound(GetCore(), L"I_Panel_close");
        else if (sSlideAcceleration < -1.0f && a > 0.0f)
            PlayInterfaceSound(GetCore(), L"I_Panel_open");
        sSlideAcceleration = a;
    }
    // The speed carries over between frames, so a turn first brakes the panel. From rest, the 90
    // units at 2500 per second squared take about 0.27 s.
    mSlideSpeed += a * dt;
    mSlideZ += mSlideSpeed * dt;
    // The raised position is mBottomShift and the lowered one 90 below it. At either limit the
    // speed is cleared; otherwise it would go on growing there and delay the next turn.
    if (mSlideZ >= mBottomShift)
    {
        mSlideZ = mBottomShift;
        mSlideSpeed = 0.0f;
    }
    if (mSlideZ <= mBottomShift - 90.0f)
    {
        mSlideZ = mBottomShift - 90.0f;
        mSlideSpeed = 0.0f;
    }
    // Only the first area travels with the panel; the second stays where ReInit put it and so
    // detects the cursor while the panel is down.
    if (mPanelAreas[0])
        mPanelAreas[0]->SetPosition3D({0.0f, 0.0f, mSlideZ});
    UpdateHintFlights(dt);
    UpdateEffects(dt, cursor);
}

// Tells whether the cursor is on the panel. The side buttons always count, the body only on
// request, and the close area only while the plate is open. A cursor outside the window is over
// nothing.
bool CGamePanel::IsCursorOver(qelgame::CMouseCursor* cursor, int includeBody)
{
    if (!cursor || !cursor->IsWindow())
        return false;
    const Vec3 point = cursor->GetPosition3D(1);
    if (includeBody && (Picks(mPanelAreas[0], point) || Picks(mPanelAreas[1], point)))
        return true;
    if (Picks(mSideLeft, point) || Picks(mSideRight, point))
        return true;
    return mPlateOpen && Picks(mCloseWindowT, point);
}

// Draws an object at an offset for one frame and restores its position, so the slide never adds up
// in the object. A negative alpha leaves the object's own; any other value stays set after the
// drawing.
void CGamePanel::RenderShifted(qelgame::CBaseGeometryObject* object, float dz, float alpha)
{
    if (!object)
        return;
    const Vec3 p = object->GetPosition3D();
    object->SetPosition3D({p.x, p.y, p.z + dz});
    if (alpha >= 0.0f)
        object->SetAlpha(alpha);
    object->Render();
    object->SetPosition3D(p);
}

// Draws the children one by one instead of through the base class, because models, items and
// effects have to come between them; what is drawn later lies on top. Some children get the slide
// offset and others keep their place, so a new child needs both its place in the order and the
// right offset.
int CGamePanel::Render()
{
    assert(mEpisod && "the panel runs only with an attached episode");
    auto draw = [](qelgame::CBaseObject* object)
    {
        if (object)
            object->Render();
    };
    if (mMode == PANEL_MODE_DIALOG)
    {
        draw(mTopBar);
        draw(mBottomBar);
        draw(mChildren[GP_B_SKIP_DIALOG]);
        draw(mChildren[GP_L_TEXT_DIALOG]);
        return 0;
    }
    const float z = mSlideZ;
    RenderShifted(mChildren[GP_PODLOJKA_NIZ], z);
    RenderReturningPredmet();
    if (!InModes(mMode, {PANEL_MODE_HOG, PANEL_MODE_HPUSH, PANEL_MODE_HOG2}))
        RenderMovingPredmets();
    draw(mChildren[GP_LEFT_SIDE]);
    draw(mChildren[GP_RIGHT_SIDE]);
    if (InModes(mMode, {PANEL_MODE_PUSH, PANEL_MODE_HOG, PANEL_MODE_HPUSH, PANEL_MODE_HOG2}))
        draw(mHintDis);
    RenderShifted(mChildren[GP_VERH], z);
    RenderShifted(mChildren[GP_L_INVENTORY], z, mStripAlpha);
    // In "hpush" the backing fades in with the strip, while in the other modes with a list or task
    // it is opaque at once.
    if (mMode == PANEL_MODE_HPUSH)
        RenderShifted(mChildren[GP_PODLOJKA], z, 1.0f - mStripAlpha);
    else if (InModes(mMode, {PANEL_MODE_HOG, PANEL_MODE_MINIGAME, PANEL_MODE_HOG2}))
        RenderShifted(mChildren[GP_PODLOJKA], z, 1.0f);
    if (mMode == PANEL_MODE_HOG2)
        RenderShifted(mChildren[GP_PODLOJKA2], z, 1.0f);
    if (mMode == PANEL_MODE_MINIGAME && mChildren[GP_L_TEXT_MINI_GAME])
    {
        RenderShifted(mChildren[GP_L_TEXT_MINI_GAME], z);
        mChildren[GP_L_TEXT_MINI_GAME]->SetAlpha(1.0f - mStripAlpha);
    }
    RenderHogList();
    const int episodMode = mEpisod ? mEpisod->GetMode() : 0;
    if (!InModes(episodMode, {7, 8, 9}) && mDiaryEffectTime <= 0.01f)
        draw(mChildren[GP_B_DNEVNIK]);
    if (mCurrentProfile.MapOpened)
        draw(mChildren[GP_B_MAP]);
    RenderHintButton();
    // These two children already contain the screen shift from MoveForWideScreen, and so does z;
    // it is taken off once so as not to count twice. With a shift of -96 and the panel down, z is
    // -186 and the buttons move by -90. The children drawn with plain z are not in
    // kBottomChildren.
    RenderShifted(mChildren[GP_B_RIGHT], z - mBottomShift);
    RenderShifted(mChildren[GP_B_LEFT], z - mBottomShift);
    RenderDnevnikButton();
    draw(mChildren[GP_B_MENU]);
    draw(mChildren[GP_B_STRATEGY]);
    RenderSvitokButton();
    RenderDiaryEffect();
    RenderGlows();
    RenderMoveTexts();
    // Each bar is drawn a second time 80 units nearer the middle of the screen, which makes it
    // deeper than its model. The bars are also drawn after the mode has ended, until their time is
    // back at 0.
    if (mMode == PANEL_MODE_DIALOG2 || mLetterboxTime != 0.0f)
        for (auto [bar, dz] : {std::pair{mTopBar, -80.0f}, std::pair{mBottomBar, 80.0f}})
            if (bar)
            {
                bar->Render();
                RenderShifted(bar, dz);
            }
    return 0;
}

// Draws either the hint button or, in a mini-game, the skip button, with the label of the mode.
// There are two looks: the real button once UpdateRecharge has made it visible, and before that
// the charging picture with its bar.
void CGamePanel::RenderHintButton()
{
    const bool hint = InModes(mMode, {PANEL_MODE_PUSH, PANEL_MODE_HOG, PANEL_MODE_HPUSH, PANEL_MODE_HOG2});
    if (!hint && mMode != PANEL_MODE_MINIGAME)
        return;
    const float labelAlpha = 1.0f - mStripAlpha;
    if (mMode == PANEL_MODE_HOG || mMode == PANEL_MODE_HOG2)
        RenderShifted(mChildren[GP_L_OSTALOS], mSlideZ, labelAlpha);
    else if (mMode == PANEL_MODE_HPUSH)
        RenderShifted(mChildren[GP_L_OSTALOS_USE], mSlideZ, labelAlpha);
    else if (mMode == PANEL_MODE_MINIGAME)
    {
        RenderShifted(mChildren[GP_L_TIPS_MINI_GAME], mSlideZ, labelAlpha);
        if (mSkipDis)
            mSkipDis->Render();
    }
    qelgame::CGUIBaseObject* button = mChildren[hint ? GP_B_HINT : GP_B_SKIP];
    qelgame::CStaticObject3D* bar = hint ? mAlphaHint : mAlphaSkip;
    qelgame::CStaticObject3D* charged = hint ? mHintDef : mSkipDef;
    if (button && button->GetVisible())
    {
        // A charged button that can't be used at the moment is still drawn, but faint.
        button->SetAlpha(mHintButtonActive ? 1.0f : 0.3f);
        button->Render();
        return;
    }
    qelcore::CRenderSystem* render = GetCore() ? GetCore()->GetRender() : nullptr;
    if (!bar || !charged || !render)
        return;
    // The bar and the charged picture are drawn with the depth test on, using the depths given in
    // LoadModels; it is switched off again so that the layers after them go by drawing order
    // alone.
    render->SetZEnable(1);
    bar->RenderTruncateTexture();
    charged->Render();
    render->SetZEnable(0);
    float* timer = nullptr;
    float time = 0.0f;
    // The pulse is a half sine over the last second: 0 with 1 s left, 1 with 0.5 s left and 0
    // again when the charge is complete.
    if (RechargeOfMode(timer, time) && time - *timer < 1.0f)
    {
        // The last second of the charge pulses.
        const float pulse = std::sin((time - *timer) * kPi);
        if (mMode == PANEL_MODE_PUSH)
            charged->RenderAsOverlay(pulse);
        else
            charged->RenderAsOverlayZ(pulse);
    }
}

// Fits the panel to the current display. The layout is made for 1024 by 768, and the shifts are
// half of what the view has beyond that: a height of 960 gives a bottom shift of -96. Objects are
// moved by the difference from the previous shift, so a second call at the same size moves none of
// them.
int CGamePanel::ReInit()
{
    CMenuWindow::ReInit();
    if (mItemWindow)
        mItemWindow->ReInit();
    qelcore::CRenderSystem* render = GetCore() ? GetCore()->GetRender() : nullptr;
    const float kx = render ? render->GetWideKoefX() : 1.0f;
    const float ky = render ? render->GetWideKoefY() : 1.0f;
    const float w = std::min(kx * mWidth2D, mGraphicsWidth);
    const float h = std::min(ky * mHeight2D, mGraphicsHeight);
    mBottomShiftOld = mBottomShift;
    mBottomShift = (h - 768.0f) * -0.5f;
    mLeftShiftOld = mLeftShift;
    mLeftShift = (w - 1024.0f) * -0.5f;
    // The hint source is set from its base height of -354 instead of being moved, so it needs no
    // old shift: at -96 it lies at -450.
    sHintSource.z = mBottomShift - 354.0f;
    for (qelgame::CTriangleObject3D* area : mPanelAreas)
        if (area)
            area->SetPosition3D({0.0f, 0.0f, mBottomShift});
    // The panel starts lowered after a display change, within the limits that UpdateAnimations
    // keeps around the new shift.
    mSlideZ = mBottomShift - 90.0f;
    MoveForWideScreen(mBottomShift - mBottomShiftOld);
    if (mCloseWindowT)
        mCloseWindowT->AddPositionX3D(mLeftShift - mLeftShiftOld);
    for (EPanelEffect e : kClearedAtReInit)
        if (mEffects[e])
            mEffects[e]->Clear();
    return 0;
}

// Moves the objects tied to the bottom edge by d and those tied to the top by -d. Going from a
// height of 768 to 960 gives d = -96: the buttons go down by 96 and the top bar up by 96. Children
// outside the list that follow the slide get the shift from mSlideZ at drawing time and must not
// be moved here as well.
void CGamePanel::MoveForWideScreen(float d)
{
    for (EPanelChild child : kBottomChildren)
        AddZ(mChildren[child], d);
    for (qelgame::CBaseGeometryObject* object : std::initializer_list<qelgame::CBaseGeometryObject*>{
             mSideLeft, mSideRight, mBottomBar, mHintDis, mHintDef, mAlphaHint, mSkipDis, mSkipDef,
             mAlphaSkip, mDnevnikCloseSel})
        AddZ(object, d);
    for (ParticleEngine::CParticleEffect* effect : mEffects)
        AddZ(effect, d);
    for (qelgame::CStaticObject3D* frame : mDnevnikFrames)
        AddZ(frame, d);
    for (qelgame::CStaticObject3D* frame : mSvitokFrames)
        AddZ(frame, d);
    // The top bar, the dialog's skip button and the speaking characters keep to the top edge.
    AddZ(mTopBar, -d);
    // The stored heights have to follow the bars, the hidden ones included; otherwise
    // UpdateLetterbox would pull the bars back to the places of the old display.
    mBarHeights[0] -= d;
    mBarHeights[1] -= d;
    mBarHeights[2] += d;
    mBarHeights[3] += d;
    AddZ(mChildren[GP_B_SKIP_DIALOG], -d);
    if (mDialogManager)
        mDialogManager->AddPositionZ3D(-d);
}

// Fetches the texts again after a change of language. Labels tied to a mode are refreshed only
// while that mode is on; the mini-game text is fetched from its key each time SetMode enters a
// mini-game.
void CGamePanel::ReLoadTexts()
{
    CMenuWindow::ReLoadTexts();
    ReLoadPredmetTexts();
    if (mItemWindow)
        mItemWindow->ReLoadTexts();
    if (dialogScript)
    {
        dialogScript->ReloadTexts();
        if (qelgame::CGUILabel* label = Label(GP_L_TEXT_DIALOG); label && mMode == PANEL_MODE_DIALOG)
            label->SetText(dialogScript->GetSubtitleText());
    }
    if (mMode == PANEL_MODE_MINIGAME && mTextManager)
        if (qelgame::CGUILabel* label = Label(GP_L_TEXT_MINI_GAME))
            label->SetText(mTextManager->GetText(mMiniKeyText));
    ReLoadHogTexts();
    SetOstalosUse();
}

void CGamePanel::RenderEffects()
{
    for (ParticleEngine::CParticleEffect* effect : mHintEffects)
        if (effect)
            effect->Render();
    RenderPredmets();
}

// Ends the hint effects and the item hint. Clearing mItemHintShown also lets the panel slide down
// again, as UpdateAnimations holds it up while the value is set.
void CGamePanel::StopHints()
{
    for (ParticleEngine::CParticleEffect* effect : mHintEffects)
        if (effect)
            effect->Stop(0);
    mItemHintShown = 0;
    mItemHintTime = 0.0f;
}

void CGamePanel::SetRechargeTimes()
{
    // Starts with the last row, so a difficulty without a row of its own gets it: 3 would give 60
    // seconds for each charge, as 0 does. The timers themselves are not changed.
    const SRechargeRow* row = &kRechargeTimes[std::size(kRechargeTimes) - 1];
    for (const SRechargeRow& r : kRechargeTimes)
        if (r.difficulty == mCurrentProfile.Difficulty)
        {
            row = &r;
            break;
        }
    mRechargeHint = row->hint;
    mRechargeHogHint = row->hogHint;
    mRechargeSkip = row->skip;
}

// Gives the timer and the full time that belong to the current mode. The pointer leads into the
// profile, so writing through it changes the player's data. The three hidden-object modes share
// one timer. In the dialog modes the result is false and both outputs stay as they were.
bool CGamePanel::RechargeOfMode(float*& timer, float& time) const
{
    switch (mMode)
    {
    case PANEL_MODE_PUSH:
        timer = &mCurrentProfile.HintTimer;
        time = mRechargeHint;
        return true;
    case PANEL_MODE_HOG:
    case PANEL_MODE_HPUSH:
    case PANEL_MODE_HOG2:
        timer = &mCurrentProfile.HogHintTimer;
        time = mRechargeHogHint;
        return true;
    case PANEL_MODE_MINIGAME:
        timer = &mCurrentProfile.SkipTimer;
        time = mRechargeSkip;
        return true;
    default:
        return false;
    }
}

// Advances the timer of the current mode and shows the button or the charging bar to match; the
// timers of other modes stand still. The bar shrinks from full width to 0.05: with 15 of 30
// seconds passed its scale is 1 - 0.5 * 0.95 = 0.525.
void CGamePanel::UpdateRecharge(float dt)
{
    float* timer = nullptr;
    float time = 0.0f;
    if (!RechargeOfMode(timer, time))
        return;
    const bool skip = mMode == PANEL_MODE_MINIGAME;
    qelgame::CGUIBaseObject* button = mChildren[skip ? GP_B_SKIP : GP_B_HINT];
    qelgame::CStaticObject3D* bar = skip ? mAlphaSkip : mAlphaHint;
    if (button)
        button->SetVisible(0);
    *timer += dt;
    // A full timer is parked 1 second above the time, out of reach of the sound's half-second
    // window. With 30 seconds, the frame that reaches 30.02 plays the sound and sets 31; the next
    // one sees 31.02 and stays silent. A skip charge completes without a sound.
    if (time < *timer)
    {
        // The sound marks a charge completing, not a timer that was already full.
        if (!skip && *timer < time + 0.5f)
            PlayInterfaceSound(GetCore(), L"I_Podskazka_gotova");
        if (button)
            button->SetVisible(1);
        *timer = time + 1.0f;
    }
    else if (bar)
        bar->SetScaleX(1.0f - (*timer / time) * 0.95f);
}

// The step of 0.1 takes the timer just past the full time, so in push mode the button appears at
// once, with the sound of a completed charge.
void CGamePanel::SetHintReady()
{
    mCurrentProfile.HintTimer = mRechargeHint;
    UpdateRecharge(0.1f);
}

// Moves the bars for one second after SetMode has set the direction: 1 brings them in, -1 takes
// them out, and 0 leaves them at rest.
void CGamePanel::UpdateLetterbox(float dt, qelgame::CMouseCursor*)
{
    if (mLetterboxDir == 0)
        return;
    mLetterboxTime += dt;
    if (mLetterboxTime >= 1.0f)
    {
        // The bars end at their rest heights even after moving out. They are no longer drawn then,
        // and the plain dialog mode, which draws them without moving them, finds them in place.
        mLetterboxDir = 0;
        mLetterboxTime = 0.0f;
        if (mTopBar)
            mTopBar->SetPositionZ3D(mBarHeights[0]);
        if (mBottomBar)
            mBottomBar->SetPositionZ3D(mBarHeights[2]);
        return;
    }
    const float t = mLetterboxTime;
    const bool arriving = mLetterboxDir == 1;
    // Interpolates between the rest height and the hidden one, 280 units further out. At t = 0.25
    // an arriving top bar is still 210 above its rest height, and a leaving one is 70 above it.
    auto place = [&](qelgame::CStaticObject3D* bar, float shown, float hidden)
    {
        if (bar)
            bar->SetPositionZ3D(arriving ? hidden + (shown - hidden) * t : shown + (hidden - shown) * t);
    };
    place(mTopBar, mBarHeights[0], mBarHeights[1]);
    place(mBottomBar, mBarHeights[2], mBarHeights[3]);
}

// Opens the item window for the named item and passes on whether the episode counts it as a
// replacement item. False without a window or an attached episode; otherwise the window's own
// answer.
bool CGamePanel::ShowPredmetMenu(const std::wstring& name)
{
    CBaseEpisod* episode = GetEpisod();
    if (!mItemWindow || !episode)
        return false;
    return mItemWindow->SetPredmet(name, episode->IsReplacePredmet(name) ? 1 : 0);
}

int CGamePanel::UpdatePredmetMenu(float dt, int)
{
    // The window reads the game's own pointer, as every other window does.
    return mItemWindow ? mItemWindow->Update(dt, mMouseCursor) : -2;
}

void CGamePanel::RenderPredmetMenu()
{
    if (mItemWindow)
        mItemWindow->Render();
}
