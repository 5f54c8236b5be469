/*
 * Turns keyframe animation data into an SMaxAnimTable with one complete record per frame, so that
 * playback never has to look at keys. The binary path reads or writes the table field by field in
 * a fixed order, and a failed read leaves the table cleared. The XML path takes the rates first,
 * then creates the frames from the samples, then bakes the controllers' keys into those frames;
 * each stage uses what the one before stored in the table. Scalar tracks are baked between their
 * keys and then extended to both ends of the table by FillOutOfRange. Vertex tracks are baked
 * between keys only, into a separate array per frame.
 */
#include "src/objects/MaxAnimFile.h"

#include "engine/base/ByteIO.h"
#include "engine/base/StringUtil.h"
#include "engine/xml/TiXmlAttribute.h"
#include "engine/xml/TiXmlAttributeSet.h"
#include "engine/xml/TiXmlElement.h"
#include "src/shell/GameLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace
{
using Vec3f = qelmath::Vec3<float>;

// Fills the 32-bit slot between alpha and u. The reader consumes the slot and drops its value, but
// it has to be written or every later field would shift by four bytes.
constexpr std::int32_t kPointerFieldWritten = 0;

// The numbers of a blank-separated attribute text, in C-locale form.
std::vector<float> Numbers(const TiXmlElement* e, const char* name)
{
    // Parsing ends at the first text that is not a number, and what was read before it is kept, so
    // the result can be shorter than the caller expects. Callers resize it to a fixed length
    // before indexing.
    std::vector<float> out;
    const TiXmlAttribute* a = e->Attributes().FindUpper(name);
    if (!a || !a->Value())
        return out;
    std::string_view text = a->Value();
    while (!text.empty())
    {
        const std::size_t skip = text.find_first_not_of(" \t\r\n");
        if (skip == std::string_view::npos)
            break;
        text.remove_prefix(skip);
        std::size_t used = 0;
        const float v = qelcore::ParseFloatC(text, &used);
        // Nothing was consumed, so the text would not get shorter and the loop would never end.
        if (used == 0)
            break;
        out.push_back(v);
        text.remove_prefix(used);
    }
    return out;
}

std::string AttributeText(const TiXmlElement* e, const char* name)
{
    const TiXmlAttribute* a = e->Attributes().FindUpper(name);
    return a && a->Value() ? std::string(a->Value()) : std::string();
}

// Splits on blanks only, and a run of blanks counts as one separator, so no empty words come out.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size())
    {
        const std::size_t b = text.find_first_not_of(' ', i);
        if (b == std::string::npos)
            break;
        const std::size_t e = text.find(' ', b);
        out.push_back(text.substr(b, e == std::string::npos ? std::string::npos : e - b));
        i = e == std::string::npos ? text.size() : e;
    }
    return out;
}

