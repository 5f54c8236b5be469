// CLogic: the episode list (Data\Logic\logic.xml) and the episode files, from their ".dat" twin or
// from XML.

#include "engine/base/ByteIO.h"
#include "engine/base/StringUtil.h"
#include "engine/file/FileSystem.h"
#include "engine/xml/TiXmlDocument.h"
#include "src/logic/Logic.h"
#include "src/logic/SadanieActionsLoader.h"
#include "src/playerdata/RecordText.h"
#include "src/shell/EngineGlobals.h"
#include "src/shell/GameLog.h"
#include "src/shell/LoadProgress.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace
{
// Put before both the "XML" name of a listed episode and the "File" name of an included one, so an
// include is relative to this folder and not to the file that includes it.
constexpr const wchar_t* kEpisodesFolder = L"DataLoc\\Episodes\\";
constexpr std::size_t kDatHeaderBytes = 8;

// False means loading must stop, and LoadEpisodes passes that on. Without a progress object
// loading goes on.
bool LoadStep()
{
    return !mLoadProgress || mLoadProgress->Step(0) != 0;
}

const TiXmlAttribute* Attr(const TiXmlElement* e, const char* name)
{
    return e->Attributes().FindUpper(name);
}

// "End" and "Beg" of a scene or region element.
void ReadCounters(const TiXmlElement* e, std::int32_t& end, std::int32_t& beg)
{
    // Missing elements or attributes leave both at 0. "End" is kept from 1 upwards, so -2 gives 0
    // and 3 gives 3; "Beg" becomes a flag, so 5 gives 1.
    end = 0;
    beg = 0;
    if (const TiXmlElement* endE = e->FirstChildElementUpper("End"))
    {
        if (const TiXmlAttribute* v = Attr(endE, "Value"))
            end = v->IntValue() >= 1 ? v->IntValue() : 0;
    }
    if (const TiXmlElement* begE = e->FirstChildElementUpper("Beg"))
    {
        if (const TiXmlAttribute* v = Attr(begE, "Value"))
            beg = v->IntValue() != 0 ? 1 : 0;
    }
}

// The identity of an episode file for the include guard: the real file it resolves to, else its
// logical name folded, so a file named twice in different letter case is still one file.
std::wstring FileIdentity(const std::wstring& path)
{
    if (auto found = qelfile::CFileSystem::GetCurrent().Resolve(path, qelfile::CATEGORY_XML))
    {
        if (!found->InPack())
            return std::wstring(found->realPath.begin(), found->realPath.end());
        // The prefix keeps a packed file apart from a file on disk: entry 12 of pack 0 gives
        // "pack:0:12".
        return L"pack:" + std::to_wstring(found->pack) + L":" + std::to_wstring(found->entry);
    }
    // An unresolved "DataLoc/Episodes/A.XML" becomes "dataloc\episodes\a.xml", so slash direction
    // does not matter either.
    std::wstring id = qelcore::ToLowerAscii(path);
    std::replace(id.begin(), id.end(), L'/', L'\\');
    return id;
}

// The whole ".dat" twin, straight from disk (never from a pack); empty optional when it does not open.
std::optional<std::vector<std::uint8_t>> ReadTwin(const std::wstring& path)
{
    qelfile::CFileSystem& fs = qelfile::CFileSystem::GetCurrent();
    auto found = fs.Resolve(path, qelfile::CATEGORY_XML, false);
    if (!found || found->InPack())
        return std::nullopt;
    return fs.ReadResolved(*found);
}
} // namespace

// Takes ownership whatever the outcome, so callers copy the name before the call. False means the
// record had no scenes; true does not tell whether the name was new.
bool CLogic::RegisterEpisod(std::unique_ptr<SEpisodLogic> episod)
{
    if (!episod || episod->LogicInfo.Backs.empty())
        return false;
    const std::wstring name = episod->Name;
    // A name already present keeps the episode registered first; the newer record is freed.
    mEpisodLogics.emplace(name, std::move(episod));
    return true;
}

