/*
 * Holds one process-wide switch, read from the environment at its first use and changeable
 * afterwards.
 */
#include "Host/OpenGLES/GLChecks.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace HostOpenGLES
{
namespace
{
std::atomic<bool>& Checks()
{
    static std::atomic<bool> on = [] {
        const char* setting = std::getenv("VELTO_GL_CHECKS");
        return setting != nullptr && std::strcmp(setting, "1") == 0;
    }();
    return on;
}
} // namespace

bool GLChecksOn()
{
    // Relaxed order is enough, as the flag publishes no other data.
    return Checks().load(std::memory_order_relaxed);
}

void SetGLChecks(bool on)
{
    Checks().store(on, std::memory_order_relaxed);
}
} // namespace HostOpenGLES
