/*
 * Slides pattern strips along z until every setting is 0, then runs the completion action. The
 * a_back_start action binds the objects, scrambles the settings and sets mActive, without which
 * UpdatePuzzle does nothing. A released button starts slides through Move, and while a strip
 * slides the update only advances the slides and copies their z to the objects, so buttons and the
 * win test wait until all is at rest. Strips and buttons are hidden as scene entries and drawn
 * from the frame's hook instead.
 */
#include "src/puzzles/Level_35_MG1.h"

#include "engine/base/StringUtil.h"
#include "engine/objects/BaseGeometryObject.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/shell/EngineGlobals.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const wchar_t* kFrame = L"S_Kusok_01";
constexpr const wchar_t* kPressSound = L"35_Nazhimaem_na_knopku_2";
constexpr const wchar_t* kReleaseSound = L"35_Otpuskaem_knopku_2";
// A slide takes 1 / 1.5 s, eased.
constexpr float kSlideTime = 1.0f / 1.5f;

struct SButtonRow
{
    // Completes the names of the button's three looks and its trigger: B_01 gives S_KnopkaB_01,
    // S_SelKnopkaB_01, S_PushKnopkaB_01 and T_KnopkaB_01.
    const wchar_t* suffix;
    // Nonzero turns the strips by +1, zero by -1.
    int up;
    int stripA;
    int stripB;
};
// Strips are counted from 0 here.
constexpr SButtonRow kButtonRows[CLevel_35_MG1::kButtons] = {
    {L"S_01", 1, 0, -1}, {L"B_01", 1, 1, 2},  {L"B_03", 1, 3, 4},  {L"S_03", 1, 5, -1},
    {L"B_02", 0, 0, 1},  {L"S_02", 0, 2, -1}, {L"S_04", 0, 3, -1}, {L"B_04", 0, 4, 5},
};

std::wstring Numbered(const wchar_t* format, int n)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, n);
    return text;
}
} // namespace

CLevel_35_MG1::CLevel_35_MG1()
{
    mActions.Add(L"a_back_start", [this] { BackStart(); });
    mActions.Add(L"a_skip", [this] { Skip(); });
}

void CLevel_35_MG1::BackStart()
{
    mActive = 0;
    SetObjectHook(kFrame, 1);
    CButton::SetGameCore(mGameCore);
    for (int i = 0; i < kStrips; ++i)
    {
        SUzor& s = mStrips[Index(i)];
        const std::wstring name = Numbered(L"S_Uzor_%.2d", i + 1);
        // The strips are placed from the file's placement, so a second start finds the same base.
        ResetEntryTransform(name.c_str());
        s.object.Bind(*this, name.c_str());
        // Drawn three times by the frame's hook only.
        SetEntryVisible(name.c_str(), 0);
        // A strip without an object keeps base 0, but its setting still counts for the win.
        s.base = 0.0f;
        if (qelgame::CBaseGeometryObject* object = s.object.Object(*this))
        {
            object->SetRender2D(0);
            s.base = object->GetPosition3D().z;
        }
        // With four steps the negative start values wrap, so the strips begin at 2, 3, 3, 1, 2 and
        // 1.
        s.setting.Setup(4);
        s.setting.Set(kStartSteps[Index(i)]);
        Pose(s);
    }
    for (int b = 0; b < kButtons; ++b)
    {
        const SButtonRow& row = kButtonRows[b];
        CMyButton& button = mButtons[static_cast<std::size_t>(b)];
        // A new button drops any press or hover left from an earlier start.
        button = CMyButton{};
        const std::wstring normal = std::wstring(L"S_Knopka") + row.suffix;
        const std::wstring hover = std::wstring(L"S_SelKnopka") + row.suffix;
        const std::wstring pressed = std::wstring(L"S_PushKnopka") + row.suffix;
        button.Bind(*this, normal.c_str(), (std::wstring(L"T_Knopka") + row.suffix).c_str(), hover.c_str(),
                    pressed.c_str());
        for (const std::wstring* look : {&normal, &hover, &pressed})
            SetEntryVisible(look->c_str(), 0);
        button.up = row.up;
        button.stripA = row.stripA;
        button.stripB = row.stripB;
    }
    mActive = 1;
}

