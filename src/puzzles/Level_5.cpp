/*
 * Plays a series of rope pulls against a fixed order table. An update goes through up to four
 * stages: the skip, the pull under way, the mouse and the common rise. They share one progress
 * value, mT, running from 0 to 1, so only one may move ropes at a time; mRunning, mMoving and
 * mResetting keep them apart. Right or wrong is decided at the click, but the win waits until the
 * rope has arrived. All drawing hangs on the first rope's entry.
 */
#include "src/puzzles/Level_5.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/EngineGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
constexpr const wchar_t* kFirstRope = L"O_Verevka1_01";
constexpr const wchar_t* kWin = L"a_win_mgverevka_b5";
constexpr const wchar_t* kPull = L"05_Tyanem_verevku_vniz";
constexpr const wchar_t* kStays = L"05_Verevka_ostalas";
constexpr const wchar_t* kRaised = L"05_Verevki_podnyalis";
constexpr float kSkipSpeed = 2.0f;
constexpr float kMoveSpeed = 3.5f;
constexpr float kHoverUp = 3.0f;
constexpr float kHoverDown = 5.0f;
constexpr float kHoverMax = 2.0f;
// Closer than this to its place, a rope is at rest there.
constexpr float kAtRest = 0.001f;

std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}

// t is not clamped here. The callers pass mT, which goes back to 0 as soon as it exceeds 1, so the
// result stays between a and b.
qelmath::Vec3<float> Lerp(const qelmath::Vec3<float>& a, const qelmath::Vec3<float>& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
} // namespace

CLevel_5::CLevel_5()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [this] { Skip(); });
    mActions.Add(L"a_start_mgverevka_b5", [this] { mRunning = 1; });
}

qelgame::CStaticObject3D* CLevel_5::RopeModel(int index) const
{
    if (index < 0 || index >= kRopes)
        return nullptr;
    return mRopes[static_cast<std::size_t>(index)].model.Get<qelgame::CStaticObject3D>(*this);
}

// A rope counts only with both its models: UpdateInput ignores one that lacks either, and the
// render hook does not draw it. The hook relies on this test when it uses the model without a null
// check.
bool CLevel_5::IsComplete(const SRope& rope) const
{
    return rope.model.Get<qelgame::CStaticObject3D>(*this) && rope.trigger.Trigger(*this);
}

// Moves the drawn model only. The hit model is left alone, so the area that takes the click does
// not follow the rope.
void CLevel_5::Place(SRope& rope, const qelmath::Vec3<float>& at)
{
    if (auto* model = rope.model.Get<qelgame::CStaticObject3D>(*this))
        model->SetPosition3D(at);
}

void CLevel_5::BackStart()
{
    mT = 0.0f;
    mLast = -1;
    mStep = -1;
    mRunning = 0;
    mSkipping = 0;
    mCorrect = 0;
    mResetting = 0;
    mMoving = 0;
    mSoundPending = 0;
    mRaisedSound = 0;
    mWon = 0;
    // Overrides the 0 above when the profile says the game is already open, so the start action
    // need not run again. Only this flag comes from the profile; the pull order begins anew.
    mRunning = mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"open_game_mgverevka_b5fake") == 1 ? 1 : 0;
    for (int r = 0; r < kRopes; ++r)
    {
        SRope& rope = mRopes[static_cast<std::size_t>(r)];
        const std::wstring model = Numbered(L"O_Verevka1_%.2d", r + 1);
        rope.model.Bind(*this, model.c_str());
        rope.trigger.Bind(*this, Numbered(L"TM_Verevka_%.2d", r + 1).c_str());
        if (auto* object = rope.model.Get<qelgame::CStaticObject3D>(*this))
        {
            // The resting place is read from the model, not from a table. A rope at z = 60 gets a
            // lower end at z = 11.
            rope.up = object->GetPosition3D();
            rope.downAt = {rope.up.x, rope.up.y, rope.up.z - kDrop};
        }
        rope.down = 0;
        rope.pulling = 0;
        rope.hover = 0.0f;
        // Every rope is drawn by the first rope's hook; the object pass would draw the others twice.
        if (r > 0)
            SetEntryVisible(model.c_str(), 0);
    }
    SetObjectHook(kFirstRope, 1);
}

void CLevel_5::Skip()
{
    // Without this test a skip after the win would run the win action a second time, and a
    // repeated skip would start the movement over.
    if (mWon || mSkipping)
        return;
    mSkipping = 1;
    mSoundPending = 1;
    mRunning = 0;
    // A pull or a rise under way is taken over: every rope goes down from where it hangs now.
    mT = 0.0f;
    mMoving = 0;
    mResetting = 0;
    for (SRope& rope : mRopes)
    {
        rope.pulling = 0;
        if (auto* object = rope.model.Get<qelgame::CStaticObject3D>(*this))
            rope.skipFrom = object->GetPosition3D();
    }
}

void CLevel_5::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    // Without a cursor the whole puzzle stands still, a running skip included.
    if (!cursor)
        return;
    if (mSkipping)
        UpdateSkip(dt);
    if (!mRunning)
        return;
    UpdatePulls(dt);
    // The last pull may just have won and cleared mRunning; the mouse must not start another pull
    // after that.
    if (!mRunning)
        return;
    if (!mMoving && !mResetting)
        UpdateInput(dt, cursor);
    // A wrong pull sets mMoving and mResetting together. The rope finishes its way down first,
    // then this stage takes over in the same frame, with mT back at 0.
    if (mResetting && !mMoving)
        UpdateReset(dt);
}

