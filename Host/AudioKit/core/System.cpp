/*
 * Holds the life of an audio system: its settings, its start and shutdown, the objects made from
 * it and the pool of voices that play them. Settings that shape the mix are refused once Init has
 * run; Init then builds voices, master group, stream thread and output, and Close takes them down
 * again. Created sounds, effects, reverbs and groups go into lists that Close deletes from, so the
 * system owns them as long as they are listed. Callers get channels as handles rather than
 * pointers, which lets FindVoice turn down one whose voice has since been freed. The lists and the
 * voices are shared with the mixer and change under mixLock, which the voice helpers expect their
 * caller to hold.
 */
#include "Host/AudioKit/core/KitInternal.h"

#include <algorithm>
#include <cstring>

namespace AudioKit
{
namespace
{
// Guards g_Options and g_CapturePath together, since the first points into the second.
std::mutex g_OptionsLock;
OutputOptions g_Options;
std::string g_CapturePath;
// Atomic, so a thread that is ending can read it without the options lock.
std::atomic<ThreadEndCallback> g_ThreadEnd{nullptr};

using Lock = std::lock_guard<std::recursive_mutex>;
} // namespace

// Copies the path text, so the caller's string need not outlive the call. The own copy is set
// before its pointer is taken, and an empty path is stored as null. The pointer in a copy from
// GetOutputOptions refers to this text and holds until the next call here.
void SetOutputOptions(const OutputOptions& options)
{
    std::lock_guard<std::mutex> lock(g_OptionsLock);
    g_Options = options;
    g_CapturePath = options.captureWavPath != nullptr ? options.captureWavPath : "";
    g_Options.captureWavPath = g_CapturePath.empty() ? nullptr : g_CapturePath.c_str();
}

OutputOptions GetOutputOptions()
{
    std::lock_guard<std::mutex> lock(g_OptionsLock);
    return g_Options;
}

void SetThreadEndCallback(ThreadEndCallback callback)
{
    g_ThreadEnd.store(callback);
}

void RunThreadEndCallback()
{
    // Loaded once into a local, so the pointer tested is the one called even if another thread
    // changes it in between.
    if (ThreadEndCallback callback = g_ThreadEnd.load())
        callback();
}

// The downcast holds because SystemCreate makes the object as a SystemImpl.
SystemImpl* ImplOf(System* system)
{
    return static_cast<SystemImpl*>(system);
}

SystemImpl::SystemImpl() = default;

SystemImpl::~SystemImpl() = default;

Result SystemCreate(System** system)
{
    if (system == nullptr)
        return kResultInvalidParameter;
    *system = new SystemImpl();
    return kResultOK;
}

Result System::Release()
{
    // The object lists hold plain pointers, so Close has to delete what they refer to before the
    // system itself goes.
    Close();
    delete ImplOf(this);
    return kResultOK;
}

// Returns the system to its state before Init but keeps settings such as rate and block size, so
// it can be started again. A system that is not running gives kResultOK, which lets Release call
// this without checking.
Result System::Close()
{
    SystemImpl& s = *ImplOf(this);
    if (!s.initialized)
        return kResultOK;
    // Output and stream thread go first because they work on the sounds deleted below. The lock is
    // not yet held, so a thread that still needs it can finish; resetting streams joins its
    // thread.
    if (s.output)
        s.output->Stop();
    s.output.reset();
    s.streams.reset();
    Lock lock(s.mixLock);
    for (SoundImpl* sound : s.sounds)
        delete sound;
    for (EffectImpl* effect : s.effects)
        delete effect;
    for (ReverbImpl* reverb : s.reverbs)
        delete reverb;
    for (GroupImpl* group : s.groups)
        delete group;
    s.sounds.clear();
    s.effects.clear();
    s.reverbs.clear();
    s.groups.clear();
    // The master is in the groups list and was deleted with the others, so here its pointer is
    // just cleared.
    s.master = nullptr;
    s.voices.clear();
    s.voiceLast.reset();
    s.recordings.clear();
    s.clock = 0;
    s.initialized = false;
    return kResultOK;
}

// reportNoDrivers outranks the other options. On the SDL path at least one driver is reported even
// if SDL finds none, as Init can fall back to the virtual clock.
Result System::GetNumDrivers(int* count)
{
    if (count == nullptr)
        return kResultInvalidParameter;
    const OutputOptions options = GetOutputOptions();
    if (options.reportNoDrivers)
        *count = 0;
    else if (options.forceSDL || !options.headless)
        *count = std::max(1, CountSDLDrivers());
    else
        *count = 1;
    return kResultOK;
}

Result System::GetDriver(int* driver)
{
    if (driver == nullptr)
        return kResultInvalidParameter;
    *driver = ImplOf(this)->driver;
    return kResultOK;
}

Result System::GetDriverCaps(int driver, unsigned* caps, int* minFrequency, int* maxFrequency, SpeakerMode* mode)
{
    int count = 0;
    GetNumDrivers(&count);
    // With no drivers reported, id 0 still passes, so the default choice stays usable. SetDriver
    // applies the same rule.
    if (driver < 0 || driver >= std::max(count, 1))
        return kResultInvalidParameter;
    if (caps != nullptr)
        *caps = 0;
    if (minFrequency != nullptr)
        *minFrequency = 8000;
    if (maxFrequency != nullptr)
        *maxFrequency = 192000;
    if (mode != nullptr)
        *mode = kSpeakerModeStereo;
    return kResultOK;
}

Result System::SetDriver(int driver)
{
    int count = 0;
    GetNumDrivers(&count);
    if (driver < 0 || driver >= std::max(count, 1))
        return kResultInvalidParameter;
    ImplOf(this)->driver = driver;
    return kResultOK;
}

// The choice is just stored here; Init acts on it, which is why a running system refuses it.
Result System::SetOutput(OutputType output)
{
    SystemImpl& s = *ImplOf(this);
    if (s.initialized)
        return kResultInitialized;
    if (output != kOutputAuto && output != kOutputNoSound && output != kOutputVirtualClock && output != kOutputSDL)
        return kResultInvalidParameter;
    s.outputType = output;
    return kResultOK;
}

Result System::GetOutput(OutputType* output)
{
    if (output == nullptr)
        return kResultInvalidParameter;
    *output = ImplOf(this)->outputType;
    return kResultOK;
}

Result System::SetSpeakerMode(SpeakerMode mode)
{
    SystemImpl& s = *ImplOf(this);
    if (s.initialized)
        return kResultInitialized;
    if (mode != kSpeakerModeMono && mode != kSpeakerModeStereo && mode != kSpeakerMode7Point1)
        return kResultInvalidParameter;
    s.speakerMode = mode;
    return kResultOK;
}

Result System::GetSpeakerMode(SpeakerMode* mode)
{
    if (mode == nullptr)
        return kResultInvalidParameter;
    *mode = ImplOf(this)->speakerMode;
    return kResultOK;
}

// The format test relies on the formats being numbered in a row from kFormatPCM8 to
// kFormatPCMFloat. An outputChannels of 0 is allowed and means that the speaker mode decides.
// Nothing is stored unless all values pass.
Result System::SetSoftwareFormat(int rate, SoundFormat format, int outputChannels, int maxInputChannels, int)
{
    SystemImpl& s = *ImplOf(this);
    if (s.initialized)
        return kResultInitialized;
    if (rate < 8000 || rate > 192000 || format < kFormatPCM8 || format > kFormatPCMFloat || outputChannels < 0 ||
        outputChannels > 8 || maxInputChannels < 1 || maxInputChannels > 8)
        return kResultInvalidParameter;
    s.rate = rate;
    s.outputFormat = format;
    s.outputChannels = outputChannels;
    s.maxInputChannels = maxInputChannels;
    return kResultOK;
}

Result System::GetSoftwareFormat(int* rate, SoundFormat* format, int* outputChannels, int* maxInputChannels,
                                 int* resampler, int* bits)
{
    SystemImpl& s = *ImplOf(this);
    if (rate != nullptr)
        *rate = s.rate;
    if (format != nullptr)
        *format = s.outputFormat;
    // An explicit channel count wins; otherwise mono gives 1, 7.1 gives 8 and stereo gives 2.
    if (outputChannels != nullptr)
        *outputChannels = s.outputChannels != 0 ? s.outputChannels
                          : s.speakerMode == kSpeakerModeMono ? 1
                          : s.speakerMode == kSpeakerMode7Point1 ? 8
                                                                  : 2;
    if (maxInputChannels != nullptr)
        *maxInputChannels = s.maxInputChannels;
    if (resampler != nullptr)
        *resampler = 1;
    // The product relies on the integer formats being numbered by their size in bytes; float
    // stands outside that scheme and is given directly.
    if (bits != nullptr)
        *bits = s.outputFormat == kFormatPCMFloat ? 32 : s.outputFormat * 8;
    return kResultOK;
}

Result System::SetDSPBufferSize(unsigned length, int count)
{
    SystemImpl& s = *ImplOf(this);
    if (s.initialized)
        return kResultInitialized;
    // Values out of range leave the earlier block size and count in place.
    if (length < 64 || length > kMaxBlockFrames || count < 2 || count > 16)
        return kResultInvalidParameter;
    s.blockFrames = length;
    s.blockCount = count;
    return kResultOK;
}

Result System::GetDSPBufferSize(unsigned* length, int* count)
{
    SystemImpl& s = *ImplOf(this);
    if (length != nullptr)
        *length = s.blockFrames;
    if (count != nullptr)
        *count = s.blockCount;
    return kResultOK;
}

// Builds what mixing needs before it starts the output: voices and buffers, then the master group,
// then the stream thread. An output may ask for blocks as soon as it starts, so a new part that
// the mixer reads belongs ahead of that point.
Result System::Init(int maxChannels, unsigned flags, const DriverData* driverData)
{
    SystemImpl& s = *ImplOf(this);
    if (s.initialized)
        return kResultInitialized;
    // The upper limit stays below 4096, the number of slots that the 12-bit index in a channel
    // handle can name.
    if (maxChannels < 1 || maxChannels > 4000)
        return kResultInvalidParameter;
    s.initFlags = flags;
    if (driverData != nullptr)
        s.driverData = *driverData;
    {
        Lock lock(s.mixLock);
        s.voices.clear();
        s.voices.resize(maxChannels);
        // One block holder per voice; its memory is reserved when the slot is first played, in
        // ReserveLastBlock.
        s.voiceLast = std::make_unique<KitArray<float>[]>(static_cast<size_t>(maxChannels));
        if (!s.voiceScratch.Allocate(s.BlockSamples(), kMemoryGeneral) ||
            !s.masterOut.Allocate(s.BlockSamples(), kMemoryGeneral))
            return kResultMemory;
        GroupImpl* master = new GroupImpl();
        master->system = &s;
        master->name = "master";
        master->isMaster = true;
        if (!master->bus.Allocate(s.BlockSamples(), kMemoryGeneral) ||
            !master->last.Allocate(s.BlockSamples(), kMemoryGeneral))
        {
            // The master is not in the groups list yet, so Close would not find it and it has to
            // be deleted here.
            delete master;
            return kResultMemory;
        }
        s.master = master;
        s.groups.push_back(master);
        s.clock = 0;
    }
    s.streams = std::make_unique<StreamThread>();
    const OutputOptions options = GetOutputOptions();
    OutputType type = s.outputType;
    // Auto means SDL unless the options ask for headless; forceSDL overrides headless.
    if (type == kOutputAuto)
        type = (options.forceSDL || !options.headless) ? kOutputSDL : kOutputVirtualClock;
    // Set before the output starts, because Close does nothing on a system that is not initialized
    // and the failure path below depends on it.
    s.initialized = true;
    if (type == kOutputSDL)
    {
        std::string error;
        s.output = MakeSDLOutput(s, error);
        // No device: the mix still runs, paced by the run loop, as it does headless.
        if (s.output && s.output->Start() != kResultOK)
            s.output.reset();
    }
    // Reached for the virtual clock, for kOutputNoSound and when SDL could not be started.
    if (!s.output)
    {
        s.output = MakeVirtualClockOutput(s);
        const Result started = s.output->Start();
        if (started != kResultOK)
        {
            Close();
            return started;
        }
    }
    return kResultOK;
}

Result System::SetStreamBufferSize(unsigned size, TimeUnit unit)
{
    if (size == 0 || (unit != kTimeUnitRawBytes && unit != kTimeUnitPCMBytes && unit != kTimeUnitMS &&
                      unit != kTimeUnitPCM))
        return kResultInvalidParameter;
    ImplOf(this)->streamBufferBytes = size;
    return kResultOK;
}

Result System::SetTrackerLengthLimit(unsigned seconds)
{
    if (seconds == 0)
        return kResultInvalidParameter;
    ImplOf(this)->trackerSeconds = seconds;
    return kResultOK;
}

Result System::SetCallback(SystemCallback callback)
{
    ImplOf(this)->callback = callback;
    return kResultOK;
}

Result System::Set3DRolloffCallback(RolloffCallback callback)
{
    ImplOf(this)->rolloff = callback;
    return kResultOK;
}

Result System::GetMasterChannelGroup(ChannelGroup** group)
{
    SystemImpl& s = *ImplOf(this);
    if (group == nullptr)
        return kResultInvalidParameter;
    if (!s.initialized)
        return kResultNotInitialized;
    *group = s.master;
    return kResultOK;
}

Result System::CreateChannelGroup(const char* name, ChannelGroup** group)
{
    SystemImpl& s = *ImplOf(this);
    if (group == nullptr)
        return kResultInvalidParameter;
    if (!s.initialized)
        return kResultNotInitialized;
    GroupImpl* made = new GroupImpl();
    made->system = &s;
    made->name = name != nullptr ? name : "";
    // The group is complete before it is listed, so the mixer cannot meet one without buffers, and
    // a failure needs no more than the delete.
    if (!made->bus.Allocate(s.BlockSamples(), kMemoryGeneral) ||
        !made->last.Allocate(s.BlockSamples(), kMemoryGeneral))
    {
        delete made;
        return kResultMemory;
    }
    Lock lock(s.mixLock);
    // New groups play into the master, as a fresh group in the kit always does.
    made->parent = s.master;
    // The link is kept on both sides, parent and children, and DetachGroup undoes both. The groups
    // list is separate: it is what Close deletes from.
    s.master->children.push_back(made);
    s.groups.push_back(made);
    *group = made;
    return kResultOK;
}

// Loads the sound without holding mixLock and lists it after success. On failure the unique_ptr
// frees the half-made sound and the caller's pointer stays null.
Result System::CreateSound(const void* nameOrData, unsigned mode, const CreateSoundInfo* info, Sound** sound)
{
    SystemImpl& s = *ImplOf(this);
    if (sound == nullptr)
        return kResultInvalidParameter;
    *sound = nullptr;
    if (!s.initialized)
        return kResultNotInitialized;
    auto made = std::make_unique<SoundImpl>();
    made->system = &s;
    const Result result = LoadSound(s, *made, nameOrData, mode, info);
    if (result != kResultOK)
        return result;
    Lock lock(s.mixLock);
    // Listed while the unique_ptr still owns it, so the sound is freed if the list cannot grow;
    // ownership passes on the next line.
    s.sounds.push_back(made.get());
    *sound = made.release();
    return kResultOK;
}

// Decodes and reserves first, then claims a voice under the lock and copies the sound's frequency
// and mode into it. The channel given back is a handle to that voice.
Result System::PlaySound(Sound* sound, bool paused, Channel* channel)
{
    SystemImpl& s = *ImplOf(this);
    if (channel == nullptr || sound == nullptr)
        return kResultInvalidParameter;
    if (!s.initialized)
        return kResultNotInitialized;
    SoundImpl* impl = ImplOf(sound);
    // Outside the mix lock: the mixer never reads a sound without a voice.
    if (const Result decoded = DecodePendingSample(*impl); decoded != kResultOK)
        return decoded;
    if (const Result reserved = ReserveStreamWindow(*impl); reserved != kResultOK)
        return reserved;
    Lock lock(s.mixLock);
    if (impl->IsStream())
    {
        // A stream has one read position: playing it again takes it from its channel.
        if (Voice* old = s.FindVoice(impl->streamChannel))
            s.FreeVoice(*old);
        // The window is emptied and the decoder rewound together, so that frame 0 of the window is
        // again frame 0 of the decoder.
        impl->window.start = 0;
        impl->window.count = 0;
        impl->window.ended = false;
        impl->window.loopBase = 0;
        impl->decoder->SeekFrame(0);
    }
    const size_t index = s.AllocateVoice();
    // The slot is not marked in use until its memory is there, so a failure leaves it free.
    if (!s.ReserveLastBlock(index))
        return kResultMemory;
    Voice& voice = s.voices[index];
    voice.inUse = true;
    // A rising number, so a lower one means an older voice; AllocateVoice uses it to choose
    // between equal priorities.
    voice.order = ++s.playOrder;
    voice.sound = impl;
    voice.group = s.master;
    voice.paused = paused;
    voice.frequency = static_cast<float>(impl->frequency);
    voice.mode = impl->mode & (kMode2D | kMode3D | kModeLoopOff | kModeLoopNormal);
    // A voice needs one flag from each pair. A sound with just kMode3D set plays as kMode3D with
    // kModeLoopOff.
    if ((voice.mode & (kMode2D | kMode3D)) == 0)
        voice.mode |= kMode2D;
    if ((voice.mode & (kModeLoopOff | kModeLoopNormal)) == 0)
        voice.mode |= kModeLoopOff;
    // Remembered so that the next PlaySound can find and free this voice.
    if (impl->IsStream())
        impl->streamChannel = s.HandleOf(index);
    *channel = Channel(&s, s.HandleOf(index));
    return kResultOK;
}

Result System::PlayEffect(Effect* effect, bool paused, Channel* channel)
{
    SystemImpl& s = *ImplOf(this);
    if (channel == nullptr || effect == nullptr)
        return kResultInvalidParameter;
    if (!s.initialized)
        return kResultNotInitialized;
    EffectImpl* impl = ImplOf(effect);
    Lock lock(s.mixLock);
    // Allocated at the first play and kept, so playing the effect again needs no new memory.
    if (!impl->scratch.Data() && !impl->scratch.Allocate(s.BlockSamples(), kMemoryEffect))
        return kResultMemory;
    // An effect that sits in a chain is taken out before it gets a voice of its own, so it does
    // not run in both places.
    s.DetachEffect(impl);
    const size_t index = s.AllocateVoice();
    if (!s.ReserveLastBlock(index))
        return kResultMemory;
    Voice& voice = s.voices[index];
    voice.inUse = true;
    voice.order = ++s.playOrder;
    voice.effect = impl;
    voice.group = s.master;
    voice.paused = paused;
    // An effect has no frequency of its own to start from, so its voice begins at the mix rate.
    voice.frequency = static_cast<float>(s.rate);
    voice.mode = kMode2D | kModeLoopOff;
    *channel = Channel(&s, s.HandleOf(index));
    return kResultOK;
}

Result System::CreateEffectByType(EffectType type, Effect** effect)
{
    SystemImpl& s = *ImplOf(this);
    if (effect == nullptr)
        return kResultInvalidParameter;
    if (!s.initialized)
        return kResultNotInitialized;
    const int count = EffectParameterCount(type);
    // A type with no parameters cannot be created through this call.
    if (count == 0)
        return kResultInvalidParameter;
    auto made = std::make_unique<EffectImpl>();
    made->system = &s;
    made->type = type;
    made->parameterCount = count;
    // The parameters start at their defaults and reach the processor after Prepare has succeeded.
    for (int i = 0; i < count; ++i)
        made->parameters[i] = EffectParameterRangeOf(type, i).defaultValue;
    made->processor = MakeEffectProcessor(type);
    if (!made->processor || !made->processor->Prepare(s.rate))
        return kResultMemory;
    made->processor->SetParameters(made->parameters);
    // The address stays good after release(), which hands over ownership without moving the
    // object.
    made->state.instance = made.get();
    Lock lock(s.mixLock);
    s.effects.push_back(made.get());
    *effect = made.release();
    return kResultOK;
}

Result System::CreateEffect(const EffectDescription* description, Effect** effect)
{
    SystemImpl& s = *ImplOf(this);
    if (effect == nullptr || description == nullptr)
        return kResultInvalidParameter;
    if (!s.initialized)
        return kResultNotInitialized;
    // A user effect gets the caller's read function where the built-in types get a processor. Its
    // user data is stored twice, once on the effect and once in the state as pluginData.
    auto made = std::make_unique<EffectImpl>();
    made->system = &s;
    made->type = kEffectUser;
    made->read = description->read;
    made->userData = description->userData;
    made->state.instance = made.get();
    made->state.pluginData = description->userData;
    Lock lock(s.mixLock);
    s.effects.push_back(made.get());
    *effect = made.release();
    return kResultOK;
}

Result System::CreateReverb(Reverb** reverb)
{
    SystemImpl& s = *ImplOf(this);
    if (reverb == nullptr)
        return kResultInvalidParameter;
    if (!s.initialized)
        return kResultNotInitialized;
    auto made = std::make_unique<ReverbImpl>();
    made->system = &s;
    made->processor = MakeSfxReverb(true);
    if (!made->processor || !made->processor->Prepare(s.rate) ||
        !made->send.Allocate(s.BlockSamples(), kMemoryEffect))
        return kResultMemory;
    // Zeroed first, so an entry that the conversion leaves alone reaches the processor as 0.
    float values[kMaxEffectParameters] = {};
    SfxReverbParametersFromProperties(made->properties, values);
    made->processor->SetParameters(values);
    Lock lock(s.mixLock);
    s.reverbs.push_back(made.get());
    *reverb = made.release();
    return kResultOK;
}

Result System::Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    SystemImpl& s = *ImplOf(this);
    // The three scales change under one lock, so Evaluate3D, which Update runs under the same
    // lock, does not see a mix of old and new.
    Lock lock(s.mixLock);
    s.dopplerScale = dopplerScale;
    s.distanceFactor = distanceFactor;
    s.rolloffScale = rolloffScale;
    return kResultOK;
}

