/*
 * Runs a chip-turning lock in which each update, while the lock is live, does one thing: a step of
 * the sorting, a step of a turn, the win, or reading the mouse. The slot map decides which chip
 * lies where; the positions kept with the chips only follow it and are set back onto its slots
 * when a turn or the sorting ends. One fade value serves the middle gear's appearance before play
 * and the glow after the win, with -1 meaning that no fade runs. The hook of one anchor entry
 * draws the parts, so the start hides their own entries from the object pass.
 */
#include "src/puzzles/Level_27_MG1.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/BaseGeometryObject.h"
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
constexpr const wchar_t* kKey = L"B27_MG1";
constexpr const wchar_t* kAnchor = L"S_EffectCentr_03";
constexpr float kPi = 3.14159265358979f;
constexpr float kTurnSpeed = 2.0f;
constexpr float kBulge = 0.2f;
constexpr float kFadeSpeed = 2.0f;
constexpr float kGatherSpeed = 2.0f;
// The sorting reads its progress off a sine. Between the low and middle angle the sine climbs from
// -1 to -0.5, and between the middle and high angle from -0.5 to 0, so (sin + 1) * 2 covers 0 to 1
// on the first leg and 1 to 2 on the second.
constexpr float kGatherLow = 1.5f * kPi;
constexpr float kGatherMid = 11.0f * kPi / 6.0f;
constexpr float kGatherHigh = 2.0f * kPi;
// The outer slots of the gathering, the inner slot each first moves to, and the bulge of that arc.
constexpr int kOuter[4] = {0, 1, 6, 7};
constexpr int kOuterTo[4] = {2, 3, 4, 5};
constexpr float kOuterBulge[4] = {kBulge, -kBulge, -kBulge, kBulge};

using Point = CLevel_27_MG1::Point;

// The format pads to two digits, so 3 gives a name ending in 03. The finished name and its
// terminator must fit into the 64 characters.
std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}

Point Lerp(const Point& from, const Point& to, float g)
{
    return from + (to - from) * g;
}

// From S towards T at progress g, bowed sideways by b times the way's length at its middle.
Point Arc(const Point& from, const Point& to, float g, float bulge)
{
    const Point d = to - from;
    // The sine is 0 at both ends, so the arc meets its two slots. From (0,0,0) to (10,0,0) with
    // bulge 0.2, the middle lies at (5,0,-2); a negative bulge bows to the other side.
    const float bow = bulge * std::sin(kPi * g);
    return from + d * g + Point{d.z * bow, 0.0f, -d.x * bow};
}

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

void Draw(qelgame::CBaseGeometryObject* object, float alpha)
{
    // A fade of -1 or 0 therefore draws nothing, which is what keeps the middle gear unseen before
    // its fade begins.
    if (!object || alpha <= 0.0f)
        return;
    object->SetAlpha(std::min(1.0f, alpha));
    object->Render();
}
} // namespace

CLevel_27_MG1::CLevel_27_MG1()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [this] { Skip(); });
    // Leaving -1 starts the fade in UpdatePuzzle, which makes the lock live about half a second
    // later.
    mActions.Add(L"B27_MG1_start", [this] { mFade = 0.0f; });
}

// The chip in each listed slot moves to the slot listed next, and the last wraps to the first.
// Cross 1 gives 3, 2, 4, 5, so slot 5's chip goes to slot 3.
std::vector<int> CLevel_27_MG1::TurnCycle(int cross)
{
    const int s = 2 * cross;
    return {s + 1, s, s + 2, s + 3};
}

