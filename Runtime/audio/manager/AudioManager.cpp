/*
 * Starts, runs and closes the kit's system, and keeps the lists of sources, listeners, zones and
 * downloading clips that its passes walk. InitAudioSystem builds the system and its groups and
 * sets m_SystemReady last; most calls that need the groups test HasSystem first. A settings change
 * goes through ReloadAudioSystem, which closes, initialises again and restores what objects had in
 * the kit. ScheduleSource queues a source, and the next Update gives it a start clock, sets its
 * pause state and files it as playing or paused. The lists hold plain pointers, so objects must be
 * removed before they die.
 */
#include "Runtime/audio/manager/AudioManager.h"

#include "Runtime/audio/clips/AudioClip.h"
#include "Runtime/audio/filters/AudioFilter.h"
#include "Runtime/audio/listener/AudioListener.h"
#include "Runtime/audio/manager/AudioKitResult.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/audio/reverb/AudioReverbZone.h"
#include "Runtime/audio/scripting/AudioCustomFilter.h"
#include "Runtime/audio/scripting/KitThreadScripting.h"
#include "Runtime/audio/scripting/ScriptExchangeArrays.h"
#include "Runtime/audio/sources/AudioSource.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/CommandLine.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/WalkSnapshot.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_CLASS(AudioManager)
IMPLEMENT_OBJECT_SERIALIZE(AudioManager)

namespace
{
/// The sources' channel calls of one update under one take of the kit's
/// mix lock instead of one each.
class ChannelBatch
{
public:
    explicit ChannelBatch(AudioKit::System& system) : m_System(system) { m_System.BeginChannelBatch(); }
    ~ChannelBatch() { m_System.EndChannelBatch(); }
    // A copy would end the same batch a second time.
    ChannelBatch(const ChannelBatch&) = delete;
    ChannelBatch& operator=(const ChannelBatch&) = delete;

private:
    AudioKit::System& m_System;
};

constexpr int kChannelCount = 100;
constexpr unsigned kStreamBufferBytes = 64000;

// Allocation, reallocation and freeing all derive the label here, so a block goes back under the
// label it was taken with as long as the kit passes the same type.
MemoryLabel LabelForKitType(unsigned type)
{
    if (type == AudioKit::kMemoryStreamFile || type == AudioKit::kMemoryStreamDecode)
        return kMemFMODStream;
    if (type == AudioKit::kMemorySample)
        return kMemFMODSample;
    if (type == AudioKit::kMemoryEffect)
        return kMemFMODExtraDSP;
    return kMemFMOD;
}

// The kit calls these from any of its threads; the labelled allocator is thread-safe.
void* KitAllocate(unsigned size, unsigned type)
{
    return AllocateLabelled(size, 16, LabelForKitType(type), kAllocateOptionNone, "", 0);
}
void* KitReallocate(void* block, unsigned size, unsigned type)
{
    return ReallocateLabelled(block, size, 16, LabelForKitType(type), kAllocateOptionNone, "", 0);
}
void KitFree(void* block, unsigned type)
{
    FreeLabelled(block, LabelForKitType(type));
}

AudioKit::Result DeviceListChanged(AudioKit::System* system, int type, void*, void*)
{
    // Other system events are accepted without action. With no drivers left the current one is
    // kept, since there is nothing to switch to.
    if (type != AudioKit::kSystemCallbackDeviceListChanged)
        return AudioKit::kResultOK;
    int drivers = 0;
    AudioKit::Result result = system->GetNumDrivers(&drivers);
    if (result != AudioKit::kResultOK || drivers == 0)
        return result;
    result = system->SetDriver(0);
    if (result != AudioKit::kResultOK)
    {
        ErrorString(std::string("Default audio device was changed, but the audio system failed to initialize it (") +
                    KitErrorText(result) +
                    "). This may be because the audio device that Velto was started on and the device switched to "
                    "have different sampling rates or speaker configurations. To get sound back you can either "
                    "adjust the sampling rate on the new device (on Windows using the control panel, on Mac via the "
                    "Audio MIDI Setup application), switch back to the old device or restart Velto.");
    }
    return result;
}

/// The rolloff scale in force while the kit's update calls back; the
/// callback runs inside AudioManager::Update on the main thread.
float g_RolloffScale = 1.0f;

// The kit asks for a channel's gain at a distance, and the source that owns the channel answers
// with its own curve. A channel without a source gets 0.
float Rolloff(AudioKit::Channel channel, float distance)
{
    AudioSource* source = AudioSource::FromChannel(channel);
    return source != nullptr ? source->ComputeRolloff(distance, g_RolloffScale) : 0.0f;
}

// Removes every occurrence, keeps the order of the rest and does nothing for an absent item, so
// callers need not check membership first.
template <class T> void Unlist(std::vector<T*>& list, T* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Appends to the output without clearing it. The cast is unchecked, so classID must name T or a
// class derived from it.
template <class T> void FindAll(int classID, std::vector<T*>& out)
{
    std::vector<Object*> objects;
    Object::FindObjectsOfClass(classID, &objects, false);
    for (Object* object : objects)
        out.push_back(static_cast<T*>(object));
}
} // namespace

AudioManager* GetAudioManagerPtr()
{
    return static_cast<AudioManager*>(GetManagerPtrFromSlot(kAudioManagerSlot));
}

AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

AudioManager::~AudioManager()
{
    // Closing comes first because sources, filters, clips and groups are released while the system
    // object still exists.
    CloseAudioSystem();
    if (m_System != nullptr)
        m_System->Release();
    m_System = nullptr;
}

void AudioManager::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // The first successful load creates the system and records the speaker mode in effect, so the
    // reload below is then skipped. On a later load only a changed speaker mode costs a reload.
    if (!HasSystem())
    {
        InitAudioSystem();
        m_Paused = false;
        if (!HasSystem())
            return;
    }
    if (m_DefaultSpeakerMode != m_SpeakerModeInEffect)
    {
        ReloadAudioSystem();
        if (!HasSystem())
            return;
    }
    ApplyListenerVolumeAndSettings();
}

