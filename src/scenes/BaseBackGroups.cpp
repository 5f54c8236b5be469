// The kind groups of a scene: the task objects' entries brought in line with the task state and the
// saved object state when a visit starts, opened and deleted by the action lines, looked up by entry
// index or by kind and name, and counted for the hint system and the close-up regions.
//
// The groups are read with the description and never change size afterwards; only the pieces in play
// of a complex object are rebuilt here. Walks that call overridable operations go over copies of the
// records they need, so an override that rebuilds the pieces in play cannot pull a list from under them.

#include "engine/base/StringUtil.h"
#include "engine/objects/BaseGeometryObject.h"
#include "engine/objects/TriangleObject3D.h"
#include "src/interface/GamePanel.h"
#include "src/logic/BaseEpisod.h"
#include "src/playerdata/BaseSaveInfo.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseBack.h"
#include "src/shell/SharedHelpers.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// The first object of that name in the group of that kind, simple and complex alike.
template <class Groups, class Record>
bool FindInGroupByName(Groups& groups, const wchar_t* kind, const wchar_t* name, typename Groups::value_type*& group,
                       Record*& record)
{
    if (!kind || !name)
        return false;
    auto found = groups.find(kind);
    if (found == groups.end())
        return false;
    for (Record& r : found->second)
    {
        if (r.Name == name)
        {
            group = &*found;
            record = &r;
            return true;
        }
    }
    return false;
}

template <std::size_t N> bool IsOneOf(const std::wstring& kind, const std::array<std::wstring_view, N>& kinds)
{
    for (std::wstring_view k : kinds)
    {
        if (kind == k)
            return true;
    }
    return false;
}

// Kinds whose hit models get a pick region when a visit starts.
constexpr std::array<std::wstring_view, 9> kInteractiveKinds = {
    L"find", L"click", L"morph", L"mouse", L"push", L"spush", L"hpush", L"sfind", L"hog"};
// Kinds sparkled (type 1) when a visit restores them.
constexpr std::array<std::wstring_view, 6> kSparkleKinds = {L"push",   L"spush", L"sfind",
                                                            L"region", L"find",  L"mouse"};

// What Open does to a simple object of a kind; kinds not listed are not opened.
struct SOpenKind
{
    std::wstring_view Kind;
    int Visible;
    // The entry and the saved state take the command's AlwaysPick.
    bool TakesAlwaysPick;
    // -1 none, else the sparkle type.
    int Sparkle;
    bool Glow;
};

constexpr std::array<SOpenKind, 13> kOpenKinds = {{
    {L"find", 1, true, 1, false},
    {L"sfind", 1, true, 1, false},
    {L"mouse", 1, true, 1, false},
    {L"free", 1, true, -1, false},
    {L"click", 1, true, -1, false},
    {L"lupa", 1, true, -1, false},
    {L"hog", 1, true, 0, false},
    {L"push", 0, true, 1, true},
    {L"spush", 0, true, 1, true},
    {L"hpush", 0, true, 1, true},
    {L"region", 0, true, 1, false},
    {L"morph", 1, false, -1, false},
    // A portal's zone becomes clickable, its look stays hidden; its arrow comes with the level's
    // portals.
    {L"portal", 0, true, -1, false},
}};

const SOpenKind* FindOpenKind(const wchar_t* kind)
{
    for (const SOpenKind& k : kOpenKinds)
    {
        if (k.Kind == kind)
            return &k;
    }
    return nullptr;
}

bool IsCamera(const wchar_t* param)
{
    return param && qelcore::StrICmpAscii(std::wstring_view(param), std::wstring_view(L"camera")) == 0;
}

// The alpha command of an Open line: a given param that is not "camera", cut to 99 characters.
std::wstring AlphaCommand(const wchar_t* param)
{
    if (!param || !*param || IsCamera(param))
        return {};
    std::wstring command(param);
    if (command.size() > 99)
        command.resize(99);
    return command;
}

SLogicInfo& Live()
{
    return mCurrentProfile.LogicInfo;
}

bool IsSimpleOpen(const std::wstring& kind, const std::wstring& name)
{
    const SSadanieSimple* task = nullptr;
    return Live().FindSimple(kind, name, task) && task && task->State == 1;
}

