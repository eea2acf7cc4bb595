#include "DataBuilder/AudioClipSource.h"

#include "Host/AudioKit/AudioKit.h"
#include "Runtime/audio/clips/AudioClip.h"
#include "Runtime/core/utilities/PathNameUtility.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace
{
/// Opens the bytes as the clip will and reports why it cannot, if it cannot.
bool DecodesThroughKit(const std::vector<UInt8>& bytes, int type, std::string& error)
{
    AudioKit::System* system = nullptr;
    if (AudioKit::SystemCreate(&system) != AudioKit::kResultOK)
    {
        error = "the audio kit cannot start";
        return false;
    }
    system->SetOutput(AudioKit::kOutputNoSound);
    AudioKit::Result result = system->Init(1, 0, nullptr);
    if (result == AudioKit::kResultOK)
    {
        AudioKit::CreateSoundInfo info;
        info.length = static_cast<unsigned>(bytes.size());
        info.suggestedType = static_cast<AudioKit::SoundType>(type);
        AudioKit::Sound* sound = nullptr;
        result = system->CreateSound(bytes.data(), AudioKit::kModeOpenMemory | AudioKit::kModeCreateSample, &info, &sound);
        if (result == AudioKit::kResultOK)
            sound->Release();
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
    std::string path;
    if (!JoinPathSafe(sourceFolder, file->get<std::string>(), path))
    {
        error = "\"audio\": \"file\" must be a relative path without \"..\"";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "\"audio\": " + file->get<std::string>() + " cannot be read";
        return false;
    }
    std::vector<UInt8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = file->get<std::string>();
    const size_t dot = name.find_last_of('.');
    const int type = AudioClip::GetTypeFromExtension(dot == std::string::npos ? "" : name.substr(dot + 1));
    if (type == 0)
    {
        error = "\"audio\": " + name + " has no sound file extension the kit knows";
        return false;
    }
    std::string why;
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