// Digits only: a sign, a decimal point or an empty word makes it false.
bool IsNumber(const std::string& word)
{
    return !word.empty() &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A rate read from the data: 0 or below would divide by zero or never end, so it takes the default.
int Rate(const TiXmlElement* e, const char* name, int def)
{
    // An absent attribute takes the default silently; only a value that is present and not above 0
    // is logged.
    if (!e->Attributes().FindUpper(name))
        return def;
    const int v = e->AttributeInt(name, def);
    if (v > 0)
        return v;
    GAME_LOG_ERROR(L"MaxAnimation: %hs = %d is not above 0; %d is used.", name, v, def);
    return def;
}

struct SKey
{
    // Index into the frame table, already divided down from ticks and clamped to the table, so the
    // baking code can index with it directly.
    int frame = 0;
    // Holds exactly the track's component count, with y and z already swapped for three-component
    // tracks.
    std::vector<float> value;
};

// The order matters: Info uses the value as an index into its array, so a new track needs its
// entry at the same position. None has no entry and must be filtered out before Info is called.
enum class ETrack
{
    Alpha,
    Scale,
    U,
    V,
    Vertex,
    None
};

struct STrackInfo
{
    // Name of the key elements below "Keys"; it differs between one-component and three-component
    // tracks.
    const char* keyElement;
    int components;
    const wchar_t* rangeWarning;
};

const STrackInfo& Info(ETrack t)
{
    static const STrackInfo kInfo[] = {
        {"Key", 1, L"AnimKeyAlpha out of range"}, {"K", 3, L"AnimKeyScale out of range"},
        {"Key", 1, L"AnimKeyU out of range"},     {"Key", 1, L"AnimKeyV out of range"},
        {"K", 3, L"AnimKeyVertex out of range"},
    };
    return kInfo[static_cast<int>(t)];
}

// Decides by the last one or two words of the controller name, case-sensitively. "Door Vertex 12"
// ends in a number after "Vertex" and is a vertex track; "U Offset" is the u track; "X Scale" is
// refused because only the combined scale track has three components per key.
ETrack TrackOf(const std::string& controllerName)
{
    const std::vector<std::string> w = Words(controllerName);
    if (w.empty())
        return ETrack::None;
    const std::string& last = w.back();
    const std::string before = w.size() > 1 ? w[w.size() - 2] : std::string();
    if (last == "Visibility")
        return ETrack::Alpha;
    if (last == "Scale" && before != "X" && before != "Y" && before != "Z")
        return ETrack::Scale;
    if (last == "Offset" && before == "U")
        return ETrack::U;
    if (last == "Offset" && before == "V")
        return ETrack::V;
    if (IsNumber(last) && before == "Vertex")
        return ETrack::Vertex;
    return ETrack::None;
}

std::vector<SKey> ReadKeys(const TiXmlElement* controller, ETrack track, const SMaxAnimTable& table)
{
    std::vector<SKey> keys;
    const TiXmlElement* list = controller->FirstChildElementUpper("Keys");
    if (!list)
        return keys;
    // The declared count is an upper limit, so surplus key elements are ignored and a missing
    // count gives no keys at all.
    const int count = list->AttributeInt("count", 0);
    const STrackInfo& info = Info(track);
    // Needs at least one frame, otherwise the clamp below would produce -1. ParseControllers
    // returns early on an empty table for this reason.
    const int last = table.FrameCount() - 1;
    for (const TiXmlElement* k = list->FirstChildElementUpper(info.keyElement);
         k && static_cast<int>(keys.size()) < count;
         k = list->IterateChildrenElementUpper(info.keyElement, k))
    {
        SKey key;
        // Integer division drops the part of a frame: at 160 ticks per frame, t = 400 lands on
        // frame 2. Two close keys can therefore end up on the same frame, which BakePairs handles.
        key.frame = k->AttributeInt("t", 0) / table.ticksPerFrame;
        if (key.frame > last || key.frame < 0)
        {
            GAME_LOG_WARNING(L"%s", info.rangeWarning);
            key.frame = key.frame < 0 ? 0 : last;
        }
        std::vector<float> v = Numbers(k, "v");
        // Missing numbers become 0 and surplus ones are dropped, which makes the swap and the
        // later component indexing valid.
        v.resize(static_cast<std::size_t>(info.components), 0.0f);
        // The exporter's y and z are swapped.
        if (info.components == 3)
            std::swap(v[1], v[2]);
        key.value = std::move(v);
        keys.push_back(std::move(key));
    }
    return keys;
}

// Every frame between two keys (both included) gets the interpolation; keys on one frame give it
// the later key's value.
template <class T, class Set>
void BakePairs(const std::vector<SKey>& keys, const std::function<T(const SKey&)>& value, Set set)
{
    // Neighbouring pairs share a key frame, which is written twice with the same key's value. With
    // fewer than two keys nothing is written.
    for (std::size_t k = 0; k + 1 < keys.size(); ++k)
    {
        const SKey& a = keys[k];
        const SKey& b = keys[k + 1];
        // Keys may run backwards in time. The loop still goes upwards, while the weight is
        // measured from a, so it stays 0 at a and 1 at b.
        const int lo = std::min(a.frame, b.frame), hi = std::max(a.frame, b.frame);
        const T va = value(a), vb = value(b);
        for (int f = lo; f <= hi; ++f)
        {
            // For keys at frames 10 and 14, frame 11 gets (11 - 10) / 4 = 0.25 of the way from a
            // to b. Equal frames would divide by zero, so they take weight 1, which is b's value.
            const float w = a.frame == b.frame ? 1.0f : static_cast<float>(f - a.frame) / (b.frame - a.frame);
            set(f, va + (vb - va) * w);
        }
    }
}

// Returns a reference so that the same lookup serves both reading and writing back. The component
// matters only for scale, which is the default branch; vertex tracks must not come here, since
// they would land in scale.
float& Field(SMaxAnimFrame& f, ETrack track, int component)
{
    switch (track)
    {
    case ETrack::Alpha:
        return f.alpha;
    case ETrack::U:
        return f.u;
    case ETrack::V:
        return f.v;
    default:
        return component == 0 ? f.scale.x : component == 1 ? f.scale.y : f.scale.z;
    }
}

void BakeVertexTrack(const std::vector<SKey>& keys, const std::vector<Vec3f>& meshVertices,
                     SMaxAnimTable& table)
{
    if (meshVertices.empty())
        return;
    // The first vertex track gives every frame a full copy of the mesh, so vertices that no track
    // drives keep their model position. Later tracks write into the same arrays.
    if (table.vertices.empty())
    {
        table.vertices.assign(table.frames.size(), meshVertices);
        table.hasVertices = 1;
    }
    // A track is tied to the mesh by position, not by the number in its name: the first key's
    // position selects the vertices it drives.
    const Vec3f first{keys[0].value[0], keys[0].value[1], keys[0].value[2]};
    for (std::size_t i = 0; i < meshVertices.size(); ++i)
    {
        const Vec3f d = meshVertices[i] - first;
        // Squared distance, so the limit is one unit. With the first key at (10, 0, 0), a vertex
        // at (10.5, 0, 0) gives 0.25 and is driven, while one at (11, 0, 0) gives 1 and is not.
        // Several vertices can match, and they all receive the same position.
        if (d.x * d.x + d.y * d.y + d.z * d.z >= 1.0f)
            continue;
        BakePairs<Vec3f>(
            keys,
            [](const SKey& k) {
                return Vec3f{k.value[0], k.value[1], k.value[2]};
            },
            [&](int f, const Vec3f& p) { table.vertices[static_cast<std::size_t>(f)][i] = p; });
    }
}

// Runs once for the node and possibly again for its parent on the same table. A later controller
// overwrites the frames it covers instead of combining with the earlier values.
void ParseControllers(const TiXmlElement* node, const std::vector<Vec3f>& meshVertices, SMaxAnimTable& table)
{
    if (table.frames.empty())
        return;
    for (const TiXmlElement* c = node->FirstChildElementUpper("Controller"); c;
         c = node->IterateChildrenElementUpper("Controller", c))
    {
        if (!c->Attributes().FindUpper("name"))
            continue;
        const ETrack track = TrackOf(AttributeText(c, "name"));
        if (track == ETrack::None)
            continue;
        const std::vector<SKey> keys = ReadKeys(c, track, table);
        // A single key has no pair to interpolate, so such a track is skipped and the frames keep
        // their current values.
        if (keys.size() < 2)
            continue;
        if (track == ETrack::Vertex)
        {
            BakeVertexTrack(keys, meshVertices, table);
            continue;
        }
        // Set only after the key check, so a texture-offset controller without two keys does not
        // raise the flag.
        if (track == ETrack::U || track == ETrack::V)
            table.uvFlag = 1;
        const std::string before = AttributeText(c, "outOfRangeBefore");
        const std::string after = AttributeText(c, "outOfRangeAfter");
        const int components = Info(track).components;
        for (int comp = 0; comp < components; ++comp)
        {
            // Each component is copied out, baked, extended and written back on its own. Starting
            // from the present frame values means that frames left alone by both the baking and
            // the fill come back unchanged.
            std::vector<float> values(table.frames.size());
            for (std::size_t f = 0; f < values.size(); ++f)
                values[f] = Field(table.frames[f], track, comp);
            BakePairs<float>(
                keys, [comp](const SKey& k) { return k.value[static_cast<std::size_t>(comp)]; },
                [&](int f, float v) { values[static_cast<std::size_t>(f)] = v; });
            // Uses the first and last key in file order. If they run backwards, FillOutOfRange
            // returns without filling.
            FillOutOfRange(values, keys.front().frame, keys.back().frame, before, after);
            for (std::size_t f = 0; f < values.size(); ++f)
                Field(table.frames[f], track, comp) = values[f];
        }
    }
}

void ParseSamples(const TiXmlElement* node, SMaxAnimTable& table)
{
    const TiXmlElement* samples = node->FirstChildElementUpper("Samples");
    if (!samples)
        return;
    int count = samples->AttributeInt("count", 0);
    int present = 0;
    // The elements are counted first because the declared count may be larger than what is there;
    // a smaller count wins and the surplus samples are ignored.
    for (const TiXmlElement* s = samples->FirstChildElementUpper("S"); s;
         s = samples->IterateChildrenElementUpper("S", s))
        ++present;
    if (count <= 0)
    {
        GAME_LOG_WARNING(L"MaxAnimation: Samples count %d gives no frames.", count);
        return;
    }
    if (count > present)
    {
        GAME_LOG_WARNING(L"MaxAnimation: Samples count %d, but %d samples; the table is cut to them.", count,
                         present);
        count = present;
        if (count == 0)
            return;
    }
    table.frames.assign(static_cast<std::size_t>(count), SMaxAnimFrame());
    // Measures the intervals between frames, not the frames: 31 samples at 30 frames per second
    // last 30 / 30 = 1 second, and a single sample gives 0.
    table.duration = static_cast<float>(count - 1) / static_cast<float>(table.frameRate);
    std::size_t i = 0;
    for (const TiXmlElement* s = samples->FirstChildElementUpper("S"); s && i < table.frames.size();
         s = samples->IterateChildrenElementUpper("S", s), ++i)
    {
        std::vector<float> v = Numbers(s, "v");
        // The highest index read below is 11, so a short sample is padded with zeros.
        v.resize(12, 0.0f);
        SMaxAnimFrame& f = table.frames[i];
        // The y and z of each vector are swapped here, as they are for three-component keys, so
        // samples and keys end up in the same axes. The first three numbers of a sample are not
        // used.
        f.position = {v[9], v[11], v[10]};
        f.direction = {v[3], v[5], v[4]};
        f.up = {v[6], v[8], v[7]};
    }
}

// Compares names exactly and returns the first match in file order, so a second node of the same
// name is never reached.
const TiXmlElement* FindNode(const TiXmlElement* root, const std::wstring& name)
{
    for (const TiXmlElement* n = root->FirstChildElementUpper("Node"); n;
         n = root->IterateChildrenElementUpper("Node", n))
        if (n->AttributeUtf8("name") == name)
            return n;
    return nullptr;
}

// The source frame of each step of an out-of-range walk.
using Step = std::function<int(int)>;

// Writes the frames from..to, both included, in direction dir. Each frame copies the value at src
// plus shift, and next then picks the following source. The sources must lie within the keyed
// range, which holds finished values.
bool Walk(std::vector<float>& values, int from, int to, int dir, int start, const Step& next, float shift)
{
    int src = start;
    for (int f = from; f != to + dir; f += dir)
    {
        values[static_cast<std::size_t>(f)] = values[static_cast<std::size_t>(src)] + shift;
        src = next(src);
    }
    return true;
}

// One side of the fill. dir -1 walks before f0 (down to 0), +1 after f1 (up to the end).
void FillSide(std::vector<float>& values, int f0, int f1, int dir, const std::string& keyword)
{
    const int n = static_cast<int>(values.size());
    const int from = dir < 0 ? f0 - 1 : f1 + 1;
    const int to = dir < 0 ? 0 : n - 1;
    // The key already sits on the edge of the table, so there is nothing to fill on this side.
    if (dir < 0 ? from < 0 : from >= n)
        return;
    const int span = f1 - f0;
    std::string k = keyword;
    if (k == "cycle")
        k = "loop";
    const bool known =
        k == "constant" || k == "oscillate" || k == "loop" || k == "linear" || k == "relativeRepeat";
    // A keyword outside the list, including the empty text of a missing attribute, leaves this
    // side as it was.
    if (!known)
        return;
    // With both keys on one frame there is no neighbour for a slope and no cycle to walk.
    // relativeRepeat needs a span of 2, because its backward walk wraps to f1 - 2, which would lie
    // before f0 with a span of 1.
    const bool empty = span < 1 || (k == "relativeRepeat" && span < 2);
    if (k == "constant" || empty)
    {
        const float v = values[static_cast<std::size_t>(dir < 0 ? f0 : f1)];
        for (int f = from; f != to + dir; f += dir)
            values[static_cast<std::size_t>(f)] = v;
        return;
    }
    const float shift = values[static_cast<std::size_t>(f1)] - values[static_cast<std::size_t>(f0)];
    if (k == "linear")
    {
        const float slope =
            dir < 0 ? values[static_cast<std::size_t>(f0 + 1)] - values[static_cast<std::size_t>(f0)]
                    : values[static_cast<std::size_t>(f1)] - values[static_cast<std::size_t>(f1 - 1)];
        // Extends from the neighbour written one step earlier, so the slope accumulates. With
        // values 2 and 3 at frames 5 and 6, going backwards gives 1 at frame 4 and 0 at frame 3.
        for (int f = from; f != to + dir; f += dir)
            values[static_cast<std::size_t>(f)] = values[static_cast<std::size_t>(f - dir)] + slope * dir;
        return;
    }
    if (k == "oscillate")
    {
        // Starts on the edge key and moves before copying, so the edge value is not repeated, and
        // turns round at either end. For keys at 0 and 3, the frames after 3 copy 2, 1, 0, 1, 2,
        // 3, 2 and so on.
        int src = dir < 0 ? f0 : f1;
        int step = -dir;
        for (int f = from; f != to + dir; f += dir)
        {
            src += step;
            if (src >= f1 || src <= f0)
                step = -step;
            values[static_cast<std::size_t>(f)] = values[static_cast<std::size_t>(src)];
        }
        return;
    }
    if (k == "loop")
    {
        // The first pass covers the whole keyed range and later passes skip the end they start
        // from. For keys at 0 and 3, the frames after 3 copy 0, 1, 2, 3, 1, 2, 3; the backward
        // walk mirrors this.
        if (dir < 0)
            Walk(
                values, from, to, dir, f1, [=](int s) { return s - 1 >= f0 ? s - 1 : f1 - 1; }, 0.0f);
        else
            Walk(
                values, from, to, dir, f0, [=](int s) { return s + 1 <= f1 ? s + 1 : f0 + 1; }, 0.0f);
        return;
    }
    // relativeRepeat
    if (dir < 0)
        Walk(
            values, from, to, dir, f1 - 1, [=](int s) { return s - 1 >= f0 ? s - 1 : f1 - 2; }, -shift);
    else
        Walk(
            values, from, to, dir, f0, [=](int s) { return s + 1 <= f1 ? s + 1 : f0 + 1; }, shift);
}
} // namespace

