// The scroll collection and the scroll viewer over a copy of the sample game: the slots of the
// scrolls found, the way back, the viewer's flights and the scroll numbers it is given.

#include "src/interface/Library.h"

#include "engine/gui/GUILabel.h"
#include "engine/gui/TextManager.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/interface/DataWindow.h"
#include "src/interface/GamePanel.h"
#include "tests/src/interface/BookTestSupport.h"

#include <memory>

namespace
{
using merrow::test::gBookSounds;
using Vec3 = qelmath::Vec3<float>;

// The slot k (0-based) of the sample's shelf, and the way back (tools/make_sample_art.py).
Vec3 Slot(int k)
{
    return {-320.0f + 160.0f * (k % 5), 0.0f, 170.0f - 170.0f * (k / 5)};
}
constexpr float kWayBack[] = {0, -289};

// A panel that only says whether the cursor is over it and records the cursor kinds asked for.
class CFakePanel : public CGamePanel
{
public:
    using CGamePanel::CGamePanel;
    bool IsCursorOver(qelgame::CMouseCursor*, int) override { return over; }
    void SetCursorByName(const std::wstring& name, qelgame::CBaseGeometryObject*,
                         qelgame::CTriangleObject3D* target) override
    {
        kind = name;
        this->target = target;
    }
    bool over = false;
    std::wstring kind;
    qelgame::CTriangleObject3D* target = nullptr;
};

class LibraryTest : public merrow::test::CBookTest
{
protected:
    LibraryTest()
    {
        EXPECT_GE(library.Load(L"Data\\Interface\\Library.xml", 9, nullptr), 0) << log.Text();
        EXPECT_GE(viewer.Load(L"Data\\Interface\\DataWindow.xml", 9, nullptr), 0) << log.Text();
        mDataWindow = &viewer;
        mGamePanel = &panel;
    }
    ~LibraryTest() override
    {
        mDataWindow = nullptr;
        mGamePanel = nullptr;
    }
    void OpenFully()
    {
        library.Open(nullptr);
        while (!library.Fade(0.05f))
            ;
    }
    int Frame()
    {
        const int r = library.Update(0.05f, &cursor);
        Latch();
        return r;
    }
    int ViewerFrame()
    {
        viewer.Update(0.05f, &cursor);
        Latch();
        return viewer.GetViewState();
    }
    std::vector<int> ImagesShown() const
    {
        std::vector<int> shown;
        for (int n = 1; n <= CDataWindow::kImageCount; ++n)
            if (viewer.GetImage(n) && viewer.GetImage(n)->GetVisible())
                shown.push_back(n);
        return shown;
    }
    std::wstring ViewerText() const
    {
        auto* text = dynamic_cast<qelgame::CGUILabel*>(viewer.GetChild(L"Text"));
        return text ? text->GetText() : L"?";
    }

