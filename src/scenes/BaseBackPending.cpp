// Bodies of the scene operations that later work fills. Each answers the neutral value (nothing
// done, nothing found) so a scene loads, starts and runs its frame before those parts exist.

#include "engine/objects/BaseGeometryObject.h"
#include "src/playerdata/SaveInfoEntry.h"
#include "src/scenes/BaseBack.h"

#include <cstddef>

// ---- Entries: update, draw, run-time settings, alpha fades ----
// Filled by the scene entries work.

void CBaseBack::UpdateObjects(float) {}

void CBaseBack::ApplyBackMatrix() {}

void CBaseBack::RenderObjects(int) {}

void CBaseBack::RenderEntry(SBackObject&, int) {}

int CBaseBack::RenderObjectHook(SBackObject&)
{
    return 0;
}

void CBaseBack::SetObjectHook(const wchar_t*, int) {}

void CBaseBack::SetEntryZEnable(const wchar_t*, int) {}

void CBaseBack::SetEntriesRender2D(int) {}

void CBaseBack::SetEntryRender2D(int, int) {}

void CBaseBack::SetEntryRender2DByName(const wchar_t*, int) {}

int CBaseBack::SetEntriesAlpha(float)
{
    return 0;
}

int CBaseBack::IndexByModelName(const wchar_t* name) const
{
    const auto it = name ? mModelIndex.find(name) : mModelIndex.end();
    return it == mModelIndex.end() ? -1 : it->second;
}

int CBaseBack::IndexByTriangleName(const wchar_t* name) const
{
    const auto it = name ? mTriangleIndex.find(name) : mTriangleIndex.end();
    return it == mTriangleIndex.end() ? -1 : it->second;
}

qelgame::CBaseGeometryObject* CBaseBack::GetPointObject(const wchar_t* name) const
{
    const int index = IndexByModelName(name);
    return index < 0 ? nullptr : mObjects[static_cast<std::size_t>(index)].RenderObject;
}

void CBaseBack::SetEntryVisible(const wchar_t*, int) {}

void CBaseBack::SetEntryUpdate(const wchar_t*, int) {}

void CBaseBack::SetEntryTriVisible(const wchar_t*, int) {}

void CBaseBack::ResetEntryTransform(const wchar_t*) {}

void CBaseBack::StartAlphaFade(int, const wchar_t*) {}

void CBaseBack::UpdateAlphaFades(float, float) {}

// ---- end of Entries: update, draw, run-time settings, alpha fades ----

// ---- Saved object state ----
// Filled by the saved object state work.

SBaseSaveInfo* CBaseBack::GetSaveInfo()
{
    return nullptr;
}

bool CBaseBack::HasSaveInfo()
{
    return false;
}

bool CBaseBack::HasObjectStateByName(const wchar_t*)
{
    return false;
}

bool CBaseBack::HasObjectState(int)
{
    return false;
}

int CBaseBack::SetObjectState(const SSaveInfoEntry&)
{
    return 0;
}

int CBaseBack::SetObjectVisibleByName(const wchar_t*, int)
{
    return 0;
}

int CBaseBack::SetObjectVisible(int, int)
{
    return 0;
}

int CBaseBack::SetObjectPickStateByName(const wchar_t*, int)
{
    return 0;
}

int CBaseBack::SetObjectPickState(int, int)
{
    return 0;
}

int CBaseBack::SaveObjectPositionByName(const wchar_t*)
{
    return 0;
}

int CBaseBack::SetObjectPositionByName(const wchar_t*, const qelmath::Vec3<float>&)
{
    return 0;
}

int CBaseBack::SaveObjectPosition(int)
{
    return 0;
}

int CBaseBack::SetObjectPosition(int, const qelmath::Vec3<float>&)
{
    return 0;
}

int CBaseBack::SetObjectTriVisibleByName(const wchar_t*, int)
{
    return 0;
}

int CBaseBack::SetObjectTriVisible(int, int)
{
    return 0;
}

int CBaseBack::SetObjectUpdateByName(const wchar_t*, int)
{
    return 0;
}

int CBaseBack::SetObjectUpdate(int, int)
{
    return 0;
}

int CBaseBack::SetObjectRender2DByName(const wchar_t*, int)
{
    return 0;
}