void CLevel_27_MG1::BackStart()
{
    std::vector<Point> slots(kChips);
    for (int i = 0; i < kChips; ++i)
    {
        SFishka& c = mChips[Index(i, kChips)];
        c = SFishka{};
        c.group = Group(i);
        const std::wstring model = Numbered(L"S_Fishka_%.2d", i + 1);
        const std::wstring effect = Numbered(L"S_EffectFishka_%.2d", i + 1);
        c.model.Bind(*this, model.c_str());
        c.effect.Bind(*this, effect.c_str());
        if (const qelgame::CBaseGeometryObject* object = c.model.Object(*this))
            c.at = object->GetPosition3D();
        // Slot i takes its place from chip i's model; without that model it stays at the origin.
        slots[static_cast<std::size_t>(i)] = c.at;
        // The anchor's hook draws the lock; the object pass would draw it twice.
        SetEntryVisible(model.c_str(), 0);
        SetEntryVisible(effect.c_str(), 0);
    }
    mSlots.Setup(slots);
    for (int k = 0; k < kCrosses; ++k)
    {
        SKrest& x = mCrosses[Index(k, kCrosses)];
        const std::wstring names[] = {Numbered(L"S_Krest_%.2d", k + 1), Numbered(L"S_TenKresta_%.2d", k + 1),
                                      Numbered(L"S_Shesternya_%.2d", k + 1),
                                      Numbered(L"S_TenShesterni_%.2d", k + 1),
                                      Numbered(L"S_EffectCentr_%.2d", k + 1)};
        x.cross.Bind(*this, names[0].c_str());
        x.crossShadow.Bind(*this, names[1].c_str());
        x.gear.Bind(*this, names[2].c_str());
        x.gearShadow.Bind(*this, names[3].c_str());
        x.centre.Bind(*this, names[4].c_str());
        x.trigger.Bind(*this, Numbered(L"T_Shesternya_%.2d", k + 1).c_str());
        x.step.Setup(4, 0.5f * kPi);
        x.step.Set(0);
        for (int n = 0; n < 4; ++n)
            SetEntryVisible(names[n].c_str(), 0);
        // The centres glow only after the win; the anchor's own drawing follows its alpha.
        if (qelgame::CBaseGeometryObject* centre = x.centre.Object(*this))
            centre->SetAlpha(0.0f);
        // The third centre is the anchor entry itself, whose hook draws the lock, so it stays
        // shown and is only made transparent.
        if (k + 1 != kCrosses)
            SetEntryVisible(names[4].c_str(), 0);
    }
    mLive = false;
    mFade = -1.0f;
    mSkipPending = false;
    mGathering = false;
    mWon = false;
    mGatherPhase = 0;
    mGatherTimer = 0.0f;
    mGatherAngle = 0.0f;
    mActiveCross = -1;
    // The turns are fixed, so every start gives the same layout: slots 0 to 7 end with chips 6, 2,
    // 5, 4, 3, 0, 7, 1. Player turns of crosses 1, 0, 1, 2, 1, 0 undo it, so the lock can be
    // solved.
    for (int k : kScramble)
    {
        // A backward turn: the chip of 2k goes to 2k+1, of 2k+1 to 2k+3, of 2k+3 to 2k+2, of 2k+2 to 2k.
        const int s = 2 * k;
        mSlots.TurnNow({s, s + 1, s + 3, s + 2});
    }
    // The turns above changed only the map, so the models have to be moved to match it.
    PlaceChipsOnSlots();
    // In this state the lock is playable at once, without waiting for the gear's fade.
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"push", L"B27ZamokPart") == 3)
        mLive = true;
    SetObjectHook(kAnchor, 1);
}

void CLevel_27_MG1::Skip()
{
    RegisterCompletedMiniGame(kKey);
    // Already sorting, or sorted: nothing more to do.
    if (mGathering || mWon)
        return;
    // Sorting needs every chip at rest on a slot, so during a turn the request waits until
    // TurnStep has finished. Before the lock is live the sorting is only noted, as UpdatePuzzle
    // runs it while live.
    if (mActiveCross < 0)
        StartGathering();
    else
        mSkipPending = true;
}

void CLevel_27_MG1::StartGathering()
{
    mGathering = true;
    mGatherPhase = 0;
}

bool CLevel_27_MG1::IsSolved() const
{
    for (int s = 0; s < kChips; ++s)
    {
        // Halving the slot number gives the pair it belongs to: slots 4 and 5 accept chips 4 and 5
        // in either order.
        const int chip = mSlots.PieceIn(s);
        if (chip < 0 || mChips[Index(chip, kChips)].group != s / 2)
            return false;
    }
    return true;
}

void CLevel_27_MG1::PlaceChip(int chip, const Point& p)
{
    SFishka& c = mChips[Index(chip, kChips)];
    c.at = p;
    // The glowing effect moves along with the model, so it stands in the right place when it
    // replaces the model after the win.
    for (const CEntryRef* ref : {&c.effect, &c.model})
        if (qelgame::CBaseGeometryObject* object = ref->Object(*this))
            object->SetPosition3D(p);
}

void CLevel_27_MG1::PlaceChipsOnSlots()
{
    for (int i = 0; i < kChips; ++i)
        PlaceChip(i, mSlots.Position(i));
}

void CLevel_27_MG1::TurnCross(int cross)
{
    const SKrest& x = mCrosses[Index(cross, kCrosses)];
    const float angle = x.step.Angle();
    for (const CEntryRef* ref : {&x.crossShadow, &x.cross, &x.gear, &x.centre})
        if (qelgame::CBaseGeometryObject* object = ref->Object(*this))
            object->SetAngleAxisY(angle);
}

