/*
 * Runs a puzzle in which releasing the button over a ruby turns three chips around a triangle of
 * slots, until mSlots reports the arrangement solved. mSlots knows which chip sits where and how
 * far a turn has come; PlaceChip carries those positions over to the models. An update goes
 * through Input and TurnStep or, in skip mode, through SkipStep; Rays then sets the lit flags from
 * which the anchor's hook draws. While mRotating names a ruby no input is taken, and a skip asked
 * for meanwhile waits in mSkipPending.
 */
#include "src/puzzles/Level_18_MG9.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr const wchar_t* kKey = L"B18_MG9";
constexpr const wchar_t* kAnchor = L"A_PuhLetaet_01";
// Used as bit sets: 63 has all six bits, 12 has 4 and 8. Rays compares them with the ruby's bits
// and the mask of the place.
constexpr int kChipColours[CLevel_18_MG9::kChips] = {63, 12, 24, 48, 33, 3, 6};
// The colour bits each place of a triangle lights.
constexpr int kPlaceMasks[3] = {24, 33, 6};
constexpr float kTurnTime = 0.5f;
constexpr float kGlowSpeed = 0.2f;
constexpr float kGlowMin = 0.7f;
constexpr float kSkipSpeed = 3.0f;
constexpr float kPi = 3.14159265358979f;

std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}

float StartPhase()
{
    return kGlowMin + 0.2f * RandomFloat();
}

// |phase| swings between the minimum and 1.
void Pulse(float& phase, float dt)
{
    // Both jumps keep |phase| continuous: it climbs from 0.7 to 1, jumps to -1, climbs to -0.7 and
    // jumps back to 0.7. The alpha taken from it thus rises for 1.5 seconds and falls for 1.5.
    phase += kGlowSpeed * dt;
    if (phase > 1.0f)
        phase = -1.0f;
    if (phase > -kGlowMin && phase < 0.0f)
        phase = kGlowMin;
}

template <class T> T* As(const CEntryRef& ref, const CBaseBack& scene)
{
    return ref.Get<T>(scene);
}
} // namespace

CLevel_18_MG9::CLevel_18_MG9()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [this] { Skip(); });
    mActions.Add(L"B18_MH9_start",
                 [this]
                 {
                     mGameOn = 1;
                     CPuzzleSound::Play(L"18_Mini-igra_nachalas");
                 });
}

void CLevel_18_MG9::BackStart()
{
    std::vector<Point> homes(kChips);
    for (int k = 0; k < kChips; ++k)
    {
        SChip& c = mChips[Index(k, kChips)];
        c = SChip{};
        const std::wstring model = Numbered(L"A_fishka_%.2d", k + 1);
        const std::wstring glow = Numbered(L"A_zasvetFishka_%.2d", k + 1);
        c.model.Bind(*this, model.c_str());
        c.glow.Bind(*this, glow.c_str());
        c.glowPhase = StartPhase();
        // The home has to be read before the scramble, because PlaceChipsOnSlots overwrites the
        // model's position.
        if (const qelgame::CBaseGeometryObject* object = c.model.Object(*this))
            c.home = object->GetPosition3D();
        c.at = c.home;
        homes[static_cast<std::size_t>(k)] = c.home;
        // Chips, rubies and rays are drawn by the anchor's hook only.
        SetEntryVisible(model.c_str(), 0);
        SetEntryVisible(glow.c_str(), 0);
    }
    mSlots.Setup(homes);
    for (int r = 0; r < kRubies; ++r)
    {
        SRuby& b = mRubies[Index(r, kRubies)];
        b = SRuby{};
        const std::wstring names[] = {Numbered(L"S_rubin_%.2d", r + 1), Numbered(L"S_rubinNajat_%.2d", r + 1),
                                      Numbered(L"A_zasvetRubin_%.2d", r + 1)};
        b.model.Bind(*this, names[0].c_str());
        b.pressedModel.Bind(*this, names[1].c_str());
        b.glow.Bind(*this, names[2].c_str());
        b.hit.Bind(*this, Numbered(L"TM_MG9rubin%d", r + 1).c_str());
        b.glowPhase = StartPhase();
        for (const std::wstring& name : names)
            SetEntryVisible(name.c_str(), 0);
    }
    for (int i = 0; i < kRays; ++i)
    {
        const std::wstring name = Numbered(L"A_luch_%.2d", i + 1);
        mRays[Index(i, kRays)] = SRay{};
        mRays[Index(i, kRays)].model.Bind(*this, name.c_str());
        SetEntryVisible(name.c_str(), 0);
    }
    Reset();
    for (int r : kScramble)
    {
        // The scramble turns each triangle in its stored order and the player turns it the other
        // way, so clicking the rubies of kScramble from last to first brings the chips home.
        const int* t = kTriangles[r];
        mSlots.TurnNow({t[0], t[1], t[2]});
    }
    PlaceChipsOnSlots();
    // Has to follow Reset, which clears mGameOn.
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"find", L"B18_MG9_rubins_insert") == 1)
        mGameOn = 1;
    SetObjectHook(kAnchor, 1);
}

