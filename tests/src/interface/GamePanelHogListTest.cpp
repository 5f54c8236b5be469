// The panel's hidden-object word list against a scripted episode: filling the lines, finds, the
// found-word animations and their strokes, colours by where a piece can be found, the fade-in and the
// drawing by mode.
#include "engine/gui/GUILabel.h"
#include "engine/objects/StaticObject3D.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/HogListLine.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{
using merrow::test::SGuiScene;

// The episode's side: a scripted word list per set and where each hit model is visible.
class CListEpisod : public CBaseEpisod
{
public:
    // Appends to lines without clearing them first. A name missing from the script adds nothing,
    // and the return value is 0 either way, so an empty result shows only in lines.
    int BuildHogList(std::vector<SHogListLine>& lines, const std::wstring& name) override
    {
        asked.push_back(name);
        auto it = lists.find(name);
        if (it != lists.end())
            lines.insert(lines.end(), it->second.begin(), it->second.end());
        return 0;
    }
    // A hit model missing from the script answers 1, which the colour test expects to be drawn
    // black, so tests without scripted places get plain black words.
    int WhereTriVisible(const wchar_t* hitModelName) const override
    {
        auto it = where.find(hitModelName);
        return it == where.end() ? 1 : it->second;
    }

    std::map<std::wstring, std::vector<SHogListLine>> lists;
    std::map<std::wstring, int> where;
    // One entry per BuildHogList call, in order. Its size tells whether the panel asked the
    // episode again or left the list alone.
    std::vector<std::wstring> asked;
};

// The panel with the state its core sets (mode, slide, strip fade, stroke model) in the test's hands.
class CListPanel : public CGamePanel
{
public:
    using CGamePanel::CGamePanel;
    // The defaults matter: SetState(mode) alone also puts the slide back to 0 and the strip fade
    // back to 1, whatever an earlier call set.
    void SetState(int mode, float slideZ = 0.0f, float stripAlpha = 1.0f)
    {
        mMode = mode;
        mSlideZ = slideZ;
        mStripAlpha = stripAlpha;
    }
    void SetStroke(qelgame::CStaticObject3D* stroke) { mPoloskaHog = stroke; }
    // Logs instead of drawing, so the draw records taken after RenderHogList hold no strip
    // geometry and the first draw can be read as the first line's text.
    void RenderMovingHogPushPredmets() override { strips.push_back(L"hpush"); }
    void RenderMovingHog2PushPredmets() override { strips.push_back(L"hog2"); }

    std::vector<std::wstring> strips;
};

// Builds one entry of the episode's list. Line counts from 1, and 0 means the word has no line
// yet. A negative appear delays the word: -3 keeps it invisible for three seconds before its
// fade-in starts.
SHogListLine Word(std::uint32_t line, const wchar_t* text, std::vector<int> toFind,
                  std::vector<int> found = {}, float appear = 1.0f)
{
    SHogListLine w;
    w.Line = line;
    w.Text = text;
    w.ToFind = std::move(toFind);
    w.Found = std::move(found);
    w.Appear = appear;
    return w;
}

// Loads only the panel's form, then gives every test the same five-word set "Room" in mode 1. The
// members are destroyed in reverse order, so the panel goes before the episode and the core it
// points to.
class GamePanelHogListTest : public ::testing::Test
{
protected:
    GamePanelHogListTest()
    {
        // The line count lives outside the fixture, so it is set here and again in the destructor;
        // a test that changed it would otherwise pass its value on to the next one.
        mHogLineCount = 8;
        s.core.GetFileSystem()->InsertPath(L"interface", 0, qelfile::CATEGORY_MODELS);
        // The form alone, without the rest of the panel's files.
        EXPECT_GE(panel.qelgame::CGUIForm::Load(L"interface/GamePanelHog.xml", 3, nullptr), 0)
            << s.log.Text();
        // Comes after the form load, because the lines point at labels that exist only once the
        // form has been read.
        panel.BindHogLines();
        panel.SetEpisod(&episode);
        panel.SetState(1);
        // The counter must come to 3 for this set: Cup and Key, which have a line and pieces, plus
        // Rope, which waits for one. Lamp and Bell do not count.
        episode.lists[L"Room"] = {Word(1, L"Cup", {1, 2, 3}), Word(2, L"Key", {4}, {}, -3.0f),
                                  // waiting for a line: counted, not shown
                                  Word(0, L"Rope", {}, {5}),
                                  // on a line with nothing active, and active without a line: neither
                                  Word(3, L"Lamp", {}, {6}), Word(0, L"Bell", {7})};
    }
    ~GamePanelHogListTest() override
    {
        // Detaches the episode while both it and the panel are still alive.
        panel.SetEpisod(nullptr);
        mHogLineCount = 8;
    }
    // Gives null, with the failure recorded, when the name is missing or belongs to a child that
    // is not a label.
    qelgame::CGUILabel* Label(const wchar_t* name)
    {
        auto* label = dynamic_cast<qelgame::CGUILabel*>(panel.GetChild(name));
        EXPECT_NE(label, nullptr) << "no label in the fixture";
        return label;
    }
    // Counts from 0 while the labels count from 1, so Line(0) belongs to L_Hog_L1. An index past
    // the last line throws.
    const SHogPanelLine& Line(int f) { return panel.GetHogLines().at(static_cast<std::size_t>(f)); }
    // Advances the list first and the found-word animations second, by the same step. At the
    // default 0.05 s, 20 frames make one second.
    void Frames(int n, float dt = 0.05f)
    {
        for (int i = 0; i < n; ++i)
        {
            panel.UpdateHogList(dt);
            panel.UpdateMoveTexts(dt);
        }
    }

