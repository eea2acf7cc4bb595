#pragma once
// The events a scenario line may name and the arguments each one wants:
// turns the words after a line's refresh into events, checking every
// argument (numbers, orientations, on/off switches, controller elements).

#include "Host/Scenario/ScenarioEvent.h"

#include <span>
#include <string>
#include <vector>

namespace HostScenario
{
/// The event's name as scenario lines write it ("touch-begin").
const char* GetScenarioEventName(ScenarioEventKind kind);

/// `words` starts with the event's name. Appends the events of the line to
/// `out` (a `tap` gives a begin and an end) with `refresh` and `line` set.
/// False with `error` set (without file or line) when the name is unknown or
/// an argument is missing, extra or bad; `out` is then left as it was.
bool ParseScenarioEvent(std::span<const std::string> words, uint64_t refresh, int line,
                        std::vector<ScenarioEvent>& out, std::string& error);
} // namespace HostScenario
