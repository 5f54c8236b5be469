// The panel's buttons (the side buttons that lead to the diary, the map and the scroll collection,
// the menu, hint, skip and guide buttons) and the cursor kinds the scenes set.
#include "engine/base/StringUtil.h"
#include "engine/core/GameCore.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/platform/InputSystem.h"
#include "src/interface/Dnevnik.h"
#include "src/interface/GamePanel.h"
#include "src/interface/HintMenu.h"
#include "src/interface/Library.h"
#include "src/logic/BaseEpisod.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/EngineGlobals.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

namespace
{
using Vec3 = qelmath::Vec3<float>;

// While the back event type equals this value, no side button is updated and the hint button is
// inactive. The menu, skip and guide buttons do not test for it.
constexpr int kFrontEventBlocking = 3;
// A bit in the mask GetEvent() returns, so it is tested with & rather than ==.
constexpr int kClicked = 0x10;

bool In(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// What a click does in one episode mode: the window to open after the closing one (0 none), then
// the episode's operation; opening operations stop the hints first and give the held item back.
struct SSideReaction
{
    // The modes within one button's list are distinct, since FindReaction takes the first match. A
    // mode without a row makes the button dead in that mode.
    int episodeMode;
    int nextWindow;
    void (CBaseEpisod::*operation)();
    bool opens;
    bool clearLibrary;
};

enum class ETutorial
{
    Ignored,       // works under any tutorial message
    Blocked,       // works under none
    BlockedExcept, // works only under the named one
};

struct SSideButton
{
    EPanelChild button;
    const wchar_t* action; // null: none
    ETutorial tutorial;
    // Must be set for BlockedExcept, where it is compared with mTutorialName; the other two kinds
    // do not read it.
    const wchar_t* tutorialName;
    bool needsMap, needsScroll;
    // An initializer_list does not own its rows. Their array lives as long as the static table
    // below; a copy of the list taken from a shorter-lived object would be left dangling.
    std::initializer_list<SSideReaction> reactions;
};

// Buttons are updated in this order, and a click can change the episode mode that the following
// entries are tested against in the same pass. Example: the map button clicked in diary mode
// stores EPISOD_MODE_MAP_OPEN as the next overlay, then calls CloseDnevnik.
const SSideButton kSideButtons[] = {
    {GP_B_DNEVNIK,
     L"a_click_BDnevnik",
     ETutorial::BlockedExcept,
     L"HintDnevnik",
     false,
     false,
     {{EPISOD_MODE_PLAY, 0, &CBaseEpisod::OpenDnevnik, true, false},
      {EPISOD_MODE_MAP, EPISOD_MODE_DNEVNIK_OPEN, &CBaseEpisod::CloseMap, false, false},
      {EPISOD_MODE_LIBRARY, EPISOD_MODE_DNEVNIK_OPEN, &CBaseEpisod::CloseLibrary, false, true}}},
    {GP_B_DNEVNIK_CLOSE,
     nullptr,
     ETutorial::Ignored,
     nullptr,
     false,
     false,
     {{EPISOD_MODE_DNEVNIK, 0, &CBaseEpisod::CloseDnevnik, false, false}}},
    {GP_B_MAP,
     L"a_click_BMap",
     ETutorial::BlockedExcept,
     L"HintMap",
     true,
     false,
     {{EPISOD_MODE_PLAY, 0, &CBaseEpisod::OpenMap, true, false},
      {EPISOD_MODE_DNEVNIK, EPISOD_MODE_MAP_OPEN, &CBaseEpisod::CloseDnevnik, false, false},
      {EPISOD_MODE_MAP, 0, &CBaseEpisod::CloseMap, false, false},
      {EPISOD_MODE_LIBRARY, EPISOD_MODE_MAP_OPEN, &CBaseEpisod::CloseLibrary, false, false}}},
    {GP_B_SVITOK,
     L"a_click_BLibrary",
     ETutorial::Blocked,
     nullptr,
     false,
     true,
     {{EPISOD_MODE_PLAY, 0, &CBaseEpisod::OpenLibrary, true, false},
      {EPISOD_MODE_DNEVNIK, EPISOD_MODE_LIBRARY_OPEN, &CBaseEpisod::CloseDnevnik, false, false},
      {EPISOD_MODE_MAP, EPISOD_MODE_LIBRARY_OPEN, &CBaseEpisod::CloseMap, false, false}}},
    {GP_B_SVITOK_CLOSE,
     L"a_click_BLibraryClose",
     ETutorial::Blocked,
     nullptr,
     false,
     false,
     {{EPISOD_MODE_LIBRARY, 0, &CBaseEpisod::CloseLibrary, false, false}}},
};

// The result points into the static table, so it stays valid while scripts run. Null means the
// button has nothing to do in this mode.
const SSideReaction* FindReaction(const SSideButton& b, int episodeMode)
{
    for (const SSideReaction& r : b.reactions)
        if (r.episodeMode == episodeMode)
            return &r;
    return nullptr;
}

// A missing diary counts as closed, and the small threshold lets the last trace of the fade pass
// as closed too.
bool DiaryClosed()
{
    return !mDnevnik || mDnevnik->mFadeValue <= 0.01f;
}

int RunEpisodAction(CBaseEpisod* episode, const wchar_t* name)
{
    return episode->RunAction(name, 0, nullptr, -1);
}

struct SCursorKindName
{
    const wchar_t* name;
    int kind;
    const wchar_t* look; // null: the kind has no look of its own
};
constexpr int kPortalKind = 6;
const SCursorKindName kCursorKinds[] = {
    {L"shesterni", 1, L"cur_shesternya"},
    {L"push", 2, L"cur_vzat"},
    {L"click", 3, L"cur_click"},
    {L"glaz", 4, L"cur_glaz"},
    {L"lupa", 5, L"cur_lupa"},
    {L"portal", kPortalKind, nullptr},
};

// Kind 0, which SetCursorByName uses for an unknown name, has no entry and gives null.
const SCursorKindName* FindKind(int kind)
{
    for (const SCursorKindName& k : kCursorKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}
} // namespace

// Four groups run in order: side buttons, menu, then hint or skip depending on the panel mode,
// then guide. The hint part may lift the tutorial block, which affects the guide button after it
// but not the menu before it.
void CGamePanel::UpdateButtons(float dt, qelgame::CMouseCursor* cursor)
{
    CBaseEpisod* episode = mEpisod;
    if (!episode)
        return;
    // A snapshot: if a click's script shows or ends a message, this call goes on with the old
    // state and the next one sees the change.
    bool tutorialShown = mTutorialShown;
    if (episode->GetBackEventType() != kFrontEventBlocking)
        for (const SSideButton& b : kSideButtons)
        {
            qelgame::CGUIBaseObject* button = mChildren[b.button];
            if (!button || !FindReaction(b, episode->GetMode()))
                continue;
            if (b.tutorial == ETutorial::Blocked && tutorialShown)
                continue;
            if (b.tutorial == ETutorial::BlockedExcept && tutorialShown && mTutorialName != b.tutorialName)
                continue;
            // A button skipped here gets no Update in this call, so it cannot report a new click.
            if ((b.needsMap && !mCurrentProfile.MapOpened) ||
                (b.needsScroll && mCurrentProfile.Scrolls.empty()))
                continue;
            button->Update(dt, cursor);
            if (!(button->GetEvent() & kClicked))
                continue;
            // The action runs before the mode is looked up again, because the reaction must match
            // the mode the script leaves behind.
            if (b.action)
                RunEpisodAction(episode, b.action);
            // A script may have changed the mode: the click does what the new mode asks.
            if (const SSideReaction* r = FindReaction(b, episode->GetMode()))
            {
                // Stored before the closing operation is called, so the operation already finds
                // the window that follows. A 0 leaves mNextOverlay as it was.
                if (r->nextWindow)
                    episode->mNextOverlay = r->nextWindow;
                if (r->opens)
                    StopHints();
                (episode->*r->operation)();
                if (r->opens)
                    ReleasePredmet(1);
                if (r->clearLibrary && mLibrary)
                    mLibrary->ClearState();
            }
            // Runs even if the script moved the episode to a mode without a reaction, so the
            // handled click does not linger on the button.
            button->ClearState();
        }

    // Neither the episode mode nor the back event type holds the menu button back; only a tutorial
    // message does, including those that teach the hint button.
    if (qelgame::CGUIBaseObject* menu = mChildren[GP_B_MENU]; menu && !tutorialShown)
    {
        menu->Update(dt, cursor);
        if (menu->GetEvent() & kClicked)
        {
            episode->RequestMenu();
            menu->ClearState();
        }
    }

    // Starts as active and is cleared by whichever branch refuses its button. In panel modes with
    // neither hint nor skip it stays 1. RenderGlows reads it to choose the glows.
    mHintButtonActive = 1;
    if (In(mMode, {PANEL_MODE_PUSH, PANEL_MODE_HOG, PANEL_MODE_HPUSH, PANEL_MODE_HOG2}))
    {
        // Messages that teach the hint button leave it (and the guide button) working.
        std::wstring tutorialName = mTutorialName;
        if (mHintMenu && tutorialShown)
        {
            tutorialName = mHintMenu->GetSelectedName();
            if (tutorialName == L"HintHint" || tutorialName == L"HintHintHOG")
                tutorialShown = false;
        }
        // Checked after the first menu, so when both are shown this name wins and the HintHint
        // endings below do not run.
        if (mHintMenu2 && mHintMenu2->IsShown())
        {
            tutorialName = mHintMenu2->GetSelectedName();
            if (tutorialName == L"HintHintPush")
                tutorialShown = false;
        }
        qelgame::CGUIBaseObject* hint = mChildren[GP_B_HINT];
        if (!hint || tutorialShown || !DiaryClosed() || episode->IsItemWindowShown() ||
            episode->GetMode() != EPISOD_MODE_PLAY || episode->GetBackEventType() == kFrontEventBlocking)
            mHintButtonActive = 0;
        else
        {
            hint->Update(dt, cursor);
            if (hint->GetEvent() & kClicked)
            {
                // The result is kept across the click action and decides what follows: 1 and -1
                // change a timer and start the flashes, other values do neither.
                const int r = episode->Hint();
                episode->RunCurrentBackAction(L"a_click_hint", 0, nullptr, -1);
                // The conditional yields the field itself, so the zero goes into HintTimer in push
                // mode and into HogHintTimer in the other three modes, PANEL_MODE_HPUSH included.
                if (r == 1)
                    (mMode == PANEL_MODE_PUSH ? mCurrentProfile.HintTimer : mCurrentProfile.HogHintTimer) =
                        0.0f;
                else if (r == -1)
                    mCurrentProfile.HintTimer = mRechargeHint - 2.0f;
                if (r == 1 || r == -1)
                    for (EPanelEffect e : {GP_FX_HINT_VSPISHKA, GP_FX_SVECHI_HINT_OFF})
                        if (mEffects[e])
                            mEffects[e]->Start(1);
                // Compares the copy taken before the click, so the ending action still runs if
                // Hint() or the click action has changed the current message. It does not depend
                // on the hint's result.
                if (tutorialName == L"HintHint")
                    RunEpisodAction(episode, L"a_end_HintHint");
                else if (tutorialName == L"HintHintHOG")
                    RunEpisodAction(episode, L"a_end_HintHintHOG");
            }
        }
    }
    else if (mMode == PANEL_MODE_MINIGAME)
    {
        qelgame::CGUIBaseObject* skip = mChildren[GP_B_SKIP];
        // The skip button has its own blocking values, 5 and 11; kFrontEventBlocking does not stop
        // it.
        const int front = episode->GetBackEventType();
        if (!skip || tutorialShown || !DiaryClosed() || episode->IsItemWindowShown() ||
            episode->GetMode() != EPISOD_MODE_PLAY || front == 5 || front == 11)
            mHintButtonActive = 0;
        else
        {
            skip->Update(dt, cursor);
            if (skip->GetEvent() & kClicked)
            {
                mCurrentProfile.SkipTimer = 0.0f;
                episode->RunCurrentBackAction(L"a_skip", 0, nullptr, -1);
                for (EPanelEffect e : {GP_FX_HINT_VSPISHKA, GP_FX_SVECHI_HINT_OFF})
                    if (mEffects[e])
                        mEffects[e]->Start(1);
            }
        }
    }

    // tutorialShown may have been cleared in the hint part, so a message teaching the hint button
    // leaves this one usable as well.
    qelgame::CGUIBaseObject* guide = mChildren[GP_B_STRATEGY];
    if (guide && !tutorialShown &&
        In(episode->GetMode(), {EPISOD_MODE_PLAY, EPISOD_MODE_DNEVNIK, EPISOD_MODE_MAP}))
    {
        guide->Update(dt, cursor);
        if (guide->GetEvent() & kClicked)
        {
            episode->RequestGuide();
            guide->ClearState();
        }
    }
}

void CGamePanel::SetCursorByName(const std::wstring& name, qelgame::CBaseGeometryObject* arrow,
                                 qelgame::CTriangleObject3D* target)
{
    // Names are matched without regard to ASCII case. A name not in the table leaves 0, which
    // selects no look.
    int kind = 0;
    for (const SCursorKindName& k : kCursorKinds)
        if (qelcore::StrICmpAscii(name, k.name) == 0)
            kind = k.kind;
    if (kind == kPortalKind)
        SetCursorKind(kind, arrow, target);
    else
        SetCursorKind(kind, nullptr, nullptr);
}

// Arrow and target matter only for the portal kind. Other kinds leave mArrowModel and mArrowDir as
// they were, which is why the code that moves or draws the arrow tests the kind as well. The
// result is always 1.
int CGamePanel::SetCursorKind(int kind, qelgame::CBaseGeometryObject* arrow,
                              qelgame::CTriangleObject3D* target)
{
    mCursorKind = kind;
    if (kind == kPortalKind)
    {
        mArrowDir = {0.0f, 0.0f, 1.0f};
        mArrowModel = arrow;
        if (arrow)
        {
            arrow->SetRender2D(0);
            // Only a static model gets its texture replaced, on each submesh; another kind of
            // object keeps its own.
            if (auto* model = dynamic_cast<qelgame::CStaticObject3D*>(arrow))
            {
                const qelcore::CTexture& texture = mArrowTextures[mCurrentProfile.SystemCursor ? 0 : 1];
                qelcore::CMesh* mesh = model->GetMesh();
                for (int i = 0; i < mesh->GetSubMeshCount(); ++i)
                    mesh->SetTexture(i, 0, texture);
            }
            if (target)
            {
                // The direction is taken once, from the positions at this call, and is not
                // recomputed as the cursor moves.
                target->LoadTransformForMesh();
                mArrowDir = target->GetPosition3D() - arrow->GetPosition3D();
            }
        }
        // Height is dropped so the direction lies in the x-z plane with length 1: a difference of
        // (3, 7, 4) has length 5 and becomes (0.6, 0, 0.8).
        mArrowDir.y = 0.0f;
        const float length = std::hypot(mArrowDir.x, mArrowDir.z);
        // A target right under the arrow keeps it pointing up the screen.
        mArrowDir =
            length > 0.001f ? Vec3{mArrowDir.x / length, 0.0f, mArrowDir.z / length} : Vec3{0.0f, 0.0f, 1.0f};
    }
    // Without a cursor this only places the arrow at the last stored cursor position; the cursor's
    // look changes at the next call that passes one.
    UpdateCursor(0.0f, nullptr);
    return 1;
}

// The time argument is unused: the arrow's swing comes from mArrowPhase. The cursor may be null,
// and then cursorPos keeps its last value.
void CGamePanel::UpdateCursor(float, qelgame::CMouseCursor* cursor)
{
    if (cursor)
    {
        cursorPos = cursor->GetPosition3D(1);
        if (mCursorKind == kPortalKind)
        {
            // The arrow stands in for the pointer, so both the engine's cursor and the system's
            // are hidden.
            cursor->SetVisible(0);
            if (qelcore::CInputSystem* input = GetCore() ? GetCore()->GetInput() : nullptr)
                input->SetVisibleSystemCursor(0);
            mCursorShown = kPortalKind;
        }
        else if (const SCursorKindName* k = FindKind(mCursorKind))
        {
            // The gears always run on; the other looks start afresh only when the kind changes.
            const int restart = k->kind == 1 || mCursorShown == k->kind ? 0 : 1;
            // The look is never null here, as the portal, the one kind without a look, was handled
            // above.
            cursor->SetCursor(k->look, restart);
            mCursorShown = k->kind;
        }
        else
            mCursorShown = 0;
    }
    if (mCursorKind == kPortalKind && mArrowModel)
    {
        // The arrow swings up to 5 units either way along its direction. At a sine of 1, direction
        // (0.6, 0, 0.8) shifts it by 3 in x and 4 in z. The height is fixed.
        const float s = std::sin(mArrowPhase);
        mArrowModel->SetPosition3D(
            {cursorPos.x + mArrowDir.x * 5.0f * s, 249.0f, cursorPos.z + mArrowDir.z * 5.0f * s});
    }
}

void CGamePanel::RenderPortalArrow()
{
    if (mCursorKind == kPortalKind && mMouseCursor && mMouseCursor->IsWindow() && mArrowModel)
        mArrowModel->Render();
}

void CGamePanel::RenderDnevnikButton()
{
    if (!mChildren[GP_B_DNEVNIK] || !mEpisod)
        return;
    const bool opening =
        In(mEpisod->GetMode(), {EPISOD_MODE_DNEVNIK_OPEN, EPISOD_MODE_DNEVNIK, EPISOD_MODE_DNEVNIK_CLOSE});
    if (!opening && mDiaryEffectTime <= 0.01f)
        return;
    constexpr int n = kDnevnikFrameCount;
    // Slightly less than the frame count, so a full factor of 1 truncates to the last index
    // instead of one past it.
    constexpr float span = n - 0.01f;
    const float f = mDnevnik ? mDnevnik->mFadeValue : 0.0f;
    const float t = mDiaryEffectTime;
    // The button opens with the window and shows its last frame from two thirds of the fade on; the
    // diary effect flips it open for half a second, keeps it open and flips it shut.
    int i = std::min(n - 1, static_cast<int>(f * span * 1.5f));
    // The clock counts down from 5, so this branch is the closing flip and the last one the
    // opening: 4.75 gives half the span, 0.25 gives half again. At 0 it adds nothing and the
    // window's fade decides. The larger index wins.
    if (t < 0.5f)
        i = std::max(i, static_cast<int>(t * 2.0f * span));
    else if (t <= 4.5f)
        i = n - 1;
    else
        i = std::max(i, static_cast<int>((5.0f - t) * 2.0f * span));
    i = std::clamp(i, 0, n - 1);
    // On the last frame the close button is drawn in place of a frame picture.
    if (i == n - 1)
    {
        if (mChildren[GP_B_DNEVNIK_CLOSE])
            mChildren[GP_B_DNEVNIK_CLOSE]->Render();
    }
    else if (mDnevnikFrames[i])
        mDnevnikFrames[i]->Render();
}

void CGamePanel::RenderSvitokButton()
{
    if (mCurrentProfile.Scrolls.empty())
        return;
    constexpr int last = kSvitokFrameCount - 1;
    // Follows the collectible plate's clock at 22 frames a second: 1.4 gives 0 and 1.9 gives about
    // 11, while after 5 it runs back to 0 at 5.5. At rest the clock is 0, the result is negative
    // and the clamp makes it 0.
    int i = static_cast<int>((mPlateTime > 5.0f ? 5.5f - mPlateTime : mPlateTime - 1.4f) * 22.0f);
    i = std::clamp(i, 0, last);
    // An open library also unrolls the scroll; the larger index wins, so neither cause closes it
    // while the other holds it open.
    if (mLibrary)
        i = std::max(i, std::clamp(static_cast<int>(mLibrary->mFadeValue * 11.0f), 0, last));
    if (mSvitokFrames[i])
        mSvitokFrames[i]->Render();
    if (mChildren[GP_B_SVITOK])
        mChildren[GP_B_SVITOK]->Render();
    // Frame 0 is the closed scroll, which has nothing to close.
    if (i != 0 && mChildren[GP_B_SVITOK_CLOSE])
        mChildren[GP_B_SVITOK_CLOSE]->Render();
}
