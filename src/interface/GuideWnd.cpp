/*
 * Runs an illustrated guide window that shows either a list of chapters or one page with text and
 * up to four thumbnails, any of which can be enlarged. LoadProperty must come first: it finds the
 * child controls, loads the picture models and reads the page list. Named commands then reach the
 * window through a global pointer and change the current page or the enlarged picture. OpenPage
 * and ShowContents switch between the two views, while Update moves the enlarged picture between
 * its thumbnail and its full place, using one progress value from 0 to 1 that opening, closing and
 * drawing share.
 */
#include "src/interface/GuideWnd.h"

#include "engine/base/WideFormat.h"
#include "engine/core/GameCore.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUILabel.h"
#include "engine/gui/TextManager.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/interface/GameMsgWnd.h"
#include "src/interface/InterfaceSound.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/GameLog.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

// The command functions below take no arguments, so this pointer is their one way to the window.
// It starts null, and each of them does nothing while it is null.
CGuideWnd* mGuideWnd = nullptr;

namespace
{
constexpr const wchar_t* kModels = L"Guide_window.QELM";
constexpr const wchar_t* kTable = L"k_guide";

// Takes the pointer by reference so the owner's own copy becomes null. That lets FreeParts run on
// every load and again in the destructor without deleting an object twice.
template <class T> void DeleteAndClear(T*& p)
{
    delete p;
    p = nullptr;
}

// Accepts null, so a control that the layout lacks is skipped instead of stopping the whole view
// change.
void SetShown(qelgame::CGUIBaseObject* child, int visible)
{
    if (child)
        child->SetVisible(visible);
}

void EnableFaded(qelgame::CGUIBaseObject* child, bool enable)
{
    if (!child)
        return;
    child->Enable(enable ? 1 : 0);
    child->SetAlpha(enable ? 1.0f : 0.5f);
}

void Guide_CloseWindow()
{
    if (mGuideWnd)
        mGuideWnd->SetVisible(0);
}
void Guide_OpenContent()
{
    if (mGuideWnd)
        mGuideWnd->ShowContents(1);
}
void Guide_NextImg()
{
    if (mGuideWnd)
        mGuideWnd->TurnPage(1);
}
void Guide_PrevImg()
{
    if (mGuideWnd)
        mGuideWnd->TurnPage(-1);
}
// The chapter number is a template argument because the command table holds plain functions
// without parameters; each number yields its own function.
template <int N> void Guide_OpenChapter()
{
    if (mGuideWnd)
        mGuideWnd->OpenChapter(N);
}
template <int K> void Guide_SelectSmallPic()
{
    if (mGuideWnd)
        mGuideWnd->SelectThumb(K);
}
template <int K> void Guide_OpenSmallPic()
{
    if (mGuideWnd)
        mGuideWnd->OpenBigPicture(K);
}
void Guide_CloseBigPic()
{
    if (mGuideWnd)
        mGuideWnd->CloseBigPicture();
}
void Guide_MouseOverBigPick()
{
    if (mGuideWnd)
        mGuideWnd->MouseOverBigPicture();
}

struct SCommand
{
    const wchar_t* name;
    void (*run)();
};
// Chapter commands count from 0 like the chapter keys, but the small picture commands count from 1
// while the arrays count from 0: Guide_OpenSmallPic3 opens index 2.
const SCommand kCommands[] = {
    {L"Guide_CloseWindow", &Guide_CloseWindow},
    {L"Guide_OpenContent", &Guide_OpenContent},
    {L"Guide_NextImg", &Guide_NextImg},
    {L"Guide_PrevImg", &Guide_PrevImg},
    {L"Guide_OpenChapter0", &Guide_OpenChapter<0>},
    {L"Guide_OpenChapter1", &Guide_OpenChapter<1>},
    {L"Guide_OpenChapter2", &Guide_OpenChapter<2>},
    {L"Guide_OpenChapter3", &Guide_OpenChapter<3>},
    {L"Guide_OpenChapter4", &Guide_OpenChapter<4>},
    {L"Guide_OpenChapter5", &Guide_OpenChapter<5>},
    {L"Guide_OpenChapter6", &Guide_OpenChapter<6>},
    {L"Guide_OpenChapter7", &Guide_OpenChapter<7>},
    {L"Guide_OpenChapter8", &Guide_OpenChapter<8>},
    // The bonus chapter follows the nine of the contents.
    {L"Guide_OpenBonusLevel", &Guide_OpenChapter<9>},
    {L"Guide_SelectSmallPic1", &Guide_SelectSmallPic<0>},
    {L"Guide_SelectSmallPic2", &Guide_SelectSmallPic<1>},
    {L"Guide_SelectSmallPic3", &Guide_SelectSmallPic<2>},
    {L"Guide_SelectSmallPic4", &Guide_SelectSmallPic<3>},
    {L"Guide_OpenSmallPic1", &Guide_OpenSmallPic<0>},
    {L"Guide_OpenSmallPic2", &Guide_OpenSmallPic<1>},
    {L"Guide_OpenSmallPic3", &Guide_OpenSmallPic<2>},
    {L"Guide_OpenSmallPic4", &Guide_OpenSmallPic<3>},
    {L"Guide_CloseBigPic", &Guide_CloseBigPic},
    {L"Guide_MouseOverBigPick", &Guide_MouseOverBigPick},
};

// Measures a model along Z. An empty box has no meaningful corners, so it counts as 0, which
// LoadProperty checks before dividing.
float ZExtent(const qelgame::CStaticObject3D* object)
{
    const qelmath::AABBox3<float> box = object->GetAABBox(0);
    return box.IsEmpty() ? 0.0f : box.max.z - box.min.z;
}

// The text with the marker before its first line and before every line that follows a line break
// (a trailing empty line gets none).
std::wstring Marked(const std::wstring& text, const std::wstring& marker)
{
    if (text.empty())
        return text;
    std::wstring out = marker;
    // With the marker "* ", the text "a\nb\n" becomes "* a\n* b\n": the break after a has text
    // behind it and gets a marker, the final one does not.
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        out += text[i];
        if (text[i] == L'\n' && i + 1 < text.size())
            out += marker;
    }
    return out;
}
} // namespace

