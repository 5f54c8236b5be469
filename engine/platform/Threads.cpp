#include "engine/platform/Threads.h"

#include <chrono>
#include <pthread.h>
#include <sched.h>
#include <thread>

namespace qelcore::platform
{
void SleepMs(int ms)
{
    if (ms > 0)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

bool PinToFirstCpu()
{
    return true;
}

bool RaiseThreadPriority()
{
    sched_param param{};
    // The lowest real-time priority already wins over every ordinary thread; more is not needed.
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}
} // namespace qelcore::platform