const SSadanieComplex* OpenComplex(const std::wstring& kind, const std::wstring& name)
{
    const SSadanieComplex* task = nullptr;
    if (Live().FindComplex(kind, name, task) && task && task->State == 1)
        return task;
    return nullptr;
}

bool TaskHasPiece(const SSadanieComplex& task, int num)
{
    for (const SSadanieKusok& k : task.Kusoks)
    {
        if (k.Num == num)
            return true;
    }
    return false;
}

std::wstring NumberedName(const wchar_t* prefix, const std::wstring& name, int num)
{
    wchar_t suffix[260];
    FormatString(suffix, L"_%.2d", num);
    return prefix + name + suffix;
}
} // namespace

// ---- Scene start ----

void CBaseBack::InitKindGroups()
{
    for (SimpleGroups::value_type& group : mSimpleGroups)
        InitSimpleGroup(group);
    for (ComplexGroups::value_type& group : mComplexGroups)
        InitComplexGroup(group);
}

void CBaseBack::ApplyTaskState(int restore)
{
    for (SimpleGroups::value_type& group : mSimpleGroups)
        ApplySimpleGroup(group, restore);
    for (ComplexGroups::value_type& group : mComplexGroups)
        ApplyComplexGroup(group, restore);
}

void CBaseBack::RestoreSaveInfo()
{
    if (!HasSaveInfo())
        return;
    const SBaseSaveInfo* store = GetSaveInfo();
    if (!store)
        return;
    // A copy: applying a value goes through the engine objects, never through the store.
    const std::vector<SSaveInfoEntry> saved = store->GetEntries();
    for (const SSaveInfoEntry& record : saved)
    {
        int index = IndexByModelName(record.Name.c_str());
        const bool byModel = index >= 0;
        if (!byModel)
            index = IndexByTriangleName(record.Name.c_str());
        if (!IsEntryIndex(index))
            continue;
        SBackObject& entry = mObjects[index];
        int value = 0;
        if (record.Get<ESaveValue::Visible>(value))
            entry.Visible = value;
        if (record.Get<ESaveValue::TriVisible>(value))
            entry.TriVisible = value;
        if (record.Get<ESaveValue::PickState>(value))
            entry.PickState = value;
        qelmath::Vec3<float> position{};
        if (record.Get<ESaveValue::Position>(position))
        {
            // An entry may have no drawn object (a hit model only): then there is nothing to place.
            if (entry.RenderObject)
                entry.RenderObject->SetPosition3D(position);
            if (!byModel && entry.TriangleObject)
                entry.TriangleObject->SetPosition3D(position);
        }
        if (record.Get<ESaveValue::Update>(value))
            entry.Update = value;
        const auto applyTop = [&]
        {
            int top = 0;
            if (record.Get<ESaveValue::TopRender>(top) && top)
                entry.RenderMode = 2;
        };
        const auto applyRender2D = [&]
        {
            int render2D = 0;
            if (!record.Get<ESaveValue::Render2D>(render2D))
                return;
            entry.Render2D = render2D;
            if (entry.RenderObject)
                entry.RenderObject->SetRender2D(render2D);
        };
        if (byModel)
        {
            applyTop();
            applyRender2D();
        }
        else
        {
            applyRender2D();
            applyTop();
        }
        if (record.Get<ESaveValue::AlwaysPick>(value) && value)
            entry.AlwaysPick = value;
    }
}

void CBaseBack::ResetSimpleEntry(const std::wstring&, const SSimpleObjectInfo& record)
{
    if (record.ind_sel == -1 || !IsEntryIndex(record.ind_sel))
        return;
    SBackObject& alternate = mObjects[record.ind_sel];
    alternate.Visible = 0;
    alternate.RenderMode = 0;
    alternate.RenderHook = 0;
}

void CBaseBack::InitSimpleGroup(SimpleGroups::value_type& group)
{
    const bool interactive = IsOneOf(group.first, kInteractiveKinds);
    for (const SSimpleObjectInfo& record : group.second)
    {
        SBackObject& entry = mObjects[record.ind];
        entry.Visible = 0;
        entry.TriVisible = 0;
        if (interactive && entry.TriangleObject && entry.TriangleObject->IsCreateRegion())
            entry.TriangleObject->CreateRegion();
        ResetSimpleEntry(group.first, record);
    }
}

