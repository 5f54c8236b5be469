#pragma once
// Thread services of the game's main loop and frame pacer. Every operation is best effort: a system
// that refuses (no permission for real-time scheduling, a restricted CPU set) leaves the thread as it
// was, and the game runs on.

namespace qelcore::platform
{
void SleepMs(int ms);
// Leaves the thread's processor set alone and answers true. Pinning served a clock that drifted
// between processors; steady_clock does not, and on Linux every thread created afterwards (the GL
// driver's, the sound thread, the frame pacer) would inherit the one-processor mask.
bool PinToFirstCpu();
// Gives the calling thread real-time (SCHED_FIFO) priority, for the frame pacer's steady beat; false
// when refused, which the caller ignores.
bool RaiseThreadPriority();
} // namespace qelcore::platform
