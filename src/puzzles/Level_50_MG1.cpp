/*
 * Runs a sliding puzzle on a graph of places. The board object knows who stands where and holds
 * the running slide; this class feeds it clicks and copies its positions to the models. Each
 * update walks the places, advancing the slide and reading the mouse, while arrivals and
 * departures only queue door events. The queue runs after the walk and the win test comes last.
 * This happens only while mState is 1, which the start action or the saved profile sets.
 */
#include "src/puzzles/Level_50_MG1.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/EngineGlobals.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const wchar_t* kAnchor = L"S_Orel";
constexpr float kMoveTime = 1.0f / 3.0f;
constexpr float kFlashSpeed = 2.0f;
// The free place at the start.
const qelmath::Vec3<float> kFreePlace{-92.0f, 0.0f, -67.0f};

struct SFigureNames
{
    const wchar_t* model;
    const wchar_t* hit;
    const wchar_t* highlight;
    int door;
};

// Row k is figure k, whose home is place k. The door is not always the row plus one: row 6 has
// door 8 and row 7 has door 7.
constexpr SFigureNames kFigureTable[CLevel_50_MG1::kFigures] = {
    {L"S_Orel", L"T_Orel", L"S_SelOrel", 1},
    {L"S_Medved", L"T_Medved", L"S_SelMedved", 2},
    {L"S_Slon", L"T_Slon", L"S_SelSlon", 3},
    {L"S_Kenguru", L"T_Kenguru", L"S_SleKenguru", 4},
    {L"S_Kit", L"T_Kit", L"S_SelKit", 5},
    {L"S_Pingvin", L"T_Pingvin", L"S_SelPingvin", 6},
    {L"S_Verblyud", L"T_Verblyud", L"S_SelVerblyud", 8},
    {L"S_Krokodil", L"T_Krokodil", L"S_SelKrokodil", 7},
};

std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}
} // namespace

CLevel_50_MG1::CLevel_50_MG1()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_start_b50mg", [this] { mState = 1; });
    // The class stops; the scene's own actions answer the skip.
    mActions.Add(L"a_skip", [this] { mState = 2; });
}

const std::vector<std::vector<int>>& CLevel_50_MG1::Links()
{
    // Entry p lists the places next to p. Each path stands in both of its entries, so a slide can
    // be taken back. With place 8 free at the start, only the figures on places 5, 6 and 7 can
    // move.
    static const std::vector<std::vector<int>> links = {{1, 7}, {0, 2, 6}, {1, 3}, {2, 4},   {3, 5, 6},
                                                        {4, 8}, {1, 4, 8}, {0, 8}, {5, 6, 7}};
    return links;
}

int CLevel_50_MG1::DoorOf(int figure)
{
    // Index turns a number out of range into 0, so DoorOf(8) answers with figure 0's door, 1.
    return kFigureTable[Index(figure, kFigures)].door;
}

int CLevel_50_MG1::HomeCount() const
{
    int n = 0;
    for (int k = 0; k < kFigures; ++k)
        n += mBoard.IsHome(k) ? 1 : 0;
    return n;
}

void CLevel_50_MG1::BackStart()
{
    mState = 0;
    mDoorEvents.clear();
    // Filled with the free place first, because the loop overwrites only places 0 to 7 and place 8
    // has no figure to take a position from.
    std::vector<Point> places(kPlaces, kFreePlace);
    for (int k = 0; k < kFigures; ++k)
    {
        const SFigureNames& names = kFigureTable[k];
        SFigure& f = mFigures[Index(k, kFigures)];
        f = SFigure{};
        f.model.Bind(*this, names.model);
        f.trigger.Bind(*this, names.hit);
        f.highlight.Bind(*this, names.highlight);
        f.door = names.door;
        if (const qelgame::CBaseGeometryObject* model = f.model.Object(*this))
            f.home = model->GetPosition3D();
        places[static_cast<std::size_t>(k)] = f.home;
        // The anchor's hook draws the highlight of a hovered figure only.
        SetEntryVisible(names.highlight, 0);
    }
    mBoard.Setup(Links(), places);
    mBoard.SetArrangement(std::vector<int>(std::begin(kStart), std::end(kStart)));
    for (int k = 0; k < kFigures; ++k)
        PlaceFigure(k);
    // Play resumes without the start action when the profile says so, but from the starting
    // arrangement set above, not from where the figures were left.
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B50MGActiveNow") == 1)
        mState = 1;
    SetObjectHook(kAnchor, 1);
}

