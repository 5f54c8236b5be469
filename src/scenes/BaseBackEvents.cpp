// The event queue of a scene: timed effects (camera moves, pauses, the item window, path groups,
// screen fades, the hint window, mini-games) run one at a time; the front event is the active one.
//
// Finishing an event and the per-frame updates run script actions, and those may queue, pop or empty
// the queue (a Run CameraMove "end2" empties it). mEventSerial changes whenever the front changes, so
// after an action the caller removes its event only while it is still in front, and never starts an
// event twice (one queued onto an empty queue has already started).

#include "engine/platform/InputSystem.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/minigame/BaseMiniGame.h"
#include "src/playerdata/ActionLine.h"
#include "src/scenes/BaseBack.h"
#include "src/shell/EngineGlobals.h"

#include <algorithm>
#include <string>

namespace
{
// Events that count as active and block picking while they run.
bool IsCountedEvent(int code)
{
    switch (code)
    {
    case BACK_EVENT_MINI_GAME:
    case BACK_EVENT_CAMERA_MOVE:
    case BACK_EVENT_PAUSE:
    case BACK_EVENT_ITEM_WINDOW:
    case BACK_EVENT_PATH_OBJECT:
    case BACK_EVENT_SCREEN_FADE_IN:
    case BACK_EVENT_SCREEN_FADE_OUT:
        return true;
    default:
        return false;
    }
}

} // namespace

void CBaseBack::QueueEvent(int code, int flag)
{
    const bool wasEmpty = mEventQueue.empty();
    mEventQueue.push_back(code);
    if (wasEmpty)
    {
        ++mEventSerial;
        StartEvent(flag);
    }
}

void CBaseBack::PopEvent(int flag)
{
    if (mEventQueue.empty())
        return;
    const unsigned serial = mEventSerial;
    FinishEvent(flag);
    // The finish ran actions: when they changed the front (emptied the queue, queued a new first
    // event, popped it), the event being finished is gone already.
    if (mEventSerial != serial || mEventQueue.empty())
        return;
    mEventQueue.pop_front();
    ++mEventSerial;
    StartEvent(flag);
}

void CBaseBack::StartEvent(int flag)
{
    mTipsRequest = 0;
    if (mEventQueue.empty())
        return;
    const int code = mEventQueue.front();
    if (IsCountedEvent(code))
    {
        ++mEventsActive;
        ++mEventsBlocking;
    }
    switch (code)
    {
    case BACK_EVENT_MINI_GAME:
        if (flag || !mMiniGame)
        {
            PopEvent(flag);
            break;
        }
        mMiniGame->OnStart();
        // The click that started the window must not reach it.
        if (mInputSys)
        {
            mInputSys->ClearStateButton(0, 1);
            mInputSys->ClearStateButton(0, 4);
        }
        if (mMiniGame->UsesAmbientSounds())
            EnableAmbientSounds();
        break;
    case BACK_EVENT_CAMERA_MOVE:
    {
        if (flag)
        {
            PopEvent(flag);
            break;
        }
        if (mCameraMoves.empty())
        {
            PopEvent(0);
            break;
        }
        const SCameraMoveJob job = mCameraMoves.front();
        const int showFrame = job.Flag == 0 ? 1 : 0;
        bool started = true;
        if (job.Mode == L"start" && job.Target.empty())
            started = StartCameraMove(job.Point, job.Zoom, job.FrameScale, job.Speed, showFrame);
        else if (job.Mode == L"start")
            started =
                StartCameraMoveToObject(job.Target.c_str(), job.Zoom, job.FrameScale, job.Speed, showFrame);
        else if (job.Mode == L"end")
            started = EndCameraMove();
        if (!started)
            PopEvent(0);
        break;
    }
    case BACK_EVENT_PAUSE:
        if (flag)
            PopEvent(flag);
        else if (mPauseJobs.empty())
            PopEvent(0);
        break;
    case BACK_EVENT_ITEM_WINDOW:
        if (flag)
            PopEvent(flag);
        else if (!mGamePanel || mItemWindowList.empty() ||
                 !mGamePanel->ShowPredmetMenu(mItemWindowList.front()))
            PopEvent(0);
        break;
    case BACK_EVENT_PATH_OBJECT:
        StartPathEvent(flag);
        break;
    case BACK_EVENT_SCREEN_FADE_IN:
        StartScreenFadeIn();
        break;
    case BACK_EVENT_SCREEN_FADE_OUT:
        StartScreenFadeOut();
        break;
    case BACK_EVENT_HINT_WINDOW:
        break;
    default:
        if (flag)
            PopEvent(flag);
        break;
    }
}

