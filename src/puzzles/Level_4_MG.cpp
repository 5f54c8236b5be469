/*
 * Moves eight emblem parts among eight slots until each is at home. Slots 0 to 3 form the outer
 * ring, and slot k is paired with inner slot k + 4. A click on a part swaps a pair, and the centre
 * button turns the ring by one slot. mSlots holds the arrangement and times the moves, while
 * mPhase admits one move at a time and chooses the step that animates it. When a move ends, the
 * parts are placed, those that reached home run their scene actions, and WinTest follows.
 */
#include "src/puzzles/Level_4_MG.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/EngineGlobals.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr const wchar_t* kKey = L"B4_MG";
constexpr const wchar_t* kCentre = L"S_Ctntr";
constexpr const wchar_t* kSwapSound = L"04_Menyayutsya_mestami_chasti_2";
constexpr const wchar_t* kTurnSound = L"04_Menyayutsya_mestami_chasti_4";
constexpr float kPi = 3.14159265358979f;
constexpr float kBow = 37.0f;
// The cursor look over a usable part, by index.
constexpr int kUsableLook = 2;

struct SPartNames
{
    const wchar_t* model;
    const wchar_t* hit;
};
// Parts 1..8.
constexpr SPartNames kPartNames[CLevel_4_MG::kParts] = {
    {L"S_GolubSmall", L"T_GolubSmall"},   {L"S_ChertBig", L"T_ChertBig"},
    {L"S_CherepSmall", L"T_CherepSmall"}, {L"S_angelSmall", L"T_angelSmall"},
    {L"S_GlolubBig", L"T_GlolubBig"},     {L"S_ChertSmall", L"T_ChertSmall"},
    {L"S_CherepBig", L"T_CherepBig"},     {L"S_AngelBig", L"T_AngelBig"},
};
// Part numbers in slots 0..7 at every start.
constexpr int kStart[CLevel_4_MG::kParts] = {7, 8, 4, 3, 6, 5, 1, 2};

// The outer ring's circle: slot k at angle k pi / 2.
qelmath::Vec3<float> OnCircle(float angle, float y)
{
    // The centre is x -11, z 60 and the radius 209. Z falls as the sine grows, so slot 0 lies at
    // (198, 60) and slot 1 at (-11, -149).
    return {209.0f * std::cos(angle) - 11.0f, y, 60.0f - 209.0f * std::sin(angle)};
}

// The part whose home is the slot.
int PartHomeAt(int slot)
{
    // Parts 0 to 3 belong in inner slots 4 to 7 and parts 4 to 7 in outer slots 0 to 3.
    return slot < 4 ? slot + 4 : slot - 4;
}
} // namespace

CLevel_4_MG::CLevel_4_MG()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_startB4MG", [this] { mRunning = 1; });
    mActions.Add(L"a_skipB4MG", [this] { Skip(); });
}

// BackStart leaves mRunning and the button's press state alone, so they are reset here.
int CLevel_4_MG::InitEpisod(CBaseEpisod* episode, CBaseBack* parent)
{
    mCentre = SCentre{};
    mRunning = 0;
    return CBaseLevel::InitEpisod(episode, parent);
}

// mSlots names a piece by its home slot, not by its part index, so the result has to be converted.
// Piece 2 is part 6.
int CLevel_4_MG::PartIn(int slot) const
{
    return PartHomeAt(mSlots.PieceIn(slot));
}

void CLevel_4_MG::BackStart()
{
    mCentre.model.Bind(*this, kCentre);
    mCentre.hit.Bind(*this, L"T_Centr");
    SetObjectHook(kCentre, 1);
    mPartChanged = 0;
    for (int p = 0; p < kParts; ++p)
    {
        mModels[static_cast<std::size_t>(p)].Bind(*this, kPartNames[p].model);
        mHits[static_cast<std::size_t>(p)].Bind(*this, kPartNames[p].hit);
    }
    // The start resets every model to its place in the scene file, which is its part's home: the
    // slots are read at every start, won or not.
    std::vector<Point> slots(kParts);
    // Each position is stored under the part's home slot, which makes piece s at slot s the solved
    // arrangement.
    for (int p = 0; p < kParts; ++p)
        if (const qelgame::CBaseGeometryObject* model = mModels[static_cast<std::size_t>(p)].Object(*this))
            slots[static_cast<std::size_t>(HomeOf(p))] = model->GetPosition3D();
    mSlots.Setup(slots);
    // Once won, the emblem stays solved.
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B4_Win_mg4_pol") != 1)
    {
        std::vector<int> pieces(kParts);
        // kStart counts parts from 1. Slot 0 starts with part 7, index 6, whose home is slot 2, so
        // pieces[0] is 2.
        for (int s = 0; s < kParts; ++s)
            pieces[static_cast<std::size_t>(s)] = HomeOf(kStart[s] - 1);
        mSlots.SetArrangement(pieces);
    }
    PlaceAll();
    mPhase = EPhase::Idle;
    mT = 0.0f;
    mSelected = -1;
}

