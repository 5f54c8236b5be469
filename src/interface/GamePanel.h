#pragma once
// The in-game panel: the strip at the bottom of the screen during play with the inventory, the
// hidden-object strips and word list, the hint and skip buttons and their recharge, the diary, map,
// scroll-collection, menu and guide buttons, the dialog letterbox, the item window, the cursor kinds
// and the effects that point the player at things. One instance (mGamePanel), loaded from
// "Data\Interface\GamePanel.xml"; the level frame updates and draws it, scenes, episodes and action
// lines drive it through its virtual operations.
//
// Positions are in the 2D interface space of the 1024 x 768 design area (x right, z up, y a drawing
// depth). Everything drawn "at the slide offset" is moved up or down by mSlideZ while it is drawn.

#include "engine/gui/TextInfo.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"
#include "engine/render/Texture.h"
#include "src/interface/DialogScript.h"
#include "src/interface/HogPanelLine.h"
#include "src/interface/MenuWindow.h"
#include "src/interface/PanelPredmet.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CBaseEpisod;
class CPredmetMenu;
struct SPredmet;
namespace ParticleEngine
{
class CParticleEffect;
}
namespace qelgame
{
class CBaseGeometryObject;
class CGUILabel;
class CParticleSystem;
class CStaticObject3D;
class CTriangleObject3D;
} // namespace qelgame

// The panel's modes ("minigame_extr" is mode 2 with the side buttons hidden).
enum EPanelMode : int
{
    PANEL_MODE_PUSH = 0,
    PANEL_MODE_HOG = 1,
    PANEL_MODE_MINIGAME = 2,
    PANEL_MODE_DIALOG = 3,
    PANEL_MODE_HPUSH = 4,
    PANEL_MODE_HOG2 = 5,
    PANEL_MODE_DIALOG2 = 6
};

// The form's children the panel works with, by the index of their name in the panel's table.
enum EPanelChild : int
{
    GP_PODLOJKA,
    GP_PODLOJKA2,
    GP_PODLOJKA_NIZ,
    GP_LEFT_SIDE,
    GP_RIGHT_SIDE,
    GP_VERH,
    GP_B_DNEVNIK,
    GP_B_MAP,
    GP_B_DNEVNIK_CLOSE,
    GP_B_RIGHT,
    GP_B_LEFT,
    GP_B_MENU,
    GP_B_HINT,
    GP_B_SKIP,
    GP_B_SKIP_DIALOG,
    GP_B_STRATEGY,
    GP_B_SVITOK,
    GP_B_SVITOK_CLOSE,
    GP_L_TEXT_MINI_GAME,
    GP_L_TEXT_DIALOG,
    GP_L_OSTALOS,
    GP_L_OSTALOS_USE,
    GP_L_INVENTORY,
    GP_L_TIPS_MINI_GAME,
    GP_L_WRAIL,
    GP_L_WRAIL2,
    GP_L_MOVE_TEXT,
    GP_CHILD_COUNT
};

// The panel's own particle effects of the "V_GP_" files, in load order.
enum EPanelEffect : int
{
    GP_FX_DNEVNIK,
    GP_FX_HINT,
    GP_FX_HINT2,
    GP_FX_HINT_VSPISHKA,
    GP_FX_SVECHI_HINT,
    GP_FX_SVECHI_PO_BOKAM,
    GP_FX_GLAZA_VSPISHKA,
    GP_FX_SVECHI_HINT_OFF,
    GP_FX_COUNT
};

class CGamePanel : public CMenuWindow
{
public:
    static constexpr int kSlotCount = 7;
    static constexpr int kHintEffectCount = 4;
    static constexpr int kDnevnikFrameSlots = 40;
    static constexpr int kDnevnikFrameCount = 34;
    static constexpr int kSvitokFrameCount = 11;

    explicit CGamePanel(qelgame::CGameCore* core);
    ~CGamePanel() override;
    CGamePanel(const CGamePanel&) = delete;
    CGamePanel& operator=(const CGamePanel&) = delete;

