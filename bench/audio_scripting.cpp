// The audio engine as scripts and the game drive it, each row against its
// baseline in the same run: AudioSource.volume set and isPlaying read
// through their internal calls against empty internal calls of the same
// shapes; AudioListener.GetSpectrumData(1024) against the kit's FFT called
// directly on the same samples; and the audio update of 100 moving 3D
// sources against a loop of the same distances, gains and pans.

#include "bench/BenchRatios.h"
#include "bench/BenchScriptLoop.h"

#include "Host/AudioKit/dsp/Spectrum.h"
#include "Host/UIKit/RunLoop.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/audio/RegisterAudio.h"
#include "Runtime/audio/clips/AudioClip.h"
#include "Runtime/audio/listener/AudioListener.h"
#include "Runtime/audio/manager/AudioManager.h"
#include "Runtime/audio/sources/AudioSource.h"
#include "Runtime/bindings/RegisterBindings.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Transform.h"

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Used three ways that must agree: the count handed to the script loops, the item count given to
// RunManagedLoop, and the divisor for the nanoseconds printed per pair. One pass of the script
// loop is a set and a read, so one invoke makes 2000 internal calls.
constexpr int kCallsPerLoop = 1000;
// Move and the bare loop index g_Moving up to this count without checking its size, so main must
// push this many transforms before any benchmark runs.
constexpr int kMovingSources = 100;

// LoopSource and LoopEmpty have the same body apart from the calls themselves, so the loop, the
// branch and the counter cost the same on both sides and the ratio compares the calls. The counted
// result gives each read a use. A change to one loop needs the same change in the other.
const char* kSource = R"(
using System.Runtime.CompilerServices;
using VeltoEngine;
namespace VeltoBench
{
    public static class AudioCalls
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void EmptySet(AudioSource source, float value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool EmptyGet(AudioSource source);

        public static int LoopSource(AudioSource source, int count)
        {
            int playing = 0;
            for (int i = 0; i < count; ++i)
            {
                source.volume = 0.5f;
                if (source.isPlaying)
                    ++playing;
            }
            return playing;
        }

        public static int LoopEmpty(AudioSource source, int count)
        {
            int playing = 0;
            for (int i = 0; i < count; ++i)
            {
                EmptySet(source, 0.5f);
                if (EmptyGet(source))
                    ++playing;
            }
            return playing;
        }

        public static int Spectrum(float[] bins)
        {
            AudioListener.GetSpectrumData(bins, 0, FFTWindow.BlackmanHarris);
            return bins.Length;
        }
    }
}
)";

void AudioCalls_EmptySet(ScriptingRaise&, MonoObject*, float)
{
}

// Has the shape of the isPlaying read: one object in, one boolean out. The ScriptingRaise& in
// front has no counterpart in the C# declaration.
MonoBoolean AudioCalls_EmptyGet(ScriptingRaise&, MonoObject*)
{
    // True, so that LoopEmpty takes the ++playing branch on every pass, as LoopSource does while
    // its looping source plays.
    return 1;
}

void RegisterBenchCalls(InternalCallRegistrar registrar)
{
    // The string is namespace, class and method exactly as kSource declares them. Renaming the
    // class or an extern method there without changing it here leaves that method with no native
    // function.
    registrar("VeltoBench.AudioCalls::EmptySet", InternalCall<&AudioCalls_EmptySet>());
    registrar("VeltoBench.AudioCalls::EmptyGet", InternalCall<&AudioCalls_EmptyGet>());
}

void RegisterClasses()
{
    RegisterAudioClasses();
}

// Set by main before the benchmarks run. Method looks its names up in this class.
MonoClass* g_Calls = nullptr;
// Raw pointers to managed objects do not keep them alive by themselves: this one and g_Bins are
// held by handles in main and must not be used after those are reset.
MonoObject* g_SourceWrapper = nullptr;
MonoObject* g_Bins = nullptr;
std::vector<Transform*> g_Moving;
// The mix's output copied once in main, 1024 samples long. BM_KitSpectrum1024 only reads it.
std::vector<float> g_LastBlock;

// Finds a method by name and parameter count. Mono gives null when nothing matches, so a count
// that differs from the C# signature shows up as a missing method and not as a compile error.
MonoMethod* Method(const char* name, int parameters)
{
    return mono_class_get_method_from_name(g_Calls, name, parameters);
}