// Needs a ready system, since the groups are used without a check. Only the two UseVol groups take
// the volume; they are children of the IgnoreVol groups, so sources playing directly into the
// parents keep their level.
void AudioManager::ApplyListenerVolumeAndSettings()
{
    m_AppliedListenerVolume = m_Volume;
    m_FXUseVol->SetVolume(m_Volume);
    m_NoFXUseVol->SetVolume(m_Volume);
    m_System->Set3DSettings(m_DopplerFactor, 1.0f, m_RolloffScale);
    g_RolloffScale = m_RolloffScale;
}

bool AudioManager::CheckKitResult(AudioKit::Result result, const char* message)
{
    if (result == AudioKit::kResultOK)
        return true;
    // The text and code are kept for the getters as well as logged. A success returns earlier and
    // leaves the last failure in place.
    m_LastErrorText = KitErrorText(result);
    m_LastErrorCode = result;
    ErrorStringObject(std::string(message) + m_LastErrorText, GetInstanceID());
    return false;
}

ScriptExchangeArrays* AudioManager::GetScriptFilterArrays()
{
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the finished object. Only threads that find null take the lock, and they look again
    // under it because another may have made the arrays meanwhile.
    if (ScriptExchangeArrays* arrays = m_ScriptArrays.load(std::memory_order_acquire))
        return arrays;
    std::lock_guard<std::mutex> lock(m_ScriptArraysLock);
    if (ScriptExchangeArrays* arrays = m_ScriptArrays.load())
        return arrays;
    // These values stand when there is no system: 1024 frames in stereo make an array of 2048
    // samples.
    unsigned blockFrames = 1024;
    int blocks = 4;
    if (m_System != nullptr)
        m_System->GetDSPBufferSize(&blockFrames, &blocks);
    // The mixer hands filters stereo blocks of its length: that array is made now.
    ScriptExchangeArrays* arrays = new ScriptExchangeArrays(static_cast<size_t>(blockFrames) * 2);
    m_ScriptArrays.store(arrays, std::memory_order_release);
    return arrays;
}

