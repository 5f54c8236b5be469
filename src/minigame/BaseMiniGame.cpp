/*
 * Provides the common window of a mini-game: a backdrop that fades, a form with the close, skip
 * and hint buttons, and an optional hint menu. Init picks the form file by ButtonsType and
 * LoadWindow builds backdrop and form. After that UpdateOverlay drives the opening and closing
 * states through mFadeValue, which it also sets as the backdrop's alpha, and RenderOverlay draws
 * the result. Update and Render do nothing here.
 */
#include "src/minigame/BaseMiniGame.h"

#include "engine/gui/GUIForm.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/render/RenderSystem.h"
#include "src/interface/HintMenu.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameLog.h"

#include <array>
#include <string>

namespace
{
constexpr int kFail = -1;
constexpr std::array<const wchar_t*, 5> kButtonsFiles = {
    L"Data\\MiniGame\\MGButtons_v_01.xml", L"Data\\MiniGame\\MGButtons_v_02.xml",
    L"Data\\MiniGame\\MGButtons_v_03.xml", L"Data\\MiniGame\\MGButtons_v_04.xml",
    L"Data\\MiniGame\\MGButtons_v_05.xml"};
constexpr const wchar_t* kBackdropFile = L"minigame_window.QELM";
constexpr const wchar_t* kBackdropModel = L"Alpha_ekran";
// Message-box bits of the hint window: nothing more to show, and closed with the check box ticked.
constexpr int kHintDone = 0x80;
constexpr int kHintChecked = 0x20;
constexpr int kClicked = 0x10;
} // namespace

CBaseMiniGame::CBaseMiniGame(qelgame::CGameCore* core) : qelgame::CBaseObject(core)
{
    // Registers the address of the pointer, not an object, since LoadWindow creates and replaces
    // the backdrop later.
    mObjects.Register(&mBackdrop);
}

CBaseMiniGame::~CBaseMiniGame()
{
    // Must run before the delete, as it still calls into the form.
    CBaseMiniGame::Release();
    delete mForm;
}

int CBaseMiniGame::Init(int)
{
    if (ButtonsType < 0 || ButtonsType >= static_cast<int>(kButtonsFiles.size()))
    {
        GAME_LOG_ERROR(L"Undefined buttons type. Invalid variable \"ButtonsType\" value in "
                       L"CBaseMiniGame::Init(DWORD InitOptions)!");
        return 0;
    }
    LoadWindow(kButtonsFiles[ButtonsType]);
    return 0;
}

// Only a backdrop that fails to load gives kFail. Without a form the window still counts as
// loaded, with the three button pointers null.
int CBaseMiniGame::LoadWindow(const wchar_t* buttonsFile)
{
    // A second call replaces the window.
    delete mBackdrop;
    mBackdrop = new qelgame::CStaticObject3D(GetCore());
    if (!mBackdrop->LoadModel(kBackdropFile, kBackdropModel, mModelFlags | 8, nullptr))
    {
        delete mBackdrop;
        mBackdrop = nullptr;
        GAME_LOG_ERROR(L"minigame fail load model %s", kBackdropModel);
        return kFail;
    }
    mBackdrop->SetPosition3D(mBackdrop->GetPosition3D() + qelmath::Vec3<float>{0.0f, 250.0f, 0.0f});

    delete mForm;
    mForm = nullptr;
    // The buttons were looked up in the form just deleted, so their pointers must go with it;
    // UpdateOverlay tests BHint before using it.
    BClose = BSkip = BHint = nullptr;
    if (!buttonsFile)
        GAME_LOG_ERROR(L"MiniGame XML is NULL!");
    else
    {
        mForm = new qelgame::CGUIForm(GetCore(), nullptr);
        if (mForm->Load(buttonsFile, 3, nullptr) < 0)
        {
            GAME_LOG_WARNING(L"Load custom MiniGameMenu");
            delete mForm;
            mForm = nullptr;
        }
        else
        {
            mForm->SetPosition3D(mForm->GetPosition3D() + qelmath::Vec3<float>{0.0f, 300.0f, 0.0f});
            mForm->SetWorldMatrix3D(qelmath::Mat4<float>::Identity());
        }
    }
    if (!mForm)
        return 0;
    BClose = mForm->GetChild(L"BClose");
    BSkip = mForm->GetChild(L"BSkip");
    BHint = mForm->GetChild(L"BHint");
    return 0;
}

int CBaseMiniGame::Load(int flags)
{
    mLoadFlags = flags;
    return mObjects.LoadAll(flags) ? 1 : 0;
}

int CBaseMiniGame::UnLoad(int)
{
    return 1;
}

int CBaseMiniGame::Release()
{
    if (mForm)
        mForm->Release();
    return 0;
}

int CBaseMiniGame::Update(float, qelgame::CMouseCursor*)
{
    return 0;
}

int CBaseMiniGame::Render()
{
    return 0;
}

void CBaseMiniGame::Close()
{
    HideHintWindow();
    mClosing = 1;
    mState = STATE_CLOSING;
}

void CBaseMiniGame::HideHintWindow()
{
    if (!mHintMenu3)
        return;
    // The check box is read before the menu is hidden; if ticked, it turns the tutorial off in the
    // profile.
    if (mHintMenu3->GetCheck())
        mCurrentProfile.ShowTutorial = 0;
    mHintMenu3->Hide(1, 0.0f);
}

// The caller must make sure that mHintMenu3 is set. A game named "A" shows the message
// "A_Hint_01".
void CBaseMiniGame::ShowHint()
{
    const std::wstring message = std::wstring(GetName()) + L"_Hint_01";
    mHintMenu3->Select(message.c_str());
    mHintMenu3->Show(qelmath::Vec3<float>{0.0f, 360.0f, 0.0f}, 1, 0, 0, 0.0f, 2.0f, 1, 4);
}

int CBaseMiniGame::UpdateOverlay(float dt, qelgame::CMouseCursor* cursor)
{
    // The opening ends on the update after the fade has run out, the closing on the update that
    // completes it.
    if (mState == STATE_OPENING)
    {
        // From 1.0 with dt 0.5 the fade reaches 0 on the second update, and the third opens the
        // window and shows the hint.
        if (mFadeValue > 0.0f)
            mFadeValue -= dt;
        else
        {
            mState = STATE_OPEN;
            if (mHintMenu3)
                ShowHint();
        }
    }
    else if (mState == STATE_CLOSING)
    {
        if (mFadeValue < 1.0f)
            mFadeValue += dt;
        if (mFadeValue >= 1.0f)
            mState = STATE_OPEN;
    }
    if (mBackdrop)
        mBackdrop->SetAlpha(mFadeValue);
    if (mForm)
        mForm->Update(dt, cursor);
    if (mHintMenu3)
    {
        const int bits = mHintMenu3->Update(dt, cursor);
        if ((bits & kHintDone) && (bits & kHintChecked))
            mCurrentProfile.ShowTutorial = 0;
    }
    if (BHint && mHintAllowed && (BHint->GetEvent() & kClicked) && mHintMenu3)
        ShowHint();
    return 0;
}

int CBaseMiniGame::RenderOverlay()
{
    if (mRenderSys)
        mRenderSys->SetZEnable(0);
    if (mForm)
        mForm->Render();
    if (mHintMenu3)
        mHintMenu3->Render();
    // Drawn last so that it lies over the form and the hint menu and its fade covers them both.
    if (mBackdrop)
        mBackdrop->Render();
    return 0;
}
