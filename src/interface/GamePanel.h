#pragma once
// The in-game panel: inventory, hidden-object lists, hint and skip, dialog mode. A stand-in until the
// interface is built: it checks its form file and opens and closes on request.

#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"
#include "src/interface/MenuWindow.h"
#include "src/interface/PanelPredmet.h"

#include <array>
#include <memory>
#include <string>

class CBaseEpisod;
class CPredmetMenu;
struct SPredmet;
namespace qelgame
{
class CBaseGeometryObject;
class CParticleSystem;
class CStaticObject3D;
class CTriangleObject3D;
} // namespace qelgame

class CGamePanel : public CMenuWindow
{
public:
    explicit CGamePanel(qelgame::CGameCore* core);

    // What a level asks of the panel while it runs; the stand-in does nothing and lends nothing.
    // Resets the panel when a level starts.
    virtual void Reset();
    // The level sparkle systems; null when the panel has none.
    virtual qelgame::CParticleSystem* GetSceneParticles();
    virtual qelgame::CParticleSystem* GetSceneParticles2();
    // The cursor kind the panel draws (0 plain).
    virtual int SetCursorKind(int kind, qelgame::CBaseGeometryObject* object,
                              qelgame::CTriangleObject3D* hit);
    // Only the panel's own animations (no input, no timers).
    virtual void UpdateAnimations(float dt, qelgame::CMouseCursor* cursor);
    // The hint particle effects, then the item lists.
    virtual void RenderEffects();
    // The hint effects under the scene's matrix; 1 while one still runs.
    virtual int RenderHints(const qelmath::Mat4<float>& matrix);
    // The morph overlays; the panel's morph-effect flag.
    virtual int RenderMorphEffect();
    virtual void StopHints();

    // The panel's dimmer model; none until the panel is built.
    qelgame::CStaticObject3D* GetAlphaEkran() { return nullptr; }
    // Remembers the running episode (the panel's episode link fills it).
    void SetEpisod(CBaseEpisod* episode) { mEpisod = episode; }
    CBaseEpisod* GetEpisod() const { return mEpisod; }

    // ---- What action lines and events ask of the panel; the interface fills these (the stand-in
    // holds nothing and shows nothing). ----
    virtual void SetMode(const std::wstring&, const std::wstring&) {}
    virtual void SetCursorByName(const std::wstring&, int, int) {}
    virtual void LoadDialog(const std::wstring&) {}
    virtual void PlayDialog() {}
    virtual void PlayDiaryEffect(int) {}
    virtual void AddCollectible() {}
    // False when the item window cannot open.
    virtual bool ShowPredmetMenu(const std::wstring&) { return false; }
    // -1 add the item with "p_menu", -2 closed (or none), else open.
    virtual int UpdatePredmetMenu(float, int) { return -2; }
    // ---- end ----

    // ---- What picking and the task objects ask of the panel; filled by the interface ----
    virtual bool IsCursorOver(qelgame::CMouseCursor*, int) { return false; }
    virtual void SetHogList(const std::wstring&) {}
    // ---- end ----

    // ---- What the episode's task and item operations ask of the panel; filled by the interface ----
    // Takes a found piece off the hidden-object list; false when the panel refuses. The stand-in has
    // no list and takes every piece.
    virtual bool RemoveHogObject(const std::wstring&, int, qelgame::CBaseGeometryObject*) { return true; }
    // ---- end ----

    // ---- What close-up regions, portals and the zoom camera ask of the panel; filled by the
    // interface (the stand-in lends nothing and holds nothing). ----
    // The region sparkle systems; null when the panel has none.
    virtual qelgame::CParticleSystem* GetRegionParticles() { return nullptr; }
    virtual qelgame::CParticleSystem* GetRegionParticles2() { return nullptr; }
    // The framing model of the zoom camera (a dark frame with a hole).
    virtual qelgame::CStaticObject3D* GetDirka() { return nullptr; }
    // Empties the panel's item-move texts.
    virtual void ClearMoveTexts() {}
    // ---- end ----

