/*
 * Loads sound lists into named entries, plays the entries as voices on one OpenAL device and
 * applies volumes and pauses to voices and clip streams. A sound is either decoded whole into an
 * OpenAL buffer or, if streamed, kept as file bytes. Playing, pausing and volume calls hold
 * CAlDevice::Mutex(), and so does the sound thread, which wakes about every 10 ms to advance the
 * voices and remove finished ones. Managers refer to a voice by its id, and the id of a voice that
 * is gone is simply not found. Init goes before LoadSoundList, because a buffered sound needs the
 * open device to become playable.
 */
#include "engine/sound/GameSoundSystem.h"

#include "engine/base/Log.h"
#include "engine/base/Result.h"
#include "engine/file/FileSystem.h"

#include <AL/al.h>
#include <algorithm>

using qelsound::CAlDevice;
using qelsound::CPcmStream;
using qelsound::CSoundVoice;
using qelsound::SSoundData;
using qelsound::SSoundListEntry;

namespace qelgame
{
namespace
{
// Limit of voices per list entry, fading ones included; a fifth start ends the oldest.
constexpr std::size_t kMaxVoicesPerName = 4;
// A repeated start of a sound within this time is dropped while the voice started last still
// sounds, so that doubled requests do not pile up.
constexpr auto kRestartGuard = std::chrono::milliseconds(50);
constexpr auto kTick = std::chrono::milliseconds(10);

// Finds the sound system of a core for FromCore; while it is null, every caller gets the newest
// live system.
CGameSoundSystem* (*gResolver)(CGameCore*) = nullptr;

// Every live system in construction order; the last is the one a core-less caller gets.
std::mutex gLiveMutex;
std::vector<CGameSoundSystem*> gLive;
} // namespace

CGameSoundSystem::CGameSoundSystem() : mChannels(4, 1.0f)
{
    std::lock_guard lock(gLiveMutex);
    gLive.push_back(this);
}

CGameSoundSystem::~CGameSoundSystem()
{
    // Joins the sound thread before the members it uses are destroyed.
    Release();
    std::lock_guard lock(gLiveMutex);
    std::erase(gLive, this);
}

// Compares addresses and never reads through the pointer, so a manager can ask about a system that
// may already be destroyed.
bool CGameSoundSystem::IsLive(const CGameSoundSystem* sound)
{
    std::lock_guard lock(gLiveMutex);
    return sound && std::find(gLive.begin(), gLive.end(), sound) != gLive.end();
}

void CGameSoundSystem::SetCoreResolver(CGameSoundSystem* (*resolver)(CGameCore*))
{
    gResolver = resolver;
}

// A resolver that gives null for this core also falls through to the newest live system.
CGameSoundSystem* CGameSoundSystem::FromCore(CGameCore* core)
{
    if (core && gResolver)
        if (CGameSoundSystem* sound = gResolver(core))
            return sound;
    std::lock_guard lock(gLiveMutex);
    return gLive.empty() ? nullptr : gLive.back();
}

int CGameSoundSystem::Init(int channels)
{
    // A second Init changes nothing, not even the number of channels.
    if (mDevice.IsOpen())
        return S_OK;
    // At least one channel always exists, because LoadSoundList falls back to channel 0. All
    // channels start at full volume.
    mChannels.assign(static_cast<std::size_t>(std::max(channels, 1)), 1.0f);
    std::wstring error;
    if (!mDevice.Open(mDeviceName, error))
    {
        QEL_SOUND_LOG(Error, L"Init sound: %s; the game goes on without sound.", error.c_str());
        return E_FAIL;
    }
    QEL_SOUND_LOG(Info, L"Init sound: device \"%S\", %d channels.", mDevice.Name().c_str(), channels);
    // An earlier Release leaves this true, and the new thread would then end at once.
    mQuit = false;
    mThread = std::thread([this] { ThreadMain(); });
    return S_OK;
}

// The caller must not hold CAlDevice::Mutex(): the join waits for a thread that needs that mutex
// to leave its wait.
void CGameSoundSystem::Release()
{
    if (mThread.joinable())
    {
        {
            // The flag changes under the mutex the thread waits with, so the wake-up cannot fall
            // between its check and its sleep. The inner block frees the mutex again before the
            // join.
            std::lock_guard lock(CAlDevice::Mutex());
            mQuit = true;
        }
        mWake.notify_all();
        mThread.join();
    }
    std::lock_guard lock(CAlDevice::Mutex());
    if (mDevice.MakeCurrent())
    {
        // Voices and streams let go of their buffers first, since OpenAL does not delete a buffer
        // that is still attached to a source. Streams belong to their callers, so they are
        // detached and not destroyed.
        mVoices.clear();
        for (CPcmStream* stream : mStreams)
            stream->Detach();
        mStreams.clear();
        for (auto& [name, data] : mSounds)
            if (data->buffer)
                alDeleteBuffers(1, &data->buffer);
    }
    // Covers the case without a usable context, where the block above was skipped. Volumes set by
    // name stay in mNames and hold for sounds loaded later.
    mVoices.clear();
    mSounds.clear();
    mPausedAll = false;
    mDevice.Close();
}

// ---- sound lists ----

std::shared_ptr<SSoundData> CGameSoundSystem::LoadEntry(const SSoundListEntry& entry)
{
    // An entry comes back even when loading fails, just without being marked playable. Its name is
    // then known, so GetState does not report it as unknown and StartLocked quietly refuses it.
    auto data = std::make_shared<SSoundData>();
    data->desc = entry;
    if (IsNoSoundDevice())
        return data;
    auto bytes = qelfile::CFileSystem::GetCurrent().ReadFile(entry.file, qelfile::CATEGORY_SOUNDS);
    if (!bytes)
    {
        QEL_SOUND_LOG(Error, L"Sound \"%s\": file \"%s\" is missing; the sound stays silent.",
                      entry.name.c_str(), entry.file.c_str());
        return data;
    }
    // The probe, the full decoder and a streamed entry all share this one read-only copy of the
    // file.
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
    // A cut file still decodes up to the cut; it plays, but the log says why it ends early.
    const bool cut = qelsound::COggDecoder::IsCutShort(*shared);
    std::wstring error;
    if (entry.streamed)
    {
        // The probe only checks that the file can be decoded and reads its length; the entry keeps
        // the undecoded bytes.
        qelsound::COggDecoder probe;
        if (!probe.Open(shared, error))
        {
            QEL_SOUND_LOG(Error, L"Sound \"%s\": file \"%s\": %s; the sound stays silent.",
                          entry.name.c_str(), entry.file.c_str(), error.c_str());
            return data;
        }
        if (cut)
            QEL_SOUND_LOG(Warning, L"Sound \"%s\": file \"%s\" is cut short; it plays as far as it goes.",
                          entry.name.c_str(), entry.file.c_str());
        data->bytes = shared;
        data->duration = probe.Duration();
        data->playable = true;
        return data;
    }
    std::vector<std::int16_t> pcm;
    int channels = 0;
    int rate = 0;
    if (!qelsound::COggDecoder::DecodeAll(shared, pcm, channels, rate, error))
    {
        QEL_SOUND_LOG(Error, L"Sound \"%s\": file \"%s\": %s; the sound stays silent.", entry.name.c_str(),
                      entry.file.c_str(), error.c_str());
        return data;
    }
    if (cut)
        QEL_SOUND_LOG(Warning, L"Sound \"%s\": file \"%s\" is cut short; it plays as far as it goes.",
                      entry.name.c_str(), entry.file.c_str());
    // The lock is taken only now, so that reading and decoding a file do not hold up the sound
    // thread.
    std::lock_guard lock(CAlDevice::Mutex());
    if (!mDevice.MakeCurrent())
        return data;
    // Clears any older error, so the check below speaks for the buffer calls alone.
    alGetError();
    alGenBuffers(1, &data->buffer);
    alBufferData(data->buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), rate);
    if (alGetError() != AL_NO_ERROR)
    {
        QEL_SOUND_LOG(Error, L"Sound \"%s\": no buffer for \"%s\"; the sound stays silent.",
                      entry.name.c_str(), entry.file.c_str());
        alDeleteBuffers(1, &data->buffer);
        // Zero marks that there is no buffer, which the later clean-up tests before deleting.
        data->buffer = 0;
        return data;
    }
    // The pcm vector counts the samples of all channels together: 88200 samples in stereo are
    // 44100 frames, which at a rate of 44100 last 1 second.
    data->duration = static_cast<double>(pcm.size() / channels) / rate;
    data->playable = true;
    return data;
}

