#include "Runtime/audio/clips/AudioClip.h"

#include "Runtime/audio/clips/WebClipBytes.h"
#include "Runtime/audio/manager/AudioManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/streaming/WWW.h"

// Clips fed by a download. The download's bytes are copied on the main
// thread as they arrive (WebClipBytes); the kit reads that copy through its
// file callbacks, on its stream thread for a stream.

bool AudioClip::InitStream(WWW& download, bool threeD, bool stream, int type)
{
    const std::string url = download.GetUrl();
    const std::string extension = GetExtension(url);
    if (type == 0)
        type = GetTypeFromExtension(extension);
    if (type == 0)
    {
        ErrorStringObject("Unable to determine the audio type from the URL (" + url + ") . Please specify the type.",
                          GetInstanceID());
        return false;
    }
    if (stream && IsTrackerType(type))
    {
        ErrorStringObject("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded "
                          "before they can play.",
                          GetInstanceID());
        return false;
    }
    if (type == AudioKit::kTypeOggVorbis)
    {
        ErrorStringObject("Streaming of '" + extension + "' on this platform is not supported", GetInstanceID());
        return false;
    }
    m_3D = threeD;
    m_Type = type;
    m_WebStream = stream;
    download.Retain();
    m_Download = &download;
    m_WebBytes = std::make_unique<WebClipBytes>();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddWebClip(this);
    PumpDownload();
    m_ReadyState = LoadSound() ? 0 : 3;
    return true;
}

void AudioClip::PumpDownload()
{
    if (m_Download != nullptr && m_WebBytes != nullptr && !m_WebBytes->IsComplete())
        m_WebBytes->Pump(*m_Download);
}

AudioKit::Sound* AudioClip::CreateWebSound()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || !manager->HasSystem() || m_WebBytes == nullptr)
        return nullptr;
    // A clip that does not stream waits for the whole download.
    if (!m_WebStream && !m_WebBytes->IsComplete())
        return nullptr;
    using namespace AudioKit;
    unsigned mode = kMode3DCustomRolloff | kModeLoopNormal | kModeSoftware | (m_3D ? kMode3D : kMode2D);
    if (m_Type == kTypeRaw)
        mode |= kModeOpenRaw;
    mode |= m_Type == kTypeMPEG ? kModeMpegSearch : kModeIgnoreTags;
    mode |= m_WebStream ? kModeCreateStream : kModeCreateSample;
    CreateSoundInfo info;
    info.suggestedType = static_cast<SoundType>(m_Type);
    info.format = static_cast<SoundFormat>(m_Format);
    info.frequency = m_Frequency;
    info.channels = m_Channels;
    m_WebBytes->FillCreateInfo(info);
    // Not ready (nothing arrived yet) is no error: the clip tries again.
    return manager->CreateSound(GetName(), info, mode);
}
