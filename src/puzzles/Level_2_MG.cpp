/*
 * Moves the coins through three phases chosen in UpdatePuzzle: dragging and gliding, a timed
 * playback after the lever is pulled, and a glide to the goals on a skip. The actions registered
 * in the constructor only set flags and start values; the work follows on later updates. A coin's
 * z is the puzzle's real state: MoveNote writes it, and AtGoal and RunColours read it back from
 * the model. BackStart has to run first, since it binds the models and sets mActive.
 */
#include "src/puzzles/Level_2_MG.h"

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
constexpr const wchar_t* kKey = L"B2_MG";
constexpr const wchar_t* kRelease = L"02_Otpuskaem_notu";
constexpr const wchar_t* kLocked = L"02_Pytaemsya_vzyat";
constexpr const wchar_t* kWon = L"02_Mini-igra_proidena";
// Half the height of a band. The levels lie 50 apart, so neighbouring bands overlap by 8 and leave
// no gap between them.
constexpr float kBand = 29.0f;
constexpr float kGlide = 1.0f / 3.0f;
constexpr float kSkipGlide = 1.0f;
constexpr float kLevelStep = 50.0f;
// The playback: strings at these times, the colours at these, the lever opens at the end.
constexpr std::array<float, CLevel_2_MG::kNotes> kStringTimes = {0.15f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f};
constexpr std::array<float, 3> kColourTimes = {3.5f, 3.9f, 4.3f};
constexpr float kPlaybackEnd = 4.5f;
constexpr float kWinDelay = 1.0f;

std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}

std::wstring Numbered(const wchar_t* format, int a, int b)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, a, b);
    return text;
}

void SetZ(const CBaseBack& scene, const CEntryRef& ref, float z)
{
    if (qelgame::CBaseGeometryObject* o = ref.Object(scene))
        o->SetPositionZ3D(z);
}
} // namespace

// Drops the bound object too, so SetObject has to come after Init. Target and current start equal,
// so the first Update picks a target instead of moving.
void CLevel_2_MG::CSimpleGlare::Init()
{
    mObject.Reset();
    mMinimum = 0.0f;
    mMaximum = 0.5f;
    mTarget = 0.0f;
    mCurrent = 0.0f;
    mSpeed = 3.0f;
}

// Within 0.05 of the target the frame only draws a new one; otherwise the alpha covers the
// fraction speed * r * dt of what is left. From 0.1 toward 0.4 with r = 0.5 and dt = 0.1 the step
// is 0.3 * 3 * 0.5 * 0.1 = 0.045.
void CLevel_2_MG::CSimpleGlare::Update(float dt)
{
    const float r = RandomFloat();
    if (std::fabs(mTarget - mCurrent) <= 0.05f)
        mTarget = mMinimum + (mMaximum - mMinimum) * RandomFloat();
    else
        mCurrent += (mTarget - mCurrent) * mSpeed * r * dt;
}

void CLevel_2_MG::CSimpleGlare::Apply(const CBaseBack& scene) const
{
    if (qelgame::CBaseGeometryObject* o = mObject.Object(scene))
        o->SetAlpha(mCurrent);
}

CLevel_2_MG::CLevel_2_MG()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    // Stops input, glides and playback until a_richag_cpp or a new start clears it; the glows go
    // on flickering.
    mActions.Add(L"del_mouse_B2Dergalka", [this] { mLeverBlocked = true; });
    mActions.Add(L"a_richag_cpp",
                 [this]
                 {
                     mLeverPulled = true;
                     // Playback takes a timer of exactly 0 as its first frame.
                     mTimer = 0.0f;
                     mLeverBlocked = false;
                 });
    mActions.Add(L"a_skip", [this] { Skip(); });
}

// The search runs from the top, so an overlap goes to the upper level: z = -4 is 29 away from 25
// and gives 1, while z = -5 is 30 away and gives 2. A z of -210 is in no band and falls through to
// 5.
int CLevel_2_MG::SnapLevel(float z)
{
    if (z > kLevelZ.front() + kBand)
        return 1;
    for (int k = 0; k < kLevels; ++k)
        if (std::fabs(z - kLevelZ[static_cast<std::size_t>(k)]) <= kBand)
            return k + 1;
    return kLevels;
}

