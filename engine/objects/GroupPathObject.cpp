/*
 * Moves and fades bound objects along timed key paths. Load reads the paths from XML, AddObject
 * ties objects to them by name, Start records where each object stands and places it at time 0,
 * and Update advances one clock per path and places the objects again. Place is the single point
 * where a path's position and alpha reach an object. Load drops the bindings along with the old
 * paths, so objects must be bound after it.
 */
#include "engine/objects/GroupPathObject.h"

#include "engine/base/Log.h"
#include "engine/base/StringUtil.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/xml/TiXmlAttributeSet.h"
#include "engine/xml/TiXmlElement.h"

#include <algorithm>
#include <cmath>

namespace qelgame
{
namespace
{
using Vec3f = qelmath::Vec3<float>;

// The index k of the segment keys[k] .. keys[k + 1] holding t, and t's place u in it (0..1); the
// caller has made sure that keys[0].t < t < keys.back().t.
template <typename Key> std::size_t Segment(const std::vector<Key>& keys, float t, float& u)
{
    // Finds the first key later than t and steps back one. With keys at 0, 2 and 6 and t = 3 it
    // stops at the key at 6, so k = 1 and u = (3 - 2) / 4 = 0.25. Of several keys at the same time
    // the last one starts the segment, which makes the object jump there.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.t; });
    std::size_t k = static_cast<std::size_t>(it - keys.begin()) - 1;
    const float span = keys[k + 1].t - keys[k].t;
    u = span > 0.0f ? (t - keys[k].t) / span : 1.0f;
    return k;
}

// Passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the tangents, (p2 - p0) / 2 and
// (p3 - p1) / 2. Key times play no part beyond u, so unequal spans change the speed at a joint.
Vec3f CatmullRom(const Vec3f& p0, const Vec3f& p1, const Vec3f& p2, const Vec3f& p3, float u)
{
    const float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}
} // namespace

// Bindings and playback state are left out, so a copy moves no objects until some are added to it.
CGroupPathObject::CGroupPathObject(const CGroupPathObject& other)
    : mName(other.mName), mInfinity(other.mInfinity), mPaths(other.mPaths)
{
}

CGroupPathObject& CGroupPathObject::operator=(const CGroupPathObject& other)
{
    // Without this test, self-assignment would drop the group's own bindings and stop it.
    if (this != &other)
    {
        mName = other.mName;
        mInfinity = other.mInfinity;
        mPaths = other.mPaths;
        mBindings.clear();
        mRunning = false;
        mPathTime.clear();
    }
    return *this;
}

Vec3f CGroupPathObject::SPath::PositionAt(float t) const
{
    if (keys.empty())
        return {0.0f, 0.0f, 0.0f};
    // Written as a negation so that a NaN time also ends at the first key and never reaches
    // Segment, which needs t strictly between the end keys.
    if (!(t > keys.front().t))
        return keys.front().p;
    if (t >= keys.back().t)
        return keys.back().p;
    float u = 0.0f;
    const std::size_t k = Segment(keys, t, u);
    const Vec3f& p1 = keys[k].p;
    const Vec3f& p2 = keys[k + 1].p;
    if (!keys[k].smooth)
        return p1 + (p2 - p1) * u;
    // At either end of the path the missing neighbour is replaced by the segment's own end point.
    const Vec3f& p0 = k > 0 ? keys[k - 1].p : p1;
    const Vec3f& p3 = k + 2 < keys.size() ? keys[k + 2].p : p2;
    return CatmullRom(p0, p1, p2, p3, u);
}

float CGroupPathObject::SPath::AlphaAt(float t) const
{
    // A path without alpha keys counts as opaque here, though Place then leaves the object's alpha
    // alone.
    if (alpha.empty())
        return 1.0f;
    if (!(t > alpha.front().t))
        return alpha.front().alpha;
    if (t >= alpha.back().t)
        return alpha.back().alpha;
    float u = 0.0f;
    const std::size_t k = Segment(alpha, t, u);
    return alpha[k].alpha + (alpha[k + 1].alpha - alpha[k].alpha) * u;
}

bool CGroupPathObject::Load(TiXmlElement* groupPath)
{
    Release();
    if (!groupPath)
    {
        QEL_LOG_ERROR(L"Path group: no element to load.");
        return false;
    }
    mName = groupPath->AttributeUtf8("Name");
    mInfinity = groupPath->AttributeInt("Infinity") != 0;
    for (TiXmlElement* pe = groupPath->IterateChildrenElementUpper("Path", nullptr); pe;
         pe = groupPath->IterateChildrenElementUpper("Path", pe))
    {
        SPath path;
        path.name = pe->AttributeUtf8("Name");
        path.absolute = pe->AttributeInt("Absolute") != 0;
        for (TiXmlElement* ke = pe->IterateChildrenElementUpper("Key", nullptr); ke;
             ke = pe->IterateChildrenElementUpper("Key", ke))
        {
            SKey key;
            key.t = ke->AttributeFloat("T");
            key.p = {ke->AttributeFloat("X"), ke->AttributeFloat("Y"), ke->AttributeFloat("Z")};
            key.smooth = ke->AttributeInt("Smooth") != 0;
            if (!std::isfinite(key.t) || !std::isfinite(key.p.x) || !std::isfinite(key.p.y) ||
                !std::isfinite(key.p.z))
            {
                QEL_LOG_WARNING(L"Path group \"%s\", path \"%s\": a key that is not a number skipped.",
                                mName.c_str(), path.name.c_str());
                continue;
            }
            path.keys.push_back(key);
            // Alpha keys form their own, possibly shorter, track: with Alpha 1 at T = 0, none at T
            // = 1 and 0 at T = 2, the value at 1 is 0.5. Testing for the attribute keeps an absent
            // Alpha apart from a zero one.
            if (ke->Attributes().FindUpper("Alpha"))
                path.alpha.push_back({key.t, ke->AttributeFloat("Alpha")});
        }
        if (path.keys.empty())
        {
            QEL_LOG_WARNING(L"Path group \"%s\": path \"%s\" has no keys and is skipped.", mName.c_str(),
                            path.name.c_str());
            continue;
        }
        auto byTime = [](const auto& a, const auto& b) { return a.t < b.t; };
        if (!std::is_sorted(path.keys.begin(), path.keys.end(), byTime))
        {
            QEL_LOG_WARNING(L"Path group \"%s\", path \"%s\": keys are not in time order; sorted.",
                            mName.c_str(), path.name.c_str());
            // A stable sort keeps keys of equal time in file order, which decides the direction of
            // a jump. Alpha entries were added in key order, so the one check on the keys covers
            // both lists.
            std::stable_sort(path.keys.begin(), path.keys.end(), byTime);
            std::stable_sort(path.alpha.begin(), path.alpha.end(), byTime);
        }
        const float time = pe->AttributeFloat("Time");
        // The duration is never below the last key's time: Time 2 with a last key at 3 gives 3,
        // while Time 5 holds the last position for two more seconds.
        path.duration = std::max({std::isfinite(time) ? time : 0.0f, path.keys.back().t, 0.0f});
        mPaths.push_back(std::move(path));
    }
    if (mPaths.empty())
    {
        QEL_LOG_ERROR(L"Path group \"%s\" has no path with keys.", mName.c_str());
        return false;
    }
    return true;
}

void CGroupPathObject::ClearObjects()
{
    mBindings.clear();
}

void CGroupPathObject::AddObject(const wchar_t* pathName, CBaseGeometryObject* object)
{
    const std::wstring name = pathName ? pathName : L"";
    // Case is ignored, and the first of several paths with the same name wins.
    auto it = std::find_if(mPaths.begin(), mPaths.end(),
                           [&](const SPath& p) { return qelcore::StrICmpAscii(p.name, name) == 0; });
    if (it == mPaths.end() || !object)
    {
        QEL_LOG_WARNING(L"Path group \"%s\": %s \"%s\"; nothing bound.", mName.c_str(),
                        object ? L"no path" : L"no object for path", name.c_str());
        return;
    }
    SBinding b;
    b.path = static_cast<int>(it - mPaths.begin());
    // The pointer is borrowed: the object must outlive the binding, or ClearObjects has to be
    // called first.
    b.object = object;
    mBindings.push_back(b);
}

void CGroupPathObject::Place(SBinding& b, float t)
{
    const SPath& path = mPaths[static_cast<std::size_t>(b.path)];
    const Vec3f p = path.PositionAt(t);
    // Relative keys are offsets from the recorded start: start (10, 0, 5) with key (2, 0, 0) gives
    // (12, 0, 5).
    b.object->SetPosition3D(path.absolute ? p : b.start + p);
    if (!path.alpha.empty())
        b.object->SetAlpha(path.AlphaAt(t));
}

void CGroupPathObject::Start()
{
    mPathTime.assign(mPaths.size(), 0.0f);
    mRunning = !mPaths.empty();
    for (SBinding& b : mBindings)
    {
        // Must be read before Place moves the object. A later Start reads it afresh, so a relative
        // path then continues from where the object stands.
        b.start = b.object->GetPosition3D();
        b.started = true;
        Place(b, 0.0f);
    }
}

void CGroupPathObject::Update(float dt)
{
    if (!mRunning)
        return;
    // A NaN added to a path's clock would stay there for the rest of the run.
    if (!std::isfinite(dt) || dt < 0.0f)
        dt = 0.0f;
    // A finite group runs until its longest path is done. With durations 1 and 3, after 1.5
    // seconds the first path holds at 1 while the second goes on.
    bool anyRunning = mInfinity;
    for (std::size_t i = 0; i < mPaths.size(); ++i)
    {
        const float duration = mPaths[i].duration;
        float& t = mPathTime[i];
        t += dt;
        // Each path of an endless group starts over on its own; the time stays within one pass.
        if (mInfinity)
            t = duration > 0.0f ? std::fmod(t, duration) : 0.0f;
        else
        {
            anyRunning = anyRunning || t < duration;
            t = std::min(t, duration);
        }
    }
    for (SBinding& b : mBindings)
        Place(b, mPathTime[static_cast<std::size_t>(b.path)]);
    // Set after placing, so the frame that finishes the group still puts its objects on their end
    // positions.
    mRunning = anyRunning;
}

void CGroupPathObject::Stop()
{
    // Objects and clocks stay as they are; running again takes a Start, which begins at time 0.
    mRunning = false;
}

void CGroupPathObject::GoToEnd()
{
    for (SBinding& b : mBindings)
    {
        // Keeps the start recorded earlier, since the object may already have moved: from start 10
        // with a final offset of 5, an object now at 12 ends at 15, not 17. Without a Start, its
        // present position serves.
        if (!b.started)
        {
            b.start = b.object->GetPosition3D();
            b.started = true;
        }
        Place(b, mPaths[static_cast<std::size_t>(b.path)].duration);
    }
    mRunning = false;
}

void CGroupPathObject::Release()
{
    mName.clear();
    mInfinity = false;
    mPaths.clear();
    mBindings.clear();
    mRunning = false;
    mPathTime.clear();
}
} // namespace qelgame
