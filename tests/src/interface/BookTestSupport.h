#pragma once
// The world of the diary, collection and guide tests: a copy of the sample game (made once per test
// suite, so a test may add or damage a file in it), the shell's start-up on it with a 1024 x 768
// design area (window pixel (px, py) is (px - 512, 384 - py)), the input of one frame, and the
// interface sounds heard.

#include "engine/core/GameCore.h"
#include "engine/objects/MouseCursor.h"
#include "engine/platform/InputSystem.h"
#include "src/interface/InterfaceSound.h"
#include "src/playerdata/UserProfile.h"
#include "src/shell/AppSetting.h"
#include "src/shell/Game.h"
#include "src/shell/GameEngine.h"
#include "tests/engine/platform/PlatformTestEvents.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/ShellStartUp.h"
#include "tests/support/TempDir.h"

#include <SDL2/SDL.h>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace merrow::test
{
inline std::vector<std::wstring> gBookSounds;

class CBookTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sDir = new TempDir();
        std::filesystem::copy(std::filesystem::path(MERROW_SOURCE_DIR) / "data" / "sample", Root(),
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(sDir->Path() / "user");
    }
    static void TearDownTestSuite()
    {
        delete sDir;
        sDir = nullptr;
    }
    static std::filesystem::path Root() { return sDir->Path() / "game"; }
    // A file of the copy (a logical path with forward slashes).
    static void Write(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories((Root() / path).parent_path());
        std::ofstream(Root() / path, std::ios::binary) << text;
    }

    CBookTest()
    {
        StartShellOn(core, Root(), sDir->Path() / "user");
        LoadEmitters(L"Data\\Particles\\Emiters.xml");
        core.GetInput()->Init(nullptr);
        mSavedArea = {mWidth2D, mHeight2D, mGraphicsWidth, mGraphicsHeight};
        mWidth2D = 1024.0f;
        mHeight2D = 768.0f;
        mGraphicsWidth = 1024.0f;
        mGraphicsHeight = 768.0f;
        mCurrentProfile = CUserProfile{};
        gBookSounds.clear();
        SetInterfaceSoundObserver([](const wchar_t* name) { gBookSounds.emplace_back(name); });
    }
    ~CBookTest() override
    {
        SetInterfaceSoundObserver(nullptr);
        mCurrentProfile = CUserProfile{};
        mWidth2D = mSavedArea[0];
        mHeight2D = mSavedArea[1];
        mGraphicsWidth = mSavedArea[2];
        mGraphicsHeight = mSavedArea[3];
        EndShellStartUp();
    }

    void MoveTo(float x, float z)
    {
        mPx = static_cast<int>(std::lround(x + 512));
        mPy = static_cast<int>(std::lround(384 - z));
        core.GetInput()->HandleEvent(merrow::test::MotionEvent(mPx, mPy));
    }
    void Button(bool down)
    {
        core.GetInput()->HandleEvent(merrow::test::ButtonEvent(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP,
                                                               SDL_BUTTON_LEFT, mPx, mPy));
    }
    // The input of the next frame: what the main loop latches before the update.
    void Latch()
    {
        core.GetInput()->Update();
        cursor.UpdatePosition();
    }
    // A whole click (press and release) at the point in the next frame.
    void Click(float x, float z)
    {
        MoveTo(x, z);
        Button(true);
        Button(false);
        Latch();
    }
    // The cursor at the point without a button in the next frame.
    void Hover(float x, float z)
    {
        MoveTo(x, z);
        Latch();
    }
    std::size_t Draws()
    {
        const std::size_t n = core.GetRender()->GetDrawRecords().size();
        core.GetRender()->Begin();
        return n;
    }

    static TempDir* sDir;
    CLogCapture log;
    qelgame::CGameCore core{HeadlessCoreOptions()};
    qelgame::CMouseCursor cursor{&core};
    int mPx = 0, mPy = 0;
    std::array<float, 4> mSavedArea{};
};
inline TempDir* CBookTest::sDir = nullptr;
} // namespace merrow::test
