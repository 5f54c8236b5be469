// The diary over a copy of the sample game: its spreads by the notes collected and the spread
// remembered, notes that do not load, the fades, page turning and the ways out.

#include "src/interface/Dnevnik.h"

#include "engine/gui/GUILabel.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/interface/HintMenu.h"
#include "src/shell/GameEngine.h"
#include "tests/src/interface/BookTestSupport.h"

#include <memory>

namespace
{
using merrow::test::gBookSounds;

// The sample's diary (tools/make_sample_art.py): the arrows, the close button and the way back.
constexpr float kLeft[] = {-360, -226};
constexpr float kRight[] = {360, -226};
constexpr float kClose[] = {380, 230};
constexpr float kWayBack[] = {0, -289};

class DnevnikTest : public merrow::test::CBookTest
{
protected:
    DnevnikTest()
    {
        diary = std::make_unique<CDnevnik>(&core, nullptr);
        EXPECT_GE(diary->Load(L"Data\\Interface\\Dnevnik.xml", 9, nullptr), 0) << log.Text();
    }
    ~DnevnikTest() override { mHintMenu = nullptr; }

    void Notes(int count, int remembered)
    {
        mCurrentProfile.DnevnikNotes.clear();
        for (int i = 1; i <= count; ++i)
            mCurrentProfile.DnevnikNotes.push_back(L"Note_0" + std::to_wstring(i));
        mCurrentProfile.DnevnikPage = remembered;
    }
    // Opened and faded in.
    void OpenFully()
    {
        diary->Open(nullptr);
        while (!diary->Fade(0.05f))
            ;
        ASSERT_EQ(diary->GetFadeState(), 0);
    }
    std::wstring Label(CDnevnik::EChild c) const
    {
        auto* label = dynamic_cast<qelgame::CGUILabel*>(diary->GetDiaryChild(c));
        return label ? label->GetText() : L"?";
    }
    int Enabled(CDnevnik::EChild c) const { return diary->GetDiaryChild(c)->IsEnabled(); }
    std::wstring NoteShown() const
    {
        return diary->GetPageForm() ? diary->GetPageForm()->GetFormPath() : std::wstring();
    }
    // One update; the input it saw is over afterwards.
    int Frame(float dt = 0.02f)
    {
        const int r = diary->Update(dt, &cursor);
        Latch();
        return r;
    }

