#pragma once
// The strategy guide over the game: a contents view with one button per chapter and one for the
// bonus chapter, and a page view with one page's walkthrough (each line behind a marker) and up to
// four screenshots, any of which opens large, flying from its thumbnail over a black backdrop. The
// form binds its buttons and pictures to the window's named commands ("Guide_..."). The pages are the
// Page elements of the form's Component, each named by the comment just before it:
//
//   <Component>
//     <!--Chapter0--> <Page Text="1" scr1="1" scr2="2"/>   Text: the page's number and its key in k_guide
//     <Page Text="2" scr3="4"/>                              a page after a page names nothing
//     ...
//     <!--ChapterBonus--> <Page Text="9" scr1="9"/>         the bonus chapter (locked until unlocked)
//   </Component>
//
// Screenshot s is the texture "tavin<sss>.jpg".

#include "engine/math/Vec.h"
#include "engine/render/Texture.h"
#include "src/interface/MenuWindow.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class CGuideWnd : public CMenuWindow
{
public:
    static constexpr int kThumbCount = 4;
    static constexpr int kContentChapters = 9;
    // The capacity of a page's text key.
    static constexpr std::size_t kPageKeyLength = 49;

    struct SPage
    {
        std::wstring key;
        std::array<int, kThumbCount> scr{};
    };

    CGuideWnd(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    ~CGuideWnd() override;

    // The form, its children, the thumbnails and the big picture, and the pages; ends in the contents
    // view, hidden.
    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    using CMenuWindow::Show;
    // Shows the window (the argument changes nothing): the menu button's text, the bonus button by the
    // profile's unlock.
    virtual int Show(int flag);
    // Hides it ("I_Zakrytie_okna"). 1.
    int Close() override;
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;

    // What the commands do.
    void ShowContents(int contents);
    void OpenPage();
    void TurnPage(int delta);
    void OpenChapter(int chapter);
    void SelectThumb(int k) { mHoverThumb = k; }
    void OpenBigPicture(int k);
    void CloseBigPicture();
    void MouseOverBigPicture() { mOverBigPic = 1; }

    const std::vector<SPage>& GetPages() const { return mPages; }
    const std::map<int, int>& GetChapterFirstPage() const { return mChapterFirstPage; }
    int GetBonusFirstPage() const { return mBonusFirstPage; }
    int GetCurrentPage() const { return mCurrentPage; }
    int GetBigIndex() const { return mBigIndex; }
    float GetBigT() const { return mBigT; }
    int IsBigClosing() const { return mBigClosing; }
    qelgame::CStaticObject3D* GetThumb(int k) const { return mThumbs[k]; }
    qelgame::CStaticObject3D* GetBigPicture() const { return mBigPic; }
    const std::vector<qelgame::CGUIBaseObject*>& GetChapterButtons() const { return mChapterButtons; }

private:
    void FreeParts();
    void ReadPages(TiXmlElement* root);
    void LoadThumbTexture(int k, int screenshot);
    void EndBigPicture();

    qelgame::CGUIBaseObject* mBtMenu = nullptr;
    qelgame::CGUIBaseObject* mBgPage = nullptr;
    qelgame::CGUIBaseObject* mLPage = nullptr;
    qelgame::CGUIBaseObject* mBtOpenContent = nullptr;
    qelgame::CGUIBaseObject* mBtBonus = nullptr;
    qelgame::CGUIBaseObject* mBtNext = nullptr;
    qelgame::CGUIBaseObject* mBtPrev = nullptr;
    qelgame::CGUIBaseObject* mLText = nullptr;
    std::array<qelgame::CGUIBaseObject*, kThumbCount> mThumbLabels{};
    qelgame::CGUIBaseObject* mLCloseBig = nullptr;
    qelgame::CGUIBaseObject* mBackdrop = nullptr;
    std::array<qelgame::CGUIBaseObject*, kContentChapters> mContentButtons{};

    std::array<qelgame::CStaticObject3D*, kThumbCount> mThumbs{};
    std::array<qelmath::Vec3<float>, kThumbCount> mThumbPos{};
    qelgame::CStaticObject3D* mBigPic = nullptr;
    qelmath::Vec3<float> mBigPos{};
    std::array<qelcore::CTexture, kThumbCount> mThumbTextures{};
    float mScaleRatio = 1.0f;

    std::vector<SPage> mPages;
    std::map<int, int> mChapterFirstPage;
    std::vector<qelgame::CGUIBaseObject*> mChapterButtons;
    int mBonusFirstPage = 0;
    int mCurrentPage = 1;
    int mHoverThumb = -1;
    int mBigIndex = -1;
    int mBigClosing = 0;
    float mBigT = 0.0f;
    int mOverBigPic = 0;
};

extern CGuideWnd* mGuideWnd;