void CBaseBack::HighlightSimpleObject(const std::wstring& kind, const SSimpleObjectInfo& record, int restore)
{
    if (!restore)
        return;
    if (IsOneOf(kind, kSparkleKinds))
        AddSparkle(record.ind, 1);
    else if (kind == L"hog")
        AddSparkle(record.ind, 0);
}

void CBaseBack::ApplySimpleGroup(SimpleGroups::value_type& group, int restore)
{
    for (const SSimpleObjectInfo& record : group.second)
    {
        SBackObject& entry = mObjects[record.ind];
        if (IsSimpleOpen(group.first, record.Name))
        {
            if (restore && entry.RenderObject)
                entry.RenderObject->SetAlpha(1.0f);
            HighlightSimpleObject(group.first, record, restore);
        }
        else if (entry.PickState == 1)
        {
            entry.PickState = 0;
            entry.Visible = 0;
            entry.TriVisible = 0;
            SetObjectVisible(record.ind, 0);
            SetObjectTriVisible(record.ind, 0);
            SetObjectPickState(record.ind, 0);
        }
    }
}

void CBaseBack::ResetComplexPiece(const std::wstring&, const SKusokInfo& piece)
{
    if (piece.ind_sel == -1 || !IsEntryIndex(piece.ind_sel))
        return;
    SBackObject& alternate = mObjects[piece.ind_sel];
    alternate.Visible = 0;
    alternate.RenderMode = 0;
    alternate.RenderHook = 0;
}

void CBaseBack::InitComplexGroup(ComplexGroups::value_type& group)
{
    for (SComplexObjectInfo& record : group.second)
    {
        record.KusokInPlay.clear();
        for (const SKusokInfo& piece : record.Kusok)
        {
            SBackObject& entry = mObjects[piece.ind];
            if (group.first == L"push" && entry.TriangleObject && entry.TriangleObject->IsCreateRegion())
                entry.TriangleObject->CreateRegion();
            entry.Visible = 0;
            entry.TriVisible = 0;
            ResetComplexPiece(group.first, piece);
        }
    }
}

void CBaseBack::HighlightComplexPiece(const std::wstring& kind, const SKusokInfo& piece)
{
    if (kind != L"push")
        return;
    AddGlow(piece.ind, piece.ind_sel);
    AddSparkle(piece.ind, 1);
}

void CBaseBack::ApplyComplexGroup(ComplexGroups::value_type& group, int restore)
{
    const std::wstring& kind = group.first;
    const bool hogKind = IsHogListKind(kind);
    for (std::size_t r = 0; r < group.second.size(); ++r)
    {
        group.second[r].KusokInPlay.clear();
        const std::wstring name = group.second[r].Name;
        const SSadanieComplex* task = OpenComplex(kind, name);
        if (!task)
        {
            for (const SKusokInfo& piece : group.second[r].Kusok)
            {
                SBackObject& entry = mObjects[piece.ind];
                if (entry.PickState != 1)
                    continue;
                // PickState stays 1 in memory; the inactive hit model keeps the piece out of reach.
                entry.Visible = 0;
                entry.TriVisible = 0;
                SetObjectVisible(piece.ind, 0);
                SetObjectTriVisible(piece.ind, 0);
                SetObjectPickState(piece.ind, 0);
            }
            continue;
        }
        if (hogKind && restore)
        {
            mHogLineCount = kind == L"hog" ? 8 : 4;
            if (mEpisode)
            {
                std::vector<SHogListLine> lines;
                mEpisode->BuildHogList(lines, name);
                // The episode may have changed the task's pieces.
                task = OpenComplex(kind, name);
            }
        }
        const std::vector<SKusokInfo> pieces = group.second[r].Kusok;
        for (const SKusokInfo& piece : pieces)
        {
            const bool inTask = task && TaskHasPiece(*task, piece.num);
            if (!inTask && !hogKind)
                continue;
            group.second[r].KusokInPlay.push_back(piece);
            if (restore || !inTask)
            {
                if (qelgame::CBaseGeometryObject* object = mObjects[piece.ind].RenderObject)
                    object->SetAlpha(1.0f);
                HighlightComplexPiece(kind, piece);
            }
            task = OpenComplex(kind, name);
        }
        if (kind == L"hog" && restore && !group.second[r].KusokInPlay.empty() && mGamePanel)
            mGamePanel->SetHogList(name);
    }
}

