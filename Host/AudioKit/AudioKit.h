#pragma once
// The audio kit: our own software mixer behind the calls the engine's audio
// classes make. A System owns sounds, channels, channel groups, effect units
// and 3D reverbs; a mixer thread pulls stereo float blocks from the master
// group for whichever output is open (SDL's device, or the virtual clock
// output that the main run loop paces so headless runs are repeatable).
//
// Every call answers a Result (0 success). Channels are handles (an index and
// a generation), so a channel that ended or was stolen answers
// kResultInvalidHandle instead of touching another sound. Everything but the
// read callbacks and the memory callbacks is called from the main thread.

#include <cstddef>
#include <cstdint>

namespace AudioKit
{
using Result = int;
enum : Result
{
    kResultOK = 0,
    kResultCannotSeek = 20,
    kResultEndOfFile = 22,
    kResultFileNotFound = 23,
    kResultUnsupportedFormat = 25,
    kResultInitialized = 28,
    kResultNotInitialized = 29,
    kResultInvalidHandle = 36,
    kResultInvalidParameter = 37,
    kResultInvalidSpeaker = 38,
    kResultMemory = 43,
    kResultNotReady = 54,
    kResultOutputInit = 60,
    kResultUnsupported = 62,
};
/// Our text for a result 0..95; "Unknown error." above.
const char* ResultText(Result result);

/// Memory types the kit allocates under.
enum MemoryType : unsigned
{
    kMemoryStreamFile = 1,
    kMemoryStreamDecode = 2,
    kMemorySample = 4,
    kMemoryEffect = 8,
    kMemoryGeneral = 0x10,
};
using AllocCallback = void* (*)(unsigned size, unsigned type);
using ReallocCallback = void* (*)(void* block, unsigned size, unsigned type);
using FreeCallback = void (*)(void* block, unsigned type);
/// Before the first system; any thread may be called back.
Result MemoryInitialize(AllocCallback alloc, ReallocCallback realloc, FreeCallback free);
/// Stored only.
Result SetDebugLevel(int level);

/// Mode bits of sounds and channels.
enum Mode : unsigned
{
    kModeDefault = 0,
    kModeLoopOff = 0x1,
    kModeLoopNormal = 0x2,
    kMode2D = 0x8,
    kMode3D = 0x10,
    kModeSoftware = 0x40,
    kModeCreateStream = 0x80,
    kModeCreateSample = 0x100,
    kModeCreateCompressedSample = 0x200,
    kModeOpenUser = 0x400,
    kModeOpenMemory = 0x800,
    kModeOpenRaw = 0x1000,
    kModeUnicode = 0x2000,
    kModeMpegSearch = 0x4000,
    kModeIgnoreTags = 0x8000,
    kModeAccurateTime = 0x20000,
    /// With kModeCreateSample: an encoded sample (Ogg Vorbis, MPEG) keeps its
    /// bytes and is decoded whole on its first play, lock or length query,
    /// into the same frames as at creation; its format, channels and
    /// frequency are known from the start.
    kModeDecodeOnFirstPlay = 0x40000,
    /// Like kModeOpenMemory, but the sound reads the caller's bytes in place
    /// instead of a copy: they must stay unchanged until the sound is released.
    kModeOpenMemoryPoint = 0x10000000,
    kMode3DCustomRolloff = 0x4000000,
};

enum SoundType : int
{
    kTypeUnknown = 0,
    kTypeAIFF = 2,
    kTypeIT = 10,
    kTypeMOD = 12,
    kTypeMPEG = 13,
    kTypeOggVorbis = 14,
    kTypeRaw = 16,
    kTypeS3M = 17,
    kTypeUser = 19,
    kTypeWAV = 20,
    kTypeXM = 21,
    kTypeXMA = 22,
    kTypeAudioQueue = 24,
};

enum SoundFormat : int
{
    kFormatNone = 0,
    kFormatPCM8 = 1,
    kFormatPCM16 = 2,
    kFormatPCM24 = 3,
    kFormatPCM32 = 4,
    kFormatPCMFloat = 5,
};

enum TimeUnit : unsigned
{
    kTimeUnitMS = 1,
    kTimeUnitPCM = 2,
    kTimeUnitPCMBytes = 4,
    kTimeUnitRawBytes = 8,
};

enum OutputType : int
{
    kOutputAuto = 0,
    kOutputNoSound = 2,
    kOutputVirtualClock = 3,
    kOutputSDL = 4,
};

enum SpeakerMode : int
{
    kSpeakerModeMono = 1,
    kSpeakerModeStereo = 2,
    kSpeakerMode7Point1 = 7,
};

enum InitFlags : unsigned
{
    kInitProfile = 0x20,
};

enum DelayKind : int
{
    kDelayStartAtClock = 0,
    kDelayEndAtClock = 1,
};

enum EffectType : int
{
    kEffectUser = 0,
    kEffectLowPass = 3,
    kEffectHighPass = 5,
    kEffectEcho = 6,
    kEffectDistortion = 8,
    kEffectChorus = 12,
    kEffectSfxReverb = 17,
};

// Parameter indices of the built-in effects.
enum LowPassParameter { kLowPassCutoff = 0, kLowPassResonance = 1 };
enum HighPassParameter { kHighPassCutoff = 0, kHighPassResonance = 1 };
enum EchoParameter { kEchoDelay = 0, kEchoDecayRatio = 1, kEchoMaxChannels = 2, kEchoDryMix = 3, kEchoWetMix = 4 };
enum DistortionParameter { kDistortionLevel = 0 };
enum ChorusParameter
{
    kChorusDryMix = 0, kChorusWetMix1 = 1, kChorusWetMix2 = 2, kChorusWetMix3 = 3,
    kChorusDelay = 4, kChorusRate = 5, kChorusDepth = 6,
};
enum SfxReverbParameter
{
    kSfxDryLevel = 0, kSfxRoom = 1, kSfxRoomHF = 2, kSfxDecayTime = 3, kSfxDecayHFRatio = 4,
    kSfxReflectionsLevel = 5, kSfxReflectionsDelay = 6, kSfxReverbLevel = 7, kSfxReverbDelay = 8,
    kSfxDiffusion = 9, kSfxDensity = 10, kSfxHFReference = 11, kSfxRoomLF = 12, kSfxLFReference = 13,
};

enum SystemCallbackType : int
{
    kSystemCallbackDeviceListChanged = 0,
};

struct Vector
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

class System;
class Sound;
class ChannelGroup;
class Effect;
class Reverb;
class Channel;

/// A channel's owner-visible handle. Copyable; a default one is invalid.
class Channel
{
public:
    Channel() = default;
    bool IsNull() const { return m_System == nullptr; }
    uint32_t GetHandle() const { return m_Handle; }
    bool operator==(const Channel& other) const { return m_System == other.m_System && m_Handle == other.m_Handle; }
    bool operator!=(const Channel& other) const { return !(*this == other); }

