/*
 * Holds the working state of an episode: scene and region counters, simple tasks, complex tasks
 * made of numbered pieces, and the action table. Tasks are grouped by prefix into vectors, and the
 * templates at the top do the searching, replacing and storing for both kinds. Lookups by view
 * insert nothing, while the setters taking a std::wstring prefix create its list. MergeState
 * brings saved progress into a record without replacing its action definitions. Write and Read go
 * through the sections in one fixed order, which must stay the same in both.
 */
#include "src/playerdata/LogicInfo.h"

#include "src/playerdata/RecordText.h"
#include "src/playerdata/SadanieState.h"

#include <algorithm>
#include <type_traits>

namespace
{
// The first task of the name in the prefix's list, or null.
template <typename Map> auto FindTask(Map& tasks, std::wstring_view prefix, std::wstring_view name)
{
    using Task = std::remove_reference_t<decltype(*tasks.begin()->second.begin())>;
    // Works for const and non-const maps alike: Task is deduced from the map's elements, so a
    // const map yields a pointer to const.
    auto list = tasks.find(prefix);
    if (list == tasks.end())
        return static_cast<Task*>(nullptr);
    auto it =
        std::find_if(list->second.begin(), list->second.end(), [&](const auto& t) { return t.Name == name; });
    return it == list->second.end() ? static_cast<Task*>(nullptr) : &*it;
}

// False when either the prefix or the task is unknown.
template <typename Map> bool RemoveTask(Map& tasks, std::wstring_view prefix, std::wstring_view name)
{
    auto list = tasks.find(prefix);
    if (list == tasks.end())
        return false;
    auto it =
        std::find_if(list->second.begin(), list->second.end(), [&](const auto& t) { return t.Name == name; });
    if (it == list->second.end())
        return false;
    // Only the task goes; the prefix stays in the map even with an empty list, and pointers to
    // tasks in this list are no longer reliable.
    list->second.erase(it);
    return true;
}

// A task that exists is overwritten in place and keeps its position, which GetLastSimpleText
// relies on for its order; a new one goes to the end.
template <typename List, typename Task> void SetTask(List& list, const Task& task)
{
    auto it = std::find_if(list.begin(), list.end(), [&](const Task& t) { return t.Name == task.Name; });
    if (it != list.end())
        *it = task;
    else
        list.push_back(task);
}

// The first piece of the number; keeps the constness of the task.
template <typename Task> auto FindKusok(Task* task, std::int32_t num) -> decltype(task->Kusoks.data())
{
    // Accepts null so that callers can pass the result of FindTask straight in.
    if (!task)
        return nullptr;
    // Matches on the number alone, so pieces already switched off are found as well.
    auto it = std::find_if(task->Kusoks.begin(), task->Kusoks.end(),
                           [&](const SSadanieKusok& k) { return k.Num == num; });
    return it == task->Kusoks.end() ? nullptr : &*it;
}

// Any non-zero Active counts as a piece still to be collected.
int ActiveKusoks(const SSadanieComplex& task)
{
    return static_cast<int>(std::count_if(task.Kusoks.begin(), task.Kusoks.end(),
                                          [](const SSadanieKusok& k) { return k.Active != 0; }));
}

template <typename Task>
void WriteTaskMap(qelcore::ByteWriter& w, const std::map<std::wstring, std::vector<Task>, Utf16Less>& tasks)
{
    playerdata::WriteCount(w, tasks.size());
    for (const auto& [prefix, list] : tasks)
    {
        playerdata::WriteTextField(w, 100, prefix, L"task kind");
        playerdata::WriteCount(w, list.size());
        for (const auto& task : list)
            task.Write(w);
    }
}

template <typename Task>
bool ReadTaskMap(qelcore::ByteReader& r, std::size_t minTaskBytes,
                 std::map<std::wstring, std::vector<Task>, Utf16Less>& tasks)
{
    // The smallest group is a 100-byte prefix and the 4-byte count of an empty list, 104 bytes.
    return playerdata::ReadEach(r, 100 + 4,
                                [&]
                                {
                                    std::wstring prefix;
                                    std::vector<Task> list;
                                    if (!playerdata::ReadTextField(r, 100, prefix))
                                        return false;
                                    // The inner call reads the task count and the tasks of this
                                    // one prefix, then the outer call goes on with the next
                                    // prefix.
                                    const bool listRead =
                                        playerdata::ReadEach(r, minTaskBytes,
                                                             [&]
                                                             {
                                                                 Task task;
                                                                 if (!task.Read(r))
                                                                     return false;
                                                                 list.push_back(std::move(task));
                                                                 return true;
                                                             });
                                    // A list cut short is dropped together with its prefix,
                                    // including the tasks of it that were read in full.
                                    if (!listRead)
                                        return false;
                                    // If a prefix is repeated, its first list stays.
                                    tasks.try_emplace(std::move(prefix), std::move(list));
                                    return true;
                                });
}
} // namespace

