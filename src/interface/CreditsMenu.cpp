/*
 * Shows the credits as a ring of pages read from the window's XML. LoadProperty turns the Pages
 * element into typed lines and LayoutPages gives them rectangles; Render only draws what is
 * stored, so a change of sizes needs a new layout, as in ReInit. Text lines are drawn by this
 * class, while logo lines are child objects that ShowPage hides and shows. Update turns the pages
 * by two buttons and closes the menu on Escape.
 */
#include "src/interface/CreditsMenu.h"

#include "engine/base/StringUtil.h"
#include "engine/core/GameCore.h"
#include "engine/gui/GUILabel.h"
#include "engine/gui/GUIXml.h"
#include "engine/gui/TextManager.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/interface/FontInfo.h"
#include "src/interface/KeyText.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameState.h"
#include "src/shell/SharedHelpers.h"

#include <algorithm>
#include <cmath>

CCreditsMenu* mCreditsMenu = nullptr;

namespace
{
constexpr int kVkEscape = 27;
constexpr int kPressed = 0x02;

// Serves both as the window's command and as the Escape action in Update. It works on the global
// mCreditsMenu, not on the window that triggered it.
void CreditsBCOk()
{
    if (mCreditsMenu)
        mCreditsMenu->Close();
    // Any return state other than the pause leads to the main menu.
    mStateAfterClose = mReturnState == GS_PAUSE ? GS_PAUSE : GS_MAIN_MENU;
}

struct SKindName
{
    const char* name;
    int kind;
};
// The element names a page may contain, matched without regard to ASCII case. "Disiners" is the
// spelling the data has to use.
constexpr SKindName kKinds[] = {
    {"Title", CCreditsMenu::LINE_TITLE},        {"Text", CCreditsMenu::LINE_TEXT},
    {"TextLeft", CCreditsMenu::LINE_TEXT_LEFT}, {"TextRight", CCreditsMenu::LINE_TEXT_RIGHT},
    {"Logo", CCreditsMenu::LINE_LOGO},          {"TextLogo", CCreditsMenu::LINE_TEXT_LOGO},
    {"EmptyLine", CCreditsMenu::LINE_EMPTY},    {"Disiners", CCreditsMenu::LINE_DISINERS},
};

int KindOf(const char* name)
{
    for (const SKindName& k : kKinds)
        if (qelcore::StrICmpAscii(name, k.name) == 0)
            return k.kind;
    // No case in ReadPages matches this, so an unknown element is skipped.
    return -1;
}

std::wstring Text(qelgame::CGameCore* core, const qelgame::SInitInfoKeyText& key)
{
    // The core's text manager goes before the global one; with neither, the text is empty.
    qelgame::CTextManager* texts = core && core->GetTextManager() ? core->GetTextManager() : mTextManager;
    return texts ? texts->GetText(key) : std::wstring();
}

qelmath::Rect2<float> LabelRect(const qelgame::CGUIBaseObject* child)
{
    const auto* label = dynamic_cast<const qelgame::CGUILabel*>(child);
    // A missing child, or one that is not a label, gives a default rectangle.
    return label ? label->GetTextRect2D(1, 0) : qelmath::Rect2<float>();
}

// The rectangle x0..x1 by y0..y1, each rounded, half towards zero; width and height follow.
qelmath::Rect2<float> Placed(float x0, float y0, float x1, float y1)
{
    qelmath::Rect2<float> r;
    r.x1 = RoundFloat(x0);
    r.y1 = RoundFloat(y0);
    r.x2 = RoundFloat(x1);
    r.y2 = RoundFloat(y1);
    r.w = std::fabs(r.x2 - r.x1);
    r.h = std::fabs(r.y2 - r.y1);
    // LayoutPages replaces these for a LINE_DISINERS line with the values of its label.
    r.sx = r.sy = 1.0f;
    return r;
}
} // namespace

CCreditsMenu::CCreditsMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent)
    : CMenuWindow(core, parent)
{
    SetTransition(FindWindowTransition(L"CCreditsMenu"));
    AddCommand(L"CreditsBCOk", &CreditsBCOk);
}