// Returns false at the first step that fails, with m_SystemReady still unset, so HasSystem stays
// false. It serves both the first start and each reload, and takes its settings from the members.
bool AudioManager::InitAudioSystem()
{
    const std::string level = GetFirstCommandLineOptionValue("fmoddebuglevel");
    AudioKit::SetDebugLevel(level.empty() ? 0 : std::atoi(level.c_str()));
    // The system object survives CloseAudioSystem, so a reload skips this block. The memory
    // functions go in before the system is created, so that its own allocations pass through them.
    if (m_System == nullptr)
    {
        AudioKit::MemoryInitialize(&KitAllocate, &KitReallocate, &KitFree);
        if (!CheckKitResult(AudioKit::SystemCreate(&m_System), "FMOD failed to initialize ... "))
            return false;
    }
    AudioKit::SetThreadEndCallback(&DetachKitThreadFromScripting);
    int drivers = 0;
    if (!CheckKitResult(m_System->GetNumDrivers(&drivers), "FMOD failed to get number of drivers ... "))
        return false;
    // A machine without an audio device still gets a working system, with its output discarded.
    if (drivers == 0 &&
        !CheckKitResult(m_System->SetOutput(AudioKit::kOutputNoSound), "FMOD failed to initialize nosound device ... "))
        return false;
    int driver = 0;
    m_System->GetDriver(&driver);
    AudioKit::SpeakerMode driverMode = AudioKit::kSpeakerModeStereo;
    if (!CheckKitResult(m_System->GetDriverCaps(driver, &m_DriverCaps, nullptr, nullptr, &driverMode),
                        "FMOD failed to get driver capabilities ... "))
        return false;
    m_DriverSpeakerMode = driverMode;
    const int requested = m_DefaultSpeakerMode;
    // The request is capped at what the driver reports: 5 asked with a driver at 3 gives 3, while
    // 2 asked gives 2. A request of 7 goes through whatever the driver reports.
    const int mode = (requested == 7 || m_DriverSpeakerMode >= requested) ? requested : m_DriverSpeakerMode;
    // A refused mode is only a warning; the start fails only if stereo is refused too.
    if (m_System->SetSpeakerMode(static_cast<AudioKit::SpeakerMode>(mode)) != AudioKit::kResultOK)
    {
        WarningStringObject("FMOD could not set speaker mode to the one specified in the project settings. Falling "
                            "back to stereo.",
                            GetInstanceID());
        if (!CheckKitResult(m_System->SetSpeakerMode(AudioKit::kSpeakerModeStereo), "FMOD failed to set speaker mode ... "))
            return false;
    }
    const bool profile = HasCommandLineOption("fmodprofiler");
    AudioKit::DriverData session;
    session.sessionCategory = 1;
    session.forceSpeakerOutput = false;
    session.mixWithOthers = true;
    // A nonzero m_DSPBufferSize wins over a size a script set.
    if (m_DSPBufferSize != 0)
    {
        if (!CheckKitResult(m_System->SetDSPBufferSize(static_cast<unsigned>(m_DSPBufferSize), 4),
                            "FMOD failed to set DSP Buffer size ... "))
            return false;
    }
    else if (m_ScriptDSPBufferLength != 0 &&
             !CheckKitResult(m_System->SetDSPBufferSize(m_ScriptDSPBufferLength, m_ScriptDSPBufferCount),
                             "FMOD failed to set DSP Buffer size ... "))
        return false;
    // The current format is read first so that only the rate changes and the other values are
    // handed back as they were. A refusal is logged but does not stop the start.
    if (m_OutputRate != 0)
    {
        int rate = 0, outputs = 0, inputs = 0, resampler = 0, bits = 0;
        AudioKit::SoundFormat format = AudioKit::kFormatPCMFloat;
        m_System->GetSoftwareFormat(&rate, &format, &outputs, &inputs, &resampler, &bits);
        CheckKitResult(m_System->SetSoftwareFormat(m_OutputRate, format, outputs, inputs, resampler),
                       "FMOD failed to set the output sample rate ... ");
    }
    // Output, speaker mode, buffer size and sample format are all chosen before this call, which
    // opens the device with them.
    if (!CheckKitResult(m_System->Init(kChannelCount, profile ? static_cast<unsigned>(AudioKit::kInitProfile) : 0u, &session),
                        "FMOD failed to initialize ... "))
        return false;
    if (!CheckKitResult(m_System->SetStreamBufferSize(kStreamBufferBytes, AudioKit::kTimeUnitRawBytes),
                        "FMOD failed to initialize ... "))
        return false;
    // A playing source holds a channel at least: the lists never grow past
    // the channels, and growing them in a ride's frames was a heap call.
    m_Playing.reserve(kChannelCount);
    m_PausedSources.reserve(kChannelCount);
    if (!CheckKitResult(m_System->SetCallback(&DeviceListChanged), "FMOD failed to setup system callbacks ... "))
        return false;
    if (!CheckKitResult(m_System->Set3DRolloffCallback(&Rolloff), "FMOD failed to setup channel callbacks ... "))
        return false;
    const char* groupMessage = "FMOD failed to setup channel groups ... ";
    // The chain stops at the first failure. Each group has to exist before it is linked, and each
    // UseVol group hangs under its IgnoreVol group, so an effect on FX_IgnoreVol also processes
    // what plays into FX_UseVol.
    if (!CheckKitResult(m_System->GetMasterChannelGroup(&m_Master), groupMessage) ||
        !CheckKitResult(m_System->CreateChannelGroup("FX_IgnoreVol", &m_FXIgnoreVol), groupMessage) ||
        !CheckKitResult(m_System->CreateChannelGroup("FX_UseVol", &m_FXUseVol), groupMessage) ||
        !CheckKitResult(m_System->CreateChannelGroup("NoFX_IgnoreVol", &m_NoFXIgnoreVol), groupMessage) ||
        !CheckKitResult(m_System->CreateChannelGroup("NoFX_UseVol", &m_NoFXUseVol), groupMessage) ||
        !CheckKitResult(m_Master->AddGroup(m_FXIgnoreVol), groupMessage) ||
        !CheckKitResult(m_FXIgnoreVol->AddGroup(m_FXUseVol), groupMessage) ||
        !CheckKitResult(m_Master->AddGroup(m_NoFXIgnoreVol), groupMessage) ||
        !CheckKitResult(m_NoFXIgnoreVol->AddGroup(m_NoFXUseVol), groupMessage))
        return false;
    // Records the mode asked for, not the capped one. Later comparisons are made against the
    // request, so a driver that offers less does not cause a reload every time.
    m_SpeakerModeInEffect = m_DefaultSpeakerMode;
    m_SystemReady = true;
    return true;
}