    Result Stop();
    Result SetPaused(bool paused);
    Result GetPaused(bool* paused);
    Result IsPlaying(bool* playing);
    /// 0..; applied at the next block.
    Result SetVolume(float volume);
    Result GetVolume(float* volume);
    /// Samples a second; negative plays backwards.
    Result SetFrequency(float frequency);
    Result GetFrequency(float* frequency);
    /// -1 left .. 1 right, for 2D playback.
    Result SetPan(float pan);
    Result SetMute(bool mute);
    /// 0 most important .. 256.
    Result SetPriority(int priority);
    Result GetPriority(int* priority);
    /// 2D/3D and loop bits.
    Result SetMode(unsigned mode);
    Result GetMode(unsigned* mode);
    Result SetPosition(unsigned position, TimeUnit unit);
    Result GetPosition(unsigned* position, TimeUnit unit);
    /// Starts (or ends) the channel exactly at that DSP clock sample.
    Result SetDelay(DelayKind kind, uint64_t clock);
    Result GetDelay(DelayKind kind, uint64_t* clock);
    Result SetChannelGroup(ChannelGroup* group);
    Result GetChannelGroup(ChannelGroup** group);
    /// Room -10000..0 mB of the send to every reverb; direct is stored.
    Result SetReverbProperties(int direct, int room);
    Result SetUserData(void* data);
    Result GetUserData(void** data);
    Result Set3DAttributes(const Vector* position, const Vector* velocity);
    Result Get3DAttributes(Vector* position, Vector* velocity);
    Result Set3DMinMaxDistance(float minDistance, float maxDistance);
    Result Get3DMinMaxDistance(float* minDistance, float* maxDistance);
    /// Stored; the engine's cone is always the whole sphere.
    Result Set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume);
    Result Set3DConeOrientation(const Vector* orientation);
    Result Set3DDopplerLevel(float level);
    Result Set3DPanLevel(float level);
    Result Set3DSpread(float degrees);
    Result GetCurrentSound(Sound** sound);
    /// The last block this channel mixed, one channel of it.
    Result GetWaveData(float* out, int count, int channelOffset);
    Result GetSpectrum(float* out, int count, int channelOffset, int window);

private:
    friend class System;
    friend class SystemImpl;
    Channel(System* system, uint32_t handle) : m_System(system), m_Handle(handle) {}
    System* m_System = nullptr;
    uint32_t m_Handle = 0;
};