void CLevel_18_MG9::Reset()
{
    for (int k = 0; k < kChips; ++k)
    {
        mChips[Index(k, kChips)].colour = kChipColours[k];
        mChips[Index(k, kChips)].lit = 0;
    }
    for (int r = 0; r < kRubies; ++r)
    {
        SRuby& b = mRubies[Index(r, kRubies)];
        // Even and odd rubies get 21 and 42, which share no bit and together make 63. Each has
        // exactly one bit in every place mask: for 21 these are 16, 1 and 4.
        b.colour = r % 2 == 0 ? 21 : 42;
        b.pressed = 0;
        b.lit = 0;
    }
    mPressedRuby = -1;
    mRotating = -1;
    mGameOn = 0;
    mSkipMode = 0;
    mSkipPending = 0;
    // -1 means that no fade is running; the hook tests for exactly this value.
    mRayFade = -1.0f;
    mSkipPhase = 0;
    mWon = 0;
    mArmed = 0;
}

void CLevel_18_MG9::Skip()
{
    RegisterCompletedMiniGame(kKey);
    // A turn under way is finished first, and TurnStep then switches to skip mode. The skip's
    // animation moves just while mGameOn is set.
    if (mRotating < 0)
    {
        mSkipMode = 1;
        mSkipPhase = 0;
    }
    else
        mSkipPending = 1;
}

void CLevel_18_MG9::PlaceChip(int chip, const Point& p)
{
    SChip& c = mChips[Index(chip, kChips)];
    // The position is kept in the chip as well, since SkipStep takes it as the start of the
    // gathering.
    c.at = p;
    for (const CEntryRef* ref : {&c.model, &c.glow})
        if (qelgame::CBaseGeometryObject* object = ref->Object(*this))
            object->SetPosition3D(p);
}

void CLevel_18_MG9::PlaceChipsOnSlots()
{
    for (int k = 0; k < kChips; ++k)
        PlaceChip(k, mSlots.Position(k));
}

void CLevel_18_MG9::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    if (mGameOn)
    {
        if (mSkipMode)
            SkipStep(dt);
        else
        {
            Input(cursor);
            TurnStep(dt);
        }
        // The skip's end wins by itself.
        if (mGameOn)
        {
            Rays();
            // Rays has just run and is not called again once Win clears mGameOn, so the lit flags
            // of the solved arrangement stay for the hook to draw.
            if (mSlots.IsSolved() && !mSlots.IsTurning() && !mSkipMode)
                Win();
        }
    }
    if (mWon)
        mRayFade = std::max(-1.0f, mRayFade - dt);
    for (SChip& c : mChips)
        Pulse(c.glowPhase, dt);
    for (SRuby& b : mRubies)
        Pulse(b.glowPhase, dt);
}

