/*
 * Runs the extras window: five tabbed pages, four of them showing one picture at a time and the
 * music page a list of tracks. Button commands reach the window through the global mExtrasMenuExt,
 * and OpenPage, Step and PlayTrack change mPage, a page's index or mCurrentTrack, from which the
 * label, lock and file path are then refreshed. SetSaveEtc acts on that selection: it copies a
 * file, sets the wallpaper, plays a clip or starts a minigame. LoadProperty has to come before
 * Show, since it finds the children and reads the tables. Track rows are rebuilt only between row
 * updates, because a row's own button can ask for it.
 */
#include "src/interface/ExtrasMenuExt.h"

#include "engine/base/StringUtil.h"
#include "engine/base/TextCodec.h"
#include "engine/core/GameCore.h"
#include "engine/file/UserFolders.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUILabel.h"
#include "engine/gui/GUIProgressBar.h"
#include "engine/gui/GUIPropertyViewerVoid.h"
#include "engine/gui/GUIXml.h"
#include "engine/gui/ScriptFunctions.h"
#include "engine/gui/TextManager.h"
#include "engine/objects/PointObject3D.h"
#include "engine/platform/InputSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/interface/DesktopWallpaper.h"
#include "src/interface/GameMsgWnd.h"
#include "src/interface/InterfaceSound.h"
#include "src/interface/MenuSounds.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseRolik.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameLog.h"
#include "src/shell/GameState.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>

CExtrasMenuExt* mExtrasMenuExt = nullptr;

namespace
{
constexpr int kVkEscape = 27;
constexpr const wchar_t* kTable = L"k_extras";

int CopyReal(const std::string& src, const std::string& dst)
{
    return qelcore::platform::CopyFileNoOverwrite(src, dst);
}

bool WallpaperReal(const std::wstring& path)
{
    return SetDesktopWallpaper(path, 0, 1);
}

std::string DocumentsReal()
{
    return qelcore::platform::GetDocumentsFolder();
}

const SExtrasPlatform kRealPlatform = {&CopyReal, &WallpaperReal, &DocumentsReal};
// Shared by every instance. It is a borrowed pointer, so a table handed to SetPlatform must stay
// alive until another one replaces it.
const SExtrasPlatform* gPlatform = &kRealPlatform;

// Per page: its tab and active background, title, action caption, file folder and name prefix.
struct SPageInfo
{
    int page;
    const wchar_t* tab;
    const wchar_t* tabActive;
    const wchar_t* title;
    const wchar_t* caption;
    const wchar_t* folder;
    const wchar_t* prefix;
};
// RebuildPath joins the current folder and these folders without adding a separator, so a folder
// that is not empty must begin with a backslash. The pages with an empty folder have no file to
// copy, and their mPath stays empty.
constexpr SPageInfo kPages[] = {
    {CExtrasMenuExt::PAGE_WALLPAPERS, L"ExtrMExt_BtWallpapers", L"ExtrMExt_BgBtActWallpapers",
     L"t_extr_menu_ext_wallpapers", L"t_extr_menu_ext_set", L"\\DataLoc\\Wallpapers\\", L"TAVIN_wallpaper_"},
    {CExtrasMenuExt::PAGE_CONCEPT, L"ExtrMExt_BtConcept", L"ExtrMExt_BgBtActConcept",
     L"t_extr_menu_ext_concept", L"t_extr_menu_ext_save", L"\\DataLoc\\Concept\\", L"TAVIN_Concept_"},
    {CExtrasMenuExt::PAGE_VIDEO, L"ExtrMExt_BtVideo", L"ExtrMExt_BgBtActVideo", L"t_extr_menu_ext_cut_scene",
     L"t_extr_menu_ext_play", L"", L""},
    {CExtrasMenuExt::PAGE_MUSIC, L"ExtrMExt_BtMusic", L"ExtrMExt_BgBtActMusic", L"t_extr_menu_ext_music",
     L"t_extr_menu_ext_save", L"\\DataLoc\\Sounds\\Music\\", L"Music_Track_"},
    {CExtrasMenuExt::PAGE_MINIGAMES, L"ExtrMExt_BtMinigames", L"ExtrMExt_BgBtActMinigames",
     L"t_extr_menu_ext_minigames", L"t_extr_menu_ext_play", L"", L""},
};

const SPageInfo* PageInfo(int page)
{
    for (const SPageInfo& p : kPages)
        if (p.page == page)
            return &p;
    return nullptr;
}

// Falls back to the global mTextManager when the core is null or has no text manager, and gives an
// empty string when neither exists.
std::wstring Text(qelgame::CGameCore* core, const wchar_t* key)
{
    qelgame::CTextManager* texts = core && core->GetTextManager() ? core->GetTextManager() : mTextManager;
    return texts ? texts->GetText(kTable, key) : std::wstring();
}

// A null child, or one that is neither a label nor a button, is passed over: dynamic_cast gives
// null in both cases. Callers can therefore pass a GetChild result unchecked.
void SetText(qelgame::CGUIBaseObject* child, const std::wstring& text)
{
    if (auto* label = dynamic_cast<qelgame::CGUILabel*>(child))
        label->SetText(text);
    else if (auto* button = dynamic_cast<qelgame::CGUIButton*>(child))
        button->SetText(text);
}

// Members must call this as ::Show, because inside the class the member Show(int) hides the name.
void Show(qelgame::CGUIBaseObject* child, bool show)
{
    if (child)
        child->SetVisible(show ? 1 : 0);
}

// The folder the game runs in, for the paths of the extras' files.
std::wstring CurrentFolder()
{
    return qelcore::Utf8ToWide(qelcore::platform::GetCurrentFolder());
}

void ExtrMExt_CloseWindow()
{
    if (mExtrasMenuExt)
        mExtrasMenuExt->CloseWindow();
}
// The page is a template argument because a command is a plain function without parameters, so
// each page needs a function of its own to register.
template <int Page> void OpenPageCommand()
{
    if (mExtrasMenuExt)
        mExtrasMenuExt->OpenPage(Page);
}
void ExtrMExt_NextImg()
{
    if (mExtrasMenuExt)
        mExtrasMenuExt->Step(1);
}
void ExtrMExt_PrevImg()
{
    if (mExtrasMenuExt)
        mExtrasMenuExt->Step(-1);
}
void ExtrMExt_SetSaveEtc()
{
    if (mExtrasMenuExt)
        mExtrasMenuExt->SetSaveEtc();
}
void ExtrMExt_PlayTrack(qelgame::CGUIBaseObject* row, int)
{
    if (mExtrasMenuExt)
        mExtrasMenuExt->PlayTrackOfRow(row);
}
void ExtrMExt_StopTrack(qelgame::CGUIBaseObject* row, int)
{
    if (mExtrasMenuExt)
        mExtrasMenuExt->StopTrackOfRow(row);
}
} // namespace

