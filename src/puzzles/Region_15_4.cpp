/*
 * Fades two dark video loops in over two lit ones and out again, firing a scene script at the peak
 * and another at the end. BackStart binds and hooks the entries and resets the state, a scene
 * action sets mDark, and from then on UpdatePuzzle moves mDarkAlpha and mStage. RenderObjectHook
 * only reads that state to decide whether a loop is drawn and how opaque it is.
 */
#include "src/puzzles/Region_15_4.h"

#include "engine/base/StringUtil.h"
#include "engine/video/VideoObject3D.h"
#include "src/playerdata/UserProfile.h"

namespace
{
// The entries' names, as the data spells them.
constexpr const wchar_t* kVideoNames[] = {L"A_VideoLigth", L"A_VideoVentilatorLight", L"A_VideoDark",
                                          L"A_VideoVentilatorDark"};
// Splits kVideoNames by index: 0 and 1 are lit, 2 and 3 dark, so reordering the names changes the
// rule a loop is drawn by.
constexpr std::size_t kFirstDark = 2;
constexpr float kFadeInRate = 0.5f;
constexpr float kFadeOutRate = 2.0f;
constexpr const wchar_t* kShowStatic = L"B15_R4_show_static";
constexpr const wchar_t* kOpenFind = L"B15_R4_open_find";
} // namespace

CRegion_15_4::CRegion_15_4()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"B15_R4_start_dark_video", [this] { mDark = 1; });
    mActions.Add(L"close_region", [this] { CloseRegion(); });
}

void CRegion_15_4::BackStart()
{
    for (std::size_t i = 0; i < mVideos.size(); ++i)
    {
        SetObjectHook(kVideoNames[i], 1);
        mVideos[i].Bind(*this, kVideoNames[i]);
    }
    mDarkAlpha = 0.0f;
    mDark = 0;
    mStage = kFadingIn;
}

void CRegion_15_4::CloseRegion()
{
    // This alone halts the fade; mStage and mDarkAlpha keep their values until the next BackStart.
    mDark = 0;
    for (const wchar_t* name : kVideoNames)
        SetObjectHook(name, 0);
    // The scripts may already have run in the sequence; they bear a second run.
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B15_R4_take_pig") == 1)
    {
        RunSceneAction(kShowStatic);
        RunSceneAction(kOpenFind);
    }
}

void CRegion_15_4::UpdatePuzzle(float dt, qelgame::CMouseCursor*)
{
    if (!mDark)
        return;
    if (mStage == kFadingIn)
    {
        mDarkAlpha += kFadeInRate * dt;
        // The overshoot is cut: 0.98 plus a 0.1 s frame gives 1.03, which is drawn as 1.
        if (mDarkAlpha > 1.0f)
        {
            mDarkAlpha = 1.0f;
            RunSceneAction(kShowStatic);
            mStage = kFadingOut;
        }
    }
    else if (mStage == kFadingOut)
    {
        mDarkAlpha -= kFadeOutRate * dt;
        if (mDarkAlpha < 0.0f)
        {
            mDarkAlpha = 0.0f;
            RunSceneAction(kOpenFind);
            mStage = kDone;
            mDark = 0;
        }
    }
}

int CRegion_15_4::RenderObjectHook(SBackObject& entry)
{
    for (std::size_t i = 0; i < mVideos.size(); ++i)
    {
        if (qelcore::StrICmpAscii(entry.NameModel, kVideoNames[i]) != 0)
            continue;
        auto* video = mVideos[i].Get<qelgame::CVideoObject3D>(*this);
        if (!video)
            break;
        // The stage is kFadingIn before the dark sequence starts too, so the lit loops play from
        // the beginning and stay beneath until the dark ones are opaque.
        if (i < kFirstDark)
            return mStage == kFadingIn ? video->Render() : 0;
        if (!mDark)
            return 0;
        video->SetAlpha(mDarkAlpha);
        return video->Render();
    }
    return CBaseRegion::RenderObjectHook(entry);
}