void CGameSoundSystem::InstallEntry(std::shared_ptr<SSoundData> data)
{
    std::lock_guard lock(CAlDevice::Mutex());
    bool current = mDevice.MakeCurrent();
    // A name that is already loaded is replaced, so the later of two entries with the same name
    // wins.
    auto it = mSounds.find(data->desc.name);
    if (it != mSounds.end())
    {
        // The old entry's voices play its buffer: they end before the buffer goes.
        std::erase_if(mVoices, [&](const Voice& v) { return &v->Data() == it->second.get(); });
        if (current && it->second->buffer)
            alDeleteBuffers(1, &it->second->buffer);
        it->second = std::move(data);
    }
    else
    {
        // The key is copied out first because data itself is moved into the map in the same call.
        std::wstring name = data->desc.name;
        mSounds.emplace(std::move(name), std::move(data));
    }
}

// Returns false for a list that cannot be read and for a cancelled load. In the second case the
// entries installed so far stay and can be played.
bool CGameSoundSystem::LoadSoundList(qelcore::NameArg file, const std::function<int()>& progress)
{
    std::vector<SSoundListEntry> entries;
    if (!qelsound::ReadSoundList(file, entries))
        return false;
    for (SSoundListEntry& entry : entries)
    {
        // Valid channels run from 0 to the count given to Init less one: with 4 channels, an entry
        // asking for 4 goes to channel 0.
        if (entry.channel < 0 || entry.channel >= static_cast<int>(mChannels.size()))
        {
            QEL_SOUND_LOG(Warning, L"Sound \"%s\": channel %d does not exist; channel 0 is used.",
                          entry.name.c_str(), entry.channel);
            entry.channel = 0;
        }
        InstallEntry(LoadEntry(entry));
        // Called after each entry with no lock held by this method; a result of 0 cancels the
        // load.
        if (progress && progress() == 0)
        {
            QEL_SOUND_LOG(Info, L"Sound list \"%s\": loading cancelled.", std::wstring(file).c_str());
            return false;
        }
    }
    QEL_SOUND_LOG(Info, L"Sound list \"%s\": %d entries.", std::wstring(file).c_str(),
                  static_cast<int>(entries.size()));
    return true;
}

