/*
 * Loads dialogs from XML, each as a hidden form with a list of phrases, and plays one at a time.
 * StartDialog fills mQueue and shows the form; the front of the queue is the phrase on screen.
 * Update then times the phrases, drops finished ones and runs the fades, until Hide ends the
 * dialog. mRunning is null when nothing plays, and otherwise points into mDialogs, whose entries
 * hold raw pointers to forms handed to mRoot.
 */
#include "engine/gui/DialogManager.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/core/GameCore.h"
#include "engine/gui/GUIAnimation.h"
#include "engine/gui/GUIXml.h"
#include "engine/gui/TextManager.h"
#include "engine/objects/MouseCursor.h"
#include "engine/platform/InputSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"

#include <algorithm>

namespace qelgame
{
CDialogManager::CDialogManager(CGameCore* core) : mCore(core) {}

CDialogManager::~CDialogManager()
{
    Release();
}

// Clears users before owners: mRunning points into mDialogs, and the dialogs point to forms that
// go with mRoot.
void CDialogManager::Release()
{
    mRunning = nullptr;
    mQueue.clear();
    mDialogs.clear();
    mRoot.reset();
}

int CDialogManager::Load(const wchar_t* path, int flags)
{
    // The old dialogs go first, so a failed load leaves the manager empty rather than with the
    // previous set.
    Release();
    std::wstring file = path ? path : L"";
    TiXmlDocument doc(std::wstring_view{file});
    if (file.empty() || !doc.LoadFile())
    {
        QEL_LOG_ERROR(L"Dialogs: \"%s\" does not load.", file.c_str());
        return E_FAIL;
    }
    TiXmlElement* root = doc.RootElement();
    if (!root || qelcore::StrICmpAscii(root->Value(), "Dialogs") != 0)
    {
        QEL_LOG_ERROR(L"Dialogs: \"%s\" has no <Dialogs> root element.", file.c_str());
        return E_FAIL;
    }
    mRoot = std::make_unique<CGUIForm>(mCore, nullptr);
    mRoot->LoadProperty(root, flags, nullptr);
    for (TiXmlElement* e = root->FirstChildElementUpper("Dialog"); e;
         e = root->IterateChildrenElementUpper("Dialog", e))
    {
        std::wstring name = XmlText(e, "Name");
        if (name.empty())
        {
            QEL_LOG_WARNING(L"Dialogs: a dialog of \"%s\" without a Name is skipped.", file.c_str());
            continue;
        }
        if (mDialogs.count(name))
        {
            QEL_LOG_WARNING(L"Dialogs: \"%s\" is named twice in \"%s\"; the first is kept.", name.c_str(),
                            file.c_str());
            continue;
        }
        auto form = std::make_unique<CGUIForm>(mCore, mRoot.get());
        form->LoadProperty(e, flags, nullptr);
        // Stays hidden until StartDialog shows it.
        form->SetVisible(0);
        SDialog d;
        d.form = form.get();
        std::wstring labelName = XmlText(e, "TextLabel", L"Text");
        // The cast gives null when the child is missing or is no label. The dialog is kept all the
        // same: its phrases run by time, without text and without a reaction to clicks.
        d.label = dynamic_cast<CGUILabel*>(form->GetChild(labelName.c_str()));
        if (!d.label)
            QEL_LOG_WARNING(L"Dialogs: \"%s\" has no label \"%s\" for its text.", name.c_str(),
                            labelName.c_str());
        d.timeChar = XmlFloat(e, "TimeChar", d.timeChar);
        d.timeMin = XmlFloat(e, "TimeMin", d.timeMin);
        d.fade = XmlFloat(e, "FadeTime", d.fade);
        d.sound = XmlText(e, "Sound");
        for (TiXmlElement* p = e->FirstChildElementUpper("Phrase"); p;
             p = e->IterateChildrenElementUpper("Phrase", p))
        {
            SPhrase phrase;
            if (XmlHas(p, "NameText"))
            {
                // Only the key is stored here. The text is looked up at StartDialog, so it follows
                // the texts loaded at that moment.
                phrase.hasKey = true;
                CopyField(phrase.key.table, XmlText(p, "KeyText", form->GetDefaultKeyText()));
                CopyField(phrase.key.key, XmlText(p, "NameText"));
            }
            else
                phrase.text = XmlText(p, "Text");
            d.phrases.push_back(phrase);
        }
        // Ownership moves to mRoot, while d.form goes on pointing to the same object.
        mRoot->AddChild(std::move(form));
        mDialogs.emplace(name, std::move(d));
    }
    return 0;
}

int CDialogManager::ReInit()
{
    if (mRoot)
        mRoot->ReInit();
    return 0;
}

// A phrase with literal text is left alone. A keyed one becomes empty when neither mCore nor the
// current core has a text manager.
void CDialogManager::Resolve(SPhrase& p) const
{
    if (!p.hasKey)
        return;
    CTextManager* texts = mCore ? mCore->GetTextManager() : nullptr;
    if (!texts && CGameCore::GetCurrent())
        texts = CGameCore::GetCurrent()->GetTextManager();
    p.text = texts ? texts->GetText(p.key) : std::wstring();
}

// Refreshes the queued copies and the label, but not mPhraseTime: the phrase on screen keeps the
// duration worked out from its old text. The phrases stored in mDialogs need no update, as
// StartDialog resolves a fresh copy.
void CDialogManager::ReLoadTexts()
{
    for (SPhrase& p : mQueue)
        Resolve(p);
    if (mRunning && mRunning->label && !mQueue.empty())
        mRunning->label->SetText(mQueue.front().text);
}

// With text, the dialog says just that one phrase, exactly as passed; key matters only when
// ReLoadTexts looks it up later. Without text, the dialog's own phrases are used and key is
// ignored. An unknown name leaves a running dialog as it is.
void CDialogManager::StartDialog(const wchar_t* name, const wchar_t* text, const SInitInfoKeyText* key)
{
    auto it = name ? mDialogs.find(name) : mDialogs.end();
    if (it == mDialogs.end())
    {
        QEL_LOG_WARNING(L"Dialogs: no dialog \"%s\".", name ? name : L"");
        return;
    }
    // Must come before the assignments below, because Hide resets mRunning and empties the queue.
    // Restarting the same dialog skips it, so its form is not hidden in between.
    if (mRunning && mRunning != &it->second)
        Hide();
    mRunning = &it->second;
    mQueue.clear();
    if (text)
    {
        SPhrase p;
        p.text = text;
        if (key)
        {
            p.key = *key;
            p.hasKey = true;
        }
        mQueue.push_back(p);
    }
    else
    {
        // A copy, because Update erases phrases as they finish and the dialog must be playable
        // again.
        mQueue = mRunning->phrases;
        for (SPhrase& p : mQueue)
            Resolve(p);
    }
    if (mQueue.empty())
    {
        QEL_LOG_WARNING(L"Dialogs: \"%s\" has nothing to say.", name);
        Hide();
        return;
    }
    if (!mRunning->sound.empty())
    {
        CGameSoundSystem* sound = mCore ? mCore->GetSound() : nullptr;
        if (sound)
            sound->Play(mRunning->sound, 0.0f, 1);
    }
    mFadingOut = false;
    // Without a fade time the form is opaque from the start; otherwise Update raises mAlpha from
    // 0.
    mAlpha = mRunning->fade > 0 ? 0.0f : 1.0f;
    mRunning->form->ClearState();
    // A speaking character starts its clip again with every dialog.
    for (CGUIBaseObject* c = mRunning->form->IterateChild(nullptr); c; c = mRunning->form->IterateChild(c))
        if (auto* animation = dynamic_cast<CGUIAnimation*>(c))
            animation->Restart();
    mRunning->form->SetVisible(1);
    mRunning->form->SetAlpha(mAlpha);
    StartPhrase();
}

// Needs a running dialog and a non-empty queue. With timeMin 2 and timeChar 0.05, a text of 60
// characters lasts 3, and one of 10 characters lasts the minimum of 2.
void CDialogManager::StartPhrase()
{
    const SPhrase& p = mQueue.front();
    if (mRunning->label)
        mRunning->label->SetText(p.text);
    mTime = 0;
    mPhraseTime = std::max(mRunning->timeMin, mRunning->timeChar * static_cast<float>(p.text.size()));
}

// Ends the dialog at once, without a fade-out. Calling it with nothing running does no harm.
void CDialogManager::Hide()
{
    if (mRunning)
        mRunning->form->SetVisible(0);
    mRunning = nullptr;
    mQueue.clear();
    mFadingOut = false;
}

void CDialogManager::Stop()
{
    Hide();
}

// Keeps the front phrase, which is on screen; once it finishes, Update ends the dialog as usual.
void CDialogManager::ClearListEvent()
{
    if (mQueue.size() > 1)
        mQueue.erase(mQueue.begin() + 1, mQueue.end());
}

int CDialogManager::Update(float dt, CMouseCursor* cursor)
{
    if (!mRunning)
        return 0;
    SDialog& d = *mRunning;
    d.form->Update(dt, cursor);
    // The text box takes no cursor of its own (a label), so the click is asked for here.
    bool clicked = false;
    qelcore::CInputSystem* input = mCore ? mCore->GetInput() : nullptr;
    if (cursor && d.label && input && input->IsButton(0, 4))
    {
        qelmath::Vec3<float> p = cursor->GetPosition3D(1);
        clicked = d.label->HitTest(p.x, p.z);
    }
    mTime += dt;
    // The share of a full fade that this update covers: dt 0.1 with fade 0.5 gives 0.2, so five
    // such updates complete it. Without a fade time one step is enough.
    float step = d.fade > 0 ? dt / d.fade : 1.0f;
    // The queue is already empty during the fade-out, so this branch must keep clear of the erase
    // below. Clicks have no effect here.
    if (mFadingOut)
    {
        mAlpha -= step;
        if (mAlpha <= 0)
        {
            Hide();
            return 0;
        }
    }
    else
    {
        mAlpha = std::min(1.0f, mAlpha + step);
        // A click ends the phrase early, even while the form is still fading in; a fade-out then
        // starts from the alpha reached so far.
        if (clicked || mTime >= mPhraseTime)
        {
            mQueue.erase(mQueue.begin());
            if (!mQueue.empty())
                StartPhrase();
            else if (d.fade > 0)
                mFadingOut = true;
            else
            {
                Hide();
                return 0;
            }
        }
    }
    d.form->SetAlpha(mAlpha);
    return 0;
}

int CDialogManager::Render()
{
    if (mRunning)
        mRunning->form->Render();
    return 0;
}

void CDialogManager::AddPositionZ3D(float dz)
{
    if (mRoot)
        mRoot->AddPositionZ3D(dz);
}

// Matches by address, so with mRunning null no entry fits and the name is empty.
std::wstring CDialogManager::GetRunningName() const
{
    for (const auto& [name, d] : mDialogs)
        if (&d == mRunning)
            return name;
    return {};
}

// Empty during the fade-out as well, although GetRunningName still gives the dialog's name then.
std::wstring CDialogManager::GetCurrentText() const
{
    return mRunning && !mQueue.empty() ? mQueue.front().text : std::wstring();
}
} // namespace qelgame