    SGuiScene s;
    CListEpisod episode;
    CListPanel panel{&s.core};
};

TEST_F(GamePanelHogListTest, FillsTheLinesAndTheCounterFromTheEpisodesList)
{
    panel.SetHogList(L"Room");

    EXPECT_EQ(episode.asked, std::vector<std::wstring>{L"Room"});
    EXPECT_EQ(panel.GetHogName(), L"Room");
    EXPECT_EQ(Label(L"LOstalos")->GetText(), L"NAME 3");
    // The number in brackets is the count of pieces still to find. Key has a single piece and
    // therefore shows no number.
    EXPECT_EQ(Label(L"L_Hog_L1")->GetText(), L"Cup (3)");
    EXPECT_EQ(Label(L"L_Hog_L2")->GetText(), L"Key");
    for (const wchar_t* empty : {L"L_Hog_L3", L"L_Hog_L4", L"L_Hog_L8"})
        EXPECT_EQ(Label(empty)->GetText(), L"") << empty;
    EXPECT_EQ(Line(0).key, L"THK_Room_01");
    EXPECT_EQ(Line(0).pieces, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Line(0).empty, 0);
    EXPECT_EQ(Line(1).key, L"THK_Room_04");
    // The line's fade starts from the word's Appear value, here three seconds before the fade-in.
    EXPECT_FLOAT_EQ(Line(1).fade, -3.0f);
    EXPECT_EQ(Line(2).empty, 1);
    EXPECT_EQ(Line(2).text, L"");
}

TEST_F(GamePanelHogListTest, ANameOfNothingAnEmptyListAndNoEpisodeLeaveTheLines)
{
    panel.SetHogList(L"Room");

    // An empty name is dropped at once: the current name stays and the episode is not asked.
    panel.SetHogList(L"");
    EXPECT_EQ(panel.GetHogName(), L"Room");
    EXPECT_EQ(episode.asked.size(), 1u);

    // An unknown name does reach the episode. The empty answer is logged and the new name is kept,
    // but labels and counter still show the previous set.
    panel.SetHogList(L"Empty");
    EXPECT_EQ(s.log.Count("Invalid complex object hog Empty"), 1u);
    EXPECT_EQ(panel.GetHogName(), L"Empty");
    EXPECT_EQ(Label(L"L_Hog_L1")->GetText(), L"Cup (3)");
    EXPECT_EQ(Label(L"LOstalos")->GetText(), L"NAME 3");

    // Without an episode the name is still taken over, yet nobody can be asked, so the count stays
    // at the two calls for Room and Empty.
    panel.SetEpisod(nullptr);
    panel.SetHogList(L"Room");
    EXPECT_EQ(panel.GetHogName(), L"Room");
    EXPECT_EQ(episode.asked.size(), 2u);
}