    using CMenuWindow::Load;
    // The form, then every model, hit model, effect and texture of the panel. Negative only when the
    // form or the item window cannot be loaded; anything else missing is logged or left out.
    int Load(const wchar_t* path, int flags, void* data) override;
    // Needs an attached episode (SetEpisod). 0.
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    using CMenuWindow::Release;
    int Release(int flags) override;
    // After a display change: the screen edges' distances and everything placed by them. 0.
    int ReInit() override;
    void ReLoadTexts() override;

    // The reset when a level starts.
    virtual void Reset();
    // Switches the mode by name ("push", "hog", "minigame", "minigame_extr", "dialog", "hpush",
    // "hog2", "dialog2"); any other name keeps the mode.
    virtual void SetMode(std::wstring name, std::wstring parameter);
    virtual void SetEpisod(CBaseEpisod* episode);
    CBaseEpisod* GetEpisod() const { return mEpisod; }
    // The panel slide, hint flights, item hint, morph, plate, diary effect and glows.
    virtual void UpdateAnimations(float dt, qelgame::CMouseCursor* cursor);
    // The four hint effects, then the items flying in.
    virtual void RenderEffects();
    // The screen dimmer and its three copies (sharing its mesh); null when it did not load.
    virtual qelgame::CStaticObject3D* GetAlphaEkran() { return mAlphaEkran[0]; }
    virtual qelgame::CStaticObject3D* GetAlphaEkran2() { return mAlphaEkran[1]; }
    virtual qelgame::CStaticObject3D* GetAlphaEkran3() { return mAlphaEkran[2]; }
    virtual qelgame::CStaticObject3D* GetAlphaEkran4() { return mAlphaEkran[3]; }
    // The framing model of the zoom camera (a dark frame with a hole).
    virtual qelgame::CStaticObject3D* GetDirka() { return mDirka; }
    // Opens the item window for an item; false when it cannot. The window is loaded with the panel
    // but opens only once its item can fly on into the inventory strip: until then always false.
    virtual bool ShowPredmetMenu(const std::wstring& name);
    // The item window's update: -1 add the item, -2 closed (or no window), else open.
    virtual int UpdatePredmetMenu(float dt, int cursor);
    virtual void RenderPredmetMenu();
    // The sparkle systems scenes borrow: two for levels, two for close-up regions.
    virtual qelgame::CParticleSystem* GetSceneParticles() { return mParticles[0]; }
    virtual qelgame::CParticleSystem* GetRegionParticles() { return mParticles[2]; }
    virtual qelgame::CParticleSystem* GetSceneParticles2() { return mParticles[1]; }
    virtual qelgame::CParticleSystem* GetRegionParticles2() { return mParticles[3]; }

    // ---- Recharge of hint and skip ----
    // The recharge times by the current profile's difficulty.
    virtual void SetRechargeTimes();
    // Advances the timer of the current mode and shows or hides its button (a button the form lacks
    // is skipped, the timer still runs).
    void UpdateRecharge(float dt);
    // The hint of mode 0 is ready at once.
    void SetHintReady();
    // Stops the four hint effects and the item hint.
    virtual void StopHints();
    // ---- end ----

    // ---- Hint flights (GamePanelHints.cpp) ----
    // Effect matrices and the highlighted object under the scene's matrix; 1 while a hint slot runs.
    virtual int RenderHints(const qelmath::Mat4<float>& matrix);
    virtual int IsPredmetHintShown() { return mItemHintShown; }
    // Sends the slot's sparkles from the hint button to point and lets object glow (an object in the
    // panel's band is aimed at where the panel shows it).
    virtual void ShowHint(const qelmath::Vec3<float>& point, qelgame::CBaseGeometryObject* object, int slot);
    // Sends slot 0 to the named panel item (scrolled into view); an item in hand gets only the sound.
    virtual void ShowPredmetHint(const std::wstring& name);
    // ---- end ----