// Null puts the real functions back.
void CExtrasMenuExt::SetPlatform(const SExtrasPlatform* platform)
{
    gPlatform = platform ? platform : &kRealPlatform;
}

CExtrasMenuExt::CExtrasMenuExt(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    // The music page has no entry here, and the code relies on that: a null Picture(mPage) is what
    // sends Step to the tracks and OpenPage to the rows. The count bounds the index and also says
    // how many slot children LoadProperty looks up.
    mPictures = {{PAGE_WALLPAPERS, 9, L"ExtrMExt_BgWallpaper%i", {}},
                 {PAGE_CONCEPT, 14, L"ExtrMExt_BgConcept%i", {}},
                 {PAGE_VIDEO, 16, L"ExtrMExt_BgVideo%i", {}},
                 {PAGE_MINIGAMES, 15, L"ExtrMExt_BgMinigame%i", {}}};
    AddCommand(L"ExtrMExt_CloseWindow", &ExtrMExt_CloseWindow);
    AddCommand(L"ExtrMExt_OpenWallpapers", &OpenPageCommand<PAGE_WALLPAPERS>);
    AddCommand(L"ExtrMExt_OpenConcept", &OpenPageCommand<PAGE_CONCEPT>);
    AddCommand(L"ExtrMExt_OpenVideo", &OpenPageCommand<PAGE_VIDEO>);
    AddCommand(L"ExtrMExt_OpenMusic", &OpenPageCommand<PAGE_MUSIC>);
    AddCommand(L"ExtrMExt_OpenMinigames", &OpenPageCommand<PAGE_MINIGAMES>);
    AddCommand(L"ExtrMExt_NextImg", &ExtrMExt_NextImg);
    AddCommand(L"ExtrMExt_PrevImg", &ExtrMExt_PrevImg);
    AddCommand(L"ExtrMExt_SetSaveEtc", &ExtrMExt_SetSaveEtc);
    if (core)
    {
        // The row commands get the row that sends them.
        qelgame::CScriptFunctions script;
        // The check keeps a second window from registering the same command again.
        if (!script.HasCommand(L"ExtrMExt_PlayTrack"))
            script.AddCommand(L"ExtrMExt_PlayTrack", &ExtrMExt_PlayTrack);
        if (!script.HasCommand(L"ExtrMExt_StopTrack"))
            script.AddCommand(L"ExtrMExt_StopTrack", &ExtrMExt_StopTrack);
    }
}

