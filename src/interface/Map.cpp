/*
 * Runs the story map window: it builds the map's models, hit areas and location list from the
 * form's XML, then fades them in, reacts to the cursor and draws them. LoadProperty must run
 * first, since it fills the tables that the rest reads. Open takes the episode, computes the state
 * of the locations and starts the fade in; Fade moves the shared alpha, and Update ignores input
 * until that fade has ended. A click on another location stores an action and starts closing, and
 * RunPendingAction later hands the action to the episode. The current profile holds the visited
 * places, the current place and the story route, which picks the main or the bonus artwork.
 */
#include "src/interface/Map.h"

#include "engine/base/Result.h"
#include "engine/base/WideFormat.h"
#include "engine/core/GameCore.h"
#include "engine/gui/GUILabel.h"
#include "engine/gui/TextManager.h"
#include "engine/objects/MouseCursor.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/xml/TiXmlElement.h"
#include "src/interface/GamePanel.h"
#include "src/interface/HintMenu.h"
#include "src/interface/InterfaceSound.h"
#include "src/logic/BaseEpisod.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseLevel.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameLog.h"

#include <algorithm>

CMap* mMap = nullptr;

namespace
{
using Vec3 = qelmath::Vec3<float>;

constexpr const wchar_t* kMapModels = L"V_map.QELM";
constexpr const wchar_t* kMapHits = L"V_map.QELT";
constexpr const wchar_t* kBonusModels = L"V_mapKV.QELM";
constexpr const wchar_t* kBonusHits = L"V_mapKV.QELT";
constexpr const wchar_t* kActionEffect = L"Data\\Particles\\V_mapDeystviya";
// The ticks, the hit models and every location's models load with this bit added to the form's flags.
constexpr int kOwnFlag = 8;

// One model to load: the container file, the model's name inside it, and whether kOwnFlag is added
// to the form's flags.
struct SPartFile
{
    const wchar_t* file;
    const wchar_t* name;
    bool ownFlag;
};
// The rows are indexed by the model enumeration, so a row added or moved here needs the same
// change there, or the drawing code will pick up the wrong model.
const SPartFile kModelFiles[MAP_MODEL_COUNT] = {
    {kMapModels, L"S_Back", false},
    {kMapModels, L"WS_Back", false},
    {kMapModels, L"Znachki", false},
    {kMapModels, L"Lokaciya_orange", false},
    {kMapModels, L"Lokaciya_green", false},
    {kMapModels, L"Lokaciya_orange2", false},
    {kMapModels, L"Lokaciya_grey", false},
    {kMapModels, L"Galka_deystviya", true},
    {kMapModels, L"PO_mapBack", false},
    {kMapModels, L"Lokaciya_name_right", false},
    {kMapModels, L"Lokaciya_name_left", false},
    {kMapModels, L"Alpha_sprava", false},
    {kMapModels, L"Alpha_sleva", false},
    {kMapModels, L"Lokaciya_name_back", false},
    {kBonusModels, L"S_Back", false},
    {kBonusModels, L"WS_Back", false},
    {kBonusModels, L"Galka_deystviya", true},
};
// Indexed by the hit enumeration. The first two rows share a model name but come from different
// files: one switch for the main map, one for the bonus map.
const SPartFile kHitFiles[MAP_HIT_COUNT] = {
    {kMapHits, L"PokazivatDeystviya_T", true},
    {kBonusHits, L"PokazivatDeystviya_T", true},
    {kMapHits, L"TPO_mapBack", true},
};
const wchar_t* const kEffectFiles[MAP_FX_COUNT] = {kActionEffect, L"Data\\Particles\\V_mapSvechi"};
const Vec3 kActionEffectPlace{77.0f, 0.0f, -272.0f};

// Child names looked up in the form, in the order of EMapLabel. A name that is absent from the
// form may leave a null entry, which the users of mLabels check for.
const wchar_t* const kLabelNames[MAP_LABEL_COUNT] = {L"LLocation",
                                                     L"L_tekushayaLokaciya",
                                                     L"L_LokaciyaDeistviya",
                                                     L"L_ostalsyaMorf",
                                                     L"L_PokazivatDeystviya",
                                                     L"L_PokazivatMorf",
                                                     L"L_counterText",
                                                     L"L_counterCifra",
                                                     L"L_tekushayaLokaciyaKV",
                                                     L"L_LokaciyaDeistviyaKV",
                                                     L"L_PokazivatDeystviyaKV"};
// Drawn by Render on the main story map. The counter pair is left out because it is drawn later,
// after the tick.
constexpr EMapLabel kMainLabels[] = {MAP_L_TEKUSHAYA, MAP_L_DEISTVIYA, MAP_L_MORF, MAP_L_POKAZIVAT_DEYSTVIYA,
                                     MAP_L_POKAZIVAT_MORF};
constexpr EMapLabel kBonusLabels[] = {MAP_L_TEKUSHAYA_KV, MAP_L_DEISTVIYA_KV};

// The name tag stays this far inside the 1024-wide design area.
constexpr float kHalfWidth = 512.0f;
// Margin kept between a shifted tag and the edge, so a tag pushed inwards ends at 500 and not at
// 512.
constexpr float kTagMargin = 12.0f;
constexpr float kTagRise = 45.0f;

// Clearing the pointer makes a second call harmless, which matters because Release and the
// destructor both run FreeParts.
template <class T> void DeleteAndClear(T*& p)
{
    delete p;
    p = nullptr;
}

// Returns an object the caller owns, or null when the model does not load. A failed part is simply
// absent from the map, so each use of the result has to test for null.
qelgame::CStaticObject3D* LoadStatic(qelgame::CGameCore* core, const wchar_t* file, const wchar_t* name,
                                     int flags)
{
    auto* object = new qelgame::CStaticObject3D(core);
    if (object->LoadModel(file, name, flags, nullptr))
    {
        object->SetRender2D(1);
        return object;
    }
    delete object;
    return nullptr;
}

// Same ownership and null result as LoadStatic, but without the 2D render switch, because hit
// areas are picked and not drawn.
qelgame::CTriangleObject3D* LoadHit(qelgame::CGameCore* core, const wchar_t* file, const wchar_t* name,
                                    int flags)
{
    auto* object = new qelgame::CTriangleObject3D(core);
    if (object->LoadModel(file, name, flags, nullptr))
        return object;
    delete object;
    return nullptr;
}

ParticleEngine::CParticleEffect* LoadEffect(qelgame::CGameCore* core, const wchar_t* path, int flags)
{
    auto* effect = new ParticleEngine::CParticleEffect(core);
    if (effect->LoadEffect(path, 1, nullptr, flags))
    {
        effect->SetRender2D(1);
        return effect;
    }
    delete effect;
    return nullptr;
}

// A missing area counts as not hit, so callers may pass an unloaded part. The height that the pick
// reports is not needed and is dropped.
bool Picks(qelgame::CTriangleObject3D* area, const Vec3& point)
{
    float height = 0.0f;
    return area && area->PickOrthoPointY(point, height) != 0;
}

// Moves the model before drawing it, which lets one marker model be drawn for many locations in
// the same frame.
void RenderAt(qelgame::CStaticObject3D* model, const Vec3& position)
{
    if (!model)
        return;
    model->SetPosition3D(position);
    model->Render();
}
} // namespace

