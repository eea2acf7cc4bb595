#pragma once
// A scenario: what a user and the system do to the application, refresh by
// refresh, read from a line-based text file (SCENARIO_FORMAT.md describes
// it). The whole file is checked before anything runs: a malformed line
// refuses the scenario with "<file>:<line>: <what is wrong>".

#include "Host/Scenario/ScenarioEvent.h"

#include <string>
#include <string_view>
#include <vector>

namespace HostScenario
{
struct Scenario
{
    /// The file name reports give.
    std::string sourceName;
    /// In firing order: by refresh, then as the file gives them.
    std::vector<ScenarioEvent> events;
};

/// `sourceName` names the text in errors. On failure `out` is left as it was.
bool ParseScenario(std::string_view text, const std::string& sourceName, Scenario& out, std::string& error);
/// Reads and parses the file; errors name it by `path` as given.
bool LoadScenario(const std::string& path, Scenario& out, std::string& error);
/// Whether any event writes a screenshot (the player then keeps its frames).
bool ScenarioTakesScreenshots(const Scenario& scenario);
} // namespace HostScenario