void CLevel_18_MG9::Input(qelgame::CMouseCursor* cursor)
{
    CPuzzleInput input(cursor);
    if (!input.HasCursor() || mRotating >= 0)
        return;
    if (!mArmed)
    {
        // A button still held from before the start does not press a ruby.
        mArmed = input.IsButton(CPuzzleInput::kLeft, 0) ? 1 : 0;
        return;
    }
    for (int r = 0; r < kRubies; ++r)
    {
        SRuby& b = mRubies[Index(r, kRubies)];
        qelgame::CTriangleObject3D* hit = b.hit.Trigger(*this);
        if (!hit)
            continue;
        b.pressed = 0;
        if (!input.IsOver(hit))
        {
            // Sliding off forgets the press, so coming back with the button held counts as a new
            // one and sounds again.
            if (mPressedRuby == r)
                mPressedRuby = -1;
            continue;
        }
        input.ShowUsable();
        if (input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentDown) ||
            input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kHeld))
        {
            b.pressed = 1;
            if (mPressedRuby != r)
            {
                mPressedRuby = r;
                CPuzzleSound::Play(L"18_Nazhimaem_na_rubin");
            }
        }
        else if (input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp))
        {
            // A release over the ruby is enough to turn it, wherever the press began; mPressedRuby
            // merely keeps the press sound from repeating.
            const int* t = kTriangles[r];
            // The player's turn runs against the scramble's: s0 takes the chip of s1, s1 of s2,
            // s2 of s0.
            if (mSlots.Turn({t[0], t[2], t[1]}, kTurnTime, CTween::EEase::Linear))
            {
                mRotating = r;
                CPuzzleSound::Play(L"18_Otpuskaem_kursor");
            }
            mPressedRuby = -1;
        }
    }
}

void CLevel_18_MG9::TurnStep(float dt)
{
    if (mRotating < 0)
        return;
    const bool ended = mSlots.Update(dt);
    // Done before the test for the end, so the last step of a turn also reaches the models.
    PlaceChipsOnSlots();
    if (!ended)
        return;
    mRotating = -1;
    if (mSkipPending)
    {
        mSkipPending = 0;
        mSkipMode = 1;
        mSkipPhase = 0;
    }
}

void CLevel_18_MG9::SkipStep(float dt)
{
    const Point centre = mChips[0].home;
    switch (mSkipPhase)
    {
    case 0:
        for (SChip& c : mChips)
            c.skipStart = c.at;
        mSkipPhase = 1;
        // From 1.5 pi to 2 pi, sin + 1 grows from 0 to 1, slowly at first: halfway, at 1.75 pi, it
        // is about 0.29. At speed 3 the chips gather in about half a second.
        mSkipAngle = 1.5f * kPi;
        mSkipHold = 0.0f;
        break;
    case 1:
        mSkipAngle += kSkipSpeed * dt;
        if (mSkipAngle < 2.0f * kPi)
        {
            for (int k = 0; k < kChips; ++k)
            {
                const SChip& c = mChips[Index(k, kChips)];
                PlaceChip(k, c.skipStart + (centre - c.skipStart) * (std::sin(mSkipAngle) + 1.0f));
            }
            break;
        }
        {
            std::vector<int> identity(kChips);
            for (int k = 0; k < kChips; ++k)
                identity[static_cast<std::size_t>(k)] = k;
            // The solved order is set while the chips meet at one point, the home of chip 0, so
            // the exchange does not show.
            mSlots.SetArrangement(identity);
        }
        for (int k = 0; k < kChips; ++k)
            PlaceChip(k, centre);
        mSkipPhase = 2;
        break;
    case 2:
        // At speed 3 the limit of 1.5 makes a pause of half a second.
        mSkipHold += kSkipSpeed * dt;
        if (mSkipHold > 1.5f)
            mSkipPhase = 3;
        break;
    default:
        // Runs the angle back from where the gathering left it, so the same curve carries the
        // chips from the centre out to their homes.
        mSkipAngle -= kSkipSpeed * dt;
        if (mSkipAngle > 1.5f * kPi)
        {
            for (int k = 0; k < kChips; ++k)
            {
                const SChip& c = mChips[Index(k, kChips)];
                PlaceChip(k, c.home + (centre - c.home) * (std::sin(mSkipAngle) + 1.0f));
            }
            break;
        }
        mSkipPhase = 0;
        mSkipMode = 0;
        // The last animated step stops short of the end, so the chips are put exactly on their
        // homes here.
        for (int k = 0; k < kChips; ++k)
            PlaceChip(k, mChips[Index(k, kChips)].home);
        Win();
        break;
    }
}

