/*
 * Plays a video clip on a flat quad by tying a decoder, a streaming texture and a sound stream to
 * one clock. Opening a clip fills the pixel buffer with its first picture, Update moves the clock
 * and takes the picture that is due, and drawing uploads that buffer when it is marked dirty.
 * Sound passes from the decoder into the stream on each update and whenever the player asks for
 * decoding ahead. Play state, pause flag and the player's freeze together decide whether clock and
 * sound run. The texture and mesh are made at the first draw and can be dropped and rebuilt
 * without touching the clip.
 */
#include "engine/video/VideoObject3D.h"

#include "engine/base/Log.h"
#include "engine/base/Result.h"
#include "engine/render/ModelData.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "engine/sound/PcmStream.h"
#include "engine/video/VideoPlayer.h"
#include "engine/xml/TiXmlElement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qelgame
{
namespace
{
// How far decoding runs ahead of the clock: a few pictures, and enough sound that a slow frame does
// not starve the stream.
constexpr std::size_t kFramesAhead = 3;
constexpr double kAudioAhead = 0.5;
} // namespace

CVideoObject3D::CVideoObject3D(CGameCore* core) : CBaseGeometryObject(core) {}

CVideoObject3D::~CVideoObject3D()
{
    Release();
}

qelvideo::CVideoPlayer* CVideoObject3D::Player() const
{
    // The player is held by plain pointer, so it is checked for being live at each use; one that
    // is gone reads as null.
    return qelvideo::CVideoPlayer::IsLive(mPlayer) ? mPlayer : nullptr;
}

CGameSoundSystem* CVideoObject3D::Sound() const
{
    // An object attached to a player uses that player's sound system. If the player is no longer
    // live the answer is null, with no fallback to the core's system.
    if (mPlayer)
        return Player() ? Player()->GetSoundSystem() : nullptr;
    CGameSoundSystem* sound = CGameSoundSystem::FromCore(GetCore());
    return CGameSoundSystem::IsLive(sound) ? sound : nullptr;
}

bool CVideoObject3D::IsFrozen() const
{
    qelvideo::CVideoPlayer* player = Player();
    return player && player->IsFrozen();
}

bool CVideoObject3D::CreateClip(int w, int h, const wchar_t* name, const wchar_t* file, int flags)
{
    // Releasing first means a failed open leaves no trace of the earlier clip, and mAtStart is
    // true again for the one opened below.
    Release();
    SetName(name);
    mFlags = flags;
    const wchar_t* clipFile = file ? file : L"";
    if (!mDecoder.OpenFile(clipFile))
    {
        QEL_VIDEO_LOG(Error, L"CreateClip failed: name = %s, file = %s.", GetName(), clipFile);
        return false;
    }
    // Each side falls back on its own: w = 0, h = 200 with a 640x480 picture gives a 640x200 quad.
    mQuadWidth = w > 0 ? w : mDecoder.GetWidth();
    mQuadHeight = h > 0 ? h : mDecoder.GetHeight();
    qelmath::AABBox3<float> box;
    // The box is flat in y and centred on the origin: a 640x480 quad spans x -320 to 320 and z
    // -240 to 240.
    box.Extend(qelmath::Vec3<float>{-0.5f * mQuadWidth, 0.0f, -0.5f * mQuadHeight});
    box.Extend(qelmath::Vec3<float>{0.5f * mQuadWidth, 0.0f, 0.5f * mQuadHeight});
    SetModelBox(box);
    // A clip just opened stands at its start: its first frame is decoded already.
    if (mDecoder.AdvanceTo(0.0, mPixels, mFrameTime))
        mPixelsDirty = true;
    // Attached after the open succeeded, so a clip that failed is not registered with the player.
    mPlayer = qelvideo::CVideoPlayer::FromCore(GetCore());
    if (mPlayer)
        mPlayer->Attach(this);
    QEL_VIDEO_LOG(Info, L"Clip %s (%s): %dx%d pictures on a %dx%d quad, %s.", GetName(), clipFile,
                  mDecoder.GetWidth(), mDecoder.GetHeight(), mQuadWidth, mQuadHeight,
                  mDecoder.HasAudio() ? L"with sound" : L"silent");
    return true;
}

int CVideoObject3D::Load(TiXmlElement* properties, const wchar_t* file, int flags, void* data)
{
    (void)data;
    if (!properties)
        return E_FAIL;
    std::wstring clip = properties->AttributeUtf8("File");
    if (clip.empty())
    {
        QEL_VIDEO_LOG(Error, L"VIDEO_OBJ without File (scene file %s).", file ? file : L"");
        return E_FAIL;
    }
    // A name the object already has wins over the file name. It is copied because CreateClip
    // resets the object before setting the name again.
    std::wstring name = GetName()[0] ? std::wstring(GetName()) : clip;
    if (!CreateClip(properties->AttributeInt("Width", 0), properties->AttributeInt("Height", 0), name.c_str(),
                    clip.c_str(), flags))
        return E_FAIL;
    // Has to follow CreateClip, whose Release clears the sound name; the loop and autoplay flags
    // below are set late for the same reason.
    SetSound(properties->AttributeUtf8("Sound").c_str());
    std::wstring model = properties->AttributeUtf8("Model");
    if (!model.empty())
    {
        // The quad takes the place the scene's model file gives that model.
        qelmath::Mat4<float> placement = qelmath::Mat4<float>::Identity();
        qelcore::CRenderSystem* render = GetRenderSystem();
        if (render && file && render->GetMatrixTransform(L"", placement, file, model.c_str()))
        {
            SetStoredTransform(placement);
            LoadTransformForMesh();
        }
        else
            QEL_VIDEO_LOG(Warning, L"VIDEO_OBJ %s: no model %s in %s; the clip stays at the origin.",
                          GetName(), model.c_str(), file ? file : L"");
    }
    mAutoLoop = properties->AttributeInt("Loop", 0) != 0;
    mAutoPlayPending = properties->AttributeInt("AutoPlay", 0) != 0;
    return 0;
}

int CVideoObject3D::Load(int flags)
{
    // With no mesh yet there is nothing to reload; the first draw builds it.
    if (!mMesh.IsEmpty())
        mMesh.Load(flags);
    mUnLoaded = false;
    return 0;
}

int CVideoObject3D::UnLoad(int flags)
{
    if (!mMesh.IsEmpty())
    {
        mMesh.UnLoad(flags);
        mUnLoaded = true;
    }
    return 0;
}

int CVideoObject3D::Release()
{
    // Comes before the detach because Sound() finds the sound system through mPlayer. An ended
    // clip is included, since its named sound may still be running.
    if (mDecoder.IsOpen() && mState != EState::Stopped && !mSound.empty())
        if (CGameSoundSystem* sound = Sound())
            sound->Stop(mSound, 0.0f);
    if (Player())
        mPlayer->Detach(this);
    mPlayer = nullptr;
    PlayerSilence();
    mDecoder.Close();
    mSound.clear();
    mQuadWidth = 0;
    mQuadHeight = 0;
    mState = EState::Stopped;
    mLoop = false;
    mPaused = false;
    mAtStart = true;
    mAutoPlayPending = false;
    mAutoLoop = false;
    mClock = 0.0;
    mPixels.clear();
    mFrameTime = 0.0;
    mPixelsDirty = false;
    FreeGpu();
    return CBaseGeometryObject::Release();
}

int CVideoObject3D::Render()
{
    return RenderTo(GetRenderSystem());
}

int CVideoObject3D::RenderTo(qelcore::CRenderSystem* render)
{
    if (!render || !GetVisible() || !mDecoder.IsOpen())
        return 0;
    // Texture and mesh belong to the render system that made them; drawing on another one frees
    // them and builds new ones there.
    if (mGpuOwner != render)
        FreeGpu();
    if (mMesh.IsEmpty() && !MakeGpu(*render))
        return 0;
    if (mUnLoaded)
    {
        if (!mReloadLogged)
            QEL_VIDEO_LOG(Info, L"Clip %s is drawn after UnLoad; it loads again.", GetName());
        mReloadLogged = true;
        Load(0);
    }
    // The buffer must fill the texture exactly before it is copied, 640x480 needing 1,228,800
    // bytes; otherwise the texture keeps its content.
    if (mPixelsDirty &&
        mPixels.size() == static_cast<std::size_t>(mTexture.GetWidth()) * mTexture.GetHeight() * 4)
    {
        // If the lock yields no memory the dirty flag stays set, so the next draw tries the upload
        // again.
        D3DLOCKED_RECT rect = mTexture.Lock();
        if (rect.pBits)
        {
            // Copied row by row because the texture's pitch may be larger than the picture row: at
            // width 100 a row has 400 bytes, and with a pitch of 512 the third row starts at byte
            // 1024.
            const std::size_t row = static_cast<std::size_t>(mTexture.GetWidth()) * 4;
            for (int y = 0; y < mTexture.GetHeight(); ++y)
                std::memcpy(static_cast<std::uint8_t*>(rect.pBits) + static_cast<std::size_t>(y) * rect.Pitch,
                            mPixels.data() + y * row, row);
            mTexture.Unlock();
            mPixelsDirty = false;
        }
    }
    if (GetRender2D())
        render->SetTransform3DWorld2D(GetTempMatrix3D());
    else
        render->SetTransform(D3DTS_WORLD, GetTempMatrix3D());
    qelcore::SMeshDrawOptions options;
    options.objectAlpha = GetAlpha();
    options.depthOff = GetZEnableObject() == 0;
    render->RenderMeshWith(mMesh, options);
    return 0;
}

bool CVideoObject3D::MakeGpu(qelcore::CRenderSystem& render)
{
    const int w = mDecoder.GetWidth();
    const int h = mDecoder.GetHeight();
    qelcore::CVertexBuffer quad;
    if (render.CreateTexture(mTexture, w, h) < 0 ||
        render.CreateVertexBuffer(quad, 6 * static_cast<int>(sizeof(qelcore::SVertex))) < 0)
    {
        QEL_VIDEO_LOG(Error, L"Clip %s: no texture or quad for its pictures.", GetName());
        FreeGpu();
        return false;
    }
    // Picture top-left at texture (0, 0) on the quad's upper-left corner; the quad faces the viewer
    // (+y) in the plane y = 0.
    const float hw = 0.5f * static_cast<float>(mQuadWidth);
    const float hh = 0.5f * static_cast<float>(mQuadHeight);
    const qelcore::SVertex tl{-hw, 0, hh, 0xFFFFFFFFu, 0, 0}, tr{hw, 0, hh, 0xFFFFFFFFu, 1, 0};
    const qelcore::SVertex bl{-hw, 0, -hh, 0xFFFFFFFFu, 0, 1}, br{hw, 0, -hh, 0xFFFFFFFFu, 1, 1};
    // Two triangles without an index buffer, sharing the diagonal from bottom left to top right.
    const qelcore::SVertex vertices[6] = {tl, tr, bl, bl, tr, br};
    void* bytes = quad.Lock();
    if (!bytes)
    {
        FreeGpu();
        return false;
    }
    std::memcpy(bytes, vertices, sizeof vertices);
    quad.Unlock();

    qelcore::SSubMesh sub;
    sub.texture[0] = mTexture;
    sub.vertices = quad;
    sub.vertexCount = 6;
    mMesh.AddSubMesh(sub);
    // A picture changes every frame: no mip-maps to rebuild.
    mMesh.SetAllSmooth(false);
    // Clamping keeps filtering at the border from blending in the opposite edge of the picture.
    mMesh.SetAllTextureClamp(true);
    mGpuOwner = &render;
    // A new texture holds no picture yet, so the current one is uploaded again even if an earlier
    // texture already had it.
    mPixelsDirty = true;
    mUnLoaded = false;
    return true;
}

void CVideoObject3D::FreeGpu()
{
    mMesh.Release();
    mTexture.Release();
    mGpuOwner = nullptr;
    mUnLoaded = false;
}

int CVideoObject3D::Update(float dt, CMouseCursor* cursor)
{
    (void)cursor;
    if (!mDecoder.IsOpen())
        return 0;
    if (mAutoPlayPending)
    {
        // Armed by Load and fired by the first update, so the Stop a scene gives its objects when it
        // starts does not cancel it; this frame shows the first picture.
        mAutoPlayPending = false;
        // A Play that came before the first update takes precedence over the armed autoplay.
        if (mState == EState::Stopped)
        {
            StartPlay(0.0f, mAutoLoop);
            return 0;
        }
    }
    // An ended clip passes this test: its clock goes on, and FeedAudio can still queue sound that
    // outlasts the pictures.
    if (mState == EState::Stopped || mPaused || IsFrozen())
        return 0;
    // A zero or negative dt leaves the clock where it is.
    if (dt > 0.0f)
        mClock += dt;
    ShowDueFrame();
    FeedAudio();
    return 0;
}

void CVideoObject3D::SetSound(const wchar_t* name)
{
    mSound = name ? name : L"";
}

void CVideoObject3D::Play(float start)
{
    StartPlay(start, false);
}

void CVideoObject3D::PlayLoop(float start)
{
    StartPlay(start, true);
}

void CVideoObject3D::StartPlay(float start, bool loop)
{
    if (!mDecoder.IsOpen())
        return;
    // A negative start counts as 0.
    double from = std::max(0.0, static_cast<double>(start));
    if (mStream)
        mStream->Stop();
    // The rewind is saved when the clip already stands on its first frame and play begins at 0. It
    // resets mAtStart and the clock, so both are set after it.
    if (!mAtStart || from > 0.0)
        RewindToStart();
    mAtStart = false;
    mState = EState::Playing;
    mLoop = loop;
    mPaused = false;
    mClock = from;

    CGameSoundSystem* sound = Sound();
    // A stream made by a different sound system cannot be kept; a new one is made from the current
    // system below.
    if (mStream && mStreamOwner != sound)
        mStream.reset();
    if (!mStream && sound && mDecoder.HasAudio())
    {
        mStream = sound->CreatePcmStream(-1); // gain from the player, not from a sound channel
        mStreamOwner = sound;
        if (mStream)
            mStream->SetVolume(Player() ? Player()->GetClipVolume() : 1.0f);
    }
    // Without a stream the decoder drops sound packets undecoded.
    mDecoder.SetAudioEnabled(mStream != nullptr);
    // Must follow the rewind, which resets the audio start. With a start of 2.0, samples before
    // two seconds are dropped and the picture due at 2.0 is shown at once.
    mDecoder.SetAudioStart(from);

    // The order matters: the picture is settled first, then sound is queued, and the stream is
    // started last so that it has data to play.
    ShowDueFrame();
    FeedAudio();
    ApplyAudioRun();
    if (!mSound.empty() && sound)
    {
        sound->Play(mSound, static_cast<float>(from), 1);
        // Play started the named sound even though the player is frozen, so it is held at once;
        // PlayerFrozen resumes it later.
        if (IsFrozen())
            sound->Pause(mSound);
    }
}

void CVideoObject3D::Stop(int mode)
{
    (void)mode;
    if (!mDecoder.IsOpen())
        return;
    // Read before the state is reset. An ended clip counts as playing here, so a named sound
    // longer than the pictures is stopped too.
    bool wasPlaying = mState != EState::Stopped;
    mState = EState::Stopped;
    mPaused = false;
    mLoop = false;
    mClock = 0.0;
    if (mStream)
        mStream->Stop();
    if (wasPlaying && !mSound.empty())
        if (CGameSoundSystem* sound = Sound())
            sound->Stop(mSound, 0.0f);
    if (!mAtStart)
        RewindToStart();
}

void CVideoObject3D::Pause()
{
    if (!mDecoder.IsOpen() || mState == EState::Stopped || mPaused)
        return;
    // Set before ApplyAudioRun, which reads the flag to choose between play and pause.
    mPaused = true;
    ApplyAudioRun();
    // While the player is frozen the named sound is already paused, so it is not paused twice.
    if (!mSound.empty() && !IsFrozen())
        if (CGameSoundSystem* sound = Sound())
            sound->Pause(mSound);
}

void CVideoObject3D::UnPause()
{
    if (!mPaused)
        return;
    mPaused = false;
    ApplyAudioRun();
    // During a freeze the sound stays held; with mPaused now cleared, PlayerFrozen resumes it when
    // the freeze ends.
    if (!mSound.empty() && !IsFrozen())
        if (CGameSoundSystem* sound = Sound())
            sound->Resume(mSound);
}

bool CVideoObject3D::IsStopped() const
{
    return !mDecoder.IsOpen() || mState != EState::Playing;
}

float CVideoObject3D::GetAudioGain() const
{
    return mStream ? mStream->GetSourceGain() : -1.0f;
}

double CVideoObject3D::GetAudioPlayedSeconds() const
{
    return mStream ? mStream->PlayedSeconds() : 0.0;
}

void CVideoObject3D::RewindToStart()
{
    mAtStart = true;
    mClock = 0.0;
    // A failed rewind leaves the decoder closed, so the clip can only count as stopped.
    if (!mDecoder.Rewind())
    {
        mState = EState::Stopped;
        return;
    }
    mDecoder.SetAudioEnabled(mStream != nullptr);
    // Taking the first frame puts the opening picture back on the quad, the condition mAtStart
    // stands for.
    if (mDecoder.AdvanceTo(0.0, mPixels, mFrameTime))
        mPixelsDirty = true;
}

void CVideoObject3D::ShowDueFrame()
{
    if (mState != EState::Playing)
        return;
    // More than one wrap per update only when dt spans several loops of a very short clip.
    for (int wraps = 0; wraps < 8; ++wraps)
    {
        if (mDecoder.AdvanceTo(mClock, mPixels, mFrameTime))
            mPixelsDirty = true;
        if (!mDecoder.IsVideoFinished())
            return;
        // The last picture is held for its full duration: at 25 frames a second, a last frame at
        // 4.96 ends the pass at 5.0. The lower bound of one frame duration covers the case where
        // no frame has been taken.
        double end = std::max(mDecoder.GetTakenEnd(), mDecoder.GetFrameDuration());
        if (mClock < end)
            return;
        if (!mLoop)
        {
            mState = EState::Ended;
            return;
        }
        // The whole track is decoded by now; queue its tail before the decoder starts over, so the
        // sound of one pass runs into the next.
        FeedAudio();
        // Carries the overshoot into the next pass: with an end of 5.0, a clock of 5.03 becomes
        // 0.03 and one of 12.5 becomes 2.5, however many whole passes dt covered.
        mClock = std::fmod(mClock - end, end);
        if (!mDecoder.Rewind())
        {
            mState = EState::Ended;
            return;
        }
        mDecoder.SetAudioEnabled(mStream != nullptr);
    }
}

void CVideoObject3D::FeedAudio()
{
    if (!mStream || !mDecoder.IsOpen())
        return;
    // The stream depends on the sound system that made it. Once that is gone the stream is dropped
    // and the clip plays on silently.
    if (!CGameSoundSystem::IsLive(mStreamOwner))
    {
        mStream.reset();
        mStreamOwner = nullptr;
        mDecoder.SetAudioEnabled(false);
        return;
    }
    // Tops the stream up to the target: with 0.2 seconds queued, the decoder is asked for 0.3
    // more.
    double queued = mStream->QueuedSeconds();
    if (queued < kAudioAhead)
        mDecoder.DecodeAudioAhead(kAudioAhead - queued);
    // TakeAudio appends, so the reused buffer is emptied first. It is called even when the stream
    // is full enough, since decoding pictures also demuxes sound that would otherwise pile up.
    mPcmScratch.clear();
    std::size_t frames = mDecoder.TakeAudio(mPcmScratch);
    if (frames > 0)
        mStream->Queue(mPcmScratch.data(), frames, qelvideo::CClipDecoder::kAudioChannels,
                       mDecoder.GetAudioRate());
}

void CVideoObject3D::ApplyAudioRun()
{
    if (!mStream)
        return;
    // An ended clip keeps its stream running, which lets the tail of the track play out.
    if (mState != EState::Stopped && !mPaused && !IsFrozen())
        mStream->Play();
    else
        mStream->Pause();
}

void CVideoObject3D::PlayerDecodeAhead()
{
    if (mState != EState::Playing || mPaused || IsFrozen())
        return;
    // Reading ahead for pictures also decodes the sound packets met on the way, so the stream is
    // fed right after.
    mDecoder.DecodeAhead(kFramesAhead);
    FeedAudio();
}

void CVideoObject3D::PlayerFrozen(bool frozen)
{
    // A clip paused by its own Pause stays paused when the freeze ends.
    if (mState == EState::Stopped || mPaused)
        return;
    // This reads the player's frozen state, not the argument, so the player must already hold the
    // new state when it calls here.
    ApplyAudioRun();
    if (!mSound.empty())
        if (CGameSoundSystem* sound = Sound())
        {
            if (frozen)
                sound->Pause(mSound);
            else
                sound->Resume(mSound);
        }
}

void CVideoObject3D::PlayerVolume(float v)
{
    // A stream created later picks up the volume in StartPlay.
    if (mStream)
        mStream->SetVolume(v);
}

void CVideoObject3D::PlayerSilence()
{
    // The clip keeps playing without sound; the next Play can create a stream again.
    mStream.reset();
    mStreamOwner = nullptr;
    mDecoder.SetAudioEnabled(false);
}

void CVideoObject3D::PlayerGone()
{
    PlayerSilence();
    // Cleared without a detach because the player itself is going away. From here on Sound() looks
    // the sound system up through the core.
    mPlayer = nullptr;
}
} // namespace qelgame