CGuideWnd::CGuideWnd(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CMenuWindow(core, parent)
{
    for (const SCommand& c : kCommands)
        AddCommand(c.name, c.run);
}

CGuideWnd::~CGuideWnd()
{
    FreeParts();
}

// The window owns the thumbnail objects, the big picture and the thumbnail textures. The objects
// go before the textures, since their meshes were given those textures.
void CGuideWnd::FreeParts()
{
    for (qelgame::CStaticObject3D*& thumb : mThumbs)
        DeleteAndClear(thumb);
    DeleteAndClear(mBigPic);
    for (qelcore::CTexture& t : mThumbTextures)
        t.Release();
}

int CGuideWnd::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    // Everything from an earlier load is dropped before the base class reads the element, so a
    // load that fails and returns early leaves no old pages or models behind.
    FreeParts();
    mPages.clear();
    mChapterFirstPage.clear();
    mChapterButtons.clear();
    mBonusFirstPage = 0;
    mCurrentPage = 1;
    // An index of -1 means that no thumbnail is highlighted and no picture is enlarged.
    mHoverThumb = mBigIndex = -1;
    mBigClosing = mOverBigPic = 0;
    mBigT = 0.0f;
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    if (result < 0)
        return result;
    mBtMenu = GetChild(L"Guide_BtMenu");
    mBgPage = GetChild(L"Guide_BgSubstratePage");
    mLPage = GetChild(L"Guide_LPage");
    mBtOpenContent = GetChild(L"Guide_BtOpenContent");
    mBtBonus = GetChild(L"Guide_BtBonusLevel");
    mBtNext = GetChild(L"Guide_BtNextImg");
    mBtPrev = GetChild(L"Guide_BtPrevImg");
    mLText = GetChild(L"Guide_LGuideText");
    mLCloseBig = GetChild(L"Guide_LCloseBigPic");
    mBackdrop = GetChild(L"Guide_BkgBlackModel");
    wchar_t name[64];
    for (int i = 0; i < kContentChapters; ++i)
    {
        qelcore::FormatWide(name, 64, L"Guide_BtChapter%i", i);
        mContentButtons[i] = GetChild(name);
    }
    qelgame::CGameCore* core = GetCore();
    for (int k = 0; k < kThumbCount; ++k)
    {
        qelcore::FormatWide(name, 64, L"Guide_LSmallPic%i", k + 1);
        mThumbLabels[k] = GetChild(name);
        if (!core)
            continue;
        // Models are numbered from 01, so index 0 loads Screen_small_01. A model that fails to
        // load leaves a null entry, which later code tests for.
        qelcore::FormatWide(name, 64, L"Screen_small_%.2i", k + 1);
        mThumbs[k] = new qelgame::CStaticObject3D(core);
        if (mThumbs[k]->LoadModel(kModels, name, 11, nullptr))
            mThumbPos[k] = mThumbs[k]->GetPosition3D();
        else
            DeleteAndClear(mThumbs[k]);
    }
    if (core)
    {
        mBigPic = new qelgame::CStaticObject3D(core);
        if (mBigPic->LoadModel(kModels, L"Screen_big", 11, nullptr))
            mBigPos = mBigPic->GetPosition3D();
        else
            DeleteAndClear(mBigPic);
    }
    // The scale at which the big model is as deep in Z as a thumbnail: depths of 20 and 80 give
    // 0.25. The first thumbnail stands for all four, and 1 is used when either model is absent or
    // the big one has no depth.
    mScaleRatio = 1.0f;
    if (mThumbs[0] && mBigPic && ZExtent(mBigPic) > 0.0f)
        mScaleRatio = ZExtent(mThumbs[0]) / ZExtent(mBigPic);

    ReadPages(element);
    int index = 0;
    // Buttons are named by position in the map, not by chapter key. With ten entries, the first
    // nine take Guide_BtChapter0 to Guide_BtChapter8 and the tenth takes the bonus button.
    for (auto it = mChapterFirstPage.begin(); it != mChapterFirstPage.end(); ++it, ++index)
    {
        if (std::next(it) == mChapterFirstPage.end())
            mChapterButtons.push_back(mBtBonus);
        else
        {
            qelcore::FormatWide(name, 64, L"Guide_BtChapter%i", index);
            mChapterButtons.push_back(GetChild(name));
        }
    }
    // A loaded window rests hidden with its contents view ready, so Show has only to make it
    // visible.
    ShowContents(1);
    SetVisible(0);
    return result;
}