    // ---- Morph, diary, collectible-plate and glow effects (GamePanelEffects.cpp) ----
    // The two overlays turn in opposite senses about point for three seconds, fading in over 0.3 s
    // and out over the last half second; object (not owned) is drawn over them.
    virtual void StartMorphEffect(const qelmath::Vec3<float>& point, qelgame::CBaseGeometryObject* object);
    // The overlays and the object; 1 while the morph runs.
    virtual int RenderMorphEffect();
    // One more collectible in the profile, shown on the plate, which slides in unless it is open.
    virtual void AddCollectible();
    // The diary button glows and flips open and shut for five seconds (nothing without its effect).
    virtual void PlayDiaryEffect(int withSound);

    int IsMorphActive() const { return mMorphActive; }
    float GetMorphTime() const { return mMorphTime; }
    // The overlays' alpha now.
    float MorphAlpha() const;
    qelgame::CStaticObject3D* GetMorphOverlay(int i) const { return i == 0 ? mMorphIn : mMorphOut; }
    int IsPlateOpen() const { return mPlateOpen; }
    float GetPlateTime() const { return mPlateTime; }
    // How far left of its place the plate is drawn now (0 in place).
    float PlateOffset() const;
    qelgame::CStaticObject3D* GetPlate() const { return mWrailBack; }
    float GetDiaryEffectTime() const { return mDiaryEffectTime; }
    float GetHintGlow() const { return mHintGlow; }
    float GetSkipGlow() const { return mSkipGlow; }

protected:
    // UpdateAnimations' part for these effects: the morph clock, the plate, the diary effect, glows.
    void UpdateEffects(float dt, qelgame::CMouseCursor* cursor);
    void UpdatePlate(float dt, qelgame::CMouseCursor* cursor);
    void UpdateDiaryEffect(float dt);
    void UpdateGlows(float dt);
    // The plate at the end of RenderPredmets; the diary effect and the glows after the scroll button.
    void RenderPlate();
    void RenderDiaryEffect();
    void RenderGlows();

public:
    // ---- end ----

    // ---- Buttons and cursor kinds (GamePanelButtons.cpp) ----
    // The kind by name ("shesterni", "push", "click", "glaz", "lupa", "portal", any case; else 0);
    // the arrow and its target go on only for "portal".
    virtual void SetCursorByName(const std::wstring& name, qelgame::CBaseGeometryObject* arrow,
                                 qelgame::CTriangleObject3D* target);
    // Kind 6 (the passage arrow) aims the arrow from where it stands toward the target. 1.
    virtual int SetCursorKind(int kind, qelgame::CBaseGeometryObject* arrow,
                              qelgame::CTriangleObject3D* target);
    // The kind's cursor look, or the bobbing arrow in place of the cursor.
    virtual void UpdateCursor(float dt, qelgame::CMouseCursor* cursor);
    // ---- end ----
    // The cursor is over the panel: its body (the trigger areas, when includeBody), its side plates,
    // the open collectible plate's close area.
    virtual bool IsCursorOver(qelgame::CMouseCursor* cursor, int includeBody);

    // Moves the letterbox bars while they arrive or leave (one second each way).
    void UpdateLetterbox(float dt, qelgame::CMouseCursor* cursor);
    // ---- Dialog script (GamePanelDialog.cpp) ----
    // Replaces the dialog script with one loaded from the file; a file that does not load (logged)
    // leaves the panel without one.
    virtual void LoadDialog(const std::wstring& file);
    // Sets the script running (when there is one).
    void PlayDialog();
    CDialogScript* GetDialogScript() const { return dialogScript.get(); }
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
    // A record of a strip taken for a new item: its fields reset, its old models freed, a new model.
    SPanelPredmet& FillRecord(SPanelPredmet& item, const std::wstring& name, const SPredmet& definition);
    // Drops the state-3 items of a strip, packing it; true when one went.
    bool RemoveFinished(SPanelPredmet** strip, int& count, bool inventoryWindow);
    void UpdateStrip(SPanelPredmet** strip, int count, float dt);
    void RenderFlyingIn(SPanelPredmet* const* strip, int count);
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

public:
    // ---- end ----

