// Bodies of the scene operations that later work fills. Each answers the neutral value (nothing
// done, nothing found) so a scene loads, starts and runs its frame before those parts exist.

#include "engine/objects/BaseGeometryObject.h"
#include "src/playerdata/SaveInfoEntry.h"
#include "src/scenes/BaseBack.h"

#include <cstddef>

// ---- Later parts of the scene ----

// Filled by the kind groups.
void CBaseBack::InitKindGroups() {}

// Filled by the kind groups.
void CBaseBack::ApplyTaskState(int) {}

// Filled by the kind groups.
void CBaseBack::RestoreSaveInfo() {}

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