bool CLogic::LoadSadanies(const wchar_t* path)
{
    mEpisodLogics.clear();
    TiXmlDocument doc(path ? path : L"");
    if (!doc.LoadFile())
    {
        GAME_LOG_ERROR(L"Load file xml %s info sadanies.", path ? path : L"");
        return false;
    }
    const TiXmlElement* logic = doc.FirstChildElementUpper("Logic");
    // A readable file without this element counts as success with no episodes; only an unreadable
    // file or a stopped progress gives false.
    if (!logic)
        return true;
    return LoadEpisodes(logic);
}

// For each listed episode the binary twin is tried first, and the XML file is read when the twin
// is absent or fails. An episode that cannot be loaded is logged and left out while the loop goes
// on; only the progress object can stop it. Progress advances once before the list and once for
// each entry with an "XML" attribute, so five such entries take six steps.
bool CLogic::LoadEpisodes(const TiXmlElement* logic)
{
    mEpisodLogics.clear();
    if (!LoadStep())
        return false;
    const TiXmlElement* list = logic ? logic->FirstChildElementUpper("Episodes") : nullptr;
    if (!list)
        return true;
    for (const TiXmlElement* e = list->IterateChildrenElementUpper("Episode", nullptr); e;
         e = list->IterateChildrenElementUpper("Episode", e))
    {
        const TiXmlAttribute* xmlAttr = Attr(e, "XML");
        if (!xmlAttr)
            continue;
        const std::wstring xml = xmlAttr->ValueUtf8();
        auto episod = std::make_unique<SEpisodLogic>();
        const std::wstring xmlPath = kEpisodesFolder + xml;
        // Cuts at the first dot of the whole path: "E1.xml" gives "E1.dat", and "E1.old.xml" gives
        // the same twin. A name without a dot just gets the ending added.
        const std::wstring datPath = xmlPath.substr(0, xmlPath.find(L'.')) + L".dat";

        if (auto bytes = ReadTwin(datPath))
        {
            qelcore::ByteReader r(*bytes);
            bool ok = r.Skip(kDatHeaderBytes);
            if (ok)
            {
                ok = LoadEpisodFromDat(&r, episod.get());
                if (!ok)
                    GAME_LOG_ERROR(L"Fail to load objects from file %s", datPath.c_str());
            }
            if (!ok)
            {
                // The binary reader may have failed halfway, so the name and scenes it had already
                // stored are wiped before the same record is filled from XML.
                episod->Name.clear();
                episod->LogicInfo.Clear();
                AddEpisodFromXml(xml, std::move(episod));
            }
            else
            {
                const std::wstring name = episod->Name;
                if (RegisterEpisod(std::move(episod)))
                    GAME_LOG_INFO(L"Episod %s loaded from DAT", name.c_str());
            }
        }
        else
        {
            AddEpisodFromXml(xml, std::move(episod));
        }
        if (!LoadStep())
            return false;
    }
    return true;
}

void CLogic::AddEpisodFromXml(const std::wstring& file, std::unique_ptr<SEpisodLogic> episod)
{
    if (!LoadEpisodFromXml(file, episod.get(), true))
    {
        GAME_LOG_ERROR(L"Load episodes from file xml %s", file.c_str());
        return;
    }
    const std::wstring name = episod->Name;
    if (RegisterEpisod(std::move(episod)))
        GAME_LOG_INFO(L"Episod %s loaded from XML", name.c_str());
}

// Starts with an empty chain; the recursion shares that one list to notice files that include each
// other.
bool CLogic::LoadEpisodFromXml(const std::wstring& file, SEpisodLogic* episod, bool top)
{
    std::vector<std::wstring> chain;
    return LoadEpisodFromXmlChain(file, episod, top, chain);
}

