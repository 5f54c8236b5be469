// The scene's saved object state in the current profile. A level keeps its entries in the own store
// of the SBackSaveInfo under its name; a close-up region in the region store named after itself inside
// its level's SBackSaveInfo, so a region's state always lives under its level. An entry is keyed by its
// model name and its hit-model name. Every per-value operation goes through one accessor,
// AccessValue, which checks the index, picks the store and calls the profile.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseBack.h"

#include <string>
#include <type_traits>

namespace
{
// The operation is a template argument of AccessValue, so it is chosen at compile time and each
// instantiation holds a single kind of profile call. The last branch there takes whatever is
// neither Set nor Get as Unset, so a new enumerator needs a branch of its own before it is used.
enum class EValueOp
{
    Set,
    Get,
    Unset
};

// The profile's own and region forms of one value, by its name in the value list.
template <ESaveValue V> struct SProfileValueOps;

// Each operation gets two overloads told apart by the extra region argument, so AccessValue can
// pick the store with a plain conditional. The value's name is pasted into the profile's method
// names: a value called Position resolves to SetObjectPosition and SetRegionObjectPosition. Unset
// answers true by itself, to share the bool result of the others, so true there means that the
// index was valid and not that a value had been stored.
#define MERROW_PROFILE_VALUE_OPS(V, T)                                                                       \
    template <> struct SProfileValueOps<ESaveValue::V>                                                       \
    {                                                                                                        \
        static bool Set(const std::wstring& back, const wchar_t* n, const wchar_t* a, const T& v)            \
        {                                                                                                    \
            return mCurrentProfile.SetObject##V(back, n, a, v);                                              \
        }                                                                                                    \
        static bool Set(const std::wstring& back, const std::wstring& region, const wchar_t* n,              \
                        const wchar_t* a, const T& v)                                                        \
        {                                                                                                    \
            return mCurrentProfile.SetRegionObject##V(back, region, n, a, v);                                \
        }                                                                                                    \
        static bool Get(const std::wstring& back, const wchar_t* n, const wchar_t* a, T& out)                \
        {                                                                                                    \
            return mCurrentProfile.GetObject##V(back, n, a, out);                                            \
        }                                                                                                    \
        static bool Get(const std::wstring& back, const std::wstring& region, const wchar_t* n,              \
                        const wchar_t* a, T& out)                                                            \
        {                                                                                                    \
            return mCurrentProfile.GetRegionObject##V(back, region, n, a, out);                              \
        }                                                                                                    \
        static bool Unset(const std::wstring& back, const wchar_t* n, const wchar_t* a)                      \
        {                                                                                                    \
            mCurrentProfile.UnsetObject##V(back, n, a);                                                      \
            return true;                                                                                     \
        }                                                                                                    \
        static bool Unset(const std::wstring& back, const std::wstring& region, const wchar_t* n,            \
                          const wchar_t* a)                                                                  \
        {                                                                                                    \
            mCurrentProfile.UnsetRegionObject##V(back, region, n, a);                                        \
            return true;                                                                                     \
        }                                                                                                    \
    };
// The same list is expanded again at the end of the file for the scene's own methods. A value
// added to it therefore needs an ESaveValue enumerator, Set, Get and Unset methods in the profile
// in both the own and the region form, and the matching declarations in CBaseBack.
MERROW_SAVE_INFO_VALUES(MERROW_PROFILE_VALUE_OPS)
#undef MERROW_PROFILE_VALUE_OPS

// A name the store can match; an empty name matches nothing.
const wchar_t* KeyName(const std::wstring& name)
{
    // The pointer borrows the entry's own string buffer, so it holds only while that entry stays
    // unchanged; WithEntryKey uses it within a single call. An entry with only a hit model thus
    // has a null model name as the first half of its key.
    return name.empty() ? nullptr : name.c_str();
}

// Resolves the store of the scene and the key of entry index, then runs op with (back name, model
// name, hit name) for a level or (parent name, region name, model name, hit name) for a region. An
// index outside the table answers false and leaves the profile alone.
template <class Op> bool WithEntryKey(const CBaseBack& scene, int index, Op op)
{
    // Held by reference, because the key pointers passed to op point into the strings of this
    // table.
    const std::vector<SBackObject>& objects = scene.GetObjects();
    // With three entries, indexes 0 to 2 pass, while -1 and 3 answer false before the table is
    // touched. Callers hand this false on as their own failure result.
    if (index < 0 || static_cast<std::size_t>(index) >= objects.size())
        return false;
    const SBackObject& entry = objects[static_cast<std::size_t>(index)];
    const std::wstring sceneName = scene.GetName();
    // The region pointer is the only sign op gets of which store to use: set here, null for a
    // level. It points to the local sceneName, so op may use it during the call but must not keep
    // it. The parent's name comes first because the region's store is found inside its level's.
    if (const CBaseBack* parent = scene.GetParentBack())
        return op(std::wstring(parent->GetName()), &sceneName, KeyName(entry.NameModel),
                  KeyName(entry.TriangleModel));
    // A level has no parent, so its own name is the back name and the null region selects the own
    // store.
    return op(sceneName, nullptr, KeyName(entry.NameModel), KeyName(entry.TriangleModel));
}

// The one accessor of every saved value.
template <ESaveValue V, EValueOp Op>
bool AccessValue(const CBaseBack& scene, int index, SaveValueType<V>* value)
{
    using Ops = SProfileValueOps<V>;
    // The result is false for a bad index and otherwise whatever the profile call answers. Set and
    // Get read through value, so it must not be null for them; Unset does not touch it, which is
    // why its callers may pass nullptr.
    return WithEntryKey(
        scene, index,
        [&](const std::wstring& back, const std::wstring* region, const wchar_t* n, const wchar_t* a)
        {
            // The branches that do not match Op are discarded at compile time, so an Unset
            // instantiation contains no use of value at all.
            if constexpr (Op == EValueOp::Set)
                return region ? Ops::Set(back, *region, n, a, *value) : Ops::Set(back, n, a, *value);
            else if constexpr (Op == EValueOp::Get)
                return region ? Ops::Get(back, *region, n, a, *value) : Ops::Get(back, n, a, *value);
            else
                return region ? Ops::Unset(back, *region, n, a) : Ops::Unset(back, n, a);
        });
}

// Scalars such as float or int travel by value and larger types such as a vector by const
// reference. The setters' declarations in the class have to resolve to the same parameter types,
// or the definitions generated below will not match them.
template <class T> using InParam = std::conditional_t<std::is_scalar_v<T>, T, const T&>;
} // namespace