CMap::CMap(qelgame::CGameCore* core, qelgame::CGUIBaseObject* parent) : CMenuWindow(core, parent)
{
    // The list is capped at the same number when it is loaded, so it does not reallocate while it
    // is being filled.
    mLocations.reserve(kMaxLocations);
}

CMap::~CMap()
{
    FreeParts();
}

// ---- Loading ----

int CMap::LoadProperty(TiXmlElement* element, int flags, void* data)
{
    const int result = CMenuWindow::LoadProperty(element, flags, data);
    if (result < 0)
        return result;
    // Loading a second time would leak the previous models and double the locations without this.
    // It has to come before the child lookups below, because it also nulls the label and button
    // pointers.
    FreeParts();
    for (int i = 0; i < MAP_LABEL_COUNT; ++i)
        mLabels[i] = GetChild(kLabelNames[i]);
    mCloseButton = GetChild(L"BClose");
    // Without a core no models can be created, yet the locations are still read, so that names,
    // neighbours and level paths stay usable.
    if (GetCore())
        LoadParts(flags);
    LoadLocations(element, flags);
    return result;
}

void CMap::LoadParts(int flags)
{
    qelgame::CGameCore* core = GetCore();
    for (int i = 0; i < MAP_MODEL_COUNT; ++i)
        mModels[i] = LoadStatic(core, kModelFiles[i].file, kModelFiles[i].name,
                                kModelFiles[i].ownFlag ? flags | kOwnFlag : flags);
    for (int i = 0; i < MAP_HIT_COUNT; ++i)
        mHits[i] = LoadHit(core, kHitFiles[i].file, kHitFiles[i].name, flags | kOwnFlag);
    for (int i = 0; i < MAP_FX_COUNT; ++i)
        mEffects[i] = LoadEffect(core, kEffectFiles[i], flags);
    if (mEffects[MAP_FX_DEYSTVIYA])
        mEffects[MAP_FX_DEYSTVIYA]->SetPosition3D(kActionEffectPlace);
}

