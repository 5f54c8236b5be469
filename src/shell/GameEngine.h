#pragma once
// The engine calls of the game flow, each a no-op while its engine system or object is missing.

namespace qelgame
{
class CStaticObject3D;
}

// The camera's view and projection matrices on the render system.
void SetCameraTransforms();
void SetWorldIdentity();
void SetDepthTest(int enable);

// A sound list of the sound system; progress runs once per entry, 0 stops the load. False when the
// list does not load.
bool LoadSoundList(const wchar_t* file, int (*progress)());
// The particle emitters; true without a particle-state manager (nothing to load into).
bool LoadEmitters(const wchar_t* file);
void PlaySound(const wchar_t* name, float start, int flag);
void StopSound(const wchar_t* name, float fade);
// mSoundVolume, mMusikVolume and mEffectVolume on the sound channels (0 sounds, 1 music, 2 effects, 3
// full); withVideo also on the video player's.
void ApplyVolumes(bool withVideo);

// The game cursor at the start of a frame: system-cursor mode, default look, visible, position.
void PrepareCursorFrame(int systemCursor);
// The same without touching system-cursor mode (the loading screen).
void PrepareLoadingCursor();
void ShowGameCursor();
void UpdateCursor(float dt);
// The drawn look (or, in system-cursor mode, the tooltip and the looks the OS pointer cannot stand in
// for), and the OS pointer shown where it stands in.
void RenderCursor(int systemCursor);
void ShowSystemCursor(int visible);

void LoadOverlay(qelgame::CStaticObject3D* overlay);
void UnLoadOverlay(qelgame::CStaticObject3D* overlay);
void RenderOverlay(qelgame::CStaticObject3D* overlay);

void UpdateInput();
// The left mouse button went down this frame (after an input update).
bool LeftButtonPressed();
// Dispatches every pending window message; false once the window is gone.
bool PumpAllMessages();
// The application window is active and not minimised.
bool IsApplicationActive();