SLogicInfo& SLogicInfo::operator=(const SLogicInfo& other)
{
    if (this == &other)
        return *this;
    EpisodName = other.EpisodName;
    LastBack = other.LastBack;
    HogFlag = other.HogFlag;
    SpareInt = other.SpareInt;
    SpareFloat = other.SpareFloat;
    Actions = other.Actions;
    Backs = other.Backs;
    Simples = other.Simples;
    Complexes = other.Complexes;
    return *this;
}

// EpisodName, SpareInt and SpareFloat are not reset here; Read takes them from the record right
// after calling this.
void SLogicInfo::Clear()
{
    Actions.Clear();
    Backs.clear();
    Simples.clear();
    Complexes.clear();
    LastBack.clear();
    HogFlag = 0;
    End = 0;
}

// Counters and tasks are taken over wholesale, so scenes and tasks that saved lacks disappear. The
// actions are treated differently: their definitions stay and only the run counters come from
// saved.
void SLogicInfo::MergeState(const SLogicInfo& saved)
{
    EpisodName = saved.EpisodName;
    LastBack = saved.LastBack;
    HogFlag = saved.HogFlag;
    End = saved.End;
    SpareFloat = saved.SpareFloat;
    SpareInt = saved.SpareInt;
    if (this != &saved)
    {
        Backs = saved.Backs;
        Simples = saved.Simples;
        Complexes = saved.Complexes;
    }
    // An action that exists only in saved is ignored, and one that exists only here keeps its
    // counter.
    Actions.MergeRefs(saved.Actions);
}

void SLogicInfo::Write(qelcore::ByteWriter& w) const
{
    playerdata::WriteTextField(w, 100, EpisodName, L"episode name");
    playerdata::WriteTextField(w, 100, LastBack, L"scene name");
    w.WriteI32(HogFlag);
    w.WriteI32(SpareInt);
    w.WriteF32(SpareFloat);
    w.WriteI32(End);
    playerdata::WriteCount(w, Backs.size());
    for (const auto& [back, counters] : Backs)
    {
        playerdata::WriteTextField(w, 100, back, L"scene name");
        counters.Write(w);
    }
    WriteTaskMap(w, Simples);
    WriteTaskMap(w, Complexes);
    Actions.WriteState(w);
}

// Each section is read only when the one before it succeeded. Because of the Clear at the start,
// sections that were not reached are empty instead of holding old data.
bool SLogicInfo::Read(qelcore::ByteReader& r)
{
    Clear();
    if (!playerdata::ReadTextField(r, 100, EpisodName) || !playerdata::ReadTextField(r, 100, LastBack) ||
        !r.ReadI32(HogFlag) || !r.ReadI32(SpareInt) || !r.ReadF32(SpareFloat) || !r.ReadI32(End))
        return false;
    // The smallest scene record is 100 + 4 * 4 = 116 bytes: the name, End, Beg and the counts of
    // two empty region maps.
    const bool backsRead =
        playerdata::ReadEach(r, 100 + 4 * 4,
                             [&]
                             {
                                 std::wstring back;
                                 SBackLogic counters;
                                 if (!playerdata::ReadTextField(r, 100, back) || !counters.Read(r))
                                     return false;
                                 Backs.try_emplace(std::move(back), std::move(counters));
                                 return true;
                             });
    // The && chain also sets the reading order: simple tasks, complex tasks, then actions, as
    // Write put them out.
    return backsRead && ReadTaskMap(r, SSadanieSimple::kRecordBytes, Simples) &&
           ReadTaskMap(r, SSadanieComplex::kMinRecordBytes, Complexes) && Actions.ReadState(r);
}

// out is untouched on false. The pointer leads into Backs, so it must not be kept across Clear,
// Read or MergeState.
bool SLogicInfo::FindBackLogic(std::wstring_view back, SBackLogic*& out)
{
    auto it = Backs.find(back);
    if (it == Backs.end())
        return false;
    out = &it->second;
    return true;
}

// There is no lower limit. With End at 2, two calls bring it to 0 and the scene counts as
// finished; a third gives -1, which still does.
void SLogicInfo::DecBackEnd(std::wstring_view back)
{
    if (auto it = Backs.find(back); it != Backs.end())
        --it->second.End;
}