// Reads the Level elements in file order up to the cap. A location outside the map keeps its
// ParentBack and level path but gets no models or display name; SetCurrentLocation uses such
// entries to climb to a place that is shown.
void CMap::LoadLocations(TiXmlElement* element, int flags)
{
    bool warned = false;
    for (TiXmlElement* e = element->IterateChildrenElementUpper("Level", nullptr); e;
         e = element->IterateChildrenElementUpper("Level", e))
    {
        if (mLocations.size() >= static_cast<std::size_t>(kMaxLocations))
        {
            if (!warned)
                GAME_LOG_WARNING(L"Map: more than %i locations, the rest are left out", kMaxLocations);
            warned = true;
            break;
        }
        SMapLocation location;
        location.name = e->AttributeUtf8("Name");
        if (location.name.empty())
        {
            // A nameless location would answer every empty ParentBack and neighbour name.
            GAME_LOG_WARNING(L"Map: a location without a name is left out");
            continue;
        }
        // The model name falls back to the location's name. For a location on the map, a Model
        // element can replace it further down, which must happen before the models are loaded.
        location.modelName = e->AttributeUtf8("StrModel", location.name);
        location.openAction = e->AttributeUtf8("AtionBackOpen");
        if (TiXmlElement* bonus = e->FirstChildElementUpper("Bonus"))
            location.bonus = bonus->AttributeInt("Value", 0);
        if (TiXmlElement* inMap = e->FirstChildElementUpper("InMap"))
            location.inMap = inMap->AttributeInt("Value", 1);
        if (TiXmlElement* parent = e->FirstChildElementUpper("ParentBack"))
            location.parentBack = parent->AttributeUtf8("Name");
        for (TiXmlElement* s = e->IterateChildrenElementUpper("Sosed", nullptr); s;
             s = e->IterateChildrenElementUpper("Sosed", s))
            location.neighbours.push_back({s->AttributeUtf8("Name"), s->AttributeUtf8("Portal")});
        if (location.inMap)
        {
            if (TiXmlElement* model = e->FirstChildElementUpper("Model"))
                location.modelName = model->AttributeUtf8("Name", location.modelName);
            if (qelgame::CGameCore* core = GetCore(); core && core->GetTextManager())
                location.displayName = core->GetTextManager()->GetText(L"k_map", location.name.c_str());
            if (GetCore())
                LoadLocationModels(location, flags);
        }
        // This path is the key that ties a location to a scene: ComputeLocationFlags and
        // SetCurrentLocation compare it exactly with scene paths. A location named Hall gets
        // Data\Level\Hall.xml.
        location.levelPath = L"Data\\Level\\" + location.name + L".xml";
        mLocations.push_back(std::move(location));
    }
}

// Builds the file-internal names from modelName: with Hall, the highlight is Hall_viz and the hit
// area is Hall_T. Bonus locations take both from the bonus containers. The location owns the
// results until FreeLocationModels.
void CMap::LoadLocationModels(SMapLocation& location, int flags)
{
    qelgame::CGameCore* core = GetCore();
    const bool bonus = location.bonus != 0;
    location.vizModel = LoadStatic(core, bonus ? kBonusModels : kMapModels,
                                   (location.modelName + L"_viz").c_str(), flags | kOwnFlag);
    location.hitModel =
        LoadHit(core, bonus ? kBonusHits : kMapHits, (location.modelName + L"_T").c_str(), flags | kOwnFlag);
    location.actionEffect = LoadEffect(core, kActionEffect, flags | kOwnFlag);
    // The hit area doubles as the location's anchor: the effect, the markers and the name tag all
    // take their position from it.
    if (location.actionEffect && location.hitModel)
        location.actionEffect->SetPosition3D(location.hitModel->GetPosition3D());
    location.glow = -1.0f;
}

void CMap::FreeLocationModels(SMapLocation& location)
{
    DeleteAndClear(location.hitModel);
    DeleteAndClear(location.vizModel);
    DeleteAndClear(location.actionEffect);
}