// Fills one record from a file and, through "Level" elements, from the files it includes. The
// root's own values are read first, then the includes, then this file's scenes, and that order
// decides which of two equal entries wins.
bool CLogic::LoadEpisodFromXmlChain(const std::wstring& file, SEpisodLogic* episod, bool top,
                                    std::vector<std::wstring>& chain)
{
    if (!episod)
    {
        GAME_LOG_ERROR(L"CLogic. Null pointer to episod object!!!");
        return false;
    }
    const std::wstring path = kEpisodesFolder + file;
    // An include that leads back to a file still being read would never end.
    const std::wstring id = FileIdentity(path);
    // If A includes B and B includes A, the chain holds A and B when A comes up again, and that
    // second reading is refused before the file is parsed.
    if (std::find(chain.begin(), chain.end(), id) != chain.end())
    {
        GAME_LOG_ERROR(L"Include cycle in episode files: %s is already being read", path.c_str());
        return false;
    }
    TiXmlDocument doc(path);
    if (!doc.LoadFile())
    {
        GAME_LOG_ERROR(L"Load episodes file %s", path.c_str());
        return false;
    }
    const TiXmlElement* root = doc.FirstChildElement();
    if (!root)
        return false;
    SLogicInfo& info = episod->LogicInfo;
    // Only the listed file clears the record and names the episode; an included file doing so
    // would wipe what was gathered before it.
    if (top)
    {
        info.Clear();
        const TiXmlAttribute* name = Attr(root, "Name");
        if (!name)
            return false;
        episod->Name = name->ValueUtf8();
        info.EpisodName = episod->Name;
        info.End = 0;
    }
    if (const TiXmlElement* end = root->FirstChildElementUpper("End"))
    {
        // Assigned, not added, and includes are read later: with 4 here and 6 in an included file,
        // 6 remains. Negative values become 0, and a missing element keeps the current value.
        if (const TiXmlAttribute* v = Attr(end, "Value"))
            info.End = std::max(v->IntValue(), 0);
    }
    LoadSadanieActions(root, info.Actions.Actions, file.c_str(), top);

    // Listed only while its includes are read, so two separate "Level" elements may name the same
    // file without being taken for a cycle. No return may be put between this and the pop_back.
    chain.push_back(id);
    for (const TiXmlElement* level = root->IterateChildrenElementUpper("Level", nullptr); level;
         level = root->IterateChildrenElementUpper("Level", level))
    {
        // The result is ignored on purpose of the loop: an include that fails loses only its own
        // part, and the episode still loads.
        if (const TiXmlAttribute* inc = Attr(level, "File"))
            LoadEpisodFromXmlChain(inc->ValueUtf8(), episod, false, chain);
    }
    chain.pop_back();

    for (const TiXmlElement* back = root->IterateChildrenElementUpper("Back", nullptr); back;
         back = root->IterateChildrenElementUpper("Back", back))
    {
        const TiXmlAttribute* nameAttr = Attr(back, "Name");
        if (!nameAttr)
            continue;
        const std::wstring backName = nameAttr->ValueUtf8();
        SBackLogic counters;
        // For a scene from an included file this is the included file's name, not that of the
        // listed one.
        counters.SourceFile = file;
        ReadCounters(back, counters.End, counters.Beg);
        SBackActions table;
        LoadSadanieActions(back, table.Actions, file.c_str(), true);
        for (const TiXmlElement* region = back->IterateChildrenElementUpper("Region", nullptr); region;
             region = back->IterateChildrenElementUpper("Region", region))
        {
            const TiXmlAttribute* regionAttr = Attr(region, "Name");
            const std::wstring regionName = regionAttr ? regionAttr->ValueUtf8() : std::wstring();
            if (regionName.empty())
                continue;
            std::int32_t end = 0, beg = 0;
            ReadCounters(region, end, beg);
            // The counters are stored for each named region, but table.Regions gets an entry only
            // when there are actions, so a look-up there must allow for a region that is missing.
            counters.RegionEnd.emplace(regionName, end);
            counters.RegionBeg.emplace(regionName, beg);
            SActionMap actions;
            LoadSadanieActions(region, actions, file.c_str(), true);
            if (!actions.Empty())
                table.Regions.emplace(regionName, std::move(actions));
        }
        // emplace keeps the first scene of a name. Since includes were read above, an included
        // scene wins over one of the same name in this file. Both maps use the same key and must
        // be filled together.
        info.Actions.Backs.emplace(backName, std::move(table));
        info.Backs.emplace(backName, std::move(counters));
    }
    return true;
}

