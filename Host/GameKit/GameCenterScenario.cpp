/*
 * Turns the words of a `service gamecenter` scenario line into calls on the shared
 * GameCenterService. The registered handler picks a branch by the first word, checks the word
 * count, parses what follows and only then touches the service, so a refused line changes nothing.
 * Failures come back as false with a message in `error`; no state is kept here between lines.
 */
#include "Host/GameKit/GameCenterScenario.h"

#include "Host/GameKit/GameCenterService.h"
#include "Host/Scenario/ScenarioServices.h"

#include <charconv>
#include <string>

namespace HostGameKit
{
namespace
{
// The whole word must be a number: "12x" stops at the x and is refused, as is an empty word. Zero
// is refused because the service takes 0 to mean no error, so `auth-fail 0` would really mean
// success.
bool ParseCode(const std::string& word, int& code, std::string& error)
{
    const char* end = word.data() + word.size();
    auto [at, failure] = std::from_chars(word.data(), end, code);
    if (failure != std::errc() || at != end || code == 0)
    {
        error = "'" + word + "' is not a non-zero error code";
        return false;
    }
    return true;
}

// `count` includes the verb itself. Callers must run this before they index past words[0], since
// that is what proves the later words exist.
bool Expect(std::span<const std::string> words, size_t count, const char* usage, std::string& error)
{
    if (words.size() == count)
        return true;
    error = std::string("usage: service gamecenter ") + usage;
    return false;
}

bool HandleLine(std::span<const std::string> words, std::string& error)
{
    GameCenterService& service = GameCenterService::Shared();
    const std::string& verb = words.empty() ? std::string() : words[0];
    int code = 0;
    if (verb == "dismiss")
    {
        if (!Expect(words, 1, "dismiss", error))
            return false;
        // Finishing fails when no view is presented, which makes a scenario that dismisses too
        // early stop with a message.
        if (!service.FinishTopView())
        {
            error = "no Game Center view is on screen";
            return false;
        }
        return true;
    }
    if (verb == "auth-fail")
    {
        if (!Expect(words, 2, "auth-fail CODE", error) || !ParseCode(words[1], code, error))
            return false;
        service.SetAuthenticationFailure(code);
        return true;
    }
    if (verb == "auth-ok")
    {
        if (!Expect(words, 1, "auth-ok", error))
            return false;
        // Clears the standing failure only; errors queued with `error auth CODE` stay queued.
        service.SetAuthenticationFailure(0);
        return true;
    }
    if (verb == "sign-out")
    {
        if (!Expect(words, 1, "sign-out", error))
            return false;
        service.SetAuthenticated(false);
        return true;
    }
    if (verb == "error")
    {
        // Left unset until OperationFromName succeeds; it is not read on the other path.
        Operation operation;
        if (!Expect(words, 3, "error OPERATION CODE", error))
            return false;
        if (!OperationFromName(words[1], operation))
        {
            error = "unknown Game Center operation '" + words[1] + "'";
            return false;
        }
        if (!ParseCode(words[2], code, error))
            return false;
        service.InjectError(operation, code);
        return true;
    }
    if (verb == "hold" || verb == "release")
    {
        if (!Expect(words, 1, verb == "hold" ? "hold" : "release", error))
            return false;
        service.SetCompletionsHeld(verb == "hold");
        return true;
    }
    if (verb == "installed" || verb == "missing")
    {
        if (!Expect(words, 1, verb == "installed" ? "installed" : "missing", error))
            return false;
        service.SetGameKitInstalled(verb == "installed");
        return true;
    }
    error = "unknown Game Center verb '" + verb + "'";
    return false;
}
} // namespace

void RegisterGameCenterScenarioService()
{
    HostScenario::RegisterScenarioService("gamecenter", &HandleLine);
}
} // namespace HostGameKit