    // ---- hidden-object word list ----
    // Fills the lines from the episode's list of the named set; an empty name does nothing, a set
    // without a list logs and keeps the lines.
    virtual void SetHogList(const std::wstring& name);
    // Takes a found piece off its line and starts the found-word animation; false for another set or
    // a piece on no line.
    virtual bool RemoveHogObject(const std::wstring& name, int piece, qelgame::CBaseGeometryObject* object);
    virtual void ClearMoveTexts();
    // Colours by where each line's piece can be found, and the lines' fade-in.
    void UpdateHogList(float dt);
    void UpdateMoveTexts(float dt);
    void AddMoveText(int line, qelgame::CBaseGeometryObject* object);
    // The item strip of the mode (hpush, hog2) and the lines (hog, hog2).
    void RenderHogList();
    void RenderMoveTexts();
    // What the panel's Load, ReLoadTexts and Reset do for the list, one call each: the line labels
    // "L_Hog_L<i>", "L_MoveText" and the counters' own texts; the texts again in the new language and
    // the list again; no set and no animations.
    void BindHogLines();
    void ReLoadHogTexts();
    void ResetHogList();

    const std::vector<SHogPanelLine>& GetHogLines() const { return mHogLines; }
    const std::wstring& GetHogName() const { return mHogName; }
    const std::vector<SMoveText>& GetMoveTexts() const { return mMoveTexts; }

protected:
    // mHogLineCount, the lines grown to that many.
    int HogLineCount();
    qelgame::CGUILabel* PanelLabel(const wchar_t* name) const;

    std::vector<SHogPanelLine> mHogLines;
    std::wstring mHogName;
    std::vector<SMoveText> mMoveTexts;
    qelgame::CGUILabel* mMoveTextLabel = nullptr;
    std::wstring mOstalosText, mOstalosUseText;
    // The counters' text keys: their texts are read again after a change of language, and the
    // counts written into the labels replace the keys' texts.
    qelgame::SInitInfoKeyText mOstalosKey{}, mOstalosUseKey{};
    bool mHasOstalosKey = false, mHasOstalosUseKey = false;

public:
    // ---- end ----

    // The panel's state, for the level frame and tests.
    int GetMode() const { return mMode; }
    float GetStripAlpha() const { return mStripAlpha; }
    int GetHideButtons() const { return mHideButtons; }
    float GetBottomShift() const { return mBottomShift; }
    float GetLeftShift() const { return mLeftShift; }
    float GetSlideZ() const { return mSlideZ; }
    const qelgame::SInitInfoKeyText& GetMiniKeyText() const { return mMiniKeyText; }
    float GetRechargeHint() const { return mRechargeHint; }
    float GetRechargeHogHint() const { return mRechargeHogHint; }
    float GetRechargeSkip() const { return mRechargeSkip; }
    float GetLetterboxTime() const { return mLetterboxTime; }
    int GetLetterboxDir() const { return mLetterboxDir; }
    const qelmath::Vec3<float>& GetSlot(int i) const { return mSlots[i]; }
    float GetSlotStep() const { return mSlotStep; }
    qelgame::CGUIBaseObject* GetPanelChild(EPanelChild child) const { return mChildren[child]; }
    CPredmetMenu* GetItemWindow() const { return mItemWindow; }
    ParticleEngine::CParticleEffect* GetPanelEffect(EPanelEffect e) const { return mEffects[e]; }
    ParticleEngine::CParticleEffect* GetHintEffect(int i) const { return mHintEffects[i]; }
    qelgame::CTriangleObject3D* GetCloseWindowArea() const { return mCloseWindowT; }
    qelgame::CStaticObject3D* GetTopBar() const { return mTopBar; }
    qelgame::CStaticObject3D* GetBottomBar() const { return mBottomBar; }
    qelgame::CStaticObject3D* GetHintBar() const { return mAlphaHint; }
    bool IsTutorialShown() const { return mTutorialShown; }
    int GetCursorKind() const { return mCursorKind; }
    int GetCursorShown() const { return mCursorShown; }
    const qelmath::Vec3<float>& GetArrowDir() const { return mArrowDir; }
    int IsHintActive(int slot) const { return mHintActive[slot]; }
    float GetHintTime(int slot) const { return mHintTime[slot]; }
    const qelmath::Vec3<float>& GetHintPoint(int slot) const { return mHintPoint[slot]; }
    int IsHintButtonActive() const { return mHintButtonActive; }
    const std::wstring& GetTutorialName() const { return mTutorialName; }