std::wstring MaxAnimBinaryName(const std::wstring& fileAnim, const std::wstring& nameAnim)
{
    // Leading dots are skipped so that a relative path is not cut at its start: "..\anim\door.xml"
    // keeps "..\anim\door". A name without a later dot is kept whole, and one made only of dots
    // gives an empty stem.
    const std::size_t start = fileAnim.find_first_not_of(L'.');
    std::wstring stem;
    if (start != std::wstring::npos)
    {
        const std::size_t dot = fileAnim.find(L'.', start);
        stem = fileAnim.substr(0, dot);
    }
    return stem + L"." + nameAnim + L".anim";
}

bool ReadMaxAnimBinary(const std::vector<std::uint8_t>& bytes, SMaxAnimTable& table)
{
    table.Clear();
    qelcore::ByteReader r(bytes);
    std::int32_t frameCount = 0, frameRate = 0, ticks = 0, uv = 0;
    float duration = 0.0f;
    // The frame count is checked against the bytes left before the resize, so a damaged count
    // cannot trigger a huge allocation.
    if (!r.ReadI32(frameCount) || !r.ReadI32(frameRate) || !r.ReadI32(ticks) || !r.ReadI32(uv) ||
        !r.ReadF32(duration) || frameCount <= 0 || !r.CanHold(frameCount, kMaxAnimFrameBytes))
    {
        table.Clear();
        return false;
    }
    table.frames.resize(static_cast<std::size_t>(frameCount));
    for (SMaxAnimFrame& f : table.frames)
    {
        // Read only to move past the slot; the value is a pointer from another process and means
        // nothing here.
        std::uint32_t pointer = 0;
        bool ok = r.ReadF32(f.position.x) && r.ReadF32(f.position.y) && r.ReadF32(f.position.z) &&
                  r.ReadF32(f.direction.x) && r.ReadF32(f.direction.y) && r.ReadF32(f.direction.z) &&
                  r.ReadF32(f.up.x) && r.ReadF32(f.up.y) && r.ReadF32(f.up.z) && r.ReadF32(f.scale.x) &&
                  r.ReadF32(f.scale.y) && r.ReadF32(f.scale.z) && r.ReadF32(f.alpha) && r.ReadU32(pointer) &&
                  r.ReadF32(f.u) && r.ReadF32(f.v);
        if (!ok)
        {
            table.Clear();
            return false;
        }
    }
    std::int32_t hasVertices = 0;
    if (!r.ReadI32(hasVertices))
    {
        table.Clear();
        return false;
    }
    if (hasVertices != 0)
    {
        std::int32_t vertexCount = 0;
        // The product is formed in 64 bits, since two counts that each fit in 32 bits can overflow
        // together: 100000 frames of 100000 vertices make 10^10. 12 is the size of one position,
        // three 32-bit floats.
        if (!r.ReadI32(vertexCount) || vertexCount < 0 ||
            !r.CanHold(static_cast<std::int64_t>(frameCount) * vertexCount, 12))
        {
            table.Clear();
            return false;
        }
        table.vertices.assign(static_cast<std::size_t>(frameCount),
                              std::vector<Vec3f>(static_cast<std::size_t>(vertexCount)));
        for (auto& frame : table.vertices)
            for (Vec3f& p : frame)
                if (!r.ReadF32(p.x) || !r.ReadF32(p.y) || !r.ReadF32(p.z))
                {
                    table.Clear();
                    return false;
                }
        // Any non-zero flag in the file becomes 1, but only when there are vertices. With a count
        // of 0 the per-frame arrays are dropped as well, keeping the rule that vertices is either
        // empty or holds real positions.
        table.hasVertices = vertexCount > 0 ? 1 : 0;
        if (vertexCount == 0)
            table.vertices.clear();
    }
    // A bad rate does not reject the file, unlike a short read. The stored duration is taken as it
    // stands and is not recomputed from the replaced rate.
    if (frameRate <= 0)
    {
        GAME_LOG_ERROR(L"MaxAnimation: frameRate %d in a .anim file; %d is used.", frameRate,
                       kMaxAnimDefaultFrameRate);
        frameRate = kMaxAnimDefaultFrameRate;
    }
    table.frameRate = frameRate;
    table.ticksPerFrame = ticks > 0 ? ticks : kMaxAnimDefaultTicksPerFrame;
    table.uvFlag = uv;
    table.duration = duration;
    return true;
}

