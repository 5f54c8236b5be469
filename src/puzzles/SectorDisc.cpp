/*
 * Runs the disc from scene start to win. BackStart binds the sectors, works out their homes from
 * the scene's models, scrambles them and reads the saved flags; until mActive is set, UpdatePuzzle
 * does nothing. Each active frame advances the exchange lock, poses the sectors, takes clicks and
 * eases the two fade levels, which the background's render hook then uses to draw. Places and
 * angles belong to mDisc, and the scene objects only copy them through Pose.
 */
#include "src/puzzles/SectorDisc.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/EngineGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr float kStep = 0.34906587f; // 20 degrees
constexpr float kUpright = 1.5707964f;
constexpr float kTurnTime = 1.0f / 3.0f;
// Fade levels per second: a full change between 0 and 1 takes an eighth of a second.
constexpr float kLevelSpeed = 8.0f;
constexpr const wchar_t* kFixedSound = L"32_Sektora_zafiksirovalis";
constexpr const wchar_t* kClickSound = L"32_Klikaem_po_sektoru";
constexpr const wchar_t* kSwapSound = L"32_Sektora_menyayutsya_mestami";
// The scramble of every start: instant exchanges of these positions, in this order.
constexpr std::pair<int, int> kScramble[] = {{0, 9},   {2, 5},   {14, 3}, {6, 1}, {8, 11},
                                             {10, 13}, {12, 17}, {4, 15}, {16, 7}};

std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}

// The second remainder is needed because % keeps the sign of a negative number: -1 becomes -1 + 18
// = 17, while 18 becomes 0.
int Wrap(int p)
{
    return ((p % CSectorDisc::kSectors) + CSectorDisc::kSectors) % CSectorDisc::kSectors;
}

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}
} // namespace

CSectorDisc::CSectorDisc(const SNames& names) : mNames(names)
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [this] { Skip(); });
    mActions.Add(mNames.startAction, [this] { mActive = 1; });
}

void CSectorDisc::BackStart()
{
    mActive = 0;
    mCompleted = 0;
    mSkipMode = 0;
    mSkipSound = 0;
    SetObjectHook(mNames.background, 1);
    // Going round the positions the angle falls by one step each: a sector's place follows from
    // the direction its model has in the scene file (upright is its own place).
    mDisc.Setup(kSectors, {}, -kStep, kTurnTime, CTween::EEase::Linear);
    std::vector<int> homes(kSectors);
    std::vector<float> bases(kSectors, kUpright);
    for (int k = 0; k < kSectors; ++k)
    {
        SSector& s = mSectors[static_cast<std::size_t>(k)];
        // Scene names count from 1 with two digits: sector 0 is S_Pazl_01, sector 17 is S_Pazl_18.
        const std::wstring model = Numbered(L"S_Pazl_%.2d", k + 1);
        const std::wstring highlight = Numbered(L"S_SelPazl_%.2d", k + 1);
        s = SSector{};
        s.model.Bind(*this, model.c_str());
        s.highlight.Bind(*this, highlight.c_str());
        s.hit.Bind(*this, Numbered(L"T_Pazl_%.2d", k + 1).c_str());
        // The sectors are drawn by the background's hook only.
        SetEntryVisible(model.c_str(), 0);
        SetEntryVisible(highlight.c_str(), 0);
        // A sector without an object keeps the upright base angle, so its home is its own index.
        if (const qelgame::CBaseGeometryObject* object = s.model.Object(*this))
        {
            const auto d = object->GetDirection3D();
            bases[static_cast<std::size_t>(k)] = std::atan2(d.z, d.x);
        }
        // The offset from upright is brought within half a turn, then rounded to whole steps.
        // Sector 3 modelled at 130 degrees is (130 - 90) / 20 = 2 steps off, so its home is 5.
        homes[static_cast<std::size_t>(k)] =
            Wrap(k + static_cast<int>(std::lround(
                         std::remainder(bases[static_cast<std::size_t>(k)] - kUpright, 6.2831853f) / kStep)));
    }
    if (mNames.resetToggle)
        mClickToggle = 0;
    // Shifts the angle from place k to the home place. In the example above that is 130 + (3 - 5)
    // * 20 = 90 degrees, upright. Where the home wrapped past 17 the result differs by a whole
    // turn, which is the same direction.
    if (mDisc.SetHomes(homes))
        for (int k = 0; k < kSectors; ++k)
            mDisc.SetHomeAngle(k, bases[static_cast<std::size_t>(k)] +
                                      static_cast<float>(k - homes[static_cast<std::size_t>(k)]) * kStep);
    else
        for (int k = 0; k < kSectors; ++k)
            mDisc.SetHomeAngle(k, bases[static_cast<std::size_t>(k)]);

    std::vector<int> pieces(kSectors);
    for (int p = 0; p < kSectors; ++p)
        pieces[static_cast<std::size_t>(p)] = p;
    // The pairs share no position and cover all eighteen, so each position is exchanged exactly
    // once: position 0 gets piece 9 and position 9 gets piece 0.
    for (const auto& [i, j] : kScramble)
        std::swap(pieces[static_cast<std::size_t>(i)], pieces[static_cast<std::size_t>(j)]);
    mDisc.SetArrangement(pieces);
    // Posed here because UpdatePuzzle poses nothing while the puzzle is inactive, and the scramble
    // must show before the start.
    for (int k = 0; k < kSectors; ++k)
        Pose(k);
    mCompleted = mCurrentProfile.LogicInfo.GetSimpleState(L"find", mNames.completedFlag) == 1;
    mActive = mCurrentProfile.LogicInfo.GetSimpleState(L"find", mNames.activeFlag) == 1;
}