// Takes everything apart from the users down to the system: sources, effects and reverbs, then
// groups, then the clips' sounds, then the system itself. Does nothing when the system is not
// ready, so a second call in a row is harmless. Listeners, zones and web clips stay registered,
// and a reload relies on the first two.
void AudioManager::CloseAudioSystem()
{
    if (m_System == nullptr || !m_SystemReady)
        return;
    std::vector<AudioSource*> sources;
    FindAll(ClassID(AudioSource), sources);
    for (AudioSource* source : sources)
        source->ShutDown();
    std::vector<AudioListener*> listeners;
    FindAll(ClassID(AudioListener), listeners);
    for (AudioListener* listener : listeners)
        listener->ShutDown();
    // Covers the filters on all objects, including those that have no listener.
    std::vector<AudioFilter*> filters;
    FindAll(ClassID(AudioFilter), filters);
    for (AudioFilter* filter : filters)
        filter->ReleaseUnit();
    std::vector<MonoBehaviour*> behaviours;
    FindAll(ClassID(MonoBehaviour), behaviours);
    for (MonoBehaviour* behaviour : behaviours)
        if (AudioCustomFilter* filter = behaviour->GetAudioCustomFilter())
            filter->ReleaseUnit();
    std::vector<AudioReverbZone*> zones;
    FindAll(ClassID(AudioReverbZone), zones);
    for (AudioReverbZone* zone : zones)
        zone->ReleaseReverb();
    m_FXIgnoreVol->Release();
    m_NoFXIgnoreVol->Release();
    m_FXUseVol->Release();
    m_NoFXUseVol->Release();
    m_FXIgnoreVol = m_NoFXIgnoreVol = m_FXUseVol = m_NoFXUseVol = nullptr;
    m_Master = nullptr;
    std::vector<AudioClip*> clips;
    FindAll(ClassID(AudioClip), clips);
    for (AudioClip* clip : clips)
        clip->ReleaseSound();
    // Closes the system but keeps the object, which InitAudioSystem starts again.
    m_System->Close();
    // No kit thread runs now, so no script holds an exchange array.
    delete m_ScriptArrays.exchange(nullptr);
    m_SystemReady = false;
    m_Playing.clear();
    m_PausedSources.clear();
    m_Scheduled.clear();
}

