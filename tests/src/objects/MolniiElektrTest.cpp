// Electric arcs: when arcs flash and fade, the sound per flash and the one glow, starting and
// stopping, the alpha from outside, and what is drawn in which order.

#include "src/objects/MolniiElektr.h"

#include "tests/src/objects/ObjectSoundRecord.h"
#include "tests/src/objects/ObjectsTestSupport.h"

#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
// The fixture sets up two arcs and a glow and records the sounds, so that the tests can follow
// flashing, fading and drawing. Chance is taken out through koef_rand: an arc flashes when its
// random draw is above that value, so 1 means never and 0 practically each update. The three
// models stand at x = -50, 50 and 0, which lets a test tell from a draw's position which model it
// shows.
struct MolniiElektr : SObjectFixture
{
    MolniiElektr()
    {
        Write("room.QELM", CModelWriter()
                               .Quad("S_arc1", 10, 40, -50, 5, 0)
                               .Quad("S_arc2", 10, 40, 50, 5, 0)
                               .Quad("S_glow", 80, 80, 0, 4, 0)
                               .Text());
    }
    // State 1 makes the object run right after loading, so the tests can call Update without
    // Start. By default it has two arcs and a glow that is drawn twice.
    std::unique_ptr<CMolniiElektr>
    Make(const std::string& attrs,
         const std::string& children = "<Molniya NameModel=\"S_arc1\"/>"
                                       "<Molniya NameModel=\"S_arc2\"/>"
                                       "<Zasvet NameModel=\"S_glow\" CountRender=\"2\"/>")
    {
        auto o = std::make_unique<CMolniiElektr>(core);
        EXPECT_EQ(o->Load(Props("<Properties State=\"1\" NameSound=\"zap\" " + attrs + ">" + children +
                                "</Properties>"),
                          L"room.QELM", 0, nullptr),
                  0);
        return o;
    }
    CObjectSoundRecord sounds;
};

// The glow is shared: two arcs flashing in one update give two sounds but a single glow at full
// alpha. An arc that is still lit flashes and sounds again, as each of the 50 updates is expected
// to play twice.
TEST_F(MolniiElektr, KoefRandDecidesTheFlashesAndEachFlashSoundsWhileTheGlowLightsOnce)
{
    auto never = Make("koef_rand=\"1\"");
    for (int i = 0; i < 200; ++i)
        never->Update(0.05f, nullptr);
    EXPECT_FALSE(never->IsArcLit(0) || never->IsArcLit(1) || never->IsGlowLit());
    EXPECT_EQ(sounds.Plays(), 0);

    auto always = Make("koef_rand=\"0\"");
    for (int i = 0; i < 50; ++i)
    {
        // Clearing inside the loop makes the count that of one update, not a running total.
        sounds.Clear();
        always->Update(0.05f, nullptr);
        // r is above 0 all but once in 32768 draws.
        EXPECT_TRUE(always->IsArcLit(0) && always->IsArcLit(1));
        EXPECT_EQ(sounds.Plays(), 2);
        EXPECT_TRUE(always->IsGlowLit());
        EXPECT_FLOAT_EQ(always->GetGlowAlpha(), 1.0f);
    }
    always->Render();
    const auto draws = scene.TakeDraws();
    // Both arcs, then the glow twice, in the order of the file.
    ASSERT_EQ(draws.size(), 4u);
    // Row 3 of the world matrix holds the translation, so its first element is the x that
    // identifies the model.
    EXPECT_FLOAT_EQ(draws[0].world.m[3][0], -50.0f);
    EXPECT_FLOAT_EQ(draws[1].world.m[3][0], 50.0f);
    EXPECT_FLOAT_EQ(draws[2].world.m[3][0], 0.0f);
    EXPECT_FLOAT_EQ(draws[3].world.m[3][0], 0.0f);
}

