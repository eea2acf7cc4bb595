/*
 * Keeps one process-wide flag as a relaxed atomic: reads and writes never tear, but order no other
 * memory.
 */
#include "Host/Foundation/HostApplication.h"

#include <atomic>

namespace HostFoundation
{
namespace
{
std::atomic<bool> g_IdleTimerDisabled{false};
} // namespace

bool IsIdleTimerDisabled()
{
    return g_IdleTimerDisabled.load(std::memory_order_relaxed);
}

void SetIdleTimerDisabled(bool disabled)
{
    g_IdleTimerDisabled.store(disabled, std::memory_order_relaxed);
}
} // namespace HostFoundation
