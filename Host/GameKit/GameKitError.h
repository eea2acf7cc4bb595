#pragma once
// The errors the Game Center stand-in answers with: a domain, a code and the
// text a person would read. Completions receive null for "no error".

#include <memory>
#include <string>

namespace HostGameKit
{
inline constexpr const char* kGameKitErrorDomain = "GKErrorDomain";

// The codes the engine looks at or the scenario injects most.
enum ErrorCode
{
    kErrorUnknown = 1,
    kErrorCancelled = 2,
    kErrorCommunicationsFailure = 3,
    kErrorUserDenied = 4,
    kErrorInvalidCredentials = 5,
    kErrorNotAuthenticated = 6,
};

struct Error
{
    std::string domain;
    int code = 0;
    std::string localizedDescription;
};
using ErrorPtr = std::shared_ptr<const Error>;

/// An error of the GameKit domain with the fixed text of its code.
ErrorPtr MakeError(int code);
} // namespace HostGameKit
