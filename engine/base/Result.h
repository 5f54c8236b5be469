#pragma once
// Result conventions shared by the engine and the game: engine Init, Load, ReInit and LoadProperty
// answer a signed status, negative on failure; callers test for a negative value.

#include <cstdint>

using HRESULT = std::int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }
