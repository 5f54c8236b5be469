#pragma once
// The location map: the visited locations with their state (where the player is, where there is still
// something to do), travel to a clicked location, and the route search the scene hint uses to send
// the player to the nearest location with work. The episode drives it through its own three modes
// (opening, shown, closing) instead of the dialog family's transition; a travel click leaves an
// action that the episode runs once the map has faded out.

#include "engine/math/Vec.h"
#include "src/interface/MapLocation.h"
#include "src/interface/MenuWindow.h"

#include <string>
#include <vector>

class CBaseEpisod;

namespace qelgame
{
class CGUIBaseObject;
}

// The map's models, hit models and effects by slot.
enum EMapModel : int
{
    MAP_S_BACK,
    MAP_WS_BACK,
    MAP_ZNACHKI,
    MAP_LOKACIYA_ORANGE,
    MAP_LOKACIYA_GREEN,
    MAP_LOKACIYA_ORANGE2,
    MAP_LOKACIYA_GREY,
    MAP_GALKA,
    MAP_PO_BACK,
    MAP_NAME_RIGHT,
    MAP_NAME_LEFT,
    MAP_ALPHA_SPRAVA,
    MAP_ALPHA_SLEVA,
    MAP_NAME_BACK,
    MAP_KV_S_BACK,
    MAP_KV_WS_BACK,
    MAP_KV_GALKA,
    MAP_MODEL_COUNT
};
enum EMapHit : int
{
    MAP_HIT_SWITCH,
    MAP_HIT_SWITCH_KV,
    MAP_HIT_BACK,
    MAP_HIT_COUNT
};
enum EMapEffect : int
{
    MAP_FX_DEYSTVIYA,
    MAP_FX_SVECHI,
    MAP_FX_COUNT
};
enum EMapLabel : int
{
    MAP_L_LOCATION,
    MAP_L_TEKUSHAYA,
    MAP_L_DEISTVIYA,
    MAP_L_MORF,
    MAP_L_POKAZIVAT_DEYSTVIYA,
    MAP_L_POKAZIVAT_MORF,
    MAP_L_COUNTER_TEXT,
    MAP_L_COUNTER_CIFRA,
    MAP_L_TEKUSHAYA_KV,
    MAP_L_DEISTVIYA_KV,
    MAP_L_POKAZIVAT_DEYSTVIYA_KV,
    MAP_LABEL_COUNT
};

class CMap : public CMenuWindow
{
public:
    static constexpr int kMaxLocations = 100;

    CMap(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent);
    ~CMap() override;

    using CMenuWindow::Load;
    // The form, then the map's parts and its locations. The form's result.
    int LoadProperty(TiXmlElement* element, int flags, void* data) override;

    // Starts opening for the episode (the tutorial hint, the location flags, the counter).
    void Open(CBaseEpisod* episode);
    // Starts closing. 1.
    int Close() override;
    // One step of the opening or closing: 1 when one has just ended, else 0.
    int Fade(float dt);
    // The alpha of every part: the fade times factor.
    void ApplyAlpha(float factor);
    // The shown map's frame: 1 when it has just started closing.
    int Update(float dt, qelgame::CMouseCursor* cursor) override;
    int Render() override;
    // Runs the travel action a click left, once: 1 when one ran.
    int RunPendingAction();
    // The location of the scene file that has just started becomes the player's (a scene not drawn on
    // the map gives the location that stands for it).
    void SetCurrentLocation(const std::wstring& scenePath);
    // The profile's current location name.
    const std::wstring& GetCurrentLocation() const;
    void ComputeLocationFlags(CBaseEpisod* episode);

    // ---- The route search (MapRoute.cpp) ----
    // The exit of the current scene that starts the way through visited locations to the nearest one
    // with something to do; empty when there is none. The way's length and its target are kept.
    virtual std::wstring FindRouteToActions(CBaseEpisod* episode);
    // The links followed beyond the first step of the last route.
    virtual int GetRouteLength() const { return mRouteSteps; }
    int GetRouteTargetIndex() const { return mRouteTargetIndex; }
    // Marks the last route's target on the map (shown by the panel's hint effect once the map is up).
    virtual void SetHintTarget();
    void AddOpenLocation(int index);
    void AddClosedLocation(int index);
    bool IsClosedLocation(int index) const;
    // Takes the cheapest open location out of the list; -1 when it is empty.
    int PopCheapestLocation();
    int IsLocationVisited(const std::wstring& name) const;
    int HasActionsByName(const std::wstring& name) const;
    // ---- end ----

    int UnLoad(int flags) override;
    using CMenuWindow::Release;
    int Release(int flags) override;
    void ReLoadTexts() override;

    int GetLocationCount() const { return static_cast<int>(mLocations.size()); }
    const SMapLocation& GetLocation(int index) const { return mLocations[static_cast<std::size_t>(index)]; }
    int GetFadeState() const { return mFadeState; }
    float GetFadeValue() const { return mFade; }
    float GetAlphaValue() const { return mAlphaValue; }
    int GetHoverIndex() const { return mHoverIndex; }
    const std::wstring& GetPendingAction() const { return mPendingAction; }
    int GetHintTargetState() const { return mHintTargetState; }
    const qelmath::Vec3<float>& GetHintTargetPosition() const { return mHintTargetPos; }

protected:
    // The location index of a name: the first or the last of that name, -1 none.
    int FindLocation(const std::wstring& name, bool last) const;

private:
    void LoadParts(int flags);
    void LoadLocations(TiXmlElement* element, int flags);
    void LoadLocationModels(SMapLocation& location, int flags);
    void FreeParts();
    void FreeLocationModels(SMapLocation& location);
    void AdvanceEffects(float dt);
    bool MainStoryMode() const;
    void RenderMarkers();
    void RenderNameTag(const SMapLocation& location);
    void RenderLabel(EMapLabel label, float alpha);
    qelgame::CGUIBaseObject* Label(EMapLabel label) const { return mLabels[label]; }

    std::vector<SMapLocation> mLocations;
    qelgame::CStaticObject3D* mModels[MAP_MODEL_COUNT] = {};
    qelgame::CTriangleObject3D* mHits[MAP_HIT_COUNT] = {};
    ParticleEngine::CParticleEffect* mEffects[MAP_FX_COUNT] = {};
    qelgame::CGUIBaseObject* mLabels[MAP_LABEL_COUNT] = {};
    qelgame::CGUIBaseObject* mCloseButton = nullptr;

    int mFadeState = 0;
    float mFade = 0.0f;
    float mClock = 0.0f;
    float mAlphaValue = 0.0f;
    int mHoverIndex = -1;
    CBaseEpisod* mEpisode = nullptr;
    std::wstring mPendingAction;
    int mHintTargetState = 0;
    float mHintTargetTimer = 0.0f;
    qelmath::Vec3<float> mHintTargetPos{};
    int mRouteSteps = 0;
    int mRouteTargetIndex = -1;
    std::vector<int> mOpenList;
    std::vector<int> mClosedList;
};

extern CMap* mMap;