/// Creation information for sounds; zero means "from the data".
struct CreateSoundInfo;
using PCMReadCallback = Result (*)(Sound* sound, void* data, unsigned bytes);
using PCMSetPositionCallback = Result (*)(Sound* sound, int subsound, unsigned position, TimeUnit unit);
using FileOpenCallback = Result (*)(const char* name, int unicode, unsigned* fileSize, void** handle, void** userData);
using FileCloseCallback = Result (*)(void* handle, void* userData);
using FileReadCallback = Result (*)(void* handle, void* buffer, unsigned size, unsigned* read, void* userData);
using FileSeekCallback = Result (*)(void* handle, unsigned position, void* userData);

struct CreateSoundInfo
{
    /// Bytes of memory for open-memory; for open-user, the length in bytes of the PCM data.
    unsigned length = 0;
    unsigned fileOffset = 0;
    int channels = 0;
    int frequency = 0;
    SoundFormat format = kFormatNone;
    unsigned decodeBufferSize = 0;
    SoundType suggestedType = kTypeUnknown;
    /// Stored; the kit decodes everything in software.
    int codecPolicy = 0;
    void* userData = nullptr;
    PCMReadCallback pcmRead = nullptr;
    PCMSetPositionCallback pcmSetPosition = nullptr;
    FileOpenCallback fileOpen = nullptr;
    FileCloseCallback fileClose = nullptr;
    FileReadCallback fileRead = nullptr;
    FileSeekCallback fileSeek = nullptr;
};

class Sound
{
public:
    Result Release();
    /// Two parts when the range wraps past the end of a looping sample.
    Result Lock(unsigned offset, unsigned length, void** part1, void** part2, unsigned* length1, unsigned* length2);
    Result Unlock(void* part1, void* part2, unsigned length1, unsigned length2);
    Result GetLength(unsigned* length, TimeUnit unit);
    Result GetFormat(SoundType* type, SoundFormat* format, int* channels, int* bits);
    Result GetDefaults(float* frequency, float* volume, float* pan, int* priority);
    Result SetMode(unsigned mode);
    Result GetMode(unsigned* mode);
    Result SetUserData(void* data);
    Result GetUserData(void** data);

protected:
    Sound() = default;
    ~Sound() = default;
};

class ChannelGroup
{
public:
    Result Release();
    Result SetVolume(float volume);
    Result GetVolume(float* volume);
    /// Takes the child from its old parent.
    Result AddGroup(ChannelGroup* child);
    /// Appends the unit to the group's chain; the chain runs in the order added.
    Result AddEffect(Effect* effect);
    Result GetParentGroup(ChannelGroup** parent);
    /// The first unit of the chain (null without one).
    Result GetHeadEffect(Effect** head);
    Result GetWaveData(float* out, int count, int channelOffset);
    Result GetSpectrum(float* out, int count, int channelOffset, int window);

protected:
    ChannelGroup() = default;
    ~ChannelGroup() = default;
};