Point CLevel_27_MG1::Centre() const
{
    // The middle cross's gear marks the meeting point; if it is absent, the average of the four
    // inner slots, 2 to 5, is used.
    if (const qelgame::CBaseGeometryObject* gear = mCrosses[1].gear.Object(*this))
        return gear->GetPosition3D();
    Point sum{};
    for (int s = 2; s <= 5; ++s)
        sum = sum + mSlots.SlotPosition(s) * 0.25f;
    return sum;
}

void CLevel_27_MG1::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    if (mLive)
    {
        // The order matters: sorting goes before everything else, and the solved test waits for
        // the turn to end, so a winning layout is never clicked apart.
        if (mGathering)
            GatherStep(dt);
        else if (mActiveCross >= 0)
            TurnStep(dt);
        else if (IsSolved())
            Win();
        else
            Input(cursor);
    }
    else if (mFade != -1.0f)
    {
        mFade += kFadeSpeed * dt;
        if (mFade > 1.0f)
        {
            // The value is set to exactly 1 because the hook compares it for equality. After a win
            // it stays there; otherwise it returns to -1 and play begins.
            mFade = 1.0f;
            if (!mWon)
            {
                mFade = -1.0f;
                mLive = true;
            }
        }
    }
}

void CLevel_27_MG1::Input(qelgame::CMouseCursor* cursor)
{
    CPuzzleInput input(cursor);
    if (!input.HasCursor())
        return;
    for (int k = 0; k < kCrosses; ++k)
    {
        if (!input.IsOver(mCrosses[Index(k, kCrosses)].trigger.Trigger(*this)))
            continue;
        input.ShowUsable();
        if (!input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp))
            continue;
        // The cross turns only if the slot map accepts the turn. Both get the same half second and
        // linear easing, which keeps the chips on the arms.
        if (mSlots.Turn(TurnCycle(k), 1.0f / kTurnSpeed, CTween::EEase::Linear))
        {
            mCrosses[Index(k, kCrosses)].step.Turn(1, 1.0f / kTurnSpeed, CTween::EEase::Linear);
            mActiveCross = k;
            CPuzzleSound::Play(L"27_Prokruchivaem_krest");
        }
        return;
    }
}

void CLevel_27_MG1::TurnStep(float dt)
{
    SKrest& x = mCrosses[Index(mActiveCross, kCrosses)];
    // The cycle is taken before Update, which may end the turn.
    const std::vector<int> cycle = mSlots.TurningCycle();
    const bool ended = mSlots.Update(dt);
    x.step.Update(dt);
    if (!ended)
    {
        // Each chip of the cycle bows along an arc from its slot to the next one.
        const float g = mSlots.Progress();
        const std::size_t n = cycle.size();
        for (std::size_t i = 0; i < n; ++i)
        {
            // The arcs rely on the map still naming each chip by the slot it left until the turn
            // ends.
            const int from = cycle[i], to = cycle[(i + 1) % n];
            PlaceChip(mSlots.PieceIn(from),
                      Arc(mSlots.SlotPosition(from), mSlots.SlotPosition(to), g, kBulge));
        }
        TurnCross(mActiveCross);
        return;
    }
    // The cross keeps its own timer, so it is brought to its full quarter in the same step in
    // which the map ends the turn.
    x.step.Finish();
    TurnCross(mActiveCross);
    PlaceChipsOnSlots();
    mActiveCross = -1;
    if (mSkipPending)
    {
        mSkipPending = false;
        StartGathering();
    }
}

