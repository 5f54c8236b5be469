/*
 * Shows the scrolls of the current profile on a shelf and opens a clicked one in the viewer.
 * LoadProperty creates the models and triggers, Open reloads the models and begins the fade in,
 * and the caller then steps Fade until it reports the end, after which Update handles the pointer.
 * Close only leaves a request, which the next Update turns into the closing fade; the end of that
 * fade unloads the models but keeps the objects. Picking and drawing share one count of found
 * slots, so a slot beyond it is neither drawn nor clickable.
 */
#include "src/interface/Library.h"

#include "engine/base/WideFormat.h"
#include "engine/core/GameCore.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/platform/InputSystem.h"
#include "src/interface/DataWindow.h"
#include "src/interface/GamePanel.h"
#include "src/interface/InterfaceSound.h"
#include "src/interface/WindowFade.h"
#include "src/playerdata/UserProfile.h"

#include <algorithm>

CLibrary* mLibrary = nullptr;

namespace
{
constexpr const wchar_t* kModels = L"V_library.QELM";
constexpr const wchar_t* kHits = L"V_library.QELT";

template <class T> void DeleteAndClear(T*& p)
{
    // Clearing the pointer lets FreeParts run again on parts already freed, as happens when the
    // destructor follows Release.
    delete p;
    p = nullptr;
}

template <class T> T* LoadPart(qelgame::CGameCore* core, const wchar_t* file, const wchar_t* name, int flags)
{
    // The caller owns the result. A part that fails to load becomes null, so each use of a part
    // has to test for it.
    auto* object = new T(core);
    if (object->LoadModel(file, name, flags, nullptr))
        return object;
    delete object;
    return nullptr;
}
} // namespace

CLibrary::CLibrary(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CMenuWindow(core, parent) {}

CLibrary::~CLibrary()
{
    FreeParts();
}

void CLibrary::FreeParts()
{
    DeleteAndClear(mBackTrigger);
    DeleteAndClear(mBackModel);
    DeleteAndClear(mShelf);
    DeleteAndClear(mShelfShade);
    for (int k = 0; k < kSlotCount; ++k)
    {
        DeleteAndClear(mSlotModel[k]);
        DeleteAndClear(mSlotHoverModel[k]);
        DeleteAndClear(mSlotTrigger[k]);
    }
}

int CLibrary::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    // Frees the parts of an earlier load before the pointers are overwritten. If the form then
    // fails to load, they stay null.
    FreeParts();
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    qelgame::CGameCore* core = GetCore();
    if (result < 0 || !core)
        return result;
    const int own = flags | 8;
    mBackTrigger = LoadPart<qelgame::CTriangleObject3D>(core, kHits, L"TPO_libraryBack", own);
    mBackModel = LoadPart<qelgame::CStaticObject3D>(core, kModels, L"PO_libraryBack", 11);
    mShelf = LoadPart<qelgame::CStaticObject3D>(core, kModels, L"S_Back", 11);
    mShelfShade = LoadPart<qelgame::CStaticObject3D>(core, kModels, L"WS_Back", 11);
    for (int k = 0; k < kSlotCount; ++k)
    {
        wchar_t name[64];
        // Slots count from 0 but the names in the model files count from 1: k = 0 loads
        // S_svitokSmall1_def and k = 14 loads S_svitokSmall15_def.
        qelcore::FormatWide(name, 64, L"S_svitokSmall%i_def", k + 1);
        mSlotModel[k] = LoadPart<qelgame::CStaticObject3D>(core, kModels, name, own);
        qelcore::FormatWide(name, 64, L"S_svitokSmall%i_sel", k + 1);
        mSlotHoverModel[k] = LoadPart<qelgame::CStaticObject3D>(core, kModels, name, own);
        if (mSlotHoverModel[k])
            mSlotHoverModel[k]->SetRender2D(0);
        qelcore::FormatWide(name, 64, L"Svitok%i_T", k + 1);
        mSlotTrigger[k] = LoadPart<qelgame::CTriangleObject3D>(core, kHits, name, own);
    }
    return result;
}

void CLibrary::Open(CBaseEpisod* episode)
{
    PlayInterfaceSound(GetCore(), L"I_Kolektciya_open");
    // The last closing unloaded the models.
    for (qelgame::CStaticObject3D* part : {mBackModel, mShelf, mShelfShade})
        if (part)
            part->Load(11);
    for (int k = 0; k < kSlotCount; ++k)
        for (qelgame::CStaticObject3D* part : {mSlotModel[k], mSlotHoverModel[k]})
            if (part)
                part->Load(GetLoadFlags() | 8);
    mFadeValue = 0.0f;
    mEpisode = episode;
    mFadeState = 1;
    // A step of zero time puts the opening alpha on the reloaded models before they are first
    // drawn.
    Fade(0.0f);
    mHoverSlot = -1;
}

