// The scene description: its XML and the binary ".dat" twin tried first, and the static and hit
// models of its entries.

#include "engine/base/ByteIO.h"
#include "engine/file/FileSystem.h"
#include "engine/objects/StaticObject3D.h"
#include "engine/objects/TriangleObject3D.h"
#include "engine/xml/TiXmlAttribute.h"
#include "engine/xml/TiXmlAttributeSet.h"
#include "engine/xml/TiXmlDocument.h"
#include "engine/xml/TiXmlElement.h"
#include "src/playerdata/RecordText.h"
#include "src/scenes/BaseBack.h"
#include "src/shell/GameLog.h"
#include "src/shell/GameState.h"
#include "src/shell/SharedHelpers.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace
{
// The twin lives beside its XML on disk: the logical path is resolved by the file system, packs left
// out, and the real file read whole.
std::optional<std::vector<std::uint8_t>> ReadTwin(const std::wstring& datPath)
{
    // An empty result covers a twin that does not exist and one found only in a pack.
    // ReadSceneLists then goes on to the XML without logging an error.
    qelfile::CFileSystem& fs = qelfile::CFileSystem::GetCurrent();
    const std::optional<qelfile::SResolvedFile> file = fs.Resolve(datPath, qelfile::CATEGORY_ALL, false);
    if (!file || file->InPack())
        return std::nullopt;
    return fs.ReadResolved(*file);
}

// False means the line could not be read, and the readers below stop at once, since the fields
// that follow can only be found by reading in order.
bool ReadLine(qelcore::ByteReader& r, std::wstring& out)
{
    return playerdata::ReadDatLine(r, out);
}

// An absent attribute comes back as null, so test the result before reading its value; several
// attributes in the scene XML are optional.
const TiXmlAttribute* Attr(const TiXmlElement* e, const char* name)
{
    return e->Attributes().FindUpper(name);
}
} // namespace

// Fills the entry table, the two model file names and the logic groups, but creates no models;
// BuildModels does that afterwards from the names stored here. Answers 1 on success and 0 when the
// XML cannot supply a usable description.
int CBaseBack::ReadSceneLists(const wchar_t* scenePathArg)
{
    // A null path becomes an empty string, because building a std::wstring from a null pointer is
    // undefined.
    const std::wstring scenePath = scenePathArg ? scenePathArg : L"";
    // Set before the outcome is known, so a read that fails counts as done too.
    mListsRead = 1;
    // A description read again replaces the old one rather than adding to it, and its models and
    // companions are made again.
    mModelsBuilt = 0;
    mCompanionsLoaded = 0;
    // The entries hold raw pointers to their models, so the models must be deleted while the
    // entries still exist; clearing the description first would lose the pointers.
    DeleteEntryObjects();
    ClearDescription();

    std::wstring drive, folder, name;
    SplitPath(scenePath, &drive, &folder, &name, nullptr);
    // Only the extension changes: a scene at scenes/room.xml looks for its twin at
    // scenes/room.dat.
    const std::wstring datPath = drive + folder + name + L".dat";

    // Nothing in this function clears mForceXml, so once a twin has failed, later reads of this
    // scene also go straight to the XML.
    if (!mForceXml)
    {
        std::optional<std::vector<std::uint8_t>> bytes = ReadTwin(datPath);
        if (bytes)
        {
            mLevelsFromXml = 0;
            qelcore::ByteReader r(*bytes);
            // The object block starts at offset 8. A file shorter than that already counts as
            // failed.
            bool failed = !r.Skip(8);
            // Both readers share one ByteReader, and the logic block begins where the object block
            // ended, so their order is fixed. The logic is tried even after the objects failed,
            // but any failure discards the results of both.
            if (!ReadObjectsDat(&r))
            {
                GAME_LOG_ERROR(L"Fail to load objects from file %s", datPath.c_str());
                failed = true;
            }
            if (!ReadLogicDat(&r))
            {
                GAME_LOG_ERROR(L"Fail to load logic info from file %s", datPath.c_str());
                failed = true;
            }
            if (!failed)
            {
                // The indexes can only be judged once the entry table is complete, so this runs
                // after both blocks are read.
                CheckGroupIndexes();
                return 1;
            }
            // A failed read may have left some entries and groups behind. They have to go before
            // the XML is read, or its entries would be appended after them and get shifted
            // indexes.
            DeleteEntryObjects();
            ClearDescription();
            mForceXml = 1;
            // mForceXml is now set, so the second call skips the twin and the recursion goes no
            // deeper than this.
            return ReadSceneLists(scenePath.c_str());
        }
    }

    TiXmlDocument doc(scenePath);
    if (!doc.LoadFile())
    {
        GAME_LOG_ERROR(L"No find xml file %s.", scenePath.c_str());
        return 0;
    }
    TiXmlElement* level = doc.FirstChildElementUpper("Level");
    if (!level)
    {
        GAME_LOG_ERROR(L"No find teg <Level> file xml %s", scenePath.c_str());
        return 0;
    }
    mLevelsFromDat = 0;
    const TiXmlAttribute* fileRender = Attr(level, "FileRender");
    if (!fileRender)
    {
        GAME_LOG_ERROR(L"No find attribute FileRender");
        return 0;
    }
    mFileRender = fileRender->ValueUtf8();
    const TiXmlAttribute* fileTriangle = Attr(level, "FileTriangle");
    if (!fileTriangle)
    {
        GAME_LOG_ERROR(L"No find attribute FileTriangle");
        return 0;
    }
    mFileTriangle = fileTriangle->ValueUtf8();

    TiXmlElement* list = level->FirstChildElementUpper("RenderObject");
    // A level without an object list is valid and succeeds empty. The groups are not read either,
    // as they could only point at entries that do not exist.
    if (!list)
        return 1;
    for (TiXmlElement* o = list->IterateChildrenElementUpper("Object", nullptr); o;
         o = list->IterateChildrenElementUpper("Object", o))
    {
        // Either attribute may be absent, for an object that is only drawn or only hit.
        // AddDescriptionEntry skips an object that has neither.
        const TiXmlAttribute* nameModel = Attr(o, "NameModel");
        const TiXmlAttribute* triangleModel = Attr(o, "TriangleModel");
        AddDescriptionEntry(nameModel ? nameModel->ValueUtf8() : std::wstring(),
                            triangleModel ? triangleModel->ValueUtf8() : std::wstring());
    }
    if (!LoadLogicInfo(level))
    {
        GAME_LOG_ERROR(L"Load logic info from xml = %s.", scenePath.c_str());
        return 0;
    }
    CheckGroupIndexes();
    return 1;
}

