/*
 * Opens, selects and tears down one OpenAL device together with its context. Open and Close lock
 * the process-wide mutex themselves, while MakeCurrent and Name leave the locking to their caller.
 * The mutex is recursive, so code that already holds it can still call Open or Close.
 */
#include "engine/sound/AlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace qelsound
{
CAlDevice::~CAlDevice()
{
    Close();
}

std::recursive_mutex& CAlDevice::Mutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

bool CAlDevice::Open(const std::string& deviceName, std::wstring& error)
{
    std::lock_guard lock(Mutex());
    Close();
    mDevice = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!mDevice)
    {
        error = L"no audio device could be opened";
        return false;
    }
    mContext = alcCreateContext(mDevice, nullptr);
    if (!mContext || !alcMakeContextCurrent(mContext))
    {
        error = L"no audio context could be made";
        // The device may be open by now even though the context failed; Close gives back whatever
        // was made.
        Close();
        return false;
    }
    return true;
}

void CAlDevice::Close()
{
    std::lock_guard lock(Mutex());
    if (mContext)
    {
        // A context must not be current when it is destroyed; one that belongs to another device
        // stays current.
        if (alcGetCurrentContext() == mContext)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(mContext);
        mContext = nullptr;
    }
    if (mDevice)
    {
        alcCloseDevice(mDevice);
        mDevice = nullptr;
    }
}

std::string CAlDevice::Name() const
{
    if (!mDevice)
        return {};
    const ALCchar* name = alcGetString(mDevice, ALC_DEVICE_SPECIFIER);
    return name ? name : "";
}

bool CAlDevice::MakeCurrent() const
{
    if (!mContext)
        return false;
    if (alcGetCurrentContext() != mContext)
        return alcMakeContextCurrent(mContext) == ALC_TRUE;
    return true;
}
} // namespace qelsound
