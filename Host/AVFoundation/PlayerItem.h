#pragma once
// One item of a player: an asset's presentation, with the status the
// platform reports by key-value observation (unknown, then ready to play
// or failed once the item is a player's current item, on a later pass of
// the main run loop), its duration, its audio mix and the end-of-playback
// notification the player posts through the default notification centre
// with the item as its object. Main thread only.

#include "Host/AVFoundation/MediaTime.h"
#include "Host/AVFoundation/URLAsset.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace HostAVFoundation
{
enum class PlayerItemStatus
{
    Unknown = 0,
    ReadyToPlay = 1,
    Failed = 2,
};

/// The volume of one audio track from time zero.
struct AudioMixInputParameters
{
    int trackID = 0;
    float volume = 1.0f;
    MediaTime time;
};
using AudioMix = std::vector<AudioMixInputParameters>;

inline constexpr const char* kPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";

class PlayerItem : public std::enable_shared_from_this<PlayerItem>
{
public:
    using StatusObserver = std::function<void(PlayerItemStatus)>;

    static std::shared_ptr<PlayerItem> Create(std::shared_ptr<URLAsset> asset);

    const std::shared_ptr<URLAsset>& GetAsset() const { return m_Asset; }
    PlayerItemStatus GetStatus() const { return m_Status; }
    const std::string& GetError() const { return m_Error; }
    /// Invalid until the item is ready.
    MediaTime GetDuration() const { return m_Duration; }

    /// Observes the status; `initial` reports the current one at once.
    /// Returns the token that removes the observation.
    int AddStatusObserver(StatusObserver observer, bool initial);
    void RemoveStatusObserver(int token);
    size_t GetStatusObserverCount() const { return m_Observers.size(); }

    void SetAudioMix(AudioMix mix) { m_AudioMix = std::move(mix); }
    const AudioMix& GetAudioMix() const { return m_AudioMix; }

    /// A player took the item: its status is settled on the next pass.
    void ScheduleStatusUpdate();

private:
    explicit PlayerItem(std::shared_ptr<URLAsset> asset) : m_Asset(std::move(asset)) {}
    void SetStatus(PlayerItemStatus status);

    std::shared_ptr<URLAsset> m_Asset;
    PlayerItemStatus m_Status = PlayerItemStatus::Unknown;
    std::string m_Error;
    MediaTime m_Duration;
    AudioMix m_AudioMix;
    std::map<int, StatusObserver> m_Observers;
    int m_NextToken = 1;
    bool m_UpdateScheduled = false;
};
} // namespace HostAVFoundation
