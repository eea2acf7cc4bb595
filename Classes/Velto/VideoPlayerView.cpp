/*
 * Keeps no player of its own: getter and setter go straight to the layer, and both casts hold
 * because the constructor hands the base view a PlayerLayer.
 */
#include "Classes/Velto/VideoPlayerView.h"

VideoPlayerView::VideoPlayerView(const HostUIKit::Rect& frame)
    : View(frame, std::make_unique<HostAVFoundation::PlayerLayer>())
{
}

VideoPlayerView::~VideoPlayerView()
{
    setPlayer(nullptr);
}

HostAVFoundation::PlayerLayer& VideoPlayerView::playerLayer()
{
    return static_cast<HostAVFoundation::PlayerLayer&>(GetLayer());
}

const std::shared_ptr<HostAVFoundation::Player>& VideoPlayerView::player() const
{
    return static_cast<const HostAVFoundation::PlayerLayer&>(GetLayer()).GetPlayer();
}

void VideoPlayerView::setPlayer(std::shared_ptr<HostAVFoundation::Player> player)
{
    playerLayer().SetPlayer(std::move(player));
}
