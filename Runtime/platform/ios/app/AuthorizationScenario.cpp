/*
 * Lets scenario lines play the user's part in authorization by driving the
 * UserAuthorizationManager. Registration ties HandleAuthorizationLine to the service name; the
 * handler chooses by the first word, so a line needs at least one, and returns false with an error
 * text when it refuses.
 */
#include "Runtime/platform/ios/app/AuthorizationScenario.h"

#include "Host/Scenario/ScenarioServices.h"
#include "Runtime/platform/ios/app/UserAuthorizationManager.h"

namespace
{
// The modes scripts ask for, by their names in the script API.
constexpr int kWebCamMode = 1;
constexpr int kMicrophoneMode = 2;

bool HandleAuthorizationLine(std::span<const std::string> words, std::string& error)
{
    UserAuthorizationManager& manager = GetUserAuthorizationManager();
    const std::string& verb = words[0];
    if (verb == "revoke" && words.size() >= 2)
    {
        // Modes combine as bits, so "revoke webcam microphone" gives 1 | 2 = 3.
        int modes = 0;
        for (size_t i = 1; i < words.size(); ++i)
        {
            if (words[i] == "webcam")
                modes |= kWebCamMode;
            else if (words[i] == "microphone")
                modes |= kMicrophoneMode;
            else
            {
                error = "knows the modes webcam and microphone, not '" + words[i] + "'";
                // Leaves before the manager is called, so one unknown mode means nothing is
                // revoked.
                return false;
            }
        }
        manager.RevokeUserAuthorization(modes);
        return true;
    }
    if ((verb == "allow" || verb == "deny") && words.size() == 1)
    {
        if (manager.GetRequestedModes() == 0)
        {
            error = "no authorization request is pending";
            return false;
        }
        manager.ReplyToUserAuthorizationRequest(verb == "allow", false);
        return true;
    }
    error = "wants 'revoke MODE...', 'allow' or 'deny'";
    return false;
}
} // namespace

void RegisterAuthorizationScenarioService()
{
    HostScenario::RegisterScenarioService("authorization", &HandleAuthorizationLine);
}
