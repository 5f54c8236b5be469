#pragma once
// One running copy of the game per user data folder. The running copy holds an exclusive lock on
// "instance.lock" in that folder and listens on the local socket "instance.sock" beside it; a second
// copy fails to take the lock, sends "raise" over the socket and ends without touching any file. The
// lock goes with the process, so a crashed copy never blocks the next start; a socket left behind by
// it is replaced by the next holder.

#include <string>

namespace qelcore::platform
{
class CSingleInstance
{
public:
    CSingleInstance() = default;
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // Takes the lock without waiting and starts listening. False when another process (or another
    // CSingleInstance) holds the folder's lock, or when the lock file cannot be opened (logged). A
    // socket that cannot be opened is logged and leaves the lock held: the game runs, unreachable.
    bool Acquire(const std::string& folder);
    // Stops listening, removes the socket and gives the lock up. Nothing when not held.
    void Release();
    bool IsHeld() const { return mLockFd >= 0; }

    // Takes the pending requests without waiting for new ones (each request may take up to 100 ms
    // to arrive in full); answers how many asked to raise the window.
    int ServeRequests();

    // Asks the holder of folder's lock to raise its window; true when the request was delivered.
    static bool SendRaise(const std::string& folder);

private:
    int mLockFd = -1;
    int mListenFd = -1;
    std::string mFolder;
};

// The process-wide instance used by the game: SingleInstanceLock is taken right after the user data
// folder exists; when it fails, RaiseOtherInstance asks the running copy (of the folder given to
// the last SingleInstanceLock) to come to the front. ServeInstanceRequests is called by the window
// system's message pump.
bool SingleInstanceLock(const std::string& userDataFolder);
bool RaiseOtherInstance();
int ServeInstanceRequests();
} // namespace qelcore::platform