// Registers the game as completed even if it was already won, then sends the disc home if some
// sector is neither locked nor already turning to its home. The win itself still comes from
// UpdatePuzzle, once the turns have ended.
void CSectorDisc::Skip()
{
    RegisterCompletedMiniGame(mNames.key);
    mSkipMode = 1;
    mSkipSound = 0;
    if (mCompleted)
        return;
    // Sectors in mid-turn are sent home too, or they would end off their places; a second skip
    // leaves the glides home running.
    for (int k = 0; k < kSectors; ++k)
        if (!mDisc.IsLocked(k) && !(mDisc.IsMoving(k) && mDisc.PlaceOf(k) == mDisc.HomeOf(k)))
        {
            mDisc.SendHome();
            return;
        }
}

// The angle lies in the x-z plane, so upright (90 degrees) gives the direction (0, 0, 1). This is
// the inverse of the atan2 in BackStart; the hit area turns along with the picture.
void CSectorDisc::Pose(int sector)
{
    SSector& s = mSectors[static_cast<std::size_t>(sector)];
    const float a = mDisc.Angle(sector);
    const qelmath::Vec3<float> d{std::cos(a), 0.0f, std::sin(a)};
    for (const CEntryRef* ref : {&s.model, &s.highlight})
        if (qelgame::CBaseGeometryObject* object = ref->Object(*this))
            object->SetDirection3D(d);
    if (qelgame::CTriangleObject3D* hit = s.hit.Trigger(*this))
        hit->SetDirection3D(d);
}

