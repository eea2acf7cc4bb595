// The scenario lines of the video-sharing stand-in:
//   service reelcast dismiss | upload | unsupported | facecam-permission granted|denied
#include "Host/Reelcast/ReelcastSDK.h"

#include "Host/Scenario/ScenarioServices.h"

namespace HostReelcast
{
namespace
{
// The count takes in the verb itself, so "facecam-permission granted" is 2 words. On a mismatch
// the error is already filled in, and callers can return at once.
bool Expect(std::span<const std::string> words, size_t count, const char* usage, std::string& error)
{
    if (words.size() == count)
        return true;
    error = std::string("usage: service reelcast ") + usage;
    return false;
}
} // namespace

bool ReelcastSDK::HandleScenarioLine(std::span<const std::string> words, std::string& error)
{
    // An empty line becomes an empty verb, which matches no branch and ends in the unknown-line
    // error.
    const std::string verb = words.empty() ? std::string() : words[0];
    if (verb == "dismiss")
        return Expect(words, 1, "dismiss", error) && Dismiss(error);
    // The && keeps Upload from running on a line with extra words; whichever side fails leaves its
    // reason in error.
    if (verb == "upload")
        return Expect(words, 1, "upload", error) && Upload(error);
    if (verb == "unsupported")
    {
        if (!Expect(words, 1, "unsupported", error))
            return false;
        SetSupported(false);
        return true;
    }
    if (verb == "facecam-permission")
    {
        const char usage[] = "facecam-permission granted|denied";
        if (!Expect(words, 2, usage, error))
            return false;
        // Checked here because the comparison in the call below would turn a misspelt answer into
        // a denial.
        if (words[1] != "granted" && words[1] != "denied")
        {
            error = std::string("usage: service reelcast ") + usage;
            return false;
        }
        return AnswerFaceCamPermission(words[1] == "granted", error);
    }
    error = "unknown reelcast line \"" + verb + "\" (dismiss, upload, unsupported, facecam-permission)";
    return false;
}

void RegisterReelcastScenarioService()
{
    HostScenario::RegisterScenarioService("reelcast", [](std::span<const std::string> words, std::string& error) {
        // Shared() is looked up for each line rather than captured, so lines still reach the
        // current SDK after ResetForTests.
        return ReelcastSDK::Shared().HandleScenarioLine(words, error);
    });
}
} // namespace HostReelcast
