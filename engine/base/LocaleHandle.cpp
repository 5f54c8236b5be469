/*
 * Makes each locale object once, on first use, and keeps it for the rest of the process, so
 * ScopedCLocale can borrow one without freeing it.
 */
#include "engine/base/LocaleHandle.h"

namespace qelcore::detail
{
locale_t CLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return loc;
}

locale_t Utf8Locale()
{
    static const locale_t loc = []
    {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", (locale_t)0);
        if (!l)
            l = newlocale(LC_CTYPE_MASK, "C.utf8", (locale_t)0);
        return l;
    }();
    return loc;
}

ScopedCLocale::ScopedCLocale()
{
    if (locale_t c = CLocale())
        mOld = uselocale(c);
}

ScopedCLocale::~ScopedCLocale()
{
    // mOld is still zero when the constructor switched nothing.
    if (mOld)
        uselocale(mOld);
}
} // namespace qelcore::detail