// ---- playing ----

std::shared_ptr<const SSoundData> CGameSoundSystem::Find(std::wstring_view name)
{
    auto it = mSounds.find(name);
    if (it != mSounds.end())
        return it->second;
    // The insertion succeeds only the first time, so each unknown name is logged once and not on
    // every call.
    if (mWarned.emplace(name).second)
        QEL_SOUND_LOG(Warning, L"Sound \"%s\" is in no sound list.", std::wstring(name).c_str());
    return nullptr;
}

float CGameSoundSystem::ChannelGain(int channel) const
{
    // A channel that does not exist counts as full volume; CreatePcmStream passes its channel on
    // without checking it.
    if (channel < 0 || channel >= static_cast<int>(mChannels.size()))
        return 1.0f;
    return mChannels[static_cast<std::size_t>(channel)];
}

float CGameSoundSystem::BaseGain(const CSoundVoice& voice) const
{
    float nameVolume = 1.0f;
    auto it = mNames.find(voice.Name());
    if (it != mNames.end())
        nameVolume = it->second.volume;
    // Multiplies the list's volume, the volume set by name, the caller's volume and the channel's.
    // With 0.8, 0.5, 1 and 0.5 the result is 0.2. Whoever changes one of these factors must hand
    // the new product to the voices concerned.
    return voice.Data().desc.volume * nameVolume * voice.CallerVolume() * ChannelGain(voice.Channel());
}

