#pragma once
// Hands one scenario event to the stand-in that plays its part: the
// application (life cycle), the touch injector, the device, the hardware
// keyboard and the text responder, the motion, location and controller
// inputs, the screens. Main thread only.

#include "Host/Scenario/ScenarioEvent.h"

#include <string>

namespace HostScenario
{
/// `sourceName` names the scenario in the warnings of events that find
/// nothing to act on (a pad element of an empty slot, an unknown screen).
void FireScenarioEvent(const ScenarioEvent& event, const std::string& sourceName);
} // namespace HostScenario
