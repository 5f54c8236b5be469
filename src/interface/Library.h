#pragma once
// The scroll collection: a shelf with one slot per scroll found so far, in the order found; a click
// on a slot opens that scroll in the viewer (CDataWindow), which flies back to the slot when closed.
// The episode drives it through its own modes exactly as it drives the diary (one second's fade in,
// shown, one second's fade out); its only way out is the way back ("TPO_libraryBack").

#include "src/interface/MenuWindow.h"

#include <array>

class CBaseEpisod;

namespace qelgame
{
class CTriangleObject3D;
}

class CLibrary : public CMenuWindow
{
public:
    static constexpr int kSlotCount = 15;

    CLibrary(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    ~CLibrary() override;

    // The form, then the way back, the shelf and the slots' models and triggers (each left out when it
    // does not load).
    int LoadProperty(TiXmlElement* element, int flags, void* data) override;

    // Starts the opening ("I_Kolektciya_open").
    void Open(CBaseEpisod* episode);
    // Asks for the closing ("I_Kolektciya_close"); the next Update reports it. 1.
    int Close() override;
    // One step of the opening or closing fade; 1 when it has just finished.
    int Fade(float dt);
    void ApplyFade();
    // 1 when the collection has started closing.
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    int UnLoad(int flags) override;
    using CMenuWindow::Release;
    int Release(int flags) override;

    int GetFadeState() const { return mFadeState; }
    int GetHoverSlot() const { return mHoverSlot; }
    qelgame::CTriangleObject3D* GetSlotTrigger(int k) const { return mSlotTrigger[k]; }
    qelgame::CTriangleObject3D* GetBackTrigger() const { return mBackTrigger; }

    // How far the collection has faded in (0 closed, 1 open); the panel's buttons follow it.
    float mFadeValue = 0.0f;

private:
    void FreeParts();
    int FoundSlots() const;

    // 1 opening, 0 shown, -3 close requested, -1 closing.
    int mFadeState = 0;
    CBaseEpisod* mEpisode = nullptr;
    qelgame::CTriangleObject3D* mBackTrigger = nullptr;
    qelgame::CStaticObject3D* mBackModel = nullptr;
    qelgame::CStaticObject3D* mShelf = nullptr;
    qelgame::CStaticObject3D* mShelfShade = nullptr;
    std::array<qelgame::CStaticObject3D*, kSlotCount> mSlotModel{};
    std::array<qelgame::CStaticObject3D*, kSlotCount> mSlotHoverModel{};
    std::array<qelgame::CTriangleObject3D*, kSlotCount> mSlotTrigger{};
    int mHoverSlot = -1;
};

extern CLibrary* mLibrary;
