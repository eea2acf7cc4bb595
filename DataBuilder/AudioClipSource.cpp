/*
 * Checks an "audio" entry and fills an AudioClip with the sound file it names. The entry's keys
 * are checked first, then the file is read whole, its type is taken from its extension, and the
 * bytes are opened once through the audio kit as a trial. The clip is written only after these
 * steps succeed, so a refused entry leaves it as it was. What it stores is the file's own bytes;
 * the samples decoded in the trial are dropped.
 */
#include "DataBuilder/AudioClipSource.h"

#include "DataBuilder/BuilderFileRead.h"
#include "Host/AudioKit/AudioKit.h"
#include "Runtime/audio/clips/AudioClip.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
/// A clip's whole file goes into the asset and is decoded in memory: ten
/// minutes of 48 kHz stereo 16-bit PCM is 110 MB, and the game's compressed
/// music is a few megabytes a piece.
constexpr int64_t kMaxAudioFileBytes = int64_t(128) << 20;

/// Where a float sound holds its first sample that is not a finite number
/// ("frame F, channel C"), or empty. The mixer takes such a sample as
/// silence, but a clip of them is broken at its source.
std::string FirstNonFiniteSample(AudioKit::Sound& sound)
{
    // An empty answer also covers sounds that are not looked at: those of another format, of
    // unknown length or that cannot be locked. Integer samples have no infinities or NaNs, so only
    // float PCM is walked.
    AudioKit::SoundFormat format = AudioKit::kFormatNone;
    int channels = 1;
    unsigned bytes = 0;
    if (sound.GetFormat(nullptr, &format, &channels, nullptr) != AudioKit::kResultOK ||
        format != AudioKit::kFormatPCMFloat)
        return "";
    if (sound.GetLength(&bytes, AudioKit::kTimeUnitPCMBytes) != AudioKit::kResultOK || bytes < sizeof(float))
        return "";
    void* part1 = nullptr;
    void* part2 = nullptr;
    unsigned length1 = 0, length2 = 0;
    if (sound.Lock(0, bytes, &part1, &part2, &length1, &length2) != AudioKit::kResultOK || part1 == nullptr)
        return "";
    const unsigned char* data = static_cast<const unsigned char*>(part1);
    std::string where;
    // The division drops a trailing piece shorter than one sample.
    for (size_t i = 0; i < length1 / sizeof(float); ++i)
    {
        float value;
        // Copied rather than read through a float pointer, since the bytes are not known to be
        // aligned for one.
        std::memcpy(&value, data + i * sizeof(float), sizeof(float));
        if (!std::isfinite(value))
        {
            // Samples are interleaved: with 2 channels, sample 7 is frame 3, channel 1. A channel
            // count of 0 counts as 1, so the division below is defined.
            const size_t perFrame = static_cast<size_t>(channels > 0 ? channels : 1);
            where = "frame " + std::to_string(i / perFrame) + ", channel " + std::to_string(i % perFrame);
            break;
        }
    }
    // The loop leaves by break, not return, so a sound that was locked is unlocked here in both
    // cases.
    sound.Unlock(part1, part2, length1, length2);
    return where;
}

/// Opens the bytes as the clip will and reports why it cannot, if it cannot.
bool DecodesThroughKit(const std::vector<UInt8>& bytes, int type, std::string& error)
{
    AudioKit::System* system = nullptr;
    if (AudioKit::SystemCreate(&system) != AudioKit::kResultOK)
    {
        error = "the audio kit cannot start";
        return false;
    }
    // Set before Init, so the trial plays nothing and a build machine needs no sound device.
    system->SetOutput(AudioKit::kOutputNoSound);
    AudioKit::Result result = system->Init(1, 0, nullptr);
    if (result == AudioKit::kResultOK)
    {
        AudioKit::CreateSoundInfo info;
        // The kit gets a bare pointer, so the size travels here. The 128 MiB read limit keeps it
        // within an unsigned.
        info.length = static_cast<unsigned>(bytes.size());
        info.suggestedType = static_cast<AudioKit::SoundType>(type);
        AudioKit::Sound* sound = nullptr;
        result = system->CreateSound(bytes.data(), AudioKit::kModeOpenMemory | AudioKit::kModeCreateSample, &info, &sound);
        if (result == AudioKit::kResultOK)
        {
            const std::string where = FirstNonFiniteSample(*sound);
            // The sound goes before the system that made it; the position was copied out as text
            // first.
            sound->Release();
            if (!where.empty())
            {
                system->Release();
                error = "it holds a sample that is not a finite number (" + where + ")";
                return false;
            }
        }
    }
    system->Release();
    if (result != AudioKit::kResultOK)
        error = AudioKit::ResultText(result);
    return result == AudioKit::kResultOK;
}
} // namespace

bool FillAudioClipFromSource(AudioClip& clip, const nlohmann::json& audio, const std::string& sourceFolder,
                             std::string& error)
{
    const auto file = audio.find("file");
    if (file == audio.end() || !file->is_string())
    {
        error = "\"audio\": \"file\" must name the sound file";
        return false;
    }
    // A misspelt "stream" would otherwise pass unnoticed and leave the default of 0.
    for (auto key = audio.begin(); key != audio.end(); ++key)
        if (key.key() != "file" && key.key() != "stream")
        {
            error = "\"audio\": unknown key \"" + key.key() + "\" (expected \"file\" and \"stream\")";
            return false;
        }
    int stream = 0;
    if (const auto value = audio.find("stream"); value != audio.end())
    {
        if (!value->is_number_integer() || value->get<int>() < 0 || value->get<int>() > 2)
        {
            error = "\"audio\": \"stream\" must be 0, 1 or 2";
            return false;
        }
        stream = value->get<int>();
    }
    std::string read;
    if (!ReadSourceFolderFile(sourceFolder, file->get<std::string>(), read, error, kMaxAudioFileBytes))
    {
        error = "\"audio\": \"file\": " + error;
        return false;
    }
    const std::vector<UInt8> bytes(read.begin(), read.end());
    const std::string name = file->get<std::string>();
    // "Audio/tone.wav" gives "wav"; a name without a dot gives an empty extension.
    const size_t dot = name.find_last_of('.');
    const int type = AudioClip::GetTypeFromExtension(dot == std::string::npos ? "" : name.substr(dot + 1));
    if (type == 0)
    {
        error = "\"audio\": " + name + " has no sound file extension the kit knows";
        return false;
    }
    std::string why;
    // Emptiness is tested first, so the kit is not handed the data pointer of an empty vector,
    // which may be null.
    if (bytes.empty() || !DecodesThroughKit(bytes, type, why))
    {
        error = "\"audio\": " + name + " cannot be decoded: " + (bytes.empty() ? std::string("it is empty") : why);
        return false;
    }
    clip.m_Type = type;
    clip.m_Format = 0;
    clip.m_Stream = stream;
    clip.m_AudioData.assign(bytes.begin(), bytes.end());
    return true;
}
