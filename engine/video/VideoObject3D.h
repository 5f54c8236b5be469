#pragma once
// qelgame::CVideoObject3D: a clip (an .ogv of the Videos category) drawn as a w x h quad centred on
// the object's origin in the plane y = 0, in world units, with the current picture as a streaming
// texture and the object alpha; in 2D or 3D mode like every geometry object.
//
// The presentation clock (GetTimeToDisplay) is advanced only by Update(dt): pause, freeze
// (CVideoPlayer::Frozen) and a stopped clip leave it still. Each Update shows the last frame whose
// time has come; frames that fell behind are dropped, never waited for. After the last frame of a
// play that does not loop the clip counts as stopped (IsStopped), keeps its last picture, and its
// clock goes on counting until Stop or the next Play. A looped play wraps clock and pictures at the
// end of the last frame.
//
// Sound: the clip's own track plays through the sound system at the video player's clip volume; a
// clip without one is silent. SetSound names a sound of the sound system that starts with every
// Play/PlayLoop and is paused, resumed and stopped with the clip.
//
// A clip that cannot be opened fails CreateClip / Load (logged to the video log) and leaves the
// object inert: it draws nothing, IsStopped is true and the clock reads 0.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/video/ClipDecoder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qelcore
{
class CRenderSystem;
}
namespace qelsound
{
class CPcmStream;
}
namespace qelvideo
{
class CVideoPlayer;
}

namespace qelgame
{
class CGameSoundSystem;

class CVideoObject3D : public CBaseGeometryObject
{
public:
    explicit CVideoObject3D(CGameCore* core);
    ~CVideoObject3D() override;

    // Opens the clip file (Videos category) for a w x h quad (a size <= 0 takes the picture's) and
    // shows its first frame, stopped; name becomes the object's name. A second call replaces the
    // clip. False (logged) when the clip cannot be opened; the object is then inert. flags is
    // recorded.
    bool CreateClip(int w, int h, const wchar_t* name, const wchar_t* file, int flags);

    // The scene keyword VIDEO_OBJ: the Properties element (File, Width, Height, Loop, Sound, AutoPlay,
    // Model; see docs) and the scene's model file. 0, or E_FAIL when the element has no File or the
    // clip cannot be opened.
    int Load(TiXmlElement* properties, const wchar_t* file, int flags, void* data) override;
    // Makes the texture and quad resident again after UnLoad. 0.
    int Load(int flags) override;
    using CBaseObject::Load;
    // Frees the texture and quad (GPU only); clip, clock and state stay. 0.
    int UnLoad(int flags) override;
    // Closes the clip and frees everything; back to the constructed state. 0.
    int Release() override;
    // The current picture on the quad (nothing while invisible or without a clip), through the core's
    // render system. 0.
    int Render() override;
    // ours: the same on a given render system (tests and captures; null draws nothing). 0.
    int RenderTo(qelcore::CRenderSystem* render);
    // Advances the clock by dt while playing, unpaused and not frozen, and shows the frame due. 0.
    int Update(float dt, CMouseCursor* cursor) override;

    // The sound started with every Play/PlayLoop (empty: none).
    void SetSound(const wchar_t* name);
    // Plays from start seconds, once / looped.
    void Play(float start);
    void PlayLoop(float start);
    // Stops, rewinds to the first frame and sets the clock to 0. mode is accepted.
    void Stop(int mode) override;
    // Holds a playing clip (clock, sound); UnPause goes on. No effect on a stopped clip.
    void Pause() override;
    void UnPause() override;
    // Never started, stopped, past the last frame of a play that does not loop, or no clip.
    bool IsStopped() const;
    // The presentation clock in seconds.
    float GetTimeToDisplay() const { return static_cast<float>(mClock); }

    // ours: state for the game's helpers, tests and captures.
    bool HasClip() const { return mDecoder.IsOpen(); }
    bool IsPaused() const { return mPaused; }
    bool IsLooping() const { return mLoop; }
    int GetQuadWidth() const { return mQuadWidth; }
    int GetQuadHeight() const { return mQuadHeight; }
    // The picture shown: BGRA, top row first, picture width x height; and its presentation time.
    const std::vector<std::uint8_t>& GetFramePixels() const { return mPixels; }
    int GetPictureWidth() const { return mDecoder.GetWidth(); }
    int GetPictureHeight() const { return mDecoder.GetHeight(); }
    double GetFrameTime() const { return mFrameTime; }
    // The clip sound's stream: its OpenAL gain (-1 without a stream) and the seconds heard since the
    // play started (0 without a stream).
    float GetAudioGain() const;
    double GetAudioPlayedSeconds() const;

private:
    friend class qelvideo::CVideoPlayer;
    enum class EState
    {
        Stopped,
        Playing,
        Ended // past the last frame of a play that does not loop
    };

    bool MakeGpu(qelcore::CRenderSystem& render);
    void FreeGpu();
    void StartPlay(float start, bool loop);
    void RewindToStart();
    void ShowDueFrame();
    void FeedAudio();
    void ApplyAudioRun();
    bool IsFrozen() const;
    qelvideo::CVideoPlayer* Player() const;
    CGameSoundSystem* Sound() const;
    // Called by the player.
    void PlayerDecodeAhead();
    void PlayerFrozen(bool frozen);
    void PlayerVolume(float v);
    void PlayerSilence();
    void PlayerGone();

    qelvideo::CClipDecoder mDecoder;
    qelvideo::CVideoPlayer* mPlayer = nullptr;
    std::unique_ptr<qelsound::CPcmStream> mStream;
    CGameSoundSystem* mStreamOwner = nullptr;
    std::vector<std::int16_t> mPcmScratch;
    std::wstring mSound;
    int mQuadWidth = 0;
    int mQuadHeight = 0;
    int mFlags = 0;

    EState mState = EState::Stopped;
    bool mLoop = false;
    bool mPaused = false;
    bool mAtStart = true; // decoder rewound, only the first frame taken
    bool mAutoPlayPending = false;
    bool mAutoLoop = false;
    double mClock = 0.0;

    std::vector<std::uint8_t> mPixels;
    double mFrameTime = 0.0;
    bool mPixelsDirty = false;

    // The picture's streaming texture on a quad mesh, made at the first draw on a render system.
    qelcore::CRenderSystem* mGpuOwner = nullptr;
    qelcore::CTexture mTexture;
    qelcore::CMesh mMesh;
    bool mUnLoaded = false;
    bool mReloadLogged = false;
};
} // namespace qelgame
