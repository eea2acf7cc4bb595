/*
 * Formats printf-style messages and reports them, filtered by the debug level of the manager in
 * its slot. Each public function supplies a mode and a condition to one shared macro, which
 * formats only when the condition holds.
 */
#include "Runtime/network/manager/NetworkLog.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/objects/model/Object.h"

#include <string>

namespace
{

int DebugLevel()
{
    // Without a manager the level counts as 0, so errors still appear while informational and full
    // lines do not.
    const NetworkManager* manager = GetNetworkManagerPtr();
    return manager ? manager->GetDebugLevel() : 0;
}

void Write(const Object* context, int mode, const char* format, va_list arguments)
{
    const std::string text = VFormatString(format, arguments);
    VELTO_REPORT(text.c_str(), mode, context ? context->GetInstanceID() : 0);
}

} // namespace

// A macro because va_start must run inside the variadic function itself. It relies on parameters
// named context and format, and its return leaves the calling function.
#define VELTO_NETWORK_LOG(mode, condition)        \
    do                                            \
    {                                             \
        if (!(condition))                         \
            return;                               \
        va_list arguments;                        \
        va_start(arguments, format);              \
        Write(context, mode, format, arguments);  \
        va_end(arguments);                        \
    } while (0)

void NetworkLogError(const Object* context, const char* format, ...)
{
    VELTO_NETWORK_LOG(kLogModeError, DebugLevel() >= 0);
}

void NetworkLogInfo(const Object* context, const char* format, ...)
{
    VELTO_NETWORK_LOG(kLogModeLog, DebugLevel() >= 1);
}

void NetworkLogFull(const Object* context, const char* format, ...)
{
    VELTO_NETWORK_LOG(kLogModeLog, DebugLevel() >= 2);
}

bool NetworkLogsFull()
{
    return DebugLevel() >= 2;
}

void NetworkLog(const Object* context, const char* format, ...)
{
    VELTO_NETWORK_LOG(kLogModeLog, true);
}

void NetworkError(const Object* context, const char* format, ...)
{
    VELTO_NETWORK_LOG(kLogModeError, true);
}
