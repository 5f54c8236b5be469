/*
 * Slides five stacked planes along the z axis until all stand on their marks. UpdatePuzzle gives
 * the frame to the drag or to the skip glide according to mMode, then fades the rubies and
 * advances the bell timers in every mode. A drag moves record 0 up to the grabbed one together, so
 * settling a later record disturbs the earlier ones and the stack is solved from its last record
 * backwards. The planes' positions are kept in the scene models and read back from there; drag and
 * glide both end in Solved, which runs the completion action.
 */
#include "src/puzzles/Level_26_MG.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
constexpr const wchar_t* kAnchor = L"S_BybenchikNiz_01";
constexpr const wchar_t* kComplete = L"a_Back_26_MG_complete";
constexpr float kRubyFadeIn = 3.0f;
constexpr float kRubyFadeOut = 1.0f;

std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}
} // namespace

CLevel_26_MG::CLevel_26_MG()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [this] { Skip(); });
    mActions.Add(L"a_b26_start_mg", [this] { mMode = kPlaying; });
}

void CLevel_26_MG::BackStart()
{
    SetObjectHook(kAnchor, 1);
    mGrabbed = -1;
    mSolved = false;
    mSkipTime = 0.0f;
    // The glows are drawn only by the anchor's hook.
    for (int n = 1; n <= kBells; ++n)
    {
        const struct
        {
            SBell& bell;
            const wchar_t* model;
            const wchar_t* glow;
            float z;
        } sides[] = {
            {mUpperBells[static_cast<std::size_t>(n - 1)], L"S_BybenchikVerh_%.2d",
             L"S_PodsvetkaBybenhikV_%.2d", kUpperBellZ},
            {mLowerBells[static_cast<std::size_t>(n - 1)], L"S_BybenchikNiz_%.2d",
             L"S_PodsvetkaBybenhikNiz_%.2d", kLowerBellZ},
        };
        for (const auto& side : sides)
        {
            side.bell.model.Bind(*this, Numbered(side.model, n).c_str());
            side.bell.glow.Bind(*this, Numbered(side.glow, n).c_str());
            side.bell.ring = 0.0f;
            for (const CEntryRef* ref : {&side.bell.model, &side.bell.glow})
                if (auto* object = ref->Object(*this))
                    object->SetPositionZ3D(side.z);
            SetEntryVisible(Numbered(side.glow, n).c_str(), 0);
        }
    }
    for (int k = 0; k < kPlanes; ++k)
    {
        const SPlaneRow& row = kPlaneTable[static_cast<std::size_t>(k)];
        SPlane& plane = mPlanes[static_cast<std::size_t>(k)];
        plane.number = row.number;
        plane.model.Bind(*this, Numbered(L"S_Samolet_%.2d", row.number).c_str());
        plane.glow.Bind(*this, Numbered(L"S_PodsvetkaRubin_%.2d", row.number).c_str());
        plane.hit.Bind(*this, Numbered(L"TM_Samolet_%.2d", row.number).c_str());
        plane.upper = row.upper;
        plane.lower = row.lower;
        const auto* model = plane.model.Object(*this);
        // The mark is taken from where the model stands now, so this has to come before SetPlaneZ,
        // at the end of the loop, moves the plane to its start.
        plane.mark = model ? model->GetPosition3D().z : 0.0f;
        plane.skipStart = plane.mark;
        plane.crystal.Reset();
        if (auto* glow = plane.glow.Object(*this))
            glow->SetAlpha(0.0f);
        SetEntryVisible(Numbered(L"S_PodsvetkaRubin_%.2d", row.number).c_str(), 0);
        SetPlaneZ(plane, row.scrambled ? row.start : plane.mark);
    }
    // Any other state leaves the planes fixed until a_b26_start_mg runs.
    mMode = mCurrentProfile.LogicInfo.GetSimpleState(L"push", L"B26Samolet") == 3 ? kPlaying : kInactive;
}

void CLevel_26_MG::Skip()
{
    // Once the completion has run, a skip has nothing left to finish.
    if (mSolved)
        return;
    mMode = kSkipping;
    mSkipTime = 0.0f;
    // A plane held now is let go: the glide owns every plane.
    mGrabbed = -1;
    // The glide starts from wherever each plane stands, so a second skip during the glide begins a
    // new one-second run from there without a jump.
    for (int k = 0; k < kPlanes; ++k)
        mPlanes[static_cast<std::size_t>(k)].skipStart = PlaneZ(k);
}

