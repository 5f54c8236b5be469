// Forms: loading every widget kind by name, what a subclass reads of its own, bad files, and how
// the form's placement, alpha and resource life reach its children (null render device).

#include "engine/gui/GUIAnimation.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIForm.h"
#include "engine/gui/GUIImage.h"
#include "engine/gui/GUIListBox.h"
#include "engine/gui/GUIMessageBox.h"
#include "engine/gui/GUIProgressBar.h"
#include "engine/gui/GUIPropertyViewerVoid.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIXml.h"
#include "engine/objects/ModelAnimation3D.h"
#include "engine/xml/TiXmlElement.h"
#include "tests/engine/gui/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <typeinfo>

using namespace qelgame;
using merrow::test::SGuiScene;

namespace
{
// A window as the game writes one: the form's children first, then an element of its own.
class CTestWindow : public CGUIForm
{
public:
    using CGUIForm::CGUIForm;
    // The base call comes first, so the children exist by the time the window reads its own
    // element. Its result is returned unchanged: a file without Extra still loads and leaves
    // extraValue empty.
    int LoadProperty(TiXmlElement* root, int flags, void* data) override
    {
        int result = CGUIForm::LoadProperty(root, flags, data);
        // Taken straight after the base call. The first test compares it with the 16 children
        // found at the end, which shows that they were built before the window read Extra.
        childrenBeforeOwn = GetChildCount();
        if (TiXmlElement* extra = root->FirstChildElementUpper("Extra"))
            extraValue = XmlText(extra, "Value");
        return result;
    }
    int childrenBeforeOwn = 0;
    std::wstring extraValue;
};

// A null pointer casts to null, so a child that was not found fails the check in the same way as
// one of the wrong kind. A class derived from T passes.
template <typename T> bool Is(CGUIBaseObject* o)
{
    return dynamic_cast<T*>(o) != nullptr;
}
} // namespace

