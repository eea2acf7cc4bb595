/*
 * Builds errors whose text depends only on the code, so callers pass a number and share the
 * finished object as read-only.
 */
#include "Host/GameKit/GameKitError.h"

#include <cstdio>

namespace HostGameKit
{
ErrorPtr MakeError(int code)
{
    auto error = std::make_shared<Error>();
    error->domain = kGameKitErrorDomain;
    error->code = code;
    // Zero gets an error object like any other number, through the default case. Success is a null
    // ErrorPtr, so MakeError must not be called to express it.
    switch (code)
    {
    case kErrorUnknown: error->localizedDescription = "The requested operation could not be completed."; break;
    case kErrorCancelled: error->localizedDescription = "The requested operation has been cancelled."; break;
    case kErrorCommunicationsFailure:
        error->localizedDescription = "The requested operation could not be completed due to an error communicating "
                                      "with the server.";
        break;
    case kErrorUserDenied: error->localizedDescription = "The player has declined Game Center."; break;
    case kErrorInvalidCredentials:
        error->localizedDescription = "The player name or password is not valid.";
        break;
    case kErrorNotAuthenticated:
        error->localizedDescription = "The requested operation could not be completed because the local player has "
                                      "not been authenticated.";
        break;
    default:
    {
        // Code 15 gives "Game Center error 15." A 32-bit code needs at most 11 characters, which
        // with the 19 fixed ones and the terminator fits well within 64.
        char text[64];
        std::snprintf(text, sizeof(text), "Game Center error %d.", code);
        error->localizedDescription = text;
    }
    }
    return error;
}
} // namespace HostGameKit
