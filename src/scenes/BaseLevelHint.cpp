// The level's hint search: something the player can do now, in a fixed order of kinds, looking into
// the close-up regions behind "region" objects, and the way out when nothing is left. HasActions walks
// the same stages without showing anything.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/interface/GamePanel.h"
#include "src/interface/Map.h"
#include "src/logic/BaseEpisod.h"
#include "src/playerdata/SadanieSimple.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseLevel.h"
#include "src/scenes/BaseRegion.h"
#include "src/scenes/HintSearch.h"

#include <cstddef>
#include <optional>

using hintsearch::SCandidate;

namespace
{
constexpr const wchar_t* kTextTable = L"k_game_text";
// Key into kTextTable, used by HintInOpenRegion when the profile gives no "tips" text or an empty
// one.
constexpr const wchar_t* kDefaultTips = L"t_d_tips";

// The result is used as a subscript straight away, so n must be at least 1; every caller tests its
// list for empty first.
std::size_t PickOf(std::size_t n)
{
    return static_cast<std::size_t>(hintsearch::PickIndex(static_cast<int>(n)));
}
} // namespace

// Passes a null filter, which the longer form turns into an empty one, so a region object then
// qualifies by any kind of target left behind it.
bool CBaseLevel::AddHintCandidate(const wchar_t* kind, const wchar_t* name, std::vector<int>& list, int index)
{
    return AddHintCandidate(kind, name, list, index, nullptr);
}

// For a region object the return value and the list agree: the index is appended exactly when the
// result is true. That index is the region object's own index in this level, not one of a target
// inside the region. Other kinds go to the scene base and the filter is ignored.
bool CBaseLevel::AddHintCandidate(const wchar_t* kindText, const wchar_t* nameText, std::vector<int>& list,
                                  int index, const wchar_t* filterText)
{
    const std::wstring kind = kindText ? kindText : L"";
    if (kind != L"region")
        return CBaseBack::AddHintCandidate(kindText, nameText, list, index);
    CBaseRegion* region = ScanRegionBehind(nameText);
    if (!region)
        return false;
    const std::wstring filter = filterText ? filterText : L"";
    bool qualifies = false;
    // Without a filter the three counts are added up, so 0 + 0 + 2 qualifies and 0 + 0 + 0 does
    // not. A filter text that matches none of the branches leaves the region object out.
    if (filter.empty())
        qualifies = region->CountMouseLeft(0) + region->FillHogList(1) + region->CountPushLeft() > 0;
    else if (filter == L"find" || filter == L"hog")
        qualifies = region->FillHogList(0) > 0;
    else if (filter == L"push" || filter == L"spush" || filter == L"hpush" || filter == L"mouse")
        qualifies = region->HasTargetsOfKind(filter.c_str());
    if (qualifies)
        list.push_back(index);
    return qualifies;
}

// Finds the region by running the object's own actions in the region scan mode and reading the
// name they leave in mScanRegionName. For an object "box" it runs "mc_region_box", and
// "del_region_box" only if the first left no name. The member is shared, so each scan overwrites
// the result of the one before.
CBaseRegion* CBaseLevel::ScanRegionBehind(const wchar_t* regionObjectName)
{
    const std::wstring object = regionObjectName ? regionObjectName : L"";
    // Cleared first, because a name left from an earlier scan would otherwise pass for this
    // object's region when neither action sets one.
    mScanRegionName.clear();
    RunAction((L"mc_region_" + object).c_str(), ACTION_RUN_REGION_SCAN, nullptr, -1);
    if (mScanRegionName.empty())
        RunAction((L"del_region_" + object).c_str(), ACTION_RUN_REGION_SCAN, nullptr, -1);
    if (mScanRegionName.empty())
        return nullptr;
    return FindRegionByName(mScanRegionName.c_str());
}

// Appends to out without clearing it, so callers that test for an empty result must pass in an
// empty list.
void CBaseLevel::CollectRegionHints(const wchar_t* filter, std::vector<SCandidate>& out)
{
    for (const SSimpleObjectInfo& object : hintsearch::SimpleObjects(*this, L"region"))
    {
        const SSadanieSimple* task = hintsearch::OpenSimpleTask(L"region", object.Name);
        if (!task)
            continue;
        // The scan runs actions: keep the text now.
        const std::wstring text = task->Text;
        // Only the return value matters here; the index goes into out together with the name and
        // text.
        std::vector<int> accepted;
        if (AddHintCandidate(L"region", object.Name.c_str(), accepted, object.ind, filter))
            out.push_back({object.ind, object.Name, text});
    }
}