void CLevel_2_MG::BackStart()
{
    SetObjectHook(L"S_Mebel1", 1);
    mActive = true;
    mDragging = false;
    mDragged = -1;
    mDrag.Release();
    mSkipPending = false;
    mSkipGliding = false;
    mLeverPulled = false;
    mLeverBlocked = false;
    mTimer = 0.0f;
    mDone.fill(false);
    for (int i = 0; i < kNotes; ++i)
    {
        const int n = i + 1;
        SNote& note = mNotes[static_cast<std::size_t>(i)];
        // Names count from 1 with two digits, so i = 0 binds S_Moneta1_01.
        note.coin.Bind(*this, Numbered(L"S_Moneta1_%.2d", n).c_str());
        note.lit.Bind(*this, Numbered(L"S_NotaZasvet_%.2d", n).c_str());
        note.glow.Bind(*this, Numbered(L"S_Glow_%.2d", n).c_str());
        note.red.Bind(*this, Numbered(L"S_NotaRed_%.2d", n).c_str());
        note.orange.Bind(*this, Numbered(L"S_NotaOrange_%.2d", n).c_str());
        note.green.Bind(*this, Numbered(L"S_NotaGreen_%.2d", n).c_str());
        note.hit.Bind(*this, Numbered(L"T_Nota_%.2d", n).c_str());
        note.shine.Bind(*this, Numbered(L"A_EffectSvechtnie%.2d", n).c_str());
        note.wave.Bind(*this, Numbered(L"A_EffectVolnu%.2d", n).c_str());
        CSimpleGlare& glare = mGlares[static_cast<std::size_t>(i)];
        glare.Init();
        glare.SetObject(note.glow);
        glare.Apply(*this);
        note.atRest = true;
        note.glide.Set(0.0f);

        qelgame::CBaseGeometryObject* coin = note.coin.Object(*this);
        qelgame::CTriangleObject3D* hit = note.hit.Trigger(*this);
        if (auto* wave = note.wave.Object(*this); wave && hit)
            wave->SetPositionX3D(hit->GetPosition3D().x);
        if (auto* shine = note.shine.Object(*this); shine && coin)
        {
            shine->SetPositionX3D(coin->GetPosition3D().x);
            shine->SetPositionZ3D(coin->GetPosition3D().z);
        }
        // Levels count from 1, hence the - 1: note 1 starts on level 5, at -175, and has its goal
        // on level 3, at -75.
        MoveNote(note, kLevelZ[static_cast<std::size_t>(kStartLevels[static_cast<std::size_t>(i)] - 1)]);
        if (coin)
            note.z = coin->GetPosition3D().z;
        note.goal = kLevelZ[static_cast<std::size_t>(kGoalLevels[static_cast<std::size_t>(i)] - 1)];
        CEntryRef mark;
        mark.Bind(*this, Numbered(L"A_EffectNoti%.2d", n).c_str());
        // The mark takes the coin's x and the goal's height but keeps its own y. MoveNote does not
        // touch it, so it stays at the goal.
        if (auto* m = mark.Object(*this); m && coin)
            m->SetPosition3D({coin->GetPosition3D().x, m->GetPosition3D().y, note.goal});
    }
}

void CLevel_2_MG::Skip()
{
    RegisterCompletedMiniGame(kKey);
    // A note held by the pointer is let go: the skip places every note.
    mDragging = false;
    mDrag.Release();
    // A pull in progress plays out first; Playback starts the glides when it ends.
    if (mLeverPulled)
    {
        mSkipPending = true;
        return;
    }
    // Set even when no coin has to move: SkipGlide then finds no glide running on its next update
    // and goes straight to its action.
    mSkipGliding = true;
    if (GlideToGoals(kSkipGlide))
        CPuzzleSound::Play(kRelease);
}