float CLevel_26_MG::PlaneZ(int record) const
{
    const auto* model = mPlanes[static_cast<std::size_t>(record)].model.Object(*this);
    return model ? model->GetPosition3D().z : 0.0f;
}

bool CLevel_26_MG::IsAtMark(int record) const
{
    return std::fabs(PlaneZ(record) - Mark(record)) < kMarkTolerance;
}

float CLevel_26_MG::RubyAlpha(int record) const
{
    const auto* glow = mPlanes[static_cast<std::size_t>(record)].glow.Object(*this);
    return glow ? glow->GetAlpha() : 0.0f;
}

float CLevel_26_MG::BellRing(bool upper, int number) const
{
    return (upper ? mUpperBells : mLowerBells)[static_cast<std::size_t>(number - 1)].ring;
}

bool CLevel_26_MG::AllAtMarks() const
{
    for (int k = 0; k < kPlanes; ++k)
        if (!IsAtMark(k))
            return false;
    return true;
}

// Model, ruby and hit shape move as one; otherwise the ruby would light beside its plane and the
// pointer would grab the plane where it no longer is.
void CLevel_26_MG::SetPlaneZ(SPlane& plane, float z)
{
    if (auto* model = plane.model.Object(*this))
        model->SetPositionZ3D(z);
    if (auto* glow = plane.glow.Object(*this))
        glow->SetPositionZ3D(z);
    if (auto* hit = plane.hit.Trigger(*this))
        hit->SetPositionZ3D(z);
}

// Both ends of the track are allowed positions. Bells are found by the plane's number, not its
// record: record 0 is plane 4 with its upper end at 231, so asking it for 235 rings upper bell 4,
// at index 3.
bool CLevel_26_MG::Allows(SPlane& plane, float z)
{
    const bool up = z > plane.upper;
    if (!up && z >= plane.lower)
        return true;
    SBell& bell = (up ? mUpperBells : mLowerBells)[static_cast<std::size_t>(plane.number - 1)];
    // Zero means silent and RingStep skips it, so a tiny value starts the timer. A bell already
    // ringing keeps its time, or pushing against the stop would restart the flash in every frame.
    if (bell.ring == 0.0f)
        bell.ring = 0.0001f;
    return false;
}

void CLevel_26_MG::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    if (mMode == kPlaying)
        Input(cursor);
    else if (mMode == kSkipping)
        SkipStep(dt);
    for (SPlane& plane : mPlanes)
        RubyStep(plane, dt);
    for (auto* bells : {&mUpperBells, &mLowerBells})
        for (SBell& bell : *bells)
            RingStep(bell, dt);
}

void CLevel_26_MG::Input(qelgame::CMouseCursor* cursor)
{
    if (!cursor)
        return;
    CPuzzleInput input(cursor);
    if (mGrabbed < 0)
    {
        // With overlapping planes the last one under the pointer is taken.
        int pressed = -1;
        for (int k = 0; k < kPlanes; ++k)
        {
            if (!input.IsOver(mPlanes[static_cast<std::size_t>(k)].hit.Trigger(*this)))
                continue;
            input.ShowUsable();
            if (input.Clicked())
                pressed = k;
        }
        if (pressed >= 0)
        {
            CPuzzleSound::Play(L"26_Beremsya_za_samoletik");
            mGrabbed = pressed;
            mGrabPoint = input.Point();
        }
        return;
    }
    if (input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp))
    {
        CPuzzleSound::Play(L"26_Otpuskaem_samoletik");
        mGrabbed = -1;
        return;
    }
    const qelmath::Vec3<float> at = input.Point();
    qelmath::Vec3<float> wanted{mGrabPoint.x, at.y, at.z};
    const float dz = at.z - mGrabPoint.z;
    bool refused = false;
    // Every plane of the group is asked before one is moved, so a refusal leaves the whole stack
    // as it was. With record 3 at 20 and its lower end at -11, a dz of -32 asks for -12 and holds
    // back records 0 to 3. The loop goes on after a refusal so that each blocked plane rings its
    // own bell.
    for (int k = 0; k <= mGrabbed; ++k)
    {
        SPlane& plane = mPlanes[static_cast<std::size_t>(k)];
        if (!Allows(plane, PlaneZ(k) + dz))
        {
            CPuzzleSound::Play(L"26_Camoletiki_uperlis");
            refused = true;
        }
    }
    if (refused)
        wanted = mGrabPoint;
    else
        for (int k = 0; k <= mGrabbed; ++k)
            SetPlaneZ(mPlanes[static_cast<std::size_t>(k)], PlaneZ(k) + dz);
    // All five planes are tested, not just the dragged group. The win comes during the drag,
    // without waiting for the button to be released; Solved leaves playing mode, so the drag gets
    // no further frame.
    if (AllAtMarks())
        Solved();
    // The pointer is held on its line and pulled back from a stop; the next frame measures from here.
    input.WarpTo(wanted);
    mGrabPoint = wanted;
}

