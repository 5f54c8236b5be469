/*
 * Plays a path puzzle on a grid of chips that fade in when lit. BackStart binds the scene objects
 * and takes over their drawing; in each frame BoardStep moves the fades and markers, tests for the
 * win, and then either lights the skip's next cell or hands a click to Judge. Judge extends the
 * path through PlaceArrows and NextSymbol or clears it through PutOut. The chips and markers are
 * drawn in RenderObjectHook when the template's entry comes up.
 */
#include "src/puzzles/Level_10_MG.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/StaticObject3D.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
constexpr const wchar_t* kKey = L"B10_MG";
constexpr const wchar_t* kTemplate = L"S_Shablon";
constexpr const wchar_t* kClick = L"10_Klikaem_po_fishke";
constexpr const wchar_t* kPutOut = L"10_Snimaetsya_podsvetka";
constexpr int kCentre = 2;
// The cursor look over a chip, by its index in the cursor file.
constexpr int kChipLook = 2;
// Alpha per second: a lit chip takes about a third of a second to appear, a put-out one a fifth to
// vanish.
constexpr float kLightRate = 3.0f;
constexpr float kDimRate = 5.0f;
// Added on top of the normal rate: the skip's current cell gains 3 + 1.7 * 3 = 8.1 per second, so
// it is done in about an eighth of a second.
constexpr float kSkipBoost = 1.7f;
constexpr float kFadeRate = 7.0f;
// At 10 units a second over a length of 5, a marker's slide starts again about every half second.
constexpr float kSlideRate = 10.0f;
constexpr float kSlideLength = 5.0f;

struct SArrowLook
{
    const wchar_t* model;
    float dx, dz;
};
// Up, right, down, left.
constexpr std::array<SArrowLook, 4> kArrowLooks = {{{L"S_StrelkaUp", 0.0f, 1.0f},
                                                    {L"S_StrelkaRight", 1.0f, 0.0f},
                                                    {L"S_StrelkaDown", 0.0f, -1.0f},
                                                    {L"S_StrelkaLeft", -1.0f, 0.0f}}};
// The neighbour in each direction (column, row steps; rows grow downwards).
constexpr std::array<std::pair<int, int>, 4> kSteps = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
} // namespace

// The order ties an entry to its scene object: index t belongs to A_Paz_ with the number t + 1, so
// {0, 1, 3} at index 5 is A_Paz_06 in column 0, row 1, with symbol 3.
const std::array<CLevel_10_MG::STile, CLevel_10_MG::kTiles> CLevel_10_MG::kTileTable = {{
    {0, 0, 2}, {1, 0, 1}, {2, 0, 0}, {3, 0, 3}, {4, 0, 2}, {0, 1, 3}, {1, 1, 0}, {2, 1, 1},
    {3, 1, 2}, {4, 1, 1}, {0, 2, 0}, {1, 2, 3}, {3, 2, 3}, {4, 2, 0}, {0, 3, 1}, {1, 3, 2},
    {2, 3, 1}, {3, 3, 0}, {4, 3, 3}, {0, 4, 2}, {1, 4, 3}, {2, 4, 0}, {3, 4, 1}, {4, 4, 2},
}};

// Round the inner ring from the top left, out to the left edge, round the outer ring.
const std::array<std::pair<int, int>, CLevel_10_MG::kTiles> CLevel_10_MG::kSolution = {{
    {1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}, {0, 2}, {0, 3}, {0, 4}, {1, 4},
    {2, 4}, {3, 4}, {4, 4}, {4, 3}, {4, 2}, {4, 1}, {4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}, {0, 1},
}};

CLevel_10_MG::CLevel_10_MG()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"Level_10_MG_Start", [this] { mPhase = kPlaying; });
    mActions.Add(L"Level_10_MG_Stop_Render", [this] { mStopRender = true; });
    mActions.Add(L"Level_10_MG_Stop", [this] { mPhase = kIdle; });
    // Completion is registered at once, before any chip is lit by the skip. PutOut then clears the
    // player's path, and BoardStep lights the solution from its first cell.
    mActions.Add(L"a_skip",
                 [this]
                 {
                     RegisterCompletedMiniGame(kKey);
                     mPhase = kSkipping;
                     PutOut();
                 });
}

// Assigning a fresh SCell also drops its chip binding, so BackStart has to bind the chips after
// this call. The markers keep their models and are only switched off, except for the indicator of
// symbol 0, the first one wanted.
void CLevel_10_MG::Reset()
{
    mPhase = kIdle;
    mFinalEffect = false;
    mStopRender = false;
    for (SCell& cell : mCells)
        cell = SCell{};
    mLastColumn = mLastRow = -1;
    mPath.clear();
    mExpected = 0;
    mSkipSounded = -1;
    for (SMarker& m : mArrows)
        m.on = false;
    for (SMarker& m : mIndicators)
        m.on = false;
    mIndicators[0].on = true;
    mIndicators[0].d = mIndicators[0].f = 0.0f;
}

