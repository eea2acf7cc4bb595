/*
 * Lists the recording devices and records from one into a new clip through the kit. Enumeration
 * fills m_RecordDevices, a map from unique name to kit driver index, and the ID lookup reads it.
 * Starting a recording runs a chain of checks, then creates the sound, starts the driver on it and
 * wraps it in an AudioClip, with each failure undoing the steps before it. Listing and starting
 * ask for the microphone permission first; the stop and query calls need just a running system.
 */
#include "Runtime/audio/clips/AudioClip.h"
#include "Runtime/audio/manager/AudioKitResult.h"
#include "Runtime/audio/manager/AudioManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/app/UserAuthorizationManager.h"

#include <cstdio>

// Microphones: the kit's record drivers, behind the user's permission.

namespace
{
constexpr int kMicrophoneAuthorization = 2;

bool MicrophoneAllowed()
{
    return GetUserAuthorizationManager().HasUserAuthorization(kMicrophoneAuthorization);
}

void LogKitFailure(const char* message, AudioKit::Result result)
{
    // A longer message is cut at 511 characters, and snprintf still terminates it.
    char text[512];
    std::snprintf(text, sizeof(text), "%s. result=%d (%s)", message, static_cast<int>(result),
                  KitErrorText(result).c_str());
    ErrorString(text);
}

// The kit format and bytes per sample of a driver's capability bits, the first found of 16, 8, 24, 32 bits, float.
void RecordFormat(unsigned caps, AudioKit::SoundFormat& format, int& bytes)
{
    struct Row
    {
        unsigned bit;
        AudioKit::SoundFormat format;
        int bytes;
    };
    // Row order is the preference: a driver whose bits name both 8 and 16 bits gets PCM16 and 2
    // bytes, because that row comes first.
    static const Row kRows[] = {
        {AudioKit::kCapsOutputFormatPCM16, AudioKit::kFormatPCM16, 2},
        {AudioKit::kCapsOutputFormatPCM8, AudioKit::kFormatPCM8, 1},
        {AudioKit::kCapsOutputFormatPCM24, AudioKit::kFormatPCM24, 3},
        {AudioKit::kCapsOutputFormatPCM32, AudioKit::kFormatPCM32, 4},
        {AudioKit::kCapsOutputFormatPCMFloat, AudioKit::kFormatPCMFloat, 4},
    };
    for (const Row& row : kRows)
        if (caps & row.bit)
        {
            format = row.format, bytes = row.bytes;
            return;
        }
    // A driver with none of these bits is given 16 bits, so both outputs are set on every path;
    // StartRecord relies on that, since it leaves its format unset.
    format = AudioKit::kFormatPCM16, bytes = 2;
}
} // namespace

std::vector<std::string> AudioManager::GetRecordDevices()
{
    std::vector<std::string> names;
    // Cleared before the early return, so a refused permission or a kit failure leaves the map
    // empty and the next GetRecordDeviceID enumerates again.
    m_RecordDevices.clear();
    int count = 0;
    if (!HasSystem() || !MicrophoneAllowed() || m_System->GetRecordNumDrivers(&count) != AudioKit::kResultOK)
        return names;
    for (int i = 0; i < count; ++i)
    {
        char name[256] = {};
        m_System->GetRecordDriverName(i, name, sizeof(name));
        std::string unique = name;
        // Names are keys, so duplicates get a number: three drivers called "Mic" become "Mic",
        // "Mic 1" and "Mic 2".
        for (int suffix = 1; m_RecordDevices.count(unique) != 0; ++suffix)
            unique = std::string(name) + " " + std::to_string(suffix);
        names.push_back(unique);
        m_RecordDevices[unique] = i;
    }
    return names;
}

int AudioManager::GetRecordDeviceID(const std::string& name)
{
    // Enumerates only while the map is empty; otherwise the answer dates from the last
    // GetRecordDevices call.
    if (m_RecordDevices.empty())
        GetRecordDevices();
    const auto found = m_RecordDevices.find(name);
    // An unknown name gives 0, which is also the ID of the first driver listed.
    return found != m_RecordDevices.end() ? found->second : 0;
}

