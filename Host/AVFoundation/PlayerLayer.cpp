/*
 * Finds the frame to show by decoding forward from where the last call stopped, with one frame of
 * look-ahead in m_Next.
 */
#include "Host/AVFoundation/PlayerLayer.h"

namespace HostAVFoundation
{
void PlayerLayer::SetPlayer(std::shared_ptr<Player> player)
{
    m_Player = std::move(player);
}

bool PlayerLayer::CopyDisplayedFrame(DecodedFrame& frame)
{
    if (!m_Player || !m_Player->GetCurrentItem() ||
        m_Player->GetCurrentItem()->GetStatus() != PlayerItemStatus::ReadyToPlay)
        return false;
    const MediaTime now = m_Player->GetCurrentTime();
    const std::shared_ptr<PlayerItem>& item = m_Player->GetCurrentItem();
    // A new item, or the player went back before the shown frame: decode from the start.
    if (item != m_DecodedItem || !m_File || (m_HasShown && now < m_Shown.presentationTime))
    {
        std::string error;
        // Holding the item also keeps its address in use, so the pointer comparison above cannot
        // take a new item for this one.
        m_DecodedItem = item;
        m_File = VideoFile::Open(item->GetAsset()->GetFilePath(), error);
        m_HasShown = false;
        m_HasNext = false;
        if (!m_File)
            return false;
    }
    // With frames at 0, 40 and 80 ms and the player at 50 ms, the loop ends with 40 in m_Shown and
    // 80 waiting in m_Next. Past the last frame, m_Shown stays.
    for (;;)
    {
        if (!m_HasNext)
            m_HasNext = m_File->ReadNextFrame(m_Next);
        if (!m_HasNext || m_Next.presentationTime > now)
            break;
        std::swap(m_Shown, m_Next);
        m_HasShown = true;
        m_HasNext = false;
    }
    if (!m_HasShown)
        return false;
    frame = m_Shown;
    return true;
}
} // namespace HostAVFoundation
