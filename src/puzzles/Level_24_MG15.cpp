/*
 * Runs a ring of skulls in which the player lifts one and trades it with a partner kReach places
 * away, until each lies on its home place. The ring records which skull is on which place, while
 * each skull carries its own position and motion state, so the arrangement changes at once and the
 * models follow in one-second glides. An update steps the skulls first and handles input after
 * that; a settle timer holds back clicks after a move and then checks for the win. The start
 * action must run first, since it binds the objects and records the home places.
 */
#include "src/puzzles/Level_24_MG15.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/puzzles/kit/Tween.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/SharedHelpers.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
constexpr const wchar_t* kKey = L"B24_MG15";
constexpr const wchar_t* kFirstGlow = L"A_cherepMigaet_01";
constexpr const wchar_t* kLiftSound = L"24_Cherep_pripodnimaetsya";
constexpr const wchar_t* kDownSound = L"24_Cherep_opuskaetsya";
constexpr const wchar_t* kTradeSound = L"24_Dva_cherepa_menyayutsya_mestami";
const qelmath::Vec3<float> kLift{0.0f, 0.0f, 50.0f};
constexpr float kAlphaLow = 0.7f;
constexpr float kAlphaHigh = 1.0f;
constexpr float kFlickerSpeed = 7.0f;
// Started just above zero so that the next frame already counts.
constexpr float kSettleStart = 0.00001f;

std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}

int Wrap(int place)
{
    // In C++ the remainder of a negative number is negative, so -2 stays -2 after the first step.
    // Adding kSkulls and taking the remainder again gives kSkulls - 2, a valid place.
    return ((place % CLevel_24_MG15::kSkulls) + CLevel_24_MG15::kSkulls) % CLevel_24_MG15::kSkulls;
}
} // namespace

CLevel_24_MG15::CLevel_24_MG15()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [this] { Skip(); });
    mActions.Add(L"a_start_mg_b24mg15", [this] { mActive = 1; });
    mActions.Add(L"a_stop_mg_b24mg15", [this] { mActive = 0; });
}

void CLevel_24_MG15::BackStart()
{
    std::vector<Point> places(kSkulls);
    for (int k = 0; k < kSkulls; ++k)
    {
        SSkull& s = mSkulls[Index(k)];
        const std::wstring glow = Numbered(L"A_cherepMigaet_%.2d", k + 1);
        SetObjectHook(glow.c_str(), 1);
        s = SSkull{};
        s.glow.Bind(*this, glow.c_str());
        s.stone.Bind(*this, Numbered(L"S_cherepKamenniy_%.2d", k + 1).c_str());
        s.hit.Bind(*this, Numbered(L"TM_MG15cherep%d", k + 1).c_str());
        s.effect.Bind(*this, Numbered(L"A_effectCherep_%.2d", k + 1).c_str());
        // The home place is read from where the glow model stands, so this must happen before
        // Place moves anything below.
        if (const qelgame::CBaseGeometryObject* model = s.glow.Object(*this))
            s.at = model->GetPosition3D();
        places[static_cast<std::size_t>(k)] = s.at;
    }
    // Place j is the home of skull j; every move lands on these copies.
    mRing.Setup(places);
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B24Mg15Completed") != 1)
    {
        // Every skull starts two places ahead of its own.
        std::vector<int> pieces(kSkulls);
        // Place 2 gets skull 0 and place 3 skull 1, while places 0 and 1 wrap round to the last
        // two skulls.
        for (int p = 0; p < kSkulls; ++p)
            pieces[static_cast<std::size_t>(p)] = Wrap(p - 2);
        mRing.SetArrangement(pieces);
    }
    for (int p = 0; p < kSkulls; ++p)
        Place(mSkulls[Index(SkullOn(p))], mRing.SlotPosition(p));
    mActive = 0;
    mSelected = -1;
    mSettle = 0.0f;
    mSettleTime = 0.0f;
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B24MG15IsActiveNow") == 1)
        mActive = 1;
}

void CLevel_24_MG15::Skip()
{
    RegisterCompletedMiniGame(kKey);
    for (int k = 0; k < kSkulls; ++k)
    {
        SSkull& s = mSkulls[Index(k)];
        const Point home = mRing.SlotPosition(k);
        // The exact comparison works because a finished glide lands on the ring's stored position
        // itself. The state is tested too, so a skull that is not at rest is sent home whatever
        // its position.
        if (s.at.x != home.x || s.at.y != home.y || s.at.z != home.z || s.state != EState::Resting)
            MoveTo(s, home);
    }
    std::vector<int> identity(kSkulls);
    for (int k = 0; k < kSkulls; ++k)
        identity[static_cast<std::size_t>(k)] = k;
    mRing.SetArrangement(identity);
    mSelected = -1;
    // The glides take one second, and so does this wait. While the game is active, Input then
    // finds the ring solved and calls Win.
    mSettleTime = 1.0f;
    mSettle = kSettleStart;
}