void CGuideWnd::ReadPages(TiXmlElement* root)
{
    TiXmlElement* component = root ? root->FirstChildElementUpper("Component") : nullptr;
    if (!component)
        return;
    for (TiXmlElement* page = component->IterateChildrenElementUpper("Page", nullptr); page;
         page = component->IterateChildrenElementUpper("Page", page))
    {
        // A page takes its name from the node just before it in the file, for example an XML
        // comment. A page that directly follows another page sees the name "Page" there and so
        // starts no chapter.
        const TiXmlNode* before = page->PreviousSibling();
        std::wstring pageName = before ? before->ValueUtf8() : std::wstring();
        SPage p;
        p.key = page->AttributeUtf8("Text");
        // The Text attribute serves both as the key of the page text and as the page number.
        // OpenPage finds pages by position in the list, so chapter jumps land correctly only if
        // the file numbers its pages 1, 2, 3 in order.
        const int number = page->AttributeInt("Text", 0);
        if (p.key.size() > kPageKeyLength)
        {
            GAME_LOG_WARNING(L"Guide page key %s cut to %i characters", p.key.c_str(),
                             static_cast<int>(kPageKeyLength));
            p.key.resize(kPageKeyLength);
        }
        for (int k = 0; k < kThumbCount; ++k)
        {
            char attribute[8];
            std::snprintf(attribute, sizeof attribute, "scr%d", k + 1);
            p.scr[k] = page->AttributeInt(attribute, 0);
        }
        // rfind with position 0 tests for a prefix, and 7 is the length of "Chapter": "Chapter3"
        // leaves "3" and sets key 3.
        if (pageName.rfind(L"Chapter", 0) == 0)
        {
            const std::wstring rest = pageName.substr(7);
            // The bonus button opens chapter 9, the one after the contents' nine: a guide of fewer
            // chapters keeps its bonus there too.
            if (rest == L"Bonus")
                mChapterFirstPage[std::max(static_cast<int>(mChapterFirstPage.size()), kContentChapters)] =
                    number;
            else
                mChapterFirstPage[static_cast<int>(std::wcstol(rest.c_str(), nullptr, 10))] = number;
        }
        // Despite its name, this holds the number of the last page before the bonus: a bonus
        // starting at page 31 stores 30, the limit OpenPage uses while the bonus is closed.
        if (pageName == L"ChapterBonus")
            mBonusFirstPage = number - 1;
        mPages.push_back(p);
    }
}