int CBaseBack::SetObjectRender2D(int, int)
{
    return 0;
}

int CBaseBack::SetObjectTopRenderByName(const wchar_t*, int)
{
    return 0;
}

int CBaseBack::SetObjectTopRender(int, int)
{
    return 0;
}

int CBaseBack::SetObjectAlwaysPickByName(const wchar_t*, int)
{
    return 0;
}

int CBaseBack::SetObjectAlwaysPick(int, int)
{
    return 0;
}

int CBaseBack::SetObjectIntByName(const wchar_t*, int)
{
    return 0;
}

int CBaseBack::SetObjectInt(int, int)
{
    return 0;
}

int CBaseBack::SetObjectFloatByName(const wchar_t*, float)
{
    return 0;
}

int CBaseBack::SetObjectFloat(int, float)
{
    return 0;
}

bool CBaseBack::GetObjectState(SSaveInfoEntry&)
{
    return false;
}

bool CBaseBack::GetObjectVisibleByName(const wchar_t*, int&)
{
    return false;
}

bool CBaseBack::GetObjectVisible(int, int&)
{
    return false;
}

bool CBaseBack::GetObjectPickStateByName(const wchar_t*, int&)
{
    return false;
}

bool CBaseBack::GetObjectPickState(int, int&)
{
    return false;
}

bool CBaseBack::GetObjectPositionByName(const wchar_t*, qelmath::Vec3<float>&)
{
    return false;
}

bool CBaseBack::GetObjectPosition(int, qelmath::Vec3<float>&)
{
    return false;
}

bool CBaseBack::GetObjectTriVisibleByName(const wchar_t*, int&)
{
    return false;
}

bool CBaseBack::GetObjectTriVisible(int, int&)
{
    return false;
}

bool CBaseBack::GetObjectUpdateByName(const wchar_t*, int&)
{
    return false;
}

bool CBaseBack::GetObjectUpdate(int, int&)
{
    return false;
}

bool CBaseBack::GetObjectRender2DByName(const wchar_t*, int&)
{
    return false;
}

bool CBaseBack::GetObjectRender2D(int, int&)
{
    return false;
}

bool CBaseBack::GetObjectTopRenderByName(const wchar_t*, int&)
{
    return false;
}

bool CBaseBack::GetObjectTopRender(int, int&)
{
    return false;
}

bool CBaseBack::GetObjectAlwaysPickByName(const wchar_t*, int&)
{
    return false;
}

bool CBaseBack::GetObjectAlwaysPick(int, int&)
{
    return false;
}

bool CBaseBack::GetObjectIntByName(const wchar_t*, int&)
{
    return false;
}

bool CBaseBack::GetObjectInt(int, int&)
{
    return false;
}

bool CBaseBack::GetObjectFloatByName(const wchar_t*, float&)
{
    return false;
}

bool CBaseBack::GetObjectFloat(int, float&)
{
    return false;
}

void CBaseBack::RemoveObjectStateByName(const wchar_t*) {}

void CBaseBack::RemoveObjectState(int) {}

void CBaseBack::RemoveSaveInfo() {}

void CBaseBack::UnsetObjectVisibleByName(const wchar_t*) {}

void CBaseBack::UnsetObjectVisible(int) {}

void CBaseBack::UnsetObjectPickStateByName(const wchar_t*) {}

void CBaseBack::UnsetObjectPickState(int) {}

void CBaseBack::UnsetObjectPositionByName(const wchar_t*) {}

void CBaseBack::UnsetObjectPosition(int) {}

void CBaseBack::UnsetObjectTriVisibleByName(const wchar_t*) {}

void CBaseBack::UnsetObjectTriVisible(int) {}

void CBaseBack::UnsetObjectUpdateByName(const wchar_t*) {}

void CBaseBack::UnsetObjectUpdate(int) {}

void CBaseBack::UnsetObjectRender2DByName(const wchar_t*) {}

void CBaseBack::UnsetObjectRender2D(int) {}

void CBaseBack::UnsetObjectTopRenderByName(const wchar_t*) {}

void CBaseBack::UnsetObjectTopRender(int) {}

void CBaseBack::UnsetObjectAlwaysPickByName(const wchar_t*) {}