void CSectorDisc::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    if (!mActive)
        return;
    // Taken before the update, so that a sector which was turning and now is not can be recognised
    // as having ended in this frame.
    std::array<bool, kSectors> wasTurning{};
    for (int k = 0; k < kSectors; ++k)
        wasTurning[static_cast<std::size_t>(k)] = mDisc.IsMoving(k);
    mDisc.Update(dt);

    CPuzzleInput input(cursor);
    for (int p = 0; p < kSectors; ++p)
    {
        const int k = mDisc.PieceAt(p);
        if (k < 0)
            continue;
        SSector& s = mSectors[static_cast<std::size_t>(k)];
        const bool ended = wasTurning[static_cast<std::size_t>(k)] && !mDisc.IsMoving(k);
        if (ended)
        {
            s.marked = 0;
            // Outside a skip every ended turn sounds. In a skip the first one sets mSkipSound
            // below, which silences the rest, so the sectors coming home do not all sound.
            if (!mSkipMode || !mSkipSound)
                CPuzzleSound::Play(kFixedSound);
            mSkipSound = mSkipMode;
        }
        Pose(k);
        s.hovered = 0;
        // Pose has already run, so the pointer is tested against the wedge where it stands in this
        // frame. A sector whose turn has just ended takes no click until the next frame.
        if (!mCompleted && !mDisc.IsLocked(k) && input.HasCursor() && !ended && !mDisc.IsMoving(k) &&
            input.IsOver(s.hit.Trigger(*this)))
        {
            s.hovered = 1;
            input.ShowUsable();
            if (input.Clicked())
            {
                // The two sounds alternate by click, whatever Select answers, even a refusal.
                CPuzzleSound::Play(mClickToggle ? kSwapSound : kClickSound);
                mClickToggle = !mClickToggle;
                // Select takes the position, not the sector number. After an exchange the sector
                // clicked first is still marked from its own click, so both stay marked until
                // their turns end.
                switch (mDisc.Select(p))
                {
                case CExchangeLock::ESelect::Selected:
                case CExchangeLock::ESelect::Exchanged:
                    s.marked = 1;
                    break;
                case CExchangeLock::ESelect::Unselected:
                    s.marked = 0;
                    break;
                case CExchangeLock::ESelect::Refused:
                    break;
                }
            }
        }
        // A locked sector jumps to full; the others ramp, by 0.4 in a frame of 0.05 seconds. After
        // the win every sector lights up.
        s.hover = mDisc.IsLocked(k)
                      ? 1.0f
                      : Clamp01(s.hover + (s.hovered || mCompleted ? 1.0f : -1.0f) * kLevelSpeed * dt);
        if (auto* highlight = s.highlight.Object(*this))
            highlight->SetAlpha(s.hover);
        // Runs the other way from hover: 1 is at rest and 0 is fully selected.
        s.selection = Clamp01(s.selection + (s.marked ? -1.0f : 1.0f) * kLevelSpeed * dt);
    }

    // A sector's place can already be its home while it is still turning, so the win waits until
    // all motion has stopped. mCompleted is set first and keeps this from running again.
    if (!mCompleted && mDisc.IsSolved() && !mDisc.IsAnyMoving())
    {
        mCompleted = 1;
        WinMiniGame(mNames.key, mNames.completeAction);
    }
}

void CSectorDisc::DrawNormal(int sector)
{
    SSector& s = mSectors[static_cast<std::size_t>(sector)];
    auto* model = s.model.Get<qelgame::CStaticObject3D>(*this);
    auto* highlight = s.highlight.Get<qelgame::CStaticObject3D>(*this);
    if (!model || !highlight)
        return;
    // A turning sector's model is left out of this pass; DrawSelected draws it while its selection
    // is below 1.
    if (!mDisc.IsMoving(sector))
        model->Render();
    const bool fixed = mDisc.IsLocked(sector);
    if (s.selection >= 1.0f)
    {
        if (fixed)
            model->RenderShadow(0.0f, 0.0f, 0.4f);
        else
            highlight->Render();
    }
    else if (fixed)
        model->RenderShadow(0.0f, 0.0f, 0.4f);
}

void CSectorDisc::DrawSelected(int sector)
{
    SSector& s = mSectors[static_cast<std::size_t>(sector)];
    if (s.selection >= 1.0f)
        return;
    auto* model = s.model.Get<qelgame::CStaticObject3D>(*this);
    if (!model)
        return;
    // Two faint copies three degrees to either side.
    const float k = 1.0f - s.selection;
    // The three turns add up to zero (3 - 6 + 3 degrees at full selection), so the model is back
    // at the angle Pose gave it before it is drawn solid. At selection 0.5 the copies stand 1.5
    // degrees off.
    model->RotateAxisY(0.05235988f * k);
    model->RenderShadow(0.0f, 0.0f, 0.5f);
    model->RotateAxisY(-0.10471976f * k);
    model->RenderShadow(0.0f, 0.0f, 0.5f);
    model->RotateAxisY(0.05235988f * k);
    model->Render();
    if (auto* highlight = s.highlight.Get<qelgame::CStaticObject3D>(*this))
        highlight->Render();
}

int CSectorDisc::RenderObjectHook(SBackObject& entry)
{
    const int result = CBaseLevel::RenderObjectHook(entry);
    // Other entries keep just the base class's handling.
    if (qelcore::StrICmpAscii(entry.NameModel, mNames.background) != 0)
        return result;
    for (int p = 0; p < kSectors; ++p)
        if (mDisc.PieceAt(p) >= 0)
            DrawNormal(mDisc.PieceAt(p));
    // A second pass, so that selected sectors are drawn after all the normal ones.
    for (int p = 0; p < kSectors; ++p)
        if (mDisc.PieceAt(p) >= 0)
            DrawSelected(mDisc.PieceAt(p));
    return result;
}
