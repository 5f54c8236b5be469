#pragma once
// What the map tests play against: scenes whose work is scripted, an episode that holds them, names
// the current one and logs the actions it is asked to run.
#include "src/logic/BaseEpisod.h"
#include "src/scenes/BaseLevel.h"

#include <memory>
#include <string>
#include <vector>

namespace merrow::test
{
class CMapScene : public CBaseLevel
{
public:
    CMapScene(const std::wstring& location, int work, int morphs = 0)
        : CBaseLevel(nullptr), path(L"Data\\Level\\" + location + L".xml"), work(work), morphs(morphs)
    {
        SetName((location + L".xml").c_str());
    }
    std::wstring GetScenePath() const override { return path; }
    int HasActions() override { return work; }
    int HasMorphs() override { return morphs; }

    std::wstring path;
    int work;
    int morphs;
};

class CMapEpisod : public CBaseEpisod
{
public:
    ~CMapEpisod() override
    {
        mBacks.clear();
        mBack = nullptr;
    }
    int RunAction(const wchar_t* name, int, const SActionLine*, int) override
    {
        runs.emplace_back(name);
        return 1;
    }
    // A scene of the location, with or without work; the last added with current is the current one.
    CMapScene& Add(const std::wstring& location, int work, bool current = false, int morphs = 0)
    {
        scenes.push_back(std::make_unique<CMapScene>(location, work, morphs));
        mBacks.push_back(scenes.back().get());
        if (current)
            mBack = scenes.back().get();
        return *scenes.back();
    }
    void SetCurrent(CMapScene* scene) { mBack = scene; }

    std::vector<std::unique_ptr<CMapScene>> scenes;
    std::vector<std::wstring> runs;
};
} // namespace merrow::test
