// Lightning: the strike rhythm with its sounds, the brightness of each phase, the fixed ten model
// slots, and the sounds stopped when the scene unloads.

#include "src/objects/ROMolnia.h"
#include "tests/src/objects/ObjectSoundRecord.h"
#include "tests/src/objects/ObjectsTestSupport.h"

#include <gtest/gtest.h>

using namespace merrow::test;

namespace
{
// The fixture builds a room of twelve bolt models and records sound events, so that the tests can
// check when strikes sound and how bright each draw is. Strikes are found by stepping Update and
// watching the play count, while brightness is checked by setting the clock directly and
// rendering.
struct Molnia : SObjectFixture
{
    Molnia()
    {
        CModelWriter w;
        // Twelve models are two more than the object has slots for, which the last test relies on.
        for (int i = 0; i < 12; ++i)
            w.Quad("S_bolt" + std::to_string(i), 20, 200, -200 + 30 * i, 5, 100);
        Write("room.QELM", w.Text());
    }
    std::unique_ptr<CROMolnia> Make(const std::string& base, const std::string& children)
    {
        auto o = std::make_unique<CROMolnia>(core);
        EXPECT_EQ(o->Load(Props("<Properties><BaseProperties " + base + "/>" + children + "</Properties>"),
                          L"room.QELM", 0, nullptr),
                  0);
        return o;
    }
    // Odd numbers are marked as bolts with IsMoln, so of four objects models 1 and 3 are bolts and
    // 0 and 2 are not.
    static std::string Objs(int n)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += "<Obj Model=\"S_bolt" + std::to_string(i) + "\" IsMoln=\"" + (i % 2 ? "1" : "0") + "\"/>";
        return s;
    }
    CObjectSoundRecord sounds;
};

// Equal Time1 and Time2 leave no room for chance: the cycle is 5 s, and TimeKoef 2 shortens it to
// 2.5 s. The 1200 steps cover 12 s, enough for at least four strikes.
TEST_F(Molnia, StrikesFollowTheCycleScaledByTimeKoef)
{
    auto o = Make(R"(Time1="5" Time2="5" TimeKoef="2")",
                  "<Sound File=\"thunder_1\"/><Sound File=\"thunder_2\"/>" + Objs(1));
    std::vector<float> strikes;
    for (int i = 1; i <= 1200; ++i)
    {
        const int before = sounds.Plays();
        o->Update(0.01f, nullptr);
        if (sounds.Plays() > before)
            strikes.push_back(0.01f * static_cast<float>(i));
    }
    ASSERT_GE(strikes.size(), 4u);
    // Strikes are noticed only at whole steps of 0.01 s, so a gap can be off by one step; 0.015
    // allows for that.
    for (std::size_t i = 1; i < strikes.size(); ++i)
        EXPECT_NEAR(strikes[i] - strikes[i - 1], 2.5f, 0.015f);
    for (const SObjectSoundEvent& e : CObjectSoundRecord::Events())
        EXPECT_TRUE(e.name == L"thunder_1" || e.name == L"thunder_2");
}

TEST_F(Molnia, EachPhaseDrawsItsModelsAtItsBrightness)
{
    auto o = Make(R"(Alpha1="1" Alpha2="1")", Objs(4));
    const float f = []
    {
        const float u = 0.1f / 0.43f;
        return 4.0f * u * (1.0f - u);
    }();
    struct Case
    {
        float t;
        std::vector<float> alphas; // per draw, in order
    } cases[] = {
        // The strike draws every model at full, then the flash draws them again (model 3 doubled,
        // capped at 1).
        {0.1f, {1, 1, 1, 1, f, f, f, std::min(1.0f, 2 * f)}},
        {0.215f, {0.9997f, 0.9997f, 0.9997f, 1}},
        {0.43f, {}},
        {0.5f, {1, 1, 1, 1}},
        {0.57f, {}},
        // The afterglow: only the bolts (models 1 and 3).
        {0.6f, {0.4348f, 0.4348f}},
        {0.9f, {}},
    };
    for (const Case& c : cases)
    {
        o->SetClock(c.t);
        o->Render();
        const auto draws = scene.TakeDraws();
        // The count is asserted before the loop, because the loop indexes the expected alphas by
        // draw.
        ASSERT_EQ(draws.size(), c.alphas.size()) << c.t;
        for (std::size_t i = 0; i < draws.size(); ++i)
            EXPECT_NEAR(draws[i].colour.w, c.alphas[i], 2e-3f) << c.t << " draw " << i;
    }
    // The outside alpha scales the phase brightness: 0.4348 * 0.5 = 0.2174.
    o->SetAlpha(0.5f);
    o->SetClock(0.6f);
    o->Render();
    for (const auto& d : scene.TakeDraws())
        EXPECT_NEAR(d.colour.w, 0.2174f, 2e-3f);
}

// GetModelCount reports all twelve objects, but only the first ten have names and are drawn. At
// 0.1 s strike and flash overlap, so ten models give 20 draws.
TEST_F(Molnia, TwelveObjectsUseTenSlotsAndUnLoadStopsEverySound)
{
    auto o = Make("", "<Sound File=\"thunder_1\"/><Sound File=\"thunder_2\"/>" + Objs(12));
    EXPECT_EQ(o->GetModelCount(), 12);
    std::vector<std::wstring> names;
    o->GetModelNames(names);
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.back(), L"S_bolt9");
    o->SetClock(0.1f);
    o->Render();
    EXPECT_EQ(scene.TakeDraws().size(), 20u);

    sounds.Clear();
    o->UnLoad(3);
    // No Update has run, yet UnLoad sends one stop with a fade of 0.5 for each of the two sounds.
    ASSERT_EQ(CObjectSoundRecord::Events().size(), 2u);
    for (const SObjectSoundEvent& e : CObjectSoundRecord::Events())
    {
        EXPECT_EQ(e.what, '-');
        EXPECT_FLOAT_EQ(e.fade, 0.5f);
    }
}
} // namespace
