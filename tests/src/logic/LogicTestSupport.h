#pragma once
// A story to run the step machine and the episode on: a game root in a fresh folder with the
// sample's step list and clips, episode files written by the test, levels that record what the
// story asks of them, and a profile list in the user folder.

#include "engine/file/FileSystem.h"
#include "src/logic/BaseEpisod.h"
#include "src/logic/Logic.h"
#include "src/playerdata/UserProfile.h"
#include "src/playerdata/UserProfiles.h"
#include "src/scenes/BaseLevel.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteFile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace merrow::test
{
// A level that loads nothing and records the calls of the episode and the story logic.
class CRecordingLevel : public CBaseLevel
{
public:
    explicit CRecordingLevel(const wchar_t* name) : CBaseLevel(nullptr) { SetName(name); }

    int Load(int flags) override
    {
        Log(L"Load", flags);
        return 0;
    }
    int UnLoad(int flags) override
    {
        Log(L"UnLoad", flags);
        return 0;
    }
    int StartBack(int flags) override
    {
        Log(L"StartBack", flags);
        return mStartResult;
    }
    int InitEpisod(CBaseEpisod*, CBaseBack*) override
    {
        Log(L"InitEpisod", 0);
        return mJoinResult;
    }
    int AttachEpisod(CBaseEpisod*, CBaseBack*) override
    {
        Log(L"AttachEpisod", 0);
        return mJoinResult;
    }
    int RunActionE(const wchar_t* name, int, const SActionLine*, int) override
    {
        Log(std::wstring(L"RunActionE ") + name, 0);
        return 1;
    }
    int Update(float, qelgame::CMouseCursor*) override
    {
        ++mUpdates;
        if (mOnUpdate)
            std::exchange(mOnUpdate, nullptr)();
        return 0;
    }
    int Render() override
    {
        ++mRenders;
        return 0;
    }
    void OnLeave() override { Log(L"OnLeave", 0); }
    void OnCalculateStepPassed(const wchar_t* episode) override
    {
        Log(std::wstring(L"OnCalculateStepPassed ") + episode, 0);
    }
    bool QueueItemWindow(const wchar_t* item) override
    {
        Log(std::wstring(L"QueueItemWindow ") + item, 0);
        return true;
    }
    std::wstring GetScenePath() const override { return std::wstring(L"Data\\Level\\") + GetName(); }

    // "Load 1", "StartBack 9", ...
    bool Saw(const std::wstring& call) const
    {
        for (const std::wstring& c : mCalls)
        {
            if (c == call)
                return true;
        }
        return false;
    }
    int Count(const std::wstring& call) const
    {
        int n = 0;
        for (const std::wstring& c : mCalls)
            n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::wstring> mCalls;
    int mStartResult = 1;
    int mJoinResult = 1;
    int mUpdates = 0;
    // Runs once inside the next Update, as a scene's action does in its frame.
    std::function<void()> mOnUpdate;
    int mRenders = 0;

private:
    void Log(const std::wstring& what, int flags)
    {
        mCalls.push_back(what.find(L' ') == std::wstring::npos ? what + L" " + std::to_wstring(flags) : what);
    }
};

class CStoryFixture
{
public:
    CStoryFixture()
    {
        namespace fs = std::filesystem;
        const fs::path sample = fs::path(MERROW_SOURCE_DIR) / "data" / "sample" / "Data";
        fs::create_directories(mDir / "game" / "Data" / "Logic");
        fs::create_directories(mDir / "game" / "Data" / "Roliki");
        fs::create_directories(mDir / "game" / "DataLoc" / "Episodes");
        fs::copy_file(sample / "Logic" / "Steps.xml", mDir / "game" / "Data" / "Logic" / "Steps.xml");
        // The clip list and descriptions, without their videos: a clip then ends at its first update.
        for (const auto& entry : fs::directory_iterator(sample / "Roliki"))
            fs::copy_file(entry.path(), mDir / "game" / "Data" / "Roliki" / entry.path().filename());
        mCurrentProfile = CUserProfile{};
        // Assignment leaves the replay flag of the extras screen as it was.
        mCurrentProfile.ExtrasReplay = 0;
        mCurrentProfile.Name = L"Tester";
        mUserProfiles = new CUserProfiles((mDir / "user").string());
        mLogic = &mStory;
    }
    ~CStoryFixture()
    {
        mStory.Release();
        mLogic = nullptr;
        delete mUserProfiles;
        mUserProfiles = nullptr;
        mCurrentProfile = CUserProfile{};
        mCurrentProfile.ExtrasReplay = 0;
    }

    void Write(const std::string& file, const std::string& text)
    {
        WriteDataFile(mDir / "game" / file, text);
    }
    // The episodes of the sample's steps over two recording levels; each episode opens its scene
    // from "a_init".
    void LoadStory(const char* mainEnd = "1")
    {
        Write("DataLoc/Episodes/Ep_Main.xml",
              std::string(R"(<E Name="Ep_Main"><End Value=")") + mainEnd + R"("/>
            <Actions><Action Name="a_init"><Open Type="Level" par1="Back_1.xml"/></Action>
                     <Action Name="a_open_back_Back_2"><Open Type="Level" par1="Back_2.xml"/></Action>
                     <Action Name="a_hog"><Open Type="Level" par1="Back_2.xml" par2="hog"/></Action></Actions>
            <Back Name="Back_1.xml"><End Value="1"/></Back><Back Name="Back_2.xml"><End Value="1"/></Back></E>)");
        Write("DataLoc/Episodes/Ep_Bonus.xml", R"(<E Name="Ep_Bonus"><End Value="1"/>
            <Actions><Action Name="a_init"><Open Type="Level" par1="Back_2.xml"/></Action></Actions>
            <Back Name="Back_2.xml"><End Value="1"/></Back></E>)");
        Write("DataLoc/Episodes/Ep_Replay.xml", R"(<E Name="Ep_Replay"><End Value="1"/>
            <Actions><Action Name="a_open_E2_MG11"><Open Type="Level" par1="Back_2.xml"/></Action></Actions>
            <Back Name="Back_2.xml"><End Value="1"/></Back></E>)");
        Write("Data/Logic/logic.xml",
              R"(<Logic><Episodes><Episode XML="Ep_Main.xml"/><Episode XML="Ep_Bonus.xml"/>
            <Episode XML="Ep_Replay.xml"/></Episodes></Logic>)");
        ASSERT_EQ(mStory.LoadSteps(L"Data\\Logic\\Steps.xml"), 1);
        ASSERT_EQ(mStory.LoadRoliki(), 1);
        ASSERT_TRUE(mStory.LoadSadanies(L"Data\\Logic\\logic.xml"));
        mBack1 = new CRecordingLevel(L"Back_1.xml");
        mBack2 = new CRecordingLevel(L"Back_2.xml");
        mLevels = {mBack1, mBack2};
    }

    // One frame as the game runs it: update, then draw (which applies the episode's requested mode).
    int Frame(float dt)
    {
        const int r = mStory.Update(dt, nullptr);
        mStory.Render();
        return r;
    }
    // Frames of dt until the story's mode or the episode's mode changes, at most n.
    void Frames(int n, float dt)
    {
        for (int i = 0; i < n; ++i)
            Frame(dt);
    }
    CBaseEpisod* Episod() const { return mStory.GetEpisod(); }
    int EpisodMode() const { return Episod() ? Episod()->GetMode() : -1; }
    // The current episode's scenes all finished and its End counter spent.
    static void FinishEpisode()
    {
        mCurrentProfile.LogicInfo.End = 0;
        for (auto& [name, back] : mCurrentProfile.LogicInfo.Backs)
            back.End = 0;
    }
    bool ProfileSaved() const { return std::filesystem::exists(mDir / "user" / "Users" / "Tester.dat"); }

    TempDir mDir;
    CLogCapture mLog;
    qelfile::CFileSystem mFs{(mDir / "game").string()};
    CLogic mStory;
    CRecordingLevel* mBack1 = nullptr;
    CRecordingLevel* mBack2 = nullptr;
};
} // namespace merrow::test
