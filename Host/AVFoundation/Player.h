#pragma once
// The AV player: plays its current item against the host clock (the run
// loop's, virtual in tests) at its rate; seeks; reports its current item by
// observation; and at the item's end stops (rate 0) and posts the item's
// end-of-playback notification on the main thread. Checks for the end once
// per refresh as an event source of the main run loop. Main thread only.

#include "Host/AVFoundation/MediaTime.h"
#include "Host/AVFoundation/PlayerItem.h"
#include "Host/UIKit/RunLoop.h"

#include <functional>
#include <map>
#include <memory>

namespace HostAVFoundation
{
class Player : public HostUIKit::EventSource
{
public:
    using ItemObserver = std::function<void(const std::shared_ptr<PlayerItem>&)>;

    static std::shared_ptr<Player> Create(std::shared_ptr<PlayerItem> item);
    ~Player() override;

    const std::shared_ptr<PlayerItem>& GetCurrentItem() const { return m_Item; }
    /// The new item becomes current from time zero, the rate stays.
    void ReplaceCurrentItem(std::shared_ptr<PlayerItem> item);
    /// `initial` reports the current item at once. Returns a removal token.
    int AddCurrentItemObserver(ItemObserver observer, bool initial);
    void RemoveCurrentItemObserver(int token);

    float GetRate() const { return m_Rate; }
    void SetRate(float rate);
    void Play() { SetRate(1.0f); }
    void Pause() { SetRate(0.0f); }

    /// The item's time now, within zero and the item's duration (microseconds).
    MediaTime GetCurrentTime() const;
    void SeekToTime(const MediaTime& time);

    bool allowsExternalPlayback = true;

    void PumpEvents(uint64_t refresh) override;

private:
    Player() = default;
    double CurrentSeconds() const;
    double DurationSeconds() const;

    std::shared_ptr<PlayerItem> m_Item;
    float m_Rate = 0.0f;
    /// Item seconds at m_AnchorClock; the clock time they were taken.
    double m_AnchorSeconds = 0.0;
    double m_AnchorClock = 0.0;
    /// The end was reported for this play-through.
    bool m_EndReported = false;
    std::map<int, ItemObserver> m_Observers;
    int m_NextToken = 1;
};
} // namespace HostAVFoundation
