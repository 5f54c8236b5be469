#pragma once
// The world of the menu tests: the form tests' scene (fixtures under tests/fixtures, 256 x 192 world
// units), a user folder with game.ini and the profile list, the game-state values reset, and the
// input of one frame: a click (press and release), Escape, Enter.

#include "engine/base/TextCodec.h"
#include "engine/file/FileSystem.h"
#include "engine/gui/ScriptFunctions.h"
#include "src/interface/InterfaceSound.h"
#include "src/interface/MenuWindow.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/shell/AppConfig.h"
#include "src/shell/GameState.h"
#include "src/shell/IniFile.h"
#include "src/shell/ShellGlobals.h"
#include "tests/engine/gui/GuiTestSupport.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>
#include <vector>

namespace merrow::test
{
inline std::vector<std::wstring> gMenuSounds;

struct SMenuWorld
{
    SMenuWorld()
    {
        mGameState = mNewGameState = mStateAfterClose = mReturnState = 0;
        mExitMenuShown = 0;
        mCurrentProfile = CUserProfile{};
        mUserDataFolder = qelcore::Utf8ToWide(dir.Str());
        mAppConfig.IniFileName = L"game.ini";
        NewProfiles();
        gMenuSounds.clear();
        SetInterfaceSoundObserver([](const wchar_t* name) { gMenuSounds.emplace_back(name); });
    }
    ~SMenuWorld()
    {
        SetInterfaceSoundObserver(nullptr);
        mUserProfiles = nullptr;
        mAppConfig.IniFileName.clear();
        mUserDataFolder.clear();
    }
    // The profile list read again from the user folder, as at a start of the game.
    void NewProfiles()
    {
        mUserProfiles = nullptr;
        profiles = std::make_unique<CUserProfiles>(dir.Str());
        profiles->Init();
        mUserProfiles = profiles.get();
    }
    // A player saved with a mark of its progress.
    void AddPlayer(const std::wstring& name, const std::wstring& step = L"Step_002")
    {
        CUserProfile p;
        p.Name = name;
        p.NameStep = step;
        profiles->SaveUser(p);
    }
    std::wstring IniPlayer() const { return CIniFile().GetString(L"Game", L"PlayerName", L""); }

    static bool Run(const wchar_t* command, int index = -1)
    {
        return qelgame::CScriptFunctions().RunCommand(command, nullptr, index);
    }

    // Input of the next frame.
    void Click(float x, float z)
    {
        s.MoveTo(x, z);
        s.Button(true);
        s.Button(false);
        s.Latch();
    }
    void Idle() { s.Latch(); }
    void Key(SDL_Keycode key)
    {
        s.Key(key, true);
        s.Latch();
    }
    void ReleaseKey(SDL_Keycode key)
    {
        s.Key(key, false);
        s.Latch();
    }
    // One frame of 0.05 s with a key down in it.
    int Press(CMenuWindow& w, SDL_Keycode key)
    {
        Key(key);
        const int r = w.Update(0.05f, &s.cursor);
        ReleaseKey(key);
        return r;
    }
    // Frames of 0.05 s without input until the transition rests (at most 50); their count.
    int Settle(CMenuWindow& w)
    {
        int n = 0;
        while (w.GetTransitionState() != 0 && n < 50)
        {
            Idle();
            w.Update(0.05f, &s.cursor);
            ++n;
        }
        return n;
    }

    SGuiScene s;
    TempDir dir;
    std::unique_ptr<CUserProfiles> profiles;
};
} // namespace merrow::test