struct EffectState
{
    Effect* instance;
    void* pluginData;
};
/// Mixer thread: `in` and `out` hold `length` frames of `channels` interleaved floats.
using EffectReadCallback = Result (*)(EffectState* state, float* in, float* out, unsigned length, int inChannels,
                                      int outChannels);

struct EffectDescription
{
    char name[32] = {};
    EffectReadCallback read = nullptr;
    void* userData = nullptr;
};

class Effect
{
public:
    /// Waits for the block in progress.
    Result Release();
    /// Takes the unit out of whatever chain it is in.
    Result Remove();
    Result SetBypass(bool bypass);
    Result GetBypass(bool* bypass);
    Result SetActive(bool active);
    Result GetActive(bool* active);
    /// Clamped to the parameter's range.
    Result SetParameter(int index, float value);
    Result GetParameter(int index, float* value);
    Result SetUserData(void* data);
    Result GetUserData(void** data);

protected:
    Effect() = default;
    ~Effect() = default;
};

/// The 20 values of a reverb (millibels, seconds, percent, hertz).
struct ReverbProperties
{
    int instance = 0;
    int environment = -1;
    float environmentDiffusion = 1.0f;
    int room = -1000;
    int roomHF = -100;
    int roomLF = 0;
    float decayTime = 1.49f;
    float decayHFRatio = 0.83f;
    float decayLFRatio = 1.0f;
    int reflections = -2602;
    float reflectionsDelay = 0.007f;
    int reverb = 200;
    float reverbDelay = 0.011f;
    float modulationTime = 0.25f;
    float modulationDepth = 0.0f;
    float hfReference = 5000.0f;
    float lfReference = 250.0f;
    float diffusion = 100.0f;
    float density = 100.0f;
    unsigned flags = 0x3f;
};

class Reverb
{
public:
    Result Release();
    Result SetActive(bool active);
    Result GetActive(bool* active);
    Result Set3DAttributes(const Vector* position, float minDistance, float maxDistance);
    Result SetProperties(const ReverbProperties* properties);
    Result GetProperties(ReverbProperties* properties);

protected:
    Reverb() = default;
    ~Reverb() = default;
};

using SystemCallback = Result (*)(System* system, int type, void* data1, void* data2);
/// Main thread, in System::Update: the gain 0..1 of a 3D channel at that distance.
using RolloffCallback = float (*)(Channel channel, float distance);

/// Platform session data handed to Init (stored; no session exists here).
struct DriverData
{
    int sessionCategory = 1;
    bool forceSpeakerOutput = false;
    bool mixWithOthers = true;
};

enum DriverCaps : unsigned
{
    kCapsHardware = 0x1,
    kCapsOutputMultichannel = 0x2,
    kCapsOutputFormatPCM8 = 0x8,
    kCapsOutputFormatPCM16 = 0x10,
    kCapsOutputFormatPCM24 = 0x20,
    kCapsOutputFormatPCM32 = 0x40,
    kCapsOutputFormatPCMFloat = 0x80,
};

class System
{
public:
    Result Release();
    /// Stops the mix and frees what Init made; the object stays for another Init.
    Result Close();

