#pragma once
// Direct3D 9 names and values that the game passes through to the render system. They are our own
// constants with Direct3D's spelling and numbers; the render system maps them onto its device.

#include "engine/base/Result.h"

#include <cstdint>

using D3DCOLOR = std::uint32_t; // ARGB; bytes B, G, R, A in memory

inline constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
inline constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);
inline constexpr HRESULT D3DERR_DEVICENOTRESET = static_cast<HRESULT>(0x88760869u);

// Formats, pools, locks.
inline constexpr int D3DFMT_A8R8G8B8 = 21;
inline constexpr int D3DFMT_X8R8G8B8 = 22;
inline constexpr int D3DPOOL_MANAGED = 1;
inline constexpr std::uint32_t D3DLOCK_NOSYSLOCK = 2048;

struct D3DLOCKED_RECT
{
    int Pitch;
    void* pBits;
};

// Flexible vertex format bits.
inline constexpr std::uint32_t D3DFVF_XYZ = 0x002;
inline constexpr std::uint32_t D3DFVF_NORMAL = 0x010;
inline constexpr std::uint32_t D3DFVF_DIFFUSE = 0x040;
inline constexpr std::uint32_t D3DFVF_TEX1 = 0x100;

// Primitive types.
inline constexpr int D3DPT_POINTLIST = 1;
inline constexpr int D3DPT_LINELIST = 2;
inline constexpr int D3DPT_LINESTRIP = 3;
inline constexpr int D3DPT_TRIANGLELIST = 4;
inline constexpr int D3DPT_TRIANGLESTRIP = 5;
inline constexpr int D3DPT_TRIANGLEFAN = 6;

// Transform slots.
inline constexpr int D3DTS_VIEW = 2;
inline constexpr int D3DTS_PROJECTION = 3;
inline constexpr int D3DTS_TEXTURE0 = 16;
inline constexpr int D3DTS_TEXTURE1 = 17;
inline constexpr int D3DTS_WORLD = 256;

// Render states and blend factors.
inline constexpr int D3DRS_ZENABLE = 7;
inline constexpr int D3DRS_ZWRITEENABLE = 14;
inline constexpr int D3DRS_SRCBLEND = 19;
inline constexpr int D3DRS_DESTBLEND = 20;
inline constexpr int D3DRS_SPECULARENABLE = 29;
inline constexpr int D3DRS_LIGHTING = 137;
inline constexpr int D3DRS_AMBIENT = 139;

inline constexpr int D3DBLEND_ZERO = 1;
inline constexpr int D3DBLEND_ONE = 2;
inline constexpr int D3DBLEND_SRCCOLOR = 3;
inline constexpr int D3DBLEND_INVSRCCOLOR = 4;
inline constexpr int D3DBLEND_SRCALPHA = 5;
inline constexpr int D3DBLEND_INVSRCALPHA = 6;
inline constexpr int D3DBLEND_DESTALPHA = 7;
inline constexpr int D3DBLEND_INVDESTALPHA = 8;
inline constexpr int D3DBLEND_DESTCOLOR = 9;
inline constexpr int D3DBLEND_INVDESTCOLOR = 10;

// Texture stage states.
inline constexpr int D3DTSS_TEXCOORDINDEX = 11;
inline constexpr std::uint32_t D3DTSS_TCI_CAMERASPACEPOSITION = 0x20000;
inline constexpr int D3DTSS_TEXTURETRANSFORMFLAGS = 24;
inline constexpr std::uint32_t D3DTTFF_DISABLE = 0;
inline constexpr std::uint32_t D3DTTFF_COUNT1 = 1;
inline constexpr std::uint32_t D3DTTFF_COUNT2 = 2;

inline constexpr int D3DLIGHT_DIRECTIONAL = 3;

struct D3DCOLORVALUE
{
    float r, g, b, a;
};

// Only Diffuse takes part in drawing; a zeroed material is the game's "empty material".
struct D3DMATERIAL9
{
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power;
};

inline constexpr D3DCOLOR D3DCOLOR_ARGB(unsigned a, unsigned r, unsigned g, unsigned b)
{
    return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}