TEST(GUIForm, LoadsEveryWidgetKindAndItsChildrenAnswerByName)
{
    SGuiScene scene;
    CTestWindow form(&scene.core, nullptr);
    // This stops the test on failure, because the lines further down dereference children without
    // checking them again.
    ASSERT_GE(form.Load(L"gui/Form.xml", 3, nullptr), 0);

    EXPECT_TRUE(Is<CGUIImage>(form.GetChild(L"Back")));
    EXPECT_TRUE(Is<CGUIImage>(form.GetChild(L"Stamp")));
    EXPECT_TRUE(Is<CGUIButton>(form.GetChild(L"BPlay")));
    EXPECT_TRUE(Is<CGUILabel>(form.GetChild(L"LTitle")));
    EXPECT_TRUE(Is<CGUIEditBox>(form.GetChild(L"EditName")));
    EXPECT_TRUE(Is<CGUICheckBox>(form.GetChild(L"CheckFull")));
    EXPECT_TRUE(Is<CGUISlider>(form.GetChild(L"SlayderMusik")));
    EXPECT_TRUE(Is<CGUIListBox>(form.GetChild(L"ListName")));
    EXPECT_TRUE(Is<CGUIProgressBar>(form.GetChild(L"PBar")));
    EXPECT_TRUE(Is<CGUIMessageBox>(form.GetChild(L"Box")));
    EXPECT_TRUE(Is<CGUIPropertyViewerVoid>(form.GetChild(L"Row")));
    auto* walker = dynamic_cast<CGUIAnimation*>(form.GetChild(L"Walker"));
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(walker->GetAnimation(), nullptr);
    EXPECT_EQ(walker->GetAnimation()->IsState(), E_STATE_ANIMATION_PLAY) << "its clip plays from the load";
    // Empties the record, so that the first draw taken after Render belongs to the walker.
    scene.TakeDraws();
    walker->Render();
    auto walkerDraws = scene.TakeDraws();
    ASSERT_FALSE(walkerDraws.empty());
    // Row 3 of the world matrix holds the translation, so this pair of checks puts the clip at x
    // -100, z -60.
    EXPECT_FLOAT_EQ(walkerDraws[0].world.m[3][0], -100.0f) << "drawn where the widget stands, at rest";
    EXPECT_FLOAT_EQ(walkerDraws[0].world.m[3][2], -60.0f);
    EXPECT_EQ(form.GetChild(L"bplay"), nullptr) << "child names are exact";
    EXPECT_EQ(form.GetChild(L"Extra"), nullptr);

    // File order, and the subclass reads its own element after the form built its children.
    std::vector<std::wstring> order;
    // Null asks for the first child, and passing the last one returned asks for the next; a null
    // result ends the walk.
    for (CGUIBaseObject* c = form.IterateChild(nullptr); c; c = form.IterateChild(c))
        order.push_back(c->GetName());
    // Must stop the test on a mismatch, because front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(order.size(), 16u);
    EXPECT_EQ(order.front(), L"Back");
    EXPECT_EQ(order.back(), L"Row");
    EXPECT_EQ(form.childrenBeforeOwn, 16);
    EXPECT_EQ(form.extraValue, L"read by the window itself");

    // Placement from the model file, the form's defaults, texts by key.
    EXPECT_EQ(form.GetChild(L"BPlay")->GetPosition3D(), (qelmath::Vec3<float>{-60, 0, 60}));
    EXPECT_EQ(form.GetDefaultFileModel(), L"gui/gui.QELM");
    EXPECT_STREQ(form.GetDefaultKeyText(), L"k_gui");
    EXPECT_EQ(dynamic_cast<CGUILabel*>(form.GetChild(L"LKey"))->GetText(), L"NAME");
    EXPECT_EQ(dynamic_cast<CGUIButton*>(form.GetChild(L"BPlay"))->GetText(), L"PLAY");
    EXPECT_FLOAT_EQ(dynamic_cast<CGUIProgressBar*>(form.GetChild(L"PBar"))->GetValue(), 0.25f);
    EXPECT_FLOAT_EQ(dynamic_cast<CGUISlider*>(form.GetChild(L"SlayderMusik"))->GetValue(), 0.5f);
    EXPECT_EQ(form.GetChild(L"Box")->GetVisible(), 0);

    EXPECT_STREQ(form.GetFirstNameModel(), L"Back");
    // The list holds model names rather than child names: B_play_dis, for example, is the disabled
    // look of the button BPlay. The loop asks that these names are present and leaves room for
    // others.
    const std::vector<std::wstring>* models = form.GetListModelName();
    ASSERT_NE(models, nullptr);
    for (const wchar_t* name : {L"Back", L"B_play", L"B_play_dis", L"C_on", L"S_handle", L"P_fill"})
        EXPECT_NE(std::find(models->begin(), models->end(), name), models->end()) << name;
}

TEST(GUIForm, MissingTextKeyGivesEmptyTextAndMissingResourcesLeaveWidgetsThatDrawWhatTheyCan)
{
    SGuiScene scene;
    CGUIForm form(&scene.core, nullptr);
    ASSERT_GE(form.Load(L"gui/FormMissing.xml", 3, nullptr), 0);

    auto* noText = dynamic_cast<CGUILabel*>(form.GetChild(L"NoText"));
    ASSERT_NE(noText, nullptr);
    EXPECT_EQ(noText->GetText(), L"");
    // An empty text measures zero in both directions, not one line high.
    EXPECT_EQ(noText->GetTextLenght3D(), (qelmath::Vec2<float>{0, 0}));
    auto* noFont = dynamic_cast<CGUILabel*>(form.GetChild(L"NoFont"));
    ASSERT_NE(noFont, nullptr);
    EXPECT_EQ(noFont->GetText(), L"TEXT");
    EXPECT_TRUE(noFont->GetFont().IsEmpty());
    ASSERT_NE(form.GetChild(L"NoModel"), nullptr);
    ASSERT_NE(form.GetChild(L"NoHit"), nullptr);

    // The load succeeds in spite of the gaps, so the log is where they show: each missing resource
    // or text key must be named there.
    std::string log = scene.log.Text();
    for (const char* needle : {"No_such_model", "No_such_hit", "NoSuchFont", "t_no_such_key"})
        EXPECT_NE(log.find(needle), std::string::npos) << needle;

    // What loaded draws; what did not draws nothing and breaks nothing.
    scene.TakeDraws();
    form.Render();
    auto draws = scene.TakeDraws();
    EXPECT_EQ(draws.size(), 2u) << "the button's model and the image that loaded";

    // The button without its hit model takes no clicks, but updates without harm.
    scene.MoveTo(-60, 60);
    // Press and release are both queued before the one Latch, so the update sees a complete click
    // within a single frame. 0x10 is the bit a click would raise.
    scene.Button(true);
    scene.Button(false);
    scene.Latch();
    form.Update(0.02f, &scene.cursor);
    EXPECT_EQ(form.GetChild(L"NoHit")->GetEvent() & 0x10, 0);
}

