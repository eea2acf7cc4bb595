/*
 * m_Next is a cursor into the sorted event list: each pump warns about overdue events, then fires
 * up to the current refresh. The cursor only moves forward, so no event fires twice. The run loop
 * is handed a raw pointer to the driver, so the destructor withdraws it; m_InRunLoop keeps adding
 * and removing paired.
 */
#include "Host/Scenario/ScenarioDriver.h"

#include "Host/Scenario/ScenarioDispatch.h"
#include "Runtime/core/utilities/LogReport.h"

#include <utility>

namespace HostScenario
{
namespace
{
bool EndsTheApplication(ScenarioEventKind kind)
{
    return kind == ScenarioEventKind::Terminate || kind == ScenarioEventKind::Quit;
}
} // namespace

ScenarioDriver::ScenarioDriver(Scenario scenario) : m_Scenario(std::move(scenario)) {}

ScenarioDriver::~ScenarioDriver()
{
    RemoveFromRunLoop();
}

void ScenarioDriver::AddToRunLoop()
{
    if (m_InRunLoop)
        return;
    HostUIKit::RunLoop::Main().AddEventSource(this);
    m_InRunLoop = true;
}

void ScenarioDriver::RemoveFromRunLoop()
{
    if (!m_InRunLoop)
        return;
    HostUIKit::RunLoop::Main().RemoveEventSource(this);
    m_InRunLoop = false;
}

void ScenarioDriver::WarnLate(size_t first, size_t count, uint64_t refresh) const
{
    const ScenarioEvent& event = m_Scenario.events[first];
    WarningString(m_Scenario.sourceName + ":" + std::to_string(event.line) + ": " + std::to_string(count) +
                  " event(s) due from refresh " + std::to_string(event.refresh) + " fire late, at refresh " +
                  std::to_string(refresh));
}

void ScenarioDriver::PumpEvents(uint64_t refresh)
{
    const std::vector<ScenarioEvent>& events = m_Scenario.events;
    size_t late = 0;
    // Stopping at the first event that is not overdue relies on the sorted order. Events at 5, 6
    // and 8 pumped at 8 give late = 2: one warning, then all three fire.
    while (m_Next + late < events.size() && events[m_Next + late].refresh < refresh)
        ++late;
    if (late > 0)
        WarnLate(m_Next, late, refresh);

    while (m_Next < events.size() && events[m_Next].refresh <= refresh)
    {
        // Advance first: the event's handlers may pump the loop again.
        const ScenarioEvent& event = events[m_Next++];
        FireScenarioEvent(event, m_Scenario.sourceName);
        if (EndsTheApplication(event.kind))
            break;
    }
}
} // namespace HostScenario
