#pragma once
// The item window: an item the player has just received, with its model, its text and its count.
// It grows from half size while rising by 100 units, waits for a click (anywhere, or its OK button)
// and shrinks away; the in-game panel then flies the item from it into the inventory.
//
// Form "Data\Interface\PredmetMenu.xml": labels "Text" (the item's text) and "L_Item" (the count),
// button "BOk". The model stands at the transform "Object_place_T" of "Objects_found_window.qelt".

#include "engine/math/Mat4.h"
#include "engine/render/Mesh.h"
#include "src/interface/MenuWindow.h"

#include <string>

namespace qelgame
{
class CGUIButton;
class CGUILabel;
} // namespace qelgame

class CPredmetMenu : public CMenuWindow
{
public:
    // 1 appearing, 0 shown (waiting for the click), -1 disappearing, -2 hidden.
    enum EState
    {
        STATE_SHOWN = 0,
        STATE_APPEARING = 1,
        STATE_DISAPPEARING = -1,
        STATE_HIDDEN = -2
    };

    CPredmetMenu(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);

    int LoadProperty(TiXmlElement* element, int flags, void* data) override;
    // -2 hidden, -1 started closing in this frame, else 0.
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    using CMenuWindow::Release;
    int Release(int flags) override;
    int GetVisible() const override { return mWindowState != STATE_HIDDEN; }

    int Animate(float dt) override;
    const std::wstring& GetPredmet() const { return mItemName; }
    // Opens the window for an item of the story's pushable items; false (logged, nothing changed)
    // for an unknown item. The flag does not change what is shown.
    bool SetPredmet(const std::wstring& name, int flag);
    // Where the item's flight to the panel starts.
    qelmath::Vec3<float> GetPredmetPosition() const
    {
        return {mItemPlace.x, mItemPlace.y, mItemPlace.z + 100.0f};
    }

    int GetWindowState() const { return mWindowState; }
    const qelmath::Mat4<float>& GetItemMatrix() const { return mItemMatrix; }
    const qelcore::CMesh& GetItemMesh() const { return mItemMesh; }

private:
    void StartClosing();
    void PlaceItem(float scale, float lift);

    qelgame::CGUILabel* mText = nullptr;
    qelgame::CGUIButton* mOk = nullptr;
    qelgame::CGUILabel* mCount = nullptr;
    qelcore::CMesh mItemMesh;
    qelmath::Mat4<float> mItemMatrix = qelmath::Mat4<float>::Identity();
    qelmath::Vec3<float> mItemPlace{};
    int mWindowState = STATE_HIDDEN;
    float mAnimPhase = 0.0f;
    std::wstring mItemName;
};