// Gives the entry the next index, which the logic groups refer to through ind and ind_sel. A
// nameless pair takes no index: if the second of three objects has no names, the third gets index
// 1, not 2.
void CBaseBack::AddDescriptionEntry(const std::wstring& nameModel, const std::wstring& triangleModel)
{
    if (nameModel.empty() && triangleModel.empty())
        return;
    SBackObject entry;
    entry.NameModel = nameModel;
    entry.TriangleModel = triangleModel;
    const int index = static_cast<int>(mObjects.size());
    mObjects.push_back(std::move(entry));
    // The parameters are used because entry has been moved from. emplace does not overwrite what
    // is stored under a name, so an earlier entry keeps its index when a later one repeats the
    // name.
    if (!nameModel.empty())
        mModelIndex.emplace(nameModel, index);
    if (!triangleModel.empty())
        mTriangleIndex.emplace(triangleModel, index);
}

// The block holds the entry count, the render file, the triangle file and then two lines per
// entry. On a short read the entries added so far stay in the table, and the caller has to clear
// them.
int CBaseBack::ReadObjectsDat(qelcore::ByteReader* file)
{
    if (!file)
    {
        GAME_LOG_ERROR(L"CBaseBack. Null pointer to binary file!!!");
        return 0;
    }
    std::uint32_t count = 0;
    if (!file->ReadU32(count) || !ReadLine(*file, mFileRender) || !ReadLine(*file, mFileTriangle))
        return 0;
    // The count comes from the file: entries are read one by one up to the first short read.
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::wstring nameModel, triangleModel;
        if (!ReadLine(*file, nameModel) || !ReadLine(*file, triangleModel))
            return 0;
        // Goes through the same function as the XML path, so nameless pairs are dropped and
        // indexes assigned by one rule for both sources.
        AddDescriptionEntry(nameModel, triangleModel);
    }
    return 1;
}