void CBaseBack::FinishEvent(int flag)
{
    if (mEventQueue.empty())
        return;
    const int code = mEventQueue.front();
    if (IsCountedEvent(code))
    {
        // An "end2" line may already have set the counters to 0.
        mEventsActive = std::max(0, mEventsActive - 1);
        mEventsBlocking = std::max(0, mEventsBlocking - 1);
    }
    switch (code)
    {
    case BACK_EVENT_MINI_GAME:
        if ((flag == 0 || flag == 2) && mMiniGame)
            RunAction((L"close_mini_" + std::wstring(mMiniGame->GetName())).c_str(), ACTION_RUN_NORMAL,
                      nullptr, -1);
        break;
    case BACK_EVENT_CAMERA_MOVE:
        if (!mCameraMoves.empty())
        {
            // Taken off before its end action runs: that action may queue a camera move of its own.
            const std::wstring endAction = mCameraMoves.front().EndAction;
            mCameraMoves.pop_front();
            if (!endAction.empty())
                RunAction(endAction.c_str(), flag ? ACTION_RUN_FLUSH : ACTION_RUN_NORMAL, nullptr, -1);
        }
        break;
    case BACK_EVENT_PAUSE:
        if (!mPauseJobs.empty())
            mPauseJobs.erase(mPauseJobs.begin());
        break;
    case BACK_EVENT_ITEM_WINDOW:
        if (!mItemWindowList.empty())
        {
            // Taken off first, so the close actions see the list without it.
            const std::wstring item = mItemWindowList.front();
            mItemWindowList.erase(mItemWindowList.begin());
            if (mEpisode)
            {
                RunEpisodAction(L"a_close_pmenu_" + item, ACTION_RUN_NORMAL, nullptr, -1);
                if (mEpisode)
                    RunEpisodAction(L"a_add_predmet_" + item, ACTION_RUN_NORMAL, nullptr, -1);
            }
        }
        break;
    case BACK_EVENT_PATH_OBJECT:
        if (flag)
            FinishPathObjects(0);
        break;
    case BACK_EVENT_HINT_WINDOW:
        mHintMessage.clear();
        break;
    default:
        break;
    }
}

void CBaseBack::EndAllEvents()
{
    PopEvent(1);
    FinishPathObjects(1);
    FlushPendingLines();
    PopEvent(1);
}

void CBaseBack::OnLeave()
{
    EndAllEvents();
}

bool CBaseBack::IsEventQueueEmpty()
{
    return mEventQueue.empty() && mEventsActive == 0;
}

bool CBaseBack::IsReadyForInput()
{
    if (!mEventQueue.empty() && mEventQueue.front() == BACK_EVENT_MINI_GAME && mMiniGame &&
        mMiniGame->IsModal())
        return false;
    return mEventsActive == 0;
}

bool CBaseBack::QueueItemWindow(const wchar_t* item)
{
    if (!item)
        return false;
    if (std::find(mItemWindowList.begin(), mItemWindowList.end(), item) != mItemWindowList.end())
        return false;
    mItemWindowList.emplace_back(item);
    QueueEvent(BACK_EVENT_ITEM_WINDOW, 0);
    return true;
}

void CBaseBack::UpdatePauseEvent(float dt)
{
    if (mEventQueue.empty() || mEventQueue.front() != BACK_EVENT_PAUSE)
        return;
    if (mPauseJobs.empty())
    {
        PopEvent(0);
        return;
    }
    mPauseJobs.front().TimeLeft -= dt;
    if (mPauseJobs.front().TimeLeft > 0.0f)
        return;
    const unsigned serial = mEventSerial;
    const std::wstring action = mPauseJobs.front().ActionName;
    if (!action.empty())
        RunAction(action.c_str(), ACTION_RUN_NORMAL, nullptr, -1);
    if (mEventSerial == serial && !mEventQueue.empty() && mEventQueue.front() == BACK_EVENT_PAUSE)
        PopEvent(0);
}

void CBaseBack::UpdateItemWindow(float dt, int arg)
{
    if (mEventQueue.empty() || mEventQueue.front() != BACK_EVENT_ITEM_WINDOW)
        return;
    if (!mGamePanel)
    {
        PopEvent(0);
        return;
    }
    const int r = mGamePanel->UpdatePredmetMenu(dt, arg);
    if (r == -1)
    {
        if (mEpisode && !mItemWindowList.empty())
            mEpisode->AddPredmet(mItemWindowList.front(), L"p_menu");
    }
    else if (r == -2)
        PopEvent(0);
}

void CBaseBack::UpdateMiniGame(float dt, qelgame::CMouseCursor* cursor)
{
    if (mEventQueue.empty() || mEventQueue.front() != BACK_EVENT_MINI_GAME)
        return;
    if (!mMiniGame)
    {
        PopEvent(0);
        return;
    }
    // Escape belongs to the window, not to the pause menu behind it.
    if (mInputSys && mInputSys->IsVKey(27, 1))
        mInputSys->ClearStateVKey(27, 1);
    CBaseMiniGame* game = mMiniGame;
    game->Update(dt, cursor);
    if (!game->IsClosed())
        return;
    const unsigned serial = mEventSerial;
    const std::wstring name = game->GetName();
    if (game->IsWin())
        EndMiniGame(name.c_str());
    else
        RunAction((L"close_mini_" + name).c_str(), ACTION_RUN_NORMAL, nullptr, -1);
    if (game->UsesAmbientSounds())
        StopAllAmbientSounds();
    game->UnLoad(3);
    if (mMiniGame == game)
        mMiniGame = nullptr;
    // The end action may have ended the event itself (a camera reset) or queued another first.
    if (mEventSerial == serial && !mEventQueue.empty() && mEventQueue.front() == BACK_EVENT_MINI_GAME)
        PopEvent(0);
}

bool CBaseBack::IsModalMiniGame()
{
    return GetFrontEvent() == BACK_EVENT_MINI_GAME && mMiniGame && mMiniGame->IsModal();
}

void CBaseBack::RenderMiniGame()
{
    if (!mEventQueue.empty() && mEventQueue.front() == BACK_EVENT_MINI_GAME && mMiniGame)
        mMiniGame->Render();
}

int CBaseBack::EndMiniGame(const wchar_t* name)
{
    const std::wstring action = L"end_mini_" + std::wstring(name ? name : L"");
    return RunAction(action.c_str(), ACTION_RUN_NORMAL, nullptr, -1);
}
