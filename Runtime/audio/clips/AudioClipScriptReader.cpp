/*
 * Makes clips whose samples a script supplies, and holds the two callbacks through which the kit
 * asks for them. CreateUserClip records the clip's shape, binds the managed methods and only then
 * loads, because loading a sample clip already calls ReadPCM. Both callbacks find the clip through
 * the sound's user data, enter the script domain remembered at binding, and call the managed
 * object. Samples travel through a managed float array and are copied to the kit's buffer
 * afterwards.
 */
#include "Runtime/audio/clips/AudioClip.h"

#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/audio/manager/AudioManager.h"
#include "Runtime/audio/scripting/KitThreadScripting.h"
#include "Runtime/audio/scripting/ScriptExchangeArrays.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstring>

// Clips made by scripts: the kit reads their float samples through the
// managed object's "InvokePCMReaderCallback_Internal", which calls the
// script's delegates. A sample clip is read whole at creation on the main
// thread; a stream is read as it plays, on the kit's stream thread.

bool AudioClip::CreateUserClip(const std::string& name, int lengthSamples, int channels, int frequency, bool threeD,
                               bool stream)
{
    // Released before the fields below change, since a playing stream could be reading them from
    // the kit's thread. The old sound is gone even if the new sizes are then refused.
    ReleaseSound();
    // Channels x samples x 4 bytes, worked out in 64 bits: the kit's lengths are 32-bit.
    const uint64_t bytes = static_cast<uint64_t>(channels > 0 ? channels : 0) * (lengthSamples > 0 ? lengthSamples : 0) * 4;
    // Negative sizes count as 0 in the product, so they cannot pass as a huge value. In stereo the
    // limit is 268435455 samples (2147483640 bytes); one more makes 2147483648 and is refused.
    if (lengthSamples <= 0 || channels <= 0 || frequency <= 0 || bytes > 0x7fffffffull)
    {
        ErrorStringObject("AudioClip.Create: a clip of " + std::to_string(lengthSamples) + " samples of " +
                              std::to_string(channels) + " channels is larger than 2 GB or empty",
                          GetInstanceID());
        return false;
    }
    // GetMode and CreateKitSound read these fields, so they are set before LoadSound.
    m_UserGenerated = true;
    m_UserLengthSamples = lengthSamples;
    m_UserIsStream = stream;
    m_Channels = channels;
    m_Frequency = frequency;
    m_3D = threeD;
    m_Format = AudioKit::kFormatPCMFloat;
    m_BitsPerSample = 32;
    m_Type = AudioKit::kTypeUser;
    SetName(name.c_str());
    BindScriptCallbacks();
    return LoadSound();
}

void AudioClip::BindScriptCallbacks()
{
    // Kept because the callbacks may run on a kit thread, which has to enter this domain before it
    // touches managed objects.
    m_ScriptDomain = mono_domain_get();
    // The reader arrays' owner is made here, on the main thread.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->GetScriptFilterArrays();
    // Without a managed object no methods are looked up, and a callback whose method is null
    // returns without calling a script.
    if (GetManagedWrapper() == nullptr)
        return;
    ScriptingManager& scripting = GetScriptingManager();
    m_ReaderMethod = scripting.GetScriptingMethodOrReport("VeltoEngine.dll", "VeltoEngine", "AudioClip",
                                                         "InvokePCMReaderCallback_Internal");
    m_SetPositionMethod = scripting.GetScriptingMethodOrReport("VeltoEngine.dll", "VeltoEngine", "AudioClip",
                                                              "InvokePCMSetPositionCallback_Internal");
}

AudioKit::Result AudioClip::ReadPCM(AudioKit::Sound* sound, void* data, unsigned bytes)
{
    void* userData = nullptr;
    if (sound == nullptr || sound->GetUserData(&userData) != AudioKit::kResultOK || userData == nullptr)
        return AudioKit::kResultOK;
    AudioClip& clip = *static_cast<AudioClip*>(userData);
    AudioManager* manager = GetAudioManagerPtr();
    if (clip.m_ReaderMethod == nullptr || manager == nullptr)
        return AudioKit::kResultOK;
    // The scope comes before GetManagedWrapper: the managed object is only fetched once this
    // thread is attached.
    KitThreadScriptScope scope(clip.m_ScriptDomain);
    MonoObject* instance = scope.Attached() ? static_cast<MonoObject*>(clip.GetManagedWrapper()) : nullptr;
    if (instance == nullptr)
        return AudioKit::kResultOK;
    // Counts floats of all channels together: 16384 bytes are 4096 floats, or 2048 samples per
    // channel in stereo.
    const size_t count = bytes / sizeof(float);
    MonoArray* array = manager->GetScriptFilterArrays()->Get(ScriptExchangeArrays::ReaderRoleOfThisThread(), count);
    if (array == nullptr)
        return AudioKit::kResultOK;
    float* samples = count > 0 ? &GetScriptingArrayElement<float>(array, 0) : nullptr;
    // Whatever the script leaves unwritten is then silence, not old contents of the array.
    if (samples != nullptr)
        std::memset(samples, 0, count * sizeof(float));
    void* arguments[1] = {array};
    MonoObject* exception = nullptr;
    ScriptingMethodInvoke(*clip.m_ReaderMethod, instance, arguments, &exception);
    // A script that throws halfway delivers none of its samples, as the copy runs only without an
    // exception.
    if (exception != nullptr)
        LogScriptingException(exception, clip.GetInstanceID(), "");
    else if (samples != nullptr)
        std::memcpy(data, samples, count * sizeof(float));
    return AudioKit::kResultOK;
}

AudioKit::Result AudioClip::SetPCMPosition(AudioKit::Sound* sound, int, unsigned position, AudioKit::TimeUnit)
{
    void* userData = nullptr;
    if (sound == nullptr || sound->GetUserData(&userData) != AudioKit::kResultOK || userData == nullptr)
        return AudioKit::kResultOK;
    AudioClip& clip = *static_cast<AudioClip*>(userData);
    // Tested apart from the reader, since each method is looked up on its own.
    if (clip.m_SetPositionMethod == nullptr)
        return AudioKit::kResultOK;
    KitThreadScriptScope scope(clip.m_ScriptDomain);
    MonoObject* instance = scope.Attached() ? static_cast<MonoObject*>(clip.GetManagedWrapper()) : nullptr;
    if (instance == nullptr)
        return AudioKit::kResultOK;
    int positionArgument = static_cast<int>(position);
    // An int argument is passed by its address, unlike the array in ReadPCM, which is passed as
    // the object itself.
    void* arguments[1] = {&positionArgument};
    MonoObject* exception = nullptr;
    ScriptingMethodInvoke(*clip.m_SetPositionMethod, instance, arguments, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, clip.GetInstanceID(), "");
    return AudioKit::kResultOK;
}