void AudioManager::ReloadAudioSystem()
{
    // Must come before closing, which empties m_Playing.
    RememberPlayingSources();
    CloseAudioSystem();
    std::vector<std::pair<AudioSource*, unsigned>> playing;
    // Swapping leaves the member empty, so if the start below fails no old source pointers wait
    // there for the next reload.
    playing.swap(m_PlayingBeforeReload);
    if (!InitAudioSystem())
        return;
    // Clips load their sounds before the sources wake, since the sources play them.
    std::vector<AudioClip*> clips;
    FindAll(ClassID(AudioClip), clips);
    for (AudioClip* clip : clips)
        clip->LoadSound();
    std::vector<MonoBehaviour*> behaviours;
    FindAll(ClassID(MonoBehaviour), behaviours);
    for (MonoBehaviour* behaviour : behaviours)
        if (AudioCustomFilter* filter = behaviour->GetAudioCustomFilter())
            if (AudioKit::Effect* unit = filter->GetUnit())
                unit->SetBypass(!behaviour->IsAddedToManager());
    std::vector<AudioSource*> sources;
    FindAll(ClassID(AudioSource), sources);
    for (AudioSource* source : sources)
        source->AwakeAfterLoad(kDefaultAwakeFromLoad);
    for (AudioListener* listener : WalkSnapshot<AudioListener>(m_Listeners))
        listener->AttachFilters();
    for (AudioReverbZone* zone : WalkSnapshot<AudioReverbZone>(m_Zones))
        zone->Activate();
    // The groups are new after the start, so volume and 3D settings have to be applied again.
    ApplyListenerVolumeAndSettings();
    // A source that waking has already started is left alone; the others get their saved position
    // before they play.
    for (const auto& [source, position] : playing)
        if (!source->IsPlaying())
        {
            source->SetTimeSamples(position);
            source->Play(0.0);
        }
}

void AudioManager::RememberPlayingSources()
{
    // Closing stops every source; those playing go on from where they were after the
    // reload, so a settings change does not silence the game.
    for (AudioSource* source : m_Playing)
        if (source->IsPlaying())
            m_PlayingBeforeReload.emplace_back(source, source->GetTimeSamples());
}

// The mode is stored even when it equals the one in effect; only a difference costs a reload.
void AudioManager::SetSpeakerMode(int mode)
{
    m_DefaultSpeakerMode = mode;
    if (mode != m_SpeakerModeInEffect)
        ReloadAudioSystem();
}

void AudioManager::SetOutputSampleRate(int rate)
{
    // Compares with the rate the kit reports now, not with the last request, so asking for the
    // current rate does not interrupt the sound.
    if (rate == GetOutputRate())
        return;
    m_OutputRate = rate;
    ReloadAudioSystem();
}

