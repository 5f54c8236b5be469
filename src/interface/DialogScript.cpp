#include "src/interface/DialogScript.h"

#include "engine/core/GameCore.h"
#include "engine/gui/TextManager.h"
#include "engine/sound/GameSoundSystem.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"
#include "src/interface/KeyText.h"
#include "src/logic/BaseEpisod.h"
#include "src/shell/EngineGlobals.h"

namespace
{
void (*gObserver)(const wchar_t*, bool, float) = nullptr;

constexpr const wchar_t* kDialogTable = L"k_dialog";
// A skip lands this much before its written time, so what stands at the skip point still runs.
constexpr float kSkipLead = 0.1f;
constexpr float kEndFade = 1.0f;
constexpr float kSkipFade = 0.3f;

// The children of one kind in file order.
template <class F> void ForEach(const TiXmlElement* parent, const char* name, F&& f)
{
    for (const TiXmlElement* e = parent->IterateChildrenElementUpper(name, nullptr); e;
         e = parent->IterateChildrenElementUpper(name, e))
        f(*e);
}

// Each kind reads into one record, so an attribute left out keeps the previous element's value.
void ReadEvents(const TiXmlElement* dialog, const char* name, std::vector<SDialogEvent>& out)
{
    out.clear();
    SDialogEvent event;
    ForEach(dialog, name,
            [&](const TiXmlElement& e)
            {
                event.Name = e.AttributeUtf8("Name");
                event.Time = e.AttributeFloat("Time", event.Time);
                out.push_back(event);
            });
}

std::wstring TextOf(const qelgame::SInitInfoKeyText& key)
{
    // An element without a text key shows nothing (and asks the tables for nothing).
    if (!mTextManager || key.key[0] == 0)
        return {};
    return mTextManager->GetText(key);
}
} // namespace

int CDialogScript::Load(std::wstring file)
{
    TiXmlDocument doc;
    if (!doc.LoadFile(file))
        return 0;
    const TiXmlElement* dialog = doc.FirstChildElementUpper("Dialog");
    if (!dialog)
        return 0;
    mEndTime = dialog->AttributeFloat("EndTime", std::numeric_limits<float>::infinity());
    mCurrentTalk = -1;

    mTalks.clear();
    SDialogTalk talk;
    ForEach(dialog, "Talk",
            [&](const TiXmlElement& e)
            {
                talk.Time1 = e.AttributeFloat("Time1", talk.Time1);
                talk.Time2 = e.AttributeFloat("Time2", talk.Time2);
                mTalks.push_back(talk);
            });
    mTexts.clear();
    SDialogText text;
    ForEach(dialog, "Text",
            [&](const TiXmlElement& e)
            {
                text.Time1 = e.AttributeFloat("Time1", text.Time1);
                text.Time2 = e.AttributeFloat("Time2", text.Time2);
                ReadKeyTextAttribute(text.Key, &e, kDialogTable, "Text");
                text.Text = TextOf(text.Key);
                mTexts.push_back(text);
            });
    ReadEvents(dialog, "Sound", mSounds);
    ReadEvents(dialog, "Action", mActions);
    mSkipTimes.clear();
    ForEach(dialog, "SkipTime",
            [&](const TiXmlElement& e)
            {
                if (e.Attributes().FindUpper("Time"))
                    mSkipTimes.push_back(e.AttributeFloat("Time") - kSkipLead);
            });

    mClock = 0.0f;
    mRunning = 1;
    mEnded = 0;
    mTalkStarted = mTalkStopped = 0;
    mAtStart = true;
    return 1;
}

bool CDialogScript::IsDue(float time, float old) const
{
    // The lower end is open: an event on the clock at the end of one update does not fire again in
    // the next (nor in every update of dt 0).
    return (old < time && time <= mClock) || (mAtStart && time == 0.0f);
}

void CDialogScript::Update(float dt, CBaseEpisod* episode)
{
    if (!mRunning)
        return;
    mTalkStarted = mTalkStopped = 0;
    const float old = mClock;
    mClock = old + dt;
    qelgame::CGameSoundSystem* sound = mCore ? mCore->GetSound() : nullptr;
    for (const SDialogEvent& s : mSounds)
        if (IsDue(s.Time, old))
        {
            if (gObserver)
                gObserver(s.Name.c_str(), false, 0.0f);
            if (sound)
                sound->Play(s.Name, 0.0f, 1);
        }
    // An action may load another dialog or reset the panel: the panel keeps this script alive until
    // its update is over.
    if (episode)
        for (const SDialogEvent& a : mActions)
            if (IsDue(a.Time, old))
                episode->RunAction(a.Name.c_str(), 0, nullptr, -1);
    mAtStart = false;

    int talk = -1;
    for (std::size_t i = 0; i < mTalks.size(); ++i)
        if (mTalks[i].Time1 <= mClock && mClock <= mTalks[i].Time2)
            talk = static_cast<int>(i);
    if (mCurrentTalk == -1 && talk != -1)
        mTalkStarted = 1;
    else if (mCurrentTalk != -1 && talk == -1)
        mTalkStopped = 1;
    mCurrentTalk = talk;

    if (mEndTime < mClock)
        mEnded = 1;
}

void CDialogScript::FadeSounds(float fade)
{
    qelgame::CGameSoundSystem* sound = mCore ? mCore->GetSound() : nullptr;
    for (const SDialogEvent& s : mSounds)
    {
        if (sound && sound->IsStopped(s.Name))
            continue;
        if (gObserver)
            gObserver(s.Name.c_str(), true, fade);
        if (sound)
            sound->Stop(s.Name, fade);
    }
}

void CDialogScript::StopSounds()
{
    mEnded = 1;
    FadeSounds(kEndFade);
}

void CDialogScript::SkipToNext()
{
    if (!mRunning || mEnded)
        return;
    for (float point : mSkipTimes)
        if (point > mClock)
        {
            mClock = point;
            mAtStart = false;
            FadeSounds(kSkipFade);
            return;
        }
    StopSounds();
}

std::wstring CDialogScript::GetSubtitleText() const
{
    for (const SDialogText& t : mTexts)
        if (t.Time1 <= mClock && mClock <= t.Time2)
            return t.Text;
    return {};
}

float CDialogScript::GetSubtitleFade() const
{
    for (const SDialogText& t : mTexts)
    {
        if (!(t.Time1 <= mClock && mClock <= t.Time2))
            continue;
        // The start is asked first: a subtitle shorter than a second never fades out.
        if (mClock - t.Time1 < 1.0f)
            return mClock - t.Time1;
        if (t.Time2 - mClock < 1.0f)
            return t.Time2 - mClock;
    }
    return 1.0f;
}

void CDialogScript::ReloadTexts()
{
    if (!mTextManager)
        return;
    for (SDialogText& t : mTexts)
        if (t.Key.table[0] != 0 || t.Key.key[0] != 0)
            t.Text = TextOf(t.Key);
}

void CDialogScript::SetSoundObserver(void (*observer)(const wchar_t* name, bool stop, float fade))
{
    gObserver = observer;
}
