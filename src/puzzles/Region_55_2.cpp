/*
 * Runs a keypad that collects six digits and compares them with a fixed combination. BackStart
 * binds the keys and display digits, hides their entries and leaves the keys off; scene actions
 * switch them on and tell the puzzle that the code is known. Each frame UpdatePuzzle either lets a
 * blink run out or has HandleKeys poll the keys, which fill mEntered and call Check on enter. The
 * hook on the shadow entry draws the digits and keys from that same state. Places from mCount
 * upwards hold -1, and the code that changes the entry keeps it so.
 */
#include "src/puzzles/Region_55_2.h"

#include "engine/base/StringUtil.h"
#include "engine/core/GameCore.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/platform/InputSystem.h"
#include "src/puzzles/kit/PuzzleSound.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
constexpr const wchar_t* kShadows = L"S_B55TenjKnopki_01";
constexpr const wchar_t* kPress = L"55_Nazhimaem_knopku";
constexpr const wchar_t* kRelease = L"55_Otpuskaem_knopku";
constexpr const wchar_t* kWrong = L"55_Nabrana_kombinatciya_0";
constexpr const wchar_t* kNoCode = L"a_show_text_no_kod_b55";
constexpr const wchar_t* kCompleted = L"a_b55r2_mg_completed";
constexpr float kPi = 3.14159265358979f;

// Leaving out b selects the one-number form, so the format must hold as many numbers as are
// passed, and a real b must not be negative. Place 1 with number 10 gives S_B55Cifra1_10.
std::wstring Numbered(const wchar_t* format, int a, int b = -1)
{
    wchar_t text[64];
    if (b < 0)
        std::swprintf(text, 64, format, a);
    else
        std::swprintf(text, 64, format, a, b);
    return text;
}

// Digits 1..9 use their own number, digit 0 the number 10 (display) or 11 (keys).
int DisplayNumber(int digit)
{
    return digit == 0 ? 10 : digit;
}
// Key numbers 10 and 12 belong to erase and enter, which leaves 11 for the digit 0.
int KeyNumber(int digit)
{
    return digit == 0 ? 11 : digit;
}
} // namespace

void CRegion_55_2::CCustomButton::RenderCustom(const CBaseBack& scene)
{
    Resolve(scene);
    // A pressed key without a pressed look is not drawn.
    RenderLooks(overlayOnHover != 0, false);
}

CRegion_55_2::CRegion_55_2()
{
    mEntered.fill(-1);
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_reset_counter_b55r2",
                 [this]
                 {
                     mKeysActive = 1;
                     ClearEntry();
                     // The reset action is what installs the hook; a_activate_buttons only
                     // switches the keys on.
                     SetObjectHook(kShadows, 1);
                     if (mGameCore && mGameCore->GetInput())
                         mGameCore->GetInput()->ClearAllState();
                 });
    mActions.Add(L"a_start_mg_b55r2", [this] { mCodeKnown = 1; });
    mActions.Add(L"a_activate_buttons", [this] { mKeysActive = 1; });
    // Both names share one handler, so the completion action that Check runs also switches the
    // keys off here.
    for (const wchar_t* name : {L"a_skip", kCompleted})
        mActions.Add(name,
                     [this]
                     {
                         mKeysActive = 0;
                         mCodeKnown = 0;
                     });
}

void CRegion_55_2::BackStart()
{
    CButton::SetGameCore(mGameCore);
    // The keys and the digits are drawn by the shadow entry's hook, never by the object pass.
    for (int k = 0; k < 10; ++k)
    {
        // The array index is the digit itself and only the object name is renumbered: mKeys[0] is
        // S_B55Knopka_11.
        const std::wstring model = Numbered(L"S_B55Knopka_%.2d", KeyNumber(k));
        mKeys[static_cast<std::size_t>(k)].Bind(*this, model.c_str(),
                                                Numbered(L"TM_B55Kn_%.2d", KeyNumber(k)).c_str());
        SetEntryVisible(model.c_str(), 0);
    }
    mEnterKey.Bind(*this, L"S_B55Knopka_12", L"TM_B55Kn_12");
    mEraseKey.Bind(*this, L"S_B55Knopka_10", L"TM_B55Kn_10");
    SetEntryVisible(L"S_B55Knopka_12", 0);
    SetEntryVisible(L"S_B55Knopka_10", 0);
    for (int p = 0; p < kPlaces; ++p)
    {
        for (int d = 0; d < 10; ++d)
        {
            // Each place has a model of its own for each digit, sixty in all, and RenderDigit
            // picks one of them per place.
            const std::wstring model = Numbered(L"S_B55Cifra%d_%.2d", p + 1, DisplayNumber(d));
            mDisplay[static_cast<std::size_t>(p)][static_cast<std::size_t>(d)].Bind(*this, model.c_str());
            SetEntryVisible(model.c_str(), 0);
        }
    }
    mBlink = 0.0f;
    mCount = 0;
    mEntered.fill(-1);
    mKeysActive = 0;
    mCodeKnown = 0;
}