// ---- Look-ups ----

bool CBaseBack::IsComplexPieceOpen(const wchar_t* kind, const wchar_t* name, int index)
{
    ComplexGroups::value_type* group = nullptr;
    SComplexObjectInfo* record = nullptr;
    SKusokInfo* piece = nullptr;
    if (!kind || !name || !FindComplexPieceByIndex(index, group, record, piece))
        return false;
    return Live().IsLastKusok(kind, name, piece->num);
}

bool CBaseBack::IsComplexPieceIndex(int index)
{
    ComplexGroups::value_type* group = nullptr;
    SComplexObjectInfo* record = nullptr;
    SKusokInfo* piece = nullptr;
    return FindComplexPieceByIndex(index, group, record, piece);
}

bool CBaseBack::FindComplexPieceByIndex(int index, ComplexGroups::value_type*& group,
                                        SComplexObjectInfo*& record, SKusokInfo*& piece)
{
    for (ComplexGroups::value_type& g : mComplexGroups)
    {
        for (SComplexObjectInfo& r : g.second)
        {
            for (SKusokInfo& k : r.KusokInPlay)
            {
                if (k.ind == index)
                {
                    group = &g;
                    record = &r;
                    piece = &k;
                    return true;
                }
            }
        }
    }
    return false;
}

bool CBaseBack::HasComplexByName(const wchar_t* kind, const wchar_t* name)
{
    ComplexGroups::value_type* group = nullptr;
    SComplexObjectInfo* record = nullptr;
    return FindComplexByName(kind, name, group, record);
}

bool CBaseBack::FindComplexByName(const wchar_t* kind, const wchar_t* name, ComplexGroups::value_type*& group,
                                  SComplexObjectInfo*& record)
{
    return FindInGroupByName(mComplexGroups, kind, name, group, record);
}

bool CBaseBack::IsSimpleIndex(int index)
{
    SimpleGroups::value_type* group = nullptr;
    SSimpleObjectInfo* record = nullptr;
    return FindSimpleByIndex(index, group, record);
}

bool CBaseBack::FindSimpleByIndex(int index, SimpleGroups::value_type*& group, SSimpleObjectInfo*& record)
{
    for (SimpleGroups::value_type& g : mSimpleGroups)
    {
        for (SSimpleObjectInfo& r : g.second)
        {
            if (r.ind == index)
            {
                group = &g;
                record = &r;
                return true;
            }
        }
    }
    return false;
}

bool CBaseBack::HasSimpleByName(const wchar_t* kind, const wchar_t* name)
{
    SimpleGroups::value_type* group = nullptr;
    SSimpleObjectInfo* record = nullptr;
    return FindSimpleByName(kind, name, group, record);
}

bool CBaseBack::FindSimpleByName(const wchar_t* kind, const wchar_t* name, SimpleGroups::value_type*& group,
                                 SSimpleObjectInfo*& record)
{
    return FindInGroupByName(mSimpleGroups, kind, name, group, record);
}

void CBaseBack::FindObjectsByMask(const wchar_t* mask, int from, int to, std::vector<int>& out)
{
    out.clear();
    if (from < 0)
        from = 1;
    if (to <= from)
        to = 1000;
    const std::wstring prefix = mask ? mask : L"";
    for (int n = from; n <= to; ++n)
    {
        const std::wstring name = prefix + std::to_wstring(n);
        int index = IndexByModelName(name.c_str());
        if (index < 0)
            index = IndexByTriangleName(name.c_str());
        if (index >= 0)
            out.push_back(index);
    }
}

bool CBaseBack::HasAction(const wchar_t* name)
{
    SAction* action = nullptr;
    return FindAction(name, action);
}

