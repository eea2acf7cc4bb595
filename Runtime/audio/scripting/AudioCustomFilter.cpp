/*
 * Runs a script's audio callback as a kit effect. The main thread creates the unit along with the
 * exchange arrays and remembers the script domain; the mixer thread then enters through
 * ReadCallback, and Read copies a block into a managed array, invokes the script and copies the
 * result out. Whenever the script can't run, the output is left as the kit prepared it. Releasing
 * stops the playing source before the unit goes.
 */
#include "Runtime/audio/scripting/AudioCustomFilter.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/audio/manager/AudioManager.h"
#include "Runtime/audio/scripting/KitThreadScripting.h"
#include "Runtime/audio/scripting/ScriptExchangeArrays.h"
#include "Runtime/audio/sources/AudioSource.h"

#include <cstring>

namespace
{
constexpr char kUnitName[] = "Script filter";
} // namespace

AudioCustomFilter::AudioCustomFilter(MonoBehaviour* behaviour) : m_Behaviour(behaviour)
{
    CreateUnit();
}

AudioCustomFilter::~AudioCustomFilter()
{
    ReleaseUnit();
}

void AudioCustomFilter::CreateUnit()
{
    AudioManager* manager = GetAudioManagerPtr();
    // Without a system m_Unit stays null and nothing is logged; GetUnit tries again on its next
    // call.
    if (manager == nullptr || !manager->HasSystem())
        return;
    AudioKit::EffectDescription description;
    // sizeof counts the terminating zero, so 14 bytes are copied for the 13 letters and space.
    std::memcpy(description.name, kUnitName, sizeof(kUnitName));
    description.read = &AudioCustomFilter::ReadCallback;
    description.userData = this;
    AudioKit::Effect* unit = nullptr;
    if (!manager->CheckKitResult(manager->GetSystem()->CreateEffect(&description, &unit),
                                 "Failed to create a script audio filter: "))
        return;
    unit->SetBypass(true);
    // The arrays are made here, on the main thread, before any block needs one.
    manager->GetScriptFilterArrays();
    // Kept for Read, which runs on the mixer thread and attaches to this domain there.
    m_Domain = mono_domain_get();
    m_Unit = unit;
}

AudioKit::Effect* AudioCustomFilter::GetUnit()
{
    if (m_Unit == nullptr)
        CreateUnit();
    return m_Unit;
}

void AudioCustomFilter::ReleaseUnit()
{
    if (m_Unit == nullptr)
        return;
    // The source is stopped while the unit still exists, so it isn't left playing a released one.
    if (m_PlayingSource != nullptr)
        m_PlayingSource->Stop(true);
    m_PlayingSource = nullptr;
    // After a close the system freed every unit with it.
    AudioManager* manager = GetAudioManagerPtr();
    if (manager != nullptr && manager->HasSystem())
        manager->CheckKitResult(m_Unit->Release(), "Failed to release a script audio filter: ");
    m_Unit = nullptr;
}

AudioKit::Result AudioCustomFilter::ReadCallback(AudioKit::EffectState* state, float* in, float* out, unsigned length,
                                                 int inChannels, int)
{
    if (state != nullptr && state->pluginData != nullptr)
        static_cast<AudioCustomFilter*>(state->pluginData)->Read(in, out, length, inChannels);
    // Reports success even when nothing ran, so a missing script never reaches the kit as an
    // error.
    return AudioKit::kResultOK;
}

void AudioCustomFilter::Read(const float* in, float* out, unsigned length, int channels)
{
    MonoBehaviour* behaviour = m_Behaviour;
    // The kit has put the input in the output: a block left alone passes through.
    if (behaviour == nullptr || !behaviour->GetEnabled())
        return;
    AudioManager* manager = GetAudioManagerPtr();
    ScriptingMethod* method = behaviour->GetMethod(kScriptMethodAudioFilterRead);
    MonoObject* instance = behaviour->GetInstance();
    if (manager == nullptr || method == nullptr || instance == nullptr)
        return;
    // Set only once the script is known to be callable. The release stores pair with the acquire
    // load in IsInCallback.
    m_InCallback.store(true, std::memory_order_release);
    {
        KitThreadScriptScope scope(m_Domain);
        // Length counts samples per channel: 1024 with 2 channels gives 2048 floats, or 8192
        // bytes.
        const size_t count = static_cast<size_t>(length) * channels;
        MonoArray* array =
            scope.Attached() ? manager->GetScriptFilterArrays()->Get(ScriptExchangeArrays::kFilter, count) : nullptr;
        if (array != nullptr)
        {
            float* samples = &GetScriptingArrayElement<float>(array, 0);
            std::memcpy(samples, in, count * sizeof(float));
            int channelArgument = channels;
            // The array is passed as the object itself, the int by its address, as Mono expects
            // for value types.
            void* arguments[2] = {array, &channelArgument};
            MonoObject* exception = nullptr;
            ScriptingMethodInvoke(*method, instance, arguments, &exception);
            // After an exception the script's half-changed samples are dropped and the block
            // passes through unfiltered.
            if (exception != nullptr)
                LogScriptingException(exception, behaviour->GetInstanceID(), "");
            else
                std::memcpy(out, samples, count * sizeof(float));
        }
    }
    m_InCallback.store(false, std::memory_order_release);
}