// Deletes the owned models, hit areas and effects, but merely forgets the labels and the close
// button, which are children of the form. The indices are reset too, since they would point into
// an emptied list.
void CMap::FreeParts()
{
    for (auto*& model : mModels)
        DeleteAndClear(model);
    for (auto*& hit : mHits)
        DeleteAndClear(hit);
    for (auto*& effect : mEffects)
        DeleteAndClear(effect);
    for (SMapLocation& location : mLocations)
        FreeLocationModels(location);
    mLocations.clear();
    for (auto*& label : mLabels)
        label = nullptr;
    mCloseButton = nullptr;
    mHoverIndex = -1;
    mRouteTargetIndex = -1;
    mOpenList.clear();
    mClosedList.clear();
}

// Passes the unload on to the parts without deleting them, so the objects, the locations and their
// state survive. Fade calls this when the map has finished closing.
int CMap::UnLoad(int flags)
{
    for (auto* model : mModels)
        if (model)
            model->UnLoad(flags);
    for (auto* hit : mHits)
        if (hit)
            hit->UnLoad(flags);
    for (auto* effect : mEffects)
        if (effect)
            effect->UnLoad(flags);
    for (SMapLocation& location : mLocations)
    {
        if (location.hitModel)
            location.hitModel->UnLoad(flags);
        if (location.vizModel)
            location.vizModel->UnLoad(flags);
        if (location.actionEffect)
            location.actionEffect->UnLoad(flags);
    }
    return CMenuWindow::UnLoad(flags);
}

// The parts go first, so the borrowed child pointers are already null when the base class releases
// the form.
int CMap::Release(int flags)
{
    FreeParts();
    return CMenuWindow::Release(flags);
}

// Repeats the lookup made at load time, for the locations on the map, as the others have no
// display name to refresh.
void CMap::ReLoadTexts()
{
    CMenuWindow::ReLoadTexts();
    qelgame::CGameCore* core = GetCore();
    if (!core || !core->GetTextManager())
        return;
    for (SMapLocation& location : mLocations)
        if (location.inMap)
            location.displayName = core->GetTextManager()->GetText(L"k_map", location.name.c_str());
}

// ---- Location state ----

int CMap::FindLocation(const std::wstring& name, bool last) const
{
    // Returns -1 when no name matches. With duplicate names, last chooses between the first and
    // the final match.
    int found = -1;
    for (int i = 0; i < GetLocationCount(); ++i)
        if (mLocations[static_cast<std::size_t>(i)].name == name)
        {
            found = i;
            if (!last)
                break;
        }
    return found;
}

// Routes -1, 0 and 1 use the main map; any other value shows the bonus artwork, labels and switch
// area.
bool CMap::MainStoryMode() const
{
    const int mode = mCurrentProfile.StoryRoute;
    return mode == 0 || mode == 1 || mode == -1;
}

// Recomputes the state flags from the profile and the episode's scenes. A null episode is allowed:
// the visited, current and available flags are still set, while direct scene matches are skipped.
void CMap::ComputeLocationFlags(CBaseEpisod* episode)
{
    const auto& visited = mCurrentProfile.MapLocations;
    const bool main = MainStoryMode();
    for (SMapLocation& location : mLocations)
    {
        location.hasActions = location.current = location.hasMorphs = 0;
        location.visited = std::find(visited.begin(), visited.end(), location.name) != visited.end() ? 1 : 0;
        location.available = 1;
        // Routes -1, 0 and 1 hide bonus locations, and route 2 hides the ordinary ones. Any other
        // route, such as 3, hides neither kind.
        if ((location.bonus && main) || (!location.bonus && mCurrentProfile.StoryRoute == 2))
            location.available = 0;
        location.current = location.name == mCurrentProfile.MapLocation ? 1 : 0;
    }
    bool anyActions = false;
    if (episode)
    {
        const std::vector<CBaseLevel*> backs = episode->GetBacks();
        for (SMapLocation& location : mLocations)
        {
            // Scenes are matched for visited locations alone, so pending work does not reveal a
            // place the player has not been to.
            if (!location.visited)
                continue;
            for (CBaseLevel* back : backs)
            {
                if (!back || back->GetScenePath() != location.levelPath)
                    continue;
                if (back->HasActions())
                {
                    location.hasActions = 1;
                    anyActions = true;
                }
                if (back->HasMorphs())
                    location.hasMorphs = 1;
            }
        }
    }
    // Work in the scenes that hang under a location lights it up, two levels deep.
    for (int pass = 0; pass < 2; ++pass)
        for (SMapLocation& location : mLocations)
            if (location.visited)
                location.hasActions = HasActionsByName(location.name);
    // anyActions counts just the direct path matches above, not the nested work found by the two
    // passes. When there is no direct match, the current location is marked, so the map still
    // points somewhere.
    if (!anyActions)
        for (SMapLocation& location : mLocations)
            if (location.current)
                location.hasActions = 1;
}