void CBaseBack::UnsetObjectAlwaysPick(int) {}

void CBaseBack::UnsetObjectIntByName(const wchar_t*) {}

void CBaseBack::UnsetObjectInt(int) {}

void CBaseBack::UnsetObjectFloatByName(const wchar_t*) {}

void CBaseBack::UnsetObjectFloat(int) {}

// ---- end of Saved object state ----

// ---- Object commands by name ----
// Filled by the object commands work.

void CBaseBack::UpdateObjInRegion(const wchar_t*, const wchar_t*, int) {}

void CBaseBack::UpdateObj(const wchar_t*, int) {}

void CBaseBack::Render2DObjInRegion(const wchar_t*, const wchar_t*, int) {}

void CBaseBack::Render2DObj(const wchar_t*, int) {}

void CBaseBack::TopRenderObjInRegion(const wchar_t*, const wchar_t*, int) {}

void CBaseBack::TopRenderObj(const wchar_t*, int) {}

void CBaseBack::VisibleObjInRegion(const wchar_t*, const wchar_t*, int, const wchar_t*, int) {}

void CBaseBack::VisibleObj(const wchar_t*, int, const wchar_t*, int) {}

void CBaseBack::VisibleObjTriInRegion(const wchar_t*, const wchar_t*, int) {}

void CBaseBack::VisibleObjTri(const wchar_t*, int) {}

void CBaseBack::VisibleMaskObjInRegion(const wchar_t*, const wchar_t*, int, const wchar_t*, int, int, int) {}

void CBaseBack::VisibleMaskObj(const wchar_t*, int, const wchar_t*, int, int, int) {}

void CBaseBack::VisibleMaskObjTriInRegion(const wchar_t*, const wchar_t*, int, int, int) {}

void CBaseBack::VisibleMaskObjTri(const wchar_t*, int, int, int) {}

void CBaseBack::VisibleSadanieSimple(const wchar_t*, const wchar_t*, int, const wchar_t*, int) {}

void CBaseBack::VisibleSadanieComplex(const wchar_t*, const wchar_t*, int, const wchar_t*, int) {}

bool CBaseBack::IsUpdateObjInRegion(const wchar_t*, const wchar_t*)
{
    return false;
}

bool CBaseBack::IsUpdateObj(const wchar_t*)
{
    return false;
}

bool CBaseBack::IsVisibleObjInRegion(const wchar_t*, const wchar_t*)
{
    return false;
}

bool CBaseBack::IsVisibleObj(const wchar_t*)
{
    return false;
}

bool CBaseBack::IsVisibleObjTriInRegion(const wchar_t*, const wchar_t*)
{
    return false;
}

bool CBaseBack::IsVisibleObjTri(const wchar_t*)
{
    return false;
}

bool CBaseBack::IsUpdateObjWithRegions(const wchar_t*)
{
    return false;
}

void CBaseBack::UpdateObjWithRegions(const wchar_t*, int) {}

// ---- end of Object commands by name ----

// ---- Later parts of the scene ----

// Filled by the kind groups.
void CBaseBack::InitKindGroups() {}

// Filled by the kind groups.
void CBaseBack::ApplyTaskState(int) {}

// Filled by the kind groups.
void CBaseBack::RestoreSaveInfo() {}

// Filled by the kind groups.
void CBaseBack::ClearAlphaFades() {}

// Filled by the kind groups.
void CBaseBack::ResetSimpleEntry(const std::wstring&, const SSimpleObjectInfo&) {}

// Filled by the kind groups.
void CBaseBack::InitSimpleGroup(CBaseBack::SimpleGroups::value_type&) {}

// Filled by the kind groups.
void CBaseBack::HighlightSimpleObject(const std::wstring&, const SSimpleObjectInfo&, int) {}

// Filled by the kind groups.
void CBaseBack::ApplySimpleGroup(CBaseBack::SimpleGroups::value_type&, int) {}

// Filled by the kind groups.
void CBaseBack::ResetComplexPiece(const std::wstring&, const SKusokInfo&) {}

// Filled by the kind groups.
void CBaseBack::InitComplexGroup(CBaseBack::ComplexGroups::value_type&) {}

// Filled by the kind groups.
void CBaseBack::HighlightComplexPiece(const std::wstring&, const SKusokInfo&) {}