TEST(GUIForm, BadFormFilesFailToLoad)
{
    SGuiScene scene;
    for (const wchar_t* file : {L"gui/Malformed.xml", L"gui/WrongRoot.xml", L"gui/NoSuchForm.xml", L""})
    {
        // A new form for each file, so the child count of 0 cannot come from an earlier round.
        CGUIForm form(&scene.core, nullptr);
        EXPECT_LT(form.Load(file, 3, nullptr), 0) << std::wstring(file).size();
        EXPECT_EQ(form.GetChildCount(), 0);
    }
    // A failed load leaves a loaded form empty rather than half old, half new.
    CGUIForm form(&scene.core, nullptr);
    ASSERT_GE(form.Load(L"gui/Form.xml", 3, nullptr), 0);
    // The second load goes into a form that already has children; finding Back gone shows that the
    // old ones were dropped although the new file failed.
    EXPECT_LT(form.Load(L"gui/Malformed.xml", 3, nullptr), 0);
    EXPECT_EQ(form.GetChild(L"Back"), nullptr);
}

TEST(GUIForm, PlacementAndAlphaOfTheFormReachItsChildren)
{
    SGuiScene scene;
    CGUIForm form(&scene.core, nullptr);
    ASSERT_GE(form.Load(L"gui/Form.xml", 3, nullptr), 0);
    auto* play = form.GetChild(L"BPlay");
    int clicks = 0;

    // Plays one whole frame with a click at world (x, z) and tells whether BPlay raised its click
    // bit. The form has to be updated after Latch, or it would still see the previous input.
    auto click = [&](float x, float z)
    {
        scene.MoveTo(x, z);
        scene.Button(true);
        scene.Button(false);
        scene.Latch();
        form.Update(0.02f, &scene.cursor);
        clicks += (play->GetEvent() & 0x10) ? 1 : 0;
        return (play->GetEvent() & 0x10) != 0;
    };
    // The button stands at (-60, 60) and this point lies 20 units to its left, inside the hit
    // model.
    EXPECT_TRUE(click(-80, 60));
    // The hit point moves by the same offset: (-80 + 40, 60 - 30) is (-40, 30), and the old point
    // no longer hits.
    form.SetPosition3D({40, 0, -30});
    EXPECT_FALSE(click(-80, 60));
    EXPECT_TRUE(click(-40, 30)) << "the hit model moved with the form";
    // The child's coordinates are scaled first and then moved by the form's position, so the hit
    // point becomes (40 - 40, -30 + 30), which is (0, 0).
    form.SetScale(0.5f, 1, 0.5f);
    EXPECT_TRUE(click(40 + 0.5f * -80, -30 + 0.5f * 60));

    form.SetAlpha(0.5f);
    // The two alphas multiply: 0.5 of the form times 0.5 of the button gives the 0.25 expected in
    // the draw's colour.
    play->SetAlpha(0.5f);
    scene.TakeDraws();
    play->Render();
    auto draws = scene.TakeDraws();
    ASSERT_FALSE(draws.empty());
    EXPECT_FLOAT_EQ(draws.front().colour.w, 0.25f);

    // An invisible form draws and updates nothing; RenderAlways still draws its visible children.
    form.SetVisible(0);
    // The last successful click left 0x10 set on the button, so this also requires that updating a
    // hidden form clears old event bits.
    EXPECT_FALSE(click(40 + 0.5f * -80, -30 + 0.5f * 60));
    form.Render();
    EXPECT_TRUE(scene.TakeDraws().empty());
    form.RenderAlways();
    EXPECT_FALSE(scene.TakeDraws().empty());
}