// Records in the profile the map location that stands for a scene. If the scene itself is not on
// the map, the ParentBack names are followed until one is; for a chain room, corridor, hall where
// hall alone is on the map, hall is stored. A broken or circular chain logs an error and leaves
// the profile's value as it was.
void CMap::SetCurrentLocation(const std::wstring& scenePath)
{
    for (const SMapLocation& location : mLocations)
    {
        if (location.levelPath != scenePath)
            continue;
        // Walked step by step and at most once round the list, so that a ParentBack cycle in the
        // file cannot run away.
        const SMapLocation* at = &location;
        for (int steps = 0; at && !at->inMap; ++steps)
        {
            if (steps >= GetLocationCount())
            {
                GAME_LOG_ERROR(L"Map: the ParentBack of %s runs in a circle", location.name.c_str());
                at = nullptr;
                break;
            }
            const int parent = FindLocation(at->parentBack, false);
            if (parent < 0)
                GAME_LOG_ERROR(L"Map: the ParentBack %s of %s is not on the map", at->parentBack.c_str(),
                               at->name.c_str());
            at = parent < 0 ? nullptr : &mLocations[static_cast<std::size_t>(parent)];
        }
        if (at)
            mCurrentProfile.MapLocation = at->name;
    }
}

const std::wstring& CMap::GetCurrentLocation() const
{
    return mCurrentProfile.MapLocation;
}

// ---- Opening, fading, closing ----

void CMap::Open(CBaseEpisod* episode)
{
    PlayInterfaceSound(GetCore(), L"I_Perehod_na_kartu");
    mEpisode = episode;
    for (SMapLocation& location : mLocations)
        location.glow = -1.0f;
    mClock = 0.0f;
    mPendingAction.clear();
    // The state is moved to 2 before the hint is shown, so the hint comes up once even if the map
    // is opened again. It is also skipped after a completed story.
    if (mCurrentProfile.ShowTutorial && mCurrentProfile.MapHintState <= 1 &&
        mCurrentProfile.StoryCompletions == 0)
    {
        mCurrentProfile.MapHintState = 2;
        if (mHintMenu && mHintMenu->Select(L"HintMap2"))
            mHintMenu->Show({0.0f, 0.0f, -255.0f}, 1, 1, 0, 0.0f, 2.0f, 1, 8);
    }
    ComputeLocationFlags(episode);
    if (auto* counter = dynamic_cast<qelgame::CGUILabel*>(Label(MAP_L_COUNTER_CIFRA)))
    {
        wchar_t text[32];
        qelcore::FormatWide(text, 32, L"%i/33", mCurrentProfile.CollectiblesFound);
        counter->SetText(text);
    }
    qelgame::CGUIForm::Load(GetLoadFlags());
    SetVisible(1);
    // The fade starts from zero, and the zero-length step pushes that alpha into all parts at
    // once. Otherwise the first frame could be drawn with the alpha left from earlier.
    mFade = 0.0f;
    mFadeState = 1;
    mHoverIndex = -1;
    Fade(0.0f);
}

// Starts the fade out and returns at once; the window stays visible and loaded until Fade reaches
// zero. The hint target is reset here so that a waiting hint cannot appear during the fade.
int CMap::Close()
{
    mHintTargetState = 0;
    mHintTargetTimer = 0.0f;
    mHintTargetPos = {};
    if (mGamePanel)
        mGamePanel->StopHints();
    PlayInterfaceSound(GetCore(), L"I_Zakrytie_karty");
    mFadeState = -1;
    return 1;
}

// Returns 1 on the step that completes a fade and 0 otherwise. Opening at 4 per second takes about
// a quarter of a second, closing at 2 per second about half. The limits are strict: with steps of
// 0.125 s the alpha goes 0.5, 1.0, and the third step ends the opening.
int CMap::Fade(float dt)
{
    mClock += dt;
    if (mFadeState == 1)
    {
        mFade += 4.0f * dt;
        if (mFade > 1.0f)
        {
            mFade = 1.0f;
            mFadeState = 0;
            ApplyAlpha(1.0f);
            return 1;
        }
    }
    else if (mFadeState == -1)
    {
        mFade -= 2.0f * dt;
        if (mFade < 0.0f)
        {
            mFade = 0.0f;
            mFadeState = 0;
            ApplyAlpha(1.0f);
            // The alpha is set to zero before the parts are unloaded and the window hidden, so
            // Render already returns early.
            UnLoad(2);
            SetVisible(0);
            return 1;
        }
    }
    ApplyAlpha(1.0f);
    AdvanceEffects(dt);
    return 0;
}