void AudioManager::SetDSPBufferSize(int length, int count)
{
    // A length of 32 becomes 64 and 8192 becomes 4096; the count is passed on as given.
    const int clamped = std::clamp(length, 64, 4096);
    if (m_System == nullptr)
        return;
    // The positions are saved here because the close below empties m_Playing. ReloadAudioSystem
    // calls both again, but then finds no playing source to add and nothing left to close, so the
    // saved list carries over unchanged.
    RememberPlayingSources();
    CloseAudioSystem();
    if (m_System->SetDSPBufferSize(static_cast<unsigned>(clamped), count) != AudioKit::kResultOK)
        ErrorStringObject("DSP ringbuffer of " + std::to_string(clamped) + " samples (x " + std::to_string(count) +
                              ") is invalid for this platform",
                          GetInstanceID());
    else
    {
        m_ScriptDSPBufferLength = static_cast<unsigned>(clamped);
        m_ScriptDSPBufferCount = count;
    }
    // Runs after a refusal too, since the system is closed by now. The script's previous size is
    // then still stored.
    ReloadAudioSystem();
}

bool AudioManager::GetDSPBufferSize(unsigned& length, int& count)
{
    // Cleared first, so a caller without a system reads zeros.
    length = 0;
    count = 0;
    return m_System != nullptr &&
           CheckKitResult(m_System->GetDSPBufferSize(&length, &count), "AudioSettings.GetDSPBufferSize failed: ");
}

bool AudioManager::CheckSamplesRead(int count, const char* call, int instanceID)
{
    // The limit itself is allowed: 8192 passes and 8193 is refused.
    if (count <= kMostSamplesRead)
        return true;
    ErrorStringObject(std::string(call) + ": " + std::to_string(count) + " samples asked, at most " +
                          std::to_string(kMostSamplesRead) + " can be read",
                      instanceID);
    return false;
}

void AudioManager::GetOutputData(float* out, int count, int channel)
{
    if (!CheckSamplesRead(count, "AudioListener.GetOutputData", 0))
        return;
    // Without a system the caller gets silence instead of old contents; a refused count returns
    // earlier and leaves the array untouched.
    std::fill(out, out + count, 0.0f);
    if (HasSystem())
        CheckKitResult(m_Master->GetWaveData(out, count, channel), "AudioListener.GetOutputData failed: ");
}

void AudioManager::GetSpectrumData(float* out, int count, int channel, int window)
{
    if (!CheckSamplesRead(count, "AudioListener.GetSpectrumData", 0))
        return;
    std::fill(out, out + count, 0.0f);
    if (HasSystem())
        CheckKitResult(m_Master->GetSpectrum(out, count, channel, window), "AudioListener.GetSpectrumData failed: ");
}

int AudioManager::GetOutputRate() const
{
    // Stands as the answer while there is no system.
    int rate = 44100;
    if (m_System != nullptr)
        m_System->GetSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    return rate;
}

// Takes paused stretches out of the kit's clock. At 48000 Hz, a pause at clock 96000 reads 2.0 s
// throughout; resuming at 144000 adds 48000 to the offset, so time goes on from 2.0 s.
double AudioManager::GetDSPTime() const
{
    if (!HasSystem())
        return 0.0;
    uint64_t clock = m_ClockAtPause;
    if (!m_Paused)
        m_System->GetDSPClock(&clock);
    return static_cast<double>(clock - m_PauseOffset) / GetOutputRate();
}

void AudioManager::SetPause(bool paused)
{
    // A repeated pause must not get further, as it would overwrite the clock at which the first
    // one began.
    if (paused == m_Paused)
        return;
    if (paused)
    {
        m_Paused = true;
        if (HasSystem())
            m_System->GetDSPClock(&m_ClockAtPause);
        // Walks a snapshot because moving a source to the paused list edits m_Playing.
        for (AudioSource* source : WalkSnapshot<AudioSource>(m_Playing))
        {
            if (source->IsPlaying())
            {
                source->PauseForListener();
                MoveSourceToList(source, true);
            }
            source->SetOneShotsPaused(true);
        }
        return;
    }
    m_Paused = false;
    // Starting from the pause clock makes the paused length 0 when there is no system to ask.
    uint64_t now = m_ClockAtPause;
    if (HasSystem())
        m_System->GetDSPClock(&now);
    const uint64_t pausedFor = now - m_ClockAtPause;
    m_PauseOffset += pausedFor;
    // Walks a copy, so a resumed source may change the paused list during the loop.
    for (AudioSource* source : std::vector<AudioSource*>(m_PausedSources))
    {
        source->ResumeAfterListenerPause(pausedFor);
    }
    for (AudioSource* source : m_Playing)
        source->SetOneShotsPaused(false);
}