int CGuideWnd::Show(int)
{
    if (auto* button = dynamic_cast<qelgame::CGUIButton*>(mBtMenu))
    {
        qelgame::CTextManager* texts = GetCore() ? GetCore()->GetTextManager() : nullptr;
        if (texts)
            button->SetText(texts->GetText(L"k_extras", L"t_extr_menu_continue_game"));
    }
    // Set again on each showing, because the profile's bonus flag may have changed since the last
    // one.
    EnableFaded(mBtBonus, mCurrentProfile.BonusOpen != 0);
    mOverBigPic = 0;
    SetVisible(1);
    return 1;
}

int CGuideWnd::Close()
{
    ClearState();
    PlayInterfaceSound(GetCore(), L"I_Zakrytie_okna");
    SetVisible(0);
    return 1;
}

// With 1 the chapter buttons appear. With 0 they are hidden along with everything else handled
// here, which leaves an empty window for OpenPage to fill.
void CGuideWnd::ShowContents(int contents)
{
    SetShown(mLText, 0);
    if (auto* label = dynamic_cast<qelgame::CGUILabel*>(mLPage))
        label->SetText(L"");
    for (qelgame::CGUIBaseObject* child : {mBtNext, mBtPrev, mBgPage, mBtOpenContent})
        SetShown(child, 0);
    for (qelgame::CGUIBaseObject* button : mContentButtons)
        SetShown(button, contents);
    SetShown(mBtBonus, contents);
    for (int k = 0; k < kThumbCount; ++k)
    {
        if (mThumbs[k])
            mThumbs[k]->SetVisible(0);
        SetShown(mThumbLabels[k], 0);
    }
    if (mBigPic)
        mBigPic->SetVisible(0);
}

void CGuideWnd::TurnPage(int delta)
{
    // A visible text label is the sign that a page is open, so page turning is ignored in the
    // contents view. The new number may be out of range here; OpenPage corrects it.
    if (!mLText || !mLText->GetVisible())
        return;
    mCurrentPage += delta;
    OpenPage();
}

void CGuideWnd::OpenChapter(int chapter)
{
    // A chapter the file does not name starts at page 0, which opens as page 1.
    mCurrentPage = mChapterFirstPage[chapter];
    OpenPage();
}