// Filled by the kind groups.
void CBaseBack::ApplyComplexGroup(CBaseBack::ComplexGroups::value_type&, int) {}

// Filled by the action runner and line interpreter.
int CBaseBack::RunActionInRegion(const wchar_t*, const wchar_t*, int, const SActionLine*, int)
{
    return 0;
}

// Filled by the action runner and line interpreter.
int CBaseBack::RunAction(const wchar_t* name, int runType, const SActionLine* query, int mask)
{
    return RunActionE(name, runType, query, mask);
}

// Filled by the action runner and line interpreter.
int CBaseBack::ExecuteActionLine(SActionLine&, int, int)
{
    return 0;
}

// Filled by the action runner and line interpreter.
int CBaseBack::RunActionIf(SActionIf&, SAction&, const wchar_t*, int&, int, const SActionLine*, int)
{
    return 0;
}

// Filled by the action runner and line interpreter.
int CBaseBack::CheckCondition(const SActionCondition&, const SAction&)
{
    return 0;
}

// Filled by the action runner and line interpreter.
int CBaseBack::RunActionIfRef(SActionIf&, SAction&, const wchar_t*, int&, int, const SActionLine*, int)
{
    return 0;
}

// Filled by the action runner and line interpreter.
int CBaseBack::CheckRefCondition(const SActionCondition&, const SAction&)
{
    return 0;
}

// Filled by the action runner and line interpreter.
int CBaseBack::OnAction(const wchar_t*, int)
{
    return 1;
}

// Filled by the action runner and line interpreter.
bool CBaseBack::FindAction(const wchar_t*, SAction*&)
{
    return false;
}

// Filled by the kind groups.
bool CBaseBack::IsComplexPieceOpen(const wchar_t*, const wchar_t*, int)
{
    return false;
}

// Filled by the kind groups.
bool CBaseBack::IsComplexPieceIndex(int)
{
    return false;
}

// Filled by the kind groups.
bool CBaseBack::FindComplexPieceByIndex(int, CBaseBack::ComplexGroups::value_type*&, SComplexObjectInfo*&,
                                        SKusokInfo*&)
{
    return false;
}

// Filled by the kind groups.
bool CBaseBack::HasComplexByName(const wchar_t*, const wchar_t*)
{
    return false;
}

// Filled by the kind groups.
bool CBaseBack::FindComplexByName(const wchar_t*, const wchar_t*, CBaseBack::ComplexGroups::value_type*&,
                                  SComplexObjectInfo*&)
{
    return false;
}

// Filled by the kind groups.
bool CBaseBack::IsSimpleIndex(int)
{
    return false;
}

// Filled by the kind groups.
bool CBaseBack::FindSimpleByIndex(int, CBaseBack::SimpleGroups::value_type*&, SSimpleObjectInfo*&)
{
    return false;
}

// Filled by the kind groups.
bool CBaseBack::HasSimpleByName(const wchar_t*, const wchar_t*)
{
    return false;
}

// Filled by the kind groups.
bool CBaseBack::FindSimpleByName(const wchar_t*, const wchar_t*, CBaseBack::SimpleGroups::value_type*&,
                                 SSimpleObjectInfo*&)
{
    return false;
}

// Filled by picking and the interaction kinds.
int CBaseBack::Hover(int, const wchar_t*, const wchar_t*, const wchar_t*)
{
    return 0;
}

// Filled by picking and the interaction kinds.
int CBaseBack::Click(int, const wchar_t*, const wchar_t*, const wchar_t*)
{
    return 0;
}

// Filled by picking and the interaction kinds.
int CBaseBack::ClickSimple(int, const wchar_t*, const wchar_t*)
{
    return 0;
}

// Filled by picking and the interaction kinds.
int CBaseBack::ClickComplex(int, const wchar_t*, const wchar_t*)
{
    return 0;
}

// Filled by picking and the interaction kinds.
int CBaseBack::TestClick(int, const wchar_t*, const wchar_t*, const wchar_t*, const SActionLine*, int)
{
    return 0;
}

// Filled by picking and the interaction kinds.
int CBaseBack::TestSimpleDel(int, const wchar_t*, const wchar_t*, const SActionLine*, int)
{
    return 0;
}