void CBaseLevel::CollectFindPool(std::vector<SCandidate>& out)
{
    hintsearch::OpenClickablePieces(*this, L"find", out);
    hintsearch::OpenClickablePieces(*this, L"hog", out);
    hintsearch::OpenClickablePieces(*this, L"hog2", out);
    hintsearch::OpenClickableSimple(*this, L"find", out);
    hintsearch::OpenClickableSimple(*this, L"free", out);
}

// An open task is enough here; unlike the find pool, no clickable test is made. The text stays
// empty.
void CBaseLevel::CollectHogPool(std::vector<SCandidate>& out)
{
    for (const SSimpleObjectInfo& object : hintsearch::SimpleObjects(*this, L"hog"))
    {
        if (hintsearch::OpenSimpleTask(L"hog", object.Name))
            out.push_back({object.ind, object.Name, {}});
    }
}

// The region is asked to show its own hint, and any answer but -1 is final. On -1 the region has
// nothing more to show, so this tries to close it, and the level's own search goes on only if the
// close is the sole event in the queue.
std::optional<int> CBaseLevel::HintInOpenRegion()
{
    CBaseRegion* region = mOpenRegion;
    if (!region)
        return std::nullopt;
    const int answer = region->Hint(0);
    if (answer != -1)
        return answer;
    // A region with something still pending is not closed; the 0 ends the whole hint.
    if (!region->IsPendingEmpty())
        return 0;
    // The region did not close, so the player gets a tips text instead, and the answer is 0
    // because no object was shown.
    if (!region->Close(0.0f))
    {
        std::wstring text;
        if (!mCurrentProfile.LogicInfo.GetLastSimpleText(L"tips", text) || text.empty())
            text = kDefaultTips;
        ShowTipsFromTable(text.c_str(), kTextTable, nullptr);
        return 0;
    }
    // Closed as by the player; "close_region_" runs once, when the close animation has ended.
    region->EnableAmbientSounds();
    region->EnableMusik();
    StartShadeOut(0.0f);
    ReplaceFrontEvent(BACK_EVENT_REGION_CLOSE);
    // The close event itself is still in the queue and counts as one. A size of 2 means another
    // event waits behind it, so the search stops; a size of 1 lets it continue while the region
    // closes.
    if (mEventQueue.size() > 1)
        return 0;
    return std::nullopt;
}

