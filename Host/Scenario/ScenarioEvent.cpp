/*
 * Prints the arguments list by list, integers, numbers, then quoted texts, so a `pad ELEMENT SLOT
 * VALUE` line comes out as slot, value, element.
 */
#include "Host/Scenario/ScenarioEvent.h"

#include "Host/Scenario/ScenarioEventSyntax.h"

#include <sstream>

namespace HostScenario
{
std::string DescribeScenarioEvent(const ScenarioEvent& event)
{
    std::ostringstream out;
    out << event.refresh << ' ' << GetScenarioEventName(event.kind);
    for (int64_t value : event.integers)
        out << ' ' << value;
    for (double value : event.numbers)
        out << ' ' << value;
    for (const std::string& text : event.texts)
        out << " \"" << text << '"';
    return out.str();
}
} // namespace HostScenario