    // Where every hint flight starts, at the hint button (one point for the whole program).
    static qelmath::Vec3<float> sHintSource;

    // Protected: derived test panels set the state the strips and the list read.
protected:
    void ReleaseModels();
    // The form's children by their names (the guide button only with the guide switched on).
    void BindChildren();
    void SetInventorySlots();
    // Update's last step: the side buttons, "BMenu", hint or skip, "BStrategy".
    void UpdateButtons(float dt, qelgame::CMouseCursor* cursor);
    void UpdateHintButton(float dt, qelgame::CMouseCursor* cursor);
    void UpdateSkipButton(float dt, qelgame::CMouseCursor* cursor);
    // The flights of both slots and the item hint's clock.
    void UpdateHintFlights(float dt);
    // Slot's two effects leave the source afresh.
    void StartHintSlot(int slot);
    // The passage arrow at the cursor (kind 6), at the end of the hand's drawing.
    void RenderPortalArrow();
    // The diary button's frames while the diary opens or its effect runs; the scroll button's frames.
    void RenderDnevnikButton();
    void RenderSvitokButton();
    void DeleteEffects();
    void LoadModels();
    void LoadEffects();
    void MoveForWideScreen(float d);
    qelgame::CGUILabel* Label(EPanelChild child) const;
    // Draws an element moved up by dz, with the alpha when one is given, and puts it back.
    void RenderShifted(qelgame::CBaseGeometryObject* object, float dz, float alpha = -1.0f);
    void RenderHintButton();
    // The profile timer and recharge time of the current mode's button; false in modes without one.
    bool RechargeOfMode(float*& timer, float& time) const;
    // Mode 3's update: the script's clock and its events to the scene, the subtitle, the skip button
    // and a click's skip.
    void UpdateDialog(float dt, qelgame::CMouseCursor* cursor);
    // The script goes; one in the middle of its update is freed once that update is over.
    void DropDialog();

    int mMode = PANEL_MODE_PUSH;
    float mStripAlpha = 1.0f;
    float mBottomShift = 0.0f, mBottomShiftOld = 0.0f;
    float mLeftShift = 0.0f, mLeftShiftOld = 0.0f;
    CBaseEpisod* mEpisod = nullptr;
    int mHideButtons = 0;
    std::array<qelgame::CGUIBaseObject*, GP_CHILD_COUNT> mChildren{};

    // Hint and skip: the dimmed and charged pictures and their bars.
    qelgame::CStaticObject3D* mHintDis = nullptr;
    qelgame::CStaticObject3D* mHintDef = nullptr;
    qelgame::CStaticObject3D* mAlphaHint = nullptr;
    qelgame::CStaticObject3D* mSkipDis = nullptr;
    qelgame::CStaticObject3D* mSkipDef = nullptr;
    qelgame::CStaticObject3D* mAlphaSkip = nullptr;
    std::array<qelgame::CStaticObject3D*, 4> mAlphaEkran{};
    qelgame::CStaticObject3D* mDirka = nullptr;
    // Trigger areas: the panel ("Kursor_panel_02_T", "Kursor_panel_03_T"), its two sides, the
    // collectible plate's close area.
    std::array<qelgame::CTriangleObject3D*, 2> mPanelAreas{};
    qelgame::CTriangleObject3D* mSideLeft = nullptr;
    qelgame::CTriangleObject3D* mSideRight = nullptr;
    qelgame::CTriangleObject3D* mCloseWindowT = nullptr;