// The returned pointer leads into mCurrentProfile, which keeps ownership, so callers must not
// delete it. They should also fetch it again after RemoveSaveInfo instead of holding on to an old
// one.
SBaseSaveInfo* CBaseBack::GetSaveInfo()
{
    const std::wstring sceneName = GetName();
    if (mParentBack)
        return &mCurrentProfile.GetRegionSaveInfo(mParentBack->GetName(), sceneName);
    return &mCurrentProfile.GetBackSaveInfo(sceneName).GetOwn();
}

// This asks about the scene's whole record, not about one entry; HasObjectState answers for a
// single object.
bool CBaseBack::HasSaveInfo()
{
    if (mParentBack)
        return mCurrentProfile.HasRegionSaveInfo(mParentBack->GetName(), GetName());
    return mCurrentProfile.HasBackSaveInfo(GetName());
}

// The name may be either the model or the hit-model name. A name that matches no entry gives a
// negative index and so answers false without asking the profile.
bool CBaseBack::HasObjectStateByName(const wchar_t* name)
{
    const int index = IndexByAnyName(name);
    return index >= 0 && HasObjectState(index);
}

// The index only serves to find the two names that form the key. Saved state therefore follows the
// names and not the position in the table, and two entries with the same pair of names share one
// state.
bool CBaseBack::HasObjectState(int index)
{
    return WithEntryKey(
        *this, index,
        [](const std::wstring& back, const std::wstring* region, const wchar_t* n, const wchar_t* a)
        {
            return region ? mCurrentProfile.HasRegionObjectState(back, *region, n, a)
                          : mCurrentProfile.HasObjectState(back, n, a);
        });
}

// Unlike the by-index forms, this does not consult the object table: the key has to be in the
// entry passed in. The profile's bool becomes 1 or 0.
int CBaseBack::SetObjectState(const SSaveInfoEntry& entry)
{
    const std::wstring sceneName = GetName();
    if (mParentBack)
        return mCurrentProfile.SetRegionObjectState(mParentBack->GetName(), sceneName, entry) ? 1 : 0;
    return mCurrentProfile.SetObjectState(sceneName, entry) ? 1 : 0;
}

// The entry works in both directions. It must carry the names to look for on the way in, since no
// other argument supplies a key, and it receives the stored state.
bool CBaseBack::GetObjectState(SSaveInfoEntry& entry)
{
    const std::wstring sceneName = GetName();
    if (mParentBack)
        return mCurrentProfile.GetRegionObjectState(mParentBack->GetName(), sceneName, entry);
    return mCurrentProfile.GetObjectState(sceneName, entry);
}

