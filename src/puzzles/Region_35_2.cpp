/*
 * Turns chips around two overlapping loops of slots until each slot holds a chip of the right
 * kind. BackStart takes the slot positions from the scene, shuffles the row and places the chips.
 * UpdatePuzzle lets a running turn finish before it tests for the win or reads the buttons, and
 * PlaceChips copies the positions from mRow to the scene after each change. The hook on one entry
 * controls the drawing of the buttons, mActive whether they respond.
 */
#include "src/puzzles/Region_35_2.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/BaseGeometryObject.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleSound.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
constexpr const wchar_t* kHooked = L"S_MebelStvorki";
constexpr const wchar_t* kFinal = L"a_final_b35r2_mg";

std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}
} // namespace

// Button 1: slot 1 to 0, 0 to 2, 2 to 1; button 2: slot 2 to 3, 3 to 4, 4 to 2.
const std::array<std::vector<int>, CRegion_35_2::kButtons> CRegion_35_2::kTurns = {std::vector<int>{1, 0, 2},
                                                                                   std::vector<int>{2, 3, 4}};

CRegion_35_2::CRegion_35_2()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(kFinal,
                 [this]
                 {
                     // Removing the hook ends the drawing of the buttons, because RenderObjectHook
                     // does not look at mActive.
                     SetObjectHook(kHooked, 0);
                     mActive = 0;
                 });
    mActions.Add(L"a_start_b35r2_mg",
                 [this]
                 {
                     SetObjectHook(kHooked, 1);
                     mActive = 1;
                 });
}

void CRegion_35_2::BackStart()
{
    // The puzzle waits for a_start_b35r2_mg unless the task read at the end of this method says it
    // is already running.
    mActive = 0;
    CButton::SetGameCore(mGameCore);
    for (int n = 1; n <= kButtons; ++n)
    {
        const std::wstring normal = Numbered(L"S_Knopka_%.2d", n);
        const std::wstring hover = Numbered(L"S_SelKnopka_%.2d", n);
        const std::wstring pressed = Numbered(L"S_PushKnopka_%.2d", n);
        mButtons[static_cast<std::size_t>(n - 1)].Bind(
            *this, normal.c_str(), Numbered(L"T_Knopka_%.2d", n).c_str(), hover.c_str(), pressed.c_str());
        // The buttons are drawn by the hooked entry only.
        for (const std::wstring& look : {normal, hover, pressed})
            SetEntryVisible(look.c_str(), 0);
    }
    // Slot s starts with chip s + 1 where the scene puts it.
    std::vector<CSlotMap::Point> slots;
    for (int i = 0; i < kChips; ++i)
    {
        SFishka& chip = mChips[static_cast<std::size_t>(i)];
        chip.object.Bind(*this, Numbered(L"S_Fishka_%.2d", i + 1).c_str());
        chip.kind = kChipKinds[static_cast<std::size_t>(i)];
        // Positions have to be read before PlaceChips moves the chips. A missing chip still adds a
        // slot, at the origin, so that slot and chip indexes keep matching.
        const qelgame::CBaseGeometryObject* object = chip.object.Object(*this);
        slots.push_back(object ? object->GetPosition3D() : CSlotMap::Point{0.0f, 0.0f, 0.0f});
    }
    mRow.Setup(std::move(slots));
    // A turn of two slots is a plain swap. These land at once, so the shuffle is complete before
    // the chips are placed.
    for (const auto& exchange : kStartExchanges)
        mRow.TurnNow({exchange[0], exchange[1]});
    PlaceChips();
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B35R2ActiveMG") == 1)
    {
        SetObjectHook(kHooked, 1);
        mActive = 1;
    }
}

// Chips whose object is not found are skipped; the row still counts them.
void CRegion_35_2::PlaceChips()
{
    for (int i = 0; i < kChips; ++i)
        if (qelgame::CBaseGeometryObject* object = mChips[static_cast<std::size_t>(i)].object.Object(*this))
            object->SetPosition3D(mRow.Position(i));
}

std::vector<int> CRegion_35_2::Kinds() const
{
    std::vector<int> kinds;
    for (int s = 0; s < kChips; ++s)
    {
        const int chip = mRow.PieceIn(s);
        // An empty slot gives -1, which keeps the list at one entry per slot.
        kinds.push_back(chip >= 0 ? mChips[static_cast<std::size_t>(chip)].kind : -1);
    }
    return kinds;
}

bool CRegion_35_2::IsSolved() const
{
    const std::vector<int> kinds = Kinds();
    // Kinds are compared, not chips, so two chips of one kind may stand in each other's slots. The
    // length comes from Kinds, so kSlotKinds must hold at least kChips values.
    return std::equal(kinds.begin(), kinds.end(), kSlotKinds.begin());
}

void CRegion_35_2::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    // A turn under way always lands, also when the scene ends the puzzle meanwhile.
    if (mRow.IsTurning())
    {
        // The chips follow the row on every frame of the turn, the landing frame included.
        mRow.Update(dt);
        PlaceChips();
    }
    // Asked again after the update: a turn that has just landed goes on to the win test in the
    // same frame.
    if (!mActive || mRow.IsTurning())
        return;
    // Tested before the buttons, so no further click can disturb a finished row. It also catches a
    // row that is already right when the puzzle starts.
    if (IsSolved())
    {
        mActive = 0;
        RunSceneAction(kFinal);
        return;
    }
    CButton::ResetHover();
    for (int b = 0; b < kButtons; ++b)
    {
        CPuzzleButton& button = mButtons[static_cast<std::size_t>(b)];
        button.Update(*this, dt, cursor);
        if (button.IsPressed())
            CPuzzleSound::Play(Numbered(L"35_Nazhimaem_na_knopku_%d", b + 1).c_str());
        if (button.IsReleased())
        {
            CPuzzleSound::Play(Numbered(L"35_Otpuskaem_knopku_%d", b + 1).c_str());
            // The two lists share slot 2, the only way for a chip to pass from one loop to the
            // other. A chip in slot 1 needs button 1 twice, to 0 and then 2, before button 2 takes
            // it to 3.
            mRow.Turn(kTurns[static_cast<std::size_t>(b)], kTurnTime, CTween::EEase::Linear);
            // Leaving here allows one turn per frame; the buttons are not updated again until it
            // lands.
            return;
        }
    }
}

int CRegion_35_2::RenderObjectHook(SBackObject& entry)
{
    // The buttons are drawn before the base handles the hooked entry.
    if (qelcore::StrICmpAscii(entry.NameModel, kHooked) == 0)
        for (CPuzzleButton& button : mButtons)
            button.Render(*this);
    return CBaseRegion::RenderObjectHook(entry);
}