// Filled by picking and the interaction kinds.
int CBaseBack::TestComplexDel(int, const wchar_t*, const wchar_t*, const SActionLine*, int)
{
    return 0;
}

// Filled by picking and the interaction kinds.
int CBaseBack::HitSimple(int, int)
{
    return 0;
}

// Filled by picking and the interaction kinds.
int CBaseBack::HitComplex(int, int)
{
    return 0;
}

// Filled by picking and the interaction kinds.
int CBaseBack::HitOther(int, int)
{
    return 0;
}

// Filled by picking and the interaction kinds.
int CBaseBack::DispatchPick(int, int, qelgame::CMouseCursor*)
{
    return 0;
}

// Filled by picking and the interaction kinds.
void CBaseBack::SetCursorForKind(const wchar_t*, int) {}

// Filled by picking and the interaction kinds.
void CBaseBack::SetPushCursor(const wchar_t*) {}

// Filled by picking and the interaction kinds.
void CBaseBack::StartOverlayParticle(int, int, int) {}

// Filled by picking and the interaction kinds.
int CBaseBack::UpdateInput(float, qelgame::CMouseCursor*, int)
{
    return 0;
}

// Filled by the event queue.
void CBaseBack::QueueEvent(int, int) {}

// Filled by the event queue.
void CBaseBack::PopEvent(int) {}

// Filled by the event queue.
void CBaseBack::StartEvent(int) {}

// Filled by the event queue.
void CBaseBack::FinishEvent(int) {}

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
void CBaseBack::UpdatePauseEvent(float) {}

// Filled by the event queue.
void CBaseBack::UpdateItemWindow(float, int) {}

// Filled by the event queue.
void CBaseBack::RenderItemWindow() {}

// Filled by the sparkles and glows.
void CBaseBack::AddSparkle(int, int) {}

// Filled by the sparkles and glows.
void CBaseBack::RemoveSparkle(int, int) {}

// Filled by the sparkles and glows.
void CBaseBack::UpdateSparkles(float) {}

// Filled by the sparkles and glows.
void CBaseBack::HoverHook(int) {}

// Filled by the sparkles and glows.
void CBaseBack::AddGlow(int, int) {}

// Filled by the sparkles and glows.
void CBaseBack::HoldGlow(int) {}

// Filled by the sparkles and glows.
void CBaseBack::HoldAllGlows() {}

// Filled by the sparkles and glows.
void CBaseBack::StopGlow(int) {}

// Filled by the sparkles and glows.
void CBaseBack::BlinkGlow(int) {}

// Filled by the sparkles and glows.
void CBaseBack::UpdateGlows(float) {}

// Filled by the sparkles and glows.
int CBaseBack::RenderGlow(qelgame::CBaseGeometryObject*)
{
    return 0;
}

// Filled by the sparkles and glows.
int CBaseBack::SetGlowIntensity(float)
{
    return 0;
}

// Filled by the event queue.
void CBaseBack::UpdateMiniGame(float, qelgame::CMouseCursor*) {}

// Filled by the event queue.
void CBaseBack::RenderMiniGame() {}

// Filled by the event queue.
int CBaseBack::EndMiniGame(const wchar_t*)
{
    return 0;
}

// Filled by the tips and the hint window.
void CBaseBack::ShowTips(const wchar_t*) {}

// Filled by the tips and the hint window.
void CBaseBack::ShowTipsFromTable(const wchar_t*, const wchar_t*, const wchar_t*) {}

// Filled by the tips and the hint window.
void CBaseBack::ShowTipsText(const wchar_t*) {}

// Filled by the tips and the hint window.
void CBaseBack::ShowPredmetTips(const wchar_t*) {}

// Filled by the scene sounds and fades.
void CBaseBack::StartShadeIn(float) {}

// Filled by the scene sounds and fades.
void CBaseBack::StartShadeOut(float) {}

// Filled by the scene sounds and fades.
void CBaseBack::UpdateShade(float) {}

// Filled by the scene sounds and fades.
void CBaseBack::RenderShade() {}

// Filled by the scene sounds and fades.
void CBaseBack::StartScreenFadeIn() {}

// Filled by the scene sounds and fades.
void CBaseBack::StartScreenFadeOut() {}

