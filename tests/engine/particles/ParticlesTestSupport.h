#pragma once
// The particle tests' world: a core on the null render device rooted at the particle fixtures, the
// emitter list loaded, the engine's generator seeded, and a log whose text a test can read.

#include "engine/base/AtomicFile.h"
#include "engine/base/GameRand.h"
#include "engine/base/Log.h"
#include "engine/base/TextCodec.h"
#include "engine/core/GameCore.h"
#include "engine/file/FileSystem.h"
#include "engine/particles/ParticleEmiterStateManager.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/HeadlessCore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace merrow::test
{
// Null audio, the offscreen video driver and the null render device.
inline qelgame::SCoreOptions ParticleCoreOptions()
{
    return HeadlessCoreOptions();
}

class ParticlesTest : public ::testing::Test
{
protected:
    ParticlesTest() : core(ParticleCoreOptions())
    {
        qelcore::InitDebugSystem(logDir.Path().wstring().c_str(), L"log.html");
    }
    ~ParticlesTest() override { qelcore::ShutdownDebugSystem(); }

    void SetUp() override
    {
        core.GetFileSystem()->SetRoot(std::string(MERROW_FIXTURES) + "/particles");
        qelcore::SDevInitParams p{};
        p.first = 1;
        p.width = 1024;
        p.height = 768;
        p.format = 22;
        ASSERT_GE(Render().Init(nullptr, p), 0);
        ASSERT_GE(Render().GetRenderSetingsManager()->LoadSetingsFromXml(L"Setings.xml"), 0);
        ASSERT_TRUE(core.GetParticleStateManager()->Load(L"Data\\Particles\\Emiters.xml"));
        qelcore::EngineSrand(1);
        ASSERT_GE(Render().Begin(), 0);
    }

    qelcore::CRenderSystem& Render() { return *core.GetRender(); }
    const std::vector<qelcore::SDrawRecord>& Draws() { return Render().GetDrawRecords(); }
    // Starts a new frame: the draws recorded so far are forgotten.
    void NextFrame() { ASSERT_GE(Render().Begin(), 0); }

    std::string LogText() const
    {
        auto bytes = qelcore::platform::ReadFileBytes(qelcore::LogFilePath(qelcore::ELogChannel::Main));
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    std::size_t LogCount(const std::string& needle) const
    {
        std::string t = LogText();
        std::size_t n = 0;
        for (std::size_t p = t.find(needle); p != std::string::npos; p = t.find(needle, p + 1))
            ++n;
        return n;
    }

    // The centre of each particle quad of a draw (six vertices per particle).
    static std::vector<qelmath::Vec3<float>> Centres(const qelcore::SDrawRecord& r)
    {
        std::vector<qelmath::Vec3<float>> out;
        const auto* v = reinterpret_cast<const qelcore::SVertex*>(r.vertexBytes.data());
        std::size_t n = r.vertexBytes.size() / sizeof(qelcore::SVertex);
        for (std::size_t i = 0; i + 6 <= n; i += 6)
        {
            // Top-left and bottom-right corners (vertices 0 and 4) lie opposite each other.
            out.push_back({(v[i].x + v[i + 4].x) / 2, (v[i].y + v[i + 4].y) / 2, (v[i].z + v[i + 4].z) / 2});
        }
        return out;
    }

    TempDir logDir;
    qelgame::CGameCore core;
};
} // namespace merrow::test
