#pragma once
// The tutorial scenes' world: the puzzle fixture with a hint window that records where each
// message is shown and stays up until the scene closes it, and a table runner: each step is an
// action with the answer the scene gives, the message it leaves stored and whether a message is up
// after it.
#include "src/interface/HintMenu.h"
#include "src/scenes/BaseBack.h"
#include "tests/src/puzzles/PuzzleFixture.h"

#include <string>
#include <vector>

namespace merrow::test
{
class CRecordingHintWindow : public CHintMenu
{
public:
    CRecordingHintWindow() : CHintMenu(mGameCore) {}
    int Show(const qelmath::Vec3<float>& target, int, int, int, float, float, int side, int vertical) override
    {
        ++shows;
        at = target;
        lastSide = side;
        lastVertical = vertical;
        return 1;
    }
    // Never closes by itself.
    int Update(float, qelgame::CMouseCursor*) override { return 0; }
    int GetCheck() const override { return 0; }

    int shows = 0;
    qelmath::Vec3<float> at{};
    int lastSide = -1;
    int lastVertical = -1;
};

// Levels run their own actions through RunAction, which the observer's RunActionE does not see
// (the lightning scene's tests use it as well).
template <class T> class TRunRecorded : public T
{
public:
    int RunAction(const wchar_t* name, int runType, const SActionLine* query, int mask) override
    {
        if (name)
            runs.emplace_back(name);
        return T::RunAction(name, runType, query, mask);
    }
    int Runs(const std::wstring& name) const
    {
        return static_cast<int>(std::count(runs.begin(), runs.end(), name));
    }
    std::vector<std::wstring> runs;
};
template <class T> using TTutorial = TObserved<TRunRecorded<T>>;

struct STutorialStep
{
    const wchar_t* action;
    int answer;
    // The stored message after the step.
    const wchar_t* message;
    bool up;
};

class TutorialFixture : public PuzzleFixture
{
protected:
    TutorialFixture()
    {
        mSavedHint = mHintMenu;
        mSavedHint2 = mHintMenu2;
        window = new CRecordingHintWindow();
        mHintMenu = mHintMenu2 = window;
    }
    ~TutorialFixture() override
    {
        mHintMenu = mSavedHint;
        mHintMenu2 = mSavedHint2;
        delete window;
    }
    // An empty scene of the class under test, started.
    template <class T> TTutorial<T>& OpenEmpty(const std::string& folder, const std::string& base)
    {
        WriteScene(folder, base, {{"S_Back", "", -400.0f, -300.0f}});
        TTutorial<T>& s = Open<TRunRecorded<T>>(folder, base + ".xml");
        Start();
        return s;
    }
    template <class T> void Play(T& scene, const std::vector<STutorialStep>& steps)
    {
        for (const STutorialStep& step : steps)
        {
            EXPECT_EQ(scene.OnAction(step.action, ACTION_RUN_NORMAL), step.answer) << Narrow(step.action);
            EXPECT_EQ(scene.GetHints().Message(), step.message) << Narrow(step.action);
            EXPECT_EQ(scene.GetFrontEvent() == BACK_EVENT_HINT_WINDOW, step.up) << Narrow(step.action);
            Frame();
        }
    }
    static std::string Narrow(const wchar_t* text) { return std::string(text, text + std::wcslen(text)); }

    CRecordingHintWindow* window = nullptr;

private:
    CHintMenu* mSavedHint = nullptr;
    CHintMenu* mSavedHint2 = nullptr;
};
} // namespace merrow::test
