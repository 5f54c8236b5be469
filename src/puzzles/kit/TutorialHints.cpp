/*
 * Places a tutorial message in the hint window and decides which object's actions pass while it is
 * up. Show stores the message name, and IsUp later compares against that name, so the two must be
 * given the same spelling.
 */
#include "src/puzzles/kit/TutorialHints.h"

#include "engine/base/StringUtil.h"
#include "engine/core/GameCore.h"
#include "engine/render/RenderSystem.h"
#include "src/interface/GamePanel.h"
#include "src/interface/HintMenu.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseBack.h"
#include "src/shell/EngineGlobals.h"

#include <algorithm>

namespace
{
// The design height of the graphics area.
constexpr float kGraphicsHeight = 960.0f;
} // namespace

bool CTutorialHints::Show(CHintMenu* window, const wchar_t* message)
{
    // Leaves before the name is stored, so IsUp goes on comparing with the previous message.
    if (!mCurrentProfile.ShowTutorial)
        return false;
    // Stored before the window and the point are looked at, so a message without either still
    // becomes the current one.
    mMessage = message ? message : L"";
    if (!window)
        return true;
    const auto point = std::find_if(mPoints.begin(), mPoints.end(),
                                    [&](const STutorialPoint& p) { return mMessage == p.message; });
    if (point == mPoints.end())
        return true;
    qelmath::Vec3<float> target{point->x, 0.0f, point->z};
    // The item's cell replaces the point's x and z entirely; without a panel the target is the
    // origin.
    if (point->panelItem)
        target = mGamePanel ? mGamePanel->GetPredmetPosition(point->panelItem, 0) : qelmath::Vec3<float>{};
    if (point->fromBottom)
        target.z -= BottomOffset();
    window->Select(mMessage.c_str());
    window->Show(target, 1, 1, 0, 0.0f, 2.0f, point->side, point->vertical);
    return true;
}

bool CTutorialHints::IsUp(CBaseBack& scene, const wchar_t* message) const
{
    return message && mMessage == message && scene.GetFrontEvent() == BACK_EVENT_HINT_WINDOW;
}

int CTutorialHints::Gate(CBaseBack& scene, const wchar_t* action, const STutorialGate& gate, bool& done)
{
    done = false;
    if (!scene.MatchObjectAction(action, gate.cls, gate.kind, gate.name, gate.hit))
        return 0;
    // Reached only for the gate's own object; a gate without a done action never completes the
    // step.
    done = gate.done && action && qelcore::StrICmpAscii(action, gate.done) == 0;
    return 1;
}

float CTutorialHints::BottomOffset()
{
    qelcore::CRenderSystem* render = mGameCore ? mGameCore->GetRender() : mRenderSys;
    if (!render)
        return 0.0f;
    // The height is capped at 960, so the offset is at most (960 - 768) / 2 = 96, and a height of
    // 768 gives 0.
    const float height = render->GetWideKoefY() * render->Get2DHeight();
    return (std::min(height, kGraphicsHeight) - 768.0f) / 2.0f;
}

bool CTutorialHints::IsUndrawnEntry(const SBackObject& entry)
{
    return qelcore::StrICmpAscii(entry.NameModel, L"Model_Name") == 0;
}