// Any move under way is finished before the solved arrangement is set. The parts jump home at
// alpha 0 and SkipFade brings them back. The game is registered as completed, but the completion
// action is not run here.
void CLevel_4_MG::Skip()
{
    RegisterCompletedMiniGame(kKey);
    mSlots.Finish();
    std::vector<int> solved(kParts);
    for (int s = 0; s < kParts; ++s)
        solved[static_cast<std::size_t>(s)] = s;
    mSlots.SetArrangement(solved);
    for (int p = 0; p < kParts; ++p)
        if (qelgame::CBaseGeometryObject* model = mModels[static_cast<std::size_t>(p)].Object(*this))
        {
            model->SetAlpha(0.0f);
            model->SetPosition3D(mSlots.SlotPosition(HomeOf(p)));
        }
    mPhase = EPhase::SkipFade;
}

void CLevel_4_MG::PlacePart(int part, const Point& p)
{
    if (qelgame::CBaseGeometryObject* model = mModels[static_cast<std::size_t>(part)].Object(*this))
        model->SetPosition3D(p);
}

void CLevel_4_MG::PlaceAll()
{
    for (int s = 0; s < kParts; ++s)
        PlacePart(PartIn(s), mSlots.SlotPosition(s));
}

// Puts every part on its slot each frame; a part in motion gets its place in between from SwapStep
// or TurnStep.
int CLevel_4_MG::UpdateSceneObjects(float dt)
{
    PlaceAll();
    return CBaseLevel::UpdateSceneObjects(dt);
}

// A click holds the button for just over a second, during which it takes no further click and does
// not change the cursor. This also happens when a swap is running and the click starts no turn.
void CLevel_4_MG::UpdateCentre(float dt, qelgame::CMouseCursor* cursor)
{
    mCentre.clicked = 0;
    CPuzzleInput input(cursor);
    if (input.HasCursor() && input.IsOver(mCentre.hit.Trigger(*this)))
    {
        if (!mCentre.pressed)
            cursor->SetCursor(kUsableLook, 0);
        if (input.Clicked() && !mCentre.pressed)
        {
            mCentre.clicked = 1;
            mCentre.pressed = 1;
        }
    }
    if (mCentre.pressed)
    {
        mCentre.timer += dt;
        if (mCentre.timer > 1.0f)
        {
            mCentre.pressed = 0;
            mCentre.timer = 0.0f;
        }
    }
}

void CLevel_4_MG::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    if (!mRunning)
    {
        // A skip before the start (or after the win) still fades the parts back in.
        if (mPhase == EPhase::SkipFade)
            SkipFade(dt);
        return;
    }
    CPuzzleInput input(cursor);
    for (int p = 0; p < kParts; ++p)
    {
        // The phase is tested for each part, so once a swap has started, the remaining parts are
        // ignored in that frame.
        if (!input.HasCursor() || mPhase != EPhase::Idle ||
            !input.IsOver(mHits[static_cast<std::size_t>(p)].Trigger(*this)))
            continue;
        cursor->SetCursor(kUsableLook, 0);
        if (input.Clicked())
        {
            // The hit models stay on the slots: a part's hit is the zone of its home slot's pair.
            const int pair = p % 4;
            // Parts 1 and 5 both give pair 1, so either zone swaps slots 1 and 5. A cycle of two
            // slots is a swap.
            if (mSlots.Turn({pair, pair + 4}, 1.0f, CTween::EEase::Linear))
            {
                mPhase = EPhase::Swapping;
                mSelected = p;
                mT = 0.0f;
                CPuzzleSound::Play(kSwapSound);
            }
        }
    }
    UpdateCentre(dt, cursor);
    // The button's click counts in its own frame only.
    const int clicked = mCentre.clicked;
    mCentre.clicked = 0;
    // Parts are handled before the button, so a swap started in this frame keeps the turn from
    // starting.
    if (mPhase == EPhase::Idle && clicked && mSlots.Turn({0, 1, 2, 3}, 1.0f, CTween::EEase::Linear))
    {
        mPhase = EPhase::Turning;
        mT = 0.0f;
        CPuzzleSound::Play(kTurnSound);
    }
    switch (mPhase)
    {
    case EPhase::Swapping:
        SwapStep(dt);
        break;
    case EPhase::Turning:
        TurnStep(dt);
        break;
    case EPhase::SkipFade:
        SkipFade(dt);
        break;
    case EPhase::Idle:
        break;
    }
    mPartChanged = 0;
}