void BM_SourceVolumeAndIsPlaying(benchmark::State& state)
{
    int count = kCallsPerLoop;
    // Mono's invoke convention: a reference argument is the object pointer itself, while a value
    // type such as the int is passed by its address. The count therefore has to outlive the loop.
    void* arguments[] = {g_SourceWrapper, &count};
    RunManagedLoop(state, Method("LoopSource", 2), arguments, kCallsPerLoop);
}
BENCHMARK(BM_SourceVolumeAndIsPlaying);

void BM_EmptyInternalCalls(benchmark::State& state)
{
    int count = kCallsPerLoop;
    void* arguments[] = {g_SourceWrapper, &count};
    RunManagedLoop(state, Method("LoopEmpty", 2), arguments, kCallsPerLoop);
}
BENCHMARK(BM_EmptyInternalCalls);

void BM_GetSpectrumData1024(benchmark::State& state)
{
    void* arguments[] = {g_Bins};
    // One spectrum per invoke, so the cost of the invoke itself is part of the time measured here.
    // The number of bins is not passed: it is the length of the array, 1024.
    RunManagedLoop(state, Method("Spectrum", 1), arguments, 1);
}
BENCHMARK(BM_GetSpectrumData1024);

void BM_KitSpectrum1024(benchmark::State& state)
{
    // The same 2048 samples' spectrum: the mix's last block read back, then the FFT.
    std::vector<float> bins(1024);
    // Twice the number of bins: a transform of 2048 real samples has 1024 bins below half the
    // sample rate. The three buffers are allocated before the timed loop, so allocation is not
    // measured.
    std::vector<float> wave(2048);
    std::vector<std::complex<double>> work(2048);
    for (auto _ : state)
    {
        // Refilled inside the timed loop, so preparing the samples counts as part of the work and
        // each pass starts from the same contents.
        std::fill(wave.begin(), wave.end(), 0.0f);
        // Puts the block at the end of the window: with 1024 samples the copy starts at 2048 -
        // 1024 = 1024 and the first half stays zero. The block must not be longer than the window,
        // or the unsigned subtraction wraps.
        std::memcpy(wave.data() + wave.size() - g_LastBlock.size(), g_LastBlock.data(), g_LastBlock.size() * sizeof(float));
        AudioKit::SpectrumOf(wave.data(), 2048, AudioKit::kWindowBlackmanHarris, bins.data(), work.data());
        benchmark::DoNotOptimize(bins.data());
    }
}
BENCHMARK(BM_KitSpectrum1024);

// Positions depend on the step and the index alone, so both moving benchmarks, which count their
// steps from 1, send the sources along the same path.
void Move(int step)
{
    for (int i = 0; i < kMovingSources; ++i)
    {
        const float t = 0.01f * static_cast<float>(step) + static_cast<float>(i);
        // A circle of radius 10 around x = 0, z = 12, with each source one radian ahead of the one
        // before and half a unit higher. At step 0, source 0 is at (0, -25, 22), and source 99 has
        // a height of 24.5.
        g_Moving[i]->SetPosition(Vector3f(10.0f * std::sin(t), 0.5f * i - 25.0f, 10.0f * std::cos(t) + 12.0f));
    }
}

void BM_MovingSourcesUpdate(benchmark::State& state)
{
    // Read from the manager slot, so main must have put the manager there first.
    AudioManager& manager = *GetAudioManagerPtr();
    int step = 0;
    for (auto _ : state)
    {
        // The move is timed together with the update. The bare loop pays for the same moves, so
        // they weigh on both sides of the ratio.
        Move(++step);
        manager.Update();
    }
    state.SetItemsProcessed(state.iterations() * kMovingSources);
}
BENCHMARK(BM_MovingSourcesUpdate);

void BM_MovingSourcesBareLoop(benchmark::State& state)
{
    // The same moves, then per source: the velocity from the last position, the distance to the
    // listener, the logarithmic gain and the pan, as the update works them out.
    std::vector<Vector3f> last(kMovingSources);
    std::vector<float> gains(kMovingSources), pans(kMovingSources);
    int step = 0;
    for (auto _ : state)
    {
        Move(++step);
        for (int i = 0; i < kMovingSources; ++i)
        {
            const Vector3f position = g_Moving[i]->GetPosition();
            // Takes each pass as a sixtieth of a second: a step of 0.1 units becomes 6 units a
            // second.
            const Vector3f velocity = (position - last[i]) * 60.0f;
            last[i] = position;
            // The length of the position is the distance to the listener only with the listener at
            // the origin; main never moves the listener's object.
            const float distance = std::sqrt(position.x * position.x + position.y * position.y + position.z * position.z);
            // Full gain up to one unit away, then the inverse of the distance. A source at (3, 0,
            // 4) is 5 units away, so its gain is 0.2 and its pan 3 / 5 = 0.6. The test on the next
            // line keeps a source at the listener from dividing by zero.
            gains[i] = distance > 1.0f ? 1.0f / distance : 1.0f;
            pans[i] = distance > 0.0f ? position.x / distance : 0.0f;
            // Nothing else reads the velocity, so without this the compiler could drop its
            // computation from the loop.
            benchmark::DoNotOptimize(velocity);
        }
        benchmark::DoNotOptimize(gains.data());
        benchmark::DoNotOptimize(pans.data());
    }
    state.SetItemsProcessed(state.iterations() * kMovingSources);
}
BENCHMARK(BM_MovingSourcesBareLoop);