Result System::Set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                       const Vector* forward, const Vector* up)
{
    SystemImpl& s = *ImplOf(this);
    // There is a single listener, number 0. Null vectors leave the stored values as they are, so a
    // caller can update the position alone.
    if (listener != 0)
        return kResultInvalidParameter;
    Lock lock(s.mixLock);
    if (position != nullptr)
        s.listenerPosition = *position;
    if (velocity != nullptr)
        s.listenerVelocity = *velocity;
    if (forward != nullptr)
        s.listenerForward = *forward;
    if (up != nullptr)
        s.listenerUp = *up;
    return kResultOK;
}

Result System::GetDSPClock(uint64_t* clock)
{
    if (clock == nullptr)
        return kResultInvalidParameter;
    *clock = ImplOf(this)->clock.load();
    return kResultOK;
}

// Meant to be called regularly while the system runs: 3D changes take effect here and ended
// recordings let go of their device.
Result System::Update()
{
    SystemImpl& s = *ImplOf(this);
    if (!s.initialized)
        return kResultNotInitialized;
    {
        Lock lock(s.mixLock);
        s.Evaluate3D();
        // A microphone whose recording has ended is closed here, off the mixer thread.
        for (Recording& recording : s.recordings)
            if (recording.sound == nullptr)
                recording.capture.reset();
    }
    // Done after mixLock is released, so a slow callback does not hold up the mixer.
    if (s.output && s.output->TakeDeviceChange() && s.callback != nullptr)
        s.callback(this, kSystemCallbackDeviceListChanged, nullptr, nullptr);
    return kResultOK;
}

