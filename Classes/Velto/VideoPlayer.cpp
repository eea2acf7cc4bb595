#include "Classes/Velto/VideoPlayer.h"

#include "Classes/Velto/VideoPlayerView.h"
#include "Host/AVFoundation/AudioSession.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/RunLoop.h"
#include "Runtime/core/utilities/LogReport.h"

#include <atomic>

using namespace HostAVFoundation;

namespace
{
std::atomic<bool> g_AudioRouteChanged{false};

MediaTime ZeroTime()
{
    return ZeroMediaTime();
}
} // namespace

VideoPlayer::VideoPlayer()
    : _duration(ZeroTime()), _curTime(ZeroTime()), _curFrameTimestamp(ZeroTime()), _lastFrameTimestamp(ZeroTime())
{
}

VideoPlayer::~VideoPlayer()
{
    unloadPlayer();
}

bool VideoPlayer::CanPlayToTexture(const std::string& url)
{
    return !FilePathOfURL(url).empty();
}

void VideoPlayer::reportError(const std::string& description, const std::string& failureReason, const char* category)
{
    PrintConsole("[%s]Error: %s\n", category, description.c_str());
    PrintConsole("%s\n", failureReason.c_str());
}

void VideoPlayer::reportErrorWithString(const std::string& text, const char* category)
{
    PrintConsole("[%s]Error: %s\n", category, text.c_str());
}

bool VideoPlayer::AudioRouteChanged()
{
    return g_AudioRouteChanged.load();
}

bool VideoPlayer::loadVideo(const std::string& url)
{
    std::shared_ptr<URLAsset> asset = URLAsset::Create(url);
    if (!asset)
        return false;
    const std::vector<std::string> keys = {"tracks", "playable"};
    std::weak_ptr<int> alive = _alive;
    asset->LoadValuesAsynchronously(keys, [this, alive, asset, keys] {
        // From the loader thread to the main queue; the player may be gone by then.
        HostUIKit::RunLoop::Main().PerformOnMainThread([this, alive, asset, keys] {
            if (!alive.expired())
                prepareAsset(asset, keys);
        });
    });
    return true;
}

void VideoPlayer::prepareAsset(const std::shared_ptr<URLAsset>& asset, const std::vector<std::string>& keys)
{
    for (const std::string& key : keys)
    {
        std::string error;
        if (asset->StatusOfValue(key, &error) == KeyValueStatus::Failed)
        {
            reportError(error, "The asset's key \"" + key + "\" could not be loaded.", "prepareAsset");
            return;
        }
    }
    if (!asset->IsPlayable())
    {
        reportErrorWithString("Item cannot be played", "prepareAsset");
        return;
    }

    stopObservingItem();
    _playerItem = PlayerItem::Create(asset);
    _itemStatusToken = _playerItem->AddStatusObserver([this](PlayerItemStatus status) { itemStatusChanged(status); },
                                                      true);
    const PlayerItem* observed = _playerItem.get();
    HostUIKit::NotificationCenter::Default().AddObserver(
        &_playerItem, kPlayerItemDidPlayToEndTimeNotification, [this, observed](const HostUIKit::Notification& note) {
            if (note.object == observed)
                playerItemDidReachEnd();
        });

    if (!_player)
    {
        _player = Player::Create(_playerItem);
        _currentItemToken = _player->AddCurrentItemObserver(
            [this](const std::shared_ptr<PlayerItem>& item) { currentItemChanged(item); }, true);
        _player->allowsExternalPlayback = false;
        AudioSession::Shared().SetActive(true);
        HostUIKit::NotificationCenter::Default().AddObserver(
            &_player, kAudioSessionRouteChangeNotification,
            [](const HostUIKit::Notification&) { g_AudioRouteChanged = true; });
    }
    if (_player->GetCurrentItem() != _playerItem)
        _player->ReplaceCurrentItem(_playerItem);
    else
        _player->SeekToTime(ZeroTime());
}

void VideoPlayer::currentItemChanged(const std::shared_ptr<PlayerItem>& item)
{
    if (!item)
        return;
    _itemReady = true;
    becomeReadyWhenBothAre();
}

void VideoPlayer::itemStatusChanged(PlayerItemStatus status)
{
    if (status == PlayerItemStatus::Failed)
    {
        reportError(_playerItem->GetError(), "The item could not be prepared for playing.", "prepareAsset");
        return;
    }
    if (status != PlayerItemStatus::ReadyToPlay)
        return;
    const std::shared_ptr<URLAsset>& asset = _playerItem->GetAsset();
    const std::vector<AssetTrack> tracks = asset->TracksWithMediaType(MediaType::Video);
    if (!tracks.empty())
        _videoSize = HostUIKit::Size{tracks[0].naturalWidth, tracks[0].naturalHeight};
    _duration = _playerItem->GetDuration();
    _assetReady = true;
    becomeReadyWhenBothAre();
}

void VideoPlayer::becomeReadyWhenBothAre()
{
    if (_playerReady || !_itemReady || !_assetReady)
        return;
    _playerReady = true;
    if (delegate != nullptr)
        delegate->onPlayerReady();
}

bool VideoPlayer::playToView(VideoPlayerView* view)
{
    return _play(view);
}

bool VideoPlayer::playToTexture()
{
    return _play(nullptr);
}

bool VideoPlayer::_play(VideoPlayerView* view)
{
    if (!_playerReady)
        return false;
    if (view != nullptr)
        view->setPlayer(_player);
    else
        prepareReader();
    _curFrameTimestamp = _lastFrameTimestamp = ZeroTime();
    _player->Play();
    return true;
}

