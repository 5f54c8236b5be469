#pragma once
// The in-game panel: inventory, hidden-object lists, hint and skip, dialog mode. A stand-in until the
// interface is built: it checks its form file and opens and closes on request.

#include "engine/gui/TextInfo.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec.h"
#include "src/interface/HogPanelLine.h"
#include "src/interface/MenuWindow.h"

#include <string>
#include <vector>

class CBaseEpisod;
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
    virtual void RenderPredmetInHand();
    virtual void StopHints();

    // The panel's dimmer model; none until the panel is built.
    qelgame::CStaticObject3D* GetAlphaEkran() { return nullptr; }
    // Remembers the running episode (the panel's episode link fills it).
    void SetEpisod(CBaseEpisod* episode) { mEpisod = episode; }
    CBaseEpisod* GetEpisod() const { return mEpisod; }
    // Empties the item lists (filled with the panel's item strips).
    void ClearPredmets() {}

    // ---- What action lines and events ask of the panel; the interface fills these (the stand-in
    // holds nothing and shows nothing). ----
    virtual void RemovePredmet(const std::wstring&) {}
    virtual void AddHogPushPredmet(const std::wstring&) {}
    virtual void AddHog2PushPredmet(const std::wstring&, int, const qelmath::Vec3<float>&) {}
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
    // ---- end ----

    // ---- What the episode's task and item operations ask of the panel; filled by the interface ----
    virtual void AddPredmet(const std::wstring&, const std::wstring&, int, int) {}
    // ---- end ----

    // ---- What close-up regions, portals and the zoom camera ask of the panel; filled by the
    // interface (the stand-in lends nothing and holds nothing). ----
    // The region sparkle systems; null when the panel has none.
    virtual qelgame::CParticleSystem* GetRegionParticles() { return nullptr; }
    virtual qelgame::CParticleSystem* GetRegionParticles2() { return nullptr; }
    // The framing model of the zoom camera (a dark frame with a hole).
    virtual qelgame::CStaticObject3D* GetDirka() { return nullptr; }
    virtual bool HasPredmetObjectInHand() { return false; }
    // ---- end ----

    // ---- What the tips and the hint window ask of the panel; filled by the interface ----
    // Starts the hint effect of the slot at position (with an object, at the object's own position).
    virtual void ShowHint(const qelmath::Vec3<float>&, qelgame::CBaseGeometryObject*, int) {}
    virtual void RenderPredmetMenu() {}
    // ---- end ----

    // ---- The hand: the name of the item held on the cursor, so that a scene's push objects can be
    // used before the panel's item strip lets the player pick an item up (a Cursor SetPredmet line
    // takes it). The carried object and the cursor look come with the panel. ----
    virtual bool IsPredmetInHand(const std::wstring& name) { return !mHeld.empty() && mHeld == name; }
    virtual bool IsHandEmpty() { return mHeld.empty(); }
    virtual void TakePredmet(const std::wstring& name, qelgame::CBaseGeometryObject*) { mHeld = name; }
    virtual void ReleasePredmet(int) { mHeld.clear(); }
    virtual std::wstring GetPredmetInHand() { return mHeld; }
    // The strips of the two hidden-object item modes at rest.
    virtual void RenderMovingHogPushPredmets() {}
    virtual void RenderMovingHog2PushPredmets() {}
    // ---- end ----

    // ---- What the hint searches ask of the panel; filled by the interface ----
    // The item lies on the strip of the second hidden-object mode.
    virtual bool HasHog2PushPredmet(const std::wstring&) { return false; }
    // Lights the item on the panel.
    virtual void ShowPredmetHint(const std::wstring&) {}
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

    // The panel state the list reads; the panel core sets it.
    int mMode = 0;
    float mSlideZ = 0.0f;
    float mStripAlpha = 1.0f;
    // "poloska_hog", 128 units long in x from its origin (owned by the panel core).
    qelgame::CStaticObject3D* mPoloskaHog = nullptr;

public:
    // ---- end ----

private:
    std::wstring mHeld;
    CBaseEpisod* mEpisod = nullptr;
};

// The lines the panel's hidden-object list has room for; set per scene.
inline int mHogLineCount = 8;

extern CGamePanel* mGamePanel;