TEST_F(GamePanelHogListTest, TheSecondHiddenObjectModeShowsItsFirstFourLinesOnLabelsOfItsOwn)
{
    // The mode has to be set before SetHogList, since the fill is what chooses the labels for the
    // lines.
    panel.SetState(5);
    panel.SetHogList(L"Room");
    EXPECT_EQ(Line(0).label, Label(L"L_Hog2_L1"));
    EXPECT_EQ(Line(3).label, Label(L"L_Hog2_L4"));
    EXPECT_EQ(Line(4).label, Label(L"L_Hog_L5"));
    EXPECT_EQ(Label(L"L_Hog2_L1")->GetText(), L"Cup (3)");
    EXPECT_EQ(Label(L"L_Hog_L1")->GetText(), L"");

    // Changing the mode back does not move the lines by itself. The second fill binds them to the
    // first set of labels again.
    panel.SetState(1);
    panel.SetHogList(L"Room");
    EXPECT_EQ(Line(0).label, Label(L"L_Hog_L1"));
    EXPECT_EQ(Label(L"L_Hog_L1")->GetText(), L"Cup (3)");
}

TEST_F(GamePanelHogListTest, FindsTakePiecesOffTheirLinesAndAnEmptiedLineKeepsItsText)
{
    panel.SetHogList(L"Room");
    // A find counts only if the set name matches the current one exactly, including case, and the
    // piece is active on a line. The three refused calls here must start no animation either.
    EXPECT_FALSE(panel.RemoveHogObject(L"Hall", 1, nullptr));
    EXPECT_FALSE(panel.RemoveHogObject(L"Room", 5, nullptr)); // waiting, on no line
    EXPECT_FALSE(panel.RemoveHogObject(L"room", 1, nullptr));
    EXPECT_TRUE(panel.GetMoveTexts().empty());

    // Cup starts with pieces 1, 2 and 3 and they are found out of order. Two left give "Cup (2)",
    // one left gives "Cup" without a number, and none left keeps "Cup" but marks the line empty.
    const struct
    {
        int piece;
        const wchar_t* text;
        int empty;
    } finds[] = {{2, L"Cup (2)", 0}, {1, L"Cup", 0}, {3, L"Cup", 1}};
    for (const auto& f : finds)
    {
        EXPECT_TRUE(panel.RemoveHogObject(L"Room", f.piece, nullptr)) << f.piece;
        EXPECT_EQ(Label(L"L_Hog_L1")->GetText(), f.text) << f.piece;
        EXPECT_EQ(Line(0).empty, f.empty) << f.piece;
    }
    // Piece 3 has already been taken off the line, so finding it again is refused and the number
    // of animations stays at three.
    EXPECT_FALSE(panel.RemoveHogObject(L"Room", 3, nullptr));
    ASSERT_EQ(panel.GetMoveTexts().size(), 3u);
    // The flying text is the bare word, without the count in brackets. No frame has run yet, so it
    // is still in its first state.
    EXPECT_EQ(panel.GetMoveTexts()[2].text, L"Cup");
    EXPECT_EQ(panel.GetMoveTexts()[2].state, SMoveText::STATE_POP);

    // The next fill empties the line; no piece of it is found again.
    episode.lists[L"Room"] = {Word(2, L"Key", {4})};
    panel.SetHogList(L"Room");
    EXPECT_EQ(Label(L"L_Hog_L1")->GetText(), L"");
    EXPECT_TRUE(panel.RemoveHogObject(L"Room", 4, nullptr));
    // The three running animations survive the refill, and the find on the new list adds a fourth.
    EXPECT_EQ(panel.GetMoveTexts().size(), 4u);

    // A reset, unlike a refill, also drops the animations that are still running, along with the
    // name.
    panel.ResetHogList();
    EXPECT_EQ(panel.GetHogName(), L"");
    EXPECT_TRUE(panel.GetMoveTexts().empty());
}

