#pragma once
// The layer that shows a player: the frame of the player's current item at
// the player's time, decoded on demand when the view is drawn (here: when
// the caller asks for the displayed frame). Main thread only.

#include "Host/AVFoundation/Player.h"
#include "Host/AVFoundation/VideoFile.h"
#include "Host/UIKit/Layer.h"

#include <memory>

namespace HostAVFoundation
{
class PlayerLayer : public HostUIKit::Layer
{
public:
    void SetPlayer(std::shared_ptr<Player> player);
    const std::shared_ptr<Player>& GetPlayer() const { return m_Player; }

    /// The latest frame not later than the player's time; false when there
    /// is no player, no ready item or nothing decodable.
    bool CopyDisplayedFrame(DecodedFrame& frame);

private:
    std::shared_ptr<Player> m_Player;
    /// The decoder of m_DecodedItem, positioned after m_Shown.
    std::shared_ptr<PlayerItem> m_DecodedItem;
    std::unique_ptr<VideoFile> m_File;
    DecodedFrame m_Shown;
    bool m_HasShown = false;
    DecodedFrame m_Next;
    bool m_HasNext = false;
};
} // namespace HostAVFoundation
