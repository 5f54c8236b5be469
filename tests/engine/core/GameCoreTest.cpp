/*
 * Builds one core with headless options inside an inner scope, so that its end can be observed.
 * While it lives it must be the current core and hand out each system; afterwards no core may be
 * current.
 */
#include "engine/core/GameCore.h"

#include "engine/render/RenderSystem.h"
#include "engine/sound/GameSoundSystem.h"
#include "tests/support/HeadlessCore.h"

#include <gtest/gtest.h>

using qelgame::CGameCore;
using qelgame::SCoreOptions;

TEST(GameCore, HandsOutItsSystemsAndIsCurrentWhileItLives)
{
    {
        CGameCore core(merrow::test::HeadlessCoreOptions());
        EXPECT_EQ(CGameCore::GetCurrent(), &core);
        EXPECT_NE(core.GetWindow(), nullptr);
        EXPECT_NE(core.GetInput(), nullptr);
        ASSERT_NE(core.GetRender(), nullptr);
        // The headless options must select the Null device, so the test needs no graphics
        // hardware.
        EXPECT_EQ(core.GetRender()->GetDeviceType(), qelcore::ERenderDevice::Null);
        EXPECT_NE(core.GetSound(), nullptr);
        EXPECT_NE(core.GetFileSystem(), nullptr);
        EXPECT_NE(core.GetTextManager(), nullptr);
        EXPECT_NE(core.GetVideoPlayer(), nullptr);
        EXPECT_NE(core.GetAnimModelManager(), nullptr);
        EXPECT_NE(core.GetParticleStateManager(), nullptr);
        EXPECT_NE(core.GetScript(), nullptr);
    }
    EXPECT_EQ(CGameCore::GetCurrent(), nullptr);
}