CGameSoundSystem::VoiceId CGameSoundSystem::StartLocked(std::wstring_view name, float start, float volume,
                                                        ELoop loop, bool newVoice)
{
    // Runs with the mutex held by the caller, and returns 0 whenever no voice was started.
    if (!mDevice.MakeCurrent())
        return 0;
    std::shared_ptr<const SSoundData> data = Find(name);
    if (!data || !data->playable)
        return 0;
    UpdateVoices(0.0f); // let voices that just ended drop out before they are counted

    const Clock::time_point now = Clock::now();
    // Creates the record on the first play. It is keyed by the list's own spelling of the name,
    // the same key SetVolume uses for a loaded sound.
    SNameState& state = mNames[data->desc.name];
    std::size_t voices = 0;
    bool sounding = false;
    bool lastSounding = false;
    for (const Voice& v : mVoices)
    {
        if (&v->Data() != data.get())
            continue;
        // A voice that is fading out counts towards the limit but does not stand in the way of a
        // new start.
        ++voices;
        if (!v->IsStopping())
        {
            sounding = true;
            lastSounding = lastSounding || v->Id() == state.lastVoice;
        }
    }
    if (!newVoice && sounding)
        return 0;
    // With the last voice still sounding, a request 30 ms after its start is dropped and one after
    // 60 ms goes through. If that voice is already stopping, the sound may start again at once.
    if (newVoice && lastSounding && now - state.lastStart < kRestartGuard)
        return 0;
    // New voices are added at the back, so this removes the oldest first. With four voices present
    // one goes, which leaves room for the new one.
    for (auto it = mVoices.begin(); voices >= kMaxVoicesPerName && it != mVoices.end();)
    {
        if (&(*it)->Data() == data.get())
        {
            it = mVoices.erase(it);
            --voices;
        }
        else
            ++it;
    }

    bool loops = loop == ELoop::Always || (loop == ELoop::FromList && data->desc.loop);
    auto voice = std::make_unique<CSoundVoice>(mNextId++, data, loops);
    voice->SetCallerVolume(std::max(0.0f, volume));
    voice->SetBaseGain(BaseGain(*voice));
    std::wstring error;
    // During PauseAll the voice starts already held, and ResumeAll lets it go with the others.
    if (!voice->Start(start, mPausedAll ? qelsound::kPauseAll : 0u, error))
    {
        QEL_SOUND_LOG(Warning, L"Sound \"%s\" did not start: %s.", data->desc.name.c_str(), error.c_str());
        return 0;
    }
    voice->SetBaseGain(BaseGain(*voice));
    // Recorded only after a successful start, so a failed one does not trigger the restart guard.
    state.lastStart = now;
    state.lastVoice = voice->Id();
    mVoices.push_back(std::move(voice));
    return state.lastVoice;
}

void CGameSoundSystem::Play(qelcore::NameArg name, float start, int flag)
{
    std::lock_guard lock(CAlDevice::Mutex());
    // The id is not passed on, so callers reach this voice by name only.
    StartLocked(name, start, 1.0f, ELoop::FromList, flag != 0);
}

void CGameSoundSystem::PlayLoop(qelcore::NameArg name, float start, int flag)
{
    std::lock_guard lock(CAlDevice::Mutex());
    StartLocked(name, start, 1.0f, ELoop::Always, flag != 0);
}

CGameSoundSystem::VoiceId CGameSoundSystem::StartVoice(qelcore::NameArg name, float start, float volume,
                                                       ELoop loop)
{
    std::lock_guard lock(CAlDevice::Mutex());
    // Asks for a new voice even if the name is sounding; the restart guard and the voice limit
    // still apply, so the result can be 0.
    return StartLocked(name, start, volume, loop, true);
}

void CGameSoundSystem::Stop(qelcore::NameArg name, float fade)
{
    std::lock_guard lock(CAlDevice::Mutex());
    if (!mDevice.MakeCurrent() || !Find(name))
        return;
    for (const Voice& v : mVoices)
        if (qelcore::StrICmpAscii(v->Name(), name) == 0)
            v->FadeOut(fade);
    // Removal waits until the loop is over, since erasing inside it would upset the iteration.
    RemoveFinished();
}

int CGameSoundSystem::GetState(qelcore::NameArg name)
{
    std::lock_guard lock(CAlDevice::Mutex());
    // Without a usable device every name reports stopped, even one that is in no list.
    if (!mDevice.MakeCurrent())
        return SOUND_STOPPED;
    if (!Find(name))
        return SOUND_UNKNOWN;
    UpdateVoices(0.0f);
    int state = SOUND_STOPPED;
    for (const Voice& v : mVoices)
    {
        if (qelcore::StrICmpAscii(v->Name(), name) != 0)
            continue;
        // One running voice decides the answer: a paused and a running voice together give
        // playing, and only when all are paused is the result paused. A voice that is fading out
        // still counts.
        if (!v->IsPaused())
            return SOUND_PLAYING;
        state = SOUND_PAUSED;
    }
    return state;
}

