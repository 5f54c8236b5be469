/*
 * Turns one Emiter XML element into a template and evaluates the template's curves over a
 * particle's life. FromElement starts from the defaults, refuses an element without a name or a
 * life above 0, and ends by sorting the size and colour keys by time. SizeAt and ColourAt depend
 * on that order: both ask Bracket for the two keys around a life fraction and a weight, then blend
 * the values. SParticleRange::Pick draws from the shared EngineRand sequence, so a draw here
 * shifts what later callers get.
 */
#include "engine/particles/EmiterTemplate.h"

#include "engine/base/GameRand.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/particles/ParticleXml.h"
#include "engine/xml/TiXmlElement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qelgame
{
namespace
{
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kDefaultSize = 8.0f;

// Takes one number or two in either order: "5 2" gives {2, 5} and "3" gives {3, 3}. unit scales
// only what was read; def is returned as it stands and must already be in the target unit.
SParticleRange ReadRange(const TiXmlElement& e, const char* name, SParticleRange def, float unit = 1.0f)
{
    float v[2];
    int n = ParticleList(e, name, v, 2);
    if (n == 0)
        return def;
    if (n == 1)
        v[1] = v[0];
    return {std::min(v[0], v[1]) * unit, std::max(v[0], v[1]) * unit};
}

// def is used whole when nothing was read; it is never mixed in component by component.
qelmath::Vec3<float> ReadVec3(const TiXmlElement& e, const char* name, qelmath::Vec3<float> def)
{
    float v[3] = {0.0f, 0.0f, 0.0f};
    if (ParticleList(e, name, v, 3) == 0)
        return def;
    return {v[0], v[1], v[2]};
}

template <typename T> void SortKeys(std::vector<SEmiterTemplate::SKey<T>>& keys)
{
    // Stable, so keys that share a time stay in file order. Two keys at 0.5 make a hard step
    // there: fractions just below 0.5 approach the first key, and 0.5 itself takes the second.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
}

// The two keys around f and the weight of the second; keys are sorted and not empty.
template <typename T>
void Bracket(const std::vector<SEmiterTemplate::SKey<T>>& keys, float f, const T*& a, const T*& b, float& w)
{
    if (f <= keys.front().time)
    {
        a = b = &keys.front().value;
        w = 0.0f;
        return;
    }
    for (std::size_t i = 1; i < keys.size(); ++i)
    {
        if (f < keys[i].time)
        {
            float span = keys[i].time - keys[i - 1].time;
            a = &keys[i - 1].value;
            b = &keys[i].value;
            // With keys at 0.2 and 0.6, f = 0.3 gives (0.3 - 0.2) / 0.4 = 0.25, a quarter of the
            // way to the second value.
            w = span > 0.0f ? (f - keys[i - 1].time) / span : 1.0f;
            return;
        }
    }
    a = b = &keys.back().value;
    w = 0.0f;
}
} // namespace

float SParticleRange::Pick() const
{
    if (max <= min)
        return min;
    return min + (max - min) * (static_cast<float>(qelcore::EngineRand()) / qelcore::GAME_RAND_MAX);
}

float SEmiterTemplate::SizeAt(float f) const
{
    if (size.empty())
        return kDefaultSize;
    const float *a, *b;
    float w;
    Bracket(size, f, a, b, w);
    return *a + (*b - *a) * w;
}

std::uint32_t SEmiterTemplate::ColourAt(float f) const
{
    if (colour.empty())
        return 0xFFFFFFFFu;
    const std::uint32_t *a, *b;
    float w;
    Bracket(colour, f, a, b, w);
    // Weight 0 also covers fractions outside the keys, where both pointers name the same key; the
    // stored colour then needs no blending.
    if (w <= 0.0f)
        return *a;
    std::uint32_t out = 0;
    // The bytes are blended one by one, because interpolating the packed number would carry from
    // one channel into the next. From 0xFF000000 to 0xFFFFFFFF at w = 0.25, red, green and blue
    // become lround(63.75) = 64 and alpha stays 255.
    for (int shift = 0; shift < 32; shift += 8)
    {
        float ca = static_cast<float>((*a >> shift) & 0xFF);
        float cb = static_cast<float>((*b >> shift) & 0xFF);
        auto c = static_cast<std::uint32_t>(std::lround(ca + (cb - ca) * w));
        out |= std::min<std::uint32_t>(c, 255u) << shift;
    }
    return out;
}

bool SEmiterTemplate::FromElement(const TiXmlElement& e, const std::wstring& source, SEmiterTemplate& out)
{
    // Clears what out held before, so absent attributes fall back to the member defaults and old
    // keys do not mix with the new ones.
    out = SEmiterTemplate{};
    out.name = e.AttributeUtf8("Name");
    if (out.name.empty())
    {
        QEL_LOG_ERROR(L"Emitter without a Name in %s.", source.c_str());
        return false;
    }
    out.texture = e.AttributeUtf8("Texture");
    out.renderSeting = e.AttributeUtf8("Render", out.renderSeting);

    std::wstring blend = e.AttributeUtf8("Blend");
    if (qelcore::StrICmpAscii(blend, L"Alpha") == 0)
        out.blend = EParticleBlend::Alpha;
    else if (qelcore::StrICmpAscii(blend, L"Additive") == 0)
        out.blend = EParticleBlend::Additive;
    else if (!blend.empty())
        QEL_LOG_WARNING(L"Emitter %s in %s: unknown Blend \"%s\", the render setting decides.",
                        out.name.c_str(), source.c_str(), blend.c_str());

    out.rate = ParticleFloat(e, "Rate", 0.0f);
    out.life = ReadRange(e, "Life", out.life);
    // Written as a negation so that NaN is refused too. Only the upper end must be above 0: a life
    // of "-1 2" passes and is then raised to the range 0 to 2.
    if (!(out.life.max > 0.0f))
    {
        QEL_LOG_ERROR(L"Emitter %s in %s: Life must be above 0.", out.name.c_str(), source.c_str());
        return false;
    }
    out.life.min = std::max(0.0f, out.life.min);
    out.speed = ReadRange(e, "Speed", out.speed);
    out.direction = ReadVec3(e, "Direction", out.direction);
    // Has to come before Normalize, since a vector of length 0 has no direction to keep.
    if (out.direction.LengthSq() <= 0.0f)
    {
        QEL_LOG_WARNING(L"Emitter %s in %s: Direction \"%s\" points nowhere; 0 0 1 is used.",
                        out.name.c_str(), source.c_str(), e.AttributeUtf8("Direction").c_str());
        out.direction = {0.0f, 0.0f, 1.0f};
    }
    out.direction.Normalize();
    out.cone = ParticleFloat(e, "Cone", 0.0f) * kDegToRad;
    out.gravity = ReadVec3(e, "Gravity", out.gravity);
    out.spin = ReadRange(e, "Spin", out.spin, kDegToRad);
    out.angle = ReadRange(e, "Angle", out.angle, kDegToRad);
    out.frames = ParticleInt(e, "Frames", 1);
    out.frameRate = ParticleFloat(e, "FrameRate", 0.0f);
    float area[2] = {0.0f, 0.0f};
    ParticleList(e, "Area", area, 2);
    out.areaWidth = area[0];
    out.areaHeight = area[1];
    out.duration = ParticleFloat(e, "Duration", 0.0f);

    for (const TiXmlElement* k = e.IterateChildrenElementUpper("Size", nullptr); k;
         k = e.IterateChildrenElementUpper("Size", k))
        out.size.push_back({ParticleFloat(*k, "Time", 0.0f), ParticleFloat(*k, "Value", kDefaultSize)});
    for (const TiXmlElement* k = e.IterateChildrenElementUpper("Colour", nullptr); k;
         k = e.IterateChildrenElementUpper("Colour", k))
        out.colour.push_back({ParticleFloat(*k, "Time", 0.0f),
                              static_cast<std::uint32_t>(qelcore::ParseIntC(k->AttributeUtf8("Value")))});
    // The file may list keys in any order, but Bracket walks them as ascending times.
    SortKeys(out.size);
    SortKeys(out.colour);
    return true;
}

} // namespace qelgame