// Filled by the scene sounds and fades.
void CBaseBack::UpdateScreenFade(float) {}

// Filled by the scene sounds and fades.
void CBaseBack::RenderScreenFade() {}

// Filled by the path groups at run time.
int CBaseBack::StartPathObject(const wchar_t*, const wchar_t*, int)
{
    return 0;
}

// Filled by the path groups at run time.
int CBaseBack::StopPathObject(const wchar_t*, int)
{
    return 0;
}

// Filled by the path groups at run time.
int CBaseBack::FinishPathObjects(int)
{
    return 0;
}

// Filled by the path groups at run time.
void CBaseBack::UpdatePathObjects(float) {}

// Filled by the kind groups.
void CBaseBack::FindObjectsByMask(const wchar_t*, int, int, std::vector<int>&) {}

// Filled by the event queue and the hint window.
void CBaseBack::EndAllEvents() {}

// Filled by the event queue and the hint window.
void CBaseBack::ShowHintOnObject(int, qelgame::CBaseGeometryObject*, int) {}

// Filled by the event queue and the hint window.
bool CBaseBack::AddHintCandidate(const wchar_t*, const wchar_t*, std::vector<int>&, int)
{
    return false;
}

// Filled by the event queue and the hint window.
void CBaseBack::UpdatePendingLines(float) {}

// Filled by the event queue and the hint window.
void CBaseBack::FlushPendingLines() {}

// Filled by the event queue and the hint window.
int CBaseBack::ShowHint(const wchar_t*)
{
    return 1;
}

// Filled by the event queue and the hint window.
void CBaseBack::HideHint(const wchar_t*) {}

// Filled by the event queue and the hint window.
void CBaseBack::CloseHintWindow() {}

// Filled by the event queue and the hint window.
void CBaseBack::UpdateHintWindow(float, qelgame::CMouseCursor*) {}

// Filled by the event queue and the hint window.
void CBaseBack::RenderHintWindow() {}

// Filled by the event queue and the hint window.
bool CBaseBack::IsHintShown()
{
    return false;
}

// Filled by the event queue and the hint window.
bool CBaseBack::IsCursorOverGui(qelgame::CMouseCursor*)
{
    return false;
}

// Filled by the event queue and the hint window.
bool CBaseBack::MatchObjectAction(const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*,
                                  const wchar_t*)
{
    return false;
}

// Filled by the action runner and the kind groups.
int CBaseBack::RunActionEInRegion(const wchar_t*, const wchar_t*, int, const SActionLine*, int)
{
    return 0;
}

// Filled by the action runner and the kind groups.
int CBaseBack::RunActionE(const wchar_t*, int, const SActionLine*, int)
{
    return 0;
}

// Filled by the action runner and the kind groups.
bool CBaseBack::HasAction(const wchar_t*)
{
    return false;
}

// Filled by the action runner and the kind groups.
void CBaseBack::OpenSadanieSimple(const wchar_t*, const wchar_t*, const wchar_t*, int) {}

// Filled by the action runner and the kind groups.
void CBaseBack::OpenSadanieComplex(const wchar_t*, const wchar_t*, const wchar_t*, int) {}

// Filled by the action runner and the kind groups.
void CBaseBack::DeleteSadanieSimple(const wchar_t*, const wchar_t*) {}

// Filled by the action runner and the kind groups.
void CBaseBack::DeleteSadanieComplex(const wchar_t*, const wchar_t*) {}

// Filled by the event queue, the action runner and the kind groups.
bool CBaseBack::IsPendingEmpty()
{
    return false;
}

// Filled by the event queue, the action runner and the kind groups.
void CBaseBack::CollectComplexPieces(const wchar_t*, SSadanieComplex&) {}

// Filled by the event queue, the action runner and the kind groups.
void CBaseBack::DecRegionBeg(const wchar_t*) {}

// Filled by the event queue, the action runner and the kind groups.
void CBaseBack::DecBackBeg() {}

// Filled by the event queue, the action runner and the kind groups.
void CBaseBack::DecRegionEnd(const wchar_t*) {}

// Filled by the event queue, the action runner and the kind groups.
void CBaseBack::DecBackEnd() {}

