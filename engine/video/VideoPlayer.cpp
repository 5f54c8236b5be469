/*
 * Keeps two lists of plain pointers, one of the clips attached to a player and one, shared by the
 * whole program, of the players that exist. A change of volume or freeze state is stored in the
 * player first and then pushed to the attached clips. The list of players lets other code test a
 * pointer with IsLive or find a player through FromCore.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/base/Log.h"
#include "engine/base/Result.h"
#include "engine/sound/GameSoundSystem.h"
#include "engine/video/VideoObject3D.h"

#include <algorithm>

namespace qelvideo
{
namespace
{
// In order of construction, so the back is the newest player, which FromCore falls back on.
std::vector<CVideoPlayer*> gLive;
CVideoPlayer* (*gResolver)(qelgame::CGameCore*) = nullptr;
} // namespace

CVideoPlayer::CVideoPlayer()
{
    gLive.push_back(this);
}

CVideoPlayer::~CVideoPlayer()
{
    // Unfreezes and silences the clips while they are still attached; PlayerGone comes last.
    Release();
    // Clips outlive their player silently.
    for (qelgame::CVideoObject3D* clip : mClips)
        clip->PlayerGone();
    mClips.clear();
    std::erase(gLive, this);
}

int CVideoPlayer::Init(qelgame::CGameSoundSystem* sound)
{
    mSound = sound;
    QEL_VIDEO_LOG(Info, L"Video player ready%s.", sound ? L"" : L" without a sound system");
    return S_OK;
}

void CVideoPlayer::SetDefaultVolumeIndex(int channel)
{
    if (channel < 0 || channel >= kChannels)
    {
        QEL_VIDEO_LOG(Warning, L"No volume channel %d for clip sound; it stays %d.", channel,
                      mDefaultChannel);
        return;
    }
    mDefaultChannel = channel;
    // GetClipVolume reads mDefaultChannel, so the new channel must already be stored here.
    for (qelgame::CVideoObject3D* clip : mClips)
        clip->PlayerVolume(GetClipVolume());
}

void CVideoPlayer::SetVolume(int channel, float v)
{
    if (channel < 0 || channel >= kChannels)
        return;
    mVolumes[channel] = std::clamp(v, 0.0f, 1.0f);
    // Clips hear the default channel only. With default 0, a new volume for channel 2 is just
    // stored until SetDefaultVolumeIndex(2) applies it.
    if (channel == mDefaultChannel)
        for (qelgame::CVideoObject3D* clip : mClips)
            clip->PlayerVolume(GetClipVolume());
}

float CVideoPlayer::GetVolume(int channel) const
{
    return channel >= 0 && channel < kChannels ? mVolumes[channel] : 0.0f;
}

void CVideoPlayer::Update(float dt)
{
    (void)dt;
    // A clip may not leave the list from here, but stay safe against one that does.
    std::vector<qelgame::CVideoObject3D*> clips = mClips;
    // A Detach during the loop would invalidate iterators into mClips, hence the copy; the lookup
    // skips a clip that an earlier one removed.
    for (qelgame::CVideoObject3D* clip : clips)
        if (std::find(mClips.begin(), mClips.end(), clip) != mClips.end())
            clip->PlayerDecodeAhead();
}

void CVideoPlayer::Frozen()
{
    if (mFrozen)
        return;
    mFrozen = true;
    for (qelgame::CVideoObject3D* clip : mClips)
        clip->PlayerFrozen(true);
}

void CVideoPlayer::UnFrozen()
{
    if (!mFrozen)
        return;
    mFrozen = false;
    for (qelgame::CVideoObject3D* clip : mClips)
        clip->PlayerFrozen(false);
}

void CVideoPlayer::Release()
{
    UnFrozen();
    mSound = nullptr;
    for (qelgame::CVideoObject3D* clip : mClips)
        clip->PlayerSilence();
}

qelgame::CGameSoundSystem* CVideoPlayer::GetSoundSystem() const
{
    // mSound is not cleared when the sound system dies, so it is checked on each call.
    return qelgame::CGameSoundSystem::IsLive(mSound) ? mSound : nullptr;
}

void CVideoPlayer::Attach(qelgame::CVideoObject3D* clip)
{
    if (clip && std::find(mClips.begin(), mClips.end(), clip) == mClips.end())
        mClips.push_back(clip);
}

void CVideoPlayer::Detach(qelgame::CVideoObject3D* clip)
{
    std::erase(mClips, clip);
}

void CVideoPlayer::SetCoreResolver(CVideoPlayer* (*resolver)(qelgame::CGameCore*))
{
    gResolver = resolver;
}

CVideoPlayer* CVideoPlayer::FromCore(qelgame::CGameCore* core)
{
    // A resolver that answers null falls through to the newest player as well.
    if (core && gResolver)
        if (CVideoPlayer* player = gResolver(core))
            return player;
    return gLive.empty() ? nullptr : gLive.back();
}

bool CVideoPlayer::IsLive(const CVideoPlayer* player)
{
    return player && std::find(gLive.begin(), gLive.end(), player) != gLive.end();
}
} // namespace qelvideo
