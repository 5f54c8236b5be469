/*
 * Shows the notes of the current profile as a book of double pages that fades in and out as a
 * window. Open takes the page and the note count from the profile, ShowPage loads the form of the
 * current note, and Update handles hints, the ways to close and the page turn. mFadeState and
 * mFadeValue drive the whole window, mFlipDir and mFlipValue only the page form and its two
 * numbers. Update takes input only while mFadeState is 0; a running fade advances through direct
 * calls to Fade. LoadProperty must come before Open, since it finds the children and creates the
 * models and candles.
 */
#include "src/interface/Dnevnik.h"

#include "engine/base/WideFormat.h"
#include "engine/core/GameCore.h"
#include "engine/gui/GUILabel.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/platform/InputSystem.h"
#include "src/interface/GamePanel.h"
#include "src/interface/HintMenu.h"
#include "src/interface/InterfaceSound.h"
#include "src/interface/WindowFade.h"
#include "src/playerdata/UserProfile.h"

#include <algorithm>
#include <string>

CDnevnik* mDnevnik = nullptr;

namespace
{
constexpr int kClicked = 0x10;
// Alpha per second: a page fades out in about 1/18 s and the next one fades in as fast.
constexpr float kFlipSpeed = 18.0f;

// Indexed by EChild, so the order here must follow that enumeration.
constexpr const wchar_t* kChildNames[CDnevnik::DN_CHILD_COUNT] = {
    L"BClose", L"BFon", L"BFon2", L"S_mebelButtonClose", L"LPageLeft", L"LPageRight", L"BLeft", L"BRight"};

// The order the parts are drawn in.
constexpr CDnevnik::EChild kRenderOrder[] = {
    CDnevnik::DN_B_FON,  CDnevnik::DN_B_FON2,  CDnevnik::DN_B_CLOSE,     CDnevnik::DN_S_MEBEL_CLOSE,
    CDnevnik::DN_B_LEFT, CDnevnik::DN_B_RIGHT, CDnevnik::DN_L_PAGE_LEFT, CDnevnik::DN_L_PAGE_RIGHT};

template <class T> void DeleteAndClear(T*& p)
{
    delete p;
    p = nullptr;
}

void SetNumber(qelgame::CGUIBaseObject* child, int n)
{
    if (auto* label = dynamic_cast<qelgame::CGUILabel*>(child))
    {
        wchar_t text[32];
        qelcore::FormatWide(text, 32, L"%i", n);
        label->SetText(text);
    }
}
} // namespace

CDnevnik::CDnevnik(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CMenuWindow(core, parent) {}

CDnevnik::~CDnevnik()
{
    FreeParts();
}

// Deletes what this window creates itself. The entries of mChildren come from GetChild and are not
// deleted here.
void CDnevnik::FreeParts()
{
    DeleteAndClear(mPageForm);
    DeleteAndClear(mBackTrigger);
    DeleteAndClear(mBackModel);
    DeleteAndClear(mCandles);
}

int CDnevnik::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    FreeParts();
    mChildren.fill(nullptr);
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    if (result < 0)
        return result;
    for (int i = 0; i < DN_CHILD_COUNT; ++i)
        mChildren[i] = GetChild(kChildNames[i]);
    qelgame::CGameCore* core = GetCore();
    if (!core)
        return result;
    mBackTrigger = new qelgame::CTriangleObject3D(core);
    // Each part that fails to load is deleted and left null; the other methods check for that, so
    // the diary opens without it.
    if (!mBackTrigger->LoadModel(L"V_dnevnik.QELT", L"TPO_dnevnikBack", flags | 8, nullptr))
        DeleteAndClear(mBackTrigger);
    mBackModel = new qelgame::CStaticObject3D(core);
    if (!mBackModel->LoadModel(L"V_dnevnik.QELM", L"PO_dnevnikBack", 11, nullptr))
        DeleteAndClear(mBackModel);
    mCandles = new ParticleEngine::CParticleEffect(core);
    // The candles burn as long as the diary is open.
    if (mCandles->LoadEffect(L"Data\\Particles\\V_dnevnikSvechi", 1, nullptr, 11))
        mCandles->SetRender2D(1);
    else
        DeleteAndClear(mCandles);
    return result;
}

