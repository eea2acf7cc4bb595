#include "Runtime/bindings/audio/VeltoEngineMicrophone.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/audio/clips/AudioClip.h"
#include "Runtime/audio/manager/AudioManager.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"

namespace
{
// The driver a device name stands for; -1 without a manager.
int DeviceID(AudioManager* manager, MonoString* name)
{
    return manager != nullptr ? manager->GetRecordDeviceID(ScriptingStringArgToStdString(name)) : -1;
}

MonoObject* Microphone_Start(ScriptingRaise&, MonoString* deviceName, MonoBoolean loop, int lengthSec, int frequency)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return nullptr;
    AudioClip* clip = manager->StartRecord(DeviceID(manager, deviceName), loop != 0, lengthSec, frequency);
    return clip != nullptr ? ObjectToScriptingObject(clip) : nullptr;
}

void Microphone_End(ScriptingRaise&, MonoString* deviceName)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->EndRecord(DeviceID(manager, deviceName));
}

MonoArray* Microphone_get_devices(ScriptingRaise&)
{
    AudioManager* manager = GetAudioManagerPtr();
    return CreateScriptingStringArray(manager != nullptr ? manager->GetRecordDevices() : std::vector<std::string>());
}

MonoBoolean Microphone_IsRecording(ScriptingRaise&, MonoString* deviceName)
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->IsRecording(DeviceID(manager, deviceName)) ? 1 : 0;
}

int Microphone_GetPosition(ScriptingRaise&, MonoString* deviceName)
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? static_cast<int>(manager->GetRecordPosition(DeviceID(manager, deviceName))) : 0;
}

void Microphone_GetDeviceCaps(ScriptingRaise&, MonoString* deviceName, int* minFrequency, int* maxFrequency)
{
    int low = 0, high = 0;
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->GetRecordDeviceCaps(DeviceID(manager, deviceName), low, high);
    if (minFrequency != nullptr)
        *minFrequency = low;
    if (maxFrequency != nullptr)
        *maxFrequency = high;
}
} // namespace

void RegisterMicrophoneInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Microphone::Start", InternalCall<&Microphone_Start>());
    registrar("VeltoEngine.Microphone::End", InternalCall<&Microphone_End>());
    registrar("VeltoEngine.Microphone::get_devices", InternalCall<&Microphone_get_devices>());
    registrar("VeltoEngine.Microphone::IsRecording", InternalCall<&Microphone_IsRecording>());
    registrar("VeltoEngine.Microphone::GetPosition", InternalCall<&Microphone_GetPosition>());
    registrar("VeltoEngine.Microphone::GetDeviceCaps", InternalCall<&Microphone_GetDeviceCaps>());
}