CExtrasMenuExt::~CExtrasMenuExt()
{
    // Inside a destructor the virtual call resolves to this class's own Release, so the rows go
    // first and the base part follows.
    Release(0);
}

CExtrasMenuExt::SPicturePage* CExtrasMenuExt::Picture(int page)
{
    for (SPicturePage& p : mPictures)
        if (p.page == page)
            return &p;
    return nullptr;
}

const CExtrasMenuExt::SPicturePage* CExtrasMenuExt::Picture(int page) const
{
    return const_cast<CExtrasMenuExt*>(this)->Picture(page);
}

// On a page without pictures the selection is the track number, where 0 means that none has been
// chosen since Show.
int CExtrasMenuExt::GetIndex(int page) const
{
    const SPicturePage* p = Picture(page);
    return p ? p->index : mCurrentTrack;
}

int CExtrasMenuExt::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    // A failed base load returns before any child is looked up, so the members keep their former
    // values.
    if (result < 0)
        return result;
    for (SPicturePage& p : mPictures)
    {
        p.slots.assign(p.count, nullptr);
        for (int i = 0; i < p.count; ++i)
        {
            // Child names count from 1 while slots count from 0: i = 0 gives
            // "ExtrMExt_BgWallpaper1" in slots[0]. A slot may be null, which ::Show accepts.
            wchar_t name[kGameTextBufferSize];
            FormatString(name, p.slotFormat, i + 1);
            p.slots[i] = GetChild(name);
        }
    }
    mLock = GetChild(L"ExtrMExt_BgLock");
    mTitle = GetChild(L"ExtrMExt_LTitle");
    mBack = GetChild(L"ExtrMExt_BtMenu");
    mAction = GetChild(L"ExtrMExt_BtSetSaveEtc");
    mSubstrate = GetChild(L"ExtrMExt_BgSubstratePage");
    mPageLabel = GetChild(L"ExtrMExt_LPage");
    mMusic1 = GetChild(L"ExtrMExt_BkgSubstrateMusic1");
    mMusic2 = GetChild(L"ExtrMExt_BkgSubstrateMusic2");
    mMusicName = GetChild(L"ExtrMExt_LMusicName");
    mPlay = GetChild(L"ExtrMExt_BtPlay");
    mStop = GetChild(L"ExtrMExt_BtStop");
    // These point at children picked by an earlier ActivateTab, so they are dropped before the
    // reloaded form is used.
    mActiveTab = mActiveTabBack = nullptr;

    mCutscenes.clear();
    mMinigames.clear();
    mTracks.clear();
    mProgress.reset();
    if (TiXmlElement* component = element ? element->FirstChildElementUpper("Component") : nullptr)
    {
        ReadTables(component);
        TiXmlElement* bar = component->FirstChildElementUpper("ProgressBar");
        // A missing bar only leaves the rows without progress, whereas a bar that is present but
        // does not load fails the whole window.
        if (bar && qelgame::XmlText(bar, "Name") == L"ExtrMExt_PrBMusic")
        {
            mProgress = std::make_unique<qelgame::CGUIProgressBar>(GetCore(), this);
            if (mProgress->Load(bar) < 0)
            {
                mProgress.reset();
                GAME_LOG_ERROR(L"No load _prbProgressMusic in ExtrasMenuExt.");
                return E_FAIL;
            }
            mProgress->SetValue(0.0f);
        }
    }
    mCurve = std::make_unique<qelgame::CPointObject3D>(GetCore());
    // The points of this model are the places of the track rows. Without it the load still
    // succeeds, RebuildRows makes no rows, and tracks can be played with the arrows only.
    if (!mCurve->LoadModel(L"Extras_window.QELP", L"Track_spline_6", 9, nullptr))
    {
        GAME_LOG_ERROR(L"Load from %s model %s", L"Extras_window.QELP", L"Track_spline_6");
        mCurve.reset();
    }
    SetVisible(0);
    return result;
}