// ---- Open and Delete lines ----

void CBaseBack::OpenSadanieSimple(const wchar_t* kind, const wchar_t* name, const wchar_t* param,
                                  int alwaysPick)
{
    if (mEpisode)
        mEpisode->SetChanged();
    const std::wstring alpha = AlphaCommand(param);
    SimpleGroups::value_type* group = nullptr;
    SSimpleObjectInfo* record = nullptr;
    if (!FindSimpleByName(kind, name, group, record))
        return;
    const SOpenKind* open = FindOpenKind(kind);
    if (open)
    {
        const int index = record->ind;
        const int indSel = record->ind_sel;
        SBackObject& entry = mObjects[index];
        entry.Visible = open->Visible;
        entry.TriVisible = 1;
        entry.PickState = 1;
        if (open->TakesAlwaysPick)
            entry.AlwaysPick = alwaysPick;
        ReloadEntryObjects(entry, 1, 1);
        SetObjectVisible(index, open->Visible);
        SetObjectTriVisible(index, 1);
        SetObjectPickState(index, 1);
        if (open->TakesAlwaysPick)
            SetObjectAlwaysPick(index, alwaysPick);
        if (open->Glow)
            AddGlow(index, indSel);
        if (open->Sparkle >= 0)
            AddSparkle(index, open->Sparkle);
    }
    if (!alpha.empty())
        StartAlphaFade(record->ind, alpha.c_str());
    if (IsCamera(param))
        AddCameraReveal(L"simple", kind, name);
}

void CBaseBack::OpenSadanieComplex(const wchar_t* kind, const wchar_t* name, const wchar_t* param,
                                   int alwaysPick)
{
    const std::wstring alpha = AlphaCommand(param);
    if (mEpisode)
        mEpisode->SetChanged();
    ComplexGroups::value_type* group = nullptr;
    SComplexObjectInfo* record = nullptr;
    if (!FindComplexByName(kind, name, group, record))
        return;
    const std::vector<SKusokInfo> withdrawn = record->KusokInPlay;
    for (const SKusokInfo& piece : withdrawn)
    {
        SBackObject& entry = mObjects[piece.ind];
        if (entry.PickState != 1)
            continue;
        UnsetObjectVisible(piece.ind);
        UnsetObjectTriVisible(piece.ind);
        UnsetObjectPickState(piece.ind);
        UnsetObjectAlwaysPick(piece.ind);
        entry.Visible = 0;
        entry.TriVisible = 0;
        entry.AlwaysPick = 0;
        entry.PickState = 0;
    }
    record->KusokInPlay.clear();

    const SSadanieComplex* task = nullptr;
    if (Live().FindComplex(kind, name, task) && task)
    {
        for (const SSadanieKusok& taskPiece : task->Kusoks)
        {
            for (const SKusokInfo& piece : record->Kusok)
            {
                if (piece.num == taskPiece.Num)
                    record->KusokInPlay.push_back(piece);
            }
        }
        const std::wstring k(kind);
        const bool findKind = k == L"find" || IsHogListKind(k);
        const bool pushKind = k == L"push";
        // A copy: the glow and sparkle operations are overridable.
        const std::vector<SKusokInfo> inPlay = record->KusokInPlay;
        for (const SKusokInfo& piece : inPlay)
        {
            if (!findKind && !pushKind)
                break;
            SBackObject& entry = mObjects[piece.ind];
            const int visible = findKind ? 1 : 0;
            entry.Visible = visible;
            entry.TriVisible = 1;
            entry.PickState = 1;
            entry.AlwaysPick = alwaysPick;
            ReloadEntryObjects(entry, 1, 1);
            SetObjectVisible(piece.ind, visible);
            SetObjectTriVisible(piece.ind, 1);
            SetObjectPickState(piece.ind, 1);
            if (alwaysPick)
                SetObjectAlwaysPick(piece.ind, 1);
            if (findKind)
            {
                if (!alpha.empty())
                    StartAlphaFade(piece.ind, alpha.c_str());
            }
            else
            {
                AddGlow(piece.ind, piece.ind_sel);
                AddSparkle(piece.ind, 1);
            }
        }
        // A word list opened in the hidden-object scene being played (its first visit) is shown at
        // once; the panel otherwise fills it only when the scene starts again, and refuses every find
        // until then.
        if (IsHogListKind(k) && !record->KusokInPlay.empty() && IsVisitStarted() && mGamePanel)
        {
            mHogLineCount = k == L"hog" ? 8 : 4;
            mGamePanel->SetHogList(name);
        }
    }
    if (IsCamera(param))
        AddCameraReveal(L"complex", kind, name);
}

