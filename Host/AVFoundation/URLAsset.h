#pragma once
// The asset of a URL: its tracks, length and playability, learned by a
// probe of the file on a loader thread of its own, as the platform loads
// asset keys asynchronously. Only local files play here: any other URL
// loads as failed (nothing is fetched). Shared between the player, its
// items and readers; the loader's completion runs on the loader thread.

#include "Host/AVFoundation/MediaTime.h"
#include "Host/AVFoundation/VideoFile.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace HostAVFoundation
{
enum class KeyValueStatus
{
    Unknown = 0,
    Loading = 1,
    Loaded = 2,
    Failed = 3,
    Cancelled = 4,
};

enum class MediaType
{
    Video,
    Audio,
};

struct AssetTrack
{
    int trackID = 0;
    MediaType mediaType = MediaType::Video;
    /// Natural size in pixels (0 x 0 for audio).
    float naturalWidth = 0.0f;
    float naturalHeight = 0.0f;
    MediaTime duration;
};

class URLAsset : public std::enable_shared_from_this<URLAsset>
{
public:
    /// Null when the text is no URL.
    static std::shared_ptr<URLAsset> Create(const std::string& url);

    const std::string& GetURL() const { return m_URL; }
    bool IsFileURL() const { return !m_FilePath.empty(); }
    /// The local path of a file URL; empty otherwise.
    const std::string& GetFilePath() const { return m_FilePath; }

    /// Loads the keys ("tracks", "playable", "duration") on a loader thread
    /// and then runs `completion` on that thread. Keys already loaded are
    /// not loaded again.
    void LoadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion);
    /// Blocks until every load started so far has run its completion (tests).
    void WaitUntilLoaded();

    /// The status of a key; the failure's description goes into `error`.
    KeyValueStatus StatusOfValue(const std::string& key, std::string* error = nullptr) const;

    // These probe the file at once when the keys were not loaded.
    bool IsPlayable();
    std::vector<AssetTrack> TracksWithMediaType(MediaType type);
    MediaTime GetDuration();

private:
    explicit URLAsset(const std::string& url, std::string filePath);
    /// Probes once; the result is kept.
    void EnsureProbed();

    const std::string m_URL;
    const std::string m_FilePath;
    mutable std::mutex m_Lock;
    std::condition_variable m_LoadsDone;
    int m_LoadsRunning = 0;
    bool m_Probed = false;
    bool m_ProbeSucceeded = false;
    std::string m_ProbeError;
    MediaFileInfo m_Info;
    std::map<std::string, KeyValueStatus> m_KeyStatus;
};
} // namespace HostAVFoundation