void CExtrasMenuExt::ReadTables(TiXmlElement* component)
{
    // The lists by their exact names; their items and attributes in any letter case.
    auto list = [&](const char* name) -> TiXmlElement*
    {
        for (TiXmlElement* e = component->FirstChildElement(); e; e = e->NextSiblingElement())
            if (std::string_view(e->Value()) == name)
                return e;
        return nullptr;
    };
    // Walks one list and hands over each item with its number. A missing list gives no items, and
    // an item without "Number" is skipped. The number is cut to an integer, so "3.7" counts as 3,
    // and when two items share a number the later one replaces the earlier.
    auto items = [&](const char* listName, const char* item, auto read)
    {
        TiXmlElement* l = list(listName);
        for (TiXmlElement* e = l ? l->IterateChildrenElementUpper(item, nullptr) : nullptr; e;
             e = l->IterateChildrenElementUpper(item, e))
            if (qelgame::XmlHas(e, "Number"))
                read(e, static_cast<int>(qelgame::XmlFloat(e, "Number", 0.0f)));
    };
    items("Cutscenes", "Cutscene",
          [&](TiXmlElement* e, int n)
          {
              if (qelgame::XmlHas(e, "NameCutscene"))
                  mCutscenes[n] = qelgame::XmlText(e, "NameCutscene");
          });
    items("Minigames", "Minigame",
          [&](TiXmlElement* e, int n)
          {
              if (qelgame::XmlHas(e, "NameMinigame"))
                  mMinigames[n] = qelgame::XmlText(e, "NameMinigame");
          });
    items("MusicTracks", "MusicTrack",
          [&](TiXmlElement* e, int n)
          {
              // A track needs all three attributes; one that lacks any of them is left out of the
              // table and so out of the track count too.
              if (!qelgame::XmlHas(e, "MTrackLoadName") || !qelgame::XmlHas(e, "MTrackTitleName") ||
                  !qelgame::XmlHas(e, "MTrackDuration"))
                  return;
              STrack t;
              t.loadName = qelgame::XmlText(e, "MTrackLoadName");
              // The attribute holds a text key. It is looked up once here, so the title keeps the
              // wording of the moment of loading.
              t.title = Text(GetCore(), qelgame::XmlText(e, "MTrackTitleName").c_str());
              // The fraction is dropped: a duration of 185.6 becomes 185.0. Update measures the
              // progress against this value.
              t.duration = static_cast<float>(static_cast<int>(qelgame::XmlFloat(e, "MTrackDuration", 0.0f)));
              mTracks[n] = t;
          });
}

void CExtrasMenuExt::ShowImage(int page, bool show)
{
    SPicturePage* p = Picture(page);
    // The index runs from 1 to count, so index 3 shows slots[2]. LoadProperty must have sized the
    // slots first.
    if (p && p->index >= 1 && p->index <= p->count)
        ::Show(p->slots[p->index - 1], show);
}

void CExtrasMenuExt::SetPageLabel(const wchar_t* text)
{
    SetText(mPageLabel, text);
}

void CExtrasMenuExt::SetPageLabel(int index, int count)
{
    wchar_t text[kGameTextBufferSize];
    FormatString(text, L"%i/%i", index, count);
    SetPageLabel(text);
}

// A clip or minigame whose index has no name in the tables counts as locked, just like one the
// profile does not list as seen or played. The other pages are never locked.
bool CExtrasMenuExt::IsLocked() const
{
    const SPicturePage* p = Picture(mPage);
    if (mPage == PAGE_VIDEO)
    {
        const auto clip = mCutscenes.find(p->index);
        return clip == mCutscenes.end() || !mCurrentProfile.HasSeenRolik(clip->second);
    }
    if (mPage == PAGE_MINIGAMES)
    {
        const auto game = mMinigames.find(p->index);
        return game == mMinigames.end() || !mCurrentProfile.HasPlayedMiniGame(game->second);
    }
    return false;
}

void CExtrasMenuExt::UpdateLock()
{
    ::Show(mLock, IsLocked());
}

// Must run after each change of page, index or track, since CopyToDocuments and the wallpaper
// action use mPath as it stands. It ends up empty on the video and minigame pages, and on the
// music page while no track is chosen.
void CExtrasMenuExt::RebuildPath()
{
    mPath.clear();
    const SPageInfo* info = PageInfo(mPage);
    wchar_t name[kGameTextBufferSize] = L"";
    const std::wstring folder = CurrentFolder() + (info ? info->folder : L"");
    if (mPage == PAGE_WALLPAPERS)
    {
        // Integers: 4:3 (1.333...) and 5:4 take the 1024x768 picture.
        const bool wide =
            static_cast<long long>(mDesktopWidth) * 100 > static_cast<long long>(mDesktopHeight) * 134;
        // 1280x800 compares 128000 with 107200 and is wide; 1024x768 compares 102400 with 102912
        // and is not. The fixed 0 before the number gives two digits only because this page has 9
        // pictures; the concept files are numbered without it.
        FormatString(name, wide ? L"%s%s0%i_1280x800.jpg" : L"%s%s0%i_1024x768.jpg", folder.c_str(),
                     info->prefix, Picture(mPage)->index);
    }
    else if (mPage == PAGE_CONCEPT)
        FormatString(name, L"%s%s%i.jpg", folder.c_str(), info->prefix, Picture(mPage)->index);
    else if (mPage == PAGE_MUSIC && mCurrentTrack > 0)
        FormatString(name, L"%s%s%i.ogg", folder.c_str(), info->prefix, mCurrentTrack);
    mPath = name;
}