// Reads two blocks in a row, simple groups and then complex ones, each a count of prefixes
// followed by a prefix, an object count and the objects. A short read answers 0 and leaves partly
// filled groups for the caller to clear.
int CBaseBack::ReadLogicDat(qelcore::ByteReader* file)
{
    if (!file)
    {
        GAME_LOG_ERROR(L"CBaseBack. Null pointer to binary file!!!");
        return 0;
    }
    std::uint32_t prefixes = 0;
    if (!file->ReadU32(prefixes))
        return 0;
    for (std::uint32_t p = 0; p < prefixes; ++p)
    {
        std::wstring prefix;
        std::uint32_t n = 0;
        if (!ReadLine(*file, prefix) || !file->ReadU32(n))
            return 0;
        for (std::uint32_t i = 0; i < n; ++i)
        {
            SSimpleObjectInfo info;
            std::int32_t ind = 0, indSel = 0;
            if (!ReadLine(*file, info.Name) || !file->ReadI32(ind) || !file->ReadI32(indSel))
                return 0;
            info.ind = ind;
            info.ind_sel = indSel;
            // The group is created by its first object, so a prefix with a count of zero leaves no
            // empty group behind.
            mSimpleGroups[prefix].push_back(std::move(info));
        }
    }

    // The complex block has its own prefix count directly after the last simple object.
    if (!file->ReadU32(prefixes))
        return 0;
    for (std::uint32_t p = 0; p < prefixes; ++p)
    {
        std::wstring prefix;
        std::uint32_t n = 0;
        if (!ReadLine(*file, prefix) || !file->ReadU32(n))
            return 0;
        for (std::uint32_t i = 0; i < n; ++i)
        {
            SComplexObjectInfo info;
            std::uint32_t k = 0;
            if (!ReadLine(*file, info.Name) || !file->ReadU32(k))
                return 0;
            for (std::uint32_t j = 0; j < k; ++j)
            {
                std::int32_t num = 0, ind = 0, indSel = 0;
                if (!file->ReadI32(num) || !file->ReadI32(ind) || !file->ReadI32(indSel))
                    return 0;
                // The pieces are stored as num, ind, ind_sel, and the initializer relies on
                // SKusokInfo declaring its members in that order.
                info.Kusok.push_back(SKusokInfo{num, ind, indSel});
            }
            // An object without pieces is dropped, as LoadLogicInfo does for the XML.
            if (!info.Kusok.empty())
                mComplexGroups[prefix].push_back(std::move(info));
        }
    }
    return 1;
}

// The XML counterpart of ReadLogicDat. A level without an Info element simply has no groups, and a
// faulty object or piece is skipped instead of failing the whole scene, so the answer is 1 on
// every path.
int CBaseBack::LoadLogicInfo(TiXmlElement* level)
{
    TiXmlElement* info = level ? level->FirstChildElementUpper("Info") : nullptr;
    if (!info)
        return 1;
    for (TiXmlElement* group = info->IterateChildrenElement(nullptr); group;
         group = info->IterateChildrenElement(group))
    {
        // The element's own tag name is the group prefix: an Object inside an element called Door
        // lands in the group Door.
        const std::wstring prefix = group->ValueUtf8();
        if (prefix.empty())
            continue;
        for (TiXmlElement* o = group->IterateChildrenElementUpper("Object", nullptr); o;
             o = group->IterateChildrenElementUpper("Object", o))
        {
            const TiXmlAttribute* nameAttr = Attr(o, "Name");
            if (!nameAttr)
                continue;
            const std::wstring name = nameAttr->ValueUtf8();
            if (name.empty())
            {
                GAME_LOG_ERROR(L"Empty name object. teg = %s", prefix.c_str());
                continue;
            }
            // The presence of ind decides the kind. With it the object is simple and its children
            // are not looked at; without it the object is complex and its indexes come from the
            // Kusok children.
            if (const TiXmlAttribute* ind = Attr(o, "ind"))
            {
                const TiXmlAttribute* indSel = Attr(o, "ind_sel");
                // An absent ind_sel is stored as -1, the one value outside the table that
                // CheckGroupIndexes accepts. An object with ind 3 and no ind_sel becomes 3 and -1.
                mSimpleGroups[prefix].push_back(
                    SSimpleObjectInfo{name, ind->IntValue(), indSel ? indSel->IntValue() : -1});
                continue;
            }
            SComplexObjectInfo complex;
            complex.Name = name;
            for (TiXmlElement* k = o->IterateChildrenElementUpper("Kusok", nullptr); k;
                 k = o->IterateChildrenElementUpper("Kusok", k))
            {
                const TiXmlAttribute* ind = Attr(k, "ind");
                if (!ind)
                {
                    GAME_LOG_ERROR(L"No find attr <ind> prefix = %s object = %s", prefix.c_str(),
                                   name.c_str());
                    // Only this piece is left out; the object keeps its other pieces.
                    continue;
                }
                const TiXmlAttribute* num = Attr(k, "num");
                if (!num)
                {
                    GAME_LOG_ERROR(L"No find attr <num> prefix = %s object = %s", prefix.c_str(),
                                   name.c_str());
                    continue;
                }
                const TiXmlAttribute* indSel = Attr(k, "ind_sel");
                complex.Kusok.push_back(
                    SKusokInfo{num->IntValue(), ind->IntValue(), indSel ? indSel->IntValue() : -1});
            }
            // If no piece was usable the object is dropped, so each complex object stored here has
            // at least one.
            if (!complex.Kusok.empty())
                mComplexGroups[prefix].push_back(std::move(complex));
        }
    }
    return 1;
}

