/*
 * Runs a puzzle in which buttons turn rings of symbols. A slot map holds the arrangement and the
 * running turn; each update advances it, copies its positions to the models, works out the glow,
 * reads the buttons and last tests for the win. The skip only rewrites the arrangement and leaves
 * the win to that same test. Buttons react only after mStarted is set, by an action or by the
 * profile. Buttons and symbols are both drawn from the background's hook.
 */
#include "src/puzzles/Level_55_MG7.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleInput.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/EngineGlobals.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr const wchar_t* kKey = L"B55_MG7";
constexpr const wchar_t* kBackground = L"WS_MG7Back55";
constexpr const wchar_t* kSymbolNames[CLevel_55_MG7::kSymbols] = {L"S_Oblako", L"S_Ship",  L"S_Delfin",
                                                                  L"S_Lodka",  L"S_Palma", L"S_Chayka"};
constexpr float kTurnTime = 0.5f;
constexpr float kHomeGlowSpeed = 4.0f;
constexpr float kNear = 0.1f;

std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}
} // namespace

CLevel_55_MG7::CLevel_55_MG7()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [this] { Skip(); });
    mActions.Add(L"a_b55_mg7_start_mg", [this] { mStarted = 1; });
    mActions.Add(L"a_b55_mg7_stop_render_symbols", [this] { mSymbolsHidden = 1; });
}

void CLevel_55_MG7::BackStart()
{
    SetObjectHook(kBackground, 1);
    for (int s = 0; s < kSymbols; ++s)
    {
        SSymbol& symbol = mSymbols[Index(s, kSymbols)];
        symbol = SSymbol{};
        symbol.object.Bind(*this, kSymbolNames[s]);
        // The symbols and buttons are drawn by the background's hook only.
        SetEntryVisible(kSymbolNames[s], 0);
    }
    for (int b = 0; b < kButtons; ++b)
    {
        SKnopka& button = mButtons[Index(b, kButtons)];
        button = SKnopka{};
        // Only the three drawn parts are listed, since the loop below hides them; the hit model is
        // not touched by it. Part names have two digits and the hit model's has none to spare:
        // button 0 uses S_Knopka_01 and TM_B55Knopka1.
        const std::wstring parts[] = {Numbered(L"S_KnopkaDown_%.2d", b + 1),
                                      Numbered(L"S_Knopka_%.2d", b + 1),
                                      Numbered(L"S_KnopkaSel_%.2d", b + 1)};
        button.partDown.Bind(*this, parts[0].c_str());
        button.partUp.Bind(*this, parts[1].c_str());
        button.partSel.Bind(*this, parts[2].c_str());
        button.trigger.Bind(*this, Numbered(L"TM_B55Knopka%d", b + 1).c_str());
        for (const std::wstring& name : parts)
            SetEntryVisible(name.c_str(), 0);
    }
    std::vector<Point> points;
    // The table holds x and z only. The 0 for y never reaches a model, because PlaceSymbols writes
    // just the other two and keeps the scene's height.
    for (const auto& p : kPoints)
        points.push_back({p[0], 0.0f, p[1]});
    mPoints.Setup(points);
    // The map knows pieces, not symbols: a symbol's piece number is its home point, so the puzzle
    // is solved when point p holds piece p. Both tables must name each point once; a repeated
    // start point would overwrite one piece and leave another point with the initial 0.
    std::vector<int> pieces(kSymbols);
    for (int s = 0; s < kSymbols; ++s)
        pieces[Index(kStart[s], kSymbols)] = kHome[s];
    mPoints.SetArrangement(pieces);
    mStarted = 0;
    mSymbolsHidden = 0;
    mSkipped = 0;
    mSolved = 0;
    PlaceSymbols();
    if (mCurrentProfile.LogicInfo.GetSimpleState(L"push", L"B55Knopka") == 3)
        mStarted = 1;
}

void CLevel_55_MG7::Skip()
{
    if (mSkipped)
        return;
    // The win is not run here. The next update finds the map solved and runs it there, even if the
    // game was never started.
    mSkipped = 1;
    // A running turn ends where it is bound; then every symbol stands at home.
    mPoints.Finish();
    std::vector<int> home(kSymbols);
    for (int p = 0; p < kSymbols; ++p)
        home[Index(p, kSymbols)] = p;
    mPoints.SetArrangement(home);
    for (SSymbol& symbol : mSymbols)
        symbol.glow = 0.0f;
    PlaceSymbols();
}

void CLevel_55_MG7::PlaceSymbols()
{
    for (int s = 0; s < kSymbols; ++s)
        if (qelgame::CBaseGeometryObject* object = mSymbols[Index(s, kSymbols)].object.Object(*this))
        {
            const Point at = SymbolPosition(s);
            object->SetPositionX3D(at.x);
            object->SetPositionZ3D(at.z);
        }
}

