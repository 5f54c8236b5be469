#pragma once
// One OpenAL output device with its context. OpenAL's current context is process-wide, so every
// piece of the sound module that calls OpenAL holds Lock() and calls MakeCurrent() first; that keeps
// the sound thread, the game's thread and any second device (tests) from trampling each other.

#include <AL/alc.h>
#include <mutex>
#include <string>

namespace qelsound
{
class CAlDevice
{
public:
    CAlDevice() = default;
    ~CAlDevice();
    CAlDevice(const CAlDevice&) = delete;
    CAlDevice& operator=(const CAlDevice&) = delete;

    // Opens the named device ("" for the default one) and makes a context on it. False (with the
    // reason in error) when no device or context could be made; the object then stays closed.
    bool Open(const std::string& deviceName, std::wstring& error);
    void Close();
    bool IsOpen() const { return mContext != nullptr; }
    // The device's name as OpenAL reports it ("" when closed).
    std::string Name() const;

    // Makes this context current; call with Lock() held. False when closed.
    bool MakeCurrent() const;

    static std::recursive_mutex& Mutex();

private:
    ALCdevice* mDevice = nullptr;
    ALCcontext* mContext = nullptr;
};
} // namespace qelsound
