#pragma once
// The extras of the main menu, five pages: wallpapers (set as the desktop wallpaper and copied to the
// documents folder), concept art (copied there), cut-scenes the player has seen (played again), the
// music (a list of tracks along a curve, one playing with a progress bar, copied there) and solved
// mini-games (played again). The form's "Component" element holds the tables:
//
//   <Component>
//     <Cutscenes> <Cutscene Number="1" NameCutscene="clip"/> .. </Cutscenes>
//     <Minigames> <Minigame Number="1" NameMinigame="key"/> .. </Minigames>
//     <MusicTracks> <MusicTrack Number="1" MTrackLoadName="sound" MTrackTitleName="text key"
//                               MTrackDuration="seconds"/> .. </MusicTracks>
//     <ProgressBar Name="ExtrMExt_PrBMusic" .. the bar's own description ../>
//   </Component>

#include "src/interface/MenuWindow.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qelgame
{
class CGUIProgressBar;
class CGUIPropertyViewerVoid;
class CPointObject3D;
} // namespace qelgame
class CBaseRolik;

// What the extras ask of the desktop; tests put their own in.
struct SExtrasPlatform
{
    // 1 copied, 0 the destination exists (left as is), -1 failure.
    int (*copyFile)(const std::string& src, const std::string& dst);
    // The image (a game path) as the wallpaper, stretched, also in full screen; false when no
    // desktop took it.
    bool (*setWallpaper)(const std::wstring& path);
    // The user's documents folder (a real path).
    std::string (*documentsFolder)();
};

class CExtrasMenuExt : public CMenuWindow
{
public:
    enum EPage
    {
        PAGE_WALLPAPERS = 2,
        PAGE_CONCEPT = 3,
        PAGE_VIDEO = 4,
        PAGE_MUSIC = 5,
        PAGE_MINIGAMES = 6
    };
    struct STrack
    {
        std::wstring loadName;
        std::wstring title;
        float duration = 0.0f;
        float position = 0.0f;
        float progress = 0.0f;
        bool playing = false;
    };

    CExtrasMenuExt(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    ~CExtrasMenuExt() override;

    // The form, its children and tables, the progress bar (one that does not load fails the form)
    // and the music curve (optional); hidden.
    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    using CMenuWindow::Release;
    int Release(int flags) override;

    // The wallpaper page, first image; no opening animation. 1.
    virtual int Show(int unused);
    int Show() override { return Show(0); }
    // Hidden, with the closing sound.
    int Close() override;

    // The commands' work.
    void CloseWindow();
    void OpenPage(int page);
    void Step(int step);
    void SetSaveEtc();
    // The track of a music row (null: none).
    void PlayTrackOfRow(const qelgame::CGUIBaseObject* row);
    void StopTrackOfRow(const qelgame::CGUIBaseObject* row);
    // Plays track n (0 and below wrap to the last, above the count to the first).
    void PlayTrack(int n);

    int GetPage() const { return mPage; }
    int GetIndex(int page) const;
    int GetCurrentTrack() const { return mCurrentTrack; }
    const std::map<int, STrack>& GetTracks() const { return mTracks; }
    const std::wstring& GetPath() const { return mPath; }
    bool IsLocked() const;
    int GetRowCount() const { return static_cast<int>(mRows.size()); }
    // The track number of each row, in row order.
    std::vector<int> GetRowTracks() const;
    bool IsPlayingClip() const { return mClip != nullptr; }
    qelgame::CGUIProgressBar* GetProgressBar() const { return mProgress.get(); }

    static void SetPlatform(const SExtrasPlatform* platform);

private:
    struct SPicturePage
    {
        int page;
        int count;
        const wchar_t* slotFormat;
        std::vector<qelgame::CGUIBaseObject*> slots;
        int index = 1;
    };
    SPicturePage* Picture(int page);
    const SPicturePage* Picture(int page) const;
    void ShowImage(int page, bool show);
    void SetPageLabel(const wchar_t* text);
    void SetPageLabel(int index, int count);
    void UpdateLock();
    void RebuildPath();
    void ActivateTab(int page);
    void ResetTrack(int n);
    void StopCurrentTrack();
    void RebuildRows();
    void SetTemplatesVisible(int visible);
    // 1 copied, 0 already there, -1 failed or nothing to copy.
    int CopyToDocuments();
    void ShowMessage(const wchar_t* messageKey);
    void PlayClip();
    void ReplayMiniGame();
    void EndClip();
    void ReadTables(TiXmlElement* component);

    int mPage = PAGE_WALLPAPERS;
    std::vector<SPicturePage> mPictures;
    std::map<int, std::wstring> mCutscenes;
    std::map<int, std::wstring> mMinigames;
    std::map<int, STrack> mTracks;
    int mCurrentTrack = 0;
    bool mMusicPlaying = false;
    bool mRowsRequested = false;
    std::wstring mPath;

    qelgame::CGUIBaseObject* mTitle = nullptr;
    qelgame::CGUIBaseObject* mBack = nullptr;
    qelgame::CGUIBaseObject* mAction = nullptr;
    qelgame::CGUIBaseObject* mSubstrate = nullptr;
    qelgame::CGUIBaseObject* mPageLabel = nullptr;
    qelgame::CGUIBaseObject* mLock = nullptr;
    qelgame::CGUIBaseObject* mActiveTab = nullptr;
    qelgame::CGUIBaseObject* mActiveTabBack = nullptr;
    qelgame::CGUIBaseObject* mMusic1 = nullptr;
    qelgame::CGUIBaseObject* mMusic2 = nullptr;
    qelgame::CGUIBaseObject* mMusicName = nullptr;
    qelgame::CGUIBaseObject* mPlay = nullptr;
    qelgame::CGUIBaseObject* mStop = nullptr;
    std::unique_ptr<qelgame::CGUIProgressBar> mProgress;
    std::unique_ptr<qelgame::CPointObject3D> mCurve;
    std::vector<std::pair<std::unique_ptr<qelgame::CGUIPropertyViewerVoid>, int>> mRows;
    CBaseRolik* mClip = nullptr;
};

extern CExtrasMenuExt* mExtrasMenuExt;