// --- voices -----------------------------------------------------------------

Voice* SystemImpl::FindVoice(uint32_t handle)
{
    // A handle holds the slot index in its low 12 bits and the slot's generation above them:
    // 0x5003 is slot 3, generation 5. Once that slot has moved on to generation 6, the old handle
    // finds nothing.
    const size_t index = handle & 0xfff;
    if (index >= voices.size())
        return nullptr;
    Voice& voice = voices[index];
    if (!voice.inUse || (handle >> 12) != (voice.generation & 0xfffff))
        return nullptr;
    return &voice;
}

// Returns a cleared slot: the first free one or, if none is free, one taken from a playing voice.
// It relies on Init having made at least one voice, and leaves it to the caller to set inUse.
size_t SystemImpl::AllocateVoice()
{
    size_t chosen = voices.size();
    for (size_t i = 0; i < voices.size(); ++i)
        if (!voices[i].inUse)
        {
            chosen = i;
            break;
        }
    if (chosen == voices.size())
    {
        // Steal the least important: the highest priority number, then the oldest.
        chosen = 0;
        for (size_t i = 1; i < voices.size(); ++i)
        {
            const Voice& a = voices[i];
            const Voice& b = voices[chosen];
            // With priority 128 order 7, priority 200 order 9 and priority 200 order 4, the third
            // is taken.
            if (a.priority > b.priority || (a.priority == b.priority && a.order < b.order))
                chosen = i;
        }
        FreeVoice(voices[chosen]);
    }
    Voice& voice = voices[chosen];
    // The generation outlives the reset; otherwise handles from earlier plays could match the slot
    // again.
    const uint32_t generation = voice.generation;
    voice = Voice();
    voice.generation = generation;
    return chosen;
}