// Model, highlight and hit model must move together, or the mouse would be tested against the
// place the figure has left.
void CLevel_50_MG1::PlaceFigure(int figure)
{
    const SFigure& f = mFigures[Index(figure, kFigures)];
    const Point at = mBoard.Position(figure);
    for (const CEntryRef* ref : {&f.model, &f.highlight})
        if (qelgame::CBaseGeometryObject* object = ref->Object(*this))
            object->SetPosition3D(at);
    if (qelgame::CTriangleObject3D* hit = f.trigger.Trigger(*this))
        hit->SetPosition3D(at);
}

void CLevel_50_MG1::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    if (mState != 1)
        return;
    for (SFigure& f : mFigures)
    {
        if (f.flash > 0.0f)
        {
            f.flash += kFlashSpeed * dt;
            if (f.flash >= 1.0f)
                f.flash = 0.0f;
        }
    }
    for (int p = 0; p < kPlaces; ++p)
    {
        // The running move belongs to the place it started from until it ends.
        const int moving = mBoard.MovingFigure();
        if (moving >= 0 && mBoard.PlaceOf(moving) == p)
        {
            const int arrived = mBoard.Update(dt);
            PlaceFigure(moving);
            if (arrived >= 0)
                Arrived(arrived);
        }
        Input(p, cursor);
    }
    // Run before the win test, so the last figure's door gets its open action ahead of the
    // completion action.
    for (const SDoorEvent& e : mDoorEvents)
    {
        if (e.door < 1 || e.door > kFigures)
            continue;
        if (e.opens)
        {
            RunSceneAction(Numbered(L"a_open_door_b50mg_%.2d", e.door).c_str());
            CPuzzleSound::Play(L"50_Figurka_podsvetilas");
        }
        else
            RunSceneAction(Numbered(L"a_close_door_b50mg_%.2d", e.door).c_str());
    }
    mDoorEvents.clear();
    if (HomeCount() == kFigures)
    {
        // Cleared first: the figures stay home, and the next update would otherwise complete the
        // puzzle again.
        mState = 0;
        RunSceneAction(L"a_Back_50_MG1_complete");
    }
}

void CLevel_50_MG1::Input(int place, qelgame::CMouseCursor* cursor)
{
    const int figure = mBoard.FigureAt(place);
    // Leaving here keeps hover as it was. The figure just clicked therefore keeps its highlight
    // during its slide.
    if (figure == kFree || mBoard.IsMoving() || mBoard.FreeNeighbour(place) < 0)
        return;
    SFigure& f = mFigures[Index(figure, kFigures)];
    CPuzzleInput input(cursor);
    f.hover = input.IsOver(f.trigger.Trigger(*this)) ? 1 : 0;
    if (!f.hover)
        return;
    input.ShowUsable();
    if (!input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp))
        return;
    // Asked before Slide changes the board, so the answer concerns the place being left.
    const bool wasHome = mBoard.IsHome(figure);
    if (mBoard.Slide(place, kMoveTime, CTween::EEase::Linear) < 0)
        return;
    CPuzzleSound::Play(L"50_Peremeschaetsya_figurka");
    if (wasHome)
        mDoorEvents.push_back({f.door, false});
}

void CLevel_50_MG1::Arrived(int figure)
{
    if (!mBoard.IsHome(figure))
        return;
    SFigure& f = mFigures[Index(figure, kFigures)];
    mDoorEvents.push_back({f.door, true});
    // Zero means no flash, so a tiny value starts one. The update then raises it by 2 a second and
    // ends it at 1, after half a second.
    f.flash = 0.0001f;
}

int CLevel_50_MG1::RenderObjectHook(SBackObject& entry)
{
    const int result = CBaseLevel::RenderObjectHook(entry);
    if (qelcore::StrICmpAscii(entry.NameModel, kAnchor) != 0)
        return result;
    for (const SFigure& f : mFigures)
    {
        qelgame::CBaseGeometryObject* highlight = f.highlight.Object(*this);
        if (!highlight)
            continue;
        if (f.hover)
            highlight->Render();
        // The strength is a parabola over the flash: 0.75 at a quarter, 1 at the middle, 0.75 at
        // three quarters and 0 at the end.
        if (f.flash > 0.0f)
            if (auto* model = f.model.Get<qelgame::CStaticObject3D>(*this))
                model->RenderAsOverlay(4.0f * f.flash * (1.0f - f.flash));
    }
    return result;
}