TEST_F(GamePanelHogListTest, TwoFindsInARowRunIndependentlyAndEachEndsAfterTwoAndAHalfSeconds)
{
    panel.SetHogList(L"Room");
    // A lone animation's states, frame by frame, as the reference.
    std::vector<std::pair<int, float>> lone;
    panel.RemoveHogObject(L"Room", 4, nullptr);
    // The limit of 200 frames ends the loop, and lets the size checks below fail, if an animation
    // should not finish.
    while (!panel.GetMoveTexts().empty() && lone.size() < 200)
    {
        Frames(1);
        // The frame that removes the text is not recorded, so the last entry is the finished state
        // and not an empty list.
        if (!panel.GetMoveTexts().empty())
            lone.emplace_back(panel.GetMoveTexts()[0].state, panel.GetMoveTexts()[0].time);
    }
    // Pop, strike and fade take 2.5 s; the finished text goes in the pass after.
    ASSERT_GE(lone.size(), 49u);
    // At 0.05 s a frame, 2.5 s are 50 frames. The range from 49 to 54 leaves room for rounding and
    // for the frames in which a state changes.
    ASSERT_LE(lone.size(), 54u);
    // Index 4 is the state after 5 frames, or 0.25 s, inside the pop. Index 14 is 0.75 s, in the
    // strike, and index 30 is 1.55 s, in the fade.
    EXPECT_EQ(lone[4].first, SMoveText::STATE_POP);
    EXPECT_EQ(lone[14].first, SMoveText::STATE_STRIKE);
    EXPECT_EQ(lone[30].first, SMoveText::STATE_FADE);
    EXPECT_EQ(lone.back().first, SMoveText::STATE_DONE);

    // Two finds 0.1 s apart: the second runs as the lone one did, also in the frame the first goes.
    panel.RemoveHogObject(L"Room", 1, nullptr);
    Frames(2);
    // Pieces 1 and 2 both belong to Cup, so two animations of the same line run side by side.
    panel.RemoveHogObject(L"Room", 2, nullptr);
    for (std::size_t f = 0; f < lone.size(); ++f)
    {
        Frames(1);
        ASSERT_FALSE(panel.GetMoveTexts().empty());
        // Taken anew in each pass, because the update removes finished texts from the list this
        // refers to.
        const SMoveText& second = panel.GetMoveTexts().back();
        ASSERT_EQ(second.state, lone[f].first) << "frame " << f;
        ASSERT_FLOAT_EQ(second.time, lone[f].second) << "frame " << f;
        // The first text is two frames ahead, so it is gone in the last two passes. Before that
        // both must be present.
        if (f + 2 < lone.size())
        {
            ASSERT_EQ(panel.GetMoveTexts().size(), 2u) << "frame " << f;
        }
    }
    // The second text has reached its finished state but is still listed; it takes one more update
    // to remove it.
    EXPECT_EQ(panel.GetMoveTexts().size(), 1u);
    Frames(1);
    EXPECT_TRUE(panel.GetMoveTexts().empty());
}

TEST_F(GamePanelHogListTest, ColoursTellWhereTheFirstPieceCanBeFoundAndADelayedLineFadesIn)
{
    episode.lists[L"Room"] = {Word(1, L"A", {1}), Word(2, L"B", {2}), Word(3, L"C", {3}), Word(4, L"D", {4}),
                              Word(5, L"E", {5}, {}, -3.0f)};
    // The cases cover 0, 1 and 2 and, with 7, a value outside them, which gets the same black as
    // 1. They are looked up by the key of the line's first piece.
    const struct
    {
        const wchar_t* key;
        int where;
        const wchar_t* label;
        std::uint32_t colour;
    } cases[] = {{L"THK_Room_01", 0, L"L_Hog_L1", 0xff800000u},
                 {L"THK_Room_02", 1, L"L_Hog_L2", 0xff000000u},
                 {L"THK_Room_03", 2, L"L_Hog_L3", 0xff000080u},
                 {L"THK_Room_04", 7, L"L_Hog_L4", 0xff000000u}};
    for (const auto& c : cases)
        episode.where[c.key] = c.where;
    panel.SetHogList(L"Room");
    Frames(1);
    for (const auto& c : cases)
        EXPECT_EQ(Label(c.label)->GetColorText(), c.colour) << c.where;
    EXPECT_FLOAT_EQ(Label(L"L_Hog_L1")->GetAlpha(), 1.0f);

    qelgame::CGUILabel* late = Label(L"L_Hog_L5");
    // With the frame above this makes 59 frames. The fade has risen from -3 to -0.05, still below
    // zero, so the label must be fully transparent.
    Frames(58); // 2.95 s
    EXPECT_EQ(late->GetAlpha(), 0.0f);
    // 70 frames bring the fade to 0.5, and from zero upwards the alpha follows it directly.
    Frames(11); // 3.5 s
    EXPECT_NEAR(late->GetAlpha(), 0.5f, 1e-3f);
    Frames(11); // 4.05 s
    // After 81 frames the fade is 1.05. The label's alpha is held at 1 while the line's own value
    // runs on past it.
    EXPECT_EQ(late->GetAlpha(), 1.0f);
    EXPECT_GT(Line(4).fade, 1.0f);
}