void CBaseBack::DeleteSadanieSimple(const wchar_t* kind, const wchar_t* name)
{
    if (mEpisode)
        mEpisode->SetChanged();
    SimpleGroups::value_type* group = nullptr;
    SSimpleObjectInfo* record = nullptr;
    if (!FindSimpleByName(kind, name, group, record))
        return;
    const int index = record->ind;
    const std::wstring k(kind);
    SBackObject& entry = mObjects[index];
    if (k != L"click" && k != L"lupa" && entry.PickState == 1)
        DecOwnRegionEnd();
    entry.Visible = 0;
    entry.TriVisible = 0;
    entry.PickState = 3;
    SetObjectVisible(index, 0);
    SetObjectTriVisible(index, 0);
    SetObjectPickState(index, 3);
    RemoveSparkle(index, 0);
    StopGlow(index);
}

void CBaseBack::DeleteSadanieComplex(const wchar_t* kind, const wchar_t* name)
{
    if (mEpisode)
        mEpisode->SetChanged();
    ComplexGroups::value_type* group = nullptr;
    SComplexObjectInfo* record = nullptr;
    if (!FindComplexByName(kind, name, group, record))
        return;
    const bool pushKind = std::wstring_view(kind) == L"push";
    const std::vector<SKusokInfo> inPlay = record->KusokInPlay;
    for (const SKusokInfo& piece : inPlay)
    {
        SBackObject& entry = mObjects[piece.ind];
        if (entry.PickState == 1)
            DecOwnRegionEnd();
        entry.Visible = 0;
        entry.TriVisible = 0;
        entry.PickState = 3;
        if (pushKind)
        {
            StopGlow(piece.ind);
            RemoveSparkle(piece.ind, 0);
        }
        SetObjectVisible(piece.ind, 0);
        SetObjectTriVisible(piece.ind, 0);
        SetObjectPickState(piece.ind, 3);
    }
    record->KusokInPlay.clear();
}

void CBaseBack::CollectComplexPieces(const wchar_t* kind, SSadanieComplex& task)
{
    ComplexGroups::value_type* group = nullptr;
    SComplexObjectInfo* record = nullptr;
    if (!FindComplexByName(kind, task.Name.c_str(), group, record))
        return;
    for (const SKusokInfo& piece : record->Kusok)
    {
        SSadanieKusok kusok;
        kusok.Num = piece.num;
        kusok.Active = 1;
        kusok.PanelLine = 0;
        task.Kusoks.push_back(kusok);
    }
}

void CBaseBack::DecOwnRegionEnd()
{
    if (mParentBack)
        Live().DecRegionEnd(mParentBack->GetName(), GetName());
}

// ---- Counters ----

namespace
{
// One simple object to count: copied out, so the queries below may run overridable code.
struct SCountedSimple
{
    std::wstring Kind;
    std::wstring Name;
    int Index;
};

template <std::size_t N>
std::vector<SCountedSimple> SimplesOf(const CBaseBack::SimpleGroups& groups,
                                      const std::array<std::wstring_view, N>& kinds)
{
    std::vector<SCountedSimple> out;
    for (const auto& [kind, list] : groups)
    {
        if (!IsOneOf(kind, kinds))
            continue;
        for (const SSimpleObjectInfo& record : list)
            out.push_back({kind, record.Name, record.ind});
    }
    return out;
}
} // namespace

