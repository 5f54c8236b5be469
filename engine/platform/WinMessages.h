#pragma once
// The window-message vocabulary the game's window procedure is written against: the handle and
// procedure types, the message numbers, their wParam values and the virtual-key codes, with the
// numeric values of the Windows API so that the procedure runs unchanged. No SDL here: the game and
// the render system include this header without pulling in the window system.

#include <cstdint>

namespace qelcore
{
class CWindowSystem;
// What an HWND points at: the window system that owns the window. Stable for the window system's
// life, also after the SDL window is gone.
struct SWindowHandle
{
    CWindowSystem* owner = nullptr;
};
} // namespace qelcore

using HWND = qelcore::SWindowHandle*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using WNDPROC = LRESULT (*)(HWND, unsigned msg, WPARAM wParam, LPARAM lParam);

// Messages delivered to the window procedure (docs/platform.md lists which SDL event gives which).
inline constexpr unsigned WM_DESTROY = 0x0002;
inline constexpr unsigned WM_SIZE = 0x0005;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_WININICHANGE = 0x001A;
inline constexpr unsigned WM_ACTIVATEAPP = 0x001C;
inline constexpr unsigned WM_NCPAINT = 0x0085;
inline constexpr unsigned WM_SYSCOMMAND = 0x0112;
// Never generated: SDL reports no menu or size-move loops. Defined for the procedure's table.
inline constexpr unsigned WM_ENTERMENULOOP = 0x0211;
inline constexpr unsigned WM_EXITMENULOOP = 0x0212;
inline constexpr unsigned WM_ENTERSIZEMOVE = 0x0231;
inline constexpr unsigned WM_EXITSIZEMOVE = 0x0232;

// wParam of WM_SIZE.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
// wParam of WM_SYSCOMMAND; with lParam VK_RETURN it is Alt+Enter.
inline constexpr WPARAM SC_KEYMENU = 0xF100;

// Virtual-key codes (CInputSystem::IsVKey). Letters and digits are their upper-case ASCII codes.
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F12 = 0x7B;

// lParam of WM_SIZE: the client size packed as the Windows API packs it.
inline constexpr LPARAM MakeSizeLParam(int width, int height)
{
    return static_cast<LPARAM>((static_cast<std::uint32_t>(height & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(width & 0xFFFF));
}
