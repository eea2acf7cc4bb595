#pragma once
// The platform's assertion failure: a programming error of the shell. Prints
// the text with its place and aborts the process.

namespace HostUIKit
{
[[noreturn]] void RaiseAssertion(const char* text, const char* file, int line);
} // namespace HostUIKit

#define HOST_ASSERT(condition, text)                                                                                   \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
            ::HostUIKit::RaiseAssertion(text, __FILE__, __LINE__);                                                     \
    } while (false)