// An unknown name is ignored silently, like an index outside the table in the by-index form.
void CBaseBack::RemoveObjectStateByName(const wchar_t* name)
{
    const int index = IndexByAnyName(name);
    if (index >= 0)
        RemoveObjectState(index);
}

// This drops the object's whole saved entry, while the UnsetObject methods generated below clear
// one value of it. The answer of WithEntryKey is discarded, so callers are not told whether
// anything was removed.
void CBaseBack::RemoveObjectState(int index)
{
    WithEntryKey(*this, index,
                 [](const std::wstring& back, const std::wstring* region, const wchar_t* n, const wchar_t* a)
                 {
                     return region ? mCurrentProfile.RemoveRegionObjectState(back, *region, n, a)
                                   : mCurrentProfile.RemoveObjectState(back, n, a);
                 });
}

// A region gives up only its own store. A level gives up its whole SBackSaveInfo, and the stores
// of its regions go with it because they live inside.
void CBaseBack::RemoveSaveInfo()
{
    if (mParentBack)
        mCurrentProfile.RemoveRegionSaveInfo(mParentBack->GetName(), GetName());
    else
        mCurrentProfile.RemoveBackSaveInfo(GetName());
}

// Answers 0 when the name belongs to no entry, the same result as a save that failed.
int CBaseBack::SaveObjectPositionByName(const wchar_t* name)
{
    const int index = IndexByAnyName(name);
    return index >= 0 ? SaveObjectPosition(index) : 0;
}

// Stores where the object stands now, taken from its live model, so the models should be loaded
// first. With neither model present the position written is 0, 0, 0.
int CBaseBack::SaveObjectPosition(int index)
{
    // The table is indexed directly below, before the accessor gets to check the index, so the
    // check has to come first here.
    if (!IsEntryIndex(index))
        return 0;
    const SBackObject& entry = mObjects[static_cast<std::size_t>(index)];
    qelmath::Vec3<float> position{0.0f, 0.0f, 0.0f};
    // The visible model decides when both exist; the hit model serves entries that have nothing to
    // draw.
    if (entry.RenderObject)
        position = entry.RenderObject->GetPosition3D();
    else if (entry.TriangleObject)
        position = entry.TriangleObject->GetPosition3D();
    return SetObjectPosition(index, position);
}

// The by-index forms forward to the accessor; the by-name forms find the entry by either name and
// call the (overridable) by-index form.
#define MERROW_SCENE_VALUE_OPS(V, T)                                                                         \
    int CBaseBack::SetObject##V(int index, InParam<T> value)                                                 \
    {                                                                                                        \
        T copy = value;                                                                                      \
        return AccessValue<ESaveValue::V, EValueOp::Set>(*this, index, &copy) ? 1 : 0;                       \
    }                                                                                                        \
    int CBaseBack::SetObject##V##ByName(const wchar_t* name, InParam<T> value)                               \
    {                                                                                                        \
        const int index = IndexByAnyName(name);                                                              \
        return index >= 0 ? SetObject##V(index, value) : 0;                                                  \
    }                                                                                                        \
    bool CBaseBack::GetObject##V(int index, T& out)                                                          \
    {                                                                                                        \
        return AccessValue<ESaveValue::V, EValueOp::Get>(*this, index, &out);                                \
    }                                                                                                        \
    bool CBaseBack::GetObject##V##ByName(const wchar_t* name, T& out)                                        \
    {                                                                                                        \
        const int index = IndexByAnyName(name);                                                              \
        return index >= 0 && GetObject##V(index, out);                                                       \
    }                                                                                                        \
    void CBaseBack::UnsetObject##V(int index)                                                                \
    {                                                                                                        \
        AccessValue<ESaveValue::V, EValueOp::Unset>(*this, index, nullptr);                                  \
    }                                                                                                        \
    void CBaseBack::UnsetObject##V##ByName(const wchar_t* name)                                              \
    {                                                                                                        \
        const int index = IndexByAnyName(name);                                                              \
        if (index >= 0)                                                                                      \
            UnsetObject##V(index);                                                                           \
    }
// The setter copies its value because AccessValue takes one non-const pointer for both reading and
// writing. A getter leaves out untouched when the index or name matches no entry. Since the
// by-name forms go through the by-index ones, a scene that overrides SetObjectPosition(int, ...)
// also changes what SetObjectPositionByName does.
MERROW_SAVE_INFO_VALUES(MERROW_SCENE_VALUE_OPS)
#undef MERROW_SCENE_VALUE_OPS
