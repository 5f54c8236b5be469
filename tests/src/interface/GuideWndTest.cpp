// The strategy guide over a copy of the sample game: its pages and chapters as the file names them,
// paging with and without the bonus chapter, guides whose page numbers lie past their pages, the
// page text with its markers, the screenshots and the big picture; the guide link's opener.

#include "src/interface/GuideWnd.h"

#include "engine/gui/GUILabel.h"
#include "engine/gui/ScriptFunctions.h"
#include "engine/gui/TextManager.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/render/Mesh.h"
#include "src/interface/MainMenu.h"
#include "src/shell/AppConfig.h"
#include "tests/src/interface/BookTestSupport.h"

#include <cmath>
#include <sstream>

namespace
{
using Chapters = std::map<int, int>;

std::string ReadText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GuideWndTest : public merrow::test::CBookTest
{
protected:
    static void SetUpTestSuite()
    {
        CBookTest::SetUpTestSuite();
        // The sample's form with other pages in its Component.
        const std::string form = ReadText(Root() / "Data" / "Interface" / "GuideWnd.xml");
        const std::size_t from = form.find("<Component>"), to = form.find("</Component>");
        ASSERT_NE(to, std::string::npos);
        auto variant = [&](const char* name, const std::string& pages)
        { Write(std::string("Data/Interface/") + name, form.substr(0, from) + pages + form.substr(to)); };
        std::string nine = "<Component><!--Chapter0--><Page Text=\"1\" scr1=\"1\"/>"
                           "<!--Chapter1--><Page Text=\"2\" scr2=\"2\"/><Page Text=\"3\"/>";
        for (int c = 2; c <= 8; ++c)
            nine += "<!--Chapter" + std::to_string(c) + "--><Page Text=\"" + std::to_string(c + 2) + "\"/>";
        nine += "<!--ChapterBonus--><Page Text=\"11\" scr1=\"5\"/><Page Text=\"12\"/>";
        variant("GuideNine.xml", nine);
        variant("GuideEmpty.xml", "<Component>");
        variant("GuideLong.xml",
                "<Component><!--Chapter0--><Page Text=\"" + std::string(60, 'k') + "\" scr2=\"3\"/>");
        variant("GuideMarker.xml", "<Component><!--Chapter0--><Page Text=\"98\"/>");
        variant("GuidePast.xml",
                "<Component><!--Chapter0--><Page Text=\"40\"/><!--ChapterBonus--><Page Text=\"77\"/>");
        Write("DataLoc/GuideTexts.xml", "<Texts><Table Name=\"k_guide\"><Text Key=\"98\" Value=\"a\\nb\\n\"/>"
                                        "</Table></Texts>");
    }

    GuideWndTest() { mGuideWnd = &guide; }
    ~GuideWndTest() override { mGuideWnd = nullptr; }

    int Load(const wchar_t* form = L"Data\\Interface\\GuideWnd.xml") { return guide.Load(form, 9, nullptr); }
    static bool Run(const wchar_t* command)
    {
        return qelgame::CScriptFunctions().RunCommand(command, nullptr, -1);
    }
    qelgame::CGUIBaseObject* Child(const wchar_t* name) const { return guide.GetChild(name); }
    int Visible(const wchar_t* name) const { return Child(name) ? Child(name)->GetVisible() : -1; }
    int Enabled(const wchar_t* name) const { return Child(name) ? Child(name)->IsEnabled() : -1; }
    std::wstring PageText() const
    {
        auto* label = dynamic_cast<qelgame::CGUILabel*>(Child(L"Guide_LGuideText"));
        return label ? label->GetText() : L"?";
    }
    std::vector<int> ThumbsShown() const
    {
        std::vector<int> shown;
        for (int k = 0; k < CGuideWnd::kThumbCount; ++k)
            if (guide.GetThumb(k) && guide.GetThumb(k)->GetVisible())
                shown.push_back(k + 1);
        return shown;
    }
    // One frame with the cursor over the big picture's close area, as its hover command says.
    void OverBigPicture(float dt)
    {
        Run(L"Guide_MouseOverBigPick");
        guide.Update(dt, &cursor);
    }

    CGuideWnd guide{&core, nullptr};
};

TEST_F(GuideWndTest, TheSampleGuideHasAChapterPerRoomAndTheBonusChapterBehindItsButton)
{
    ASSERT_GE(Load(), 0) << log.Text();
    EXPECT_EQ(log.Count("Error"), 0u) << log.Text();
    EXPECT_EQ(log.Count("Warning"), 0u) << log.Text();
    EXPECT_FALSE(guide.GetVisible());
    EXPECT_EQ(guide.GetPages().size(), 6u);
    EXPECT_EQ(guide.GetChapterFirstPage(), (Chapters{{0, 1}, {1, 3}, {2, 4}, {9, 5}}));
    EXPECT_EQ(guide.GetBonusFirstPage(), 4);
    EXPECT_EQ(guide.GetChapterButtons(), (std::vector<qelgame::CGUIBaseObject*>{
                                             Child(L"Guide_BtChapter0"), Child(L"Guide_BtChapter1"),
                                             Child(L"Guide_BtChapter2"), Child(L"Guide_BtBonusLevel")}));
    mCurrentProfile.BonusOpen = 1;
    guide.Show(0);
    ASSERT_TRUE(guide.GetVisible());
    EXPECT_EQ(Visible(L"Guide_BtChapter0"), 1);
    EXPECT_EQ(Visible(L"Guide_LGuideText"), 0);
    ASSERT_TRUE(Run(L"Guide_OpenBonusLevel"));
    EXPECT_EQ(guide.GetCurrentPage(), 5);
    EXPECT_EQ(Visible(L"Guide_BtChapter0"), 0);
    EXPECT_EQ(Visible(L"Guide_LGuideText"), 1);
    // Every screenshot the sample's pages name loads.
    for (int page = 1; page <= 6; ++page)
    {
        guide.OpenChapter(0);
        for (int i = 1; i < page; ++i)
            Run(L"Guide_NextImg");
        EXPECT_EQ(guide.GetCurrentPage(), page);
    }
    EXPECT_EQ(log.Count("Error"), 0u) << log.Text();
    Run(L"Guide_CloseWindow");
    EXPECT_FALSE(guide.GetVisible());
}

// The comment before a Page names it; a Page right after another names nothing; a chapter the file
// does not name opens the first page.
TEST_F(GuideWndTest, CommentsBeforeThePagesNameTheChapters)
{
    ASSERT_GE(Load(L"Data\\Interface\\GuideNine.xml"), 0) << log.Text();
    EXPECT_EQ(guide.GetPages().size(), 12u);
    EXPECT_EQ(guide.GetChapterFirstPage(),
              (Chapters{{0, 1}, {1, 2}, {2, 4}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 9}, {8, 10}, {9, 11}}));
    EXPECT_EQ(guide.GetBonusFirstPage(), 10);
    ASSERT_EQ(guide.GetChapterButtons().size(), 10u);
    EXPECT_EQ(guide.GetChapterButtons().back(), Child(L"Guide_BtBonusLevel"));