void CDnevnik::Open(CBaseEpisod* episode)
{
    // The last closing unloaded the parts; the diary draws its children itself, not through the form.
    qelgame::CGUIForm::Load(GetLoadFlags());
    for (qelgame::CBaseObject* part :
         {static_cast<qelgame::CBaseObject*>(mBackModel), static_cast<qelgame::CBaseObject*>(mCandles)})
        if (part)
            part->Load(11);
    mEpisode = episode;
    mFadeValue = 0.0f;
    mFadeState = 1;
    mFlipValue = 1.0f;
    mFlipDir = 0;
    mPage = mCurrentProfile.DnevnikPage;
    mPageCount = static_cast<int>(mCurrentProfile.DnevnikNotes.size());
    ShowPage();
    // Comes after ShowPage, so that the newly made page form also gets the starting alpha of the
    // fade.
    Fade(0.0f);
}

int CDnevnik::Close()
{
    PlayInterfaceSound(GetCore(), L"I_Zakrytie_dnevnika");
    // Only marks the request: the next Update turns -3 into -1, which starts the fade out from
    // full alpha, and returns 1.
    mFadeState = -3;
    return 1;
}

int CDnevnik::Fade(float dt)
{
    const int ended = StepWindowFade(mFadeValue, mFadeState, dt);
    ApplyFade();
    // A negative result means the window has faded out, so its parts are unloaded. Any nonzero
    // result skips the candles and is reported as 1.
    if (ended < 0)
        UnLoad(2);
    if (ended)
        return 1;
    if (mCandles)
        mCandles->Update(dt, nullptr);
    return 0;
}

void CDnevnik::ApplyFade()
{
    const float c = WindowFadeAlpha(mFadeValue, mFadeState);
    for (qelgame::CGUIBaseObject* child : mChildren)
        if (child)
            child->SetAlpha(c);
    if (mPageForm)
        mPageForm->SetAlpha(c);
    if (mCandles)
        mCandles->SetAlpha(c);
}

void CDnevnik::CloseByPlayer()
{
    Close();
    mFadeValue = 1.0f;
}

int CDnevnik::Update(float dt, qelgame::CMouseCursor* cursor)
{
    if (mFadeState == -3)
    {
        mFadeState = -1;
        mFadeValue = 1.0f;
        return 1;
    }
    if (mFadeState != 0)
        return 0;
    // Writes the window's alpha to all children and the page form, so it has to run before the
    // page turn below sets its own alpha on the page and its numbers.
    Fade(dt);

    bool blocked = false;
    if (mHintMenu)
    {
        const int bits = mHintMenu->Update(dt, cursor);
        if ((bits & 0x80) && mHintMenu->GetCheck())
            mCurrentProfile.ShowTutorial = 0;
        // A waiting hint blocks the close button and the arrows until the queue is empty.
        blocked = mHintMenu->GetQueueSize() > 0;
    }

    // The way back answers even while a hint is shown.
    qelcore::CInputSystem* input = GetCore() ? GetCore()->GetInput() : nullptr;
    if (mGamePanel)
        mGamePanel->SetCursorByName(L"", nullptr, nullptr);
    float h = 0.0f;
    // The panel takes precedence: where the cursor is over it, the area behind does not react.
    if (cursor && mBackTrigger && mBackTrigger->PickOrthoPointY(cursor->GetPosition3D(1), h) &&
        !(mGamePanel && mGamePanel->IsCursorOver(cursor, 1)))
    {
        if (mGamePanel)
            mGamePanel->SetCursorByName(L"portal", mBackModel, mBackTrigger);
        if (input && input->IsButton(0, 1))
        {
            // The next updates return before the cursor is set again above, so the portal cursor
            // has to be replaced here.
            if (mGamePanel)
                mGamePanel->SetCursorByName(L"", nullptr, nullptr);
            CloseByPlayer();
            return 1;
        }
    }

    if (!blocked && mChildren[DN_B_CLOSE])
    {
        mChildren[DN_B_CLOSE]->Update(dt, cursor);
        if (mChildren[DN_B_CLOSE]->GetEvent() & kClicked)
        {
            mChildren[DN_B_CLOSE]->ClearState();
            CloseByPlayer();
            return 1;
        }
    }

    // A click on an arrow during a turn is not taken.
    if (mFlipDir == 0 && !blocked)
        for (EChild arrow : {DN_B_LEFT, DN_B_RIGHT})
        {
            qelgame::CGUIBaseObject* button = mChildren[arrow];
            if (!button)
                continue;
            button->Update(dt, cursor);
            if (!(button->GetEvent() & kClicked))
                continue;
            button->ClearState();
            mFlipValue = 1.0f;
            mFlipDir = arrow == DN_B_LEFT ? -1 : 1;
            break;
        }

    // A turn has two halves. While mFlipDir is set the old page fades out; once the value falls
    // below 0 the page changes and mFlipDir returns to 0. The following updates then take the
    // branch below and raise the value to 1 again.
    if (mFlipDir != 0)
    {
        mFlipValue -= kFlipSpeed * dt;
        if (mFlipValue < 0.0f)
        {
            mPage += mFlipDir;
            ShowPage();
            mFlipValue = 0.0f;
            mFlipDir = 0;
        }
        // ShowPage may just have made a new form, and this gives it alpha 0 before it is drawn.
        SetPageAlpha(mFlipValue);
    }
    else if (mFlipValue < 1.0f)
    {
        mFlipValue = std::min(1.0f, mFlipValue + kFlipSpeed * dt);
        SetPageAlpha(mFlipValue);
    }
    return 0;
}