// The order of the writes must match ReadMaxAnimBinary exactly, since nothing in the data marks
// the fields. A table without frames is written too, but the reader refuses it because its frame
// count is 0.
std::vector<std::uint8_t> WriteMaxAnimBinary(const SMaxAnimTable& table)
{
    qelcore::ByteWriter w;
    w.WriteI32(table.FrameCount());
    w.WriteI32(table.frameRate);
    w.WriteI32(table.ticksPerFrame);
    w.WriteI32(table.uvFlag);
    w.WriteF32(table.duration);
    for (const SMaxAnimFrame& f : table.frames)
    {
        for (const Vec3f* v : {&f.position, &f.direction, &f.up, &f.scale})
        {
            w.WriteF32(v->x);
            w.WriteF32(v->y);
            w.WriteF32(v->z);
        }
        w.WriteF32(f.alpha);
        w.WriteI32(kPointerFieldWritten);
        w.WriteF32(f.u);
        w.WriteF32(f.v);
    }
    const bool vertices = table.hasVertices && !table.vertices.empty();
    w.WriteI32(vertices ? 1 : 0);
    if (vertices)
    {
        // One count stands for all frames, so each per-frame array must have the same size as the
        // first; otherwise the reader would split the positions at the wrong places.
        w.WriteI32(static_cast<std::int32_t>(table.vertices.front().size()));
        for (const auto& frame : table.vertices)
            for (const Vec3f& p : frame)
            {
                w.WriteF32(p.x);
                w.WriteF32(p.y);
                w.WriteF32(p.z);
            }
    }
    return w.Bytes();
}