void CLevel_18_MG9::Rays()
{
    for (SRuby& b : mRubies)
        b.lit = 0;
    for (SChip& c : mChips)
        c.lit = 0;
    for (SRay& ray : mRays)
        ray.lit = 0;
    // Leaves with the flags cleared. As the skip ends in Win, which stops further calls, no ray is
    // lit after a skip.
    if (mSkipMode)
        return;
    const std::vector<int>& turning = mSlots.TurningCycle();
    for (int r = 0; r < kRubies; ++r)
        for (int i = 0; i < 3; ++i)
        {
            const int slot = kTriangles[r][i];
            // Slots of a running turn are passed over: a chip in motion lights nothing.
            if (std::find(turning.begin(), turning.end(), slot) != turning.end())
                continue;
            SRuby& b = mRubies[Index(r, kRubies)];
            SChip& c = mChips[Index(mSlots.PieceIn(slot), kChips)];
            // For ruby 0 (21) at place 0 (mask 24) the bit 16 is left: a chip of colour 48 has it
            // and lights up, one of colour 12 does not.
            if ((b.colour & c.colour & kPlaceMasks[i]) != 0)
            {
                b.lit = 1;
                c.lit = 1;
                // Rays are numbered three to a ruby: ruby 2, place 1 is ray 7, whose model is
                // A_luch_08.
                mRays[Index(3 * r + i, kRays)].lit = 1;
            }
        }
}

void CLevel_18_MG9::Win()
{
    mGameOn = 0;
    mWon = 1;
    // Starts the fade from its resting value alone, so one already running is not set back.
    if (mRayFade == -1.0f)
        mRayFade = 0.0f;
    WinMiniGame(kKey, L"B18_MG9_winning");
}

int CLevel_18_MG9::RenderObjectHook(SBackObject& entry)
{
    const int result = CBaseLevel::RenderObjectHook(entry);
    if (qelcore::StrICmpAscii(entry.NameModel, kAnchor) != 0)
        return result;
    const auto drawGlow = [this](const CEntryRef& ref, float phase)
    {
        if (auto* glow = As<qelgame::CStaticObject3D>(ref, *this))
        {
            glow->SetAlpha(std::fabs(phase));
            glow->Render();
        }
    };
    // Before the game starts the rubies are not drawn, though the chips are. The order here puts
    // chips over rubies and rays over both.
    if (mGameOn || mWon)
        for (const SRuby& b : mRubies)
        {
            if (auto* model = As<qelgame::CStaticObject3D>(b.pressed ? b.pressedModel : b.model, *this))
                model->Render();
            if (b.lit)
                drawGlow(b.glow, b.glowPhase);
        }
    for (const SChip& c : mChips)
    {
        if (auto* model = As<qelgame::CStaticObject3D>(c.model, *this))
            model->Render();
        if (c.lit)
            drawGlow(c.glow, c.glowPhase);
    }
    if (mSkipMode)
        return result;
    for (const SRay& ray : mRays)
    {
        if (!ray.lit)
            continue;
        if (auto* model = As<qelgame::CStaticObject3D>(ray.model, *this))
        {
            // After the win the alpha grows from 0 to 1 within a second, being 0.25 after a
            // quarter of it; at -1 the flicker from 0.8 upward takes over again.
            model->SetAlpha(mRayFade != -1.0f ? -mRayFade : 0.8f + 0.2f * RandomFloat());
            model->Render();
        }
    }
    return result;
}