CCreditsMenu::~CCreditsMenu()
{
    // Called from a destructor, this runs the class's own Release, which goes on to the base
    // class.
    Release(0);
}

float CCreditsMenu::FontHeight(const qelcore::CFont& font) const
{
    return font.GetMaxHChar();
}

int CCreditsMenu::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    // Comes first because the steps below look children up by name. If it fails, the pages read
    // earlier stay as they are.
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    if (result < 0)
        return result;
    // A second load replaces the pages instead of adding to them.
    mPages.clear();
    if (TiXmlElement* pages = element ? element->FirstChildElementUpper("Pages") : nullptr)
        ReadPages(pages);
    // Needs the fonts that ReadPages loaded, since line heights come from them.
    LayoutPages();
    mPage = 0;
    mPlus = GetChild(L"BPlus");
    mMinus = GetChild(L"BMinus");
    return result;
}

void CCreditsMenu::ReadPages(TiXmlElement* pages)
{
    mDyText = qelgame::XmlFloat(pages, "dy_text", mDyText);
    mDyEmptyLine = qelgame::XmlFloat(pages, "dy_empty_line", mDyEmptyLine);
    qelcore::CRenderSystem* render = GetCore() ? GetCore()->GetRender() : mRenderSys;
    LoadFontElement(mTitleFont, pages->FirstChildElementUpper("FontTitle"), render, 0);
    LoadFontElement(mTextFont, pages->FirstChildElementUpper("FontText"), render, 0);
    const wchar_t* table = GetDefaultKeyText();
    for (TiXmlElement* p = pages->IterateChildrenElementUpper("Page", nullptr); p;
         p = pages->IterateChildrenElementUpper("Page", p))
    {
        Page page;
        for (TiXmlElement* e = p->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            SLine line;
            line.kind = KindOf(e->Value());
            const bool hasName = qelgame::XmlHas(e, "Name");
            const bool hasText = qelgame::XmlHas(e, "NameText");
            qelgame::CGUIBaseObject* child =
                hasName ? GetChild(qelgame::XmlText(e, "Name").c_str()) : nullptr;
            // In this switch a continue drops the element, while a break goes on to store the
            // line.
            switch (line.kind)
            {
            case LINE_LOGO:
                if (!hasName)
                    continue;
                if (child)
                    child->SetVisible(0);
                // May be null when no child has that name. The line is still kept and marks its
                // page as a logo page; ShowPage skips the null.
                line.object = child;
                break;
            case LINE_TEXT_LOGO:
                if (!hasText || !hasName)
                    continue;
                ReadKeyTextElement(line.key, e, table);
                if (!IsKeyTextEmpty(line.key))
                    line.text = Text(GetCore(), line.key);
                if (child)
                {
                    child->SetVisible(0);
                    // The label draws this text itself; Render passes over the kind.
                    if (auto* label = dynamic_cast<qelgame::CGUILabel*>(child))
                        label->SetText(line.text);
                }
                line.object = child;
                break;
            case LINE_TITLE:
            case LINE_TEXT:
            case LINE_TEXT_LEFT:
            case LINE_TEXT_RIGHT:
                if (!hasText)
                    continue;
                ReadKeyTextElement(line.key, e, table);
                // With an empty key the line has no text but still takes up its height in the
                // layout.
                if (line.key.key[0])
                    line.text = Text(GetCore(), line.key);
                break;
            case LINE_DISINERS:
            {
                if (!hasText)
                    continue;
                qelgame::SInitInfoKeyText key;
                ReadKeyTextAttribute(key, e, table, "NameText");
                line.text = Text(GetCore(), key);
                break;
            }
            case LINE_EMPTY:
                break;
            default:
                continue;
            }
            page.push_back(std::move(line));
        }
        // A page without a single accepted line is not stored, so page numbers count only the
        // pages kept.
        if (!page.empty())
            mPages.push_back(std::move(page));
    }
}