// Exactly one tab is shown as active: its button is hidden and its active background takes the
// place. The previous pair is swapped back first, so mActiveTab and mActiveTabBack must still name
// the old tab on entry. An unknown page leaves no tab active and the title unchanged.
void CExtrasMenuExt::ActivateTab(int page)
{
    ::Show(mActiveTab, true);
    ::Show(mActiveTabBack, false);
    const SPageInfo* info = PageInfo(page);
    if (!info)
        return;
    SetText(mTitle, Text(GetCore(), info->title));
    SetText(mAction, Text(GetCore(), info->caption));
    mActiveTab = GetChild(info->tab);
    mActiveTabBack = GetChild(info->tabActive);
    ::Show(mActiveTab, false);
    ::Show(mActiveTabBack, true);
}

// Starts afresh on the first wallpaper whatever was shown before; the argument is not used.
int CExtrasMenuExt::Show(int)
{
    ClearState();
    mPage = PAGE_WALLPAPERS;
    for (const SPageInfo& p : kPages)
        ::Show(GetChild(p.tab), true);
    SetText(mBack, Text(GetCore(), L"t_extr_menu_ext_menu"));
    ::Show(mActiveTab, true);
    ::Show(mActiveTabBack, false);
    // ShowImage hides the slot at the page's current index, so this has to come before the indices
    // go back to 1. Otherwise a page left at picture 5 would hide slot 1 and keep slot 5 on
    // screen.
    for (const SPicturePage& p : mPictures)
        ShowImage(p.page, false);
    ActivateTab(PAGE_WALLPAPERS);
    ::Show(mSubstrate, true);
    ::Show(mPageLabel, true);
    for (SPicturePage& p : mPictures)
        p.index = 1;
    ShowImage(PAGE_WALLPAPERS, true);
    ::Show(mLock, false);
    mCurrentTrack = 0;
    for (auto& [n, t] : mTracks)
        t.position = t.progress = 0.0f, t.playing = false;
    mMusicPlaying = false;
    mRows.clear();
    RebuildPath();
    SetPageLabel(1, Picture(PAGE_WALLPAPERS)->count);
    // Stays set while the window is open. Close and CloseWindow clear it, but ReplayMiniGame hides
    // the window without doing so.
    mCurrentProfile.ExtrasReplay = 1;
    SetVisible(1);
    return 1;
}

// Hides the window at once, without calling CMenuWindow::Close.
int CExtrasMenuExt::Close()
{
    ClearState();
    PlayInterfaceSound(GetCore(), L"I_Zakrytie_okna");
    mCurrentProfile.ExtrasReplay = 0;
    SetVisible(0);
    return 1;
}

void CExtrasMenuExt::ResetTrack(int n)
{
    auto t = mTracks.find(n);
    if (t != mTracks.end())
        t->second.position = t->second.progress = 0.0f, t->second.playing = false;
}

// Stops the sound and rewinds the track but keeps mCurrentTrack, so stepping goes on from the same
// place. It leaves mMusicPlaying alone, which callers clear themselves when no other track
// follows. A number with no entry in mTracks does nothing.
void CExtrasMenuExt::StopCurrentTrack()
{
    auto t = mTracks.find(mCurrentTrack);
    if (t == mTracks.end())
        return;
    StopMenuSound(GetCore(), t->second.loadName.c_str(), 0.0f);
    ResetTrack(mCurrentTrack);
}

void CExtrasMenuExt::CloseWindow()
{
    // The menu ambience and music belong to the main menu, so they come back only when the window
    // was not opened from within the game.
    if (mGameState == GS_IN_GAME)
        StopMainMenuSounds(GetCore());
    else
    {
        StartMainMenuAmbience(GetCore());
        StartMainMenuMusic(GetCore());
    }
    StopCurrentTrack();
    mMusicPlaying = false;
    mCurrentProfile.ExtrasReplay = 0;
    SetVisible(0);
}

