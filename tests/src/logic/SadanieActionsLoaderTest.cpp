// The action-script reader: what each piece of the language turns into, and what is dropped.
#include "src/logic/SadanieActionsLoader.h"

#include "engine/xml/TiXmlDocument.h"
#include "src/playerdata/ActionMap.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The actions of one "Back" element.
SActionMap Load(const std::string& actions, merrow::test::CLogCapture* = nullptr)
{
    // The document lives only for this call while the tests go on reading the returned map, so
    // nothing they check may depend on the parsed tree. The parse is checked with EXPECT because a
    // fatal gtest assertion cannot be used in a function that returns a value.
    TiXmlDocument doc;
    EXPECT_TRUE(doc.Parse("<Back><Actions>" + actions + "</Actions></Back>"));
    SActionMap map;
    // The last argument empties the map first. The file name appears in the loader's messages:
    // FaultsAreLoggedAndTheRestGoesOn looks for "file ep.xml".
    LoadSadanieActions(doc.RootElement(), map, L"ep.xml", true);
    return map;
}

// Turns the lookup's bool and out-parameter into one pointer, null when no action has that name.
// The map has to stay alive while the result is in use.
const SAction* Find(const SActionMap& map, const wchar_t* name)
{
    const SAction* a = nullptr;
    return map.FindAction(name, a) ? a : nullptr;
}

// One action and whether it should reach the map. The xml must name its action "a", because that
// is the name the test looks up.
struct SKeptCase
{
    const char* what;
    const char* xml;
    bool kept;
};

class ActionKeptTest : public ::testing::TestWithParam<SKeptCase>
{
};

// An action is stored if it has a usable line, an if with at least one usable condition, or
// Ret="0". Ref="0" alone is not enough, nor are lines inside an if that has no condition.
TEST_P(ActionKeptTest, TheActionIsKeptOnlyWithSomethingToRunOrRet0)
{
    const SKeptCase& c = GetParam();
    SActionMap map = Load(c.xml);
    EXPECT_EQ(Find(map, L"a") != nullptr, c.kept) << c.what;
}

// The cases are named by index because gtest names may not hold the spaces and commas of the
// "what" texts. Those texts are printed on failure instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionKeptTest,
    ::testing::Values(
        SKeptCase{"Ref 0, no children", R"(<Action Name="a" Ref="0"/>)", false},
        SKeptCase{"Ret 0, no children", R"(<Action Name="a" Ret="0"/>)", true},
        SKeptCase{"one line", R"(<Action Name="a"><Visible Type="Obj" par1="x"/></Action>)", true},
        SKeptCase{"only a line without Type", R"(<Action Name="a"><Visible par1="x"/></Action>)", false},
        SKeptCase{"only an unknown verb", R"(<Action Name="a"><Jump Type="Obj"/></Action>)", false},
        SKeptCase{"an if with lines and no condition",
                  R"(<Action Name="a"><if><Actions><Visible Type="Obj"/></Actions></if></Action>)", false},
        SKeptCase{"an if with one condition", R"(<Action Name="a"><if><Visible Type="Obj"/></if></Action>)",
                  true},
        SKeptCase{"a condition of unknown object only",
                  R"(<Action Name="a"><if><Visible Type="Bogus"/></if></Action>)", false}),
    [](const ::testing::TestParamInfo<SKeptCase>& info) { return "Case" + std::to_string(info.index); });

// The time2 attribute is an end time, but the loaded time2 is the width from time to that end: 2
// and 5 give 3. An end that is absent, zero or negative gives width 0, and a negative start
// becomes 0. A positive end before the start is not clamped, so 4 and 3 give -1.
TEST(SadanieActionsLoader, RefRetAndTheTime2Rule)
{
    SActionMap map = Load(R"(<Action Name="a" Ref="0" Ret="0">
        <Visible Type="Obj" par1="door" time="2" time2="5"/>
        <Visible Type="Obj" time="2" time2="0"/>
        <Visible Type="Obj" time="-1"/>
        <Visible Type="Obj" time="4" time2="3"/>
        <Visible Type="Obj" time="1" time2="-2"/>
      </Action>)");
    const SAction* a = Find(map, L"a");
    ASSERT_NE(a, nullptr);
    // Ref="0" in the text is read back as 1, while Ret="0" stays 0.
    EXPECT_EQ(a->Ref, 1);
    EXPECT_EQ(a->Ret, 0);
    ASSERT_EQ(a->Lines.size(), 5u);
    struct
    {
        float time, width;
    } const expect[] = {{2, 3}, {2, 0}, {0, 0}, {4, -1}, {1, 0}};
    for (std::size_t i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ(a->Lines[i].time, expect[i].time) << i;
        EXPECT_FLOAT_EQ(a->Lines[i].time2, expect[i].width) << i;
    }
}