void CCreditsMenu::LayoutPages()
{
    // Without this child no line gets a new rectangle. The other three are optional and fall back
    // to a default rectangle.
    const qelgame::CGUIBaseObject* centreLabel = GetChild(L"TextRect");
    if (!centreLabel)
        return;
    const float kw = qelgame::GetKW();
    const float kh = qelgame::GetKH();
    const float hTitle = FontHeight(mTitleFont);
    const float hText = FontHeight(mTextFont);
    // Titles advance by less than their height: with hTitle 40 and kh 1 the next line starts 33
    // lower.
    const float titleStep = hTitle - 7.0f * kh;
    // With kh 1, mDyText 4 and hText 20 a text line advances by 24.
    const float textStep = kh * mDyText + hText;
    const float emptyStep = kh * mDyEmptyLine;

    // Read afresh from the labels on each call, so the shifts below do not add up over repeated
    // layouts.
    const qelmath::Rect2<float> centre = LabelRect(centreLabel);
    qelmath::Rect2<float> left = LabelRect(GetChild(L"TextRectLeft"));
    qelmath::Rect2<float> right = LabelRect(GetChild(L"TextRectRight"));
    qelmath::Rect2<float> designers = LabelRect(GetChild(L"Disiners"));
    // Both edges move by the same amount, so the width and height stored in the rectangle stay
    // valid.
    left.x1 -= 100.0f * kw;
    left.x2 -= 100.0f * kw;
    right.x1 += 100.0f * kw;
    right.x2 += 100.0f * kw;
    designers.y1 -= 168.0f * kh;
    designers.y2 -= 168.0f * kh;

    for (Page& page : mPages)
    {
        // The first pass adds up the heights of the centre, left and right columns, which the
        // second pass needs to know where each begins.
        float c = 0, l = 0, r = 0;
        bool logos = false;
        for (const SLine& line : page)
        {
            switch (line.kind)
            {
            case LINE_TITLE:
                c += titleStep;
                break;
            case LINE_TEXT:
                c += textStep;
                break;
            case LINE_TEXT_LEFT:
                l += textStep;
                break;
            case LINE_TEXT_RIGHT:
                r += textStep;
                break;
            case LINE_EMPTY:
            case LINE_DISINERS:
                c += emptyStep;
                break;
            default:
                logos = true;
                break;
            }
            // The break inside the switch leaves only the switch, so the flag ends the loop here.
            if (logos)
                break;
        }
        // A page of logos shows only its logos.
        if (logos)
            continue;
        // Both side columns take the height of the taller one. With 3 lines left and 5 right, both
        // are placed as 5, so their first lines match when the two rectangles are level.
        l = r = std::max(l, r);
        // Centred on the label, then raised by 70: for edges 100 and 500 and a column height of
        // 200 it starts at 300 - 100 - 70 = 130.
        float cy = 0.5f * (centre.y1 + centre.y2) - 0.5f * c - 70.0f;
        float ly = left.y1 + 0.5f * left.h - 0.5f * l;
        float ry = right.y1 + 0.5f * right.h - 0.5f * r;
        for (SLine& line : page)
        {
            switch (line.kind)
            {
            case LINE_TITLE:
                line.rect = Placed(centre.x1, cy, centre.x2, cy + hTitle);
                cy += titleStep;
                break;
            case LINE_TEXT:
                line.rect = Placed(centre.x1, cy, centre.x2, cy + hText);
                cy += textStep;
                break;
            case LINE_TEXT_LEFT:
                line.rect = Placed(left.x1, ly, left.x2, ly + hText);
                ly += textStep;
                break;
            case LINE_TEXT_RIGHT:
                line.rect = Placed(right.x1, ry, right.x2, ry + hText);
                ry += textStep;
                break;
            case LINE_DISINERS:
                // Sits in its label's rectangle, wherever the line stands in the page.
                line.rect = Placed(designers.x1, designers.y1, designers.x2, designers.y2);
                line.rect.sx = designers.sx;
                line.rect.sy = designers.sy;
                break;
            case LINE_EMPTY:
                cy += emptyStep;
                break;
            default:
                break;
            }
        }
    }
}