void CExtrasMenuExt::OpenPage(int page)
{
    for (const SPicturePage& p : mPictures)
        ShowImage(p.page, false);
    // The music page keeps this empty label until a track starts, while a picture page replaces it
    // below.
    SetPageLabel(L"");
    StartMainMenuAmbience(GetCore());
    StartMainMenuMusic(GetCore());
    StopCurrentTrack();
    mMusicPlaying = false;
    mRows.clear();
    // ActivateTab gets the page as an argument, but RebuildPath and UpdateLock read mPage, so it
    // has to be set before them.
    mPage = page;
    ActivateTab(page);
    if (const SPicturePage* p = Picture(page))
    {
        ShowImage(page, true);
        SetPageLabel(p->index, p->count);
    }
    else
        RebuildRows();
    RebuildPath();
    UpdateLock();
}

void CExtrasMenuExt::Step(int step)
{
    SPicturePage* p = Picture(mPage);
    if (!p)
    {
        // From "no track" (0), next gives 1 and previous gives -1, which PlayTrack turns into the
        // last track.
        PlayTrack(mCurrentTrack + step);
        return;
    }
    // Hidden while the index still names the old picture; after the step ShowImage would reach the
    // new slot instead.
    ShowImage(mPage, false);
    p->index += step;
    if (p->index > p->count)
        p->index = 1;
    if (p->index < 1)
        p->index = p->count;
    SetPageLabel(p->index, p->count);
    ShowImage(mPage, true);
    UpdateLock();
    RebuildPath();
}

// The wrap uses the size of the table, so the tracks are expected to be numbered from 1 without
// gaps. With 5 tracks, 6 becomes 1 and -1 becomes 5. An empty table finds no entry and nothing is
// played.
void CExtrasMenuExt::PlayTrack(int n)
{
    const int count = static_cast<int>(mTracks.size());
    // "No current track" is 0: previous from there plays the last.
    if (n < 1)
        n = count;
    else if (n > count)
        n = 1;
    // Comes before the start because the new track may be the current one: stopping afterwards
    // would silence and rewind what had just begun.
    StopCurrentTrack();
    auto t = mTracks.find(n);
    if (t != mTracks.end())
    {
        mCurrentTrack = n;
        t->second.position = t->second.progress = 0.0f;
        t->second.playing = true;
        // The rows are not rebuilt here, since the caller may be a row in the middle of its own
        // Update, and rebuilding would destroy it. The next Update on the music page does it.
        mRowsRequested = true;
        mMusicPlaying = true;
        SetPageLabel(n, count);
        StopMainMenuSounds(GetCore());
        PlayMenuSound(GetCore(), t->second.loadName.c_str(), 0.0f, 1);
    }
    RebuildPath();
}

void CExtrasMenuExt::PlayTrackOfRow(const qelgame::CGUIBaseObject* row)
{
    // When no row matches, the current track is started again from its beginning.
    int n = mCurrentTrack;
    for (const auto& [r, track] : mRows)
        if (r.get() == row)
        {
            // The first number whose track has the row's load name.
            const std::wstring& name = mTracks[track].loadName;
            for (const auto& [number, t] : mTracks)
                if (t.loadName == name)
                {
                    n = number;
                    break;
                }
        }
    PlayTrack(n);
}

void CExtrasMenuExt::StopTrackOfRow(const qelgame::CGUIBaseObject* row)
{
    for (const auto& [r, track] : mRows)
        if (r.get() == row && row)
        {
            // The stopped track becomes the current one, so the arrows go on from it. The rebuild
            // requested below gives its row the play button back.
            mCurrentTrack = track;
            ResetTrack(track);
            mMusicPlaying = false;
            mRowsRequested = true;
            StartMainMenuAmbience(GetCore());
            StartMainMenuMusic(GetCore());
            StopMenuSound(GetCore(), mTracks[track].loadName.c_str(), 0.0f);
            return;
        }
}

std::vector<int> CExtrasMenuExt::GetRowTracks() const
{
    std::vector<int> tracks;
    for (const auto& [r, track] : mRows)
        tracks.push_back(track);
    return tracks;
}

