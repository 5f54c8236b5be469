#pragma once
// The engine hub, its systems and the shared engine objects, created once at start-up and used
// directly by every subsystem. Null until created; each user skips what is missing.

namespace qelcore
{
class CWindowSystem;
class CInputSystem;
class CRenderSystem;
} // namespace qelcore
namespace qelfile
{
class CFileSystem;
}
namespace qelvideo
{
class CVideoPlayer;
}
namespace qelgame
{
class CGameCore;
class CGameSoundSystem;
class CModelAnimationManager;
class CTextManager;
class CParticleEmiterStateManager;
class CGameLight;
class CMouseCursor;
class CCamera;
class CStaticObject3D;
} // namespace qelgame
class CLoadProgress;

extern qelgame::CGameCore* mGameCore;
extern qelcore::CWindowSystem* mWindowSys;
extern qelcore::CInputSystem* mInputSys;
extern qelcore::CRenderSystem* mRenderSys;
extern qelgame::CGameSoundSystem* mSoundSys;
extern qelgame::CModelAnimationManager* mAnimModelManager;
extern qelgame::CTextManager* mTextManager;
extern qelvideo::CVideoPlayer* mVideoPlayer;
extern qelgame::CParticleEmiterStateManager* mParticleStateManager;
extern qelfile::CFileSystem* mFileSystem;

extern CLoadProgress* mLoadProgress;
extern qelgame::CGameLight* mGameLight;
extern qelgame::CMouseCursor* mMouseCursor;
extern qelgame::CCamera* mCamera;
// The letterbox overlay and the pause overlay.
extern qelgame::CStaticObject3D* mWideBack;
extern qelgame::CStaticObject3D* mPauseBack;

// Nulls the pointers to the hub's systems and the shared engine objects, the hub itself excepted;
// frees nothing.
void ForgetEngineObjects();
