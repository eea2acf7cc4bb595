#pragma once
// Plays a scenario on the main run loop: an event source that, on each
// refresh it is pumped for, fires the scenario's events due by then in file
// order. A terminating event (terminate, quit) ends the refresh's events;
// any left fire on later refreshes if the loop runs on. Main thread only.

#include "Host/Scenario/Scenario.h"
#include "Host/UIKit/RunLoop.h"

#include <cstddef>
#include <cstdint>

namespace HostScenario
{
class ScenarioDriver : public HostUIKit::EventSource
{
public:
    explicit ScenarioDriver(Scenario scenario);
    /// Leaves the run loop when still in it.
    ~ScenarioDriver() override;
    ScenarioDriver(const ScenarioDriver&) = delete;
    ScenarioDriver& operator=(const ScenarioDriver&) = delete;

    void AddToRunLoop();
    void RemoveFromRunLoop();

    /// Events of earlier refreshes still waiting (the driver joined the loop
    /// late) fire now, with a warning that they are late.
    void PumpEvents(uint64_t refresh) override;

    const Scenario& GetScenario() const { return m_Scenario; }
    size_t GetFiredCount() const { return m_Next; }
    bool IsFinished() const { return m_Next >= m_Scenario.events.size(); }

private:
    void WarnLate(size_t first, size_t count, uint64_t refresh) const;

    Scenario m_Scenario;
    size_t m_Next = 0;
    bool m_InRunLoop = false;
};
} // namespace HostScenario
