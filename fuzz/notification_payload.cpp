// Notification payloads and their property lists on arbitrary text, through
// the notification stand-in's own lines: the text as a remote payload (checked
// and cut to the platform's depth, then delivered) and as a local
// notification (its fields and user info). Nothing scheduled is kept between
// inputs.

#include "Host/UserNotifications/NotificationScenario.h"
#include "Host/UserNotifications/NotificationScheduler.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    for (const char* verb : {"remote-payload", "local"})
    {
        const std::string words[] = {verb, text};
        HostUserNotifications::HandleNotificationScenarioLine(words, error);
    }
    HostUserNotifications::NotificationScheduler::Shared().ResetForTests();
    return 0;
}