void CGuideWnd::OpenPage()
{
    // Page numbers come from the file: the last one allowed never lies past the list, and a guide
    // without pages stays in its contents.
    const int count = static_cast<int>(mPages.size());
    if (count == 0)
    {
        ShowContents(1);
        return;
    }
    // Clears the previous page first. The loop at the end only turns thumbnails on, so without
    // this a page with one picture would keep the others of the page before.
    ShowContents(0);
    // With 40 pages and a bonus starting at 31, the limit is 30 while the bonus is closed and 40
    // once it is open.
    const int last = std::min(mCurrentProfile.BonusOpen ? count : mBonusFirstPage, count);
    if (mCurrentPage < last)
        EnableFaded(mBtNext, true);
    else
    {
        mCurrentPage = last;
        EnableFaded(mBtNext, false);
    }
    // This lower limit must come after the upper one: the upper limit can be 0, and page 1 is then
    // restored here. The list is not empty at this point, so the index below stays inside it.
    if (mCurrentPage > 1)
        EnableFaded(mBtPrev, true);
    else
    {
        mCurrentPage = 1;
        EnableFaded(mBtPrev, false);
    }
    for (qelgame::CGUIBaseObject* child : {mBtNext, mBtPrev, mBgPage, mBtOpenContent})
        SetShown(child, 1);
    wchar_t number[32];
    qelcore::FormatWide(number, 32, L"%i", mCurrentPage);
    if (auto* label = dynamic_cast<qelgame::CGUILabel*>(mLPage))
        label->SetText(number);

    const SPage& page = mPages[mCurrentPage - 1];
    qelgame::CTextManager* texts = GetCore() ? GetCore()->GetTextManager() : nullptr;
    std::wstring text;
    if (texts)
        text = Marked(texts->GetText(kTable, page.key.c_str()), texts->GetText(kTable, L"t_Marker"));
    if (auto* label = dynamic_cast<qelgame::CGUILabel*>(mLText))
        label->SetText(text);
    SetShown(mLText, 1);

    for (int k = 0; k < kThumbCount; ++k)
    {
        // A screenshot number of 0 marks an unused slot, whose thumbnail and label stay hidden.
        if (page.scr[k] == 0)
            continue;
        LoadThumbTexture(k, page.scr[k]);
        if (mThumbs[k])
            mThumbs[k]->SetVisible(1);
        SetShown(mThumbLabels[k], 1);
    }
}

void CGuideWnd::LoadThumbTexture(int k, int screenshot)
{
    mThumbTextures[k].Release();
    qelcore::CRenderSystem* render = GetCore() ? GetCore()->GetRender() : nullptr;
    if (!render || !mThumbs[k])
        return;
    wchar_t file[32];
    // The number is padded to three digits, so screenshot 7 loads tavin007.jpg.
    qelcore::FormatWide(file, 32, L"tavin%.3i.jpg", screenshot);
    if (render->LoadTexture(file, mThumbTextures[k], 1, 0) < 0)
        return;
    qelcore::CMesh* mesh = mThumbs[k]->GetMesh();
    for (int i = 0; i < mesh->GetSubMeshCount(); ++i)
        mesh->SetTexture(i, 0, mThumbTextures[k]);
}

void CGuideWnd::OpenBigPicture(int k)
{
    if (k < 0 || k >= kThumbCount || !mBigPic)
        return;
    mBigIndex = k;
    qelcore::CMesh* mesh = mBigPic->GetMesh();
    for (int i = 0; i < mesh->GetSubMeshCount(); ++i)
        mesh->SetTexture(i, 0, mThumbTextures[k]);
    mBigPic->SetVisible(1);
    mBigPic->SetPosition3D(mThumbPos[k]);
    // At scale 0 nothing is seen until Update makes the first step. The thumbnail also stays
    // visible until then.
    mBigPic->SetScaleX(0.0f);
    mBigPic->SetScaleZ(0.0f);
    mBigT = 0.0f;
    SetShown(mBackdrop, 1);
    if (mBackdrop)
        mBackdrop->SetAlpha(0.0f);
    SetShown(mLCloseBig, 1);
}

void CGuideWnd::CloseBigPicture()
{
    // Progress must reach a tenth before a close counts. As EndBigPicture sets it back to 0, a
    // stray close with no picture open is ignored too.
    if (mBigT >= 0.1f)
        mBigClosing = 1;
}

// Needs a big picture and a valid index, which Update checks before calling. The thumbnail must be
// shown again before the index is reset to -1.
void CGuideWnd::EndBigPicture()
{
    mBigT = 0.0f;
    mBigPic->SetPosition3D(mBigPos);
    mBigPic->SetScaleX(0.0f);
    mBigPic->SetScaleZ(0.0f);
    if (mThumbs[mBigIndex])
        mThumbs[mBigIndex]->SetVisible(1);
    mBigPic->SetVisible(0);
    SetShown(mBackdrop, 0);
    SetShown(mLCloseBig, 0);
    mBigIndex = -1;
    mBigClosing = 0;
}

