#pragma once
// The credits: pages of titles, text lines, side columns and logos, laid out in the rectangles of the
// form's labels "TextRect", "TextRectLeft", "TextRectRight" and "Disiners" and drawn with the two
// fonts of the form's "Pages" element. "BPlus" and "BMinus" page (both wrap); the command or Escape
// leaves for the main menu or the pause menu.
//
//   <Pages dy_text="-5" dy_empty_line="20">
//     <FontTitle .. font description ../> <FontText ../>
//     <Page> <Title NameText=".."/> <Text NameText=".."/> <TextLeft ../> <TextRight ../>
//            <EmptyLine/> <Disiners NameText=".."/> <Logo Name="child"/>
//            <TextLogo NameText=".." Name="label child"/> </Page> ..
//   </Pages>

#include "engine/gui/TextInfo.h"
#include "engine/math/Rect2.h"
#include "engine/render/font/Font.h"
#include "src/interface/MenuWindow.h"

#include <string>
#include <vector>

class CCreditsMenu : public CMenuWindow
{
public:
    enum ELineKind
    {
        LINE_TITLE,
        LINE_TEXT,
        LINE_TEXT_LEFT,
        LINE_TEXT_RIGHT,
        LINE_LOGO,
        LINE_TEXT_LOGO,
        LINE_EMPTY,
        LINE_DISINERS
    };
    struct SLine
    {
        int kind = LINE_TEXT;
        // The form's child the line shows (logos), or null.
        qelgame::CGUIBaseObject* object = nullptr;
        qelmath::Rect2<float> rect;
        std::wstring text;
        qelgame::SInitInfoKeyText key;
    };
    using Page = std::vector<SLine>;

    CCreditsMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    ~CCreditsMenu() override;

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    using CMenuWindow::Release;
    int Release(int flags) override;
    int ReInit() override;

    // Places the text lines of every page without logos in the rectangles.
    virtual void LayoutPages();
    // Hides the objects of page from and shows those of page to (an invalid index: nothing).
    virtual void ShowPage(int from, int to);
    virtual void NextPage();
    virtual void PrevPage();
    // Opens on the first page.
    int Show() override;

    const std::vector<Page>& GetPages() const { return mPages; }
    int GetPage() const { return mPage; }
    float GetDyText() const { return mDyText; }
    float GetDyEmptyLine() const { return mDyEmptyLine; }

protected:
    // The height of a font's tallest character (tests give a fixed one).
    virtual float FontHeight(const qelcore::CFont& font) const;

private:
    void ReadPages(TiXmlElement* pages);

    std::vector<Page> mPages;
    int mPage = 0;
    qelcore::CFont mTitleFont;
    qelcore::CFont mTextFont;
    float mDyText = -5.0f;
    float mDyEmptyLine = 20.0f;
    qelgame::CGUIBaseObject* mPlus = nullptr;
    qelgame::CGUIBaseObject* mMinus = nullptr;
};

extern CCreditsMenu* mCreditsMenu;