// Filled by the event queue, the action runner and the kind groups.
bool CBaseBack::QueueItemWindow(const wchar_t*)
{
    return false;
}

// Filled by the event queue, the action runner and the kind groups.
bool CBaseBack::HasComplexWithRegions(const wchar_t*, const wchar_t*)
{
    return false;
}

// Filled by the event queue, the action runner and the kind groups.
int CBaseBack::FillHogList(int)
{
    return 0;
}

// Filled by the event queue, the action runner and the kind groups.
int CBaseBack::CountFindLeft()
{
    return 0;
}

// Filled by the event queue, the action runner and the kind groups.
int CBaseBack::CountPushLeft()
{
    return 0;
}

// Filled by the event queue, the action runner and the kind groups.
int CBaseBack::CountMouseLeft(int)
{
    return 0;
}

// Filled by the event queue, the action runner and the kind groups.
bool CBaseBack::IsEventQueueEmpty()
{
    return false;
}

// Filled by the event queue, the action runner and the kind groups.
int CBaseBack::HasActions()
{
    return 0;
}

// Filled by the event queue, the action runner and the kind groups.
bool CBaseBack::IsReadyForInput()
{
    return false;
}

// Filled by the event queue, the action runner and the kind groups.
bool CBaseBack::DrawCursorItem()
{
    return false;
}

// Filled by the event queue, the action runner and the kind groups.
void CBaseBack::OnCursorItem(const wchar_t*) {}

// Filled by the event queue, the action runner and the kind groups.
void CBaseBack::OnLeave() {}

// Filled by the event queue, the action runner and the kind groups.
void CBaseBack::OnCalculateStepPassed(const wchar_t*) {}

// Filled by the event queue, the action runner and the kind groups.
void CBaseBack::OnCalculateStepUndone(const wchar_t*) {}

// Filled by the scene sounds.
void CBaseBack::UpdateAmbientSounds(float) {}

// Filled by the scene sounds.
void CBaseBack::UpdateMusik(float) {}

// Filled by the scene sounds.
void CBaseBack::UpdateSounds() {}

// Filled by the scene sounds.
void CBaseBack::PlaySound(const wchar_t*, float, float, int) {}

// Filled by the scene sounds.
void CBaseBack::PlayAmbientSound(const wchar_t*, float, float, int, float, float) {}

// Filled by the scene sounds.
void CBaseBack::PlayMusik(const wchar_t*, float, float, int, float, float) {}

// Filled by the scene sounds.
void CBaseBack::StopAllAmbientSounds() {}

// Filled by the scene sounds.
void CBaseBack::StopAllMusik() {}

// Filled by the scene sounds.
void CBaseBack::StopAmbientSound(const wchar_t*, float) {}

// Filled by the scene sounds.
void CBaseBack::StopMusik(const wchar_t*, float) {}

// Filled by the scene sounds.
void CBaseBack::PauseSounds() {}

// Filled by the scene sounds.
void CBaseBack::UnPauseSounds() {}

// Filled by the scene sounds.
void CBaseBack::StopAllSounds() {}

// Filled by the scene sounds.
void CBaseBack::PauseAmbientSounds() {}

// Filled by the scene sounds.
void CBaseBack::UnPauseAmbientSounds() {}

// Filled by the scene sounds.
void CBaseBack::DisableAmbientSounds() {}

// Filled by the scene sounds.
void CBaseBack::DisableMusik() {}

// Filled by the scene sounds.
void CBaseBack::EnableAmbientSounds() {}

// Filled by the scene sounds.
void CBaseBack::EnableMusik() {}

// Filled by the scene sounds.
void CBaseBack::StopAll() {}

// Filled by the scene sounds.
void CBaseBack::PauseVideoObjects() {}

// Filled by the scene sounds.
void CBaseBack::UnPauseVideoObjects() {}

// Filled by the scene sounds.
void CBaseBack::SetGlobalAmbientVolume(const wchar_t*, float) {}

// Filled by the scene sounds.
void CBaseBack::RemoveGlobalAmbientVolume(const wchar_t*) {}

// Filled by the scene sounds.
float CBaseBack::GetGlobalAmbientVolume(const wchar_t*)
{
    return -1.0f;
}

// Filled by the scene sounds.
void CBaseBack::UpdateBackSounds(float) {}
