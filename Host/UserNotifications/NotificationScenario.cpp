/*
 * Drives the notification scheduler from lines of a test scenario. The scenario service calls the
 * handler with a line already split into words; the first word picks the branch, the arguments are
 * parsed in full, and then the shared NotificationScheduler is told what happened. A line with a
 * bad argument is refused before the scheduler is changed. Effects on the application delegate
 * come later, from the main run loop, so a handled line does not mean the delegate has been called
 * yet.
 */
#include "Host/UserNotifications/NotificationScenario.h"

#include "Host/Foundation/JSONNestingLimit.h"
#include "Host/Scenario/ScenarioServices.h"
#include "Host/UserNotifications/NotificationScheduler.h"

#include <charconv>

namespace HostUserNotifications
{
namespace
{
constexpr int kScenarioUserInfoDepth = 64;

// Rebuilds free text that was split into words, with one space between them: the words
// "remote-fail", "7", "no", "network" from index 2 give "no network". An index at or past the end
// gives an empty text.
std::string JoinFrom(std::span<const std::string> words, size_t first)
{
    std::string text;
    for (size_t i = first; i < words.size(); ++i)
    {
        if (i > first)
            text += ' ';
        text += words[i];
    }
    return text;
}

template <class Number>
bool ParseNumber(const std::string& word, Number& value)
{
    // The pointer check demands that the whole word is the number: for "12x" parsing stops at the
    // x and the word is refused. A value too large for the type is refused through the error code.
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

bool ParseJSON(const std::string& text, nlohmann::json& json, std::string& error)
{
    // Payloads are cut to a few levels later, but only after they are copied.
    if (!HostFoundation::CheckJSONNesting(text, error))
        return false;
    // With exceptions turned off, a syntax error comes back as a discarded value, which has to be
    // tested before the JSON is used.
    json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded())
    {
        error = "not valid JSON: " + text;
        return false;
    }
    return true;
}

// Wraps the digits in the "$data" form of the property list reader, so a token follows the same
// hex rules as data inside a payload. The output is left alone on failure.
bool ParseHex(const std::string& hex, std::string& bytes)
{
    PropertyListValue value;
    if (!PropertyListFromJSON({{"$data", hex}}, 1, value).ok)
        return false;
    bytes = value.GetBytes();
    return true;
}
} // namespace

bool HandleNotificationScenarioLine(std::span<const std::string> words, std::string& error)
{
    NotificationScheduler& scheduler = NotificationScheduler::Shared();
    const std::string verb = words.empty() ? std::string() : words[0];
    // The word count is part of the match, so a known verb with the wrong number of words, such as
    // "open now", falls through to the error at the end that lists the verbs.
    if (verb == "date" && words.size() == 2)
    {
        double date = 0.0;
        if (!ParseNumber(words[1], date))
        {
            error = "date needs seconds since 2001-01-01";
            return false;
        }
        scheduler.SetCurrentDate(date);
        return true;
    }
    if (verb == "remote-token" && words.size() <= 2)
    {
        std::string token = NotificationScheduler::MadeUpDeviceToken();
        // The token starts as the made-up one and is replaced when hex is given. An empty result
        // is refused too, since a registration should answer with some bytes.
        if (words.size() == 2 && (!ParseHex(words[1], token) || token.empty()))
        {
            error = "remote-token needs hex digit pairs";
            return false;
        }
        scheduler.SetRegistrationToken(token);
        return true;
    }
    if (verb == "remote-fail" && words.size() >= 2)
    {
        int code = 0;
        if (!ParseNumber(words[1], code))
        {
            error = "remote-fail needs an integer error code";
            return false;
        }
        scheduler.SetRegistrationFailure(code, JoinFrom(words, 2));
        return true;
    }
    // JSON may contain spaces, so both verbs join the remaining words before parsing.
    if ((verb == "remote-payload" || verb == "local") && words.size() >= 2)
    {
        nlohmann::json json;
        if (!ParseJSON(JoinFrom(words, 1), json, error))
            return false;
        if (verb == "remote-payload")
            return scheduler.ReceiveRemotePayload(json, error);
        LocalNotification notification;
        if (!LocalNotificationFromJSON(json, kScenarioUserInfoDepth, notification, error))
            return false;
        // Presents the notification without scheduling it, so its fire date and repeat interval
        // have no effect on when it arrives.
        scheduler.PresentNow(notification);
        return true;
    }
    if (verb == "open" && words.size() == 1)
    {
        if (!scheduler.OpenOldestWaiting())
        {
            error = "no notification is waiting";
            return false;
        }
        return true;
    }
    if (verb == "badge" && words.size() == 2)
    {
        int64_t badge = 0;
        if (!ParseNumber(words[1], badge))
        {
            error = "badge needs an integer";
            return false;
        }
        scheduler.SetApplicationIconBadgeNumber(badge);
        return true;
    }
    error = "unknown notifications line; verbs: date SECONDS, remote-token [HEX], remote-fail CODE [TEXT], "
            "remote-payload JSON, local JSON, open, badge NUMBER";
    return false;
}

void RegisterNotificationScenarioService()
{
    HostScenario::RegisterScenarioService("notifications", &HandleNotificationScenarioLine);
}
} // namespace HostUserNotifications
