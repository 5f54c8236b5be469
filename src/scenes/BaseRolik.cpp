/*
 * Plays a video clip described by an XML file, together with timed subtitles and an overlay that
 * shows them and handles skipping and the closing fade. LoadFromXML reads the description and
 * makes the video, and ResetPlay then arms the clip by setting the play state to -1. The next
 * Update starts the video and sets the state to 1, without which Render draws nothing. Later
 * updates take the time from the video, choose the subtitle by it and pass text and alpha to the
 * overlay. IsFinished polls the overlay's skipped state, so a clip with a video ends through the
 * overlay and not when the picture stops.
 */
#include "src/scenes/BaseRolik.h"

#include "engine/base/StringUtil.h"
#include "engine/gui/TextManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "engine/video/VideoObject3D.h"
#include "engine/xml/TiXmlDocument.h"
#include "src/interface/RolikInterfaceMenu.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/AppSetting.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameLog.h"

#include <algorithm>
#include <cwchar>

namespace
{
constexpr const wchar_t* kFolder = L"Data\\Roliki\\";
constexpr const wchar_t* kTextTable = L"Video";
// Limit on height divided by width: a quad 1024 wide gets at most 16384 high.
constexpr float kMaxAspect = 16.0f;
// After the video has stopped, the overlay starts its closing fade once this much has played.
constexpr float kMinPlayBeforeFade = 2.0f;
// A subtitle fades in over its first and out over its last half second.
constexpr float kTextFadeTime = 0.5f;

float WideFactorX()
{
    return mRenderSys ? mRenderSys->GetWideKoefX() : 1.0f;
}

float WideFactorY()
{
    return mRenderSys ? mRenderSys->GetWideKoefY() : 1.0f;
}

// Cuts the text to 99 characters so that the terminator fits in the fixed array; a key of 150
// characters keeps its first 99.
void CopyKey(wchar_t (&out)[100], const std::wstring& text)
{
    const std::size_t n = std::min<std::size_t>(text.size(), 99);
    std::wmemcpy(out, text.data(), n);
    out[n] = 0;
}

// The int Value of an optional element, the current value when it is absent.
void ReadInt(const TiXmlElement* root, const char* name, int& value)
{
    if (const TiXmlElement* e = root->FirstChildElementUpper(name))
        value = e->AttributeInt("Value", value);
}

void ReadFloat(const TiXmlElement* root, const char* name, float& value)
{
    if (const TiXmlElement* e = root->FirstChildElementUpper(name))
        value = e->AttributeFloat("Value", value);
}

void ReadName(const TiXmlElement* root, const char* name, std::wstring& value)
{
    if (const TiXmlElement* e = root->FirstChildElementUpper(name))
        value = e->AttributeUtf8("Name", value);
}
} // namespace

CBaseRolik::CBaseRolik(qelgame::CGameCore* core) : qelgame::CBaseObject(core) {}

// Only stores the name and file. LoadFromXML with a null file reads the description later.
CBaseRolik::CBaseRolik(qelgame::CGameCore* core, const std::wstring& name, const std::wstring& file)
    : qelgame::CBaseObject(core), mFile(file)
{
    SetName(name.c_str());
}

CBaseRolik::~CBaseRolik()
{
    CBaseRolik::Release();
}

// Replaces any earlier clip. On failure the pointer is reset, so a non-null mVideo means that its
// clip was created; the callers rely on that and ignore the result.
bool CBaseRolik::MakeVideo(int width, int height)
{
    mVideo = std::make_unique<qelgame::CVideoObject3D>(GetCore());
    if (!mVideo->CreateClip(width, height, mVideoName.c_str(), mVideoFile.c_str(), 0))
    {
        mVideo.reset();
        return false;
    }
    return true;
}