TEST(GUIForm, AFormUnloadedOnCloseDrawsAgainWhenOpenedWithItsState)
{
    SGuiScene scene;
    CGUIForm form(&scene.core, nullptr);
    ASSERT_GE(form.Load(L"gui/Form.xml", 3, nullptr), 0);
    auto* check = dynamic_cast<CGUICheckBox*>(form.GetChild(L"CheckFull"));
    // Set before the first Render, so that both renders show the same look and the tick is a state
    // that differs from the unticked one the file gives.
    check->SetCheck(1);
    form.Render();
    size_t before = scene.TakeDraws().size();

    // Nothing loads the form again by hand: the Render that follows has to bring the resources
    // back itself, and the log notes that it was drawn after UnLoad.
    form.UnLoad(2);
    form.Render();
    EXPECT_EQ(scene.TakeDraws().size(), before);
    EXPECT_EQ(check->GetCheck(), 1);
    EXPECT_NE(scene.log.Text().find("drawn after UnLoad"), std::string::npos);
}

TEST(GUIForm, ASceneFormTakesItsModelsHitModelsAndTextsFromTheFilesGiven)
{
    SGuiScene scene;
    CGUIForm form(&scene.core, nullptr);
    // This overload is given the model files and the text key as arguments; the other tests pass
    // the form file alone.
    ASSERT_GE(form.Load(L"gui/SceneForm.xml", L"gui/gui.QELM", L"gui/gui.QELT", L"k_gui", 3, nullptr), 0);
    EXPECT_EQ(dynamic_cast<CGUILabel*>(form.GetChild(L"LKey"))->GetText(), L"NAME");
    EXPECT_EQ(form.GetChild(L"BPlay")->GetPosition3D(), (qelmath::Vec3<float>{-60, 0, 60}));
    // HitTest takes world coordinates and needs no cursor. The points lie 20 units to either side
    // of the button's centre at x -60, and its hit model covers the left half.
    EXPECT_TRUE(form.GetChild(L"BPlay")->HitTest(-80, 60));
    EXPECT_FALSE(form.GetChild(L"BPlay")->HitTest(-40, 60));
    form.Render();
    EXPECT_EQ(scene.TakeDraws().size(), 3u) << "two models and the label's text";
}

TEST(GUIForm, ReLoadTextsReadsTableTextsAgainAndLeavesLiteralOnes)
{
    SGuiScene scene;
    CGUIForm form(&scene.core, nullptr);
    ASSERT_GE(form.Load(L"gui/Form.xml", 3, nullptr), 0);
    auto* key = dynamic_cast<CGUILabel*>(form.GetChild(L"LKey"));
    auto* title = dynamic_cast<CGUILabel*>(form.GetChild(L"LTitle"));
    CTextManager& texts = *scene.core.GetTextManager();
    // Forgets the loaded tables first, so a key the French file lacks could not fall back to the
    // earlier language.
    texts.Release();
    ASSERT_TRUE(texts.Load(L"gui/TextsFr.xml"));
    // The label keeps the text it resolved at load, so changing the tables does not alter it
    // before ReLoadTexts.
    EXPECT_EQ(key->GetText(), L"NAME") << "until the window asks";
    form.ReLoadTexts();
    EXPECT_EQ(key->GetText(), L"NOM");
    EXPECT_EQ(title->GetText(), L"HELLO");
    // A text the game set replaces the key for good.
    key->SetText(L"SET");
    // Had the label still followed its key, this call would turn SET back into NOM.
    form.ReLoadTexts();
    EXPECT_EQ(key->GetText(), L"SET");
}