// Moves the glow, stone, effect and hit area together, so the mouse finds the skull where it is
// drawn, also in mid-glide.
void CLevel_24_MG15::Place(SSkull& s, const Point& p)
{
    s.at = p;
    for (const CEntryRef* ref : {&s.glow, &s.stone, &s.effect})
        if (qelgame::CBaseGeometryObject* object = ref->Object(*this))
            object->SetPosition3D(p);
    if (qelgame::CTriangleObject3D* hit = s.hit.Trigger(*this))
        hit->SetPosition3D(p);
}

// Starts the next half of the hover, alternating above and below the raised point. Measuring from
// that point and not from the current position keeps the random distances from adding up to a
// drift.
void CLevel_24_MG15::NextLeg(SSkull& s)
{
    s.t = 0.0f;
    s.state = EState::Hovering;
    s.from = s.at;
    const float d = 5.0f + 2.0f * RandomFloat();
    if (s.hoverUp)
    {
        s.hoverUp = 0;
        s.to = s.raised + Point{0.0f, 0.0f, d};
    }
    else
    {
        s.hoverUp = 1;
        s.to = s.raised - Point{0.0f, 0.0f, d};
    }
    // The length of the leg in seconds; Step divides the frame time by it, so the progress still
    // runs from 0 to 1.
    s.leg = 0.7f + 0.3f * RandomFloat();
}

void CLevel_24_MG15::Lift(SSkull& s)
{
    s.from = s.at;
    s.raised = s.to = s.at + kLift;
    s.t = 0.0f;
    s.state = EState::Lifting;
    if (auto* effect = s.effect.Get<ParticleEngine::CParticleEffect>(*this))
        effect->Start(1);
}

// Starts from the current position, so a skull caught in the middle of a hover leg glides down
// without a jump.
void CLevel_24_MG15::MoveTo(SSkull& s, const Point& p)
{
    s.to = p;
    s.from = s.at;
    s.t = 0.0f;
    s.state = EState::Moving;
    if (auto* effect = s.effect.Get<ParticleEngine::CParticleEffect>(*this))
        effect->Stop(3);
}

void CLevel_24_MG15::Step(SSkull& s, float dt)
{
    // The brightness creeps towards a random target and draws a new one once it is within 0.05.
    // With alpha 0.7, target 0.9, a frame of 0.01 seconds and a draw of 0.5, the step is 0.2 * 3.5
    // * 0.01 = 0.007.
    if (std::fabs(s.targetAlpha - s.alpha) <= 0.05f)
        s.targetAlpha = kAlphaLow + (kAlphaHigh - kAlphaLow) * RandomFloat();
    else
        s.alpha += (s.targetAlpha - s.alpha) * (kFlickerSpeed * RandomFloat()) * dt;
    if (auto* effect = s.effect.Get<ParticleEngine::CParticleEffect>(*this))
        effect->Update(dt, nullptr);

    switch (s.state)
    {
    case EState::Lifting:
        s.t += dt;
        if (s.t >= 1.0f)
        {
            Place(s, s.to);
            s.raised = s.at;
            NextLeg(s);
        }
        else
            Place(s, s.from + (s.to - s.from) * s.t);
        break;
    case EState::Hovering:
        s.t += dt / s.leg;
        if (s.t >= 1.0f)
        {
            Place(s, s.to);
            NextLeg(s);
        }
        else
            Place(s, s.from + (s.to - s.from) * CosineEase(s.t));
        break;
    case EState::Moving:
        s.t += dt;
        if (s.t >= 1.0f)
        {
            // Exactly on the target: the place's kept position.
            Place(s, s.to);
            s.state = EState::Resting;
        }
        else
            Place(s, s.from + (s.to - s.from) * CosineEase(s.t));
        break;
    case EState::Resting:
        break;
    }
}

bool CLevel_24_MG15::Hit(const SSkull& s, const CPuzzleInput& input) const
{
    // A skull that is rising or gliding ignores the mouse; a resting or hovering one answers.
    if (s.state == EState::Lifting || s.state == EState::Moving)
        return false;
    return input.IsOver(s.hit.Trigger(*this));
}

