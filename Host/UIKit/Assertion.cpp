/*
 * Writes the failure to standard error and flushes it, since abort need not write out buffered
 * output.
 */
#include "Host/UIKit/Assertion.h"

#include <cstdio>
#include <cstdlib>

namespace HostUIKit
{
void RaiseAssertion(const char* text, const char* file, int line)
{
    std::fprintf(stderr, "*** Assertion failure: %s (%s:%d)\n", text ? text : "", file ? file : "?", line);
    std::fflush(stderr);
    std::abort();
}
} // namespace HostUIKit
