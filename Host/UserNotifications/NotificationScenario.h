#pragma once
// The scenario lines of the notification stand-in, under the service name
// "notifications":
//   date SECONDS              the current date (seconds since 2001-01-01 UTC)
//   remote-token [HEX]        registrations succeed (with that token, else the made-up one)
//   remote-fail CODE [TEXT]   registrations fail with that error
//   remote-payload JSON       a remote notification arrives (the rest of the line)
//   local JSON                a local notification arrives now
//   open                      the user opens the oldest notification waiting in the centre
//   badge NUMBER              the application icon's badge

#include <span>
#include <string>

namespace HostUserNotifications
{
/// Registers the "notifications" service with the scenario driver.
void RegisterNotificationScenarioService();

/// One line's words (verb first); false with the reason when refused.
bool HandleNotificationScenarioLine(std::span<const std::string> words, std::string& error);
} // namespace HostUserNotifications
