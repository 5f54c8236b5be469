#pragma once
// The task state of one episode: the episode and the scene opened last, the episode's action tables with
// their run counters, per scene the start flag and end counter, the task lists by interaction kind
// ("find", "push", "mouse", ...) and the episode's end counter. The live record is the current profile's
// LogicInfo; each episode definition holds one filled from its files. Scene, region, prefix and task names
// compare exactly.

#include "engine/base/ByteIO.h"
#include "src/playerdata/BackLogic.h"
#include "src/playerdata/EpisodActions.h"
#include "src/playerdata/SadanieComplex.h"
#include "src/playerdata/SadanieSimple.h"
#include "src/playerdata/Utf16Less.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct SLogicInfo
{
    std::wstring EpisodName;
    std::wstring LastBack;
    std::int32_t HogFlag = 0; // the last scene was opened as a hidden-object scene
    std::int32_t SpareInt = 0;
    float SpareFloat = 0.0f;
    SEpisodActions Actions;
    std::map<std::wstring, SBackLogic, Utf16Less> Backs;
    std::map<std::wstring, std::vector<SSadanieSimple>, Utf16Less> Simples;
    std::map<std::wstring, std::vector<SSadanieComplex>, Utf16Less> Complexes;
    // The episode can end only when this is below 1 and every scene is finished.
    std::int32_t End = 0;

    SLogicInfo() = default;
    SLogicInfo(const SLogicInfo&) = default;
    // Copies everything but End: starting an episode keeps the live record's end counter, so the End of
    // an episode file never reaches it.
    SLogicInfo& operator=(const SLogicInfo& other);

    // Empties the tables, maps and last scene; hog flag and End 0. Episode name and spare fields stay.
    void Clear();
    // Resuming: counters, task lists and run counters from saved; the action definitions stay this
    // record's.
    void MergeState(const SLogicInfo& saved);

    void Write(qelcore::ByteWriter& w) const;
    // Replaces the content; on a short read what was read before stays.
    bool Read(qelcore::ByteReader& r);

    // Scene counters. An unlisted scene counts as finished and as started-not-yet.
    bool FindBackLogic(std::wstring_view back, SBackLogic*& out);
    void DecBackEnd(std::wstring_view back);
    bool IsBackEnd(std::wstring_view back) const;
    void DecBackBeg(std::wstring_view back);
    bool IsBackBeg(std::wstring_view back) const;
    // Only a listed region of a listed scene changes; a negative value stores 0.
    void SetRegionEnd(std::wstring_view back, std::wstring_view region, std::int32_t value);
    void DecRegionEnd(std::wstring_view back, std::wstring_view region);
    bool IsRegionEnd(std::wstring_view back, std::wstring_view region) const;
    void DecRegionBeg(std::wstring_view back, std::wstring_view region);

    // Simple tasks: within a list the first task of the name is meant.
    bool FindSimple(std::wstring_view prefix, std::wstring_view name, SSadanieSimple*& out);
    bool FindSimple(std::wstring_view prefix, std::wstring_view name, const SSadanieSimple*& out) const;
    int GetSimpleState(std::wstring_view prefix, std::wstring_view name) const;
    // Creates the list; true when the task existed, else it is appended with an empty text (false).
    bool SetSimpleState(const std::wstring& prefix, std::wstring_view name, std::int32_t state);
    void SetSimple(const std::wstring& prefix, const SSadanieSimple& task);
    void SetSimpleText(std::wstring_view prefix, std::wstring_view name, std::wstring_view text);
    // The text of the last open task that has one.
    bool GetLastSimpleText(std::wstring_view prefix, std::wstring& out) const;
    bool RemoveSimple(std::wstring_view prefix, std::wstring_view name);

    // Complex tasks.
    bool FindComplex(std::wstring_view prefix, std::wstring_view name, SSadanieComplex*& out);
    bool FindComplex(std::wstring_view prefix, std::wstring_view name, const SSadanieComplex*& out) const;
    int GetComplexState(std::wstring_view prefix, std::wstring_view name) const;
    // Creates the list but never the task; true when the task existed.
    bool SetComplexState(const std::wstring& prefix, std::wstring_view name, std::int32_t state);
    void SetComplex(const std::wstring& prefix, const SSadanieComplex& task);
    void SetComplexText(std::wstring_view prefix, std::wstring_view name, std::wstring_view text);
    bool RemoveComplex(std::wstring_view prefix, std::wstring_view name);
    // The task exists and none of its pieces is active (no pieces: collected).
    bool IsComplexCollected(std::wstring_view prefix, std::wstring_view name) const;
    int GetRestKusCount(std::wstring_view prefix, std::wstring_view name) const;
    bool GetKusokText(std::wstring_view prefix, std::wstring_view name, std::int32_t num,
                      std::wstring& out) const;
    void SetKusokText(std::wstring_view prefix, std::wstring_view name, std::int32_t num,
                      std::wstring_view text);
    // Marks the piece collected.
    bool RemoveKusok(std::wstring_view prefix, std::wstring_view name, std::int32_t num);
    // The task has the piece (collected or not) and exactly one piece is still active.
    bool IsLastKusok(std::wstring_view prefix, std::wstring_view name, std::int32_t num) const;
};