int CLibrary::Close()
{
    PlayInterfaceSound(GetCore(), L"I_Kolektciya_close");
    mFadeState = -3;
    return 1;
}

int CLibrary::Fade(float dt)
{
    const int ended = StepWindowFade(mFadeValue, mFadeState, dt);
    ApplyFade();
    // A negative result marks the end of the closing fade. The models are needed until then
    // because Render still draws them while they fade.
    if (ended < 0)
        UnLoad(2);
    return ended ? 1 : 0;
}

void CLibrary::ApplyFade()
{
    // mBackModel gets no alpha here because Render does not draw it; Update only hands it to the
    // cursor.
    const float c = WindowFadeAlpha(mFadeValue, mFadeState);
    for (qelgame::CStaticObject3D* part : {mShelf, mShelfShade})
        if (part)
            part->SetAlpha(c);
    for (int k = 0; k < kSlotCount; ++k)
        for (qelgame::CStaticObject3D* part : {mSlotModel[k], mSlotHoverModel[k]})
            if (part)
                part->SetAlpha(c);
}

int CLibrary::FoundSlots() const
{
    // The cap keeps each slot index inside the arrays: 20 scrolls in the profile still give 15
    // slots.
    return std::min(static_cast<int>(mCurrentProfile.Scrolls.size()), kSlotCount);
}

int CLibrary::Update(float, qelgame::CMouseCursor* cursor)
{
    if (mFadeState == -3)
    {
        mFadeState = -1;
        mFadeValue = 1.0f;
        return 1;
    }
    if (mFadeState != 0)
        return 0;
    qelcore::CInputSystem* input = GetCore() ? GetCore()->GetInput() : nullptr;
    mHoverSlot = -1;
    float h = 0.0f;
    const int found = FoundSlots();
    // The loop goes on after a hit, so where triggers overlap and nothing is clicked, the highest
    // slot gets the highlight.
    for (int k = 0; k < found; ++k)
    {
        qelgame::CTriangleObject3D* trigger = mSlotTrigger[k];
        if (!trigger || !cursor || !trigger->PickOrthoPointY(cursor->GetPosition3D(1), h))
            continue;
        mHoverSlot = k;
        if (input && input->IsButton(0, 4))
        {
            if (mDataWindow)
                mDataWindow->Show(trigger->GetPosition3D(), 0, mCurrentProfile.Scrolls[k]);
            mHoverSlot = -1;
        }
    }

    // Cleared on each shown frame, so the portal cursor set below goes away once the pointer
    // leaves the trigger.
    if (mGamePanel)
        mGamePanel->SetCursorByName(L"", nullptr, nullptr);
    if (!cursor || (mGamePanel && mGamePanel->IsCursorOver(cursor, 1)))
        return 0;
    if (mBackTrigger && mBackTrigger->PickOrthoPointY(cursor->GetPosition3D(1), h))
    {
        if (mGamePanel)
            mGamePanel->SetCursorByName(L"portal", mBackModel, mBackTrigger);
        if (input && input->IsButton(0, 1))
        {
            // The cursor has to be cleared here, because Update returns before the clearing above
            // while the collection closes.
            if (mGamePanel)
                mGamePanel->SetCursorByName(L"", nullptr, nullptr);
            Close();
            mFadeValue = 1.0f;
            return 1;
        }
    }
    return 0;
}

int CLibrary::Render()
{
    if (mFadeValue < 0.01f)
        return 0;
    for (qelgame::CStaticObject3D* part : {mShelf, mShelfShade})
        if (part)
            part->Render();
    const int found = FoundSlots();
    for (int k = 0; k < found; ++k)
    {
        if (mSlotModel[k])
            mSlotModel[k]->Render();
        // The hover model is drawn on top of the plain one, not in its place.
        if (k == mHoverSlot && mSlotHoverModel[k])
            mSlotHoverModel[k]->Render();
    }
    return 0;
}

int CLibrary::UnLoad(int flags)
{
    // The triggers stay loaded. Open reloads only these same models, so the two lists must be kept
    // alike.
    for (qelgame::CStaticObject3D* part : {mBackModel, mShelf, mShelfShade})
        if (part)
            part->UnLoad(flags);
    for (int k = 0; k < kSlotCount; ++k)
        for (qelgame::CStaticObject3D* part : {mSlotModel[k], mSlotHoverModel[k]})
            if (part)
                part->UnLoad(flags);
    return CMenuWindow::UnLoad(flags);
}

int CLibrary::Release(int flags)
{
    FreeParts();
    return CMenuWindow::Release(flags);
}