void CCreditsMenu::ShowPage(int from, int to)
{
    const int count = static_cast<int>(mPages.size());
    // An index outside the list is ignored. Hiding comes before showing, so turning a single page
    // onto itself, or sharing a child between both pages, leaves the object visible.
    if (from >= 0 && from < count)
        for (SLine& line : mPages[from])
            if (line.object)
                line.object->SetVisible(0);
    if (to >= 0 && to < count)
        for (SLine& line : mPages[to])
            if (line.object)
                line.object->SetVisible(1);
}

void CCreditsMenu::NextPage()
{
    if (mPages.empty())
        return;
    const int old = mPage;
    // Wraps at the end: with 5 pages, 4 is followed by 0.
    mPage = mPage + 1 >= static_cast<int>(mPages.size()) ? 0 : mPage + 1;
    ShowPage(old, mPage);
}

void CCreditsMenu::PrevPage()
{
    if (mPages.empty())
        return;
    const int old = mPage;
    // Wraps at the start: with 5 pages, 0 is followed by 4.
    mPage = mPage - 1 < 0 ? static_cast<int>(mPages.size()) - 1 : mPage - 1;
    ShowPage(old, mPage);
}

int CCreditsMenu::Show()
{
    CMenuWindow::Show();
    // Hides the logos of the page left open last time, then starts again at the first page.
    ShowPage(mPage, 0);
    mPage = 0;
    return 1;
}

int CCreditsMenu::Update(float dt, qelgame::CMouseCursor* cursor)
{
    // During a transition only the animation runs; buttons and Escape are not looked at.
    if (GetTransitionState() != 0)
    {
        Animate(dt);
        return 0;
    }
    // Goes to the form directly instead of through CMenuWindow::Update. The button events below
    // are read after it.
    const int result = qelgame::CGUIForm::Update(dt, cursor);
    if (mPlus && (mPlus->GetEvent() & kPressed))
        NextPage();
    if (mMinus && (mMinus->GetEvent() & kPressed))
        PrevPage();
    qelcore::CInputSystem* input = GetCore() ? GetCore()->GetInput() : nullptr;
    // The state is tested again because the update above may have run a command that began closing
    // the window; Escape must not close it a second time.
    if (GetTransitionState() == 0 && input && input->IsVKey(kVkEscape, 1))
        CreditsBCOk();
    return result;
}

int CCreditsMenu::Render()
{
    CMenuWindow::Render();
    qelcore::CRenderSystem* render = GetCore() ? GetCore()->GetRender() : mRenderSys;
    // With no pages, mPage 0 already fails the range test, so the index below is valid.
    if (!render || !GetVisible() || mPage < 0 || mPage >= static_cast<int>(mPages.size()))
        return 0;
    // The text follows the window's animation.
    render->SetTransform2DWorld2D(GetTextMatrix2D());
    for (SLine& line : mPages[mPage])
    {
        switch (line.kind)
        {
        case LINE_TITLE:
        case LINE_DISINERS:
            render->Draw2DText2D(mTitleFont, line.rect, 1, line.text.c_str(), 0, -1, 2, 0xFFFFFFFFu, 5);
            break;
        case LINE_TEXT:
            render->Draw2DText2D(mTextFont, line.rect, 1, line.text.c_str(), 0, -1, 2, 0xFFFFFFFFu, 5);
            break;
        case LINE_TEXT_LEFT:
        case LINE_TEXT_RIGHT:
            render->Draw2DText2D(mTextFont, line.rect, 1, line.text.c_str(), 0, -1, 4);
            break;
        // Logos are drawn as children of the window, and empty lines only take up space.
        default:
            break;
        }
    }
    return 0;
}

int CCreditsMenu::ReInit()
{
    const int result = CMenuWindow::ReInit();
    // Follows the base class so that the labels are measured in their new state. The texts read at
    // load are kept.
    LayoutPages();
    return result;
}

int CCreditsMenu::Release(int flags)
{
    mTitleFont = qelcore::CFont();
    mTextFont = qelcore::CFont();
    // Lines and the two button pointers refer to children they do not own, so they are dropped
    // before the base class releases the window.
    mPages.clear();
    mPlus = mMinus = nullptr;
    return CMenuWindow::Release(flags);
}
