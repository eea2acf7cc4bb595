/*
 * Keeps playback time without a ticking counter: a position is m_AnchorSeconds plus the clock time
 * since m_AnchorClock, times the rate. Changing the rate, seeking or replacing the item sets a new
 * anchor pair. The run loop drives PumpEvents, which compares that position with the duration,
 * stops at the end and posts the notification once until a seek or a new item re-arms it.
 */
#include "Host/AVFoundation/Player.h"

#include "Host/UIKit/NotificationCenter.h"

#include <algorithm>

namespace HostAVFoundation
{
namespace
{
constexpr int32_t kClockTimescale = 1000000;
}

std::shared_ptr<Player> Player::Create(std::shared_ptr<PlayerItem> item)
{
    std::shared_ptr<Player> player(new Player());
    player->m_AnchorClock = HostUIKit::RunLoop::Main().Now();
    HostUIKit::RunLoop::Main().AddEventSource(player.get());
    player->ReplaceCurrentItem(std::move(item));
    return player;
}

Player::~Player()
{
    HostUIKit::RunLoop::Main().RemoveEventSource(this);
}

void Player::ReplaceCurrentItem(std::shared_ptr<PlayerItem> item)
{
    m_Item = std::move(item);
    m_AnchorSeconds = 0.0;
    m_AnchorClock = HostUIKit::RunLoop::Main().Now();
    m_EndReported = false;
    if (m_Item)
        m_Item->ScheduleStatusUpdate();
    // Iterates over a copy, so an observer may add or remove observations meanwhile; one removed
    // during this pass is still called from the copy.
    const std::map<int, ItemObserver> observers = m_Observers;
    for (const auto& entry : observers)
        if (entry.second)
            entry.second(m_Item);
}

int Player::AddCurrentItemObserver(ItemObserver observer, bool initial)
{
    const int token = m_NextToken++;
    m_Observers[token] = observer;
    if (initial && observer)
        observer(m_Item);
    return token;
}

void Player::RemoveCurrentItemObserver(int token)
{
    m_Observers.erase(token);
}

double Player::DurationSeconds() const
{
    // Zero stands for not known yet, and CurrentSeconds then clamps the position to zero as well.
    if (!m_Item || m_Item->GetStatus() != PlayerItemStatus::ReadyToPlay)
        return 0.0;
    return m_Item->GetDuration().Seconds();
}

double Player::CurrentSeconds() const
{
    // For example, anchored at 2 s when the clock read 10, at rate 0.5, the position at clock 14
    // is 2 + 4 * 0.5 = 4 s.
    double seconds = m_AnchorSeconds;
    if (m_Rate != 0.0f && m_Item && m_Item->GetStatus() == PlayerItemStatus::ReadyToPlay)
        seconds += (HostUIKit::RunLoop::Main().Now() - m_AnchorClock) * m_Rate;
    const double duration = DurationSeconds();
    return std::clamp(seconds, 0.0, std::max(duration, 0.0));
}

MediaTime Player::GetCurrentTime() const
{
    return MediaTimeFromSeconds(CurrentSeconds(), kClockTimescale);
}

void Player::SetRate(float rate)
{
    // Must come first: it reads the old rate and the old anchor, which the next two lines
    // overwrite.
    m_AnchorSeconds = CurrentSeconds();
    m_AnchorClock = HostUIKit::RunLoop::Main().Now();
    m_Rate = rate;
}

void Player::SeekToTime(const MediaTime& time)
{
    // An invalid time counts as 0 seconds, so it seeks to the start. The upper limit applies once
    // the duration is known.
    m_AnchorSeconds = std::max(time.Seconds(), 0.0);
    const double duration = DurationSeconds();
    if (duration > 0.0)
        m_AnchorSeconds = std::min(m_AnchorSeconds, duration);
    m_AnchorClock = HostUIKit::RunLoop::Main().Now();
    m_EndReported = false;
}

void Player::PumpEvents(uint64_t)
{
    if (m_Rate == 0.0f || m_EndReported || !m_Item || m_Item->GetStatus() != PlayerItemStatus::ReadyToPlay)
        return;
    const double duration = DurationSeconds();
    if (m_AnchorSeconds + (HostUIKit::RunLoop::Main().Now() - m_AnchorClock) * m_Rate < duration)
        return;
    // The item's end: the player stops there, as with the pause action at the end.
    m_AnchorSeconds = duration;
    m_AnchorClock = HostUIKit::RunLoop::Main().Now();
    m_Rate = 0.0f;
    m_EndReported = true;
    // The state is final before the post, so an observer can seek and play again without being
    // overwritten. The local reference keeps the item alive if an observer replaces it.
    std::shared_ptr<PlayerItem> item = m_Item;
    HostUIKit::NotificationCenter::Default().Post(kPlayerItemDidPlayToEndTimeNotification, item.get());
}
} // namespace HostAVFoundation