    ASSERT_GE(Load(), 0);
    guide.Show(0);
    ASSERT_TRUE(Run(L"Guide_OpenChapter5"));
    EXPECT_EQ(guide.GetCurrentPage(), 1);
}

// Paging stops before the bonus chapter until it is unlocked (its button greyed out), and at the first
// and the last page; in the contents view the arrows do nothing.
TEST_F(GuideWndTest, PagingStopsBeforeALockedBonusChapterAndAtBothEnds)
{
    ASSERT_GE(Load(L"Data\\Interface\\GuideNine.xml"), 0) << log.Text();
    struct SCase
    {
        int bonus, last;
    };
    for (const SCase c : {SCase{0, 10}, SCase{1, 12}})
    {
        SCOPED_TRACE(c.bonus);
        mCurrentProfile.BonusOpen = c.bonus;
        guide.Show(0);
        EXPECT_EQ(Enabled(L"Guide_BtBonusLevel"), c.bonus);
        EXPECT_FLOAT_EQ(Child(L"Guide_BtBonusLevel")->GetAlpha(), c.bonus ? 1.0f : 0.5f);
        Run(L"Guide_OpenContent");
        const int before = guide.GetCurrentPage();
        Run(L"Guide_NextImg");
        EXPECT_EQ(Visible(L"Guide_LGuideText"), 0) << "the contents do not page";
        EXPECT_EQ(guide.GetCurrentPage(), before);

        Run(L"Guide_OpenChapter0");
        EXPECT_EQ(Enabled(L"Guide_BtPrevImg"), 0);
        EXPECT_FLOAT_EQ(Child(L"Guide_BtPrevImg")->GetAlpha(), 0.5f);
        Run(L"Guide_PrevImg");
        EXPECT_EQ(guide.GetCurrentPage(), 1);
        for (int i = 0; i < 15; ++i)
            Run(L"Guide_NextImg");
        EXPECT_EQ(guide.GetCurrentPage(), c.last);
        EXPECT_EQ(Enabled(L"Guide_BtNextImg"), 0);
        EXPECT_EQ(Enabled(L"Guide_BtPrevImg"), 1);
        auto* number = dynamic_cast<qelgame::CGUILabel*>(Child(L"Guide_LPage"));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->GetText(), std::to_wstring(c.last));
    }
}