// ---- volumes and pauses ----

void CGameSoundSystem::SetVolume(int channel, float v)
{
    std::lock_guard lock(CAlDevice::Mutex());
    if (channel < 0 || channel >= static_cast<int>(mChannels.size()))
    {
        QEL_SOUND_LOG(Warning, L"SetVolume: channel %d does not exist.", channel);
        return;
    }
    // Stored before the device check, so the value also holds for voices started later. A request
    // for 1.5 becomes 1.
    mChannels[static_cast<std::size_t>(channel)] = std::clamp(v, 0.0f, 1.0f);
    if (!mDevice.MakeCurrent())
        return;
    for (const Voice& voice : mVoices)
        if (voice->Channel() == channel)
            voice->SetBaseGain(BaseGain(*voice));
    // Streams are not among the voices and take the channel's gain separately.
    for (CPcmStream* stream : mStreams)
        if (stream->mChannel == channel)
            stream->SetChannelGain(ChannelGain(channel));
}

void CGameSoundSystem::SetVolume(qelcore::NameArg name, float v)
{
    std::lock_guard lock(CAlDevice::Mutex());
    auto it = mSounds.find(name);
    // Uses the loaded entry's spelling where there is one, so that BaseGain finds the record. A
    // volume may be set before its sound is loaded, and unlike a channel's it has no upper limit.
    mNames[it != mSounds.end() ? it->first : std::wstring(name)].volume = std::max(0.0f, v);
    if (!mDevice.MakeCurrent())
        return;
    for (const Voice& voice : mVoices)
        if (qelcore::StrICmpAscii(voice->Name(), name) == 0)
            voice->SetBaseGain(BaseGain(*voice));
}

void CGameSoundSystem::Pause(qelcore::NameArg name)
{
    std::lock_guard lock(CAlDevice::Mutex());
    if (!mDevice.MakeCurrent() || !Find(name))
        return;
    // Holds only the voices that exist now; one started under this name later is not paused.
    for (const Voice& v : mVoices)
        if (qelcore::StrICmpAscii(v->Name(), name) == 0)
            v->SetPaused(qelsound::kPauseByName, true);
}

void CGameSoundSystem::Resume(qelcore::NameArg name)
{
    std::lock_guard lock(CAlDevice::Mutex());
    if (!mDevice.MakeCurrent() || !Find(name))
        return;
    // Lifts the pause by name alone; pauses by an owner or by PauseAll have codes of their own and
    // are not lifted here.
    for (const Voice& v : mVoices)
        if (qelcore::StrICmpAscii(v->Name(), name) == 0)
            v->SetPaused(qelsound::kPauseByName, false);
}

void CGameSoundSystem::PauseAll()
{
    std::lock_guard lock(CAlDevice::Mutex());
    if (mPausedAll || !mDevice.MakeCurrent())
        return;
    // Remembered so that voices and streams made during the pause start held too.
    mPausedAll = true;
    for (const Voice& v : mVoices)
        v->SetPaused(qelsound::kPauseAll, true);
    for (CPcmStream* stream : mStreams)
        stream->SetPaused(qelsound::kPauseAll, true);
}

void CGameSoundSystem::ResumeAll()
{
    std::lock_guard lock(CAlDevice::Mutex());
    if (!mPausedAll || !mDevice.MakeCurrent())
        return;
    mPausedAll = false;
    for (const Voice& v : mVoices)
        v->SetPaused(qelsound::kPauseAll, false);
    for (CPcmStream* stream : mStreams)
        stream->SetPaused(qelsound::kPauseAll, false);
}

// ---- voices of the managers ----

CSoundVoice* CGameSoundSystem::FindVoice(VoiceId id)
{
    if (id == 0)
        return nullptr;
    // A finished voice counts as gone even while it is still in the list.
    for (const Voice& v : mVoices)
        if (v->Id() == id)
            return v->IsFinished() ? nullptr : v.get();
    return nullptr;
}

bool CGameSoundSystem::IsVoiceActive(VoiceId id)
{
    std::lock_guard lock(CAlDevice::Mutex());
    if (!mDevice.MakeCurrent())
        return false;
    // Refreshes the voices without moving any fade, so the answer does not lag behind by a tick.
    // Paused and fading voices still count as active.
    UpdateVoices(0.0f);
    return FindVoice(id) != nullptr;
}

