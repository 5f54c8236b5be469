/*
 * Puts text and counts into the saved records and takes them back under fixed limits. Fields have
 * a set byte size and may lose their tail with a warning, while lines end at a line feed and are
 * refused instead of cut.
 */
#include "src/playerdata/RecordText.h"

#include "engine/base/Log.h"
#include "engine/base/TextCodec.h"

namespace playerdata
{
void WriteTextField(qelcore::ByteWriter& w, std::size_t nBytes, std::wstring_view text, const wchar_t* what)
{
    if (!w.WriteFixedText(nBytes, text))
    {
        // The log format needs a zero-terminated string, which a view does not promise.
        const std::wstring full(text);
        QEL_LOG_WARNING(L"Saved %s cut to %d characters: \"%s\"", what, static_cast<int>(nBytes / 2 - 1),
                        full.c_str());
    }
}

bool ReadTextField(qelcore::ByteReader& r, std::size_t nBytes, std::wstring& out)
{
    return r.ReadFixedText(nBytes, out);
}

bool ReadCount(qelcore::ByteReader& r, std::size_t minElemBytes, std::int32_t& count)
{
    if (!r.ReadI32(count))
        return false;
    // A negative count becomes an empty list, so the size check below sees 0.
    if (count < 0)
        count = 0;
    return r.CanHold(count, minElemBytes);
}

bool ReadDatLine(qelcore::ByteReader& r, std::wstring& out)
{
    const std::size_t start = r.Position();
    bool sawLf = false;
    if (!r.ReadUtf16Line(kDatLineMaxUnits, out, sawLf))
        return false;
    if (sawLf)
    {
        if (!out.empty() && out.back() == L'\n')
            out.pop_back();
        return true;
    }
    // No line feed: either the data ended (a last line, complete as it stands) or the cap was reached.
    return r.Position() - start < kDatLineMaxUnits * 2;
}

bool WriteDatLine(qelcore::ByteWriter& w, std::wstring_view text)
{
    if (text.find(L'\n') != std::wstring_view::npos)
        return false;
    // Counted in UTF-16 units, as a wchar_t may be wider; 258 units and the line feed fill the 259
    // a read accepts.
    if (qelcore::WideToUtf16(text).size() > kDatLineMaxUnits - 1)
        return false;
    w.WriteUtf16Line(text);
    return true;
}
} // namespace playerdata