// A scene without counters has nothing left to do and counts as finished.
bool SLogicInfo::IsBackEnd(std::wstring_view back) const
{
    auto it = Backs.find(back);
    return it == Backs.end() || it->second.End < 1;
}

// Takes Beg from 1 to 0, after which IsBackBeg answers false for the scene.
void SLogicInfo::DecBackBeg(std::wstring_view back)
{
    if (auto it = Backs.find(back); it != Backs.end())
        --it->second.Beg;
}

bool SLogicInfo::IsBackBeg(std::wstring_view back) const
{
    auto it = Backs.find(back);
    return it == Backs.end() || it->second.Beg > 0;
}

// Changes a listed region only and never adds one. A negative value is stored as 0, so -3 becomes
// 0.
void SLogicInfo::SetRegionEnd(std::wstring_view back, std::wstring_view region, std::int32_t value)
{
    auto it = Backs.find(back);
    if (it == Backs.end())
        return;
    if (auto r = it->second.RegionEnd.find(region); r != it->second.RegionEnd.end())
        r->second = std::max(value, 0);
}

// Unlike SetRegionEnd this does not stop at 0; IsRegionEnd treats negative values as finished too.
void SLogicInfo::DecRegionEnd(std::wstring_view back, std::wstring_view region)
{
    auto it = Backs.find(back);
    if (it == Backs.end())
        return;
    if (auto r = it->second.RegionEnd.find(region); r != it->second.RegionEnd.end())
        --r->second;
}

// An unknown scene or region counts as finished, in line with IsBackEnd.
bool SLogicInfo::IsRegionEnd(std::wstring_view back, std::wstring_view region) const
{
    auto it = Backs.find(back);
    if (it == Backs.end())
        return true;
    auto r = it->second.RegionEnd.find(region);
    return r == it->second.RegionEnd.end() || r->second <= 0;
}

void SLogicInfo::DecRegionBeg(std::wstring_view back, std::wstring_view region)
{
    auto it = Backs.find(back);
    if (it == Backs.end())
        return;
    if (auto r = it->second.RegionBeg.find(region); r != it->second.RegionBeg.end())
        --r->second;
}

// The pointer leads into the prefix's vector: adding or removing a task under that prefix can
// invalidate it. On false, out keeps its value.
bool SLogicInfo::FindSimple(std::wstring_view prefix, std::wstring_view name, SSadanieSimple*& out)
{
    SSadanieSimple* task = FindTask(Simples, prefix, name);
    if (task)
        out = task;
    return task != nullptr;
}

bool SLogicInfo::FindSimple(std::wstring_view prefix, std::wstring_view name,
                            const SSadanieSimple*& out) const
{
    const SSadanieSimple* task = FindTask(Simples, prefix, name);
    if (task)
        out = task;
    return task != nullptr;
}

// A missing task gives 0, the same as a task whose State is 0; use FindSimple to tell them apart.
int SLogicInfo::GetSimpleState(std::wstring_view prefix, std::wstring_view name) const
{
    const SSadanieSimple* task = FindTask(Simples, prefix, name);
    return task ? task->State : 0;
}

// Creates what is missing, the list as well as the task, which then has an empty text. The result
// tells whether the task was there before: true for an update, false for a new one.
bool SLogicInfo::SetSimpleState(const std::wstring& prefix, std::wstring_view name, std::int32_t state)
{
    auto& list = Simples[prefix];
    auto it = std::find_if(list.begin(), list.end(), [&](const SSadanieSimple& t) { return t.Name == name; });
    if (it != list.end())
    {
        it->State = state;
        return true;
    }
    list.push_back({std::wstring(name), state, {}});
    return false;
}

void SLogicInfo::SetSimple(const std::wstring& prefix, const SSadanieSimple& task)
{
    SetTask(Simples[prefix], task);
}

// Does nothing when the task is unknown, so the task has to be added first.
void SLogicInfo::SetSimpleText(std::wstring_view prefix, std::wstring_view name, std::wstring_view text)
{
    if (SSadanieSimple* task = FindTask(Simples, prefix, name))
        task->Text = text;
}

bool SLogicInfo::GetLastSimpleText(std::wstring_view prefix, std::wstring& out) const
{
    auto list = Simples.find(prefix);
    if (list == Simples.end())
        return false;
    // Goes backwards, so the task latest in the list wins, not the one opened last. With an open
    // task "a", then an open one without text, then one in another state, out becomes "a".
    for (auto it = list->second.rbegin(); it != list->second.rend(); ++it)
    {
        if (it->State == SADANIE_OPEN && !it->Text.empty())
        {
            out = it->Text;
            return true;
        }
    }
    return false;
}

