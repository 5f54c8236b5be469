#include "src/shell/MenuBench.h"

#include "src/shell/GameLog.h"

#include <cstdio>
#include <cstdlib>

CMenuBench::CMenuBench()
{
    const char* text = std::getenv("MERROW_BENCH_MENU");
    if (!text || !*text)
        return;
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    // Finite and positive only: a mistyped value runs the game as usual.
    if (end != text && seconds > 0 && seconds < 1e6)
        mSeconds = seconds;
}

bool CMenuBench::Frame(bool inMainMenu)
{
    if (!IsOn() || mDone)
        return false;
    if (!mStarted)
    {
        // Counted from the first main-menu frame, which ends the load's and the intro's work.
        if (!inMainMenu)
            return false;
        mStarted = true;
        mStart = Clock::now();
        mCpuStart = std::clock();
        return false;
    }
    ++mFrames;
    const double wall = std::chrono::duration<double>(Clock::now() - mStart).count();
    if (wall < mSeconds)
        return false;
    mDone = true;
    const double cpu = double(std::clock() - mCpuStart) / CLOCKS_PER_SEC;
    std::printf("Main menu: %d frames in %.2f s (%.2f fps), CPU %.2f s (%.2f of a core)\n", mFrames, wall,
                mFrames / wall, cpu, cpu / wall);
    std::fflush(stdout);
    GAME_LOG_INFO(L"Bench: main menu %d frames in %.2f s (%.2f fps), CPU %.2f s", mFrames, wall,
                  mFrames / wall, cpu);
    return true;
}