void CLevel_27_MG1::GatherStep(float dt)
{
    // The sorting plays one movement forwards, swaps the chips at the centre, and plays it
    // backwards. Phase 0 records the places, 1 and 2 gather, 3 waits, 4 and 5 spread the chips out
    // again.
    const Point c = Centre();
    const auto chipIn = [this](int slot) { return mSlots.PieceIn(slot); };
    // Phases 1 and 5: the inner chips to the centre, the outer ones along arcs onto the inner slots.
    const auto firstLeg = [&](float g)
    {
        for (int s = 2; s <= 5; ++s)
            PlaceChip(chipIn(s), Lerp(mGatherPos[static_cast<std::size_t>(s)], c, g));
        for (int o = 0; o < 4; ++o)
            PlaceChip(chipIn(kOuter[o]),
                      Arc(mGatherPos[static_cast<std::size_t>(kOuter[o])],
                          mGatherPos[static_cast<std::size_t>(kOuterTo[o])], g, kOuterBulge[o]));
    };
    // Phases 2 and 4: the outer chips from the inner slots to the centre.
    const auto secondLeg = [&](float g)
    {
        for (int o = 0; o < 4; ++o)
            PlaceChip(chipIn(kOuter[o]), Lerp(mGatherPos[static_cast<std::size_t>(kOuterTo[o])], c, g));
    };
    const auto identity = [this]
    {
        std::vector<int> solved(kChips);
        for (int i = 0; i < kChips; ++i)
            solved[static_cast<std::size_t>(i)] = i;
        mSlots.SetArrangement(solved);
    };
    switch (mGatherPhase)
    {
    case 0:
        // Places are stored by slot, not by chip, so after the swap the same table leads the
        // sorted chips to their own slots.
        for (int s = 0; s < kChips; ++s)
            mGatherPos[static_cast<std::size_t>(s)] = mChips[Index(chipIn(s), kChips)].at;
        mGatherAngle = kGatherLow;
        mGatherTimer = 0.0f;
        mGatherPhase = 1;
        break;
    case 1:
        mGatherAngle = std::min(kGatherMid, mGatherAngle + kGatherSpeed * dt);
        // At the low angle this gives (-1 + 1) * 2 = 0 and at the middle angle (-0.5 + 1) * 2 = 1.
        firstLeg(Clamp01((std::sin(mGatherAngle) + 1.0f) * 2.0f));
        if (mGatherAngle >= kGatherMid)
            mGatherPhase = 2;
        break;
    case 2:
        mGatherAngle = std::min(kGatherHigh, mGatherAngle + kGatherSpeed * dt);
        // Subtracting 1 makes the second leg start at 0 where the first ended. The last step uses
        // exactly 1, so rounding of the sine cannot leave a chip short of the centre.
        secondLeg(mGatherAngle >= kGatherHigh ? 1.0f
                                              : Clamp01((std::sin(mGatherAngle) + 1.0f) * 2.0f - 1.0f));
        if (mGatherAngle >= kGatherHigh)
        {
            // Every chip is in the centre: they come out sorted.
            identity();
            // The chips change slots while they lie on one point, so the swap shows no jump.
            for (int i = 0; i < kChips; ++i)
                PlaceChip(i, c);
            mGatherPhase = 3;
        }
        break;
    case 3:
        // At 2 per second the chips rest in the centre for about half a second.
        mGatherTimer += kGatherSpeed * dt;
        if (mGatherTimer > 1.0f)
            mGatherPhase = 4;
        break;
    case 4:
        // The angle now falls, so progress runs from 1 to 0 and the outer chips go back to the
        // inner slots first.
        mGatherAngle = std::max(kGatherMid, mGatherAngle - kGatherSpeed * dt);
        secondLeg(Clamp01((std::sin(mGatherAngle) + 1.0f) * 2.0f - 1.0f));
        if (mGatherAngle <= kGatherMid)
            mGatherPhase = 5;
        break;
    default:
        mGatherAngle = std::max(kGatherLow, mGatherAngle - kGatherSpeed * dt);
        firstLeg(Clamp01((std::sin(mGatherAngle) + 1.0f) * 2.0f));
        if (mGatherAngle > kGatherLow)
            break;
        mGatherPhase = 0;
        identity();
        PlaceChipsOnSlots();
        mGathering = false;
        Win();
        break;
    }
}

void CLevel_27_MG1::Win()
{
    // Clearing the live flag stops the play branch, so the win is reported once, and restarting
    // the fade at 0 brings up the glow.
    mFade = 0.0f;
    mLive = false;
    mWon = true;
    WinMiniGame(kKey, L"B27_MG1_winning");
}

int CLevel_27_MG1::RenderObjectHook(SBackObject& entry)
{
    const int result = CBaseLevel::RenderObjectHook(entry);
    if (qelcore::StrICmpAscii(entry.NameModel, kAnchor) != 0)
        return result;
    for (const SKrest& x : mCrosses)
    {
        Draw(x.crossShadow.Object(*this), 1.0f);
        Draw(x.cross.Object(*this), 1.0f);
    }
    for (int s = 0; s < kChips; ++s)
    {
        const SFishka& c = mChips[Index(mSlots.PieceIn(s), kChips)];
        // The effects replace the models only when the fade is complete; until then the plain
        // chips are drawn.
        if (mWon && mFade == 1.0f)
            Draw(c.effect.Object(*this), mFade);
        else
            Draw(c.model.Object(*this), 1.0f);
    }
    for (int k = 0; k < kCrosses; ++k)
    {
        const SKrest& x = mCrosses[Index(k, kCrosses)];
        // The middle gear fades in when the lock part is placed.
        const float alpha = mWon || k != 1 || mLive ? 1.0f : mFade;
        Draw(x.gearShadow.Object(*this), alpha);
        Draw(x.gear.Object(*this), alpha);
        if (mWon)
            Draw(x.centre.Object(*this), mFade);
    }
    return result;
}