    CFakePanel panel{&core};
    CLibrary library{&core, nullptr};
    CDataWindow viewer{&core, nullptr};
};

TEST_F(LibraryTest, TheSampleCollectionAndViewerLoadEveryPartQuietly)
{
    EXPECT_EQ(log.Count("Error"), 0u) << log.Text();
    EXPECT_EQ(log.Count("Warning"), 0u) << log.Text();
    for (int k = 0; k < CLibrary::kSlotCount; ++k)
        ASSERT_NE(library.GetSlotTrigger(k), nullptr) << k;
    EXPECT_NE(library.GetBackTrigger(), nullptr);
    for (int n = 1; n <= CDataWindow::kImageCount; ++n)
        EXPECT_NE(viewer.GetImage(n), nullptr) << n;
    EXPECT_EQ(ImagesShown(), std::vector<int>{});
}

// Three scrolls found: slots 1 to 3 hold them in the order found; only those are drawn and answer the
// cursor; a release on the second opens it from its slot.
TEST_F(LibraryTest, TheSlotsHoldTheScrollsFoundInTheOrderFound)
{
    mCurrentProfile.Scrolls = {7, 2, 12};
    OpenFully();
    EXPECT_EQ(gBookSounds, std::vector<std::wstring>{L"I_Kolektciya_open"});
    const Vec3 fourth = Slot(3), third = Slot(2), second = Slot(1);
    Hover(fourth.x, fourth.z);
    Frame();
    EXPECT_EQ(library.GetHoverSlot(), -1);
    Draws();
    library.Render();
    EXPECT_EQ(Draws(), 2u + 3u) << "the shelf, its frame and three slots";
    Hover(third.x, third.z);
    Frame();
    EXPECT_EQ(library.GetHoverSlot(), 2);
    library.Render();
    EXPECT_EQ(Draws(), 2u + 3u + 1u) << "and the hovered slot's glow";

    // A press alone opens nothing; the release does.
    MoveTo(second.x, second.z);
    Button(true);
    Latch();
    EXPECT_EQ(Frame(), 0);
    EXPECT_FALSE(viewer.GetVisible());
    Button(false);
    Latch();
    EXPECT_EQ(Frame(), 0);
    ASSERT_TRUE(viewer.GetVisible());
    EXPECT_EQ(viewer.GetScroll(), 2);
    EXPECT_EQ(viewer.GetToPoint(), second) << "it flies back to its slot";
    EXPECT_EQ(ImagesShown(), std::vector<int>{2});
    EXPECT_EQ(library.GetHoverSlot(), -1);
}

TEST_F(LibraryTest, TheWayBackIsTheOnlyExitAndRestsWhileTheCursorIsOverThePanel)
{
    mCurrentProfile.Scrolls = {1};
    OpenFully();
    panel.over = true;
    Click(kWayBack[0], kWayBack[1]);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(library.GetFadeState(), 0);
    EXPECT_EQ(panel.kind, L"");
    panel.over = false;
    Hover(kWayBack[0], kWayBack[1]);
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(panel.kind, L"portal");
    EXPECT_EQ(panel.target, library.GetBackTrigger());
    Click(kWayBack[0], kWayBack[1]);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(panel.kind, L"");
    EXPECT_FLOAT_EQ(library.mFadeValue, 1.0f);
    EXPECT_EQ(gBookSounds.back(), L"I_Kolektciya_close");
    // The closing: a second, then unloaded, and nothing is drawn.
    int steps = 1;
    while (!library.Fade(0.05f) && steps < 100)
        ++steps;
    EXPECT_EQ(steps, 20);
    Draws();
    library.Render();
    EXPECT_EQ(Draws(), 0u);
    // Opened again, the unloaded shelf is whole.
    OpenFully();
    library.Render();
    EXPECT_EQ(Draws(), 2u + 1u);
    EXPECT_EQ(log.Count("after UnLoad"), 0u) << log.Text();
}

// The viewer's opening (13 updates of 0.05 s) takes no click; the first release after it closes it,
// and the closing flight (16 updates) ends at its point, a fifth of its size.
TEST_F(LibraryTest, TheViewerOpensUnclickableAndClosesAtTheFirstReleaseAtRest)
{
    const Vec3 from{100.0f, 0.0f, -50.0f};
    ASSERT_EQ(viewer.Show(from, 0, 3), 1);
    EXPECT_EQ(gBookSounds, std::vector<std::wstring>{L"I_Svitok_open"});
    EXPECT_EQ(viewer.GetPosition3D(), from);
    EXPECT_EQ(ImagesShown(), std::vector<int>{3});
    EXPECT_EQ(ViewerText(), core.GetTextManager()->GetText(L"k_library", L"text3"));
    EXPECT_FALSE(ViewerText().empty());
    int opening = 0;
    for (; opening < 30 && viewer.GetViewState() == 1; ++opening)
    {
        if (opening < 12)
            Click(0, 0);
        ViewerFrame();
    }
    EXPECT_EQ(opening, 13);
    EXPECT_EQ(viewer.GetViewState(), 0);
    EXPECT_EQ(viewer.GetPosition3D(), (Vec3{0, 0, 0}));
    EXPECT_EQ(ViewerFrame(), 0) << "at rest without a click";
    Click(300, 300);
    EXPECT_EQ(ViewerFrame(), -1);
    EXPECT_EQ(gBookSounds.back(), L"I_Svitok_close");
    int closing = 0;
    for (; closing < 40 && viewer.GetVisible(); ++closing)
        ViewerFrame();
    EXPECT_EQ(closing, 16);
    EXPECT_EQ(viewer.GetPosition3D(), from);
    EXPECT_FLOAT_EQ(viewer.GetScale().x, 0.2f);
    EXPECT_EQ(ImagesShown(), std::vector<int>{});
}

// A scroll picked up in a scene flies to the panel's collection button, kept at its distance from the
// screen's bottom edge.
TEST_F(LibraryTest, AScrollFromASceneFliesToTheCollectionButton)
{
    mHeight2D = 960.0f;
    mGraphicsHeight = 900.0f;
    viewer.Show({10, 0, 20}, 1, 1);
    EXPECT_EQ(viewer.GetToPoint(), (Vec3{-443.0f, 0.0f, -239.0f - 66.0f}));
    mHeight2D = 768.0f;
    viewer.Show({10, 0, 20}, 1, 1);
    EXPECT_EQ(viewer.GetToPoint(), (Vec3{-443.0f, 0.0f, -239.0f}));
}

// The number comes from a scene's script: one without a picture shows none and no text, and is logged.
TEST_F(LibraryTest, AScrollNumberOutsideThePicturesShowsNothing)
{
    for (int number : {0, 16, -3, 1000})
    {
        SCOPED_TRACE(number);
        const std::size_t errors = log.Count("Error");
        viewer.Show({0, 0, 0}, 1, number);
        EXPECT_EQ(ImagesShown(), std::vector<int>{});
        EXPECT_EQ(ViewerText(), L"");
        EXPECT_EQ(log.Count("Error"), errors + 1) << log.Text();
        while (viewer.GetViewState() == 1)
            ViewerFrame();
        Click(0, 0);
        while (viewer.GetVisible())
            ViewerFrame();
    }
    for (int number : {1, 15})
    {
        viewer.Show({0, 0, 0}, 1, number);
        EXPECT_EQ(ImagesShown(), std::vector<int>{number});
    }
}
} // namespace
