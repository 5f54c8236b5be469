#pragma once
// CGroupPathObject moves a group of objects along named paths of keys, for the scenes' path files:
//
//   <GroupPath Name="Birds" Infinity="0">
//     <Path Name="Bird1" Time="2" Absolute="0">
//       <Key T="0" X="0" Y="0" Z="0" Alpha="0"/>
//       <Key T="1" X="100" Y="0" Z="40" Alpha="1" Smooth="1"/>
//       <Key T="2" X="200" Y="0" Z="0"/>
//     </Path>
//   </GroupPath>
//
// Key times are seconds from the start; a path lasts until its last key or its Time, whichever is
// later. Positions are offsets from where the bound object stands at Start, or world positions with
// Absolute="1". The segment after a key with Smooth="1" follows a Catmull-Rom curve through the
// neighbouring keys, other segments are straight. Alpha, where keys give it, is interpolated linearly
// between those keys and set on the objects. With Infinity="1" every path starts over when it ends
// and the group never ends.
//
// Objects are bound by path name and not owned; the scene binds them again (ClearObjects, AddObject)
// before each Start, because reloads replace its objects. A copy takes the description only: no
// bindings, not running.

#include "engine/math/Vec.h"

#include <string>
#include <vector>

class TiXmlElement;

namespace qelgame
{
class CBaseGeometryObject;

class CGroupPathObject
{
public:
    CGroupPathObject() = default;
    CGroupPathObject(const CGroupPathObject& other);
    CGroupPathObject& operator=(const CGroupPathObject& other);
    ~CGroupPathObject() = default;

    // Reads a GroupPath element (names without regard to case), replacing what was loaded. Paths
    // without keys are skipped (logged). False (logged) for a null element or a group without a
    // usable path; the group is then empty: Start runs it as already ended.
    bool Load(TiXmlElement* groupPath);
    const std::wstring& GetName() const { return mName; }
    bool IsInfinity() const { return mInfinity; }

    void ClearObjects();
    // Binds object to the path of that name (without regard to case); several objects may share a
    // path. An unknown path or a null object is logged and ignored.
    void AddObject(const wchar_t* pathName, CBaseGeometryObject* object);

    // From time 0: every bound object's start position is taken and it is put at its first key.
    void Start();
    // Advances by dt seconds and places every bound object; nothing when not running. The update
    // that passes a path's end puts its objects exactly at its end.
    void Update(float dt);
    // Started and not every path has ended (always, once started, with Infinity).
    bool IsRunning() const { return mRunning; }
    // Halts where the objects are.
    void Stop();
    // Puts every bound object at its path's last key (and last alpha) and stops.
    void GoToEnd();
    // Back to an empty group: no paths, no bindings, not running.
    void Release();

private:
    struct SKey
    {
        float t = 0.0f;
        qelmath::Vec3<float> p{0.0f, 0.0f, 0.0f};
        bool smooth = false;
    };
    struct SAlphaKey
    {
        float t = 0.0f;
        float alpha = 1.0f;
    };
    struct SPath
    {
        std::wstring name;
        bool absolute = false;
        float duration = 0.0f;
        std::vector<SKey> keys; // by time
        std::vector<SAlphaKey> alpha;

        qelmath::Vec3<float> PositionAt(float t) const;
        float AlphaAt(float t) const;
    };
    struct SBinding
    {
        int path = 0;
        CBaseGeometryObject* object = nullptr;
        qelmath::Vec3<float> start{0.0f, 0.0f, 0.0f};
        bool started = false;
    };

    void Place(SBinding& binding, float t);

    std::wstring mName;
    bool mInfinity = false;
    std::vector<SPath> mPaths;
    std::vector<SBinding> mBindings;
    bool mRunning = false;
    std::vector<float> mPathTime; // per path, since Start
};
} // namespace qelgame