// Spreads one alpha over the parts. The locations' highlight models are left out because Render
// multiplies their own glow into this value, and the name tag's parts are set again in
// RenderNameTag.
void CMap::ApplyAlpha(float factor)
{
    const float alpha = mFade * factor;
    mAlphaValue = alpha;
    if (mCloseButton)
        mCloseButton->SetAlpha(alpha);
    for (auto* model : mModels)
        if (model)
            model->SetAlpha(alpha);
    for (auto* label : mLabels)
        if (label)
            label->SetAlpha(alpha);
    for (auto* effect : mEffects)
        if (effect)
            effect->SetAlpha(alpha);
    for (SMapLocation& location : mLocations)
        if (location.inMap && location.actionEffect)
            location.actionEffect->SetAlpha(alpha);
}

void CMap::AdvanceEffects(float dt)
{
    if (mEffects[MAP_FX_DEYSTVIYA])
        mEffects[MAP_FX_DEYSTVIYA]->Update(2.0f * dt, nullptr);
    if (mEffects[MAP_FX_SVECHI])
        mEffects[MAP_FX_SVECHI]->Update(dt, nullptr);
}

// Returns 1 when an action was handed to the episode. Actions shorter than two characters count as
// none.
int CMap::RunPendingAction()
{
    if (!mEpisode || mPendingAction.size() < 2)
        return 0;
    // Emptied first: the travel may open the map again.
    const std::wstring action = mPendingAction;
    mPendingAction.clear();
    mEpisode->RunAction(action.c_str(), 0, nullptr, -1);
    return 1;
}

// ---- The shown map ----

int CMap::Update(float dt, qelgame::CMouseCursor* cursor)
{
    // Returns 1 when this step started closing the map, otherwise 0. The hover index is rebuilt
    // each time, so it does not keep pointing at a place the cursor has left.
    mHoverIndex = -1;
    mClock += dt;
    AdvanceEffects(dt);
    if (mFadeState != 0)
        return 0;
    qelcore::CInputSystem* input = GetCore() ? GetCore()->GetInput() : mInputSys;
    const bool pressed = input && input->IsButton(0, 1);
    const bool released = input && input->IsButton(0, 4);

    // The tutorial hint holds the locations, the way back and the close button back; the release that
    // dismisses it does nothing else.
    bool blocked = false;
    if (mHintMenu)
    {
        const int result = mHintMenu->Update(dt, cursor);
        // Ticking the hint's check box turns the tutorial off, whether the hint menu reports it
        // itself or the release below dismisses the hint.
        if ((result & 0x80) && mHintMenu->GetCheck())
            mCurrentProfile.ShowTutorial = 0;
        if (mHintMenu->IsShown())
        {
            blocked = true;
            if (released)
            {
                if (mHintMenu->GetCheck())
                    mCurrentProfile.ShowTutorial = 0;
                mHintMenu->Hide(1, 0.0f);
            }
        }
    }

    // State 1 means a hint is waiting for its delay and 2 that it has been requested. Moving to 2
    // first keeps the request from being repeated every step.
    if (mHintTargetState == 1)
    {
        mHintTargetTimer += dt;
        if (mHintTargetTimer > 0.01f)
        {
            mHintTargetState = 2;
            if (mGamePanel)
                mGamePanel->ShowHint(mHintTargetPos, nullptr, 0);
        }
    }

    const Vec3 point = cursor ? cursor->GetPosition3D(1) : Vec3{};
    // The switch works even while the tutorial hint blocks the rest. Both versions of the map flip
    // the same profile value.
    if (pressed && cursor && Picks(mHits[MainStoryMode() ? MAP_HIT_SWITCH : MAP_HIT_SWITCH_KV], point))
        mCurrentProfile.MapSwitch1 = mCurrentProfile.MapSwitch1 ? 0 : 1;

    if (mHits[MAP_HIT_BACK] && cursor && !blocked)
    {
        // The cursor shape is reset every step and set again only while the pointer is over the
        // way back, so it returns to normal as soon as the pointer leaves.
        if (mGamePanel)
            mGamePanel->SetCursorByName(L"", nullptr, nullptr);
        if (Picks(mHits[MAP_HIT_BACK], point) && !(mGamePanel && mGamePanel->IsCursorOver(cursor, 1)))
        {
            if (mGamePanel)
                mGamePanel->SetCursorByName(L"portal", mModels[MAP_PO_BACK], mHits[MAP_HIT_BACK]);
            if (pressed)
            {
                if (mGamePanel)
                    mGamePanel->SetCursorByName(L"", nullptr, nullptr);
                Close();
                return 1;
            }
        }
    }

    // Unvisited or unavailable places neither react nor glow. If hit areas overlap, each of them
    // glows and the last in the list becomes the hover index.
    for (int i = 0; i < GetLocationCount(); ++i)
    {
        SMapLocation& location = mLocations[static_cast<std::size_t>(i)];
        if (!location.inMap || !location.visited || !location.available)
            continue;
        if (location.actionEffect && (location.hasActions || location.current))
            location.actionEffect->Update(dt, nullptr);
        if (!location.hitModel || !cursor || blocked)
            continue;
        if (!Picks(location.hitModel, point))
        {
            // Glow falls twice as fast as it rises and stops at -1. From 1.01 with steps of 0.125
            // s it goes to -0.24, then -1.
            location.glow = std::max(-1.0f, location.glow - 10.0f * dt);
            continue;
        }
        mHoverIndex = i;
        const float before = location.glow;
        location.glow += 5.0f * dt;
        // Glow starts at -1, so the highlight waits about 0.2 s and a quick pass over the map
        // stays silent. With steps of 0.125 s it goes -1, -0.375, 0.25, and the sound plays on
        // that crossing of zero, once per hover.
        if (before < 0.0f && location.glow >= 0.0f && dt != 0.0f)
            PlayInterfaceSound(GetCore(), L"I_Poyavlenie_hinta_D");
        location.glow = std::min(location.glow, 1.01f);
        if (released && location.openAction.size() >= 2)
        {
            // Clicking the current location just closes the map. For another one the travel is
            // stored, not run, because the map still has to fade out. An openAction shorter than
            // two characters makes the location unclickable.
            if (!location.current)
            {
                mPendingAction = L"a_open_back_" + location.openAction;
                PlayInterfaceSound(GetCore(), L"I_Perehod_na_bek");
            }
            Close();
            return 1;
        }
    }

    if (mCloseButton && !blocked)
    {
        mCloseButton->Update(dt, cursor);
        if (mCloseButton->GetEvent() & 0x10)
        {
            Close();
            mCloseButton->ClearState();
            return 1;
        }
    }
    return 0;
}