    std::unique_ptr<CDnevnik> diary;
};

TEST_F(DnevnikTest, TheSampleDiaryLoadsEveryPartQuietly)
{
    EXPECT_EQ(log.Count("Error"), 0u) << log.Text();
    EXPECT_EQ(log.Count("Warning"), 0u) << log.Text();
    for (int c = 0; c < CDnevnik::DN_CHILD_COUNT; ++c)
        EXPECT_NE(diary->GetDiaryChild(static_cast<CDnevnik::EChild>(c)), nullptr) << c;
    EXPECT_NE(diary->GetBackTrigger(), nullptr);
    // Every sample note is a form that loads.
    Notes(3, 1);
    for (int page = 1; page <= 3; ++page)
    {
        mCurrentProfile.DnevnikPage = page;
        diary->Open(nullptr);
        EXPECT_EQ(NoteShown(), L"Data\\Interface\\Note\\Note_0" + std::to_wstring(page) + L".xml");
    }
    EXPECT_EQ(log.Count("Error"), 0u) << log.Text();
}

// The spread opened: at least 1 and, with notes, at most their number; its labels, arrows and note,
// and the spread remembered in the profile.
TEST_F(DnevnikTest, OpensOnTheRememberedSpreadKeptWithinTheNotes)
{
    struct SCase
    {
        int notes, remembered, page;
        const wchar_t *left, *right;
        int leftOn, rightOn;
    };
    const SCase cases[] = {
        {0, 0, 1, L"1", L"2", 0, 0}, {0, 2, 2, L"3", L"4", 1, 0}, {0, 9, 9, L"17", L"18", 1, 0},
        {3, 0, 1, L"1", L"2", 0, 1}, {3, 2, 2, L"3", L"4", 1, 1}, {3, 9, 3, L"5", L"6", 1, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.notes << " notes, spread " << c.remembered);
        Notes(c.notes, c.remembered);
        diary->Open(nullptr);
        EXPECT_EQ(diary->GetPage(), c.page);
        EXPECT_EQ(Label(CDnevnik::DN_L_PAGE_LEFT), c.left);
        EXPECT_EQ(Label(CDnevnik::DN_L_PAGE_RIGHT), c.right);
        EXPECT_EQ(Enabled(CDnevnik::DN_B_LEFT), c.leftOn);
        EXPECT_EQ(Enabled(CDnevnik::DN_B_RIGHT), c.rightOn);
        EXPECT_EQ(mCurrentProfile.DnevnikPage, c.page);
        EXPECT_EQ(NoteShown(), c.notes ? L"Data\\Interface\\Note\\Note_0" + std::to_wstring(c.page) + L".xml"
                                       : std::wstring());
    }
}

TEST_F(DnevnikTest, ANoteThatDoesNotLoadLeavesItsSpreadEmptyAndTheArrowsWork)
{
    Write("Data/Interface/Note/Broken.xml", "<Form><Label Name=\"x\"");
    mCurrentProfile.DnevnikNotes = {L"Note_01", L"Broken", L"Missing"};
    mCurrentProfile.DnevnikPage = 2;
    OpenFully();
    EXPECT_EQ(diary->GetPageForm(), nullptr);
    EXPECT_GE(log.Count("Error"), 1u);
    // Forward to the missing note, then back to the first, which loads.
    Click(kRight[0], kRight[1]);
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_EQ(diary->GetPage(), 3);
    EXPECT_EQ(diary->GetPageForm(), nullptr);
    for (int page : {2, 1})
    {
        Click(kLeft[0], kLeft[1]);
        for (int i = 0; i < 6; ++i)
            Frame();
        EXPECT_EQ(diary->GetPage(), page);
    }
    EXPECT_EQ(NoteShown(), L"Data\\Interface\\Note\\Note_01.xml");
    EXPECT_NE(diary->Render(), -1);
}

// The parts' alpha through a whole opening and closing: full after half the opening, gone after half the
// closing; each fade reports its end once; the closing unloads the note.
TEST_F(DnevnikTest, FadesInAndOutInASecondEach)
{
    Notes(1, 1);
    qelgame::CGUIBaseObject* back = diary->GetDiaryChild(CDnevnik::DN_B_FON);
    diary->Open(nullptr);
    std::vector<int> ends;
    std::vector<float> alpha;
    for (int i = 0; i < 5; ++i)
    {
        ends.push_back(diary->Fade(0.25f));
        alpha.push_back(back->GetAlpha());
    }
    EXPECT_EQ(ends, (std::vector<int>{0, 0, 0, 1, 0}));
    EXPECT_FLOAT_EQ(alpha[0], 0.5f);
    EXPECT_FLOAT_EQ(alpha[1], 1.0f);
    EXPECT_FLOAT_EQ(diary->GetFade(), 1.0f);

    diary->Close();
    EXPECT_EQ(Frame(), 1) << "a close from outside is reported by the next update";
    EXPECT_EQ(gBookSounds, std::vector<std::wstring>{L"I_Zakrytie_dnevnika"});
    ends.clear();
    alpha.clear();
    for (int i = 0; i < 5; ++i)
    {
        ends.push_back(diary->Fade(0.25f));
        alpha.push_back(back->GetAlpha());
    }
    EXPECT_EQ(ends, (std::vector<int>{0, 0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(alpha[0], 0.5f);
    EXPECT_FLOAT_EQ(alpha[1], 0.0f);
    EXPECT_EQ(diary->GetPageForm(), nullptr);
    Draws();
    diary->Render();
    EXPECT_EQ(Draws(), 0u);

    // Opened again, the unloaded book is whole.
    OpenFully();
    diary->Render();
    EXPECT_GE(Draws(), 8u);
    EXPECT_EQ(log.Count("after UnLoad"), 0u) << log.Text();
}

TEST_F(DnevnikTest, ASecondArrowClickDuringATurnIsNotTaken)
{
    Notes(3, 3);
    OpenFully();
    Click(kLeft[0], kLeft[1]);
    Frame();
    EXPECT_EQ(diary->GetFlipDir(), -1);
    EXPECT_LT(diary->GetFlipValue(), 1.0f);
    for (const float* arrow : {kLeft, kRight})
    {
        Click(arrow[0], arrow[1]);
        Frame();
    }
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(diary->GetPage(), 2);
    EXPECT_EQ(diary->GetFlipDir(), 0);
    EXPECT_FLOAT_EQ(diary->GetFlipValue(), 1.0f) << "the new spread has come back";
    EXPECT_EQ(Label(CDnevnik::DN_L_PAGE_LEFT), L"3");
    EXPECT_EQ(NoteShown(), L"Data\\Interface\\Note\\Note_02.xml");
}

// The close button closes the diary; while a hint is shown only the way back does.
TEST_F(DnevnikTest, TheWayBackClosesItAlsoUnderAHint)
{
    CHintMenu hints(&core);
    ASSERT_TRUE(hints.Load(L"Data\\Interface\\HintMenu.xml"));
    Notes(2, 1);
    OpenFully();
    Click(kClose[0], kClose[1]);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(diary->GetFadeState(), -3);

    OpenFully();
    ASSERT_EQ(hints.Select(L"HintDnevnik"), 1);
    hints.Show({0, 0, 0}, 1, 0, 0, 0.0f, 0.0f, 1, 4);
    mHintMenu = &hints;
    for (const float* blocked : {kClose, kRight})
    {
        Click(blocked[0], blocked[1]);
        EXPECT_EQ(Frame(), 0);
    }
    EXPECT_EQ(diary->GetFlipDir(), 0);
    EXPECT_EQ(diary->GetFadeState(), 0);
    Click(kWayBack[0], kWayBack[1]);
    EXPECT_EQ(Frame(), 1);
    EXPECT_FLOAT_EQ(diary->GetFade(), 1.0f);
    EXPECT_EQ(diary->GetFadeState(), -3);
}
} // namespace
