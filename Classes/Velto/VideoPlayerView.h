#pragma once
// A view that shows a video player: its layer is the player's layer, and
// its player is the layer's. Main thread only.

#include "Host/AVFoundation/PlayerLayer.h"
#include "Host/UIKit/View.h"

#include <memory>

class VideoPlayerView : public HostUIKit::View
{
public:
    explicit VideoPlayerView(const HostUIKit::Rect& frame);
    /// The player is let go first.
    ~VideoPlayerView() override;

    const std::shared_ptr<HostAVFoundation::Player>& player() const;
    void setPlayer(std::shared_ptr<HostAVFoundation::Player> player);
    HostAVFoundation::PlayerLayer& playerLayer();
};
