#pragma once
// Plays a video file with the platform's AV player, into a view
// (VideoPlayerView) or into a GL texture the engine can draw: in texture
// mode an asset reader decodes the video track in step with the player's
// clock and CMVideoSampling turns each frame into a texture. Readiness and
// the end of playback go to the delegate. The asset's keys load on another
// thread and the rest runs on the main queue; the texture calls need the
// main display's GL context current.

#include "Classes/Velto/VideoSampling.h"
#include "Host/AVFoundation/AssetReader.h"
#include "Host/AVFoundation/MediaTime.h"
#include "Host/AVFoundation/Player.h"
#include "Host/AVFoundation/URLAsset.h"
#include "Host/UIKit/Geometry.h"

#include <memory>
#include <string>
#include <vector>

class VideoPlayerView;

class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() = default;
    /// The item and the asset are both ready.
    virtual void onPlayerReady() = 0;
    /// The item played to its end.
    virtual void onPlayerDidFinishPlayingVideo() = 0;
};

class VideoPlayer
{
public:
    using MediaTime = HostAVFoundation::MediaTime;

    VideoPlayer();
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    /// Not retained.
    VideoPlayerDelegate* delegate = nullptr;

    /// Starts loading "tracks" and "playable"; false when no asset can be made.
    bool loadVideo(const std::string& url);
    /// False unless ready.
    bool playToView(VideoPlayerView* view);
    bool playToTexture();

    bool isPlaying() const;
    void pause();
    void resume();
    void rewind();
    void seekTo(float seconds);
    void seekToTimestamp(const MediaTime& time);

    /// The GL texture of the frame to draw now; 0 when there is none.
    uint32_t curFrameTexture();
    /// False unless ready.
    bool setAudioVolume(float volume);

    bool readyToPlay() const { return _playerReady; }
    HostUIKit::Size videoSize() const { return _videoSize; }
    MediaTime duration() const { return _duration; }
    float durationSeconds() const;

    static bool CanPlayToTexture(const std::string& url);
    static void reportError(const std::string& description, const std::string& failureReason, const char* category);
    static void reportErrorWithString(const std::string& text, const char* category);
    /// The process-wide audio-route-changed flag: set by a route change, never cleared.
    static bool AudioRouteChanged();

    /// Back to empty: textures, reader and player released.
    void unloadPlayer();

private:
    void prepareAsset(const std::shared_ptr<HostAVFoundation::URLAsset>& asset, const std::vector<std::string>& keys);
    void itemStatusChanged(HostAVFoundation::PlayerItemStatus status);
    void currentItemChanged(const std::shared_ptr<HostAVFoundation::PlayerItem>& item);
    void becomeReadyWhenBothAre();
    bool _play(VideoPlayerView* view);
    bool prepareReader();
    void stopObservingItem();
    void cleanupCVTextureCache();
    void cleanupAssetReader();
    void cleanupPlayer();
    void playerItemDidReachEnd();

    std::shared_ptr<HostAVFoundation::PlayerItem> _playerItem;
    std::shared_ptr<HostAVFoundation::Player> _player;
    std::unique_ptr<HostAVFoundation::AssetReader> _reader;
    std::shared_ptr<HostAVFoundation::AssetReaderTrackOutput> _videoOut;
    std::shared_ptr<HostAVFoundation::SampleBuffer> _cmSampleBuffer;
    CMVideoSampling _videoSampling;

    MediaTime _duration;
    MediaTime _curTime;
    MediaTime _curFrameTimestamp;
    MediaTime _lastFrameTimestamp;
    HostUIKit::Size _videoSize;

    bool _playerReady = false;
    bool _assetReady = false;
    bool _itemReady = false;

    int _itemStatusToken = 0;
    int _currentItemToken = 0;
    /// Loads that finish after this player is gone find it expired.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
