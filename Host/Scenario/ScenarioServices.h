#pragma once
// The stand-ins of platform services (notifications, Game Center, ads...)
// take scenario lines of their own: `service NAME VERB [ARGUMENTS...]`.
// Each service registers one handler under its name; the driver hands it
// the verb and the arguments on the main thread, at the line's refresh.

#include <functional>
#include <span>
#include <string>

namespace HostScenario
{
/// `words` holds the verb, then the arguments. Returning false with an
/// error makes the driver report it as a warning naming the line.
using ScenarioServiceHandler = std::function<bool(std::span<const std::string> words, std::string& error)>;

/// A later registration under the same name replaces the earlier one; an
/// empty handler removes it.
void RegisterScenarioService(const std::string& name, ScenarioServiceHandler handler);

/// False with an error when no service of that name is registered or its
/// handler refuses the line.
bool FireScenarioService(const std::string& name, std::span<const std::string> words, std::string& error);

/// Writes the frame last presented to `path` as PNG; false with an error
/// when it could not. The player sets one; an empty handler removes it.
using ScenarioScreenshotHandler = std::function<bool(const std::string& path, std::string& error)>;
void SetScenarioScreenshotHandler(ScenarioScreenshotHandler handler);
/// False with an error when no handler is set or it fails.
bool TakeScenarioScreenshot(const std::string& path, std::string& error);
} // namespace HostScenario