void ParseMaxAnimXml(const TiXmlElement* root, const std::wstring& nameAnim,
                     const std::vector<Vec3f>& meshVertices, SMaxAnimTable& table)
{
    table.Clear();
    if (!root || !root->Value() || qelcore::StrICmpAscii(root->Value(), "MaxAnimation") != 0)
        return;
    // The rates must be known before the rest: ParseSamples divides by frameRate for the duration,
    // and ReadKeys divides by ticksPerFrame.
    if (const TiXmlElement* info = root->FirstChildElementUpper("SceneInfo"))
    {
        table.frameRate = Rate(info, "frameRate", kMaxAnimDefaultFrameRate);
        table.ticksPerFrame = Rate(info, "ticksPerFrame", kMaxAnimDefaultTicksPerFrame);
    }
    const TiXmlElement* node = FindNode(root, nameAnim);
    if (!node)
        return;
    // Samples come first because they create the frames; without frames ParseControllers does
    // nothing.
    ParseSamples(node, table);
    ParseControllers(node, meshVertices, table);
    const std::wstring parent = node->AttributeUtf8("parentNode");
    // Only the direct parent is considered, and only its controllers: its samples are not read.
    // Where both nodes have the same track, the parent's values replace the node's on the frames
    // they cover.
    if (parent.size() >= 2 && parent != L"Scene Root")
        if (const TiXmlElement* p = FindNode(root, parent))
            ParseControllers(p, meshVertices, table);
}

void FillOutOfRange(std::vector<float>& values, int f0, int f1, const std::string& before,
                    const std::string& after)
{
    const int n = static_cast<int>(values.size());
    // Guards the indexing in FillSide, which relies on 0 <= f0 <= f1 < n.
    if (n == 0 || f0 < 0 || f1 >= n || f0 > f1)
        return;
    // The order of the two calls does not matter: each side takes its values from the keyed range,
    // or for "linear" from frames it has just written itself.
    FillSide(values, f0, f1, -1, before);
    FillSide(values, f0, f1, +1, after);
}
