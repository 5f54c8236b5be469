#pragma once
// A character dialog's time line, read from a dialog file: intervals in which a character talks,
// subtitles with their intervals, sounds and episode actions fired at given times, skip points a
// click jumps to, and an end time. The panel owns one while it plays a dialog (mode "dialog"),
// advances its clock every frame and reads its talk and end flags and its subtitle. The file format
// is in docs/interface.md.

#include "engine/gui/TextInfo.h"

#include <limits>
#include <string>
#include <vector>

class CBaseEpisod;
namespace qelgame
{
class CGameCore;
}

struct SDialogTalk
{
    float Time1 = 0.0f, Time2 = 0.0f;
};

struct SDialogText
{
    float Time1 = 0.0f, Time2 = 0.0f;
    std::wstring Text;
    qelgame::SInitInfoKeyText Key{};
};

// A sound (a name of the sound lists) or an episode action fired at Time.
struct SDialogEvent
{
    float Time = 0.0f;
    std::wstring Name;
};

class CDialogScript
{
public:
    // Sounds go to the core's sound system (none without a core).
    explicit CDialogScript(qelgame::CGameCore* core = nullptr) : mCore(core) {}

    // 1 when loaded; 0 when the file does not load or has no "Dialog" element.
    int Load(std::wstring file);
    // Advances the clock by dt: fires the sounds and (with an episode) the actions whose time it
    // passed, follows the talks, marks the end.
    void Update(float dt, CBaseEpisod* episode);
    // Ends the dialog; its sounds fade out over a second.
    void StopSounds();
    // The clock jumps to the next skip point (its sounds fade out quickly); none ahead ends the dialog.
    void SkipToNext();
    std::wstring GetSubtitleText() const;
    // A subtitle fades in over its first second and out over its last; 1 between and without one.
    float GetSubtitleFade() const;
    // The subtitles again from the text manager, after a change of language.
    void ReloadTexts();

    void SetRunning(int running) { mRunning = running; }
    int IsRunning() const { return mRunning; }
    // Set by the update for the frame in which talking begins or ends.
    int IsTalkStarted() const { return mTalkStarted; }
    int IsTalkStopped() const { return mTalkStopped; }
    // Stays set once the clock passed the end time or the dialog was ended.
    int IsEnded() const { return mEnded; }
    float GetClock() const { return mClock; }
    float GetEndTime() const { return mEndTime; }
    int GetCurrentTalk() const { return mCurrentTalk; }
    const std::vector<SDialogTalk>& GetTalks() const { return mTalks; }
    const std::vector<SDialogText>& GetTexts() const { return mTexts; }
    const std::vector<SDialogEvent>& GetSounds() const { return mSounds; }
    const std::vector<SDialogEvent>& GetActions() const { return mActions; }
    const std::vector<float>& GetSkipTimes() const { return mSkipTimes; }

    // Sees every sound the scripts play (stop false) or stop (stop true, with its fade), before it
    // reaches the sound system (null: none). For tests.
    static void SetSoundObserver(void (*observer)(const wchar_t* name, bool stop, float fade));

private:
    // Every sound of the script that is not known to be stopped fades out over fade seconds.
    void FadeSounds(float fade);
    // Fired in this update: after the old clock up to the new one, and a time of 0 at the start.
    bool IsDue(float time, float old) const;

    qelgame::CGameCore* mCore;
    int mCurrentTalk = -1;
    std::vector<SDialogTalk> mTalks;
    std::vector<SDialogText> mTexts;
    std::vector<SDialogEvent> mSounds;
    std::vector<SDialogEvent> mActions;
    std::vector<float> mSkipTimes;
    float mClock = 0.0f;
    // A dialog file without an end time ends only by a skip, its skip button or the scripts.
    float mEndTime = std::numeric_limits<float>::infinity();
    int mRunning = 1;
    int mTalkStarted = 0, mTalkStopped = 0;
    int mEnded = 0;
    // No update has run since the load (nor has a skip moved the clock): events at 0 are due.
    bool mAtStart = true;
};