// Page numbers are the file's: past the pages, or without any page, nothing is read out of the list.
TEST_F(GuideWndTest, PageNumbersPastThePagesStayWithinThem)
{
    for (int bonus : {0, 1})
    {
        mCurrentProfile.BonusOpen = bonus;
        ASSERT_GE(Load(L"Data\\Interface\\GuidePast.xml"), 0) << log.Text();
        guide.Show(0);
        Run(L"Guide_OpenChapter0");
        EXPECT_EQ(guide.GetCurrentPage(), 2) << bonus;
        Run(L"Guide_OpenBonusLevel");
        EXPECT_EQ(guide.GetCurrentPage(), 2) << bonus;
    }
    ASSERT_GE(Load(L"Data\\Interface\\GuideEmpty.xml"), 0) << log.Text();
    EXPECT_TRUE(guide.GetPages().empty());
    guide.Show(0);
    for (const wchar_t* command : {L"Guide_OpenChapter0", L"Guide_OpenBonusLevel", L"Guide_NextImg"})
    {
        Run(command);
        EXPECT_EQ(Visible(L"Guide_LGuideText"), 0) << "a guide without pages keeps its contents";
        EXPECT_EQ(Visible(L"Guide_BtChapter0"), 1);
    }
}

// A page key longer than its field is cut, with a warning; the page keeps its screenshots.
TEST_F(GuideWndTest, ALongPageKeyIsCutAndThePageKept)
{
    ASSERT_GE(Load(L"Data\\Interface\\GuideLong.xml"), 0) << log.Text();
    ASSERT_EQ(guide.GetPages().size(), 1u);
    EXPECT_EQ(guide.GetPages()[0].key, std::wstring(CGuideWnd::kPageKeyLength, L'k'));
    EXPECT_EQ(guide.GetPages()[0].scr[1], 3);
    EXPECT_EQ(log.Count("cut to 49 characters"), 1u) << log.Text();
}

// Every line of the page's text begins with the marker, but for a trailing empty one; the page's
// screenshots, and only those, show.
TEST_F(GuideWndTest, PagesShowTheirMarkedTextAndTheirScreenshots)
{
    ASSERT_TRUE(core.GetTextManager()->Load(L"DataLoc\\GuideTexts.xml"));
    ASSERT_GE(Load(), 0) << log.Text();
    guide.Show(0);
    const std::wstring marker = core.GetTextManager()->GetText(L"k_guide", L"t_Marker");
    ASSERT_EQ(marker, L"* ");
    Run(L"Guide_OpenChapter0");
    EXPECT_EQ(ThumbsShown(), (std::vector<int>{1, 2}));
    const std::wstring text = core.GetTextManager()->GetText(L"k_guide", L"1");
    std::wstring expected = marker;
    for (wchar_t ch : text)
        expected += ch == L'\n' ? std::wstring(L"\n") + marker : std::wstring(1, ch);
    EXPECT_EQ(PageText(), expected);
    Run(L"Guide_NextImg");
    EXPECT_EQ(ThumbsShown(), std::vector<int>{2}) << "page 2 has scr2 only";
    EXPECT_NE(guide.GetThumb(1)->GetMesh()->GetTexture(0, 0).GetFileName().find(L"tavin002.jpg"),
              std::wstring::npos);

    // A page whose key holds "a\nb\n".
    ASSERT_GE(Load(L"Data\\Interface\\GuideMarker.xml"), 0) << log.Text();
    guide.Show(0);
    Run(L"Guide_OpenChapter0");
    EXPECT_EQ(PageText(), L"* a\n* b\n");
}