void CGameSoundSystem::StopVoice(VoiceId id, float fade)
{
    std::lock_guard lock(CAlDevice::Mutex());
    if (!mDevice.MakeCurrent())
        return;
    if (CSoundVoice* v = FindVoice(id))
        v->FadeOut(fade);
    RemoveFinished();
}

void CGameSoundSystem::SetVoiceVolume(VoiceId id, float volume)
{
    std::lock_guard lock(CAlDevice::Mutex());
    if (!mDevice.MakeCurrent())
        return;
    if (CSoundVoice* v = FindVoice(id))
    {
        // The caller's volume is only one factor of the gain, so the whole product is worked out
        // again.
        v->SetCallerVolume(std::max(0.0f, volume));
        v->SetBaseGain(BaseGain(*v));
    }
}

void CGameSoundSystem::PauseVoice(VoiceId id, bool paused)
{
    std::lock_guard lock(CAlDevice::Mutex());
    if (!mDevice.MakeCurrent())
        return;
    if (CSoundVoice* v = FindVoice(id))
        v->SetPaused(qelsound::kPauseOwner, paused);
}

float CGameSoundSystem::GetSourceGain(qelcore::NameArg name)
{
    std::lock_guard lock(CAlDevice::Mutex());
    if (!mDevice.MakeCurrent())
        return -1.0f;
    // Searches from the newest voice back. The result -1 means that there is none, which sets it
    // apart from a voice playing at gain 0.
    for (auto it = mVoices.rbegin(); it != mVoices.rend(); ++it)
        if (!(*it)->IsFinished() && qelcore::StrICmpAscii((*it)->Name(), name) == 0)
            return (*it)->SourceGain();
    return -1.0f;
}

// ---- clip streams ----

std::unique_ptr<CPcmStream> CGameSoundSystem::CreatePcmStream(int channel)
{
    std::lock_guard lock(CAlDevice::Mutex());
    if (!mDevice.MakeCurrent())
        return nullptr;
    std::unique_ptr<CPcmStream> stream(new CPcmStream(this, &mDevice, channel, ChannelGain(channel)));
    if (!stream->Ready())
    {
        QEL_SOUND_LOG(Error, L"No source for a clip stream.");
        return nullptr;
    }
    if (mPausedAll)
        stream->SetPaused(qelsound::kPauseAll, true);
    // Only a plain pointer is kept, and the caller owns the stream. It must leave this list
    // through ForgetStream or Release before it is destroyed.
    mStreams.push_back(stream.get());
    return stream;
}

// Takes no lock of its own, so the caller must hold CAlDevice::Mutex().
void CGameSoundSystem::ForgetStream(CPcmStream* stream)
{
    std::erase(mStreams, stream);
}

// ---- the sound thread ----

void CGameSoundSystem::UpdateVoices(float dt)
{
    // The caller holds the mutex and has made the context current. A dt of 0 refreshes the voices
    // without letting time pass for them.
    for (const Voice& v : mVoices)
    {
        bool streamError = false;
        v->Update(dt, streamError);
        if (streamError)
            QEL_SOUND_LOG(Error, L"Sound \"%s\": the stream broke off.", v->Name().c_str());
    }
    RemoveFinished();
}

void CGameSoundSystem::RemoveFinished()
{
    // Destroys the voices it removes, so a pointer from FindVoice must not be used after this
    // call.
    std::erase_if(mVoices, [](const Voice& v) { return v->IsFinished(); });
}

void CGameSoundSystem::ThreadMain()
{
    std::unique_lock lock(CAlDevice::Mutex());
    Clock::time_point last = Clock::now();
    while (!mQuit)
    {
        // The wait gives up the mutex while it sleeps, which is when other threads get their turn;
        // everything else in the loop runs with it held.
        mWake.wait_for(lock, kTick, [this] { return mQuit; });
        if (mQuit)
            break;
        Clock::time_point now = Clock::now();
        // Uses the time that really passed and not the nominal tick, so a wake-up after 25 ms
        // moves fades by 0.025 seconds and they keep their length.
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (mDevice.MakeCurrent())
            UpdateVoices(dt);
    }
}
} // namespace qelgame