TEST_F(GamePanelHogListTest, EachModeDrawsItsStripAndItsLinesAtTheSlide)
{
    panel.SetHogList(L"Room");
    Frames(1);
    qelgame::CGUILabel* first = Label(L"L_Hog_L1");
    // The slide may shift a label only for the time of drawing; this position is compared after
    // each mode to show that it was put back.
    const qelmath::Vec3<float> rest = first->GetPosition3D();

    // The height of the first vertex of the first draw: the top line's text.
    auto firstY = [&](int mode, float slide)
    {
        panel.strips.clear();
        panel.SetState(mode, slide, 0.25f);
        // Throws away the draws made so far, so the next call returns only what RenderHogList
        // adds.
        s.TakeDraws();
        panel.RenderHogList();
        const auto draws = s.TakeDraws();
        // Zeroed, so a mode that draws nothing yields height 0 and a draw count of 0 instead of
        // stale data.
        qelcore::SVertex v{};
        if (!draws.empty() && draws[0].vertexBytes.size() >= sizeof(v))
            std::memcpy(&v, draws[0].vertexBytes.data(), sizeof(v));
        return std::make_pair(draws.size(), v.z);
    };
    const struct
    {
        int mode;
        std::vector<std::wstring> strips;
        bool lines;
    } cases[] = {{0, {}, false}, {1, {}, true}, {2, {}, false}, {4, {L"hpush"}, false}, {5, {L"hog2"}, true}};
    // The list is not filled again inside this loop, so mode 5 still draws on the labels bound for
    // mode 1 and the same first label can be checked throughout.
    for (const auto& c : cases)
    {
        const auto atRest = firstY(c.mode, 0.0f);
        EXPECT_EQ(panel.strips, c.strips) << c.mode;
        EXPECT_EQ(atRest.first > 0, c.lines) << c.mode;
        const auto raised = firstY(c.mode, 10.0f);
        if (c.lines)
        {
            // A slide of 10 must lift the text by exactly 10 units.
            EXPECT_NEAR(raised.second, atRest.second + 10.0f, 1e-3f) << c.mode;
        }
        EXPECT_EQ(first->GetPosition3D(), rest) << c.mode;
    }

    // Mode 5 fades its four lines against the strip; mode 1 keeps the update's alpha.
    panel.SetState(5);
    panel.SetHogList(L"Room");
    panel.SetState(5, 0.0f, 0.25f);
    panel.RenderHogList();
    // The label takes what the strip leaves: 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(Label(L"L_Hog2_L1")->GetAlpha(), 0.75f);
    panel.SetState(1);
    panel.SetHogList(L"Room");
    // The update writes the alpha of the line, so the value under test comes from here and not
    // from the mode 5 drawing above.
    Frames(1);
    panel.SetState(1, 0.0f, 0.25f);
    panel.RenderHogList();
    EXPECT_FLOAT_EQ(first->GetAlpha(), 1.0f);
}

