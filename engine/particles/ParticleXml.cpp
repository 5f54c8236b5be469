/*
 * Reads numeric attributes and holds them to a table of ranges keyed by attribute name. The
 * single-number readers pass through InRange, which keeps the value, clamps it or falls back to
 * the default; ParticleList parses with ParseFloatList into a local buffer and accepts or refuses
 * the list as a whole. Range warnings from both go through WarnRange, which names the file taken
 * from the element's document.
 */
#include "engine/particles/ParticleXml.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/base/WideFormat.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"

namespace qelgame
{
namespace
{
struct SParticleRange
{
    const char* name;
    double min;
    double max;
    bool clamp;
};
// Coordinates: a hundred screens of the design area; times: a day.
constexpr double kFar = 100000.0;
constexpr double kDay = 86400.0;
// Live particles stop at 20000 per emitter: a larger rate or burst cannot show.
constexpr double kMaxCount = 20000.0;
// Looked up by name alone, so one entry serves that attribute on every element; a name without an
// entry is not range checked. Rate may reach 200000, ten times the particle limit.
constexpr SParticleRange kRanges[] = {
    {"Rate", 0, kMaxCount * 10, false},
    {"Life", 0, kDay, false},
    {"Speed", -kFar, kFar, false},
    {"Direction", -kFar, kFar, false},
    {"Cone", 0, 360, false},
    {"Gravity", -kFar * 10, kFar * 10, false},
    {"Angle", -36000, 36000, false},
    {"Spin", -36000, 36000, false},
    {"Frames", 1, 1024, true},
    {"FrameRate", 0, 1000, false},
    {"Area", 0, kFar, false},
    {"Duration", 0, kDay, false},
    {"Time", 0, 1, true},
    {"Value", 0, kFar, false}, // a Size key's width (colour keys are read as colours)
    {"Offset", -kFar, kFar, false},
    {"Delay", 0, kDay, false},
    {"Position", -kFar, kFar, false},
    {"Rect", -kFar, kFar, false},
    {"Burst", 0, kMaxCount, false},
    {"Strength", 0, 1000, false},
};

const SParticleRange* FindRange(const char* name)
{
    for (const SParticleRange& r : kRanges)
        if (qelcore::StrICmpAscii(r.name, name) == 0)
            return &r;
    return nullptr;
}

std::wstring FileOf(const TiXmlElement& e)
{
    const TiXmlDocument* doc = e.GetDocument();
    return doc ? doc->GetLogName() : std::wstring(L"(xml)");
}

void WarnRange(const TiXmlElement& e, const char* name, const SParticleRange& r, const wchar_t* used)
{
    QEL_LOG_WARNING(L"%s: %S=\"%s\" of <%S> is out of %g..%g; %s is used.", FileOf(e).c_str(), name,
                    e.AttributeUtf8(name).c_str(), e.Value(), r.min, r.max, used);
}

template <typename T> T InRange(const TiXmlElement& e, const char* name, T v, T def)
{
    const SParticleRange* r = FindRange(name);
    // Both ends are allowed, and a NaN fails the comparisons, so it counts as out of range.
    if (!r || (double(v) >= r->min && double(v) <= r->max))
        return v;
    // Frames 0 becomes 1 and 2000 becomes 1024, while Cone 400, which does not clamp, gives the
    // caller's default.
    const T used = r->clamp ? static_cast<T>(double(v) < r->min ? r->min : r->max) : def;
    WarnRange(e, name, *r, qelcore::FormatWideStr(L"%g", double(used)).c_str());
    return used;
}
} // namespace

float ParticleFloat(const TiXmlElement& e, const char* name, float def)
{
    if (!e.Attributes().FindUpper(name))
        return def;
    return InRange(e, name, e.AttributeFloat(name, def), def);
}

int ParticleInt(const TiXmlElement& e, const char* name, int def)
{
    if (!e.Attributes().FindUpper(name))
        return def;
    return InRange(e, name, e.AttributeInt(name, def), def);
}

int ParticleList(const TiXmlElement& e, const char* name, float* out, int count)
{
    if (!e.Attributes().FindUpper(name))
        return 0;
    // Parsed here first, because a bad number may follow good ones and out must then stay as it
    // was. No more than 8 numbers are read, whatever count says.
    float v[8] = {};
    bool huge = false;
    const int n = ParseFloatList(e.AttributeUtf8(name), v, count < 8 ? count : 8, &huge);
    const SParticleRange* r = FindRange(name);
    bool inRange = !huge;
    // One bad number refuses the whole list: Rect "0 0 10 200000" answers 0. Without an entry in
    // the table only a number beyond a float counts as bad.
    for (int i = 0; inRange && r && i < n; ++i)
        inRange = double(v[i]) >= r->min && double(v[i]) <= r->max;
    if (!inRange)
    {
        if (r)
            WarnRange(e, name, *r, L"the default");
        else
            QEL_LOG_WARNING(L"%s: %S=\"%s\" of <%S> is not a list of finite numbers; the default is used.",
                            FileOf(e).c_str(), name, e.AttributeUtf8(name).c_str(), e.Value());
        return 0;
    }
    for (int i = 0; i < n; ++i)
        out[i] = v[i];
    return n;
}

int ParseFloatList(const std::wstring& text, float* out, int count, bool* outOfRange)
{
    if (outOfRange)
        *outOfRange = false;
    int n = 0;
    std::size_t pos = 0;
    while (n < count && pos < text.size())
    {
        while (pos < text.size() && (text[pos] == L' ' || text[pos] == L'\t'))
            ++pos;
        if (pos >= text.size())
            break;
        std::size_t used = 0;
        float v = 0.0f;
        const qelcore::ENumberParse result =
            qelcore::ParseFloatChecked(std::wstring_view(text).substr(pos), v, &used);
        // Numbers before the bad one stay in out and are counted: "1 1e999 3" answers 1 with
        // outOfRange set, and leaves the caller to drop the list.
        if (result == qelcore::ENumberParse::OutOfRange && outOfRange)
            *outOfRange = true;
        if (result != qelcore::ENumberParse::Ok)
            break;
        out[n++] = v;
        pos += used;
    }
    return n;
}
} // namespace qelgame
