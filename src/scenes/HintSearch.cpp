// The shared pieces of the hint searches.

#include "src/scenes/HintSearch.h"

#include "src/interface/GamePanel.h"
#include "src/logic/Logic.h"
#include "src/playerdata/ActionLine.h"
#include "src/playerdata/SadanieComplex.h"
#include "src/playerdata/SadanieSimple.h"
#include "src/playerdata/SadanieState.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/SharedHelpers.h"

namespace hintsearch
{
// With n = 4, a draw of 0.6 gives 2.4 and so index 2. An empty list must be caught by the caller:
// n = 0 ends up in the first branch and returns -1.
int PickIndex(int n)
{
    const int k = static_cast<int>(RandomFloat() * static_cast<float>(n));
    // A draw of exactly 1.0, or a product rounded up in float, would land one past the last entry;
    // it is folded back onto it.
    if (k >= n)
        return n - 1;
    return k < 0 ? 0 : k;
}

// A hit needs three things: the profile's lookup succeeds, it filled in the pointer, and the state
// is SADANIE_OPEN. The callers below therefore test just for null.
const SSadanieSimple* OpenSimpleTask(const wchar_t* kind, const std::wstring& name)
{
    const SSadanieSimple* task = nullptr;
    if (mCurrentProfile.LogicInfo.FindSimple(kind, name, task) && task && task->State == SADANIE_OPEN)
        return task;
    return nullptr;
}

const SSadanieComplex* OpenComplexTask(const wchar_t* kind, const std::wstring& name)
{
    const SSadanieComplex* task = nullptr;
    if (mCurrentProfile.LogicInfo.FindComplex(kind, name, task) && task && task->State == SADANIE_OPEN)
        return task;
    return nullptr;
}

bool Clickable(CBaseBack& scene, int index, const wchar_t* cls, const wchar_t* kind, const std::wstring& name)
{
    return scene.TestClick(index, cls, kind, name.c_str(), nullptr, -1) != 0;
}

void ClickablePieces(CBaseBack& scene, const wchar_t* kind, const SComplexObjectInfo& object,
                     const SSadanieComplex& task, const SActionLine* query, int mask, bool first,
                     std::vector<int>& out)
{
    // The order of the results follows the task, not the scene: task pieces 2, 1 against pieces 1,
    // 2 in play give the entry of 2 first. This decides which piece the first flag picks.
    for (const SSadanieKusok& taskPiece : task.Kusoks)
    {
        for (const SKusokInfo& piece : object.KusokInPlay)
        {
            if (piece.num != taskPiece.Num)
                continue;
            // The index is the piece's own, but the name is that of the whole object, since the
            // pieces share one task and one item.
            if (scene.TestClick(piece.ind, L"complex", kind, object.Name.c_str(), query, mask) == 0)
                continue;
            out.push_back(piece.ind);
            if (first)
                return;
        }
    }
}

const SActionLine& MiniGameQuery()
{
    // Built on the first call and kept for the rest of the run, so callers may hold the reference
    // or pass its address as a query.
    static const SActionLine query = []
    {
        SActionLine line;
        line.verb = EActionName::Run;
        line.object = EActionType::MiniGame;
        return line;
    }();
    return query;
}

// Without mLogic no item has a record, so KeepItemsWithRecord then empties its list.
bool HasItemRecord(const std::wstring& name)
{
    return mLogic && mLogic->GetPushPredmets().count(name) > 0;
}

bool HasItemTipsRecord(const std::wstring& name)
{
    if (!mLogic)
        return false;
    const auto& items = mLogic->GetPushPredmets();
    const auto it = items.find(name);
    return it != items.end() && !it->second.KeyTextTips.empty();
}

std::wstring ItemInHand()
{
    return mGamePanel ? mGamePanel->GetPredmetInHand() : std::wstring{};
}

std::vector<SSimpleObjectInfo> SimpleObjects(const CBaseBack& scene, const wchar_t* kind)
{
    const auto it = scene.GetSimpleGroups().find(kind);
    return it == scene.GetSimpleGroups().end() ? std::vector<SSimpleObjectInfo>{} : it->second;
}

std::vector<SComplexObjectInfo> ComplexObjects(const CBaseBack& scene, const wchar_t* kind)
{
    const auto it = scene.GetComplexGroups().find(kind);
    return it == scene.GetComplexGroups().end() ? std::vector<SComplexObjectInfo>{} : it->second;
}

// Appends to out without clearing it, so several kinds can be gathered in one list. The loop walks
// the copy SimpleObjects returns, which stays alive until the loop ends even if a click test
// changes the scene's groups.
void OpenClickableSimple(CBaseBack& scene, const wchar_t* kind, std::vector<SCandidate>& out)
{
    for (const SSimpleObjectInfo& object : SimpleObjects(scene, kind))
    {
        const SSadanieSimple* task = OpenSimpleTask(kind, object.Name);
        if (task && Clickable(scene, object.ind, L"simple", kind, object.Name))
            out.push_back({object.ind, object.Name, task->Text});
    }
}

void OpenWithText(const CBaseBack& scene, const wchar_t* kind, std::vector<SCandidate>& out)
{
    for (const SSimpleObjectInfo& object : SimpleObjects(scene, kind))
    {
        const SSadanieSimple* task = OpenSimpleTask(kind, object.Name);
        if (task && !task->Text.empty())
            out.push_back({object.ind, object.Name, task->Text});
    }
}

// Adds one candidate per piece: an object with three clickable pieces enters three times under the
// same name and text, and a PickIndex draw over the list is three times as likely to land on it as
// on an object with one.
void OpenClickablePieces(CBaseBack& scene, const wchar_t* kind, std::vector<SCandidate>& out)
{
    for (const SComplexObjectInfo& object : ComplexObjects(scene, kind))
    {
        const SSadanieComplex* task = OpenComplexTask(kind, object.Name);
        if (!task)
            continue;
        std::vector<int> pieces;
        ClickablePieces(scene, kind, object, *task, nullptr, -1, false, pieces);
        for (int index : pieces)
            out.push_back({index, object.Name, task->Text});
    }
}

// Ownership of the item is checked first, then the task, and the click test comes last, so actions
// are asked about only for objects that could be used now.
void PushCandidates(CBaseBack& scene, bool withStrip, const SActionLine* query, int mask,
                    std::vector<SCandidate>& out)
{
    for (const SSimpleObjectInfo& object : SimpleObjects(scene, L"push"))
    {
        // The strip counts for simple objects alone; the complex loop below asks just the
        // inventory.
        const bool has = mCurrentProfile.HasPredmet(object.Name) ||
                         (withStrip && mGamePanel && mGamePanel->HasHog2PushPredmet(object.Name));
        if (!has)
            continue;
        const SSadanieSimple* task = OpenSimpleTask(L"push", object.Name);
        if (task && scene.TestClick(object.ind, L"simple", L"push", object.Name.c_str(), query, mask) != 0)
            out.push_back({object.ind, object.Name, task->Text});
    }
    for (const SComplexObjectInfo& object : ComplexObjects(scene, L"push"))
    {
        if (!mCurrentProfile.HasPredmet(object.Name))
            continue;
        const SSadanieComplex* task = OpenComplexTask(L"push", object.Name);
        if (!task)
            continue;
        std::vector<int> pieces;
        // With first set, pieces holds at most one index, so a complex object weighs no more than
        // a simple one here, unlike in OpenClickablePieces.
        ClickablePieces(scene, L"push", object, *task, query, mask, true, pieces);
        if (!pieces.empty())
            out.push_back({pieces.front(), object.Name, task->Text});
    }
}

void KeepItemsWithRecord(std::vector<SCandidate>& list, bool tipsFilter)
{
    // The lambda says which entries to erase, hence the negated tests. The survivors keep their
    // order.
    std::erase_if(list, [tipsFilter](const SCandidate& c)
                  { return tipsFilter ? !HasItemTipsRecord(c.Name) : !HasItemRecord(c.Name); });
}
} // namespace hintsearch