bool VideoPlayer::isPlaying() const
{
    return _playerReady && _player->GetRate() != 0.0f;
}

void VideoPlayer::pause()
{
    if (_playerReady && _player->GetRate() != 0.0f)
        _player->Pause();
}

void VideoPlayer::resume()
{
    if (_playerReady && _player->GetRate() == 0.0f)
        _player->Play();
}

void VideoPlayer::rewind()
{
    seekToTimestamp(ZeroTime());
}

void VideoPlayer::seekTo(float seconds)
{
    seekToTimestamp(MakeMediaTime(static_cast<int64_t>(seconds), 1));
}

void VideoPlayer::seekToTimestamp(const MediaTime& time)
{
    if (_player)
        _player->SeekToTime(time);
    _lastFrameTimestamp = _curFrameTimestamp = time;
}

float VideoPlayer::durationSeconds() const
{
    return _duration.IsValid() ? static_cast<float>(_duration.Seconds()) : 0.0f;
}

bool VideoPlayer::setAudioVolume(float volume)
{
    if (!_playerReady)
        return false;
    AudioMix mix;
    for (const AssetTrack& track : _playerItem->GetAsset()->TracksWithMediaType(MediaType::Audio))
        mix.push_back({track.trackID, volume, ZeroTime()});
    _playerItem->SetAudioMix(std::move(mix));
    return true;
}

bool VideoPlayer::prepareReader()
{
    if (!_playerReady)
        return false;
    cleanupAssetReader();
    const std::shared_ptr<URLAsset>& asset = _playerItem->GetAsset();
    if (!asset->IsFileURL())
    {
        reportErrorWithString("non-file url. no video to texture.", "prepareReader");
        return false;
    }
    std::string error;
    _reader = AssetReader::Create(asset, error);
    if (!_reader)
    {
        // The platform would go on with a nil reader, which does nothing.
        reportError(error, "The asset reader could not be made.", "prepareReader");
        return false;
    }
    _reader->SetTimeRange(ZeroTime(), _duration);
    const std::vector<AssetTrack> tracks = asset->TracksWithMediaType(MediaType::Video);
    if (tracks.empty())
    {
        reportErrorWithString("canAddOutput returned false", "prepareReader");
        return false;
    }
    _videoOut = std::make_shared<AssetReaderTrackOutput>(tracks[0], HostAVFoundation::kPixelFormat32BGRA);
    _videoOut->alwaysCopiesSampleData = false;
    if (_reader->CanAddOutput(*_videoOut))
    {
        _reader->AddOutput(_videoOut);
        if (_reader->StartReading())
        {
            cleanupCVTextureCache();
            InitializeVideoSampling(&_videoSampling);
        }
        else
            reportError(_reader->GetError(), "The asset reader could not start reading.", "prepareReader");
    }
    else
        reportErrorWithString("canAddOutput returned false", "prepareReader");
    return false;
}

uint32_t VideoPlayer::curFrameTexture()
{
    if (!_reader)
        return 0;
    uint32_t texture = CurrentVideoSamplingTexture(&_videoSampling);
    const MediaTime time = _player->GetCurrentTime();
    // A route change pauses the player; playing into a texture it goes on.
    if (g_AudioRouteChanged && _player->GetRate() == 0.0f)
        _player->SetRate(1.0f);
    if (time == _curTime || _reader->GetStatus() != AssetReaderStatus::Reading)
        return texture;

    _curTime = time;
    while (_reader->GetStatus() == AssetReaderStatus::Reading && _curFrameTimestamp <= _curTime)
    {
        _cmSampleBuffer.reset();
        _cmSampleBuffer = _videoOut->CopyNextSampleBuffer();
        if (!_cmSampleBuffer)
        {
            cleanupCVTextureCache();
            return 0;
        }
        _curFrameTimestamp = _cmSampleBuffer->presentationTime;
    }
    if (_lastFrameTimestamp < _curFrameTimestamp)
    {
        _lastFrameTimestamp = _curFrameTimestamp;
        texture = UpdateVideoSampling(&_videoSampling, _cmSampleBuffer.get(), static_cast<int>(_videoSize.width),
                                      static_cast<int>(_videoSize.height));
    }
    return texture;
}

void VideoPlayer::unloadPlayer()
{
    cleanupCVTextureCache();
    cleanupAssetReader();
    cleanupPlayer();
    _videoSize = HostUIKit::Size{0.0f, 0.0f};
    _duration = _curTime = _curFrameTimestamp = _lastFrameTimestamp = ZeroTime();
    _playerReady = _assetReady = _itemReady = false;
}

void VideoPlayer::cleanupCVTextureCache()
{
    _cmSampleBuffer.reset();
    UninitializeVideoSampling(&_videoSampling);
}

void VideoPlayer::cleanupAssetReader()
{
    if (_reader)
        _reader->CancelReading();
    _reader.reset();
    _videoOut.reset();
}

void VideoPlayer::stopObservingItem()
{
    if (!_playerItem)
        return;
    _playerItem->RemoveStatusObserver(_itemStatusToken);
    HostUIKit::NotificationCenter::Default().RemoveObserver(&_playerItem);
    _playerItem.reset();
}

void VideoPlayer::cleanupPlayer()
{
    if (_player)
    {
        HostUIKit::NotificationCenter::Default().RemoveObserver(&_player);
        _player->RemoveCurrentItemObserver(_currentItemToken);
        _player->Pause();
        _player.reset();
    }
    stopObservingItem();
}

void VideoPlayer::playerItemDidReachEnd()
{
    if (delegate != nullptr)
        delegate->onPlayerDidFinishPlayingVideo();
}