void CLevel_10_MG::BackStart()
{
    SetObjectHook(kTemplate, 1);
    Reset();
    for (int t = 0; t < kTiles; ++t)
    {
        const STile& tile = kTileTable[static_cast<std::size_t>(t)];
        SCell& cell = Cell(tile.column, tile.row);
        wchar_t name[32];
        std::swprintf(name, 32, L"A_Paz_%.2d", t + 1);
        cell.chip.Bind(*this, name);
        // The chips are drawn by the template's hook, with their alpha.
        SetEntryVisible(name, 0);
        cell.symbol = tile.symbol;
    }
    // The centre has no entry in the tile table, so its symbol stays -1, which mExpected (0 to 3)
    // never equals. The fixed flag keeps PutOut from clearing it. Its alpha still starts at 0 and
    // rises like that of the other lit chips.
    SCell& centre = Cell(kCentre, kCentre);
    centre.fixed = true;
    centre.lit = true;
    for (const SCell& cell : mCells)
        ApplyAlpha(cell);
    for (std::size_t i = 0; i < mArrows.size(); ++i)
    {
        SMarker& arrow = mArrows[i];
        arrow.model.Bind(*this, kArrowLooks[i].model);
        SetEntryVisible(kArrowLooks[i].model, 0);
        arrow.dx = kArrowLooks[i].dx;
        arrow.dz = kArrowLooks[i].dz;
    }
    // Counting from 1 makes the names _01 to _03 match symbols 1 to 3; entry 0 gets no model and
    // no slide here.
    for (std::size_t s = 1; s < mIndicators.size(); ++s)
    {
        wchar_t name[32];
        std::swprintf(name, 32, L"S_StrelkaProgres_%.2d", static_cast<int>(s));
        mIndicators[s].model.Bind(*this, name);
        SetEntryVisible(name, 0);
        mIndicators[s].dx = 1.0f;
        mIndicators[s].dz = 0.0f;
    }
    for (auto* markers : {&mArrows, &mIndicators})
        for (SMarker& m : *markers)
            if (auto* model = m.model.Get<qelgame::CStaticObject3D>(*this))
            {
                // The slide is measured from this resting place; for the arrows PlaceArrows
                // replaces it with the place of the last lit chip.
                m.base = model->GetPosition3D();
                model->SetRender2D(0);
            }
}

void CLevel_10_MG::ApplyAlpha(const SCell& cell)
{
    if (auto* chip = cell.chip.Object(*this))
        chip->SetAlpha(cell.alpha);
}

void CLevel_10_MG::SwitchOn(SMarker& marker)
{
    marker.on = true;
    marker.d = 0.0f;
    marker.f = 0.0f;
    // Set here as well as in BoardStep, so that a draw before the next step does not show the
    // marker at its former strength.
    if (auto* model = marker.model.Object(*this))
        model->SetAlpha(0.0f);
}

void CLevel_10_MG::PutOut()
{
    CPuzzleSound::Play(kPutOut);
    // A negative column is what Judge takes as "no chip yet", so the next path may begin anywhere.
    mLastColumn = mLastRow = -1;
    mPath.clear();
    for (SMarker& arrow : mArrows)
        arrow.on = false;
    // Only the flag is cleared; the alpha then falls step by step in BoardStep.
    for (SCell& cell : mCells)
        if (!cell.fixed)
            cell.lit = false;
    mExpected = 0;
    for (SMarker& m : mIndicators)
        m.on = false;
    SwitchOn(mIndicators[0]);
}

void CLevel_10_MG::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    if (!cursor)
        return;
    if (mPhase == kPlaying || mPhase == kSkipping)
        BoardStep(dt, cursor);
    // Tested after BoardStep, so the effect starts in the same frame in which the board becomes
    // solved. The flag limits it to one run until Reset.
    if (mPhase == kSolved && !mFinalEffect)
    {
        mFinalEffect = true;
        RunSceneAction(L"Level_10_MG_Final_Effect");
    }
}