int CBaseRolik::LoadFromXML(const wchar_t* file, int)
{
    CenterOnScreen();
    GAME_LOG_INFO(L"CBaseRolik::LoadFromXML Start");
    // Clears the old subtitles first, because the loop below appends and a reload would otherwise
    // double them. It also means that a failed read leaves the clip without subtitles and video.
    Release();
    if (file)
        mFile = file;
    TiXmlDocument doc(std::wstring(kFolder) + mFile);
    if (!doc.LoadFile())
        return 0;
    const TiXmlElement* root = doc.FirstChildElementUpper("Rolik");
    if (!root)
        return 0;

    if (const TiXmlElement* video = root->FirstChildElementUpper("Video"))
    {
        mVideoName = video->AttributeUtf8("Name", mVideoName);
        mVideoFile = video->AttributeUtf8("File", mVideoFile);
        // A size of 1280 by 720 gives 0.5625. If either value is missing or not positive, the
        // current aspect stays, which is 0.5 at first.
        const float w = video->AttributeFloat("Width", 0.0f);
        const float h = video->AttributeFloat("Height", 0.0f);
        // Bounded: the clip's quad is made this many widths high, in pixels that must fit an int.
        if (w > 0.0f && h > 0.0f)
            mAspect = std::min(h / w, kMaxAspect);
    }
    ReadName(root, "Sound", mSoundName);
    ReadName(root, "Music", mMusicName);
    ReadFloat(root, "TimeToHide", TimeToHide);
    ReadInt(root, "HideOnLevel", mHideOnLevel);
    ReadInt(root, "BlackEnd", mBlackEnd);
    ReadInt(root, "Loop", mLoop);
    ReadFloat(root, "VolumeAmbienBack", mVolumeAmbienBack);

    // A Text without a time takes the one before it; the first one 0.
    float time1 = 0.0f, time2 = 0.0f;
    for (const TiXmlElement* e = root->IterateChildrenElementUpper("Text", nullptr); e;
         e = root->IterateChildrenElementUpper("Text", e))
    {
        SRolikText text;
        CopyKey(text.Key.table, kTextTable);
        CopyKey(text.Key.key, e->AttributeUtf8("Key"));
        if ((text.Key.table[0] || text.Key.key[0]) && mTextManager)
            text.Text = mTextManager->GetText(text.Key);
        // After a text from 1 to 4, one giving only Time2 = 8 runs from 1 to 8. Both match at 3
        // seconds, and Update then shows the later one.
        time1 = e->AttributeFloat("Time1", time1);
        time2 = e->AttributeFloat("Time2", time2);
        text.Time1 = time1;
        text.Time2 = time2;
        mTexts.push_back(std::move(text));
    }
    mLoaded = 1;

    // Scale that fits the clip to the display, never wider than the screen. With a wide factor of
    // 1, a design width of 1024 and a screen 800 wide, it is 0.78125, so at aspect 0.5 the clip is
    // 800 by 400 pixels.
    const float s = std::min(WideFactorX() * mWidth2D, mGraphicsWidth) / 1024.0f;
    GAME_LOG_INFO(L"CBaseRolik::LoadFromXML Video->CreateClip");
    MakeVideo(static_cast<int>(s * 1024.0f), static_cast<int>(mAspect * 1024.0f * s));
    GAME_LOG_INFO(L"CBaseRolik::LoadFromXML Video->CreateClip OK");
    if (mVideo)
    {
        mVideo->SetRender2D(0);
        mVideo->SetZEnableObject(0);
    }
    // A description that was read counts as success even when the clip could not be created;
    // Update then runs on its own clock.
    return 1;
}

int CBaseRolik::ReLoadFromXML(int flags)
{
    return LoadFromXML(nullptr, flags);
}

// Does not read the description: the names and aspect must already be set. Unlike LoadFromXML, it
// makes the clip at a fixed width of 1024.
int CBaseRolik::Load(int)
{
    if (!mVideo)
        MakeVideo(1024, static_cast<int>(mAspect * 1024.0f));
    mLoaded = 1;
    return 1;
}

// Subtitles and settings stay, so Load can make the video again without reading the file.
int CBaseRolik::UnLoad(int)
{
    mLoaded = 0;
    mVideo.reset();
    return 1;
}

int CBaseRolik::Release()
{
    mTexts.clear();
    mVideo.reset();
    return 0;
}

int CBaseRolik::ResetPlay()
{
    mPlayTime = 0.0f;
    mPlayState = -1;
    mCurrentText = -1;
    if (mRolikInterfaceMenu)
    {
        mRolikInterfaceMenu->Reset();
        // Half the difference between the picture height and 512. At aspect 0.5625 and width 1024
        // that is (576 - 512) / 2 = 32.
        mRolikInterfaceMenu->SetBarOffset((mAspect * mWidth2D - 512.0f) * 0.5f);
    }
    return 0;
}