void CLevel_26_MG::Solved()
{
    mMode = kInactive;
    mSolved = true;
    RunSceneAction(kComplete);
}

void CLevel_26_MG::SkipStep(float dt)
{
    mSkipTime += dt;
    const bool ended = mSkipTime >= 1.0f;
    // A plane going from 80 to a mark at 120 is at 90 after a quarter of a second. The last frame
    // uses the mark itself, since a time of 1.03 would carry the plane past it.
    for (SPlane& plane : mPlanes)
        SetPlaneZ(plane, ended ? plane.mark : plane.skipStart + (plane.mark - plane.skipStart) * mSkipTime);
    if (ended)
        Solved();
}

// A ruby takes a third of a second to light and up to a full second to go out. It follows its mark
// in every mode, but its sound is asked for only outside kInactive.
void CLevel_26_MG::RubyStep(SPlane& plane, float dt)
{
    auto* glow = plane.glow.Object(*this);
    if (!glow)
        return;
    const auto* model = plane.model.Object(*this);
    const float z = model ? model->GetPosition3D().z : 0.0f;
    const float alpha = glow->GetAlpha();
    if (std::fabs(z - plane.mark) < kMarkTolerance)
    {
        const bool fading = alpha < 1.0f;
        // Heard once as the ruby starts to light, not in every frame of its fade.
        plane.crystal.Frame(fading && mMode != kInactive);
        if (alpha > 1.0f)
            glow->SetAlpha(1.0f);
        else if (fading)
            glow->SetAlpha(std::min(1.0f, alpha + kRubyFadeIn * dt));
        return;
    }
    plane.crystal.Frame(false);
    if (alpha > 0.0f)
        glow->SetAlpha(std::max(0.0f, alpha - kRubyFadeOut * dt));
}

void CLevel_26_MG::RingStep(SBell& bell, float dt)
{
    if (bell.ring == 0.0f)
        return;
    bell.ring += dt;
    if (bell.ring > 1.0f)
    {
        bell.ring = 0.0f;
        if (auto* glow = bell.glow.Object(*this))
            glow->SetAlpha(0.0f);
    }
}

// The alpha follows 4t(1 - t) over the one-second timer: 0.75 at t = 0.25, 1 at 0.5 and 0.75 again
// at 0.75.
void CLevel_26_MG::DrawBellGlow(const SBell& bell)
{
    if (bell.ring == 0.0f)
        return;
    auto* glow = bell.glow.Object(*this);
    if (!glow)
        return;
    // A flash that peaks half a second after the ring.
    glow->SetAlpha(std::clamp(4.0f * bell.ring * (1.0f - bell.ring), 0.0f, 1.0f));
    glow->Render();
}

int CLevel_26_MG::RenderObjectHook(SBackObject& entry)
{
    if (qelcore::StrICmpAscii(entry.NameModel, kAnchor) != 0)
        return CBaseLevel::RenderObjectHook(entry);
    // The anchor is drawn first so that the glows come after it. One index serves both bells and
    // planes, which holds as long as kBells equals kPlanes.
    const int result = CBaseLevel::RenderObjectHook(entry);
    for (int k = 0; k < kBells; ++k)
    {
        DrawBellGlow(mUpperBells[static_cast<std::size_t>(k)]);
        DrawBellGlow(mLowerBells[static_cast<std::size_t>(k)]);
        if (auto* ruby = mPlanes[static_cast<std::size_t>(k)].glow.Object(*this))
            ruby->Render();
    }
    return result;
}