    // ---- What the tips and the hint window ask of the panel; filled by the interface ----
    // Starts the hint effect of the slot at position (with an object, at the object's own position).
    virtual void ShowHint(const qelmath::Vec3<float>&, qelgame::CBaseGeometryObject*, int) {}
    virtual void RenderPredmetMenu() {}
    // ---- end ----

    // ---- item strips and the held item (GamePanelPredmets.cpp) ----
    // The inventory (every item the player owns, seven visible at a time), the HogPush strip of
    // mode 4, the Hog2Push strip of mode 5, and the hand: one item taken from a strip or picked up
    // in the scene.
    static constexpr int kStripSize = 50;
    static constexpr int kHog2PushSize = 4;
    static constexpr int kVisibleSlots = 7;

    // Form ClearState; the three strips emptied. 0.
    virtual int ClearPredmets();
    // Strip animations, scroll arrows, taking and giving back; modes 4 and 5 run their own strip.
    virtual void UpdatePredmets(float dt, qelgame::CMouseCursor* cursor);
    virtual void UpdateHogPushPredmets(float dt, qelgame::CMouseCursor* cursor);
    virtual void UpdateHog2PushPredmets(float dt, qelgame::CMouseCursor* cursor);
    // Inventory items at rest, faded out past the window's edges.
    virtual void RenderMovingPredmets();
    // Items flying in, then the collectible plate; answers itemHintShown.
    virtual int RenderPredmets();
    virtual void RenderMovingHogPushPredmets();
    virtual void RenderMovingHog2PushPredmets();
    virtual int RenderHogPushPredmets();
    virtual int RenderHog2PushPredmets();
    // Source "p_menu": the item flies in from the item window. The integers are not used.
    virtual void AddPredmet(const std::wstring& name, const std::wstring& source, int, int);
    // Out of the profile and every strip (exact name); a held item leaves the hand.
    virtual void RemovePredmet(const std::wstring& name);
    virtual void SetInventoryScroll(int first);
    // A strip item of that name goes to the hand; else the scene object, which returns to where it
    // stands now when given back.
    virtual void TakePredmet(const std::wstring& name, qelgame::CBaseGeometryObject* object);
    // The held item at the cursor (the scene may draw it itself).
    virtual void RenderPredmetInHand();
    virtual std::wstring GetPredmetInHand();
    // 1 flies the item back, 0 puts it back at once, other values only empty the hand.
    virtual void ReleasePredmet(int how);
    virtual bool IsHandEmpty();
    virtual bool IsPredmetInHand(const std::wstring& name);
    virtual bool HasPredmetObjectInHand();
    // The item's panel point (z with the bottom margin); scroll: bring it into the window first.
    virtual qelmath::Vec3<float> GetPredmetPosition(const std::wstring& name, int scroll);
    void AddHogPushPredmet(const std::wstring& name);
    // withStart: the item flies in from start.
    void AddHog2PushPredmet(const std::wstring& name, int withStart, const qelmath::Vec3<float>& start);
    bool HasHog2PushPredmet(const std::wstring& name);
    // "del_hpush_<item>" for every HogPush item.
    void RunDelHPushActions();
    // What the level start does to the strips: the hand emptied without any action, the HogPush and
    // Hog2Push strips freed, the inventory rebuilt from the profile and put at rest.
    void ResetPredmets();

    // The returning scene object at its point, while a scene plays.
    void RenderReturningPredmet();
    // The HogPush strip emptied (its records keep their models until refilled).
    void ClearHogPushStrip() { hogPushCount = 0; }
    // Each inventory item's text key read again from its definition.
    void ReLoadPredmetTexts();
    // The models of every record freed; the records stay.
    void ReleasePredmets();