    qelgame::SInitInfoKeyText mMiniKeyText;
    float mRechargeHint = 60.0f, mRechargeHogHint = 60.0f, mRechargeSkip = 60.0f;
    CPredmetMenu* mItemWindow = nullptr;
    int mCursorKind = 0;
    int mCursorShown = 0;
    std::array<qelmath::Vec3<float>, kSlotCount> mSlots{};
    float mSlotStep = 82.0f;

    // The hand's arrow (cursor kind 6).
    qelgame::CBaseGeometryObject* mArrowModel = nullptr;
    qelmath::Vec3<float> mArrowDir{};
    float mArrowPhase = 0.0f;

    std::array<qelgame::CParticleSystem*, 4> mParticles{};

    // Hint flights (two slots) and the item hint.
    std::array<int, 2> mHintActive{};
    std::array<float, 2> mHintTime{};
    std::array<qelmath::Vec3<float>, 2> mHintPoint{};
    qelgame::CBaseGeometryObject* mHintTarget = nullptr;
    qelmath::Vec3<float> mHintTargetPos{};
    std::array<ParticleEngine::CParticleEffect*, kHintEffectCount> mHintEffects{};
    int mItemHintShown = 0;
    float mItemHintTime = 0.0f;
    qelmath::Vec3<float> mItemHintPos{};
    // Morph overlays.
    int mMorphActive = 0;
    float mMorphTime = 0.0f;
    qelgame::CBaseGeometryObject* mMorphObject = nullptr;
    qelgame::CStaticObject3D* mMorphIn = nullptr;
    qelgame::CStaticObject3D* mMorphOut = nullptr;
    // Collectible plate.
    int mPlateOpen = 0;
    float mPlateTime = 0.0f;
    qelgame::CStaticObject3D* mWrailBack = nullptr;

    float mSlideZ = 0.0f, mSlideSpeed = 0.0f;

    std::array<ParticleEngine::CParticleEffect*, GP_FX_COUNT> mEffects{};
    float mDiaryEffectTime = 0.0f, mSkipGlow = 0.0f, mHintGlow = 0.0f;

    // Letterbox: the bars and their heights (top at rest, top hidden, bottom at rest, bottom hidden).
    // The rest heights are where the bars stand after loading, moved with the screen's edges; every
    // arrival and departure runs between them and the hidden ones.
    qelgame::CStaticObject3D* mTopBar = nullptr;
    qelgame::CStaticObject3D* mBottomBar = nullptr;
    std::array<float, 4> mBarHeights{};
    float mLetterboxTime = 0.0f;
    int mLetterboxDir = 0;

    std::array<qelcore::CTexture, 2> mArrowTextures;
    int mHintButtonActive = 1;

    // The diary and scroll buttons' frames, "B_dnevnikClose_sel" and the word list's stroke.
    std::array<qelgame::CStaticObject3D*, kDnevnikFrameSlots> mDnevnikFrames{};
    std::array<qelgame::CStaticObject3D*, kSvitokFrameCount> mSvitokFrames{};
    qelgame::CStaticObject3D* mDnevnikCloseSel = nullptr;
    qelgame::CStaticObject3D* mPoloskaHog = nullptr;

    // The dialog of mode 3; a script replaced during its own update waits in retiredDialogs until the
    // update is over.
    std::unique_ptr<CDialogScript> dialogScript;
    std::vector<std::unique_ptr<CDialogScript>> retiredDialogs;
    bool dialogUpdating = false;

    // The frame's tutorial state: a hint window is shown, and the name of its message.
    bool mTutorialShown = false;
    std::wstring mTutorialName;
};

// The lines the panel's hidden-object list has room for; set per scene.
inline int mHogLineCount = 8;

extern CGamePanel* mGamePanel;
