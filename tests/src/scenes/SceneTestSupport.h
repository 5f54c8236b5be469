/*
 * Prepares the disk files and the scene that reading tests work with, and turns a scene's tables
 * into bytes or text. A test writes descriptions and models under the temporary root through the
 * fixture, whose core has its file system pointed at that root. The counting scene then passes its
 * reading steps on to the real scene, so its counters tell which steps ran, while actions are
 * recorded instead of run. TwinOf and TablesOf walk the same object and group tables, one to
 * produce the contents of a twin file, the other a string that can be compared between two scenes.
 */
#pragma once
// A scene over a temporary game root: a headless core with the null render device, files written by
// the test (descriptions, companions, small glTF models), and a scene class that counts the reading
// steps and records the actions it is asked to run.

#include "engine/base/ByteIO.h"
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/render/RenderSystem.h"
#include "src/playerdata/RecordText.h"
#include "src/scenes/BaseBack.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace merrow::test
{
// One triangle on the ground (x-z plane), shared by every node.
inline std::string GltfModels(const std::vector<std::pair<std::string, float>>& nodesAtZ)
{
    std::string nodes;
    for (const auto& [name, z] : nodesAtZ)
    {
        if (!nodes.empty())
            nodes += ",";
        // Names go into the JSON unescaped, so they must hold no quotes or backslashes. The
        // position is printed with six decimals: 1.5 becomes [0,0,1.500000].
        nodes += "{\"name\":\"" + name + "\",\"mesh\":0,\"translation\":[0,0," + std::to_string(z) + "]}";
    }
    // The sizes must agree: three VEC3 positions of 4-byte floats make 3 * 3 * 4 = 36 bytes, the
    // length given for both the view and the buffer. A different vertex count means changing the
    // accessor, both lengths and the embedded data together.
    return R"({"asset":{"version":"2.0"},"nodes":[)" + nodes +
           R"(],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[10,0,10]}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36}],
      "buffers":[{"byteLength":36,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAAAgQQAAAAAAAAAAAAAAAAAAAAAAACBB"}]})";
}

inline std::string GltfModels(const std::vector<std::string>& names)
{
    std::vector<std::pair<std::string, float>> at;
    for (const std::string& n : names)
        at.emplace_back(n, 0.0f);
    return GltfModels(at);
}

// A scene that counts its reading steps and answers the actions it is told to have.
class CCountingBack : public CBaseBack
{
public:
    using CBaseBack::CBaseBack;

    int ReadSceneLists(const wchar_t* path) override
    {
        // Counted before the base call, so a reading that fails is counted as well.
        ++reads;
        return CBaseBack::ReadSceneLists(path);
    }
    int BuildModels() override
    {
        ++builds;
        return CBaseBack::BuildModels();
    }
    int LoadAnimObjects(const wchar_t* file, const wchar_t* render) override
    {
        ++animLoads;
        return CBaseBack::LoadAnimObjects(file, render);
    }
    // Records the name and returns 1 without calling the base scene, so no action lines take
    // effect.
    int RunActionE(const wchar_t* name, int, const SActionLine*, int) override
    {
        ran.emplace_back(name);
        return 1;
    }
    bool HasAction(const wchar_t* name) override { return actions.count(name) != 0; }

    std::vector<SPathObject>& Paths() { return mPathObjects; }
    std::vector<std::wstring>& RunningActions() { return mRunningActions; }

    int reads = 0, builds = 0, animLoads = 0;
    std::vector<std::wstring> ran;
    std::set<std::wstring> actions;
};

// A temporary game root with a core whose file system reads it.
class SceneTest : public ::testing::Test
{
protected:
    // The members already exist when this body runs, so the root directory is there to be handed
    // to the file system. Tests can therefore write files and read them at once.
    SceneTest()
    {
        core.GetFileSystem()->SetRoot(root.Str());
        core.GetRender()->Init(nullptr, Params(256, 192));
    }

    void Write(const std::string& relative, const std::string& text)
    {
        const std::filesystem::path p = root / relative;
        std::filesystem::create_directories(p.parent_path());
        // Binary mode keeps line ends as given. The temporary stream closes at the end of the
        // statement, so the file is complete before a scene opens it.
        std::ofstream(p, std::ios::binary) << text;
    }
    void WriteBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes)
    {
        const std::filesystem::path p = root / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void Remove(const std::string& relative) { std::filesystem::remove(root / relative); }

    // The order matters: members are destroyed in reverse, so the core goes before the directory
    // it reads from, and the log capture outlives both.
    CLogCapture log;
    TempDir root;
    qelgame::CGameCore core{HeadlessCoreOptions()};
};

// The twin of a scene's tables, in the layout the reader expects.
inline std::vector<std::uint8_t> TwinOf(const CBaseBack& scene)
{
    // Each list is preceded by its count, and the order of the writes is the format, so a field
    // added here must be added at the same place in the reader. The model and triangle indexes are
    // not written.
    qelcore::ByteWriter w;
    w.WriteBytes("MRWTWIN1", 8);
    w.WriteU32(static_cast<std::uint32_t>(scene.GetObjects().size()));
    playerdata::WriteDatLine(w, scene.GetFileRender());
    playerdata::WriteDatLine(w, scene.GetFileTriangle());
    for (const SBackObject& e : scene.GetObjects())
    {
        playerdata::WriteDatLine(w, e.NameModel);
        playerdata::WriteDatLine(w, e.TriangleModel);
    }
    w.WriteU32(static_cast<std::uint32_t>(scene.GetSimpleGroups().size()));
    for (const auto& [prefix, list] : scene.GetSimpleGroups())
    {
        playerdata::WriteDatLine(w, prefix);
        w.WriteU32(static_cast<std::uint32_t>(list.size()));
        for (const SSimpleObjectInfo& o : list)
        {
            playerdata::WriteDatLine(w, o.Name);
            // Signed, because an entry index can be -1.
            w.WriteI32(o.ind);
            w.WriteI32(o.ind_sel);
        }
    }
    w.WriteU32(static_cast<std::uint32_t>(scene.GetComplexGroups().size()));
    for (const auto& [prefix, list] : scene.GetComplexGroups())
    {
        playerdata::WriteDatLine(w, prefix);
        w.WriteU32(static_cast<std::uint32_t>(list.size()));
        for (const SComplexObjectInfo& o : list)
        {
            playerdata::WriteDatLine(w, o.Name);
            w.WriteU32(static_cast<std::uint32_t>(o.Kusok.size()));
            for (const SKusokInfo& k : o.Kusok)
            {
                w.WriteI32(k.num);
                w.WriteI32(k.ind);
                w.WriteI32(k.ind_sel);
            }
        }
    }
    return w.Bytes();
}

// The tables of a scene as one comparable text.
inline std::wstring TablesOf(const CBaseBack& scene)
{
    std::wstring s = scene.GetFileRender() + L"|" + scene.GetFileTriangle() + L"\n";
    // The leading letter tells the tables apart, so equal names in two tables cannot be confused
    // in a comparison.
    for (const SBackObject& e : scene.GetObjects())
        s += L"E " + e.NameModel + L"|" + e.TriangleModel + L"\n";
    for (const auto& [k, v] : scene.GetModelIndex())
        s += L"M " + k + L"=" + std::to_wstring(v) + L"\n";
    for (const auto& [k, v] : scene.GetTriangleIndex())
        s += L"T " + k + L"=" + std::to_wstring(v) + L"\n";
    // A group without objects leaves no line, so two scenes that differ just by an empty group
    // compare equal here.
    for (const auto& [prefix, list] : scene.GetSimpleGroups())
        for (const SSimpleObjectInfo& o : list)
            s += L"S " + prefix + L"/" + o.Name + L" " + std::to_wstring(o.ind) + L" " +
                 std::to_wstring(o.ind_sel) + L"\n";
    for (const auto& [prefix, list] : scene.GetComplexGroups())
        for (const SComplexObjectInfo& o : list)
        {
            // A complex object is one line with its pieces in list order: "C kind/door (1,4,-1)
            // (2,5,-1)". Without pieces the line still appears, ending after the name.
            s += L"C " + prefix + L"/" + o.Name;
            for (const SKusokInfo& k : o.Kusok)
                s += L" (" + std::to_wstring(k.num) + L"," + std::to_wstring(k.ind) + L"," +
                     std::to_wstring(k.ind_sel) + L")";
            s += L"\n";
        }
    return s;
}
} // namespace merrow::test