// A negative alpha keeps the value that ApplyAlpha gave the label.
void CMap::RenderLabel(EMapLabel label, float alpha)
{
    if (qelgame::CGUIBaseObject* l = Label(label))
    {
        if (alpha >= 0.0f)
            l->SetAlpha(alpha);
        l->Render();
    }
}

// Draws back to front: backgrounds, effects, labels with the tick, markers, close button, then
// highlights and name tags, with the hints on top. Nothing is drawn below an alpha of 0.01, which
// covers the first step of the opening.
int CMap::Render()
{
    if (mAlphaValue < 0.01f)
        return 0;
    const bool main = MainStoryMode();
    const bool showActions = mCurrentProfile.MapSwitch1 != 0;
    for (EMapModel m : {main ? MAP_S_BACK : MAP_KV_S_BACK, main ? MAP_WS_BACK : MAP_KV_WS_BACK, MAP_ZNACHKI})
        if (mModels[m])
            mModels[m]->Render();
    for (auto* effect : mEffects)
        if (effect)
            effect->Render();

    if (main)
    {
        for (EMapLabel l : kMainLabels)
            RenderLabel(l, -1.0f);
        if (showActions && mModels[MAP_GALKA])
            mModels[MAP_GALKA]->Render();
        RenderLabel(MAP_L_COUNTER_TEXT, -1.0f);
        RenderLabel(MAP_L_COUNTER_CIFRA, -1.0f);
    }
    else
    {
        for (EMapLabel l : kBonusLabels)
            RenderLabel(l, -1.0f);
        if (showActions && mModels[MAP_KV_GALKA])
            mModels[MAP_KV_GALKA]->Render();
        RenderLabel(MAP_L_POKAZIVAT_DEYSTVIYA_KV, -1.0f);
    }

    RenderMarkers();
    if (mCloseButton)
        mCloseButton->Render();

    for (const SMapLocation& location : mLocations)
    {
        // Glow below this is still the hover delay, so neither the highlight nor the tag shows
        // yet.
        if (!location.inMap || !location.available || location.glow <= 0.01f)
            continue;
        if (location.vizModel)
        {
            location.vizModel->SetScale(1.0f, 1.0f, 1.0f);
            location.vizModel->SetAlpha(mAlphaValue * location.glow);
            location.vizModel->Render();
        }
        RenderNameTag(location);
    }

    if (mHintMenu)
        mHintMenu->Render();
    if (mHintTargetState != 0 && mGamePanel)
        mGamePanel->RenderHints(qelmath::Mat4<float>::Identity());
    return 0;
}

