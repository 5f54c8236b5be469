/*
 * Runs a row of buttons that must be pressed in a set order, with the order and its delays kept by
 * mCode. BackStart binds the parts and reads the story tasks, UpdatePuzzle advances mCode and then
 * feeds it clicks, and RenderObjectHook draws the whole row from the hook of one entry. The flags
 * mPlaying, mSkipping and mCodeKnown decide whether clicks count, whether the skip may solve the
 * row and which looks are drawn.
 */
#include "src/puzzles/Region_30_2.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr const wchar_t* kHooked = L"S_Knopka_01";
constexpr const wchar_t* kWin = L"a_win_game_b30r2";
constexpr const wchar_t* kNeedCode = L"a_nugen_kod_b30r2";
constexpr const wchar_t* kPress = L"30_Nazhimaem_na_knopku";
constexpr const wchar_t* kReset = L"30_Knopki_sbrosilis";
constexpr float kDelay = 0.5f;

// The precision in %.2d pads with a zero, so 3 gives S_Knopka_03, while the trigger format's plain
// %d gives T_Knopka3.
std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}
} // namespace

CRegion_30_2::CRegion_30_2()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_run_minigame_b30_reg2", [this] { mPlaying = 1; });
    mActions.Add(L"a_skip_buttons_b30_reg2",
                 [this]
                 {
                     // Only notes the request; UpdatePuzzle carries it out, and only if the order
                     // is known.
                     mSkipping = 1;
                     mPlaying = 0;
                 });
}

void CRegion_30_2::BackStart()
{
    mPlaying = 1;
    mSkipping = 0;
    // The order counts from 0 and the entry names from 1: {2, 0, 3, 1} means S_Knopka_03, 01, 04,
    // 02.
    mCode.Restart({kCode.begin(), kCode.end()}, kDelay, kDelay);
    for (int i = 0; i < kButtons; ++i)
    {
        SKnopka& b = mButtons[static_cast<std::size_t>(i)];
        b.pushed.Bind(*this, Numbered(L"S_KnopkaPush_%.2d", i + 1).c_str());
        b.normal.Bind(*this, Numbered(L"S_Knopka_%.2d", i + 1).c_str());
        b.highlight.Bind(*this, Numbered(L"S_SelKnopka_%.2d", i + 1).c_str());
        b.trigger.Bind(*this, Numbered(L"T_Knopka%d", i + 1).c_str());
        b.hover = 0;
        // The looks are drawn by the first button's hook only (that entry itself stays in the pass).
        for (const wchar_t* format : {L"S_KnopkaPush_%.2d", L"S_SelKnopka_%.2d", L"S_Knopka_%.2d"})
        {
            const std::wstring name = Numbered(format, i + 1);
            if (qelcore::StrICmpAscii(name.c_str(), kHooked) != 0)
                SetEntryVisible(name.c_str(), 0);
        }
    }
    SetObjectHook(kHooked, 1);
    const SLogicInfo& tasks = mCurrentProfile.LogicInfo;
    const int note = tasks.GetSimpleState(L"find", L"test_zapiska_mg_b30");
    const int open = tasks.GetSimpleState(L"find", L"test_dont_win_game_b30r2");
    // Both tasks must be at 1. With the second at 3 the order counts as unknown, and play is
    // switched off as well, so buttons that are up are not drawn.
    mCodeKnown = note == 1 && open == 1 ? 1 : 0;
    if (note == 1 && open == 3)
        mPlaying = 0;
    mCode.SetGate(mCodeKnown != 0);
}

bool CRegion_30_2::IsComplete(const SKnopka& button) const
{
    // A button lacking any one of its parts is left out altogether: it takes no clicks and is not
    // drawn.
    return button.pushed.Object(*this) && button.normal.Object(*this) && button.highlight.Object(*this) &&
           button.trigger.Trigger(*this);
}

bool CRegion_30_2::IsDown(int button) const
{
    return mCode.IsEntered(button);
}

void CRegion_30_2::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    // The skip presses the whole order; before the order is known it only leaves the lock dead.
    if (mSkipping && mCodeKnown)
    {
        // mSkipping stays set until Won arrives, so Solve is called on each update up to then.
        mPlaying = 0;
        mCode.Solve();
    }
    // The delays run before the input and whatever mPlaying says, so a pending win still arrives
    // after the skip has switched the clicks off. A press made below starts to age on the next
    // update.
    switch (mCode.Update(dt))
    {
    case CPressCode::EEvent::Won:
        mPlaying = 0;
        mSkipping = 0;
        RunSceneAction(kWin);
        return;
    case CPressCode::EEvent::ResetDone:
        CPuzzleSound::Play(kReset);
        return;
    case CPressCode::EEvent::None:
        break;
    }
    // Leaving here skips the hover tests, so the hover flags keep their last values during a
    // delay.
    if (!mPlaying || mCode.IsResetting() || mCode.IsWinPending() || mCode.IsWon())
        return;

    const CPuzzleInput input(cursor);
    for (int i = 0; i < kButtons; ++i)
    {
        SKnopka& b = mButtons[static_cast<std::size_t>(i)];
        if (!IsComplete(b))
            continue;
        // A button that is down counts as not hovered, which also keeps it from being pressed
        // twice.
        if (!input.IsOver(b.trigger.Trigger(*this)) || IsDown(i))
        {
            b.hover = 0;
            continue;
        }
        b.hover = 1;
        input.ShowUsable();
        if (!input.Clicked())
            continue;
        CPuzzleSound::Play(kPress);
        if (!mCodeKnown)
            RunSceneAction(kNeedCode);
        // The completing press is checked before it wins; a wrong one resets the row.
        if (mCode.Press(i) != CPressCode::EPress::Right)
            break;
    }
}

void CRegion_30_2::RenderLook(const CEntryRef& look)
{
    if (auto* model = look.Get<qelgame::CStaticObject3D>(*this))
        model->Render();
}

int CRegion_30_2::RenderObjectHook(SBackObject& entry)
{
    // The base handles the entry first and its answer is returned unchanged; the row is drawn
    // after it.
    const int result = CBaseRegion::RenderObjectHook(entry);
    if (qelcore::StrICmpAscii(entry.NameModel, kHooked) != 0)
        return result;
    for (int i = 0; i < kButtons; ++i)
    {
        const SKnopka& b = mButtons[static_cast<std::size_t>(i)];
        if (!IsComplete(b))
            continue;
        // Down is tested before hover because the hover flag set by the click may still be
        // standing.
        if (IsDown(i))
            RenderLook(b.pushed);
        else if (b.hover)
        {
            // A hovered button is not drawn before the order is known.
            if (mPlaying && mCodeKnown)
                RenderLook(b.highlight);
        }
        else if (mPlaying)
            RenderLook(b.normal);
    }
    return result;
}
