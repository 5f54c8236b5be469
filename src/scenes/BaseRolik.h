#pragma once
// A video clip with subtitles, played as a story step, inside an episode or over a level while it
// starts. A stand-in until the clips are built: it plays nothing, and a clip that was started counts
// as finished at its first update, so the story goes on past it; it keeps what the level frame and
// the story logic read.

#include "engine/objects/BaseGeometryObject.h"

#include <string>

class CBaseRolik : public qelgame::CBaseGeometryObject
{
public:
    explicit CBaseRolik(qelgame::CGameCore* core);
    CBaseRolik(qelgame::CGameCore* core, const std::wstring& name, const std::wstring& file);

    // Seconds over which a clip shown over a level fades out once the level has started.
    float TimeToHide = 2.0f;

    const std::wstring& GetFile() const { return mFile; }
    // The description has been read (later loads only load).
    bool IsLoaded() const { return mLoaded; }
    int Load(int flags) override;
    using qelgame::CBaseGeometryObject::Load;
    // Reads the description again and loads; negative on failure.
    int ReLoadFromXML(int flags);
    int UnLoad(int flags) override;
    // Back to the first frame; negative on failure.
    int ResetPlay();
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    bool IsFinished() const { return mFinished; }
    void StopClip(int flags);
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