AudioClip* AudioManager::StartRecord(int deviceID, bool loop, int lengthSeconds, int frequency)
{
    if (!HasSystem() || !MicrophoneAllowed())
        return nullptr;
    if (lengthSeconds < 1)
    {
        ErrorString("Length of the recording must be greater than zero (0)");
        return nullptr;
    }
    if (frequency < 1)
    {
        ErrorString("Frequency must be greater than zero (0)");
        return nullptr;
    }
    unsigned caps = 0;
    AudioKit::Result result = m_System->GetRecordDriverCaps(deviceID, &caps, nullptr, nullptr);
    if (result != AudioKit::kResultOK)
    {
        LogKitFailure("Failed to get record driver caps", result);
        return nullptr;
    }
    AudioKit::SoundFormat format;
    int bytes = 0;
    RecordFormat(caps, format, bytes);
    // Frequency x seconds x bytes in 64 bits: the kit's lengths are 32-bit.
    const uint64_t length = static_cast<uint64_t>(frequency) * static_cast<uint64_t>(lengthSeconds) * bytes;
    // At 44100 Hz and 2 bytes per sample a second takes 88200 bytes, so 24347 s (2147405400 bytes)
    // passes and 24348 s is refused.
    if (length > 0x7fffffffull)
    {
        ErrorString("A recording of " + std::to_string(lengthSeconds) + " s at " + std::to_string(frequency) +
                    " Hz is larger than 2 GB");
        return nullptr;
    }
    AudioKit::CreateSoundInfo info;
    info.length = static_cast<unsigned>(length);
    info.channels = 1;
    info.format = format;
    info.frequency = frequency;
    AudioKit::Sound* sound = nullptr;
    result = m_System->CreateSound(nullptr, AudioKit::kModeOpenUser | AudioKit::kModeSoftware | AudioKit::kMode2D, &info,
                                   &sound);
    if (result != AudioKit::kResultOK || sound == nullptr)
    {
        LogKitFailure("Failed to create sound clip for recording", result);
        return nullptr;
    }
    result = m_System->RecordStart(deviceID, sound, loop);
    if (result != AudioKit::kResultOK)
    {
        // No clip holds the sound yet, so it has to be released here.
        sound->Release();
        LogKitFailure("Starting Microphone failed", result);
        return nullptr;
    }
    AudioClip* clip = ProduceObject<AudioClip>();
    if (clip == nullptr)
    {
        // The driver is already recording into the sound, so it is stopped before the sound is
        // released.
        m_System->RecordStop(deviceID);
        sound->Release();
        return nullptr;
    }
    clip->Reset();
    clip->SetSound(sound);
    clip->SetName("Microphone");
    return clip;
}

void AudioManager::EndRecord(int deviceID)
{
    if (HasSystem())
        m_System->RecordStop(deviceID);
}

bool AudioManager::IsRecording(int deviceID)
{
    bool recording = false;
    // A missing system and a failed query both read as not recording.
    return HasSystem() && m_System->IsRecording(deviceID, &recording) == AudioKit::kResultOK && recording;
}

unsigned AudioManager::GetRecordPosition(int deviceID)
{
    // Stays 0 without a system, which a caller can't tell from a recording that has just begun.
    unsigned position = 0;
    if (HasSystem())
        m_System->GetRecordPosition(deviceID, &position);
    return position;
}

void AudioManager::GetRecordDeviceCaps(int deviceID, int& minFrequency, int& maxFrequency)
{
    // Zeroed first, so that without a system the caller reads 0 and 0 rather than its own old
    // values.
    minFrequency = maxFrequency = 0;
    if (!HasSystem())
        return;
    const AudioKit::Result result = m_System->GetRecordDriverCaps(deviceID, nullptr, &minFrequency, &maxFrequency);
    if (result != AudioKit::kResultOK)
        LogKitFailure("Failed to get record driver caps", result);
}