// Element names, attribute names and Type values match in any letter case, as PLAY, TYPE and SOUND
// show. Play, start and run are three spellings of the same verb, so all three lines must load
// alike.
TEST(SadanieActionsLoader, EveryAttributeOfALineAndACondition)
{
    SActionMap map = Load(R"(<Action Name="a">
        <PLAY TYPE="Sound" PAR1="s1" par2="p2" par3="p3" par4="p4" par_i1="1" par_i2="-2" par_i3="0x10"
              par_i4="4" par_f1="0.5" par_f2="1e2" par_f3="-3.25" key_tips="tip"/>
        <start Type="sound"/>
        <run Type="SOUND"/>
        <If Ret="7">
          <CountRestKus Type="Sadanie_complex" par1="find" par2="Vase" par3="c" par4="d" par_i1="2"/>
          <NoSuchCondition par1="kept"/>
          <Actions><Wobble Type="Obj" par1="any verb"/></Actions>
        </If>
      </Action>)");
    const SAction* a = Find(map, L"a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->Lines.size(), 3u);
    for (const SActionLine& l : a->Lines)
    {
        EXPECT_EQ(l.verb, EActionName::Run);
        EXPECT_EQ(l.object, EActionType::Sound);
    }
    const SActionLine& l = a->Lines[0];
    EXPECT_EQ(l.par1, L"s1");
    EXPECT_EQ(l.par4, L"p4");
    EXPECT_EQ(l.par_i2, -2);
    // Integers may be written in hexadecimal: "0x10" is 16.
    EXPECT_EQ(l.par_i3, 16);
    EXPECT_FLOAT_EQ(l.par_f2, 100.0f);
    EXPECT_FLOAT_EQ(l.par_f3, -3.25f);
    EXPECT_EQ(l.key_tips, L"tip");

    ASSERT_EQ(a->Ifs.size(), 1u);
    const SActionIf& b = a->Ifs[0];
    EXPECT_EQ(b.Ret, 7);
    // The if has three children but two conditions: its Actions child supplies the block's lines
    // and is not counted as a condition.
    ASSERT_EQ(b.Conditions.size(), 2u);
    EXPECT_EQ(b.Conditions[0].kind, EConditionName::CountRestKus);
    EXPECT_EQ(b.Conditions[0].object, EConditionType::Sadanie_complex);
    EXPECT_EQ(b.Conditions[0].par2, L"Vase");
    EXPECT_EQ(b.Conditions[0].par_i1, 2);
    // Unknown kind and no Type: kept, both unknown.
    EXPECT_EQ(b.Conditions[1].kind, EConditionName::Unknown);
    EXPECT_EQ(b.Conditions[1].object, EConditionType::Unknown);
    EXPECT_EQ(b.Conditions[1].par1, L"kept");
    // A block's line is taken whatever its verb.
    ASSERT_EQ(b.Lines.size(), 1u);
    // Directly under an action the same unknown verb would drop the line, as the Bogus line in the
    // next test shows.
    EXPECT_EQ(b.Lines[0].verb, EActionName::Unknown);
}

// A faulty entry costs only itself: each fault is logged once and loading continues with the next
// sibling.
TEST(SadanieActionsLoader, FaultsAreLoggedAndTheRestGoesOn)
{
    // The capture has to exist before Load runs, or the messages counted below would be missed.
    merrow::test::CLogCapture log;
    SActionMap map = Load(R"(<Action Name="first"><Visible Type="Obj" par1="1"/></Action>
        <Action><Visible Type="Obj"/></Action>
        <Action Name="first"><Visible Type="Obj" par1="2"/></Action>
        <Action Name="b"><Visible/><Visible Type="Nope"/><Bogus Type="Obj"/><Open Type="Obj" par1="ok"/></Action>
        <NotAnAction Name="c"><Visible Type="Obj"/></NotAnAction>)");
    // Five elements leave two actions, "first" and "b". The nameless one, the second "first" and
    // the element that is not an Action add nothing.
    EXPECT_EQ(map.Size(), 2u);
    // With a repeated name the earlier action wins; the later one neither replaces it nor adds its
    // lines.
    EXPECT_EQ(Find(map, L"first")->Lines[0].par1, L"1");
    ASSERT_EQ(Find(map, L"b")->Lines.size(), 1u);
    EXPECT_EQ(Find(map, L"b")->Lines[0].par1, L"ok");
    EXPECT_EQ(log.Count("LoadSadanieActions. No find attribute Name for teg Action."), 1u);
    EXPECT_EQ(log.Count("No find Type action"), 1u);
    EXPECT_EQ(log.Count("Invalid action type = Nope file ep.xml"), 1u);
    // This comes from the Bogus line alone; the NotAnAction element is passed over without this
    // message.
    EXPECT_EQ(log.Count("Invalid action name"), 1u);
}

TEST(SadanieActionsLoader, ClearEmptiesTheMapAndOtherwiseItAppends)
{
    TiXmlDocument one, two;
    ASSERT_TRUE(one.Parse(R"(<Back><Actions><Action Name="a" Ret="0"/></Actions></Back>)"));
    ASSERT_TRUE(two.Parse(R"(<Back><Actions><Action Name="b" Ret="0"/><Actions/></Actions>
                             <Actions><Action Name="ignored" Ret="0"/></Actions></Back>)"));
    SActionMap map;
    LoadSadanieActions(one.RootElement(), map, L"1.xml", true);
    // Without clearing, "a" from the first document stays and "b" joins it. The empty Actions
    // element nested in the list and the second Actions block of the same Back add nothing, so the
    // size is 2 and not 3 or more.
    LoadSadanieActions(two.RootElement(), map, L"2.xml", false);
    EXPECT_EQ(map.Size(), 2u);
    LoadSadanieActions(two.RootElement(), map, L"2.xml", true);
    EXPECT_EQ(map.Size(), 1u);
    EXPECT_NE(Find(map, L"b"), nullptr);
    // A null element returns before the clearing step, so the map keeps "b" although clearing was
    // asked for.
    LoadSadanieActions(nullptr, map, L"none", true);
    EXPECT_EQ(map.Size(), 1u);
}
} // namespace