void CLevel_35_MG1::Skip()
{
    for (SUzor& s : mStrips)
    {
        // A running slide is finished first, so the way home is measured from a settled step; a
        // strip at 3 then goes back three steps in one slide. UpdatePuzzle reports the win once
        // these slides are over.
        s.setting.Finish();
        if (s.setting.Step() != 0)
            s.setting.Turn(-s.setting.Step(), kSlideTime);
    }
}

float CLevel_35_MG1::ZOf(int strip) const
{
    const SUzor& s = mStrips[Index(strip)];
    return s.base + kStep * s.setting.Phase();
}

bool CLevel_35_MG1::IsSliding() const
{
    for (const SUzor& s : mStrips)
        if (s.setting.IsTurning())
            return true;
    return false;
}

void CLevel_35_MG1::Pose(SUzor& s)
{
    // The position is worked out from the base rather than added to the last one, so errors do not
    // build up: base 10 and phase 2.5 give 10 + 77 * 2.5 = 202.5.
    if (qelgame::CBaseGeometryObject* object = s.object.Object(*this))
        object->SetPositionZ3D(s.base + kStep * s.setting.Phase());
}

void CLevel_35_MG1::Move(int strip, int up)
{
    // A button with one strip passes -1 for the second, which is dropped here.
    if (strip >= 0 && strip < kStrips)
        mStrips[Index(strip)].setting.Turn(up ? 1 : -1, kSlideTime);
}

void CLevel_35_MG1::UpdatePuzzle(float dt, qelgame::CMouseCursor* cursor)
{
    if (!mActive)
        return;
    CButton::ResetHover();
    bool sliding = false;
    for (SUzor& s : mStrips)
    {
        if (!s.setting.IsTurning())
            continue;
        s.setting.Update(dt);
        Pose(s);
        sliding = true;
    }
    // The step in which the last strip comes to rest also returns here, so the win test runs one
    // update later.
    if (sliding)
        return;
    bool solved = true;
    for (const SUzor& s : mStrips)
        solved = solved && s.setting.Step() == 0;
    if (solved)
    {
        // Cleared before the action runs, so the next updates return early and the win is not
        // reported again.
        mActive = 0;
        RunSceneAction(L"a_Back_35_MG1_complete");
        return;
    }
    for (CMyButton& button : mButtons)
    {
        button.Update(*this, dt, cursor);
        if (button.IsPressed())
            CPuzzleSound::Play(kPressSound);
        if (button.IsReleased())
        {
            CPuzzleSound::Play(kReleaseSound);
            Move(button.stripA, button.up);
            Move(button.stripB, button.up);
            // One release is handled per update; the buttons after this one are not updated in
            // this step, and the slide just started holds them back in the next.
            return;
        }
    }
}

int CLevel_35_MG1::RenderObjectHook(SBackObject& entry)
{
    if (qelcore::StrICmpAscii(entry.NameModel, kFrame) != 0)
        return CBaseLevel::RenderObjectHook(entry);
    // The pattern repeats, so a copy a period above and below leaves the strip no ends.
    for (const SUzor& s : mStrips)
    {
        qelgame::CBaseGeometryObject* object = s.object.Object(*this);
        if (!object)
            continue;
        const qelmath::Vec3<float> at = object->GetPosition3D();
        object->Render();
        for (const float shift : {-kPeriod, kPeriod})
        {
            // The same object serves for all three copies, so it is moved by 308 (four steps of
            // 77) and put back after each draw.
            object->AddPositionZ3D(shift);
            object->Render();
            object->SetPosition3D(at);
        }
    }
    // The frame is drawn after the strips and the buttons after the frame.
    const int result = CBaseLevel::RenderObjectHook(entry);
    for (CMyButton& button : mButtons)
        button.Render(*this);
    return result;
}