    // All records of the three strips, made with the panel and freed with it; the strips hold
    // pointers to them, used ones first.
    std::unique_ptr<SPanelPredmet[]> predmetRecords{new SPanelPredmet[3 * kStripSize]};
    std::array<SPanelPredmet*, kStripSize> inventory = StripRecords(0);
    std::array<SPanelPredmet*, kStripSize> hogPushStrip = StripRecords(1);
    std::array<SPanelPredmet*, kStripSize> hog2PushStrip = StripRecords(2);
    int inventoryCount = 0;
    int inventoryScroll = 0;
    int hogPushCount = 0;
    int hog2PushCount = 0;
    qelmath::Vec3<float> nextSlotPos{-246.0f, 0.0f, -340.0f}, nextSlotShown{-246.0f, 0.0f, -340.0f};
    // Rotated when a visible item leaves.
    int slotTable[kVisibleSlots] = {0, 1, 2, 3, 4, 5, 6};
    std::wstring heldName;
    int justTaken = 0;
    qelgame::CBaseGeometryObject* heldModel = nullptr;
    int heldFromPanel = 0;
    qelmath::Vec3<float> cursorPos{};
    // A scene object given back flies from flyFrom to flyTo.
    qelgame::CBaseGeometryObject* flyModel = nullptr;
    qelmath::Vec3<float> flyFrom{}, flyTo{};
    float flyTime = 0.0f;

private:
    qelgame::CStaticObject3D* MakePredmetModel(const SPredmet& definition);
    // Drops the state-3 items of a strip, packing it; true when one went.
    bool RemoveFinished(SPanelPredmet** strip, int& count, bool inventoryWindow);
    void UpdateStrip(SPanelPredmet** strip, int count, float dt);
    // Hover, taking and putting back for the items first..last-1 of a strip of count items;
    // onlyIndex >= 0: only that item can be taken.
    void HandleStripInput(SPanelPredmet** strip, int count, int first, int last, float half, int onlyIndex,
                          float dt, qelgame::CMouseCursor* cursor);
    void UpdateHandAndFlight(float dt, qelgame::CMouseCursor* cursor);
    // announce: tell the episode the item was used.
    void GiveBackSceneObject(bool announce);
    void SetOstalosUse();
    // Hog2Push item i's place.
    void SetHog2PushSlots();
    std::array<SPanelPredmet*, kStripSize> StripRecords(int strip) const
    {
        std::array<SPanelPredmet*, kStripSize> records{};
        for (int i = 0; i < kStripSize; ++i)
            records[i] = &predmetRecords[strip * kStripSize + i];
        return records;
    }

    // The panel core's state the strips read: its mode, slide offset and bottom margin, the item
    // window, the slot points, the item-hint flag and the counter's own text.
    int mMode = 0;
    float mSlideZ = 0.0f;
    float mBottomShift = 0.0f;
    CPredmetMenu* mItemWindow = nullptr;
    std::array<qelmath::Vec3<float>, kVisibleSlots> mSlots{{{-246.0f, 0.0f, -340.0f},
                                                            {-164.0f, 0.0f, -340.0f},
                                                            {-82.0f, 0.0f, -340.0f},
                                                            {0.0f, 0.0f, -340.0f},
                                                            {82.0f, 0.0f, -340.0f},
                                                            {164.0f, 0.0f, -340.0f},
                                                            {246.0f, 0.0f, -340.0f}}};
    float mSlotStep = 82.0f;
    int mItemHintShown = 0;
    std::wstring mOstalosUseText;

public:
    // ---- end ----

    // ---- What the hint searches ask of the panel; filled by the interface ----
    // Lights the item on the panel.
    virtual void ShowPredmetHint(const std::wstring&) {}
    // ---- end ----

private:
    CBaseEpisod* mEpisod = nullptr;
};

// The lines the panel's hidden-object list has room for; set per scene.
inline int mHogLineCount = 8;

extern CGamePanel* mGamePanel;