// Keeps the coin, its coloured models, the shine and the click trigger at one height, so the
// trigger stays with the coin. The wave is left where it is. The stored z serves as the height
// when the coin model is not found.
void CLevel_2_MG::MoveNote(SNote& note, float h)
{
    for (const CEntryRef* ref :
         {&note.coin, &note.lit, &note.glow, &note.red, &note.orange, &note.green, &note.shine})
        SetZ(*this, *ref, h);
    if (qelgame::CTriangleObject3D* hit = note.hit.Trigger(*this))
        hit->SetPositionZ3D(h);
    note.z = h;
}

// Starts from where the coin stands now, so a skip can replace a glide that is still under way.
// Clearing atRest refuses clicks until AdvanceGlides sees the glide end.
void CLevel_2_MG::StartGlide(SNote& note, float h, float duration)
{
    CPuzzleSound::Play(kRelease);
    const qelgame::CBaseGeometryObject* coin = note.coin.Object(*this);
    note.glide.Start(coin ? coin->GetPosition3D().z : 0.0f, h, duration);
    note.atRest = false;
}

bool CLevel_2_MG::GlideToGoals(float duration)
{
    bool any = false;
    for (SNote& note : mNotes)
        if (!AtGoal(note))
        {
            StartGlide(note, note.goal, duration);
            any = true;
        }
    return any;
}

// Still true on the update in which the last glide ends, so SkipGlide reacts one update later.
bool CLevel_2_MG::AdvanceGlides(float dt)
{
    bool any = false;
    for (SNote& note : mNotes)
    {
        if (!note.glide.IsRunning())
            continue;
        any = true;
        MoveNote(note, note.glide.Advance(dt));
        if (note.glide.JustEnded())
            note.atRest = true;
    }
    return any;
}

// The compare is exact. It can be, because goals and snap targets are taken from the same kLevelZ
// table; a coin stopped between levels would never match.
bool CLevel_2_MG::AtGoal(const SNote& note) const
{
    const qelgame::CBaseGeometryObject* coin = note.coin.Object(*this);
    return (coin ? coin->GetPosition3D().z : note.z) == note.goal;
}

void CLevel_2_MG::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    for (CSimpleGlare& glare : mGlares)
    {
        glare.Update(dt);
        glare.Apply(*this);
    }
    if (!mActive || !cursor || mLeverBlocked)
        return;
    if (mSkipGliding)
        SkipGlide(dt);
    else if (!mLeverPulled ||
             std::any_of(mNotes.begin(), mNotes.end(), [](const SNote& n) { return n.glide.IsRunning(); }))
        GlidesAndInput(dt, cursor);
    else
        Playback(dt);
}

void CLevel_2_MG::GlidesAndInput(float dt, qelgame::CMouseCursor* cursor)
{
    AdvanceGlides(dt);
    CPuzzleInput input(cursor);
    if (!mDragging)
    {
        for (int i = 0; i < kNotes; ++i)
        {
            SNote& note = mNotes[static_cast<std::size_t>(i)];
            if (!input.IsOver(note.hit.Trigger(*this)))
                continue;
            if (note.atRest)
                input.ShowUsable();
            if (!input.Clicked())
                continue;
            // False while the coin glides, and also once Playback has found it on its goal; both
            // cases refuse the click with the same sound.
            if (!note.atRest)
            {
                CPuzzleSound::Play(kLocked);
                continue;
            }
            const qelgame::CBaseGeometryObject* coin = note.coin.Object(*this);
            const qelmath::Vec3<float> at = coin ? coin->GetPosition3D() : qelmath::Vec3<float>{0, 0, note.z};
            // The coin runs on its string between the bottom and the top level.
            mDrag.SetSegment({at.x, 0.0f, kLevelZ.back()}, {at.x, 0.0f, kLevelZ.front()});
            mDrag.Grab(input.Point(), at);
            mDragging = true;
            mDragged = i;
            break;
        }
        return;
    }
    input.ShowUsable();
    SNote& note = mNotes[static_cast<std::size_t>(mDragged)];
    // The frame of the release does not follow the pointer, so the snap uses the height of the
    // last drag frame. Let go at -60, a coin is 35 from -25 and 15 from -75, so it glides to level
    // 3.
    if (input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kWentUp))
    {
        mDragging = false;
        mDrag.Release();
        StartGlide(note, kLevelZ[static_cast<std::size_t>(SnapLevel(note.z) - 1)], kGlide);
        return;
    }
    mDrag.Follow(input);
    MoveNote(note, mDrag.Piece().z);
}