    Result GetNumDrivers(int* count);
    Result GetDriver(int* driver);
    Result GetDriverCaps(int driver, unsigned* caps, int* minFrequency, int* maxFrequency, SpeakerMode* mode);
    Result SetDriver(int driver);
    /// Before Init.
    Result SetOutput(OutputType output);
    Result GetOutput(OutputType* output);
    Result SetSpeakerMode(SpeakerMode mode);
    Result GetSpeakerMode(SpeakerMode* mode);
    /// Before Init. Rate 8000..192000; output channels 0 take the speaker mode's.
    Result SetSoftwareFormat(int rate, SoundFormat format, int outputChannels, int maxInputChannels, int resampler);
    Result GetSoftwareFormat(int* rate, SoundFormat* format, int* outputChannels, int* maxInputChannels,
                             int* resampler, int* bits);
    /// Before Init. 64..4096 frames, 2..16 buffers.
    Result SetDSPBufferSize(unsigned length, int count);
    Result GetDSPBufferSize(unsigned* length, int* count);
    Result Init(int maxChannels, unsigned flags, const DriverData* driverData);
    Result SetStreamBufferSize(unsigned size, TimeUnit unit);
    /// A tracker module's sample holds its song to the end or to this many
    /// seconds (600 unless set), whichever comes first; for sounds made after.
    Result SetTrackerLengthLimit(unsigned seconds);
    Result SetCallback(SystemCallback callback);
    Result Set3DRolloffCallback(RolloffCallback callback);
    Result GetMasterChannelGroup(ChannelGroup** group);
    Result CreateChannelGroup(const char* name, ChannelGroup** group);
    /// `nameOrData`: a UTF-16 path with kModeUnicode, UTF-8 path otherwise, bytes with kModeOpenMemory
    /// or kModeOpenMemoryPoint.
    Result CreateSound(const void* nameOrData, unsigned mode, const CreateSoundInfo* info, Sound** sound);
    Result PlaySound(Sound* sound, bool paused, Channel* channel);
    Result PlayEffect(Effect* effect, bool paused, Channel* channel);
    Result CreateEffectByType(EffectType type, Effect** effect);
    Result CreateEffect(const EffectDescription* description, Effect** effect);
    Result CreateReverb(Reverb** reverb);
    Result Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    Result Set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                   const Vector* forward, const Vector* up);
    /// Output samples mixed since Init.
    Result GetDSPClock(uint64_t* clock);

    // Recording. The stand-in drivers ("Stand-in Microphone", 16-bit, 8000..48000 Hz) deliver
    // 0.25 sin(2 pi 440 n / rate), n counted from the record start on the DSP clock; the mixer
    // thread writes each block's samples into the record sound.
    Result GetRecordNumDrivers(int* count);
    /// The name, cut to `length` - 1 characters.
    Result GetRecordDriverName(int id, char* name, int length);
    Result GetRecordDriverCaps(int id, unsigned* caps, int* minFrequency, int* maxFrequency);
    /// Into a mono sample sound (a user sound with no reader), from its first frame; without
    /// loop the recording ends at the sound's end.
    Result RecordStart(int id, Sound* sound, bool loop);
    Result RecordStop(int id);
    Result IsRecording(int id, bool* recording);
    /// The frame the next sample goes to.
    Result GetRecordPosition(int id, unsigned* position);
    /// 3D evaluation for the next block, finished channels reclaimed, device events.
    Result Update();
    /// A run of channel calls from this thread under one take of the mix lock
    /// (the engine's per-frame source update): between Begin and End the
    /// channel calls of this thread skip their own lock. Nested pairs count.
    Result BeginChannelBatch();
    Result EndChannelBatch();

protected:
    System() = default;
    ~System() = default;
};

Result SystemCreate(System** system);

/// Process-wide output choices, set by the program before the first Init.
struct OutputOptions
{
    /// Every mixed sample goes to this WAV file (float32 stereo) as well.
    const char* captureWavPath = nullptr;
    /// SDL's device even when the program runs without a window.
    bool forceSDL = false;
    /// No window: the virtual clock output unless forceSDL.
    bool headless = true;
    /// Reports no driver at all, so the engine asks for no sound (tests).
    bool reportNoDrivers = false;
};
void SetOutputOptions(const OutputOptions& options);
OutputOptions GetOutputOptions();

/// Called on each of the kit's threads (the mixer, whether the kit's own or
/// SDL's, and the stream thread) as it leaves the kit for good, so whatever a
/// read callback set up on that thread can be undone on the same thread.
using ThreadEndCallback = void (*)();
void SetThreadEndCallback(ThreadEndCallback callback);
} // namespace AudioKit
