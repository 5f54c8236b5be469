/*
 * Holds the shared engine pointers, which start out null, and one routine that drops the systems,
 * camera, light and cursor together.
 */
#include "src/shell/EngineGlobals.h"

qelgame::CGameCore* mGameCore = nullptr;
qelcore::CWindowSystem* mWindowSys = nullptr;
qelcore::CInputSystem* mInputSys = nullptr;
qelcore::CRenderSystem* mRenderSys = nullptr;
qelgame::CGameSoundSystem* mSoundSys = nullptr;
qelgame::CModelAnimationManager* mAnimModelManager = nullptr;
qelgame::CTextManager* mTextManager = nullptr;
qelvideo::CVideoPlayer* mVideoPlayer = nullptr;
qelgame::CParticleEmiterStateManager* mParticleStateManager = nullptr;
qelfile::CFileSystem* mFileSystem = nullptr;

CLoadProgress* mLoadProgress = nullptr;
qelgame::CGameLight* mGameLight = nullptr;
qelgame::CMouseCursor* mMouseCursor = nullptr;
qelgame::CCamera* mCamera = nullptr;
qelgame::CStaticObject3D* mWideBack = nullptr;
qelgame::CStaticObject3D* mPauseBack = nullptr;

// mGameCore, mLoadProgress, mWideBack and mPauseBack keep their values here, so code that destroys
// those objects has to clear the pointers itself.
void ForgetEngineObjects()
{
    mWindowSys = nullptr;
    mInputSys = nullptr;
    mRenderSys = nullptr;
    mSoundSys = nullptr;
    mAnimModelManager = nullptr;
    mTextManager = nullptr;
    mVideoPlayer = nullptr;
    mParticleStateManager = nullptr;
    mFileSystem = nullptr;
    mCamera = nullptr;
    mGameLight = nullptr;
    mMouseCursor = nullptr;
}
