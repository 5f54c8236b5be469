#pragma once
// Key order of the data model's maps: plain comparison of the keys' UTF-16 code units, so that maps walk
// (and the profile file lists) their entries in the order the file format was defined with. In memory the
// keys are UTF-32, which orders characters above U+FFFF differently from their surrogate pairs.

#include <algorithm>
#include <string>
#include <string_view>

struct Utf16Less
{
    using is_transparent = void;

    bool operator()(std::wstring_view a, std::wstring_view b) const
    {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i)
        {
            if (a[i] != b[i])
                return Rank(a[i]) < Rank(b[i]);
        }
        return a.size() < b.size();
    }

private:
    // Code-unit order: U+0000..U+D7FF, then the surrogate pairs of U+10000.., then U+E000..U+FFFF.
    // Lone surrogates never survive the codecs; they rank between the pairs and U+E000.
    static unsigned long Rank(wchar_t c)
    {
        const auto u = static_cast<unsigned long>(c);
        if (u < 0xD800 || u >= 0x10000)
            return u;
        if (u < 0xE000)
            return 0x110000 + (u - 0xD800);
        return 0x120000 + u;
    }
};
