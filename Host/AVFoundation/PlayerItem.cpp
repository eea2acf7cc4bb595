/*
 * Settles an item's status once, from Unknown to ReadyToPlay or Failed, and tells the observers. A
 * player calls ScheduleStatusUpdate on taking the item; the deferred callback asks the asset
 * whether it is playable, stores the duration or the error, and then calls SetStatus.
 */
#include "Host/AVFoundation/PlayerItem.h"

#include "Host/UIKit/RunLoop.h"

namespace HostAVFoundation
{
std::shared_ptr<PlayerItem> PlayerItem::Create(std::shared_ptr<URLAsset> asset)
{
    if (!asset)
        return nullptr;
    return std::shared_ptr<PlayerItem>(new PlayerItem(std::move(asset)));
}

int PlayerItem::AddStatusObserver(StatusObserver observer, bool initial)
{
    const int token = m_NextToken++;
    m_Observers[token] = observer;
    if (initial && observer)
        observer(m_Status);
    return token;
}

void PlayerItem::RemoveStatusObserver(int token)
{
    m_Observers.erase(token);
}

void PlayerItem::ScheduleStatusUpdate()
{
    if (m_UpdateScheduled || m_Status != PlayerItemStatus::Unknown)
        return;
    m_UpdateScheduled = true;
    // A weak reference, so a pending update does not keep a dropped item alive; the callback then
    // does nothing.
    std::weak_ptr<PlayerItem> weak = weak_from_this();
    HostUIKit::RunLoop::Main().PerformAfterDelay(
        [weak] {
            std::shared_ptr<PlayerItem> item = weak.lock();
            if (!item)
                return;
            if (item->m_Asset->IsPlayable())
            {
                // Stored before the status changes, because observers run inside SetStatus and may
                // read the duration there.
                item->m_Duration = item->m_Asset->GetDuration();
                item->SetStatus(PlayerItemStatus::ReadyToPlay);
            }
            else
            {
                std::string error;
                item->m_Asset->StatusOfValue("playable", &error);
                // The asset gives a text only if "playable" was loaded and failed. A file that
                // probes well but has no video leaves it empty, hence the general message.
                item->m_Error = error.empty() ? "The operation could not be completed" : error;
                item->SetStatus(PlayerItemStatus::Failed);
            }
        },
        0.0);
}

void PlayerItem::SetStatus(PlayerItemStatus status)
{
    m_Status = status;
    // An observer may remove itself or others while it runs.
    std::vector<int> tokens;
    for (const auto& entry : m_Observers)
        tokens.push_back(entry.first);
    for (int token : tokens)
    {
        const auto found = m_Observers.find(token);
        if (found != m_Observers.end() && found->second)
        {
            // A copy, since an observer that removes itself would otherwise destroy the function
            // being run.
            StatusObserver observer = found->second;
            observer(status);
        }
    }
}
} // namespace HostAVFoundation