// Walks the stages in order; the first one with a candidate decides, and one of its candidates is
// picked. A query skips the event checks, the open region and the way out, and so answers only 1
// or 0. It still runs the region scans, which execute actions in scan mode.
int CBaseLevel::Hint(int queryOnly)
{
    const bool show = queryOnly == 0;
    if (show)
    {
        const int front = GetFrontEvent();
        if (front == BACK_EVENT_PAUSE)
            return 0;
        if (front == BACK_EVENT_REGION_OPEN)
        {
            if (const std::optional<int> answer = HintInOpenRegion())
                return *answer;
        }
    }

    // Shows one candidate of a stage on the scene (slot 0) with its text in the tips window.
    const auto showWithText = [&](const SCandidate& target)
    {
        if (!show)
            return;
        ShowHintOnObject(target.Index, nullptr, 0);
        if (!target.Text.empty())
            ShowTipsFromTable(target.Text.c_str(), kTextTable, nullptr);
    };
    // Shows an item to use (slot 1) and lights the item on the panel.
    const auto showItem = [&](const SCandidate& target)
    {
        // The candidate's name serves twice: it belongs to the object in the scene and is also the
        // name of the item to light on the panel.
        if (!show)
            return;
        ShowHintOnObject(target.Index, nullptr, 1);
        if (mGamePanel)
            mGamePanel->ShowPredmetHint(target.Name);
    };

    std::vector<SCandidate> list;
    CollectFindPool(list);
    // Simple "hog" objects are a fallback, collected only when the find pool is empty. HasActions
    // adds both pools together because it only needs to know whether anything is there.
    if (list.empty())
        CollectHogPool(list);
    if (!list.empty())
    {
        if (show)
            ShowHintOnObject(list[PickOf(list.size())].Index, nullptr, 0);
        return 1;
    }

    if (const int pairs = HintItemPairs(show))
        return pairs;

    for (const wchar_t* filter : {L"find", L"hog"})
    {
        list.clear();
        CollectRegionHints(filter, list);
        if (!list.empty())
        {
            showWithText(list[PickOf(list.size())]);
            return 1;
        }
    }

    list.clear();
    hintsearch::PushCandidates(*this, true, nullptr, -1, list);
    hintsearch::KeepItemsWithRecord(list, false);
    if (!list.empty())
    {
        showItem(list[PickOf(list.size())]);
        return 1;
    }

    list.clear();
    hintsearch::OpenClickableSimple(*this, L"hpush", list);
    hintsearch::KeepItemsWithRecord(list, false);
    if (!list.empty())
    {
        // If the item in hand fits one of these objects, the object itself is shown in slot 0 and
        // nothing is lit on the panel. With another item, an empty hand or no panel, the choice
        // falls to the usual pick below.
        const std::wstring inHand = hintsearch::ItemInHand();
        if (mGamePanel && !inHand.empty())
        {
            for (const SCandidate& candidate : list)
            {
                if (candidate.Name != inHand)
                    continue;
                if (show)
                    ShowHintOnObject(candidate.Index, nullptr, 0);
                return 1;
            }
        }
        showItem(list[PickOf(list.size())]);
        return 1;
    }

    list.clear();
    hintsearch::PushCandidates(*this, true, &hintsearch::MiniGameQuery(), hintsearch::kMiniGameMask, list);
    hintsearch::KeepItemsWithRecord(list, true);
    if (!list.empty())
    {
        showItem(list[PickOf(list.size())]);
        return 1;
    }

    for (const wchar_t* filter : {L"push", L"spush", L"hpush"})
    {
        list.clear();
        CollectRegionHints(filter, list);
        if (!list.empty())
        {
            showWithText(list[PickOf(list.size())]);
            return 1;
        }
    }

    // Objects that come with a text go before the "mouse" stage that shows none, and regions go
    // before mouse objects.
    for (const wchar_t* kind : {L"region", L"mouse"})
    {
        list.clear();
        hintsearch::OpenWithText(*this, kind, list);
        if (!list.empty())
        {
            showWithText(list[PickOf(list.size())]);
            return 1;
        }
    }

    list.clear();
    hintsearch::OpenClickableSimple(*this, L"mouse", list);
    if (!list.empty())
    {
        if (show)
            ShowHintOnObject(list[PickOf(list.size())].Index, nullptr, 0);
        return 1;
    }

    list.clear();
    CollectRegionHints(L"mouse", list);
    if (!list.empty())
    {
        showWithText(list[PickOf(list.size())]);
        return 1;
    }

    return show ? HintWayOut() : 0;
}

// Joins "sfind" objects to "spush" objects by equal name: an open "sfind" object "key" and a
// clickable "spush" object "key" make one pair. A pick-up without a matching use gives 0, so the
// search moves on.
int CBaseLevel::HintItemPairs(bool show)
{
    const std::wstring inHand = hintsearch::ItemInHand();
    std::vector<SCandidate> pickUps;
    for (const SSimpleObjectInfo& object : hintsearch::SimpleObjects(*this, L"sfind"))
    {
        if (!hintsearch::OpenSimpleTask(L"sfind", object.Name))
            continue;
        // The object of the item in hand counts even when it is not clickable; otherwise its pair
        // would be lost while the player holds it.
        if ((!inHand.empty() && object.Name == inHand) ||
            hintsearch::Clickable(*this, object.ind, L"simple", L"sfind", object.Name))
            pickUps.push_back({object.ind, object.Name, {}});
    }
    if (pickUps.empty())
        return 0;
    std::vector<SCandidate> uses;
    hintsearch::OpenClickableSimple(*this, L"spush", uses);
    // The pairs point into pickUps and uses, so neither vector may grow once pairs are being
    // added.
    std::vector<std::pair<const SCandidate*, const SCandidate*>> pairs;
    for (const SCandidate& pickUp : pickUps)
    {
        for (const SCandidate& use : uses)
        {
            if (use.Name != pickUp.Name)
                continue;
            // Holding the item already: straight to where it is used.
            if (!inHand.empty() && use.Name == inHand)
            {
                if (show)
                    ShowHintOnObject(use.Index, nullptr, 0);
                return 1;
            }
            pairs.emplace_back(&pickUp, &use);
        }
    }
    if (pairs.empty())
        return 0;
    const auto& pair = pairs[PickOf(pairs.size())];
    if (!show)
        return 1;
    if (mGamePanel)
        ShowHintOnObject(inHand != pair.first->Name ? pair.first->Index : pair.second->Index, nullptr, 0);
    else
        ShowHintOnObject(pair.second->Index, nullptr, 1);
    return 1;
}