// Drops the references that point outside the entry table, so users of the groups can index
// mObjects with what remains. With five entries, ind 4 with ind_sel -1 stays, while ind 5 or
// ind_sel -2 is logged and removed.
void CBaseBack::CheckGroupIndexes()
{
    const int count = static_cast<int>(mObjects.size());
    const auto inTable = [count](int i) { return i >= 0 && i < count; };
    const auto selOk = [&](int i) { return i == -1 || inTable(i); };
    const wchar_t* scene = GetName();

    for (auto it = mSimpleGroups.begin(); it != mSimpleGroups.end();)
    {
        std::vector<SSimpleObjectInfo>& list = it->second;
        std::erase_if(list,
                      [&](const SSimpleObjectInfo& o)
                      {
                          if (inTable(o.ind) && selOk(o.ind_sel))
                              return false;
                          GAME_LOG_ERROR(L"Scene %s: %s object %s names no entry (ind %d, ind_sel %d).",
                                         scene, it->first.c_str(), o.Name.c_str(), o.ind, o.ind_sel);
                          return true;
                      });
        // The iterator moves here and not in the loop header, because erasing a group invalidates
        // it and erase returns the next one.
        it = list.empty() ? mSimpleGroups.erase(it) : std::next(it);
    }
    for (auto it = mComplexGroups.begin(); it != mComplexGroups.end();)
    {
        std::vector<SComplexObjectInfo>& list = it->second;
        // The work goes from the inside out: bad pieces first, then objects left with none, then
        // groups left without objects. An object that loses only some of its pieces stays with the
        // rest.
        for (SComplexObjectInfo& o : list)
        {
            std::erase_if(o.Kusok,
                          [&](const SKusokInfo& k)
                          {
                              if (inTable(k.ind) && selOk(k.ind_sel))
                                  return false;
                              GAME_LOG_ERROR(
                                  L"Scene %s: %s object %s piece %d names no entry (ind %d, ind_sel %d).",
                                  scene, it->first.c_str(), o.Name.c_str(), k.num, k.ind, k.ind_sel);
                              return true;
                          });
        }
        std::erase_if(list, [](const SComplexObjectInfo& o) { return o.Kusok.empty(); });
        it = list.empty() ? mComplexGroups.erase(it) : std::next(it);
    }
}

// Needs the description from ReadSceneLists, which supplies both file names and the entries. The
// mark is set before loading, so a failed build also counts as made until the description is read
// again.
int CBaseBack::BuildModels()
{
    mModelsBuilt = 1;
    if (!LoadStaticModels(mFileRender.c_str()))
    {
        GAME_LOG_ERROR(L"Load static objects from xml = %s.", mScenePath.c_str());
        return 0;
    }
    if (!LoadTriangleModels(mFileTriangle.c_str()))
    {
        GAME_LOG_ERROR(L"Load triangle objects from xml = %s.", mScenePath.c_str());
        return 0;
    }
    return 1;
}

// A model that fails to load is logged and its entry stays without one, while the function still
// answers 1. Code that uses RenderObject must therefore test it for null.
int CBaseBack::LoadStaticModels(const wchar_t* fileRender)
{
    for (SBackObject& entry : mObjects)
    {
        // Entries with LoadStatic off are passed over entirely, so a render object they already
        // have is left alone.
        if (entry.NameModel.empty() || !entry.LoadStatic)
            continue;
        // The old object goes first, so a repeated load replaces the model instead of leaking it.
        DropRenderObject(entry);
        auto* model = new qelgame::CStaticObject3D(GetCore());
        if (model->LoadModel(fileRender, entry.NameModel.c_str(), 8, nullptr))
        {
            model->SetRender2D(1);
            // The entry takes the model over only after a successful load; in the other branch it
            // is still ours to delete.
            entry.RenderObject = model;
            entry.Render2D = 1;
        }
        else
        {
            GAME_LOG_ERROR(L"Invalid name model.");
            delete model;
        }
    }
    return 1;
}

int CBaseBack::LoadTriangleModels(const wchar_t* fileTriangle)
{
    for (SBackObject& entry : mObjects)
    {
        if (entry.TriangleModel.empty())
            continue;
        delete entry.TriangleObject;
        // Cleared right after the delete, so a load that fails below leaves null and not a
        // dangling pointer.
        entry.TriangleObject = nullptr;
        auto* hit = new qelgame::CTriangleObject3D(GetCore());
        // The hit model's load answers a bool: false is the failure.
        if (hit->LoadModel(fileTriangle, entry.TriangleModel.c_str(), 8, nullptr))
            entry.TriangleObject = hit;
        else
        {
            GAME_LOG_ERROR(L"Invalid triangle model name.");
            delete hit;
        }
    }
    return 1;
}