void CExtrasMenuExt::RebuildRows()
{
    mRowsRequested = false;
    mRows.clear();
    if (!mCurve)
        return;
    // Track and curve point advance together, and the shorter of the two ends the list: with 5
    // points and 7 tracks the last two get no row, though the arrows still reach them.
    auto track = mTracks.begin();
    for (int i = 0; i < mCurve->GetCountPoint() && track != mTracks.end(); ++i, ++track)
    {
        STrack& t = track->second;
        auto row = std::make_unique<qelgame::CGUIPropertyViewerVoid>(GetCore());
        // Views are drawn in order: the playing row's substrate goes under its title and its stop
        // button, never over them.
        row->AddView(mMusic1, qelgame::CGUIPropertyViewerVoid::kViewTemplate, nullptr);
        if (t.playing)
            row->AddView(mMusic2, qelgame::CGUIPropertyViewerVoid::kViewTemplate, nullptr);
        if (mMusicName)
            row->AddView(mMusicName, qelgame::CGUIPropertyViewerVoid::kViewText, &t.title);
        row->AddView(t.playing ? mStop : mPlay, qelgame::CGUIPropertyViewerVoid::kViewTemplate, nullptr);
        // All rows share the one progress bar, each passing the address of its own track's
        // progress. The bar and the track entries must therefore outlive the rows.
        if (mProgress)
            row->AddView(mProgress.get(), qelgame::CGUIPropertyViewerVoid::kViewProgress, &t.progress);
        row->SetPosition3D(mCurve->GetPoint(i, true));
        mRows.emplace_back(std::move(row), track->first);
    }
}

// The five template children serve every row as views and are not meant to appear by themselves.
// Update and Render hide them around the form's own pass and show them again before the rows use
// them.
void CExtrasMenuExt::SetTemplatesVisible(int visible)
{
    for (qelgame::CGUIBaseObject* t : {mMusic1, mMusic2, mMusicName, mPlay, mStop})
        if (t)
            t->SetVisible(visible);
}

// Gives a negative value when there is no path or no documents folder, otherwise the result of the
// copy function. Callers take zero and above as success.
int CExtrasMenuExt::CopyToDocuments()
{
    if (mPath.empty())
        return -1;
    const std::string docs = gPlatform->documentsFolder();
    if (docs.empty())
        return -1;
    // Keeps the name after the last separator of either kind:
    // "\DataLoc\Sounds\Music\Music_Track_3.ogg" gives "Music_Track_3.ogg". With no separator, npos
    // + 1 wraps to 0 and the whole string is kept.
    const std::wstring file = mPath.substr(mPath.find_last_of(L"\\/") + 1);
    return gPlatform->copyFile(qelcore::platform::ToRealPath(mPath), docs + "/" + qelcore::WideToUtf8(file));
}

void CExtrasMenuExt::ShowMessage(const wchar_t* messageKey)
{
    if (!mGameMsgWnd)
        return;
    mGameMsgWnd->Show(kTable, L"t_gmsgwnd_title_confirm", messageKey);
}

void CExtrasMenuExt::SetSaveEtc()
{
    switch (mPage)
    {
    case PAGE_WALLPAPERS:
    {
        if (mPath.empty())
            return;
        // Setting the wallpaper and copying the file are independent, and the copy is tried even
        // when the first fails. The wallpaper is set from the game's own file, not from the copy.
        const bool set = gPlatform->setWallpaper(mPath);
        const int copied = CopyToDocuments();
        if (copied < 0)
            GAME_LOG_WARNING(L"Extras: %s was not copied to the documents folder", mPath.c_str());
        if (!set)
            GAME_LOG_WARNING(L"Extras: %s was not set as the desktop wallpaper", mPath.c_str());
        // Only what happened is reported.
        if (set && copied >= 0)
            ShowMessage(L"t_gmsgwnd_msg_wallpaper_on_desctop");
        else if (copied >= 0)
            ShowMessage(L"t_gmsgwnd_msg_save_in_mdoc_suc");
        break;
    }
    case PAGE_CONCEPT:
    case PAGE_MUSIC:
        if (CopyToDocuments() >= 0)
            ShowMessage(L"t_gmsgwnd_msg_save_in_mdoc_suc");
        else
            GAME_LOG_WARNING(L"Extras: nothing was copied to the documents folder (%s)", mPath.c_str());
        break;
    case PAGE_VIDEO:
        // The lock is tested again here because UpdateLock only shows or hides the lock picture
        // and does not disable the action button.
        if (!IsLocked())
            PlayClip();
        break;
    case PAGE_MINIGAMES:
        if (!IsLocked())
            ReplayMiniGame();
        break;
    default:
        break;
    }
}