void CRegion_55_2::ClearEntry()
{
    mCount = 0;
    mEntered.fill(-1);
}

void CRegion_55_2::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    if (!mKeysActive)
        return;
    // mBlink is both flag and clock: zero means no blink, and anything above it is the time run so
    // far.
    if (mBlink > 0.0f)
    {
        mBlink += dt;
        if (mBlink > 1.0f)
            mBlink = 0.0f;
        // The frame that ends the blink returns here too, so the keys are read again from the next
        // one.
        return;
    }
    HandleKeys(dt, cursor);
}

void CRegion_55_2::HandleKeys(float dt, qelgame::CMouseCursor* cursor)
{
    CButton::ResetHover();
    for (int k = 0; k < 10; ++k)
    {
        CCustomButton& key = mKeys[static_cast<std::size_t>(k)];
        key.Update(*this, dt, cursor);
        if (key.IsPressed())
        {
            CPuzzleSound::Play(kPress);
            if (!mCodeKnown)
                RunSceneAction(kNoCode);
            // A digit typed into a full row starts a new one: after six digits the seventh clears
            // them all and lands in place 0.
            if (mCount >= kPlaces)
                ClearEntry();
            mEntered[static_cast<std::size_t>(mCount++)] = k;
            // A press ends the frame's key handling, so at most one digit goes in and the keys
            // after it are not updated until the next frame.
            return;
        }
        if (key.IsReleased())
            CPuzzleSound::Play(kRelease);
    }

    mEnterKey.Update(*this, dt, cursor);
    if (mEnterKey.IsPressed())
    {
        CPuzzleSound::Play(kPress);
        if (mCodeKnown)
            Check();
        else
        {
            RunSceneAction(kNoCode);
            CPuzzleSound::Play(kPress);
            // Without the code the row is emptied but not judged, so there is no blink here.
            ClearEntry();
        }
        return;
    }
    if (mEnterKey.IsReleased())
        CPuzzleSound::Play(kRelease);

    mEraseKey.Update(*this, dt, cursor);
    if (mEraseKey.IsPressed())
    {
        CPuzzleSound::Play(kPress);
        // With three digits entered, mCount drops to 2 and place 2 becomes empty again. On an
        // empty row only the key's sound is left.
        if (mCount > 0)
            mEntered[static_cast<std::size_t>(--mCount)] = -1;
    }
    if (mEraseKey.IsReleased())
        CPuzzleSound::Play(kRelease);
}

void CRegion_55_2::Check()
{
    // Empty places hold -1, so a short entry never matches.
    if (mEntered == kCombination)
    {
        RunSceneAction(kCompleted);
        return;
    }
    CPuzzleSound::Play(kWrong);
    ClearEntry();
    // Just above zero, because zero would mean that no blink is running.
    mBlink = 0.001f;
}

void CRegion_55_2::RenderDigit(int place, int digit)
{
    // Also turns away the -1 of an empty place, which would otherwise index outside the array.
    if (place < 0 || place >= kPlaces || digit < 0 || digit > 9)
        return;
    if (auto* model = mDisplay[static_cast<std::size_t>(place)][static_cast<std::size_t>(digit)]
                          .Get<qelgame::CStaticObject3D>(*this))
        model->Render();
}

int CRegion_55_2::RenderObjectHook(SBackObject& entry)
{
    const int result = CBaseRegion::RenderObjectHook(entry);
    if (qelcore::StrICmpAscii(entry.NameModel, kShadows) != 0)
        return result;
    // The cosine has a period of half a second, so the eights show up to 0.125 s, from 0.375 to
    // 0.625 s and again from 0.875 s: three flashes within the one-second blink.
    if (mBlink > 0.0f)
    {
        // Every segment lit in the positive spells of the blink.
        if (std::cos(4.0f * kPi * mBlink) > 0.0f)
            for (int p = 0; p < kPlaces; ++p)
                RenderDigit(p, 8);
    }
    else if (mKeysActive)
    {
        for (int p = 0; p < mCount; ++p)
            RenderDigit(p, mEntered[static_cast<std::size_t>(p)]);
    }
    else
        return result;
    // Reached while blinking or while the keys are on; otherwise the return above leaves the whole
    // keypad undrawn.
    for (CCustomButton& key : mKeys)
        key.RenderCustom(*this);
    mEnterKey.RenderCustom(*this);
    mEraseKey.RenderCustom(*this);
    return result;
}
