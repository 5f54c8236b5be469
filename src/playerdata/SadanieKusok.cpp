/*
 * Keeps a piece's text as raw UTF-16 units, converting to and from wide text only in GetText and
 * SetText. Write and Read move all 50 units, including those after the first zero.
 */
#include "src/playerdata/SadanieKusok.h"

#include "engine/base/Log.h"
#include "engine/base/TextCodec.h"

#include <algorithm>

std::wstring SSadanieKusok::GetText() const
{
    const auto end = std::find(Text.begin(), Text.end(), u'\0');
    return qelcore::Utf16ToWide(
        std::u16string_view(Text.data(), static_cast<std::size_t>(end - Text.begin())));
}

void SSadanieKusok::SetText(std::wstring_view text)
{
    const std::u16string units = qelcore::WideToUtf16(text);
    // At most 49 units are kept: a text of 60 is cut to 49, or to 48 if the cut would split a
    // surrogate pair.
    const std::size_t n = qelcore::Utf16CutPoint(units, Text.size() - 1);
    if (n < units.size())
    {
        const std::wstring full(text);
        QEL_LOG_WARNING(L"Piece text cut to %d characters: \"%s\"", static_cast<int>(Text.size() - 1),
                        full.c_str());
    }
    // Clearing first removes the rest of a longer old text and leaves the terminating zero.
    Text.fill(u'\0');
    std::copy_n(units.begin(), n, Text.begin());
}

void SSadanieKusok::Write(qelcore::ByteWriter& w) const
{
    w.WriteI32(Num);
    w.WriteI32(Active);
    w.WriteI32(PanelLine);
    for (char16_t u : Text)
        w.WriteU16(static_cast<std::uint16_t>(u));
}

bool SSadanieKusok::Read(qelcore::ByteReader& r)
{
    // Values go straight into the members, so a short read leaves the piece partly changed.
    if (!r.ReadI32(Num) || !r.ReadI32(Active) || !r.ReadI32(PanelLine))
        return false;
    for (char16_t& u : Text)
    {
        std::uint16_t v = 0;
        if (!r.ReadU16(v))
            return false;
        u = static_cast<char16_t>(v);
    }
    return true;
}
