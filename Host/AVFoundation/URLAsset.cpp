/*
 * Describes a media file behind a URL by probing it once and keeping the result under m_Lock. The
 * blocking queries probe in the caller through EnsureProbed, while LoadValuesAsynchronously does
 * so on a detached thread and records a status per key. WaitUntilLoaded sleeps until the count of
 * running loads is back to zero.
 */
#include "Host/AVFoundation/URLAsset.h"

#include "Host/URLConnection/URL.h"

#include <thread>

namespace HostAVFoundation
{
URLAsset::URLAsset(const std::string& url, std::string filePath) : m_URL(url), m_FilePath(std::move(filePath)) {}

std::shared_ptr<URLAsset> URLAsset::Create(const std::string& url)
{
    if (!URL::FromString(url))
        return nullptr;
    return std::shared_ptr<URLAsset>(new URLAsset(url, FilePathOfURL(url)));
}

void URLAsset::EnsureProbed()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Probed)
            return;
    }
    // The probe runs without the lock, so status queries are not held up by file access. Two
    // threads may both get here; the second to finish finds m_Probed set and drops its result.
    MediaFileInfo info;
    std::string error;
    bool succeeded = false;
    if (m_FilePath.empty())
        error = "The requested URL was not found on this server.";
    else
        succeeded = VideoFile::Probe(m_FilePath, info, error);
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Probed)
        return;
    m_Probed = true;
    m_ProbeSucceeded = succeeded;
    m_ProbeError = error;
    m_Info = info;
}

// The key names are not interpreted: one probe decides the status of all of them, so they load or
// fail together.
void URLAsset::LoadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion)
{
    std::shared_ptr<URLAsset> self = shared_from_this();
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        ++m_LoadsRunning;
        // A key already loaded keeps its status, while a failed one goes back to Loading until the
        // thread has finished.
        for (const std::string& key : keys)
            if (m_KeyStatus[key] != KeyValueStatus::Loaded)
                m_KeyStatus[key] = KeyValueStatus::Loading;
    }
    // The thread holds the asset until its completion has run.
    std::thread([self, keys, completion = std::move(completion)] {
        self->EnsureProbed();
        {
            std::lock_guard<std::mutex> lock(self->m_Lock);
            for (const std::string& key : keys)
                self->m_KeyStatus[key] = self->m_ProbeSucceeded ? KeyValueStatus::Loaded : KeyValueStatus::Failed;
        }
        // Called on the load's thread after the statuses are set and with the lock released, so it
        // can query the asset. It must not call WaitUntilLoaded, because its own load is still
        // counted until it returns.
        if (completion)
            completion();
        std::lock_guard<std::mutex> lock(self->m_Lock);
        --self->m_LoadsRunning;
        self->m_LoadsDone.notify_all();
    }).detach();
}

void URLAsset::WaitUntilLoaded()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    m_LoadsDone.wait(lock, [this] { return m_LoadsRunning == 0; });
}

KeyValueStatus URLAsset::StatusOfValue(const std::string& key, std::string* error) const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto found = m_KeyStatus.find(key);
    const KeyValueStatus status = found == m_KeyStatus.end() ? KeyValueStatus::Unknown : found->second;
    // Any status but Failed clears the caller's text, so an old message does not linger.
    if (error != nullptr)
        *error = status == KeyValueStatus::Failed ? m_ProbeError : std::string();
    return status;
}

bool URLAsset::IsPlayable()
{
    EnsureProbed();
    std::lock_guard<std::mutex> lock(m_Lock);
    // A file with audio alone is not playable here, even though its probe succeeded.
    return m_ProbeSucceeded && m_Info.hasVideo;
}

std::vector<AssetTrack> URLAsset::TracksWithMediaType(MediaType type)
{
    EnsureProbed();
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<AssetTrack> tracks;
    if (!m_ProbeSucceeded)
        return tracks;
    if (type == MediaType::Video && m_Info.hasVideo)
    {
        AssetTrack track;
        track.trackID = 1;
        track.naturalWidth = static_cast<float>(m_Info.width);
        track.naturalHeight = static_cast<float>(m_Info.height);
        track.duration = m_Info.duration;
        tracks.push_back(track);
    }
    if (type == MediaType::Audio)
        for (int i = 0; i < m_Info.audioTrackCount; ++i)
        {
            AssetTrack track;
            // Audio numbering starts at 2 whether or not there is video, as 1 is the video
            // track's: two audio tracks get 2 and 3.
            track.trackID = 2 + i;
            track.mediaType = MediaType::Audio;
            track.duration = m_Info.duration;
            tracks.push_back(track);
        }
    return tracks;
}

MediaTime URLAsset::GetDuration()
{
    EnsureProbed();
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Info.duration;
}
} // namespace HostAVFoundation