void CLevel_10_MG::BoardStep(float dt, qelgame::CMouseCursor* cursor)
{
    for (SCell& cell : mCells)
    {
        cell.alpha = cell.lit ? std::min(1.0f, cell.alpha + kLightRate * dt)
                              : std::max(0.0f, cell.alpha - kDimRate * dt);
        ApplyAlpha(cell);
    }
    for (auto* markers : {&mArrows, &mIndicators})
        for (SMarker& m : *markers)
        {
            // The marker fades in first and slides only once f is 1. With dt = 0.1, f goes to 0.7
            // and then to 1, and in that second frame d becomes 1. Markers that are off are
            // advanced too; SwitchOn brings them back to zero.
            m.f = std::min(1.0f, m.f + kFadeRate * dt);
            auto* model = m.model.Object(*this);
            if (m.f < 1.0f)
            {
                if (model)
                    model->SetAlpha(m.f);
                continue;
            }
            m.d += kSlideRate * dt;
            if (m.d > kSlideLength)
                m.d = 0.0f;
            if (model)
            {
                model->SetAlpha(1.0f);
                model->SetPosition3D({m.base.x + m.dx * m.d, m.base.y, m.base.z + m.dz * m.d});
            }
        }

    // IsDone wants a chip lit and its alpha at 0.99 or more, so the win waits until the last chip
    // has faded in.
    if (std::all_of(mCells.begin(), mCells.end(), [this](const SCell& c) { return IsDone(c); }))
    {
        RegisterCompletedMiniGame(kKey);
        mPhase = kSolved;
        return;
    }

    if (mPhase == kSkipping)
    {
        // Looks for the first cell of the solution that is not done and works on that one alone;
        // the next cell gets its turn when this one reaches 0.99. Cells the skip has finished are
        // passed over.
        for (int i = 0; i < kTiles; ++i)
        {
            const auto [column, row] = kSolution[static_cast<std::size_t>(i)];
            SCell& cell = Cell(column, row);
            if (IsDone(cell))
                continue;
            cell.lit = true;
            // One click per chip the skip lights, not one per frame until it shows.
            if (mSkipSounded != i)
            {
                mSkipSounded = i;
                CPuzzleSound::Play(kClick);
            }
            cell.alpha = std::min(1.0f, cell.alpha + kSkipBoost * kLightRate * dt);
            ApplyAlpha(cell);
            break;
        }
        // The pointer is not read during a skip, so clicks cannot disturb the path.
        return;
    }

    CPuzzleInput input(cursor);
    const bool released = input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp);
    for (int column = 0; column < kSize; ++column)
        for (int row = 0; row < kSize; ++row)
        {
            SCell& cell = Cell(column, row);
            if (!input.IsOver(cell.chip.Trigger(*this)))
                continue;
            cursor->SetCursor(kChipLook, 0);
            if (released)
                Judge(column, row);
        }
}

void CLevel_10_MG::Judge(int column, int row)
{
    const SCell& cell = Cell(column, row);
    // The step counts columns plus rows: from (1, 1) to (2, 1) it is 1 and fits, to the diagonal
    // (2, 2) it is 2 and fails, and the last chip itself gives 0 and fails as well.
    const bool touches = mLastColumn < 0 || std::abs(column - mLastColumn) + std::abs(row - mLastRow) == 1;
    if (cell.symbol == mExpected && touches)
    {
        mLastColumn = column;
        mLastRow = row;
        Cell(column, row).lit = true;
        mPath.emplace_back(column, row);
        PlaceArrows(column, row);
        NextSymbol();
    }
    else
        PutOut();
    CPuzzleSound::Play(kClick);
}

void CLevel_10_MG::PlaceArrows(int column, int row)
{
    const auto* chip = Cell(column, row).chip.Object(*this);
    const qelmath::Vec3<float> at = chip ? chip->GetPosition3D() : qelmath::Vec3<float>{0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < mArrows.size(); ++i)
    {
        SMarker& arrow = mArrows[i];
        if (auto* model = arrow.model.Object(*this))
            model->SetPosition3D(at);
        arrow.base = at;
        const int c = column + kSteps[i].first, r = row + kSteps[i].second;
        // The bounds are tested before Cell is called, which does not check its indices. From the
        // corner (0, 0) the up and left arrows go off, since they would lead to row -1 and column
        // -1.
        const bool free = c >= 0 && c < kSize && r >= 0 && r < kSize && !IsDone(Cell(c, r));
        if (free)
            SwitchOn(arrow);
        else
            arrow.on = false;
    }
}

void CLevel_10_MG::NextSymbol()
{
    // With all chips lit no symbol is wanted any more, so the expected one and its indicator stay
    // as they are.
    if (std::all_of(mCells.begin(), mCells.end(), [](const SCell& c) { return c.lit; }))
        return;
    mExpected = (mExpected + 1) % 4;
    // Switching all off before one goes on keeps a single indicator showing; after symbol 3 the
    // cycle returns to 0.
    for (SMarker& m : mIndicators)
        m.on = false;
    SwitchOn(mIndicators[static_cast<std::size_t>(mExpected)]);
}

int CLevel_10_MG::RenderObjectHook(SBackObject& entry)
{
    const int result = CBaseLevel::RenderObjectHook(entry);
    if (qelcore::StrICmpAscii(entry.NameModel, kTemplate) != 0 || mStopRender)
        return result;
    // The chips come first, so that the arrows and indicators are drawn after them.
    for (const SCell& cell : mCells)
        if (auto* chip = cell.chip.Get<qelgame::CStaticObject3D>(*this))
            chip->Render();
    for (auto* markers : {&mArrows, &mIndicators})
        for (const SMarker& m : *markers)
            if (m.on)
                if (auto* model = m.model.Get<qelgame::CStaticObject3D>(*this))
                    model->Render();
    return result;
}