// No coin moves while this runs, since dragging and glides are handled in the other phases. The
// choice between win and plain playback made on the first frame therefore holds to the end.
void CLevel_2_MG::Playback(float dt)
{
    bool allRight = true;
    for (SNote& note : mNotes)
    {
        // Clearing atRest with no glide running locks the coin until BackStart, as only a finished
        // glide would set it again.
        if (AtGoal(note))
            note.atRest = false;
        else
            allRight = false;
    }
    if (allRight)
    {
        if (mTimer == 0.0f)
            CPuzzleSound::Play(kWon);
        mTimer += dt;
        if (mTimer >= kWinDelay)
        {
            WinMiniGame(kKey, L"a_Back_2_MG_complete");
            CPuzzleSound::Play(kWon);
            mLeverPulled = false;
            mActive = false;
        }
        return;
    }
    if (mTimer == 0.0f)
    {
        RunSceneAction(L"a_start_molotochegi_from_cpp");
        // The previous pull left its steps marked as done; without this the strings and colours
        // would stay silent on the next one.
        mDone.fill(false);
    }
    for (int i = 0; i < kNotes; ++i)
        if (!mDone[static_cast<std::size_t>(i)] && mTimer >= kStringTimes[static_cast<std::size_t>(i)])
        {
            mDone[static_cast<std::size_t>(i)] = true;
            const SNote& note = mNotes[static_cast<std::size_t>(i)];
            // The sound depends on string and level: note 1 at -175 plays 02_Igraet_struna1_5.
            const std::wstring sound = Numbered(L"02_Igraet_struna%d_%d", i + 1, SnapLevel(note.z));
            CPuzzleSound::Play(sound.c_str());
        }
    mTimer += dt;
    // The colour steps follow the six strings in mDone, at 6 to 8. Each one runs the colour
    // actions of all six notes again.
    for (std::size_t c = 0; c < kColourTimes.size(); ++c)
        if (!mDone[kNotes + c] && mTimer >= kColourTimes[c])
        {
            mDone[kNotes + c] = true;
            RunColours();
        }
    if (mTimer >= kPlaybackEnd)
    {
        RunSceneAction(L"a_open_richag_from_cpp");
        mTimer = 0.0f;
        mLeverPulled = false;
        mLeverBlocked = false;
        // A skip asked for during the playback starts here, once the lever flags are cleared.
        if (mSkipPending)
        {
            mSkipPending = false;
            mSkipGliding = true;
            GlideToGoals(kSkipGlide);
        }
    }
}

// The skip does not win by itself. It runs this action when the coins have arrived, while the win
// is declared in Playback, which needs mLeverPulled.
void CLevel_2_MG::SkipGlide(float dt)
{
    if (AdvanceGlides(dt))
        return;
    mSkipGliding = false;
    RunSceneAction(L"a_richag_for_skip");
}

// With a goal of -75, a coin at -75 is green, at -25 or -125 orange, and at 25 or -175 red. Note 1
// left on its start level thus runs a_nota_01_red.
void CLevel_2_MG::RunColours()
{
    for (int i = 0; i < kNotes; ++i)
    {
        const SNote& note = mNotes[static_cast<std::size_t>(i)];
        const qelgame::CBaseGeometryObject* coin = note.coin.Object(*this);
        const float z = coin ? coin->GetPosition3D().z : note.z;
        const wchar_t* colour = L"red";
        if (note.goal == z)
            colour = L"green";
        else if (note.goal == z + kLevelStep || note.goal == z - kLevelStep)
            colour = L"orange";
        wchar_t name[64];
        std::swprintf(name, 64, L"a_nota_%.2d_%ls", i + 1, colour);
        RunSceneAction(name);
    }
}
