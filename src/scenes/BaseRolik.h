#pragma once
// A video clip of the story: the video with its sound and music, subtitles from the "Video" text
// table, and the clip overlay (bars, subtitle, skip button, closing fade). Played as a story step,
// inside an episode, or over a level while it starts. Its description is Data\Roliki\<file>.

#include "engine/objects/BaseObject.h"
#include "src/scenes/RolikText.h"

#include <memory>
#include <string>
#include <vector>

namespace qelgame
{
class CVideoObject3D;
}

class CBaseRolik : public qelgame::CBaseObject
{
public:
    explicit CBaseRolik(qelgame::CGameCore* core);
    CBaseRolik(qelgame::CGameCore* core, const std::wstring& name, const std::wstring& file);
    ~CBaseRolik() override;

    // Seconds over which a clip shown over a level fades out once the level has started.
    float TimeToHide = 2.0f;

    const std::wstring& GetFile() const { return mFile; }
    // The description was read or the video made; cleared by UnLoad.
    bool IsLoaded() const { return mLoaded != 0; }
    // Makes the video when there is none; 1.
    int Load(int flags) override;
    using qelgame::CBaseObject::Load;
    // Reads the description (file null: the stored one) and makes the video; 1, or 0 when the file does
    // not load or holds no Rolik.
    virtual int LoadFromXML(const wchar_t* file, int flags);
    int ReLoadFromXML(int flags);
    // The video deleted; 1.
    int UnLoad(int flags) override;
    int Release() override;
    // Back to the start; the next update starts the video. 0.
    virtual int ResetPlay();
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    void SetAlpha(float alpha) override;
    void Pause() override;
    void UnPause() override;
    // Ended or skipped and its closing fade done (at once without a video); records the video as seen.
    int IsFinished();
    // The video stops; with stopSounds its sound and music stop too.
    void StopClip(int stopSounds);
    // The design-area offsets for the current display; kept for the overlay.
    virtual int CenterOnScreen();

    // The clip plays over the level: the scene stays loaded under it.
    bool GetHideOnLevel() const { return mHideOnLevel != 0; }
    void SetHideOnLevel(bool hide) { mHideOnLevel = hide ? 1 : 0; }
    // Set by the episode: the scene's music and the episode's music keep playing under the clip.
    int GetKeepFlag() const { return mKeepFlag; }
    void SetKeepFlag(int keep) { mKeepFlag = keep; }
    // The factor of the global ambient sounds while the clip plays (1 when the file gives none).
    float GetVolumeAmbienBack() const { return mVolumeAmbienBack; }

    // Read by tests and the extras.
    const std::vector<SRolikText>& GetTexts() const { return mTexts; }
    int GetCurrentText() const { return mCurrentText; }
    float GetPlayTime() const { return mPlayTime; }
    float GetAspect() const { return mAspect; }
    int GetPlayState() const { return mPlayState; }
    int GetBlackEnd() const { return mBlackEnd; }
    int GetLoop() const { return mLoop; }
    const std::wstring& GetVideoName() const { return mVideoName; }
    const std::wstring& GetVideoFile() const { return mVideoFile; }
    const std::wstring& GetSoundName() const { return mSoundName; }
    const std::wstring& GetMusicName() const { return mMusicName; }
    qelgame::CVideoObject3D* GetVideo() const { return mVideo.get(); }

private:
    bool MakeVideo(int width, int height);

    std::wstring mFile;
    int mLoaded = 0;
    std::unique_ptr<qelgame::CVideoObject3D> mVideo;
    float mPlayTime = 0.0f;
    int mLoop = 0;
    std::vector<SRolikText> mTexts;
    int mCurrentText = -1;
    std::wstring mSoundName;
    std::wstring mMusicName;
    float mAspect = 0.5f;
    int mPlayState = 0;
    std::wstring mVideoName;
    std::wstring mVideoFile;
    float mOffsetX = 0.0f, mOffsetXPrev = 0.0f;
    float mOffsetY = 0.0f, mOffsetYPrev = 0.0f;
    int mHideOnLevel = 0;
    int mBlackEnd = 1;
    int mKeepFlag = 0;
    float mVolumeAmbienBack = 1.0f;
};