void CLevel_55_MG7::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    mPoints.Update(dt);
    PlaceSymbols();
    for (int s = 0; s < kSymbols; ++s)
    {
        const Point at = SymbolPosition(s);
        const int home = kHome[s];
        const float dx = at.x - kPoints[home][0], dz = at.z - kPoints[home][1];
        // Squared distances save the root. A symbol merely crossing its home during a turn glows
        // for that moment too.
        const bool near = dx * dx + dz * dz < kNear * kNear;
        float& glow = mSymbols[Index(s, kSymbols)].glow;
        // A full rise or fall takes a quarter of a second. After the win the glow fades although
        // the symbols are at home.
        glow = Clamp01(glow + (near && !mSolved ? kHomeGlowSpeed : -kHomeGlowSpeed) * dt);
    }

    if (!mSolved && !mSkipped)
    {
        CPuzzleInput input(cursor);
        // UpdateButton has to stand first in the condition below. It also keeps the button's
        // state, glow and sounds, which would freeze during a turn if IsTurning were asked before
        // it.
        for (int r = 0; r < kRings; ++r)
        {
            // A press while a symbol moves is spent; one turn at a time (the slot map refuses a second).
            if (UpdateButton(mButtons[Index(kRingButton[r], kButtons)], dt, input) && !mPoints.IsTurning())
            {
                const int* p = kRingPoints[r];
                // Handing over the last two points in exchanged order reverses the cycle: a, b, c
                // goes in as a, c, b.
                mPoints.Turn({p[0], p[2], p[1]}, kTurnTime, CTween::EEase::Linear);
            }
        }
    }

    // Waiting for the turn to end lets the last symbols reach their points before the win action
    // runs.
    if (!mSolved && mPoints.IsSolved() && !mPoints.IsTurning())
    {
        mSolved = 1;
        WinMiniGame(kKey, L"a_Back_55_MG7_complete");
    }
}

// Returns true only in the frame the button goes down. On a press wasUp is 1 and up is 0, so it is
// true; while held both are 0; on release up is 1 again, which plays the release sound. Since up
// is set to 1 anew each frame, moving off a held button releases it, and moving onto one with the
// mouse button held presses it without the click sound.
bool CLevel_55_MG7::UpdateButton(SKnopka& button, float dt, CPuzzleInput& input)
{
    button.hover = 0;
    button.wasUp = button.up;
    button.up = 1;
    if (mStarted && input.HasCursor() && input.IsOver(button.trigger.Trigger(*this)))
    {
        button.hover = 1;
        input.ShowUsable();
        const bool clicked = input.Clicked();
        if (clicked || input.IsButton(CPuzzleInput::kLeft, CPuzzleInput::kHeld))
            button.up = 0;
        if (clicked)
            CPuzzleSound::Play(L"55_Nazhimaem_na_knopku");
    }
    button.glow = Clamp01(button.glow + (button.hover ? button.glowSpeed : -button.glowSpeed) * dt);
    if (!button.wasUp && button.up)
        CPuzzleSound::Play(L"55_Otpuskaem_nazhatuyu_knopku");
    return button.wasUp && !button.up;
}

void CLevel_55_MG7::DrawButton(const SKnopka& button)
{
    if (!button.up)
    {
        if (auto* down = button.partDown.Get<qelgame::CStaticObject3D>(*this))
            down->Render();
        return;
    }
    // The selected picture is laid over the raised one with the glow as its alpha. Without that
    // model the raised one is brightened instead, at half the glow.
    auto* up = button.partUp.Get<qelgame::CStaticObject3D>(*this);
    if (up)
        up->Render();
    if (auto* sel = button.partSel.Get<qelgame::CStaticObject3D>(*this))
    {
        sel->SetAlpha(button.glow);
        sel->Render();
    }
    else if (up)
        up->RenderAsOverlay(button.glow * 0.5f);
}

void CLevel_55_MG7::DrawSymbol(const SSymbol& symbol)
{
    auto* object = symbol.object.Get<qelgame::CStaticObject3D>(*this);
    if (!object)
        return;
    object->Render();
    if (symbol.glow > 0.0f)
        object->RenderAsOverlay(symbol.glow * 0.7f);
}

int CLevel_55_MG7::RenderObjectHook(SBackObject& entry)
{
    const int result = CBaseLevel::RenderObjectHook(entry);
    if (qelcore::StrICmpAscii(entry.NameModel, kBackground) != 0)
        return result;
    // One button stays undrawn until the game has started. Symbols come after the buttons, so they
    // are drawn over them.
    for (int b = 0; b < kButtons; ++b)
        if (b != kPlacedButton || mStarted)
            DrawButton(mButtons[Index(b, kButtons)]);
    if (!mSymbolsHidden)
        for (const SSymbol& symbol : mSymbols)
            DrawSymbol(symbol);
    return result;
}
