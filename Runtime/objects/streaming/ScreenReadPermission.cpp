/*
 * Keeps one process-wide flag, stored inverted so that its initial false means permitted, with
 * release stores paired to acquire loads.
 */
#include "Runtime/objects/streaming/ScreenReadPermission.h"

#include <atomic>

namespace
{
std::atomic<bool> g_Withdrawn{false};
}

bool IsScreenReadPermitted()
{
    return !g_Withdrawn.load(std::memory_order_acquire);
}

void WithdrawScreenReadPermission()
{
    g_Withdrawn.store(true, std::memory_order_release);
}

void ResetScreenReadPermissionForTests()
{
    g_Withdrawn.store(false, std::memory_order_release);
}
