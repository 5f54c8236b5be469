#pragma once
// The diary: a book whose spreads are the notes the player has collected so far, each note a small
// form of its own ("Data\Interface\Note\<note>.xml") shown on the open book. Two arrows turn the
// spreads, the labels show the page numbers, candles burn beside it, and the profile remembers the
// spread last shown. The episode drives it through its own modes (opening fade, shown, closing
// fade), not through the dialog transition; the player leaves it by its close button or the way
// back ("TPO_dnevnikBack").

#include "src/interface/MenuWindow.h"

#include <array>

class CBaseEpisod;

namespace qelgame
{
class CTriangleObject3D;
}
namespace ParticleEngine
{
class CParticleEffect;
}

class CDnevnik : public CMenuWindow
{
public:
    // The children the diary drives, by name.
    enum EChild : int
    {
        DN_B_CLOSE,
        DN_B_FON,
        DN_B_FON2,
        DN_S_MEBEL_CLOSE,
        DN_L_PAGE_LEFT,
        DN_L_PAGE_RIGHT,
        DN_B_LEFT,
        DN_B_RIGHT,
        DN_CHILD_COUNT
    };

    CDnevnik(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    ~CDnevnik() override;

    // The form, its children, then the way back's trigger and model and the candles (each left out
    // when it does not load).
    int LoadProperty(TiXmlElement* element, int flags, void* data) override;

    // Starts the opening on the remembered spread.
    void Open(CBaseEpisod* episode);
    // Asks for the closing ("I_Zakrytie_dnevnika"); the next Update reports it. 1.
    int Close() override;
    // One step of the opening or closing fade (one second each); 1 when it has just finished.
    int Fade(float dt);
    // The fade's alpha on every part: fully visible after half the opening, gone after half the closing.
    void ApplyFade();
    // 1 when the diary has started closing (by its own buttons, the way back or Close).
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    // Clamps the spread, sets the labels and arrows, remembers the spread and loads its note.
    void ShowPage();
    // The page contents' alpha (labels and note) during a turn.
    void SetPageAlpha(float value);
    int Render() override;
    int ReInit() override;
    // Deletes the note form, unloads the way back's model and the candles, then the form.
    int UnLoad(int flags) override;
    using CMenuWindow::Release;
    int Release(int flags) override;

    float GetFade() const { return mFadeValue; }
    void SetFade(float value) { mFadeValue = value; }
    int GetFadeState() const { return mFadeState; }
    int GetPage() const { return mPage; }
    int GetPageCount() const { return mPageCount; }
    int GetFlipDir() const { return mFlipDir; }
    float GetFlipValue() const { return mFlipValue; }
    qelgame::CGUIForm* GetPageForm() const { return mPageForm; }
    qelgame::CGUIBaseObject* GetDiaryChild(EChild c) const { return mChildren[c]; }
    qelgame::CTriangleObject3D* GetBackTrigger() const { return mBackTrigger; }

    // How far the diary has faded in (0 closed, 1 open); the panel's buttons follow it. Made faded in;
    // the panel closes it at every level's start (CGamePanel::Reset).
    float mFadeValue = 1.0f;

private:
    void FreeParts();
    void CloseByPlayer();

    // 1 opening, 0 shown, -3 close requested, -1 closing.
    int mFadeState = 0;
    int mPageCount = 0;
    int mPage = 1;
    int mFlipDir = 0;
    float mFlipValue = 1.0f;
    qelgame::CGUIForm* mPageForm = nullptr;
    CBaseEpisod* mEpisode = nullptr;
    std::array<qelgame::CGUIBaseObject*, DN_CHILD_COUNT> mChildren{};
    qelgame::CTriangleObject3D* mBackTrigger = nullptr;
    qelgame::CStaticObject3D* mBackModel = nullptr;
    ParticleEngine::CParticleEffect* mCandles = nullptr;
};

extern CDnevnik* mDnevnik;