int CBaseBack::CountFindLeft()
{
    int count = 0;
    for (const SCountedSimple& s :
         SimplesOf(mSimpleGroups, std::array<std::wstring_view, 2>{L"find", L"free"}))
    {
        if (IsSimpleOpen(s.Kind, s.Name) && mObjects[s.Index].PickState == 1)
            ++count;
    }
    for (const auto& [kind, list] : mComplexGroups)
    {
        if (kind != L"find" && !IsHogListKind(kind))
            continue;
        for (const SComplexObjectInfo& record : list)
        {
            const SSadanieComplex* task = OpenComplex(kind, record.Name);
            if (!task)
                continue;
            // Counted by its first task piece that the scene has: a later active piece does not count.
            for (const SSadanieKusok& taskPiece : task->Kusoks)
            {
                bool inScene = false;
                for (const SKusokInfo& piece : record.Kusok)
                    inScene = inScene || piece.num == taskPiece.Num;
                if (!inScene)
                    continue;
                if (taskPiece.Active)
                    ++count;
                break;
            }
        }
    }
    return count;
}

int CBaseBack::CountPushLeft()
{
    int count = 0;
    for (const SCountedSimple& s :
         SimplesOf(mSimpleGroups, std::array<std::wstring_view, 3>{L"push", L"spush", L"hpush"}))
    {
        if (IsSimpleOpen(s.Kind, s.Name) && mObjects[s.Index].PickState == 1)
            ++count;
    }
    auto push = mComplexGroups.find(L"push");
    if (push == mComplexGroups.end())
        return count;
    for (const SComplexObjectInfo& record : push->second)
    {
        const SSadanieComplex* task = OpenComplex(L"push", record.Name);
        if (!task)
            continue;
        for (const SSadanieKusok& taskPiece : task->Kusoks)
        {
            for (const SKusokInfo& piece : record.KusokInPlay)
            {
                if (piece.num == taskPiece.Num)
                    ++count;
            }
        }
    }
    return count;
}

int CBaseBack::CountMouseLeft(int checkClick)
{
    int count = 0;
    for (const SCountedSimple& s : SimplesOf(mSimpleGroups, std::array<std::wstring_view, 1>{L"mouse"}))
    {
        if (!IsSimpleOpen(s.Kind, s.Name) || mObjects[s.Index].PickState != 1)
            continue;
        if (checkClick && !TestClick(s.Index, L"simple", L"mouse", s.Name.c_str(), nullptr, -1))
            continue;
        ++count;
    }
    return count;
}

int CBaseBack::FillHogList(int piecesOnly)
{
    int count = 0;
    for (const SCountedSimple& s :
         SimplesOf(mSimpleGroups, std::array<std::wstring_view, 2>{L"find", L"free"}))
    {
        if (!IsSimpleOpen(s.Kind, s.Name) || mObjects[s.Index].PickState != 1)
            continue;
        if (s.Kind == L"find" && !TestClick(s.Index, L"simple", L"find", s.Name.c_str(), nullptr, -1))
            continue;
        ++count;
    }
    // Names and piece numbers first: the visibility queries are overridable.
    struct SPair
    {
        bool Hog;
        std::wstring Name;
        int Num;
    };
    std::vector<SPair> pairs;
    for (const auto& [kind, list] : mComplexGroups)
    {
        const bool hog = IsHogListKind(kind);
        if (kind != L"find" && !hog)
            continue;
        for (const SComplexObjectInfo& record : list)
        {
            const SSadanieComplex* task = OpenComplex(kind, record.Name);
            if (!task)
                continue;
            for (const SSadanieKusok& taskPiece : task->Kusoks)
            {
                if (hog && !taskPiece.Active)
                    continue;
                for (const SKusokInfo& piece : record.Kusok)
                {
                    if (piece.num == taskPiece.Num)
                        pairs.push_back({hog, record.Name, piece.num});
                }
            }
        }
    }
    for (const SPair& pair : pairs)
    {
        if (piecesOnly)
        {
            ++count;
            continue;
        }
        if (!pair.Hog)
        {
            if (IsVisibleObjTri(NumberedName(L"TK_", pair.Name, pair.Num).c_str()))
                ++count;
            continue;
        }
        const int index = IndexByTriangleName(NumberedName(L"THK_", pair.Name, pair.Num).c_str());
        if (IsEntryIndex(index) && mObjects[index].Update && mObjects[index].TriVisible >= 1)
            ++count;
    }
    return count;
}
