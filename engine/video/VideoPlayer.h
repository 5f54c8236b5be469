#pragma once
// qelvideo::CVideoPlayer: the video module. It knows every clip object (CVideoObject3D) alive, gives
// their sound to the sound system at the volume of its clip channel, decodes ahead for the ones that
// play, and freezes them all while the window is inactive. Each clip's presentation clock advances
// only in the clip's own Update; the player never moves it.
//
// Clips of a player that has no sound system (before Init, after Release, or Init with null) play
// silent; a clip made while no player exists uses its core's sound system. Main thread only.

#include <vector>

namespace qelgame
{
class CGameCore;
class CGameSoundSystem;
class CVideoObject3D;
} // namespace qelgame

namespace qelvideo
{
class CVideoPlayer
{
public:
    static constexpr int kChannels = 4;

    CVideoPlayer();
    ~CVideoPlayer();
    CVideoPlayer(const CVideoPlayer&) = delete;
    CVideoPlayer& operator=(const CVideoPlayer&) = delete;

    // Clip sound goes to this sound system (null: clips play silent). S_OK (0).
    int Init(qelgame::CGameSoundSystem* sound);
    // The volume channel of clip sound (0..3, the sound system's numbering; the game passes 0).
    // Other values are ignored.
    void SetDefaultVolumeIndex(int channel);
    int GetDefaultVolumeIndex() const { return mDefaultChannel; }
    // A channel's clip volume, kept in 0..1 and applied at once to playing clips; channels outside
    // 0..3 are ignored. Every channel starts at 1.
    void SetVolume(int channel, float v);
    float GetVolume(int channel) const;
    // The volume clip sound plays at: that of the default channel.
    float GetClipVolume() const { return GetVolume(mDefaultChannel); }

    // Decodes ahead (pictures and sound) for every clip that plays; dt is not used, the clips'
    // clocks move in their own Update.
    void Update(float dt);

    // Pauses every clip (clocks, sound, their named sounds) until UnFrozen; a second Frozen does not
    // stack.
    void Frozen();
    void UnFrozen();
    bool IsFrozen() const { return mFrozen; }

    // Silences every clip, unfreezes and forgets the sound system; clips stay usable and silent until
    // the next Init.
    void Release();

    // The sound system of Init while it lives; null otherwise.
    qelgame::CGameSoundSystem* GetSoundSystem() const;

    // Clip objects join at CreateClip and leave when released or destroyed.
    void Attach(qelgame::CVideoObject3D* clip);
    void Detach(qelgame::CVideoObject3D* clip);

    // The player of a core. The core module installs the resolver; without one (or for a null core)
    // the last player constructed and still alive answers.
    static void SetCoreResolver(CVideoPlayer* (*resolver)(qelgame::CGameCore*));
    static CVideoPlayer* FromCore(qelgame::CGameCore* core);
    // True while player is a constructed, not yet destroyed player.
    static bool IsLive(const CVideoPlayer* player);

private:
    qelgame::CGameSoundSystem* mSound = nullptr;
    int mDefaultChannel = 0;
    float mVolumes[kChannels] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool mFrozen = false;
    std::vector<qelgame::CVideoObject3D*> mClips;
};
} // namespace qelvideo