void CLevel_5::UpdateSkip(float dt)
{
    if (mSoundPending)
    {
        CPuzzleSound::Play(kPull);
        CPuzzleSound::Play(kStays);
        mSoundPending = 0;
    }
    // The start action can set this flag again during a skip. Clearing it each frame keeps the
    // pulls and the mouse away from mT.
    mRunning = 0;
    for (SRope& rope : mRopes)
        if (!rope.down)
            Place(rope, Lerp(rope.skipFrom, rope.downAt, mT));
    mT += kSkipSpeed * dt;
    if (mT <= 1.0f)
        return;
    for (SRope& rope : mRopes)
    {
        if (!rope.down)
            Place(rope, rope.downAt);
        rope.down = 1;
        rope.hover = 0.0f;
    }
    mT = 0.0f;
    mSkipping = 0;
    mWon = 1;
    WinMiniGame(nullptr, kWin);
}

void CLevel_5::UpdatePulls(float dt)
{
    bool any = false;
    for (SRope& rope : mRopes)
        if (rope.pulling)
        {
            Place(rope, Lerp(rope.up, rope.downAt, mT));
            any = true;
        }
    if (!any)
        return;
    // Ropes are placed before mT advances, so a pull starts at exactly 0. At 3.5 a second it takes
    // about 0.29 s; what runs past 1 is dropped and the rope is put exactly on its lower end.
    mT += kMoveSpeed * dt;
    if (mT <= 1.0f)
        return;
    mT = 0.0f;
    mMoving = 0;
    for (SRope& rope : mRopes)
        if (rope.pulling)
        {
            rope.pulling = 0;
            Place(rope, rope.downAt);
        }
    // mStep counts from 0, so 4 means the fifth right pull. A wrong pull has already set it back
    // to -1 and cannot pass here.
    if (mStep == kRopes - 1)
    {
        mRunning = 0;
        mWon = 1;
        WinMiniGame(nullptr, kWin);
    }
}

void CLevel_5::UpdateInput(float dt, qelgame::CMouseCursor* cursor)
{
    CPuzzleInput input(cursor);
    // mCorrect is 0 until the first right pull and again after a wrong one. The mouse is read only
    // once the ropes have risen, so their marks can be dropped here and each rope can be pulled
    // anew.
    if (!mCorrect)
        for (SRope& rope : mRopes)
        {
            rope.down = 0;
            rope.pulling = 0;
        }
    for (int r = 0; r < kRopes; ++r)
    {
        SRope& rope = mRopes[static_cast<std::size_t>(r)];
        // A rope without its model or its hit model can be neither hovered nor pulled.
        const bool over = !rope.pulling && IsComplete(rope) && input.IsOver(rope.trigger.Trigger(*this));
        if (!over)
        {
            if (rope.hover > 0.0f)
                rope.hover = std::max(0.0f, rope.hover - kHoverDown * dt);
            continue;
        }
        if (rope.hover < kHoverMax)
            rope.hover += kHoverUp * dt;
        if (!rope.down)
            input.ShowUsable();
        // One pull a frame: a second rope under the same release would be a click while one moves.
        if (mMoving || rope.down || rope.pulling ||
            !input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp))
            continue;
        mLast = r;
        ++mStep;
        rope.hover = 0.0f;
        rope.down = 1;
        rope.pulling = 1;
        mMoving = 1;
        CPuzzleSound::Play(kPull);
        mSoundPending = 1;
        // The first pull makes mStep 0 and must be rope 2, the one named "_03". If rope 4 follows,
        // mStep is 1 and the table wants rope 0, so the pull is wrong although rope 4 comes later
        // in the order.
        if (mStep >= 0 && mStep < kRopes && kOrder[static_cast<std::size_t>(mStep)] == mLast)
        {
            mCorrect = 1;
            mResetting = 0;
            if (mSoundPending)
            {
                CPuzzleSound::Play(kStays);
                mSoundPending = 0;
            }
        }
        else
        {
            mCorrect = 0;
            if (mLast != -1)
            {
                mResetting = 1;
                mRaisedSound = 1;
            }
            mLast = -1;
            mStep = -1;
            // Only down is taken back. pulling stays 1, so UpdatePulls still carries the rope to
            // the bottom before the rise begins.
            rope.down = 0;
        }
    }
}

void CLevel_5::UpdateReset(float dt)
{
    for (SRope& rope : mRopes)
    {
        auto* object = rope.model.Get<qelgame::CStaticObject3D>(*this);
        if (!object)
            continue;
        // Ropes that were not pulled already hang at their place. They must be passed over,
        // because the rise starts from the lower end and would make them jump down first.
        const qelmath::Vec3<float> at = object->GetPosition3D();
        if (std::abs(at.x - rope.up.x) + std::abs(at.y - rope.up.y) + std::abs(at.z - rope.up.z) > kAtRest)
            Place(rope, Lerp(rope.downAt, rope.up, mT));
    }
    if (mRaisedSound)
    {
        CPuzzleSound::Play(kRaised);
        mRaisedSound = 0;
    }
    mT += kMoveSpeed * dt;
    if (mT <= 1.0f)
        return;
    for (SRope& rope : mRopes)
        Place(rope, rope.up);
    mResetting = 0;
    mT = 0.0f;
}

int CLevel_5::RenderObjectHook(SBackObject& entry)
{
    const int result = CBaseLevel::RenderObjectHook(entry);
    if (qelcore::StrICmpAscii(entry.NameModel, kFirstRope) != 0)
        return result;
    for (const SRope& rope : mRopes)
    {
        if (!IsComplete(rope))
            continue;
        auto* model = rope.model.Get<qelgame::CStaticObject3D>(*this);
        model->Render();
        if (!rope.down)
            model->RenderAsOverlay(rope.hover);
    }
    return result;
}