// A second of a mono 16-bit 440 Hz tone as WAV bytes.
std::vector<UInt8> ToneWav()
{
    const int frames = 44100;
    // 44 bytes of header, then two bytes a frame: 88,244 bytes in all.
    std::vector<UInt8> bytes(44 + frames * 2);
    // Copies the value in the machine's own byte order. WAV fields are little-endian, so this
    // relies on a little-endian host. Going through memcpy also avoids writes through misaligned
    // pointers.
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&bytes[at], &v, 2); };
    std::memcpy(&bytes[0], "RIFF", 4);
    // The RIFF size leaves out the first eight bytes, the tag and the size field itself: 88,244 -
    // 8 = 88,236.
    put32(4, static_cast<uint32_t>(bytes.size() - 8));
    std::memcpy(&bytes[8], "WAVEfmt ", 8);
    // The format chunk: 16 bytes long, format 1 for PCM, one channel, the sample rate, 88,200
    // bytes a second, two bytes a frame and 16 bits a sample. These must agree with the samples
    // written below.
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, 44100);
    put32(28, 44100 * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&bytes[36], "data", 4);
    put32(40, static_cast<uint32_t>(frames * 2));
    // The peak of 8000 stays well inside the 16-bit range, so the cast cannot overflow. One second
    // holds 440 whole cycles, so the tone meets its own start when it loops.
    for (int i = 0; i < frames; ++i)
        put16(44 + 2 * i, static_cast<uint16_t>(static_cast<int16_t>(8000.0 * std::sin(2.0 * M_PI * 440.0 * i / 44100))));
    return bytes;
}

// Leaves the source playing. The clip is set before Play, and looping keeps a one-second clip from
// running out however long the benchmarks take.
AudioSource* AddSource(GameObject& gameObject, AudioClip* clip)
{
    auto* source = static_cast<AudioSource*>(
        GetComponentServices().AddComponentUnchecked(gameObject, ClassID(AudioSource), nullptr, nullptr));
    source->SetAudioClip(clip);
    source->SetLoop(true);
    source->Play(0.0);
    return source;
}

void DestroyEverything()
{
    std::vector<Object*> gameObjects;
    // The objects are gathered into a list first, so destroying them does not disturb the search.
    Object::FindObjectsOfClass(ClassID(GameObject), &gameObjects, false);
    for (Object* object : gameObjects)
    {
        GameObject& gameObject = *static_cast<GameObject*>(object);
        gameObject.Deactivate(0);
        gameObject.MarkBeingDestroyed();
        while (gameObject.GetComponentCount() > 0)
        {
            // Taken from the end, so that removing one leaves the indices of the others unchanged.
            // The pointer has to be read before the removal, because afterwards that index no
            // longer leads to the component.
            Component* component = gameObject.GetComponentPtrAtIndex(gameObject.GetComponentCount() - 1);
            gameObject.RemoveComponentAtIndex(gameObject.GetComponentCount() - 1);
            DestroyObjectAndFree(component);
        }
        DestroyObjectAndFree(&gameObject);
    }
}
} // namespace