// The block stays with the slot when its voice ends, so a slot that has played before needs no
// allocation.
bool SystemImpl::ReserveLastBlock(size_t index)
{
    KitArray<float>& last = voiceLast[index];
    return last.Data() != nullptr || last.Allocate(BlockSamples(), kMemoryGeneral);
}

void SystemImpl::FreeVoice(Voice& voice)
{
    // The stream's channel is cleared just if it still names this voice. The comparison has to
    // come before the generation changes below, since the handle is built from it.
    if (voice.sound != nullptr && voice.sound->IsStream() &&
        voice.sound->streamChannel == HandleOf(static_cast<size_t>(&voice - voices.data())))
        voice.sound->streamChannel = 0;
    voice.inUse = false;
    voice.sound = nullptr;
    voice.effect = nullptr;
    // Moving the generation on is what makes existing handles stale. It wraps within 20 bits and
    // skips 0, so 0xfffff is followed by 1 and a freed slot 0 does not get handle 0, which
    // streamChannel uses for no channel.
    voice.generation = (voice.generation + 1) & 0xfffff;
    if (voice.generation == 0)
        voice.generation = 1;
}

void SystemImpl::StopVoicesOf(SoundImpl* sound)
{
    // FreeVoice marks the slot and leaves the vector's size alone, so the loop can go on through
    // it.
    for (Voice& voice : voices)
        if (voice.inUse && voice.sound == sound)
            FreeVoice(voice);
}

void SystemImpl::StopVoicesOf(EffectImpl* effect)
{
    for (Voice& voice : voices)
        if (voice.inUse && voice.effect == effect)
            FreeVoice(voice);
}

// Compares addresses without reading through the pointer, so it can be asked about a group that
// may already be gone.
bool SystemImpl::IsGroup(ChannelGroup* group) const
{
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Removes the link to the parent on both sides. The group remains in the system's list and keeps
// its own children; without a parent, a second call does nothing.
void SystemImpl::DetachGroup(GroupImpl* group)
{
    if (group->parent != nullptr)
    {
        auto& siblings = group->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), group), siblings.end());
        group->parent = nullptr;
    }
}

// Takes the effect out of its owner's chain but leaves it listed in the system, so it can still be
// played or attached again.
void SystemImpl::DetachEffect(EffectImpl* effect)
{
    if (effect->owner != nullptr)
    {
        auto& chain = effect->owner->chain;
        chain.erase(std::remove(chain.begin(), chain.end(), effect), chain.end());
        effect->owner = nullptr;
    }
}
} // namespace AudioKit