bool SLogicInfo::RemoveSimple(std::wstring_view prefix, std::wstring_view name)
{
    return RemoveTask(Simples, prefix, name);
}

bool SLogicInfo::FindComplex(std::wstring_view prefix, std::wstring_view name, SSadanieComplex*& out)
{
    SSadanieComplex* task = FindTask(Complexes, prefix, name);
    if (task)
        out = task;
    return task != nullptr;
}

bool SLogicInfo::FindComplex(std::wstring_view prefix, std::wstring_view name,
                             const SSadanieComplex*& out) const
{
    const SSadanieComplex* task = FindTask(Complexes, prefix, name);
    if (task)
        out = task;
    return task != nullptr;
}

// As with simple tasks, 0 stands for a missing task as well as for State 0.
int SLogicInfo::GetComplexState(std::wstring_view prefix, std::wstring_view name) const
{
    const SSadanieComplex* task = FindTask(Complexes, prefix, name);
    return task ? task->State : 0;
}

// In contrast to SetSimpleState, no task is created and false means it was not found. The prefix
// itself does get an empty list if it was unknown.
bool SLogicInfo::SetComplexState(const std::wstring& prefix, std::wstring_view name, std::int32_t state)
{
    auto& list = Complexes[prefix];
    auto it =
        std::find_if(list.begin(), list.end(), [&](const SSadanieComplex& t) { return t.Name == name; });
    if (it == list.end())
        return false;
    it->State = state;
    return true;
}

// Replaces the whole task including its pieces, so the Active flags come from the given task.
void SLogicInfo::SetComplex(const std::wstring& prefix, const SSadanieComplex& task)
{
    SetTask(Complexes[prefix], task);
}

void SLogicInfo::SetComplexText(std::wstring_view prefix, std::wstring_view name, std::wstring_view text)
{
    if (SSadanieComplex* task = FindTask(Complexes, prefix, name))
        task->Text = text;
}

bool SLogicInfo::RemoveComplex(std::wstring_view prefix, std::wstring_view name)
{
    return RemoveTask(Complexes, prefix, name);
}

// A missing task is not collected, but a task that has no pieces at all is.
bool SLogicInfo::IsComplexCollected(std::wstring_view prefix, std::wstring_view name) const
{
    const SSadanieComplex* task = FindTask(Complexes, prefix, name);
    return task && ActiveKusoks(*task) == 0;
}

// The 0 for a missing task looks the same as that for a finished one; IsComplexCollected separates
// the two.
int SLogicInfo::GetRestKusCount(std::wstring_view prefix, std::wstring_view name) const
{
    const SSadanieComplex* task = FindTask(Complexes, prefix, name);
    return task ? ActiveKusoks(*task) : 0;
}

// Switched-off pieces still give their text, since the lookup ignores Active.
bool SLogicInfo::GetKusokText(std::wstring_view prefix, std::wstring_view name, std::int32_t num,
                              std::wstring& out) const
{
    const SSadanieKusok* k = FindKusok(FindTask(Complexes, prefix, name), num);
    if (!k)
        return false;
    out = k->GetText();
    return true;
}

void SLogicInfo::SetKusokText(std::wstring_view prefix, std::wstring_view name, std::int32_t num,
                              std::wstring_view text)
{
    if (SSadanieKusok* k = FindKusok(FindTask(Complexes, prefix, name), num))
        k->SetText(text);
}

// The piece stays in the list with its number and text and merely stops counting: with three
// active pieces, GetRestKusCount goes from 3 to 2. Repeating the call changes nothing and still
// returns true.
bool SLogicInfo::RemoveKusok(std::wstring_view prefix, std::wstring_view name, std::int32_t num)
{
    SSadanieKusok* k = FindKusok(FindTask(Complexes, prefix, name), num);
    if (!k)
        return false;
    k->Active = 0;
    return true;
}

// Has to be asked before RemoveKusok: while one piece is active the count is 1 and the answer can
// be true, but after its removal the count is 0 and the answer is false.
bool SLogicInfo::IsLastKusok(std::wstring_view prefix, std::wstring_view name, std::int32_t num) const
{
    const SSadanieComplex* task = FindTask(Complexes, prefix, name);
    return task && FindKusok(task, num) && ActiveKusoks(*task) == 1;
}