void AudioManager::ScheduleSource(AudioSource* source, double start)
{
    // A source is queued once, and the latest start time replaces an earlier one. Nothing starts
    // here; the next Update handles the queue.
    Unlist(m_Scheduled, source);
    source->m_ScheduledStart = start;
    m_Scheduled.push_back(source);
}

// Leaving both lists before joining one keeps a source in a single list, with a single entry.
void AudioManager::MoveSourceToList(AudioSource* source, bool paused)
{
    Unlist(m_Playing, source);
    Unlist(m_PausedSources, source);
    (paused ? m_PausedSources : m_Playing).push_back(source);
}

void AudioManager::RemoveSource(AudioSource* source)
{
    Unlist(m_Playing, source);
    Unlist(m_PausedSources, source);
    Unlist(m_Scheduled, source);
}

// Adding a listener again moves it to the back, which can change which one GetAudioListener
// returns.
void AudioManager::AddAudioListener(AudioListener* listener)
{
    Unlist(m_Listeners, listener);
    m_Listeners.push_back(listener);
}

void AudioManager::RemoveAudioListener(AudioListener* listener)
{
    Unlist(m_Listeners, listener);
}

void AudioManager::AddWebClip(AudioClip* clip)
{
    Unlist(m_WebClips, clip);
    m_WebClips.push_back(clip);
}

void AudioManager::RemoveWebClip(AudioClip* clip)
{
    Unlist(m_WebClips, clip);
}

void AudioManager::AddReverbZone(AudioReverbZone* zone)
{
    Unlist(m_Zones, zone);
    m_Zones.push_back(zone);
}

void AudioManager::RemoveReverbZone(AudioReverbZone* zone)
{
    Unlist(m_Zones, zone);
}

AudioListener* AudioManager::GetAudioListener() const
{
    return m_Listeners.empty() ? nullptr : m_Listeners.front();
}

void AudioManager::UpdateListenerAttributes(const AudioKit::Vector& position, const AudioKit::Vector& velocity,
                                            const AudioKit::Vector& up, const AudioKit::Vector& forward)
{
    // The kit call takes forward before up, the reverse of this method's parameters.
    if (HasSystem())
        m_System->Set3DListenerAttributes(0, &position, &velocity, &forward, &up);
}

// The walk starts at the object itself and stops at the first rigid body found, so a listener on a
// camera under a moving body follows the fixed step.
int AudioManager::ResolveVelocityUpdateMode(GameObject& gameObject)
{
    for (Transform* transform = gameObject.QueryComponent<Transform>(); transform != nullptr;
         transform = transform->GetParent())
    {
        GameObject* owner = transform->GetGameObjectPtr();
        if (owner != nullptr && owner->FindComponentDerivedFrom(ClassID_Rigidbody) != nullptr)
            return 1;
    }
    return 2;
}