// Reads fields strictly in file order: name, end value, action groups, scene count, then the
// scenes with their regions. False can leave the record partly filled, so the caller has to clear
// it before using it again.
bool CLogic::LoadEpisodFromDat(qelcore::ByteReader* file, SEpisodLogic* episod)
{
    if (!file)
    {
        GAME_LOG_ERROR(L"CLogic. Null pointer to binary file!!!");
        return false;
    }
    if (!episod)
    {
        GAME_LOG_ERROR(L"CLogic. Null pointer to episod object!!!");
        return false;
    }
    qelcore::ByteReader& r = *file;
    SLogicInfo& info = episod->LogicInfo;
    info.Clear();
    std::wstring name;
    std::int32_t end = 0;
    if (!playerdata::ReadDatLine(r, name) || !r.ReadI32(end))
        return false;
    episod->Name = name;
    info.EpisodName = name;
    info.End = std::max(end, 0);
    if (!LoadDatActionGroups(r, info.Actions.Actions))
        return false;

    std::int32_t backs = 0;
    if (!r.ReadI32(backs))
        return false;
    // A zero or negative count runs no iteration, which leaves an episode without scenes that
    // RegisterEpisod then turns down.
    for (std::int32_t i = 0; i < backs; ++i)
    {
        SBackLogic counters;
        std::wstring backName;
        // The chain of || also fixes the reading order: source file, 8 skipped bytes, scene name,
        // then Beg before End. Moving a term would shift every later field.
        if (!playerdata::ReadDatLine(r, counters.SourceFile) || !r.Skip(8) ||
            !playerdata::ReadDatLine(r, backName) || !r.ReadI32(counters.Beg) || !r.ReadI32(counters.End))
            return false;
        SBackActions table;
        if (!table.Actions.ReadDat(r))
            return false;
        std::int32_t regions = 0;
        // A file may end right after the last scene's actions: that scene has no regions.
        if (r.ReadI32(regions))
        {
            for (std::int32_t k = 0; k < regions; ++k)
            {
                std::wstring regionName;
                std::int32_t beg = 0, regionEnd = 0;
                if (!playerdata::ReadDatLine(r, regionName) || !r.ReadI32(beg) || !r.ReadI32(regionEnd))
                    return false;
                // Brought to the same form as ReadCounters gives for XML: a stored 5 becomes the
                // flag 1, and an end value of -3 becomes 0.
                counters.RegionBeg.emplace(regionName, beg != 0 ? 1 : 0);
                counters.RegionEnd.emplace(regionName, regionEnd >= 1 ? regionEnd : 0);
                SActionMap actions;
                if (!actions.ReadDat(r))
                    return false;
                if (!actions.Empty())
                    table.Regions.emplace(regionName, std::move(actions));
            }
        }
        info.Actions.Backs.emplace(backName, std::move(table));
        info.Backs.emplace(backName, std::move(counters));
    }
    return true;
}

// Each group is a source line, a count and that many actions. The source is read only to get past
// it: the groups all go into the one map, with no trace of which group an action came from.
bool CLogic::LoadDatActionGroups(qelcore::ByteReader& r, SActionMap& map)
{
    std::int32_t groups = 0;
    if (!r.ReadI32(groups))
        return false;
    for (std::int32_t g = 0; g < groups; ++g)
    {
        std::wstring source;
        std::int32_t count = 0;
        if (!playerdata::ReadDatLine(r, source) || !r.ReadI32(count))
            return false;
        for (std::int32_t i = 0; i < count; ++i)
        {
            SAction action;
            if (!action.ReadDat(r))
                return false;
            // Every action of a group counts, even one with nothing to run.
            const std::wstring key = action.Name;
            // The key is a copy because the action is handed over in the same call, and a
            // reference to its own Name could be emptied by the move.
            map.Insert(key, std::move(action));
        }
    }
    return true;
}