// Stacks shared marker models at each hit area. A visited place gets grey; on top of it, work
// gives orange, the current place gives green, and both together give the two orange models. With
// the switch off, work is ignored, so the current place shows green.
void CMap::RenderMarkers()
{
    const bool showActions = mCurrentProfile.MapSwitch1 != 0;
    for (const SMapLocation& location : mLocations)
    {
        if (!location.inMap || !location.available || !location.hitModel)
            continue;
        const Vec3 at = location.hitModel->GetPosition3D();
        if (location.visited)
            RenderAt(mModels[MAP_LOKACIYA_GREY], at);
        const bool work = location.hasActions && showActions;
        if (work && !location.current)
            RenderAt(mModels[MAP_LOKACIYA_ORANGE], at);
        if (location.current && !work)
            RenderAt(mModels[MAP_LOKACIYA_GREEN], at);
        if (location.current && work)
        {
            RenderAt(mModels[MAP_LOKACIYA_ORANGE], at);
            RenderAt(mModels[MAP_LOKACIYA_ORANGE2], at);
        }
        if (showActions && location.actionEffect && (location.hasActions || location.current))
            location.actionEffect->Render();
    }
}

// Draws the tag with one label and one set of models reused for each glowing location, so text,
// alpha and position are set on every call. The text must be set before its width is measured.
void CMap::RenderNameTag(const SMapLocation& location)
{
    auto* label = dynamic_cast<qelgame::CGUILabel*>(Label(MAP_L_LOCATION));
    if (!label || !location.hitModel)
        return;
    const float t = std::min(location.glow, 1.0f) * mAlphaValue;
    label->SetText(location.displayName);
    label->SetAlpha(t);
    Vec3 anchor = location.hitModel->GetPosition3D();
    anchor.z += kTagRise;
    const float w = label->GetTextLenght3D().x;
    // Shifts a tag that crosses the edge. With an anchor at 450 and a width of 200, the right end
    // would be 550, so the centre moves to 400 and the end to 500. The left side mirrors this and
    // is tested second, so it wins for a text too wide for both.
    if (anchor.x + w / 2.0f > kHalfWidth)
        anchor.x = kHalfWidth - kTagMargin - w / 2.0f;
    if (anchor.x - w / 2.0f < -kHalfWidth)
        anchor.x = w / 2.0f - (kHalfWidth - kTagMargin);
    qelcore::CRenderSystem* render = GetCore() ? GetCore()->GetRender() : nullptr;
    // Depth is on just for the two side pieces and the back strip, which are drawn in that order;
    // it is switched off again before the end caps and the text.
    if (render)
        render->SetZEnable(1);
    if (mModels[MAP_ALPHA_SPRAVA])
    {
        mModels[MAP_ALPHA_SPRAVA]->SetPosition3D({anchor.x + w / 2.0f, anchor.y + 10.0f, anchor.z});
        mModels[MAP_ALPHA_SPRAVA]->RenderTruncateTexture();
    }
    if (mModels[MAP_ALPHA_SLEVA])
    {
        mModels[MAP_ALPHA_SLEVA]->SetPosition3D({anchor.x - w / 2.0f, anchor.y + 10.0f, anchor.z});
        mModels[MAP_ALPHA_SLEVA]->RenderTruncateTexture();
    }
    if (mModels[MAP_NAME_BACK])
    {
        mModels[MAP_NAME_BACK]->SetAlpha(t);
        RenderAt(mModels[MAP_NAME_BACK], anchor);
    }
    if (render)
        render->SetZEnable(0);
    if (mModels[MAP_NAME_RIGHT])
    {
        mModels[MAP_NAME_RIGHT]->SetAlpha(t);
        // The end caps sit 3 units inside the text's width, so they overlap the strip's ends.
        RenderAt(mModels[MAP_NAME_RIGHT], {anchor.x + w / 2.0f - 3.0f, anchor.y + 10.0f, anchor.z});
    }
    if (mModels[MAP_NAME_LEFT])
    {
        mModels[MAP_NAME_LEFT]->SetAlpha(t);
        RenderAt(mModels[MAP_NAME_LEFT], {anchor.x - w / 2.0f + 3.0f, anchor.y + 10.0f, anchor.z});
    }
    label->SetPosition3D(anchor);
    label->Render();
}