// Runs the action of a part that has just reached home and ignores other arrivals. Slot 0 is the
// home of part index 4, so its action name ends in 05. Call it only after mSlots.Update has
// returned true, when PieceIn gives the new arrangement.
void CLevel_4_MG::Landed(int slot)
{
    if (mSlots.PieceIn(slot) != slot)
        return;
    wchar_t name[64];
    std::swprintf(name, 64, L"a_part_chage_B14MG4_0%i", PartHomeAt(slot) + 1);
    RunSceneAction(name);
    mPartChanged = 1;
}

void CLevel_4_MG::SwapStep(float dt)
{
    const int k = mSelected % 4;
    // The part from the inner slot and the part from the outer one.
    const int a = PartIn(k + 4), b = PartIn(k);
    if (!mSlots.Update(dt))
    {
        mT = mSlots.Progress();
        // The sine makes the bow 0 at both ends and 37 halfway.
        const float bow = kBow * std::sin(kPi * mT);
        Point pa = mSlots.SlotPosition(k + 4) + (mSlots.SlotPosition(k) - mSlots.SlotPosition(k + 4)) * mT;
        Point pb = mSlots.SlotPosition(k) + (mSlots.SlotPosition(k + 4) - mSlots.SlotPosition(k)) * mT;
        // The two parts bow to opposite sides so that they pass each other. Outer slots 0 and 2
        // lie along x from the centre, so even pairs bow in z; odd pairs bow in x.
        if (mSelected % 2 == 0)
        {
            pa.z += bow;
            pb.z -= bow;
        }
        else
        {
            pa.x += bow;
            pb.x -= bow;
        }
        PlacePart(a, pa);
        PlacePart(b, pb);
        return;
    }
    PlaceAll();
    // Both arrivals are reported before WinTest, so the part actions come before the completion.
    Landed(k + 4);
    Landed(k);
    mT = 0.0f;
    mPhase = EPhase::Idle;
    WinTest();
}

void CLevel_4_MG::TurnStep(float dt)
{
    std::array<int, 4> outer{};
    for (int k = 0; k < 4; ++k)
        outer[static_cast<std::size_t>(k)] = PartIn(k);
    if (!mSlots.Update(dt))
    {
        mT = mSlots.Progress();
        // Until the turn ends, PartIn(k) is still the part that left slot k, and it travels
        // towards slot k + 1. Halfway, the part from slot 3 is at 3.5 quarter turns, on its way to
        // slot 0.
        for (int k = 0; k < 4; ++k)
            PlacePart(outer[static_cast<std::size_t>(k)],
                      OnCircle((static_cast<float>(k) + mT) * kPi / 2.0f, mSlots.SlotPosition(k).y));
        return;
    }
    for (int k = 0; k < 4; ++k)
        Landed(k);
    PlaceAll();
    mT = 0.0f;
    mPhase = EPhase::Idle;
    WinTest();
}

// Alpha equals the elapsed time up to one second. The phase stays SkipFade afterwards, so neither
// parts nor button start a move until BackStart sets Idle.
void CLevel_4_MG::SkipFade(float dt)
{
    mT += dt;
    const float alpha = mT < 1.0f ? mT : 1.0f;
    for (int p = 0; p < kParts; ++p)
        if (qelgame::CBaseGeometryObject* model = mModels[static_cast<std::size_t>(p)].Object(*this))
            model->SetAlpha(alpha);
    if (mT >= 1.0f)
        mRunning = 0;
}

void CLevel_4_MG::WinTest()
{
    if (!mSlots.IsSolved())
        return;
    WinMiniGame(kKey, L"a_Back_4_MG_complete");
    // Stops input after the win; only a_startB4MG sets it again.
    mRunning = 0;
}

// The centre is drawn here instead of by the base hook, and 0 is returned if its model is not
// found.
int CLevel_4_MG::RenderObjectHook(SBackObject& entry)
{
    if (qelcore::StrICmpAscii(entry.NameModel, kCentre) != 0)
        return CBaseLevel::RenderObjectHook(entry);
    // Pressed and normal look are the same model.
    if (qelgame::CBaseGeometryObject* model = mCentre.model.Object(*this))
        return model->Render();
    return 0;
}