int CBaseRolik::Update(float dt, qelgame::CMouseCursor* cursor)
{
    if (mPlayState == -1)
    {
        if (mVideo)
        {
            GAME_LOG_INFO(L"Video->Play()");
            mVideo->SetSound(mSoundName.c_str());
            if (mLoop)
                mVideo->PlayLoop(0.0f);
            else
                mVideo->Play(0.0f);
        }
        mPlayState = 1;
        // The starting frame advances neither the video nor the clock.
        dt = 0.0f;
    }
    // The clock is read before the video moves on: subtitles follow the picture on screen.
    if (mVideo)
    {
        mPlayTime = mVideo->GetTimeToDisplay();
        mVideo->Update(dt, nullptr);
    }
    else
        mPlayTime += dt;

    // The last match wins when texts overlap. Both bounds are exclusive, so a text with equal
    // times never shows.
    int found = -1;
    for (int i = 0; i < static_cast<int>(mTexts.size()); ++i)
    {
        if (mTexts[i].Time1 < mPlayTime && mPlayTime < mTexts[i].Time2)
            found = i;
    }
    // The overlay gets a text only when the choice changes; an empty string clears it.
    if (found != mCurrentText)
    {
        if (mRolikInterfaceMenu)
            mRolikInterfaceMenu->SetText(found < 0 ? std::wstring() : mTexts[found].Text);
        mCurrentText = found;
    }
    if (mCurrentText >= 0)
    {
        const SRolikText& text = mTexts[mCurrentText];
        // For a text from 2 to 5 seconds, alpha is 0.5 at 2.25 and again at 4.75. In between the
        // raw value exceeds 1, hence the clamp.
        const float alpha = mPlayTime + kTextFadeTime > text.Time2 ? (text.Time2 - mPlayTime) / kTextFadeTime
                                                                   : (mPlayTime - text.Time1) / kTextFadeTime;
        if (mRolikInterfaceMenu)
            mRolikInterfaceMenu->SetTextAlpha(std::clamp(alpha, 0.0f, 1.0f));
    }

    if (mRolikInterfaceMenu && mRolikInterfaceMenu->Update(dt, cursor))
    {
        if (mVideo)
            mVideo->Stop(0);
        mLevelRolik = nullptr;
    }
    // Nothing latches this test, so Skip is called on each update for as long as the conditions
    // hold.
    if (mVideo && mVideo->IsStopped() && mPlayTime > kMinPlayBeforeFade && mRolikInterfaceMenu)
        mRolikInterfaceMenu->Skip();
    return 0;
}

int CBaseRolik::Render()
{
    if (mPlayState != 1)
        return 0;
    if (mVideo)
        mVideo->Render();
    if (mRolikInterfaceMenu)
    {
        // Without mBlackEnd the closing fade is hidden for the draw only. The value is put back
        // afterwards so that the fade's progress is not lost.
        const float fade = mRolikInterfaceMenu->mSkipFade;
        if (!mBlackEnd)
            mRolikInterfaceMenu->mSkipFade = 0.0f;
        mRolikInterfaceMenu->Render();
        mRolikInterfaceMenu->mSkipFade = fade;
    }
    return 0;
}

void CBaseRolik::SetAlpha(float alpha)
{
    qelgame::CBaseObject::SetAlpha(alpha);
    if (mVideo)
        mVideo->SetAlpha(alpha);
}

// Without a video this returns before the sounds, so they are left as they are; UnPause follows
// the same rule.
void CBaseRolik::Pause()
{
    if (!mVideo)
        return;
    mVideo->Pause();
    if (!mSoundSys)
        return;
    if (!mSoundName.empty())
        mSoundSys->Pause(mSoundName);
    if (!mMusicName.empty())
        mSoundSys->Pause(mMusicName);
}

void CBaseRolik::UnPause()
{
    if (!mVideo)
        return;
    mVideo->UnPause();
    if (!mSoundSys)
        return;
    if (!mSoundName.empty())
        mSoundSys->Resume(mSoundName);
    if (!mMusicName.empty())
        mSoundSys->Resume(mMusicName);
}

void CBaseRolik::StopClip(int stopSounds)
{
    if (mVideo)
        mVideo->Stop(0);
    // Unlike Pause, this reaches the sound and music even when there is no video.
    if (!stopSounds || !mSoundSys)
        return;
    if (!mSoundName.empty())
        mSoundSys->Stop(mSoundName, 1.0f);
    if (!mMusicName.empty())
        mSoundSys->Stop(mMusicName, 1.0f);
}

// Meant for polling: the seen list is checked before adding, so repeated calls do not enter the
// same video twice.
int CBaseRolik::IsFinished()
{
    if (mVideo && (!mRolikInterfaceMenu || !mRolikInterfaceMenu->IsSkipped()))
        return 0;
    // A description without a video name has nothing for the extras to offer.
    if (!mVideoName.empty() && !mCurrentProfile.HasSeenRolik(mVideoName))
        mCurrentProfile.SeenRoliki.push_back(mVideoName);
    return 1;
}

int CBaseRolik::CenterOnScreen()
{
    mOffsetXPrev = mOffsetX;
    mOffsetYPrev = mOffsetY;
    // Half the overhang beyond the 1024 by 768 design area, negated. A visible width of 1280 gives
    // -128, and exactly 1024 gives 0.
    mOffsetX = (std::min(mGraphicsWidth, WideFactorX() * mWidth2D) - 1024.0f) * -0.5f;
    mOffsetY = (std::min(mGraphicsHeight, WideFactorY() * mHeight2D) - 768.0f) * -0.5f;
    return 0;
}