void CExtrasMenuExt::PlayClip()
{
    const auto name = mCutscenes.find(Picture(PAGE_VIDEO)->index);
    const auto clip = name == mCutscenes.end() ? mRoliki.end() : mRoliki.find(name->second);
    if (clip == mRoliki.end() || !clip->second)
        return;
    // The clip belongs to mRoliki and is only borrowed, which is why Release merely forgets the
    // pointer.
    CBaseRolik* rolik = clip->second;
    StopMainMenuSounds(GetCore());
    if (rolik->IsLoaded())
        rolik->Load(3);
    else if (rolik->ReLoadFromXML(3) < 0)
    {
        GAME_LOG_ERROR(L"Load rolik %s", rolik->GetName());
        return;
    }
    if (rolik->ResetPlay() < 0)
    {
        GAME_LOG_ERROR(L"Start rolik %s", rolik->GetName());
        return;
    }
    // Set last, after the load and the start have both succeeded, because Update and Render treat
    // a non-null mClip as a running clip.
    mClip = rolik;
}

void CExtrasMenuExt::EndClip()
{
    // The same 3 that PlayClip passed when loading.
    if (mClip)
        mClip->UnLoad(3);
    mClip = nullptr;
    StartMainMenuAmbience(GetCore());
    StartMainMenuMusic(GetCore());
}

void CExtrasMenuExt::ReplayMiniGame()
{
    const auto key = mMinigames.find(Picture(PAGE_MINIGAMES)->index);
    if (key == mMinigames.end())
        return;
    // The copy has to be taken before the step and the minigame key are written, so that it holds
    // the player's own progress and not the replay's.
    mProfileBackup = mCurrentProfile;
    mNewGameState = GS_IN_GAME;
    mCurrentProfile.NameStep = L"Step_007";
    mCurrentProfile.ReplayMiniGame = key->second;
    SetVisible(0);
}

int CExtrasMenuExt::Update(float dt, qelgame::CMouseCursor* cursor)
{
    if (!GetVisible())
        return 0;
    // While the message is open it alone is updated: the form, a clip and the track progress all
    // stand still, and the message's result is returned.
    if (mGameMsgWnd && mGameMsgWnd->GetVisible())
        return mGameMsgWnd->Update(dt, cursor);
    SetTemplatesVisible(0);
    // Goes straight to the form's Update, passing over CMenuWindow's.
    const int result = qelgame::CGUIForm::Update(dt, cursor);
    SetTemplatesVisible(1);
    if (mClip)
    {
        mClip->Update(dt, cursor);
        qelcore::CInputSystem* input = GetCore() ? GetCore()->GetInput() : nullptr;
        if (mClip->IsFinished() || (input && input->IsVKey(kVkEscape, 1)))
            EndClip();
        return result;
    }
    if (mPage == PAGE_MUSIC)
    {
        // Checked after the form's update, so a track started by the arrows shows its playing row
        // in the same step.
        if (mRowsRequested)
            RebuildRows();
        // A row's command may rebuild the rows: update a copy of the list of pointers.
        std::vector<qelgame::CGUIPropertyViewerVoid*> rows;
        for (auto& [r, track] : mRows)
            rows.push_back(r.get());
        for (qelgame::CGUIPropertyViewerVoid* r : rows)
        {
            r->Update(dt, cursor);
            // A row's command has changed which track plays, so the remaining rows are out of
            // date; they are left alone until the rebuild in the next Update.
            if (mRowsRequested)
                break;
        }
        auto t = mTracks.find(mCurrentTrack);
        if (mMusicPlaying && t != mTracks.end())
        {
            // The position stops at the duration, so the bar stays full and no next track is
            // started. At 30 of 120 the progress is 0.25; a duration of 0 gives 0 instead of a
            // division by zero.
            t->second.position = std::min(t->second.position + dt, t->second.duration);
            t->second.progress = t->second.duration > 0.0f ? t->second.position / t->second.duration : 0.0f;
        }
    }
    return result;
}

int CExtrasMenuExt::Render()
{
    if (!GetVisible())
        return 0;
    SetTemplatesVisible(0);
    CMenuWindow::Render();
    SetTemplatesVisible(1);
    // A running clip takes the place of the rows. The message is drawn last so that it lies on top
    // of either.
    if (mClip)
        mClip->Render();
    else if (mPage == PAGE_MUSIC)
        for (auto& [r, track] : mRows)
            r->Render();
    if (mGameMsgWnd && mGameMsgWnd->GetVisible())
        mGameMsgWnd->Render();
    return 0;
}

int CExtrasMenuExt::Release(int flags)
{
    // The rows go before the progress bar, because they were given a raw pointer to it.
    mRows.clear();
    mProgress.reset();
    mCurve.reset();
    mClip = nullptr;
    mActiveTab = mActiveTabBack = nullptr;
    return CMenuWindow::Release(flags);
}