// Failures are not logged here: the text and code are only stored, and the caller decides what to
// report from the null result.
AudioKit::Sound* AudioManager::CreateSound(const void* nameOrData, const AudioKit::CreateSoundInfo& info, unsigned mode)
{
    if (!HasSystem())
        return nullptr;
    // A copy, because the suggested type may change twice: an MPEG stream is first tried as an
    // audio queue, and an unsupported format is tried once more as MPEG.
    AudioKit::CreateSoundInfo made = info;
    if ((mode & AudioKit::kModeCreateStream) && made.suggestedType == AudioKit::kTypeMPEG)
        made.suggestedType = AudioKit::kTypeAudioQueue;
    AudioKit::Sound* sound = nullptr;
    AudioKit::Result result = m_System->CreateSound(nameOrData, mode, &made, &sound);
    if (result == AudioKit::kResultUnsupportedFormat)
    {
        made.suggestedType = AudioKit::kTypeMPEG;
        result = m_System->CreateSound(nameOrData, mode, &made, &sound);
    }
    if (result != AudioKit::kResultOK)
    {
        m_LastErrorText = KitErrorText(result);
        m_LastErrorCode = result;
        return nullptr;
    }
    sound->SetMode(AudioKit::kModeLoopOff);
    return sound;
}

// Null while the system is closed, as the groups exist only between a successful start and the
// next close.
AudioKit::ChannelGroup* AudioManager::GetChannelGroup(bool bypassListenerEffects, bool ignoreListenerVolume) const
{
    if (bypassListenerEffects)
        return ignoreListenerVolume ? m_NoFXIgnoreVol : m_NoFXUseVol;
    return ignoreListenerVolume ? m_FXIgnoreVol : m_FXUseVol;
}

void AudioManager::SetListenerVolume(float volume)
{
    // Without a system the call has no effect, and the applied volume keeps its old value.
    if (!HasSystem())
        return;
    m_FXUseVol->SetVolume(volume);
    m_NoFXUseVol->SetVolume(volume);
    m_AppliedListenerVolume = volume;
}

void AudioManager::Update()
{
    // Downloads are pumped before the system check, so they advance even without sound.
    for (AudioClip* clip : m_WebClips)
        clip->PumpDownload();
    if (!HasSystem())
        return;
    uint64_t clock = 0;
    // One clock reading serves the whole queue, so sources given the same delay start on the same
    // sample.
    m_System->GetDSPClock(&clock);
    const double rate = GetOutputRate();
    for (AudioSource* source : m_Scheduled)
    {
        const double start = source->m_ScheduledStart;
        if (start == 0.0)
            continue;
        // With a rate of 48000 and an offset of 48000, a start of 3.0 s becomes clock 192000, the
        // offset turning script time back into kit time. A start of -0.5 means 24000 samples after
        // the current clock. Zero was skipped above and sets no start clock.
        const uint64_t at = start > 0.0 ? static_cast<uint64_t>(start * rate) + m_PauseOffset
                                        : clock + static_cast<uint64_t>(-start * rate);
        source->SetScheduledStartClock(at);
    }
    // A second loop, so every start clock is set before the first channel is released.
    for (AudioSource* source : m_Scheduled)
    {
        // The source's own pause always holds; the listener's pause holds unless the source
        // ignores it.
        const bool paused = source->IsPausedFlag() || (m_Paused && !source->GetIgnoreListenerPause());
        source->SetMainChannelPaused(paused);
        MoveSourceToList(source, paused);
    }
    m_Scheduled.clear();
    {
        ChannelBatch batch(*m_System);
        // Listeners go first, so the sources update against this frame's ear. The snapshots let an
        // update add or remove entries in the lists.
        for (AudioListener* listener : WalkSnapshot<AudioListener>(m_Listeners))
            listener->Update();
        for (AudioSource* source : WalkSnapshot<AudioSource>(m_Playing))
            source->Update();
    }
    for (AudioReverbZone* zone : WalkSnapshot<AudioReverbZone>(m_Zones))
        zone->Update();
    // Set just before the kit's update, because the rolloff callback reads it during that call.
    g_RolloffScale = m_RolloffScale;
    m_System->Update();
}

void AudioManager::FixedUpdate()
{
    if (!HasSystem())
        return;
    // The batch lasts to the end of the method and so covers both loops.
    ChannelBatch batch(*m_System);
    for (AudioListener* listener : WalkSnapshot<AudioListener>(m_Listeners))
        listener->FixedUpdate();
    for (AudioSource* source : WalkSnapshot<AudioSource>(m_Playing))
        source->FixedUpdate();
}
