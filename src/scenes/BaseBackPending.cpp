// Bodies of the scene operations that later work fills. Each answers the neutral value (nothing
// done, nothing found) so a scene loads, starts and runs its frame before those parts exist.

#include "engine/objects/BaseGeometryObject.h"
#include "src/playerdata/SaveInfoEntry.h"
#include "src/scenes/BaseBack.h"

#include <cstddef>

// ---- Later parts of the scene ----

// Filled by the zoom camera.
bool CBaseBack::StartCameraMove(const qelmath::Vec3<float>&, float, float, float, int)
{
    return false;
}

// Filled by the zoom camera.
bool CBaseBack::StartCameraMoveToObject(const wchar_t*, float, float, float, int)
{
    return false;
}

// Filled by the zoom camera.
bool CBaseBack::EndCameraMove()
{
    return false;
}

// Filled by the zoom camera.
void CBaseBack::UpdateCamera(float, int) {}

// Filled by the zoom camera.
void CBaseBack::SetCameraPosition(const qelmath::Vec3<float>&) {}

// Filled by the zoom camera.
void CBaseBack::RenderZoomFrame() {}

// Filled by the zoom camera.
void CBaseBack::SetCameraRevealAlpha(float) {}

// Filled by the zoom camera.
void CBaseBack::ApplyCameraMatrix() {}

// Filled by the zoom camera.
int CBaseBack::AddCameraReveal(const wchar_t*, const wchar_t*, const wchar_t*)
{
    return 0;
}

// Filled by the zoom camera.
void CBaseBack::AddCameraRevealObjects(const wchar_t*, int, int) {}

// Filled by the zoom camera.
void CBaseBack::NotifyRevealedComplex() {}

// Filled by the event queue.
void CBaseBack::RenderMiniGame() {}

// Filled by the event queue, the action runner and the kind groups.
int CBaseBack::HasActions()
{
    return 0;
}

// Filled by the event queue, the action runner and the kind groups.
bool CBaseBack::DrawCursorItem()
{
    return false;
}

// Filled by the event queue, the action runner and the kind groups.
void CBaseBack::OnCursorItem(const wchar_t*) {}
