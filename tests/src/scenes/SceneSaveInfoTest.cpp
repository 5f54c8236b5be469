// Saved object state of a scene: which store a level and a region write, how an entry is keyed,
// and that misses and bad indexes never touch the profile.

#include "engine/objects/TriangleObject3D.h"
#include "tests/src/scenes/SceneRuntimeSupport.h"

#include <functional>
#include <gtest/gtest.h>

using merrow::test::CTestBack;
using merrow::test::CTestRegion;
using V3 = qelmath::Vec3<float>;

namespace
{
// A level and a region below it, set up alike so that a mix-up of their stores would show. In
// both, index 0 has a model name and a hit name, and index 1 has only the hit name "t_only". The
// scenes hold the entry tables, while the saved values go to the global profile, which the base
// fixture resets around each test.
struct SceneSaveInfo : merrow::test::SSceneFixture
{
    SceneSaveInfo()
    {
        level.SetName(L"Level_1");
        region.SetName(L"Region_1");
        // This parent link is what files the region's store under "Level_1". The region's own name
        // is then only the second part of the key.
        region.InitEpisod(nullptr, &level);
        level.Add(L"door", L"t_door");
        level.Add(L"", L"t_only");
        region.Add(L"key", L"t_key");
        region.Add(L"", L"t_only");
    }
    CTestBack level{core};
    // Declared after level, so it is destroyed first, while its parent still exists.
    CTestRegion region{core};
};

// One value kind: its by-name and by-index set, get and unset, and how a stored value reads back.
struct SKind
{
    const char* name;
    std::function<int(CBaseBack&, const wchar_t*)> setByName;
    std::function<int(CBaseBack&, int)> setByIndex;
    // Reads into a preset out value; answers the read's result and what out held afterwards.
    std::function<std::pair<bool, float>(CBaseBack&, const wchar_t*)> getByName;
    // A read answers two things: whether a value was found, and what the out variable held
    // afterwards. On a miss the second must still be the preset.
    std::function<std::pair<bool, float>(CBaseBack&, int)> getByIndex;
    std::function<void(CBaseBack&, const wchar_t*)> unsetByName;
    std::function<void(CBaseBack&, int)> unsetByIndex;
    // What a read gives back after a set, as one float, so that all kinds share the same checks.
    // For Position it is the sum of the three coordinates.
    float stored;
};

// Differs from every stored value in the table, so an untouched out variable can be told from a
// value that was read. It is a whole number, so the trip through int and back keeps it exact.
constexpr float kPreset = -77.0f;

// V is pasted into the method names and also becomes the kind's name. MERROW_INT_KIND(Visible, 1)
// calls SetObjectVisibleByName, SetObjectVisible, GetObjectVisibleByName and so on, and names the
// kind "Visible". A new kind therefore needs all six methods under this pattern. The value is
// pasted into the lambdas as text, which is why they need no capture.
#define MERROW_INT_KIND(V, value)                                                                            \
    SKind                                                                                                    \
    {                                                                                                        \
#V, [](CBaseBack& s, const wchar_t* n) { return s.SetObject##V##ByName(n, value); },                \
            [](CBaseBack& s, int i) { return s.SetObject##V(i, value); },                                    \
            [](CBaseBack& s, const wchar_t* n) {                                                             \
                int out = static_cast<int>(kPreset);                                                         \
                bool r = s.GetObject##V##ByName(n, out);                                                     \
                return std::pair<bool, float>(r, static_cast<float>(out));                                   \
            },                                                                                               \
            [](CBaseBack& s, int i) {                                                                        \
                int out = static_cast<int>(kPreset);                                                         \
                bool r = s.GetObject##V(i, out);                                                             \
                return std::pair<bool, float>(r, static_cast<float>(out));                                   \
            },                                                                                               \
            [](CBaseBack& s, const wchar_t* n) { s.UnsetObject##V##ByName(n); },                             \
            [](CBaseBack& s, int i) { s.UnsetObject##V(i); }, static_cast<float>(value)        \
    }

std::vector<SKind> Kinds()
{
    std::vector<SKind> kinds = {
        MERROW_INT_KIND(Visible, 1),    MERROW_INT_KIND(PickState, 3), MERROW_INT_KIND(TriVisible, 1),
        MERROW_INT_KIND(Update, 1),     MERROW_INT_KIND(Render2D, 1),  MERROW_INT_KIND(TopRender, 1),
        MERROW_INT_KIND(AlwaysPick, 1), MERROW_INT_KIND(Int, -12345),
    };
    kinds.push_back({"Float", [](CBaseBack& s, const wchar_t* n) { return s.SetObjectFloatByName(n, 2.5f); },
                     [](CBaseBack& s, int i) { return s.SetObjectFloat(i, 2.5f); },
                     [](CBaseBack& s, const wchar_t* n)
                     {
                         float out = kPreset;
                         bool r = s.GetObjectFloatByName(n, out);
                         return std::pair<bool, float>(r, out);
                     },
                     [](CBaseBack& s, int i)
                     {
                         float out = kPreset;
                         bool r = s.GetObjectFloat(i, out);
                         return std::pair<bool, float>(r, out);
                     },
                     [](CBaseBack& s, const wchar_t* n) { s.UnsetObjectFloatByName(n); },
                     [](CBaseBack& s, int i) { s.UnsetObjectFloat(i); }, 2.5f});
    // The position is squeezed into one float by adding its parts: 4 + 5 + 6 = 15 when stored. An
    // untouched preset gives -77 + 0 + 0 = -77, so both results remain distinct.
    kinds.push_back({"Position",
                     [](CBaseBack& s, const wchar_t* n) {
                         return s.SetObjectPositionByName(n, V3{4, 5, 6});
                     },
                     [](CBaseBack& s, int i) {
                         return s.SetObjectPosition(i, V3{4, 5, 6});
                     },
                     [](CBaseBack& s, const wchar_t* n)
                     {
                         V3 out{kPreset, 0, 0};
                         bool r = s.GetObjectPositionByName(n, out);
                         return std::pair<bool, float>(r, out.x + out.y + out.z);
                     },
                     [](CBaseBack& s, int i)
                     {
                         V3 out{kPreset, 0, 0};
                         bool r = s.GetObjectPosition(i, out);
                         return std::pair<bool, float>(r, out.x + out.y + out.z);
                     },
                     [](CBaseBack& s, const wchar_t* n) { s.UnsetObjectPositionByName(n); },
                     [](CBaseBack& s, int i) { s.UnsetObjectPosition(i); }, 15.0f});
    return kinds;
}
} // namespace

// Runs the same steps for each kind: misses, a store in the level, a store in the region, then
// forgetting. Level and region may be addressed by index, model name or hit name, and all three
// must lead to the same record.
TEST_F(SceneSaveInfo, EveryValueKindLandsInTheScenesStore)
{
    for (const SKind& kind : Kinds())
    {
        SCOPED_TRACE(kind.name);
        // The scenes live on through the loop, but the stored values are in the profile, so each
        // kind starts from an empty one.
        mCurrentProfile = CUserProfile{};

        // Misses and bad indexes answer no and create nothing.
        EXPECT_EQ(kind.setByName(level, L"nobody"), 0);
        // Both tables end at index 1, so 2 is the first index past the end.
        EXPECT_EQ(kind.setByIndex(level, 2), 0);
        EXPECT_EQ(kind.setByIndex(region, -1), 0);
        EXPECT_EQ(kind.getByName(level, L"nobody"), std::make_pair(false, kPreset));
        EXPECT_EQ(kind.getByIndex(region, 9), std::make_pair(false, kPreset));
        kind.unsetByName(level, L"nobody");
        kind.unsetByIndex(region, 5);
        // The unset calls are covered too: looking up something to forget must not create a store
        // on a miss.
        EXPECT_TRUE(mCurrentProfile.BackSaveInfos.empty());

        // Nothing stored yet: a read keeps the caller's preset.
        EXPECT_EQ(kind.getByName(level, L"door").second, kPreset);

        // The level's own store, keyed by the model name and found again by the hit name.
        EXPECT_EQ(kind.setByName(level, L"t_door"), 1);
        ASSERT_TRUE(mCurrentProfile.HasBackSaveInfo(L"Level_1"));
        // A reference into the profile, not a copy. The later size checks on it see the level's
        // new records and show that writes to the region do not arrive here.
        const auto& own = mCurrentProfile.BackSaveInfos.at(L"Level_1").GetOwn().GetEntries();
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(own[0].Name, L"door");
        EXPECT_EQ(kind.getByName(level, L"door"), std::make_pair(true, kind.stored));
        // An entry without a model name is keyed by its hit name.
        EXPECT_EQ(kind.setByIndex(level, 1), 1);
        EXPECT_EQ(own.back().Name, L"t_only");

        // The region's store lives under its level; the region's name never keys a scene.
        EXPECT_EQ(kind.setByName(region, L"key"), 1);
        EXPECT_FALSE(mCurrentProfile.HasBackSaveInfo(L"Region_1"));
        EXPECT_EQ(mCurrentProfile.BackSaveInfos.size(), 1u);
        ASSERT_TRUE(mCurrentProfile.HasRegionSaveInfo(L"Level_1", L"Region_1"));
        EXPECT_EQ(kind.getByIndex(region, 0), std::make_pair(true, kind.stored));
        // Same key in level and region, two stores.
        EXPECT_EQ(kind.setByIndex(region, 1), 1);
        // Two records, "key" and "t_only". The level also has two, "door" and "t_only", so the
        // shared name has not merged them.
        EXPECT_EQ(mCurrentProfile.GetRegionSaveInfo(L"Level_1", L"Region_1").GetEntries().size(), 2u);
        EXPECT_EQ(own.size(), 2u);

        // Forgetting the only value removes the record.
        kind.unsetByName(region, L"t_key");
        // The value was unset through the hit name "t_key", yet the record is found missing under
        // the model name, since both names lead to the same key.
        EXPECT_FALSE(region.HasObjectStateByName(L"key"));
        kind.unsetByIndex(level, 0);
        EXPECT_FALSE(level.HasObjectState(0));
        // Entry 1 has its own record, so emptying the one of entry 0 leaves it alone.
        EXPECT_TRUE(level.HasObjectState(1));
    }
}

// Covers the three sources of a saved position in their order of choice. The new entries get
// indexes 2, 3 and 4, after the two from the fixture.
TEST_F(SceneSaveInfo, PositionIsTakenFromTheDrawnObjectElseTheHitModelElseZero)
{
    // Handed to the scene by Add below; the scene owns it from then on, so the test must not
    // delete it.
    auto* drawn = new qelgame::CBaseGeometryObject(core);
    drawn->SetPosition3D({1, 2, 3});
    const int withDrawn = level.Add(L"drawn", L"", drawn);
    auto* hit = new qelgame::CTriangleObject3D(core);
    hit->SetPosition3D({7, 8, 9});
    const int withHit = level.Add(L"hit", L"t_hit");
    // Set through the entry because Add only takes a drawn object.
    level.At(withHit).TriangleObject = hit;
    const int bare = level.Add(L"bare", L"");

    EXPECT_EQ(level.SaveObjectPosition(withDrawn), 1);
    EXPECT_EQ(level.SaveObjectPositionByName(L"t_hit"), 1);
    // An entry without objects is no failure: the save answers 1 and stores a zero position.
    EXPECT_EQ(level.SaveObjectPosition(bare), 1);
    EXPECT_EQ(level.SaveObjectPosition(99), 0);
    EXPECT_EQ(level.SaveObjectPositionByName(L"nobody"), 0);
    struct SCase
    {
        int index;
        V3 expected;
    } cases[] = {{withDrawn, {1, 2, 3}}, {withHit, {7, 8, 9}}, {bare, {0, 0, 0}}};
    for (const SCase& c : cases)
    {
        // Starts at -1 so that the zeros expected for the bare entry can only come from the stored
        // record.
        V3 out{-1, -1, -1};
        ASSERT_TRUE(level.GetObjectPosition(c.index, out));
        EXPECT_EQ(out.x, c.expected.x);
        EXPECT_EQ(out.y, c.expected.y);
        EXPECT_EQ(out.z, c.expected.z);
    }
}

// Works with whole records and with removals at three levels: one record, a region's store, and a
// level's store with its regions.
TEST_F(SceneSaveInfo, WholeRecordsAndRemovals)
{
    SSaveInfoEntry record;
    record.Name = L"door";
    // A stored 0 is still a set value, unlike a value that was never set.
    record.Set<ESaveValue::Visible>(0);
    record.Set<ESaveValue::Int>(4);
    // The result tells a new record from a replaced one, so 0 does not mean failure here as it
    // does for the single-value setters. The region has no entry named "door" either: the record
    // is filed under the name it carries, without a look-up in the entry table.
    EXPECT_EQ(region.SetObjectState(record), 0) << "a new record";
    EXPECT_EQ(region.SetObjectState(record), 1) << "replaces the record of that name";
    SSaveInfoEntry read;
    // The name is the key of the read and must be filled in first; the values are filled by the
    // call.
    read.Name = L"door";
    EXPECT_TRUE(region.GetObjectState(read));
    EXPECT_EQ(read.Int, 4);
    EXPECT_FALSE(level.GetObjectState(read)) << "the level's own store is another store";

    // A removal on a scene that never saved leaves an empty store under its name (kept as saved
    // files may hold one).
    mCurrentProfile = CUserProfile{};
    level.RemoveObjectState(0);
    ASSERT_TRUE(mCurrentProfile.HasBackSaveInfo(L"Level_1"));
    EXPECT_TRUE(mCurrentProfile.BackSaveInfos.at(L"Level_1").GetOwn().Empty());
    level.RemoveObjectState(17);
    level.RemoveObjectStateByName(L"nobody");

    level.SetObjectVisibleByName(L"door", 1);
    region.SetObjectVisibleByName(L"key", 1);
    EXPECT_TRUE(level.HasSaveInfo());
    EXPECT_TRUE(region.HasSaveInfo());
    region.RemoveObjectStateByName(L"t_key");
    EXPECT_FALSE(region.HasObjectState(0));
    // Stored again so that RemoveSaveInfo has something to remove.
    region.SetObjectVisibleByName(L"key", 1);

    // A region forgets only its own store; a level forgets its regions' too.
    region.RemoveSaveInfo();
    EXPECT_FALSE(region.HasSaveInfo());
    EXPECT_TRUE(level.HasObjectStateByName(L"door"));
    // The region's store is filled once more, to show that removing the level's takes it away as
    // well.
    region.SetObjectVisibleByName(L"key", 1);
    level.RemoveSaveInfo();
    EXPECT_FALSE(level.HasSaveInfo());
    EXPECT_FALSE(region.HasSaveInfo());
    EXPECT_TRUE(mCurrentProfile.BackSaveInfos.empty());

    // The store getters create under the right names.
    EXPECT_NE(region.GetSaveInfo(), nullptr);
    EXPECT_TRUE(mCurrentProfile.HasRegionSaveInfo(L"Level_1", L"Region_1"));
    // The addresses are compared: the getter hands out the store inside the profile, so changes
    // made through it are changes to the saved state.
    EXPECT_EQ(level.GetSaveInfo(), &mCurrentProfile.BackSaveInfos.at(L"Level_1").GetOwn());
}