bool CLevel_24_MG15::AnyInMotion() const
{
    for (const SSkull& s : mSkulls)
        if (s.state == EState::Lifting || s.state == EState::Moving)
            return true;
    return false;
}

void CLevel_24_MG15::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    // Motion, flicker and the settle timer all run below, so they stand still while the game is
    // inactive or there is no cursor.
    if (!mActive || !cursor)
        return;
    for (SSkull& s : mSkulls)
        Step(s, dt);
    CPuzzleInput input(cursor);
    Input(dt, input);
}

void CLevel_24_MG15::Input(float dt, CPuzzleInput& input)
{
    if (mSettle > 0.0f)
    {
        mSettle += dt;
        if (mSettle <= mSettleTime)
            return;
        // A solved ring waits for its last skull to land: the timer and the glides do not end in
        // the same frame.
        if (mRing.IsSolved() && AnyInMotion())
            return;
        // The frame that ends the wait takes no click either; picking starts again with the next
        // one.
        mSettle = 0.0f;
        if (mRing.IsSolved())
            Win();
        return;
    }
    const bool released = input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp);
    if (mSelected < 0)
    {
        // The scan runs in the order of the ring's slot table, which starts at place 4.
        for (int i = 0; i < kSkulls; ++i)
        {
            const int place = Wrap(i + kReach);
            SSkull& s = mSkulls[Index(SkullOn(place))];
            if (!Hit(s, input))
                continue;
            input.ShowUsable();
            if (released)
            {
                CPuzzleSound::Play(kLiftSound);
                Lift(s);
                // The selection holds the place, not the skull. The break keeps one click from
                // lifting a second skull under the cursor.
                mSelected = place;
                break;
            }
        }
        return;
    }

    SSkull& lifted = mSkulls[Index(SkullOn(mSelected))];
    const Point from = mRing.SlotPosition(mSelected);
    if (Hit(lifted, input))
    {
        input.ShowUsable();
        if (released)
        {
            MoveTo(lifted, from);
            mSelected = -1;
            mSettle = kSettleStart;
            CPuzzleSound::Play(kDownSound);
        }
        return;
    }
    // Stepping kSkulls - kReach places forward round the ring is the same as kReach back, so the
    // two candidates lie at equal reach on either side. Skulls on other places do not answer while
    // one is lifted.
    for (int side : {kReach, kSkulls - kReach})
    {
        const int place = Wrap(mSelected + side);
        SSkull& partner = mSkulls[Index(SkullOn(place))];
        if (!Hit(partner, input))
            continue;
        input.ShowUsable();
        if (released)
        {
            CPuzzleSound::Play(kTradeSound);
            MoveTo(lifted, mRing.SlotPosition(place));
            MoveTo(partner, from);
            // Both skulls were looked up through the old arrangement, so the ring is changed only
            // after their glides are set. The selected place is still needed here and is cleared
            // afterwards.
            mRing.TurnNow({mSelected, place});
            mSettle = kSettleStart;
            mSelected = -1;
            mSettleTime = 1.0f;
        }
        return;
    }
}

void CLevel_24_MG15::Win()
{
    // Going inactive stops the updates and hands the glow entries back to the base class for
    // drawing.
    mActive = 0;
    WinMiniGame(kKey, L"a_Back_24_MG15_complete");
}

int CLevel_24_MG15::RenderObjectHook(SBackObject& entry)
{
    if (!mActive)
        return CBaseLevel::RenderObjectHook(entry);
    bool glowEntry = false;
    for (const SSkull& s : mSkulls)
        glowEntry = glowEntry || s.glow.Entry(*this) == &entry;
    if (!glowEntry)
        return CBaseLevel::RenderObjectHook(entry);
    // All glows are drawn together at the first glow's entry. The other glow entries return here,
    // so no skull is drawn twice.
    if (qelcore::StrICmpAscii(entry.NameModel, kFirstGlow) != 0)
        return 0;
    // Resting skulls first, so lifted and moving ones are drawn over them.
    for (const bool resting : {true, false})
        for (SSkull& s : mSkulls)
        {
            if ((s.state == EState::Resting) != resting)
                continue;
            if (auto* glow = s.glow.Get<qelgame::CStaticObject3D>(*this))
            {
                glow->SetAlpha(s.alpha);
                glow->Render();
            }
        }
    return 0;
}
