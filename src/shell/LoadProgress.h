#pragma once
// The loading screen: the publisher logos, then a progress bar, one frame per load step. Between load
// operations a step also keeps the window responsive; closing the window while loading cancels the
// load (every later step answers 0).

#include "engine/base/Timer.h"

#include <string>
#include <vector>

class CLogoPlayer;
class CProgressTracker;
namespace qelgame
{
class CStaticObject3D;
}

class CLoadProgress
{
public:
    CLoadProgress();
    ~CLoadProgress();
    CLoadProgress(const CLoadProgress&) = delete;
    CLoadProgress& operator=(const CLoadProgress&) = delete;

    // Logos, tracker and the models of "Data/Interface/LoadProgress.xml"; 0 when that file does not load.
    int Init();
    // One loading step: inFrame 0 between load operations (draws a frame of its own), 1 inside the
    // main loop's frame. 0 once loading was cancelled.
    int Step(int inFrame);
    // Handles a click on a logo without advancing time.
    void UpdateLogo(float dt);
    // 2 when the bar is full from its first step on; 1 when the logos are over, or the bar is full;
    // otherwise 0.
    int GetState() const;
    // Saves this run's load times and fills the bar.
    void Finish();
    void Release();

    void Cancel() { mCancelled = 1; }
    bool IsCancelled() const { return mCancelled != 0; }
    float GetShown() const { return mShown; }
    CLogoPlayer* GetLogo() const { return mLogo; }
    void SetLogo(CLogoPlayer* logo);

private:
    void Draw(int inFrame, float dt);

    float mShown = 0.0f;
    float mFirst = 0.0f;
    int mFirstDone = 0;
    float mTarget = 0.0f;
    std::wstring mModelFile;
    std::vector<qelgame::CStaticObject3D*> mModels;
    CProgressTracker* mTracker = nullptr;
    CLogoPlayer* mLogo = nullptr;
    qelcore::CTimer mTimer;
    // Frames of their own (logo or bar) are drawn at most every 40 ms.
    qelcore::CTimer mFrameTimer;
    float mSinceFrame = 0.0f;
    int mCancelled = 0;
    int mModelCount = 0;
    int mFillModel = 0;
};