// Brings mPage into 1..mPageCount, stores it in the profile and rebuilds the page form. With no
// notes the page stays at 1, both arrows are disabled and no form is made.
void CDnevnik::ShowPage()
{
    for (EChild arrow : {DN_B_LEFT, DN_B_RIGHT})
        if (mChildren[arrow])
            mChildren[arrow]->Enable(1);
    mPage = std::max(mPage, 1);
    if (mPageCount > 0)
        mPage = std::min(mPage, mPageCount);
    // Each page is a spread of two numbered sides: page 3 shows 5 and 6.
    SetNumber(mChildren[DN_L_PAGE_LEFT], mPage * 2 - 1);
    SetNumber(mChildren[DN_L_PAGE_RIGHT], mPage * 2);
    if (mPage <= 1 && mChildren[DN_B_LEFT])
        mChildren[DN_B_LEFT]->Enable(0);
    if (mPage >= mPageCount && mChildren[DN_B_RIGHT])
        mChildren[DN_B_RIGHT]->Enable(0);
    mCurrentProfile.DnevnikPage = mPage;

    DeleteAndClear(mPageForm);
    const auto& notes = mCurrentProfile.DnevnikNotes;
    // mPageCount dates from Open, so the index is also checked against the present size of the
    // list.
    if (mPageCount <= 0 || mPage > static_cast<int>(notes.size()))
        return;
    mPageForm = new qelgame::CGUIForm(GetCore(), nullptr);
    const std::wstring path = L"Data\\Interface\\Note\\" + notes[mPage - 1] + L".xml";
    if (mPageForm->Load(path.c_str(), 3, nullptr) < 0)
        DeleteAndClear(mPageForm);
}

void CDnevnik::SetPageAlpha(float value)
{
    const float a = std::clamp(value, 0.0f, 1.0f);
    for (EChild label : {DN_L_PAGE_LEFT, DN_L_PAGE_RIGHT})
        if (mChildren[label])
            mChildren[label]->SetAlpha(a);
    if (mPageForm)
        mPageForm->SetAlpha(a);
}

int CDnevnik::Render()
{
    if (mFadeValue < 0.01f)
        return 0;
    // Later parts cover earlier ones: the backgrounds come first, then buttons and numbers, the
    // note, the candles and the hint. mBackModel is not drawn here; Update hands it to the panel
    // with the portal cursor.
    for (EChild c : kRenderOrder)
        if (mChildren[c])
            mChildren[c]->Render();
    if (mPageForm)
        mPageForm->Render();
    if (mCandles)
        mCandles->Render();
    if (mHintMenu)
        mHintMenu->Render();
    return 0;
}

int CDnevnik::ReInit()
{
    // The page form has no parent, so the base class does not reach it and it is handled
    // separately.
    if (mPageForm)
        mPageForm->ReInit();
    return CMenuWindow::ReInit();
}

int CDnevnik::UnLoad(int flags)
{
    // The form is deleted, not just unloaded, because Open builds it again through ShowPage.
    DeleteAndClear(mPageForm);
    if (mBackModel)
        mBackModel->UnLoad(flags);
    if (mCandles)
        mCandles->UnLoad(flags);
    return CMenuWindow::UnLoad(flags);
}

int CDnevnik::Release(int flags)
{
    FreeParts();
    // Cleared before the base releases the form, so that no pointer to a released child remains.
    mChildren.fill(nullptr);
    return CMenuWindow::Release(flags);
}
