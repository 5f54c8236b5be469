#pragma once
// Thread services of the game's main loop and frame pacer. Every operation is best effort: a system
// that refuses (no permission for real-time scheduling, a restricted CPU set) leaves the thread as it
// was, and the game runs on.

namespace qelcore::platform
{
void SleepMs(int ms);
// Binds the calling thread to the first processor it may run on; false when refused.
bool PinToFirstCpu();
// Gives the calling thread real-time (SCHED_FIFO) priority, for the frame pacer's steady beat; false
// when refused, which the caller ignores.
bool RaiseThreadPriority();
} // namespace qelcore::platform
