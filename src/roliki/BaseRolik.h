#pragma once
// A video clip with subtitles. A stand-in until the clips are built: it plays nothing, and a clip
// that was started counts as finished at its first update, so the story goes on past it.

#include "engine/objects/BaseObject.h"

#include <string>

class CBaseRolik : public qelgame::CBaseObject
{
public:
    CBaseRolik(qelgame::CGameCore* core, const std::wstring& name, const std::wstring& file);

    const std::wstring& GetFile() const { return mFile; }
    // The description has been read (clip loads read it only the first time).
    bool IsLoaded() const { return mLoaded; }
    int Load(int flags) override;
    using qelgame::CBaseObject::Load;
    // Reads the description again and loads; negative on failure.
    int ReLoadFromXML(int flags);
    int UnLoad(int flags) override;
    // Back to the first frame; negative on failure.
    int ResetPlay();
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    bool IsFinished() const { return mFinished; }
    void StopClip(int flags);
    void UnPause() override {}
    // After a device reset.
    void CenterOnScreen() {}

    // The clip plays over the level: the scene stays loaded under it.
    bool GetHideOnLevel() const { return mHideOnLevel; }
    void SetHideOnLevel(bool hide) { mHideOnLevel = hide; }
    // Set by the episode: the scene's music and the episode's music keep playing under the clip.
    int GetKeepFlag() const { return mKeepFlag; }
    void SetKeepFlag(int keep) { mKeepFlag = keep; }

private:
    std::wstring mFile;
    bool mLoaded = false;
    bool mStarted = false;
    bool mFinished = false;
    bool mHideOnLevel = false;
    int mKeepFlag = 0;
};
