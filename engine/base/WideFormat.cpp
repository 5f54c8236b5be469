/*
 * Formats wide text printf-style, accepting Windows length prefixes and string conventions beside
 * the standard ones. The four public functions end in FormatInto, which parses each conversion
 * into a Spec and takes its arguments from the list in order. Numbers are built by the narrow
 * snprintf in the C locale; strings and characters are decoded and padded here. All output passes
 * through a Sink, whose limit is the only difference between the bounded and the string-returning
 * calls.
 */
#include "engine/base/WideFormat.h"

#include "engine/base/LocaleHandle.h"
#include "engine/base/TextCodec.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <sys/types.h>

namespace qelcore
{
namespace
{
// Widths and precisions beyond this are clamped: no real format needs them and a stray '*' argument
// must not make us allocate gigabytes.
constexpr int kMaxField = 65536;

// Collects output up to a limit; what passes the limit is dropped, so a bounded call never grows
// beyond its capacity however wide a field is.
class Sink
{
public:
    explicit Sink(std::size_t limit) : mLimit(limit) {}

    void Put(wchar_t c)
    {
        if (mOut.size() < mLimit)
            mOut.push_back(c);
    }
    void Put(std::wstring_view s)
    {
        // mOut never grows past mLimit, which keeps this subtraction from wrapping.
        const std::size_t room = mLimit - mOut.size();
        mOut.append(s.substr(0, s.size() < room ? s.size() : room));
    }
    void PutAscii(std::string_view s)
    {
        for (char c : s)
            Put(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
    void Pad(int n)
    {
        // Testing the limit in the loop lets a wide field stop as soon as the sink is full.
        for (int i = 0; i < n && mOut.size() < mLimit; ++i)
            mOut.push_back(L' ');
    }
    const std::wstring& Text() const { return mOut; }
    std::wstring& Text() { return mOut; }

private:
    std::wstring mOut;
    std::size_t mLimit;
};

enum class ELength
{
    None,
    Char,     // hh
    Short,    // h
    Long,     // l, w
    LongLong, // ll, I64
    Int32,    // I32
    Size,     // z, I
    Max,      // j
    PtrDiff,  // t
    LongDouble
};

// One parsed conversion. A precision of -1 means none was given, which differs from 0: "%.0f"
// drops the decimals, while "%f" prints six.
struct Spec
{
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    int precision = -1;
    ELength length = ELength::None;
    bool narrowHint = false; // h given (narrow string / char)
    bool wideHint = false;   // l or w given
};

// The narrow printf spec for one conversion, flags and '*' for width and precision.
std::string NarrowSpec(const Spec& s, const char* lengthMod, char conv)
{
    std::string f = "%";
    if (s.left)
        f += '-';
    if (s.plus)
        f += '+';
    if (s.space)
        f += ' ';
    if (s.alt)
        f += '#';
    if (s.zero)
        f += '0';
    // Width and precision travel as arguments rather than digits: "%-8.3f" becomes "%-*.*f" with 8
    // and 3, and a width of 0 has no effect.
    f += "*";
    if (s.precision >= 0)
        f += ".*";
    f += lengthMod;
    f += conv;
    return f;
}

// Runs snprintf in the C locale; the built conversion always carries "*" for width and ".*" when a precision
// is set, so the argument list is fixed.
template <typename T> std::string CFormat(const Spec& s, const char* lengthMod, char conv, T value)
{
    const std::string f = NarrowSpec(s, lengthMod, conv);
    // Held over both runs below, so that they agree on the decimal point and on the length.
    detail::ScopedCLocale cLocale;
    char small[128];
    auto run = [&](char* buf, std::size_t size)
    {
        return s.precision >= 0 ? std::snprintf(buf, size, f.c_str(), s.width, s.precision, value)
                                : std::snprintf(buf, size, f.c_str(), s.width, value);
    };
    const int n = run(small, sizeof small);
    if (n < 0)
        return {};
    // snprintf returns the length without the terminating zero, so at most 127 characters fit
    // here. A width of 200 gives n = 200 and a second run into 201 bytes, the last of which is
    // then cut off.
    if (static_cast<std::size_t>(n) < sizeof small)
        return std::string(small, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    run(big.data(), big.size());
    big.resize(static_cast<std::size_t>(n));
    return big;
}

void PutPadded(Sink& out, const Spec& s, std::wstring_view text)
{
    // Padding is always spaces, so a '0' flag has no effect on strings and characters. "ab" in a
    // width of 5 gets three.
    const int pad = s.width > static_cast<int>(text.size()) ? s.width - static_cast<int>(text.size()) : 0;
    if (!s.left)
        out.Pad(pad);
    out.Put(text);
    if (s.left)
        out.Pad(pad);
}

// A narrow string argument (UTF-8). A precision counts characters, and the bytes beyond them are never
// read, so the text need not be terminated within that many characters.
std::wstring NarrowArg(const char* p, int precision)
{
    if (!p)
        return L"(null)";
    std::size_t n = 0;
    if (precision < 0)
    {
        n = std::strlen(p);
    }
    else
    {
        int chars = 0;
        for (; p[n] != '\0'; ++n)
        {
            // Only bytes that begin a character count against the precision, so a sequence is not
            // split: with precision 2, the bytes C3 A9 61 62 give n = 3, two characters.
            const bool continuation = (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80;
            if (!continuation && chars++ == precision)
                break;
        }
    }
    std::wstring w = Utf8ToWide(std::string_view(p, n));
    if (precision >= 0 && w.size() > static_cast<std::size_t>(precision))
        w.resize(static_cast<std::size_t>(precision)); // stray continuation bytes count one each
    return w;
}

std::wstring_view WideArg(const wchar_t* p, int precision)
{
    if (!p)
        return L"(null)";
    std::size_t n = 0;
    // The count is tested before the character is read, so with a precision of 3 an array of three
    // characters needs no terminator. The view returned points into the argument itself.
    while ((precision < 0 || n < static_cast<std::size_t>(precision)) && p[n] != L'\0')
        ++n;
    return std::wstring_view(p, n);
}

// Takes one argument with the type its length modifier names; a wrong type would also upset the
// arguments after it. char and short arrive promoted to int and are narrowed afterwards, so "%hhd"
// of 300 prints 44. The result is widened to long long, which lets the caller format every size
// with "ll".
long long SignedArg(ELength len, va_list& ap)
{
    switch (len)
    {
    case ELength::Char:
        return static_cast<signed char>(va_arg(ap, int));
    case ELength::Short:
        return static_cast<short>(va_arg(ap, int));
    case ELength::Long:
        return va_arg(ap, long);
    case ELength::LongLong:
        return va_arg(ap, long long);
    case ELength::Int32:
        return va_arg(ap, std::int32_t);
    case ELength::Size:
        return va_arg(ap, ssize_t);
    case ELength::Max:
        return static_cast<long long>(va_arg(ap, intmax_t));
    case ELength::PtrDiff:
        return va_arg(ap, ptrdiff_t);
    default:
        return va_arg(ap, int);
    }
}

// Reads as unsigned before widening, so "%x" of an int -1 prints eight f's and not sixteen.
unsigned long long UnsignedArg(ELength len, va_list& ap)
{
    switch (len)
    {
    case ELength::Char:
        return static_cast<unsigned char>(va_arg(ap, unsigned));
    case ELength::Short:
        return static_cast<unsigned short>(va_arg(ap, unsigned));
    case ELength::Long:
        return va_arg(ap, unsigned long);
    case ELength::LongLong:
        return va_arg(ap, unsigned long long);
    case ELength::Int32:
        return va_arg(ap, std::uint32_t);
    case ELength::Size:
        return va_arg(ap, std::size_t);
    case ELength::Max:
        return static_cast<unsigned long long>(va_arg(ap, uintmax_t));
    case ELength::PtrDiff:
        return static_cast<unsigned long long>(va_arg(ap, ptrdiff_t));
    default:
        return va_arg(ap, unsigned);
    }
}

int Clamp(int v)
{
    return v > kMaxField ? kMaxField : v;
}

// Parses the length modifier at p; returns the position after it.
const wchar_t* ParseLength(const wchar_t* p, Spec& s)
{
    // Looking ahead cannot pass the end of the format: p[2] is read only after p[1] has matched a
    // character other than zero.
    switch (*p)
    {
    case L'h':
        // The hint matters to the string and character conversions, the length to the integer
        // ones; the letter after the modifier is not known yet, so both are set.
        s.narrowHint = true;
        if (p[1] == L'h')
        {
            s.length = ELength::Char;
            return p + 2;
        }
        s.length = ELength::Short;
        return p + 1;
    case L'l':
        s.wideHint = true;
        if (p[1] == L'l')
        {
            s.length = ELength::LongLong;
            return p + 2;
        }
        s.length = ELength::Long;
        return p + 1;
    case L'w':
        s.wideHint = true;
        s.length = ELength::Long;
        return p + 1;
    case L'L':
        s.length = ELength::LongDouble;
        return p + 1;
    case L'z':
        s.length = ELength::Size;
        return p + 1;
    case L'j':
        s.length = ELength::Max;
        return p + 1;
    case L't':
        s.length = ELength::PtrDiff;
        return p + 1;
    case L'I':
        // The longer I64 and I32 must be tried before a bare I, which means a size.
        if (p[1] == L'6' && p[2] == L'4')
        {
            s.length = ELength::LongLong;
            return p + 3;
        }
        if (p[1] == L'3' && p[2] == L'2')
        {
            s.length = ELength::Int32;
            return p + 3;
        }
        s.length = ELength::Size;
        return p + 1;
    default:
        return p;
    }
}

void FormatInto(Sink& out, const wchar_t* fmt, va_list& ap)
{
    if (!fmt)
        return;
    const wchar_t* p = fmt;
    while (*p)
    {
        if (*p != L'%')
        {
            out.Put(*p++);
            continue;
        }
        // Remembers the '%' so that an unfinished or unknown conversion can be printed as it
        // stands.
        const wchar_t* start = p++;
        Spec s;
        // Zeros are taken as flags only ahead of the width: "%08d" sets zero and then reads a
        // width of 8, and "%10d" has no zero flag.
        for (;; ++p)
        {
            if (*p == L'-')
                s.left = true;
            else if (*p == L'+')
                s.plus = true;
            else if (*p == L' ')
                s.space = true;
            else if (*p == L'#')
                s.alt = true;
            else if (*p == L'0')
                s.zero = true;
            else
                break;
        }
        if (*p == L'*')
        {
            int w = va_arg(ap, int);
            if (w < 0)
            {
                // A negative '*' width means left alignment with its absolute value. INT_MIN has
                // no positive counterpart, so INT_MAX stands in and is clamped next.
                s.left = true;
                w = w == INT_MIN ? INT_MAX : -w;
            }
            s.width = Clamp(w);
            ++p;
        }
        else
        {
            int w = 0;
            // Clamping after each digit keeps w * 10 far below the int limit, however many digits
            // the format holds.
            for (; *p >= L'0' && *p <= L'9'; ++p)
                w = Clamp(w * 10 + (*p - L'0'));
            s.width = w;
        }
        if (*p == L'.')
        {
            ++p;
            if (*p == L'*')
            {
                const int pr = va_arg(ap, int);
                // A negative '*' precision counts as none given, whereas a '.' without digits
                // means 0.
                s.precision = pr < 0 ? -1 : Clamp(pr);
                ++p;
            }
            else
            {
                int pr = 0;
                for (; *p >= L'0' && *p <= L'9'; ++p)
                    pr = Clamp(pr * 10 + (*p - L'0'));
                s.precision = pr;
            }
        }
        p = ParseLength(p, s);
        const wchar_t conv = *p;
        // The format ended inside a conversion, so p must not move on past the zero; the piece is
        // printed as text.
        if (conv == L'\0')
        {
            out.Put(std::wstring_view(start, static_cast<std::size_t>(p - start)));
            return;
        }
        ++p;
        switch (conv)
        {
        case L'%':
            out.Put(L'%');
            break;
        case L'd':
        case L'i':
            out.PutAscii(CFormat(s, "ll", 'd', SignedArg(s.length, ap)));
            break;
        case L'u':
        case L'x':
        case L'X':
        case L'o':
            out.PutAscii(CFormat(s, "ll", static_cast<char>(conv), UnsignedArg(s.length, ap)));
            break;
        case L'f':
        case L'F':
        case L'e':
        case L'E':
        case L'g':
        case L'G':
        case L'a':
        case L'A':
            if (s.length == ELength::LongDouble)
                out.PutAscii(CFormat(s, "L", static_cast<char>(conv), va_arg(ap, long double)));
            else
                out.PutAscii(CFormat(s, "", static_cast<char>(conv), va_arg(ap, double)));
            break;
        case L'p':
        {
            // Only the width and left alignment are kept, because C leaves the other flags and a
            // precision undefined for %p.
            Spec ps = s;
            ps.precision = -1;
            ps.plus = ps.space = ps.alt = ps.zero = false;
            out.PutAscii(CFormat(ps, "", 'p', va_arg(ap, void*)));
            break;
        }
        case L's':
        case L'S':
        {
            // The Windows wide convention: %s is the string of the format's own width, %S the other.
            const bool narrow = s.narrowHint || (conv == L'S' && !s.wideHint);
            // So %s and %ls take wide text, %S and %hs narrow text. An explicit h, l or w
            // outweighs the case of the letter.
            if (narrow)
                PutPadded(out, s, NarrowArg(va_arg(ap, const char*), s.precision));
            else
                PutPadded(out, s, WideArg(va_arg(ap, const wchar_t*), s.precision));
            break;
        }
        case L'c':
        case L'C':
        {
            const bool narrow = s.narrowHint || (conv == L'C' && !s.wideHint);
            wchar_t c;
            if (narrow)
            {
                const auto b = static_cast<unsigned char>(va_arg(ap, int));
                // A single byte from 0x80 up is no complete UTF-8 character, so it is shown as
                // U+FFFD.
                c = b < 0x80 ? static_cast<wchar_t>(b) : static_cast<wchar_t>(0xFFFD);
            }
            else
            {
                c = static_cast<wchar_t>(va_arg(ap, wint_t));
            }
            // The explicit length of 1 lets a zero character through; it is stored and counted
            // like any other.
            PutPadded(out, s, std::wstring_view(&c, 1));
            break;
        }
        default:
            // Unknown conversions (and %n, which would write through an argument) print as written.
            out.Put(std::wstring_view(start, static_cast<std::size_t>(p - start)));
            break;
        }
    }
}
} // namespace

// Returns the number of characters stored, not the length the full text would have had, as
// vsnprintf does: with cap 4, "%d" of 12345 stores "123" and returns 3. A null fmt gives an empty
// string.
int VFormatWide(wchar_t* buf, std::size_t cap, const wchar_t* fmt, va_list args)
{
    if (!buf || cap == 0)
        return 0;
    Sink out(cap - 1);
    va_list ap;
    // Working on a copy leaves the caller's list where it was. It also gives FormatInto a real
    // va_list to refer to, since a parameter of an array type would have decayed to a pointer.
    va_copy(ap, args);
    FormatInto(out, fmt, ap);
    va_end(ap);
    const std::wstring& text = out.Text();
    text.copy(buf, text.size());
    buf[text.size()] = L'\0';
    return static_cast<int>(text.size());
}

int FormatWide(wchar_t* buf, std::size_t cap, const wchar_t* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const int n = VFormatWide(buf, cap, fmt, ap);
    va_end(ap);
    return n;
}

std::wstring VFormatWideStr(const wchar_t* fmt, va_list args)
{
    // The limit is too large to be reached in practice, so the text comes back whole.
    Sink out(static_cast<std::size_t>(-1) / sizeof(wchar_t) / 2);
    va_list ap;
    va_copy(ap, args);
    FormatInto(out, fmt, ap);
    va_end(ap);
    // Text() yields a reference, so without the move the string would be copied out of the dying
    // sink.
    return std::move(out.Text());
}

std::wstring FormatWideStr(const wchar_t* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::wstring s = VFormatWideStr(fmt, ap);
    va_end(ap);
    return s;
}
} // namespace qelcore