TEST_F(GamePanelHogListTest, AFoundWordPopsItsObjectThenIsStruckThroughCornerToCorner)
{
    // The panel owns its stroke model.
    auto* stroke = new qelgame::CStaticObject3D(&s.core);
    panel.SetStroke(stroke);
    ASSERT_TRUE(stroke->LoadModel(L"item.QELM", L"Item", 0, nullptr)) << s.log.Text();
    qelgame::CStaticObject3D found(&s.core);
    ASSERT_TRUE(found.LoadModel(L"item.QELM", L"Item", 0, nullptr));
    // Uneven factors show that the pop multiplies each axis by itself: 2 * 1.25 = 2.5 in x and 3 *
    // 1.25 = 3.75 in z.
    found.SetScale(2.0f, 1.0f, 3.0f);
    // Set to a known value so the check after drawing can tell that the pop restores this flag as
    // well as the scale.
    found.SetRender2D(1);
    panel.SetState(1, 20.0f);
    panel.SetHogList(L"Room");
    ASSERT_TRUE(panel.RemoveHogObject(L"Room", 4, &found));
    const qelmath::Vec3<float> point = panel.GetMoveTexts()[0].point;
    // The animation starts at the word's label as seen on screen, that is, its resting place plus
    // the slide of 20.
    EXPECT_EQ(point.z, Label(L"L_Hog_L2")->GetPosition3D().z + 20.0f);

    // Half way through the pop (5 frames) the object stands 1.25 times as large, and is itself again
    // afterwards.
    Frames(5);
    s.TakeDraws();
    panel.RenderMoveTexts();
    bool popped = false;
    for (const auto& d : s.TakeDraws())
        popped =
            popped || (std::abs(d.world.m[0][0] - 2.5f) < 1e-3f && std::abs(d.world.m[2][2] - 3.75f) < 1e-3f);
    EXPECT_TRUE(popped);
    EXPECT_EQ(found.GetScale(), (qelmath::Vec3<float>{2.0f, 1.0f, 3.0f}));
    EXPECT_EQ(found.GetRender2D(), 1);

    qelgame::CGUILabel* moving = Label(L"L_MoveText");
    // The draw of the stroke that starts at from, running by (dx, dz).
    auto strokeRow = [&](const std::vector<qelcore::SDrawRecord>& draws, float fx, float fz)
    {
        // The translation row of the world matrix identifies a stroke by its starting point. Its
        // first row then gives the direction and length along the model's x axis.
        for (const auto& d : draws)
            if (std::abs(d.world.m[3][0] - fx) < 1e-3f && std::abs(d.world.m[3][2] - fz) < 1e-3f)
                return qelmath::Vec3<float>{d.world.m[0][0], d.world.m[0][1], d.world.m[0][2]};
        ADD_FAILURE() << "no stroke from " << fx << ", " << fz;
        return qelmath::Vec3<float>{};
    };
    // Late in the strike (0.3 s or more of 0.5) the first stroke is whole and the second grows over
    // the second quarter second; in the fade both are whole.
    const struct
    {
        int frames;
        int state;
    } steps[] = {{12, SMoveText::STATE_STRIKE}, {12, SMoveText::STATE_FADE}};
    // Five frames have already run, so the steps end after 17 and 29 frames: 0.85 s lies in the
    // strike and 1.45 s in the fade.
    for (const auto& step : steps)
    {
        Frames(step.frames);
        ASSERT_EQ(panel.GetMoveTexts()[0].state, step.state);
        const float t = panel.GetMoveTexts()[0].time;
        const float grow1 = 1.0f;
        // The second stroke starts at 0.25 s and needs another 0.25 s. At t = 0.35 it would be 4 *
        // 0.1 = 0.4 of its full length.
        const float grow2 = step.state == SMoveText::STATE_STRIKE ? 4.0f * (t - 0.25f) : 1.0f;
        ASSERT_GT(grow2, 0.0f);
        s.TakeDraws();
        panel.RenderMoveTexts();
        const auto draws = s.TakeDraws();
        const qelmath::Vec2<float> size = moving->GetTextLenght3D();
        ASSERT_GT(size.x, 0.0f);
        ASSERT_GT(size.y, 0.0f);
        const float w = size.x / 2, h = size.y / 2;
        // The first stroke starts at the lower left corner and rises by the full height of the
        // text, so both components are positive.
        const qelmath::Vec3<float> one = strokeRow(draws, point.x - w, point.z - h);
        EXPECT_NEAR(one.x, size.x * grow1 / 128.0f, 1e-4f) << step.state;
        EXPECT_NEAR(one.z, size.y * grow1 / 128.0f, 1e-4f) << step.state;
        // The second stroke starts at the upper left corner and runs downwards, hence the negative
        // z.
        const qelmath::Vec3<float> two = strokeRow(draws, point.x - w, point.z + h);
        EXPECT_NEAR(two.x, size.x * grow2 / 128.0f, 1e-3f) << step.state;
        EXPECT_NEAR(two.z, -size.y * grow2 / 128.0f, 1e-3f) << step.state;
    }
    // Only the word fades; the object that was found keeps its full alpha.
    EXPECT_LT(moving->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(found.GetAlpha(), 1.0f);
}

TEST_F(GamePanelHogListTest, TheCounterFollowsAChangeOfLanguage)
{
    panel.SetHogList(L"Room");
    ASSERT_EQ(Label(L"LOstalos")->GetText(), L"NAME 3");
    ASSERT_TRUE(s.core.GetTextManager()->Load(L"gui/TextsFr.xml"));
    // Reloading the texts fills the list again under the current name, which is the second
    // question to the episode.
    panel.ReLoadTexts();
    EXPECT_EQ(Label(L"LOstalos")->GetText(), L"NOM 3");
    EXPECT_EQ(episode.asked.size(), 2u);

    panel.ResetHogList();
    // After a reset there is no name to fill from, so the reload must not ask the episode.
    panel.ReLoadHogTexts();
    EXPECT_EQ(episode.asked.size(), 2u);
}
} // namespace
