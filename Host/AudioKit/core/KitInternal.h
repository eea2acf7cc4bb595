#pragma once
// The kit's own records behind the public handles. Not for the engine: it
// sees only AudioKit.h. Everything the mixer reads is changed under the
// system's mix lock (recursive, so read callbacks may call back in).

#include "Host/AudioKit/AudioKit.h"
#include "Host/AudioKit/core/KitMemory.h"
#include "Host/AudioKit/decoders/Decoder.h"
#include "Host/AudioKit/dsp/EffectProcessor.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace AudioKit
{
class SystemImpl;
class Output;
class StreamThread;
class SDLCapture;

constexpr unsigned kMaxBlockFrames = 4096;
constexpr int kBusChannels = 2;

/// A stream's window of decoded frames, on a timeline that runs on across loops.
struct StreamWindow
{
    KitArray<float> frames;
    size_t capacity = 0;
    /// Timeline frame of frames[0].
    uint64_t start = 0;
    /// Frames held from `start`.
    size_t count = 0;
    bool ended = false;
    /// Timeline frame at which the decoder last restarted (for position reports).
    uint64_t loopBase = 0;
};

class SoundImpl : public Sound
{
public:
    SystemImpl* system = nullptr;
    unsigned mode = 0;
    SoundType type = kTypeUnknown;
    SoundFormat format = kFormatNone;
    int channels = 0;
    int bits = 0;
    int frequency = 44100;
    uint64_t lengthFrames = 0;
    void* userData = nullptr;
    bool released = false;

    // A sample: the frames in `format` (little-endian, signed).
    KitArray<uint8_t> data;
    size_t dataBytes = 0;

    // A stream: its decoder and the window the mixer reads.
    std::unique_ptr<Decoder> decoder;
    /// A stream of Ogg Vorbis or MPEG bytes in memory, not played yet: its
    /// bytes, opened again on the first play, so that until then it holds no
    /// decoder's state (a Vorbis decoder's tables and buffers are some
    /// hundreds of KB, and a scene loads every music it may play).
    std::unique_ptr<DataSource> unplayedStream;
    StreamWindow window;
    /// Channels playing this stream (a stream plays on one channel at a time).
    uint32_t streamChannel = 0;

    // A sample made with kModeDecodeOnFirstPlay, not decoded yet: its bytes
    // (of `type`), opened again on the first play, so that until then it
    // holds no decoder's state.
    std::unique_ptr<DataSource> undecoded;

    bool IsStream() const { return decoder != nullptr || unplayedStream != nullptr; }
    int BytesPerSample() const { return bits / 8; }
};

class EffectImpl;

class GroupImpl : public ChannelGroup
{
public:
    SystemImpl* system = nullptr;
    std::string name;
    float volume = 1.0f;
    GroupImpl* parent = nullptr;
    std::vector<GroupImpl*> children;
    std::vector<EffectImpl*> chain;
    KitArray<float> bus;
    KitArray<float> last;
    unsigned lastFrames = 0;
    bool isMaster = false;
};

class EffectImpl : public Effect
{
public:
    SystemImpl* system = nullptr;
    EffectType type = kEffectUser;
    float parameters[kMaxEffectParameters] = {};
    int parameterCount = 0;
    bool bypass = false;
    bool active = true;
    void* userData = nullptr;
    GroupImpl* owner = nullptr;
    EffectReadCallback read = nullptr;
    EffectState state{};
    std::unique_ptr<EffectProcessor> processor;
    /// Scratch for a unit played as a channel's sound.
    KitArray<float> scratch;
};

class ReverbImpl : public Reverb
{
public:
    SystemImpl* system = nullptr;
    bool active = true;
    Vector position;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    ReverbProperties properties;
    std::unique_ptr<EffectProcessor> processor;
    KitArray<float> send;
    /// Zone weight for the listener, from the last update.
    float weight = 0.0f;
    float share = 0.0f;
};

/// One of the channels the system owns; a handle names it by index and generation.
struct Voice
{
    uint32_t generation = 1;
    bool inUse = false;
    uint64_t order = 0;

    SoundImpl* sound = nullptr;
    EffectImpl* effect = nullptr;
    GroupImpl* group = nullptr;

    bool paused = true;
    float volume = 1.0f;
    float frequency = 44100.0f;
    float pan = 0.0f;
    bool mute = false;
    int priority = 128;
    unsigned mode = kMode2D | kModeLoopOff;
    /// 32.32 fixed point frame position (on the stream's timeline for streams).
    int64_t position = 0;
    uint64_t startClock = 0;
    uint64_t endClock = 0;
    bool hasStart = false;
    bool hasEnd = false;
    int direct = 0;
    int room = 0;
    void* userData = nullptr;

    Vector position3D;
    Vector velocity3D;
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    float coneInside = 360.0f, coneOutside = 360.0f, coneOutsideVolume = 1.0f;
    Vector coneOrientation;
    float dopplerLevel = 1.0f;
    float panLevel = 1.0f;
    float spread = 0.0f;

    // What the last System::Update worked out for a 3D channel.
    bool evaluated = false;
    float rolloffGain = 1.0f;
    float pan3D = 0.0f;
    double doppler = 1.0;

    unsigned lastFrames = 0;
};

/// A recording on one record driver: where the mixer thread writes.
struct Recording
{
    SoundImpl* sound = nullptr;
    bool loop = false;
    /// DSP clock at the start; output frames since then give the samples due.
    uint64_t startClock = 0;
    /// Samples written since the start.
    uint64_t written = 0;
    /// SDL's device when the microphone is a real one; closed on the main
    /// thread (a stop, the next start, the kit's update after the recording
    /// ended, the system's close), never by the mixer.
    std::shared_ptr<SDLCapture> capture;
};

class SystemImpl : public System
{
public:
    SystemImpl();
    ~SystemImpl();

    // Settings made before Init.
    OutputType outputType = kOutputAuto;
    SpeakerMode speakerMode = kSpeakerModeStereo;
    int rate = 44100;
    SoundFormat outputFormat = kFormatPCMFloat;
    int outputChannels = 0;
    int maxInputChannels = 8;
    unsigned blockFrames = 1024;
    int blockCount = 4;
    unsigned streamBufferBytes = 64000;
    unsigned trackerSeconds = 600;
    int driver = 0;
    SystemCallback callback = nullptr;
    RolloffCallback rolloff = nullptr;
    unsigned initFlags = 0;
    DriverData driverData;

    bool initialized = false;
    std::recursive_mutex mixLock;
    std::vector<Voice> voices;
    uint64_t playOrder = 0;
    GroupImpl* master = nullptr;
    std::vector<GroupImpl*> groups;
    std::vector<SoundImpl*> sounds;
    std::vector<EffectImpl*> effects;
    std::vector<ReverbImpl*> reverbs;

    float dopplerScale = 1.0f;
    float distanceFactor = 1.0f;
    float rolloffScale = 1.0f;
    Vector listenerPosition, listenerVelocity;
    Vector listenerForward{0.0f, 0.0f, 1.0f};
    Vector listenerUp{0.0f, 1.0f, 0.0f};

    /// Output frames mixed since Init.
    std::atomic<uint64_t> clock{0};
    std::unique_ptr<Output> output;
    std::unique_ptr<StreamThread> streams;
    KitArray<float> voiceScratch;
    /// Samples of one mixed block: what every bus, send and scratch holds
    /// (the block's size is fixed at Init, and a mix is never longer).
    size_t BlockSamples() const { return static_cast<size_t>(blockFrames) * kBusChannels; }
    /// The last block each voice mixed, a block of stereo frames a voice,
    /// taken when the voice is first played: a scene that plays a few voices
    /// at once holds a few of them, not one for every voice Init allows.
    std::unique_ptr<KitArray<float>[]> voiceLast;
    KitArray<float> masterOut;
    /// The group volumes above the group being mixed (mixer thread).
    float sendGain = 1.0f;

    Voice* FindVoice(uint32_t handle);
    uint32_t HandleOf(size_t index) const { return static_cast<uint32_t>(index) | (voices[index].generation << 12); }
    /// A free voice, or the least important one taken from its sound.
    size_t AllocateVoice();
    /// The voice's last-block room, taken on its first play; false when the
    /// memory callback refuses it.
    bool ReserveLastBlock(size_t index);
    void FreeVoice(Voice& voice);
    void StopVoicesOf(SoundImpl* sound);
    void StopVoicesOf(EffectImpl* effect);
    void DetachGroup(GroupImpl* group);
    void DetachEffect(EffectImpl* effect);
    bool IsGroup(ChannelGroup* group) const;

    /// Active recordings by driver index.
    std::vector<Recording> recordings;

    /// Mixes one block of `frames` stereo frames into `out`; the mix lock is held.
    void MixBlock(float* out, unsigned frames);
    /// The recordings' samples due by the clock after this block (mix lock held).
    void Record();
    void StopRecordingsOf(SoundImpl* sound);
    void MixGroup(GroupImpl& group, unsigned frames, const float* groupGain);
    void MixVoice(Voice& voice, size_t index, float* bus, unsigned frames);
    /// 3D evaluation of every 3D voice for the next block (main thread, lock held).
    void Evaluate3D();
};

/// Where the mixed blocks go: a device, or nowhere but the capture file.
class Output
{
public:
    virtual ~Output() = default;
    virtual Result Start() = 0;
    /// Stops the mixer thread; no block is mixed after it returns.
    virtual void Stop() = 0;
    /// Device added or removed since the last call.
    virtual bool TakeDeviceChange() { return false; }
};

std::unique_ptr<Output> MakeVirtualClockOutput(SystemImpl& system);
/// Null with the reason when SDL opens no device.
std::unique_ptr<Output> MakeSDLOutput(SystemImpl& system, std::string& error);
/// How many drivers SDL offers (0 without SDL or a device).
int CountSDLDrivers();

/// Writes every mixed block, float32 stereo, to a WAV file.
class WavCapture
{
public:
    static WavCapture* Open(const char* path, int rate);
    /// The process's capture of the path at that rate, opened on first use and
    /// kept to the end: the first rate writes the path, another rate
    /// "<stem>-<rate>.wav" beside it. Not owned by the caller.
    static WavCapture* Acquire(const char* path, int rate);
    ~WavCapture();
    void Write(const float* frames, unsigned count);
    /// Writes the sizes into the header so the file is whole at any time.
    void Flush();

private:
    explicit WavCapture(void* file, int rate) : m_File(file), m_Rate(rate) {}
    void* m_File;
    int m_Rate;
    uint64_t m_Frames = 0;
};

/// Sets every sample that is not a finite number to silence.
void SilenceNonFinite(float* samples, size_t count);

/// Mixes `frames` of the system into `out` and, when capturing, into the file.
void MixForOutput(SystemImpl& system, float* out, unsigned frames, WavCapture* capture);

/// Decodes streams ahead for the mixer, and runs stream PCM readers.
class StreamThread
{
public:
    StreamThread();
    ~StreamThread();
    /// Blocks until the stream's window holds the frames `first`..`last` (or up to its end).
    void Fill(SoundImpl& sound, uint64_t first, uint64_t last, bool loop);

private:
    void Run();
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::condition_variable m_Done;
    SoundImpl* m_Sound = nullptr;
    uint64_t m_First = 0;
    uint64_t m_Last = 0;
    bool m_Loop = false;
    bool m_Quit = false;
    // Last: the thread starts once everything it waits on exists.
    std::thread m_Thread;
};

/// Decodes into the window so that `first`..`last` are held; stream thread.
void FillStreamWindow(SoundImpl& sound, uint64_t first, uint64_t last, bool loop);

/// The program's thread-end callback, when it set one; on the ending thread.
void RunThreadEndCallback();

SystemImpl* ImplOf(System* system);
inline SoundImpl* ImplOf(Sound* sound)
{
    return static_cast<SoundImpl*>(sound);
}
inline GroupImpl* ImplOf(ChannelGroup* group)
{
    return static_cast<GroupImpl*>(group);
}
inline EffectImpl* ImplOf(Effect* effect)
{
    return static_cast<EffectImpl*>(effect);
}
inline ReverbImpl* ImplOf(Reverb* reverb)
{
    return static_cast<ReverbImpl*>(reverb);
}

/// Makes the sound's data or decoder (main thread, no lock needed: the sound is new).
Result LoadSound(SystemImpl& system, SoundImpl& sound, const void* nameOrData, unsigned mode,
                 const CreateSoundInfo* info);
/// Decodes a sample made with kModeDecodeOnFirstPlay that is not decoded yet
/// (main thread, before the sound has a voice); OK for every other sound.
Result DecodePendingSample(SoundImpl& sound);
/// A sample reading its caller's bytes in place takes a copy of its own, for
/// writing (main thread); OK for every other sound.
Result OwnSampleData(SoundImpl& sound);
/// Makes a stream's window on its first play (main thread, before the sound
/// has a voice); OK for every other sound and for a stream that has one.
Result ReserveStreamWindow(SoundImpl& sound);
} // namespace AudioKit