int CGuideWnd::Update(float dt, qelgame::CMouseCursor* cursor)
{
    if (!GetVisible())
        return 0;
    // While the message window is visible it takes the whole update, so the guide's controls and
    // the picture's movement stand still.
    if (mGameMsgWnd && mGameMsgWnd->GetVisible())
        return mGameMsgWnd->Update(dt, cursor);
    // Without this flag the ordinary controls are updated and the picture does not move. With it,
    // only the picture and its close label are, so the page underneath gets no input.
    if (!mOverBigPic)
    {
        qelgame::CGUIForm::Update(dt, cursor);
        return 0;
    }
    if (mBigPic && mBigPic->GetVisible() && mBigIndex >= 0)
    {
        const qelmath::Vec3<float> from = mThumbPos[mBigIndex];
        const qelmath::Vec3<float> gap = mBigPos - from;
        const float d = std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z);
        // A thumbnail standing where the big picture stands has no way to go: it opens or closes at once.
        const bool near = d < 1.0f;
        if (mBigClosing)
        {
            mBigT = near ? 0.0f : mBigT - dt * 2000.0f / d;
            if (mBigT <= 0.0f)
                EndBigPicture();
        }
        else
        {
            // Dividing by the distance gives a constant speed whatever the thumbnail's place. For
            // a distance of 500 and a dt of 0.1, opening adds 0.2 to the progress; closing, twice
            // as fast, takes off 0.4.
            mBigT = near ? 1.0f : mBigT + dt * 1000.0f / d;
            if (mThumbs[mBigIndex])
                mThumbs[mBigIndex]->SetVisible(0);
            if (mBigT >= 1.0f)
            {
                mBigT = 1.0f;
                mBigPic->SetPosition3D(mBigPos);
                mBigPic->SetScaleX(1.0f);
                mBigPic->SetScaleZ(1.0f);
            }
        }
        // EndBigPicture may just have set the index to -1, and both ends of the movement are
        // already placed, so only positions strictly between are blended.
        if (mBigIndex >= 0 && mBigT > 0.0f && mBigT < 1.0f)
        {
            mBigPic->SetPosition3D(from * (1.0f - mBigT) + mBigPos * mBigT);
            // Grows from thumbnail size to full size: with a ratio of 0.25, halfway gives 0.5 +
            // 0.5 * 0.25 = 0.625.
            const float scale = mBigT + (1.0f - mBigT) * mScaleRatio;
            mBigPic->SetScaleX(scale);
            mBigPic->SetScaleZ(scale);
            if (mBackdrop)
                mBackdrop->SetAlpha(mBigT);
        }
    }
    // Cleared before the label is updated, so a command run by that update can set the flag again
    // for the next pass.
    mOverBigPic = 0;
    return mLCloseBig ? mLCloseBig->Update(dt, cursor) : 0;
}

int CGuideWnd::Render()
{
    if (!GetVisible())
        return 0;
    // The order of drawing decides what covers what: controls, thumbnails, the highlight, the
    // enlarged picture, and the message window on top.
    qelgame::CGUIForm::Render();
    for (qelgame::CStaticObject3D* thumb : mThumbs)
        if (thumb && thumb->GetVisible())
            thumb->Render();
    if (mHoverThumb >= 0 && mHoverThumb < kThumbCount && mThumbs[mHoverThumb] &&
        mThumbs[mHoverThumb]->GetVisible())
        mThumbs[mHoverThumb]->RenderAsOverlay(0.5f);
    // The highlight lasts for one drawing and has to be set again before the next, so it
    // disappears by itself once nothing selects the thumbnail.
    mHoverThumb = -1;
    if (mBigPic && mBigPic->GetVisible())
        mBigPic->Render();
    if (mGameMsgWnd && mGameMsgWnd->GetVisible())
        mGameMsgWnd->Render();
    return 0;
}
