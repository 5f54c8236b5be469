#pragma once
// What the level's and the region's hint searches share: the random pick, the task-state and click
// tests of task objects, and the item filters. Free functions over a scene's public interface.

#include "src/playerdata/SadanieSimple.h"
#include "src/scenes/BaseBack.h"

#include <string>
#include <vector>

namespace hintsearch
{
// One candidate of a stage: its entry, the item (object) name and the task text travel together, so a
// dropped candidate leaves every list at once.
struct SCandidate
{
    int Index = -1;
    std::wstring Name;
    std::wstring Text;
};

// truncate(r * n) with r from the game's generator; n itself becomes n - 1. n must be above 0.
int PickIndex(int n);

// The open task of a simple object, null when missing or not open.
const SSadanieSimple* OpenSimpleTask(const wchar_t* kind, const std::wstring& name);
const SSadanieComplex* OpenComplexTask(const wchar_t* kind, const std::wstring& name);

// TestClick with no query line and mask -1 answers non-zero.
bool Clickable(CBaseBack& scene, int index, const wchar_t* cls, const wchar_t* kind,
               const std::wstring& name);

// Every piece in play paired with a task piece of the same number (task order outermost; the task
// piece's active flag is not looked at) that answers the click test with class "complex". With first
// set, at most the first such piece.
void ClickablePieces(CBaseBack& scene, const wchar_t* kind, const SComplexObjectInfo& object,
                     const SSadanieComplex& task, const SActionLine* query, int mask, bool first,
                     std::vector<int>& out);

// The query line that asks whether a click would start a mini-game (compared on verb and object).
const SActionLine& MiniGameQuery();
inline constexpr int kMiniGameMask = 3;

// A push-item record of that name exists (plain filter); it exists with a tips key (tips filter).
bool HasItemRecord(const std::wstring& name);
bool HasItemTipsRecord(const std::wstring& name);

// The item in hand; empty without a panel.
std::wstring ItemInHand();

// The simple objects of one group; empty when the scene has no such group. A copy: tests run actions.
std::vector<SSimpleObjectInfo> SimpleObjects(const CBaseBack& scene, const wchar_t* kind);
std::vector<SComplexObjectInfo> ComplexObjects(const CBaseBack& scene, const wchar_t* kind);

// Open simple objects of a kind that pass the click test, with their task text.
void OpenClickableSimple(CBaseBack& scene, const wchar_t* kind, std::vector<SCandidate>& out);
// Open simple objects of a kind with a task text (no click test).
void OpenWithText(const CBaseBack& scene, const wchar_t* kind, std::vector<SCandidate>& out);
// Every clickable piece of every open complex object of a kind.
void OpenClickablePieces(CBaseBack& scene, const wchar_t* kind, std::vector<SCandidate>& out);

// Push objects whose item the player has: simple ones open and clickable (the item in the inventory,
// or with withStrip on the panel's strip as well), then complex ones open with their first clickable
// piece. With query set the click test asks that query line and mask instead.
void PushCandidates(CBaseBack& scene, bool withStrip, const SActionLine* query, int mask,
                    std::vector<SCandidate>& out);
// Drops the candidates whose item fails the filter.
void KeepItemsWithRecord(std::vector<SCandidate>& list, bool tipsFilter);
} // namespace hintsearch
