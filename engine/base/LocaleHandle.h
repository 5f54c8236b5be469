#pragma once
// Process-wide locale objects for the few libc calls whose output would otherwise follow the user's
// locale. Internal to engine/base.

#include <locale.h>

namespace qelcore::detail
{
// The "C" locale; (locale_t)0 only if the C library cannot make one.
locale_t CLocale();
// "C.UTF-8" for Unicode case mapping; (locale_t)0 when the system lacks it (callers fall back to ASCII).
locale_t Utf8Locale();

// Switches the calling thread to the C locale for its lifetime.
class ScopedCLocale
{
  public:
    ScopedCLocale();
    ~ScopedCLocale();
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

  private:
    locale_t mOld = (locale_t)0;
};
} // namespace qelcore::detail