// Answers -1 when a way out was shown and 0 when there is none. FindRouteToActions must stay
// first, as the route length and the hint target are asked of the map after it.
int CBaseLevel::HintWayOut()
{
    if (!mMap)
        return 0;
    const std::wstring portal = mMap->FindRouteToActions(mEpisode);
    // This comes before the test for an empty portal name, so an opened map with a route of at
    // least 1 is used even when no portal was named.
    if (mCurrentProfile.MapOpened && mMap->GetRouteLength() >= 1)
    {
        if (mEpisode)
            mEpisode->OpenMap();
        mMap->SetHintTarget();
        return -1;
    }
    if (portal.empty())
        return 0;
    // The name is tried as a model name first and as a triangle object's name only if no model has
    // it.
    int index = IndexByModelName(portal.c_str());
    if (index >= 0)
    {
        qelgame::CBaseGeometryObject* object = GetPointObject(portal.c_str());
        if (!object)
            return 0;
        // The hint is drawn with the portal's own geometry. The position is set after the
        // transform is loaded, so that the triangle object's place is the one that holds.
        object->LoadTransformForMesh();
        const SBackObject& entry = mObjects[static_cast<std::size_t>(index)];
        if (entry.TriangleObject)
            object->SetPosition3D(entry.TriangleObject->GetPosition3D());
        ShowHintOnObject(index, object, 0);
        return -1;
    }
    index = IndexByTriangleName(portal.c_str());
    if (index >= 0 && mObjects[static_cast<std::size_t>(index)].TriangleObject)
    {
        ShowHintOnObject(index, nullptr, 0);
        return -1;
    }
    return 0;
}

// Returns at the first stage that finds something, so the list is still empty whenever the next
// stage starts and needs no clearing. It asks for less than Hint does: a clickable "sfind" object
// counts even without a matching use.
int CBaseLevel::HasActions()
{
    // A started scene's groups hold run-time state that the task state does not (a held object, a
    // fading glow): count them as they are. Scenes not being visited are brought up to date first.
    if (!IsVisitStarted())
        CBaseBack::ApplyGroups();
    // The call above names the scene base explicitly and so bypasses the level's own override; the
    // regions are handled here, each judged by its own visit state.
    for (CBaseRegion* region : RegionList())
    {
        if (region && !region->IsVisitStarted())
            region->ApplyGroups();
    }

    std::vector<SCandidate> list;
    CollectFindPool(list);
    CollectHogPool(list);
    if (!list.empty())
        return 1;
    hintsearch::OpenClickableSimple(*this, L"sfind", list);
    if (!list.empty())
        return 1;
    CollectRegionHints(L"find", list);
    if (!list.empty())
        return 1;
    hintsearch::PushCandidates(*this, false, nullptr, -1, list);
    hintsearch::KeepItemsWithRecord(list, true);
    if (!list.empty())
        return 1;
    CollectRegionHints(L"spush", list);
    if (!list.empty())
        return 1;
    hintsearch::PushCandidates(*this, true, &hintsearch::MiniGameQuery(), hintsearch::kMiniGameMask, list);
    hintsearch::KeepItemsWithRecord(list, true);
    if (!list.empty())
        return 1;
    CollectRegionHints(L"push", list);
    if (!list.empty())
        return 1;
    hintsearch::OpenWithText(*this, L"region", list);
    if (!list.empty())
        return 1;
    hintsearch::OpenWithText(*this, L"mouse", list);
    if (!list.empty())
        return 1;
    hintsearch::OpenClickableSimple(*this, L"mouse", list);
    if (!list.empty())
        return 1;
    CollectRegionHints(L"mouse", list);
    return list.empty() ? 0 : 1;
}

// The stages of Hint and HasActions do not ask for the "morph" kind, so open morphs have to be
// queried here.
int CBaseLevel::HasMorphs()
{
    std::vector<SCandidate> list;
    hintsearch::OpenClickableSimple(*this, L"morph", list);
    return list.empty() ? 0 : 1;
}
