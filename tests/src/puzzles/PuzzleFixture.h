#pragma once
// The world of the puzzle tests: a headless core (null render device recording its draws, null
// audio) over a temporary game root, a 1024 x 768 design area (window pixel (px, py) is scene point
// (px - 512, 0, 384 - py)), the shell globals the per-scene classes use, and a fresh current profile.
// A test writes its scene as the sample's tools do (description under Data\Level or Data\Regions,
// models as small glTF files: one triangle (0,0)-(10,0)-(0,10) in x-z per piece, placed at the
// piece's point), opens it with the class under test, and plays it: pointer moves, presses, warps
// and clicks through the input system, frame by frame. Observers record the actions the scene runs,
// the puzzle sounds played and the mini-games won.

#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/objects/MouseCursor.h"
#include "engine/platform/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "src/interface/SceneButton.h"
#include "src/playerdata/UserProfile.h"
#include "src/puzzles/kit/PuzzleSound.h"
#include "src/scenes/BaseBack.h"
#include "src/scenes/BaseRegion.h"
#include "src/shell/AppConfig.h"
#include "src/shell/EngineGlobals.h"
#include "tests/engine/platform/PlatformTestEvents.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/TempDir.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace merrow::test
{
// A numbered name of the scene's ("S_Kamen_%02d", 3 gives "S_Kamen_03").
inline std::string Name(const char* format, int n)
{
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// One piece of a written scene: its drawn model, its hit model (either may be empty) and where it
// lies.
struct SPiece
{
    std::string model;
    std::string hit;
    float x = 0.0f;
    float z = 0.0f;
    // The direction the piece faces in x-z, atan2(dir.z, dir.x) (0: unturned); drawn and hit
    // model alike.
    float yaw = 0.0f;
};

// The class under test with every action run (name and run type) recorded, as the runner sees it.
template <class T> class TObserved : public T
{
public:
    using T::T;
    int RunActionE(const wchar_t* name, int runType, const SActionLine* query, int mask) override
    {
        if (name && name != mForwarded)
            ran.emplace_back(name);
        mForwarded = nullptr;
        return T::RunActionE(name, runType, query, mask);
    }
    // A level's runner does not go through RunActionE; a region's does (recorded once).
    int RunAction(const wchar_t* name, int runType, const SActionLine* query, int mask) override
    {
        if (name)
            ran.emplace_back(name);
        mForwarded = name;
        const int result = T::RunAction(name, runType, query, mask);
        mForwarded = nullptr;
        return result;
    }
    // A region stands fully open at full size over the design area's centre; a level is where it is.
    void PlaceOpen()
    {
        if constexpr (std::is_base_of_v<CBaseRegion, T>)
            this->SetRegionTransform(1.0f, 0.0f, 0.0f);
    }
    // How often the named action ran (exact name).
    int Ran(const std::wstring& name) const
    {
        return static_cast<int>(std::count(ran.begin(), ran.end(), name));
    }
    std::vector<std::wstring> ran;

private:
    const wchar_t* mForwarded = nullptr;
};

class PuzzleFixture : public ::testing::Test
{
protected:
    PuzzleFixture()
    {
        core.GetFileSystem()->SetRoot(root.Str());
        qelcore::CRenderSystem& rs = *core.GetRender();
        rs.Init(nullptr, Params(1024, 768));
        rs.Set2DSizeInfo(1024, 768);
        rs.Set2DOrthoInfo(1024, 768);
        qelgame::CalculateInterfaceKoef(&core);
        rs.Begin();
        core.GetInput()->Init(nullptr);
        Write("Data/Cursors.xml", R"(<Cursors><Cursor Name="cur_def" File="none.png"/>
          <Cursor Name="cur_click" File="none.png"/><Cursor Name="cur_vzat" File="none.png"/></Cursors>)");
        cursor.Load(L"Data\\Cursors.xml");
        mSavedCore = mGameCore;
        mGameCore = &core;
        mCurrentProfile = CUserProfile{};
        CButton::SetGameCore(&core);
        sSounds = &sounds;
        CPuzzleSound::SetObserver(
            [](const std::wstring& name)
            {
                if (sSounds)
                    sSounds->push_back(name);
            });
    }
    ~PuzzleFixture() override
    {
        if (mSampleGame)
        {
            mAppConfig.Reset();
            qelfile::CFileSystem::SetCurrent(nullptr);
        }
        CPuzzleSound::SetObserver(nullptr);
        sSounds = nullptr;
        CButton::SetGameCore(nullptr);
        mCurrentProfile = CUserProfile{};
        mGameCore = mSavedCore;
    }

    // Reads the scenes from the sample game instead (data/sample with its folders and categories).
    void UseSampleGame()
    {
        qelfile::CFileSystem* files = core.GetFileSystem();
        files->SetRoot(std::string(MERROW_SOURCE_DIR) + "/data/sample");
        qelfile::CFileSystem::SetCurrent(files);
        mAppConfig.Load(L"DataLoc\\config.xml");
        mAppConfig.InitFileSystem(files, nullptr);
        mSampleGame = true;
    }

    void Write(const std::string& relative, const std::string& text)
    {
        const std::filesystem::path p = root / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        core.GetFileSystem()->InvalidateCache();
    }

    // Writes Data\<folder>\<base>.xml with its models <base>.QELM / <base>.QELT; folder is "Level"
    // or "Regions".
    void WriteScene(const std::string& folder, const std::string& base, const std::vector<SPiece>& pieces)
    {
        std::vector<std::pair<std::string, const SPiece*>> drawn, hits;
        std::string objects;
        for (const SPiece& p : pieces)
        {
            objects += "<Object NameModel=\"" + p.model + "\"";
            if (!p.hit.empty())
                objects += " TriangleModel=\"" + p.hit + "\"";
            objects += "/>\n";
            if (!p.model.empty())
            {
                drawn.emplace_back(p.model, &p);
                mModelPlaces.emplace_back(p.model, std::pair<float, float>{p.x, p.z});
            }
            if (!p.hit.empty())
            {
                hits.emplace_back(p.hit, &p);
                mPlaces[p.hit] = {p.x, p.z};
            }
        }
        Write("Data/" + folder + "/" + base + ".xml",
              "<Level FileRender=\"" + base + ".QELM\" FileTriangle=\"" + base + ".QELT\"><RenderObject>\n" +
                  objects + "</RenderObject></Level>");
        Write(base + ".QELM", Gltf(drawn));
        Write(base + ".QELT", Gltf(hits));
    }

    // Makes the class under test (default-constructed, as the factories do), reads the scene file
    // and loads it; the visit starts with Start.
    template <class T> TObserved<T>& Open(const std::string& folder, const std::string& file)
    {
        auto scene = std::make_unique<TObserved<T>>();
        TObserved<T>& s = *scene;
        const std::wstring name(file.begin(), file.end());
        s.SetName(name.c_str());
        const std::wstring path = L"Data\\" + std::wstring(folder.begin(), folder.end()) + L"\\" + name;
        EXPECT_EQ(s.LoadBack(path.c_str()), 1) << log.Text();
        EXPECT_EQ(s.Load(1), 1) << log.Text();
        // The open frame's order: placement, entries, then the per-scene hook.
        mUpdate = [&s](float dt, qelgame::CMouseCursor* c)
        {
            s.PlaceOpen();
            s.ApplyBackMatrix();
            s.UpdateObjects(dt);
            s.UpdateScene(dt, c);
        };
        mScene = std::move(scene);
        return s;
    }
    // A scene the factories made, read and loaded as Open does (no observer, no placement).
    template <class S> S& Adopt(std::unique_ptr<S> scene, const std::string& folder, const std::string& file)
    {
        S& s = *scene;
        const std::wstring name(file.begin(), file.end());
        s.SetName(name.c_str());
        const std::wstring path = L"Data\\" + std::wstring(folder.begin(), folder.end()) + L"\\" + name;
        EXPECT_EQ(s.LoadBack(path.c_str()), 1) << log.Text();
        EXPECT_EQ(s.Load(1), 1) << log.Text();
        mUpdate = [&s](float dt, qelgame::CMouseCursor* c)
        {
            s.ApplyBackMatrix();
            s.UpdateObjects(dt);
            s.UpdateScene(dt, c);
        };
        mScene = std::move(scene);
        return s;
    }
    // The start of a visit: the scene runs "a_back_start"; then one frame of no time places it.
    void Start()
    {
        mScene->StartBack(1);
        Frame(0.0f);
    }
    // Leaving mid-visit and entering again, as the story does.
    void LeaveAndReturn()
    {
        mScene->OnLeave();
        mScene->UnLoad(3);
        mScene->Load(1);
        Start();
    }

    // Input: the pointer to a scene point, the left button, a warp (no motion event); all take
    // effect at the next Frame.
    void MoveTo(float x, float z)
    {
        mPx = static_cast<int>(x + 512.0f);
        mPy = static_cast<int>(384.0f - z);
        core.GetInput()->HandleEvent(merrow::test::MotionEvent(mPx, mPy));
    }
    void Button(bool down, int button = SDL_BUTTON_LEFT)
    {
        core.GetInput()->HandleEvent(merrow::test::ButtonEvent(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP,
                                                               static_cast<Uint8>(button), mPx, mPy));
    }
    void WarpTo(float x, float z) { cursor.SetPosition3D({x, 0.0f, z}, 1); }

    // One frame of the scene: input latched, the cursor placed, the scene's per-frame hook.
    void Frame(float dt = 1.0f / 60.0f)
    {
        core.GetInput()->Update();
        cursor.UpdatePosition();
        mUpdate(dt, &cursor);
    }
    // Frames of dt until seconds have passed.
    void Wait(float seconds, float dt = 1.0f / 60.0f)
    {
        for (float t = 0.0f; t < seconds; t += dt)
            Frame(dt);
    }
    // The point inside a written hit model.
    std::pair<float, float> PointOn(const std::string& hit) const
    {
        auto it = mPlaces.find(hit);
        EXPECT_NE(it, mPlaces.end()) << hit;
        return it == mPlaces.end()
                   ? std::pair<float, float>{-500.0f, -380.0f}
                   : std::pair<float, float>{it->second.first + 2.0f, it->second.second + 2.0f};
    }
    // Press over the piece in one frame, release in the next.
    void ClickOn(const std::string& hit)
    {
        const auto [x, z] = PointOn(hit);
        ClickAt(x, z);
    }
    void ClickAt(float x, float z)
    {
        MoveTo(x, z);
        Button(true);
        Frame();
        Button(false);
        Frame();
    }
    // A grab at (x, z), the pointer moved by (dx, dz) with the button held, the release: each step
    // in a frame of its own.
    void DragBy(float x, float z, float dx, float dz)
    {
        MoveTo(x, z);
        Frame();
        Button(true);
        Frame();
        MoveTo(x + dx, z + dz);
        Frame();
        Button(false);
        Frame();
    }
    // The scene's object pass, and the draws it made.
    std::vector<qelcore::SDrawRecord> Draw()
    {
        qelcore::CRenderSystem& rs = *core.GetRender();
        rs.Begin();
        mScene->RenderObjects(0);
        std::vector<qelcore::SDrawRecord> d = rs.GetDrawRecords();
        rs.Begin();
        return d;
    }
    // The cursor's look now: "cur_def", "cur_click" or "cur_vzat".
    std::wstring Look() const
    {
        static const wchar_t* const kLooks[] = {L"cur_def", L"cur_click", L"cur_vzat"};
        const int look = cursor.GetCursor();
        return look >= 0 && look < 3 ? kLooks[look] : L"";
    }
    // The written pieces the recorded draws show, in order (found by where each draw stands).
    std::vector<std::string> Drawn(const std::vector<qelcore::SDrawRecord>& draws) const
    {
        std::vector<std::string> names;
        for (const qelcore::SDrawRecord& d : draws)
            for (const auto& [name, at] : mModelPlaces)
                if (std::abs(d.world.m[3][0] - at.first) < 0.5f &&
                    std::abs(d.world.m[3][2] - at.second) < 0.5f)
                {
                    names.push_back(name);
                    break;
                }
        return names;
    }
    int SoundCount(const std::wstring& name) const
    {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }
    static int KeyCount(const std::wstring& key)
    {
        const auto& keys = mCurrentProfile.CompletedMiniGames;
        return static_cast<int>(std::count(keys.begin(), keys.end(), key));
    }

    CLogCapture log;
    TempDir root;
    qelgame::CGameCore core{HeadlessCoreOptions()};
    qelgame::CMouseCursor cursor{&core};
    std::vector<std::wstring> sounds;

private:
    static std::string Gltf(const std::vector<std::pair<std::string, const SPiece*>>& nodes)
    {
        std::string list;
        for (const auto& [name, p] : nodes)
        {
            if (!list.empty())
                list += ",";
            list += "{\"name\":\"" + name + "\",\"mesh\":0,\"translation\":[" + std::to_string(p->x) + ",0," +
                    std::to_string(p->z) + "]";
            // A turn about y by -yaw sends the local x axis to (cos yaw, 0, sin yaw).
            if (p->yaw != 0.0f)
                list += ",\"rotation\":[0," + std::to_string(std::sin(-p->yaw / 2.0f)) + ",0," +
                        std::to_string(std::cos(-p->yaw / 2.0f)) + "]";
            list += "}";
        }
        return R"({"asset":{"version":"2.0"},"nodes":[)" + list +
               R"(],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
      "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[10,0,10]}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36}],
      "buffers":[{"byteLength":36,"uri":"data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAAAgQQAAAAAAAAAAAAAAAAAAAAAAACBB"}]})";
    }

    inline static std::vector<std::wstring>* sSounds = nullptr;
    std::unique_ptr<CBaseBack> mScene;
    std::function<void(float, qelgame::CMouseCursor*)> mUpdate;
    std::map<std::string, std::pair<float, float>> mPlaces;
    std::vector<std::pair<std::string, std::pair<float, float>>> mModelPlaces;
    qelgame::CGameCore* mSavedCore = nullptr;
    int mPx = 0, mPy = 0;
    bool mSampleGame = false;
};
} // namespace merrow::test
