/*
 * Runs a seven-key lock that is won by pressing the keys in the order of kCode, or by letting the
 * skip play them. BackStart binds the keys, restarts mCode and reads two story states that set
 * mCodeKnown and mPlaying. UpdatePuzzle then takes one of two paths: PlayTune while a skip is
 * under way with the code known, otherwise the spring-back of the keys and, while mPlaying is set,
 * the presses, which mCode judges. RenderObjectHook reads the same down flags to choose which keys
 * to draw.
 */
#include "src/puzzles/Region_45_1.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr const wchar_t* kHooked = L"S_BlackStat";
constexpr const wchar_t* kWin = L"a_win_game_b45r1";
constexpr const wchar_t* kNeedCode = L"B45_R1_put_text";

std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}
} // namespace

CRegion_45_1::CRegion_45_1()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_run_minigame_b45_reg1", [this] { mPlaying = 1; });
    mActions.Add(L"a_skip_buttons_b45_reg1",
                 [this]
                 {
                     // The timer goes back to zero so that the tune begins at its first step, and
                     // clearing mPlaying stops presses from being read.
                     mSkipping = 1;
                     mSkipTimer = 0.0f;
                     mPlaying = 0;
                 });
}

int CRegion_45_1::OnAction(const wchar_t* name, int runType)
{
    // Every action that is not a mere query makes all steps of the tune due to sound again; one
    // arriving in mid-tune therefore lets the current step sound once more.
    if (runType != ACTION_RUN_QUERY)
        mUnsounded.fill(true);
    return TScriptedScene<CBaseRegion>::OnAction(name, runType);
}

void CRegion_45_1::BackStart()
{
    mPlaying = 1;
    mSkipping = 0;
    mSpringTimer = mSkipTimer = 0.0f;
    mCode.Restart({kCode.begin(), kCode.end()}, kResetDelay, kSpring);
    for (int i = 0; i < kKeys; ++i)
    {
        SKlavisha& k = mKeys[static_cast<std::size_t>(i)];
        // Model numbers start at 03 but trigger and sound numbers at 1: key 0 is S_Klavisha_03
        // with T_Klavisha_01.
        const std::wstring model = Numbered(L"S_Klavisha_%.2d", i + 3);
        k.model.Bind(*this, model.c_str());
        k.trigger.Bind(*this, Numbered(L"T_Klavisha_%.2d", i + 1).c_str());
        k.sound = Numbered(L"45_Nazhimaem_klavishu_%d", i + 1);
        k.down = 0;
        // The keys are drawn by the hooked entry only.
        SetEntryVisible(model.c_str(), 0);
    }
    SetObjectHook(kHooked, 1);
    const SLogicInfo& tasks = mCurrentProfile.LogicInfo;
    const int note = tasks.GetSimpleState(L"find", L"test_zapiska_mg_b45");
    const int open = tasks.GetSimpleState(L"find", L"test_dont_win_game_b45r1");
    mCodeKnown = note == 1 && open == 1 ? 1 : 0;
    // With mPlaying and mSkipping both zero, presses are ignored and the hook draws none of the
    // keys.
    if (note == 1 && open == 3)
        mPlaying = 0;
    mCode.SetGate(mCodeKnown != 0);
}

bool CRegion_45_1::IsComplete(const SKlavisha& key) const
{
    return key.model.Object(*this) && key.trigger.Trigger(*this);
}

// Runs once a frame in place of the normal update and works out the step from the total time, so
// it keeps no step counter. At 0.7 s, 0.7 / 0.3 rounds up to 3, less one is step 2, and kCode[2]
// puts key 4 down. The upper limit keeps a long frame inside the tune.
void CRegion_45_1::PlayTune(float dt)
{
    mPlaying = 0;
    mSkipTimer += dt;
    // Step d sounds once the timer has passed 0.3 d: its key down, the one before it up again.
    const int step =
        mSkipTimer <= 0.0f ? 0 : std::min(kKeys - 1, static_cast<int>(std::ceil(mSkipTimer / kSpring)) - 1);
    for (SKlavisha& k : mKeys)
        k.down = 0;
    const int key = kCode[static_cast<std::size_t>(step)];
    mKeys[static_cast<std::size_t>(key)].down = 1;
    // A step lasts many frames but sounds only on the first of them.
    if (mUnsounded[static_cast<std::size_t>(step)])
    {
        mUnsounded[static_cast<std::size_t>(step)] = false;
        CPuzzleSound::Play(mKeys[static_cast<std::size_t>(key)].sound.c_str());
    }
    if (mSkipTimer > kSkipLength)
    {
        // Both flags that lead into PlayTune are cleared before the action, so the win runs once.
        mSkipping = 0;
        mCodeKnown = 0;
        RunSceneAction(kWin);
    }
}

void CRegion_45_1::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    if (mSkipping && mCodeKnown)
    {
        PlayTune(dt);
        return;
    }
    // Keys spring back: every key down counts on the one timer.
    for (SKlavisha& k : mKeys)
    {
        if (!k.down)
            continue;
        // With two keys down, a frame of 0.05 s adds 0.1 to the timer. The key that takes it past
        // kSpring comes up and starts the count afresh for the other.
        mSpringTimer += dt;
        if (mSpringTimer > kSpring)
        {
            k.down = 0;
            mSpringTimer = 0.0f;
        }
    }
    if (!mPlaying)
        return;
    if (mCode.Update(dt) == CPressCode::EEvent::Won)
    {
        mPlaying = 0;
        RunSceneAction(kWin);
        return;
    }
    // No press while the row resets or a win is pending.
    if (mCode.IsResetting() || mCode.IsWinPending() || mCode.IsWon())
        return;

    const CPuzzleInput input(cursor);
    for (int i = 0; i < kKeys; ++i)
    {
        SKlavisha& k = mKeys[static_cast<std::size_t>(i)];
        // A key that is still down cannot be pressed again, so a note the tune repeats has to
        // spring back first.
        if (!IsComplete(k) || k.down || !input.IsOver(k.trigger.Trigger(*this)))
            continue;
        input.ShowUsable();
        if (!input.Clicked())
            continue;
        k.down = 1;
        CPuzzleSound::Play(k.sound.c_str());
        if (!mCodeKnown)
            RunSceneAction(kNeedCode);
        // The press is handed on even when the code is unknown; BackStart has set the gate of
        // mCode from the same flag.
        mCode.Press(i);
        // One press a frame at most, even where triggers overlap.
        break;
    }
}

int CRegion_45_1::RenderObjectHook(SBackObject& entry)
{
    // The base class goes first, so the keys are drawn after whatever it draws for this entry.
    const int result = CBaseRegion::RenderObjectHook(entry);
    if (qelcore::StrICmpAscii(entry.NameModel, kHooked) != 0)
        return result;
    // Keys that are down are not drawn: the dark ground under them shows.
    for (int i = kKeys - 1; i >= 0; --i)
    {
        const SKlavisha& k = mKeys[static_cast<std::size_t>(i)];
        if (k.down)
            continue;
        auto* model = k.model.Get<qelgame::CStaticObject3D>(*this);
        if (!model)
            continue;
        if (mPlaying)
            model->Render();
        if (mSkipping)
            model->Render();
    }
    return result;
}