// With koef_rand 0.9 about one draw in ten flashes, so 400 updates practically guarantee a flash.
// Between flashes an arc with speed 1 must be seen dark at least once, and one with speed -1 must
// not go dark again after its first flash.
TEST_F(MolniiElektr, ArcsFadeAtTheirSpeedAndANegativeSpeedKeepsAFlashedArcLit)
{
    for (const auto& [speed, staysLit] : {std::pair{"1", false}, std::pair{"-1", true}})
    {
        auto o = Make(std::string("koef_rand=\"0.9\" speed_unv=\"") + speed + "\"",
                      "<Molniya NameModel=\"S_arc1\"/>");
        bool everLit = false, darkAfterLit = false;
        for (int i = 0; i < 400; ++i)
        {
            o->Update(0.5f, nullptr);
            // This needs a lit update earlier on, so the dark time before the first flash doesn't
            // count.
            darkAfterLit |= everLit && !o->IsArcLit(0);
            everLit |= o->IsArcLit(0);
        }
        EXPECT_TRUE(everLit) << speed;
        EXPECT_EQ(darkAfterLit, !staysLit) << speed;
    }
}

// Start(false) leaves a running object alone, while Start(true) restarts it: arcs and glow go
// dark, the state stays 1, and the next Update may light them again. SetAlpha limits its value to
// the range 0 to 1.
TEST_F(MolniiElektr, StartStopAndAlphaFromOutside)
{
    auto o = Make("koef_rand=\"0\"");
    o->Update(0.05f, nullptr);
    o->Start(false); // running already: nothing changes
    EXPECT_TRUE(o->IsArcLit(0) && o->IsGlowLit());
    o->Start(true);
    EXPECT_FALSE(o->IsArcLit(0) || o->IsArcLit(1) || o->IsGlowLit());
    EXPECT_EQ(o->GetState(), 1);

    o->SetAlpha(1.5f);
    EXPECT_FLOAT_EQ(o->GetAlpha(), 1.0f);
    o->SetAlpha(-1.0f);
    EXPECT_FLOAT_EQ(o->GetAlpha(), 0.0f);

    o->Update(0.05f, nullptr);
    o->Stop(0);
    EXPECT_EQ(o->GetState(), 0);
    EXPECT_FALSE(o->IsArcLit(0) || o->IsGlowLit());
    // The flashes of the update before Stop have already been recorded, so they are cleared before
    // the idle update is checked.
    sounds.Clear();
    o->Update(0.05f, nullptr); // idle: no flash, nothing drawn
    o->Render();
    EXPECT_EQ(sounds.Plays(), 0);
    EXPECT_TRUE(scene.TakeDraws().empty());
}

// Of the four children only S_arc2 becomes an arc: the lower-case name is passed over, and S_none
// has no model in the room.
TEST_F(MolniiElektr, ChildrenAreMatchedByTheirExactNamesAndTheSceneLearnsTheModels)
{
    auto o = Make("koef_rand=\"0\"", "<molniya NameModel=\"S_arc1\"/><Molniya NameModel=\"S_none\"/>"
                                     "<Molniya NameModel=\"S_arc2\"/><Zasvet/>");
    EXPECT_EQ(o->GetArcCount(), 1);
    o->Update(0.05f, nullptr);
    EXPECT_FALSE(o->IsGlowLit()); // a glow without NameModel adds no glow
    std::vector<std::wstring> names{L"S_kept"};
    o->GetModelNames(names);
    // GetModelNames appends here: the entry already in the list stays in front. Arcs come first
    // and the glow last.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"S_kept", L"S_arc2"}));

    auto both = Make("");
    names.clear();
    both->GetModelNames(names);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"S_arc1", L"S_arc2", L"S_glow"}));

    CMolniiElektr bare(core);
    // A null element is an error with a negative result and a log message, unlike a missing model,
    // which leaves Load at 0.
    EXPECT_LT(bare.Load(nullptr, L"room.QELM", 0, nullptr), 0);
    EXPECT_NE(scene.log.Text().find("Null xml element."), std::string::npos);
}
} // namespace
