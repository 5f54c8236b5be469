#pragma once
// Small scenes for the run-time tests: entry tables filled in code (no files), objects that record
// what the scene does to them, and a fresh current profile per test.

#include "engine/objects/BaseGeometryObject.h"
#include "engine/render/RenderSystem.h"
#include "src/playerdata/UserProfile.h"
#include "src/scenes/BaseLevel.h"
#include "src/scenes/BaseRegion.h"
#include "tests/engine/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace merrow::test
{
// What happened, in order, as short texts.
struct SEventLog
{
    std::vector<std::string> events;
    void Add(std::string e) { events.push_back(std::move(e)); }
    void Clear() { events.clear(); }
};

// A drawn object that logs its draws ("draw <tag>", with " z" while the depth test is on) and
// updates; its alpha is the base's.
class CRecordingObject : public qelgame::CBaseGeometryObject
{
public:
    CRecordingObject(qelgame::CGameCore* core, SEventLog& log, std::string tag)
        : qelgame::CBaseGeometryObject(core), mLog(log), mTag(std::move(tag))
    {
    }
    int Render() override
    {
        qelcore::CRenderSystem* rs = GetRenderSystem();
        mLog.Add("draw " + mTag + (rs && rs->GetZTest() ? " z" : ""));
        return 0;
    }
    int Update(float, qelgame::CMouseCursor*) override
    {
        mLog.Add("update " + mTag);
        return 0;
    }

private:
    SEventLog& mLog;
    std::string mTag;
};

// A scene class whose entry table a test fills directly.
template <class Base> class CFilled : public Base
{
public:
    explicit CFilled(qelgame::CGameCore* core) : Base(core) {}

    // Appends an entry (the scene owns object); the first entry of a name keeps the index.
    int Add(const std::wstring& model, const std::wstring& hit,
            qelgame::CBaseGeometryObject* object = nullptr)
    {
        SBackObject entry;
        entry.NameModel = model;
        entry.TriangleModel = hit;
        entry.RenderObject = object;
        const int index = static_cast<int>(this->mObjects.size());
        this->mObjects.push_back(entry);
        if (!model.empty())
            this->mModelIndex.emplace(model, index);
        if (!hit.empty())
            this->mTriangleIndex.emplace(hit, index);
        return index;
    }
    SBackObject& At(int index) { return this->mObjects[static_cast<std::size_t>(index)]; }
    const std::vector<SAlphaFade>& Fades() const { return this->mAlphaFades; }
    const std::vector<SPendingLine>& Pending() const { return this->mPendingLines; }
    std::vector<std::wstring>& Running() { return this->mRunningActions; }
    std::deque<int>& Events() { return this->mEventQueue; }
    CBaseMiniGame*& MiniGame() { return this->mMiniGame; }
    qelmath::Mat4<float>& BackMatrix() { return this->mBackMatrix; }
    const std::wstring& ScanRegionName() const { return this->mScanRegionName; }
    qelgame::CParticleSystem* PanelParticles() const { return this->mPanelParticles; }
    qelgame::CParticleSystem* PanelParticles2() const { return this->mPanelParticles2; }
    int& HintEffectFlag() { return this->mHintOnObjectShown; }
};

using CTestBack = CFilled<CBaseBack>;
using CTestRegion = CFilled<CBaseRegion>;

// The null-device core over the object fixtures, with a fresh current profile.
struct SSceneFixture : ::testing::Test
{
    // Depth off, as the frame leaves it between entries.
    SSceneFixture()
    {
        mCurrentProfile = CUserProfile{};
        scene.rs.SetZEnable(0);
    }
    ~SSceneFixture() override { mCurrentProfile = CUserProfile{}; }

    SNullScene scene;
    qelgame::CGameCore* core = &scene.core;
};
} // namespace merrow::test