// The big picture flies out of its thumbnail; a close before a tenth of the way is not taken; closed,
// the thumbnail is back.
TEST_F(GuideWndTest, TheBigPictureClosesOnlyOnceItHasOpenedATenthOfTheWay)
{
    ASSERT_GE(Load(), 0) << log.Text();
    guide.Show(0);
    Run(L"Guide_OpenChapter0");
    ASSERT_TRUE(Run(L"Guide_OpenSmallPic1"));
    EXPECT_EQ(guide.GetBigIndex(), 0);
    EXPECT_TRUE(guide.GetBigPicture()->GetVisible());
    EXPECT_EQ(Visible(L"Guide_BkgBlackModel"), 1);
    Run(L"Guide_CloseBigPic");
    EXPECT_EQ(guide.IsBigClosing(), 0);
    OverBigPicture(0.01f);
    EXPECT_GT(guide.GetBigT(), 0.0f);
    EXPECT_LT(guide.GetBigT(), 0.1f);
    EXPECT_FALSE(guide.GetThumb(0)->GetVisible());
    Run(L"Guide_CloseBigPic");
    EXPECT_EQ(guide.IsBigClosing(), 0);
    for (int i = 0; i < 3; ++i)
        OverBigPicture(0.01f);
    Run(L"Guide_CloseBigPic");
    EXPECT_EQ(guide.IsBigClosing(), 1);
    for (int i = 0; i < 50 && guide.GetBigIndex() >= 0; ++i)
        OverBigPicture(0.01f);
    EXPECT_EQ(guide.GetBigIndex(), -1);
    EXPECT_FALSE(guide.GetBigPicture()->GetVisible());
    EXPECT_TRUE(guide.GetThumb(0)->GetVisible());
    EXPECT_EQ(Visible(L"Guide_BkgBlackModel"), 0);
    EXPECT_EQ(Visible(L"Guide_LCloseBigPic"), 0);
}

// A thumbnail where the big picture stands has no way to travel: the picture opens and closes at once
// instead of stalling on a division by nothing.
TEST_F(GuideWndTest, ABigPictureWithNoWayToGoOpensAndClosesAtOnce)
{
    const std::filesystem::path models = Root() / "Data" / "Models" / "Guide_window.QELM";
    const std::string original = ReadText(models);
    std::string moved = original;
    const std::size_t at = moved.find("\"Screen_small_01\"");
    const std::size_t open = moved.find("\"translation\"", at), close = moved.find(']', open);
    ASSERT_NE(close, std::string::npos);
    moved.replace(open, close + 1 - open, "\"translation\": [0.0, 0.0, 0.0]");
    std::ofstream(models, std::ios::binary) << moved;
    const int loaded = Load();
    std::ofstream(models, std::ios::binary) << original;
    ASSERT_GE(loaded, 0) << log.Text();

    guide.Show(0);
    Run(L"Guide_OpenChapter0");
    Run(L"Guide_OpenSmallPic1");
    OverBigPicture(0.0f);
    EXPECT_FLOAT_EQ(guide.GetBigT(), 1.0f);
    EXPECT_FLOAT_EQ(guide.GetBigPicture()->GetScale().x, 1.0f);
    Run(L"Guide_CloseBigPic");
    OverBigPicture(0.0f);
    EXPECT_EQ(guide.GetBigIndex(), -1);
    EXPECT_FALSE(std::isnan(guide.GetBigT()));
}

// The guide's web link goes only to http and https addresses.
TEST_F(GuideWndTest, TheGuideLinkRefusesAddressesThatAreNotWebPages)
{
    CMainMenu menu(&core, nullptr); // binds the main menu's commands
    for (const wchar_t* url : {L"file:///etc/passwd", L"javascript:alert(1)", L"-x https://example.org"})
    {
        const std::size_t refused = log.Count("OpenUrl refused");
        mAppConfig.GuideUrl = url;
        ASSERT_TRUE(Run(L"MainBCGuide"));
        EXPECT_EQ(log.Count("OpenUrl refused"), refused + 1) << log.Text();
    }
}
} // namespace