int main(int argc, char** argv)
{
    ScriptingTestSetup setup;
    setup.registerClasses = &RegisterClasses;
    if (!StartScriptingTestEngine(setup))
        return 1;
    // Both registration functions are added before the assembly is compiled and loaded, so the
    // names are known by the time its extern methods are first called.
    AddModuleInternalCallRegistration(&RegisterBindingsInternalCalls);
    AddModuleInternalCallRegistration(&RegisterBenchCalls);
    if (!CompileTestAssembly("BenchAudio.dll", {{"AudioCalls.cs", kSource}}))
        return 1;
    MonoManager* monoManager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"BenchAudio.dll"}));
    g_Calls = FindTestClass("VeltoBench", "AudioCalls");
    if (g_Calls == nullptr)
        return 1;

    HostUIKit::RunLoop::Main().SetClock(HostUIKit::RunLoop::Clock::Virtual);
    auto* audio = static_cast<AudioManager*>(CreateGameManagerFromCode(ClassID(AudioManager)));
    SetManagerInSlot(kAudioManagerSlot, audio);
    audio->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // Without a running sound system there is nothing to measure, so the program stops here with a
    // failure.
    if (!audio->HasSystem())
        return 1;
    const std::vector<UInt8> wav = ToneWav();
    AudioClip* tone = ProduceObject<AudioClip>();
    tone->Reset();
    if (!tone->CreateFromMemory(wav.data(), wav.size(), false, false, 1, AudioKit::kTypeWAV, AudioKit::kFormatPCM16))
        return 1;
    // Made from the same WAV bytes as the first clip, with just the third argument different. The
    // moving sources play this one, the scripted source the other.
    AudioClip* tone3D = ProduceObject<AudioClip>();
    tone3D->Reset();
    if (!tone3D->CreateFromMemory(wav.data(), wav.size(), true, false, 1, AudioKit::kTypeWAV, AudioKit::kFormatPCM16))
        return 1;

    GameObject* listenerObject = CreateGameObjectWithTransform("Listener");
    GetComponentServices().AddComponentUnchecked(*listenerObject, ClassID(AudioListener), nullptr, nullptr);
    GameObject* scripted = CreateGameObjectWithTransform("Scripted");
    AudioSource* source = AddSource(*scripted, tone);
    for (int i = 0; i < kMovingSources; ++i)
    {
        GameObject* mover = CreateGameObjectWithTransform("Mover");
        AddSource(*mover, tone3D);
        g_Moving.push_back(mover->GetTransformPtr());
    }
    // Gives the moving sources their starting places before the first update sees them.
    Move(0);
    audio->Update();
    // The refreshes come before the read-back below, which takes its samples from what has been
    // mixed by then.
    for (int i = 0; i < 8; ++i)
        HostUIKit::RunLoop::Main().RunOneRefresh();
    // Sized before the call, because GetOutputData is handed a bare pointer and a count of 1024.
    g_LastBlock.assign(1024, 0.0f);
    audio->GetOutputData(g_LastBlock.data(), 1024, 0);

    ScriptingObjectHandle sourceWrapper(ObjectToScriptingObject(source));
    g_SourceWrapper = sourceWrapper.Get();
    // Pinned, since g_Bins keeps the raw address across all the invokes: the collector may neither
    // free nor move the array.
    ScriptingObjectHandle bins(reinterpret_cast<MonoObject*>(CreateScriptingArray(mono_get_single_class(), 1024)),
                               ScriptingObjectHandle::kPinned);
    g_Bins = bins.Get();

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The recorded times are for one whole invoke, hence the division. The ratios below use the
    // undivided times, because both loops make the same number of passes.
    std::printf("per pair: volume set and isPlaying read %.1f ns, two empty internal calls %.1f ns\n",
                reporter.Time("BM_SourceVolumeAndIsPlaying") / kCallsPerLoop,
                reporter.Time("BM_EmptyInternalCalls") / kCallsPerLoop);
    PrintRatio("source_volume_is_playing_vs_empty_internal_calls",
               reporter.Time("BM_SourceVolumeAndIsPlaying"), reporter.Time("BM_EmptyInternalCalls"),
               reporter.Unit("BM_SourceVolumeAndIsPlaying"), "at most 1.3");
    PrintRatio("get_spectrum_data_1024_vs_kit_fft",
               reporter.Time("BM_GetSpectrumData1024"), reporter.Time("BM_KitSpectrum1024"),
               reporter.Unit("BM_GetSpectrumData1024"), "at most 1.2");
    PrintRatio("moving_sources_100_update_vs_bare_loop",
               reporter.Time("BM_MovingSourcesUpdate"), reporter.Time("BM_MovingSourcesBareLoop"),
               reporter.Unit("BM_MovingSourcesUpdate"), "at most 2");

    benchmark::Shutdown();
    // Teardown goes from users to what they use: handles before the objects behind them, sources
    // before the clips they play, and the slot emptied before the manager is freed, so that it
    // never points to a dead object. The scripting engine stops last.
    sourceWrapper.Reset();
    bins.Reset();
    DestroyEverything();
    DestroyObjectAndFree(tone);
    DestroyObjectAndFree(tone3D);
    SetManagerInSlot(kAudioManagerSlot, nullptr);
    DestroyObjectAndFree(audio);
    HostUIKit::RunLoop::Main().ResetForTests();
    DestroyObjectAndFree(monoManager);
    StopScriptingTestEngine();
    return 0;
}
