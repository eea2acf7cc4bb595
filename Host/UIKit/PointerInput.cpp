/*
 * Hands pointer events synchronously to one stored handler; setting another replaces it, and an
 * empty one clears it.
 */
#include "Host/UIKit/PointerInput.h"

namespace HostUIKit
{
namespace
{
PointerHandler g_PointerHandler;
} // namespace

void SetPointerHandler(PointerHandler handler)
{
    g_PointerHandler = std::move(handler);
}

void DispatchPointerEvent(const PointerEvent& event)
{
    if (g_PointerHandler)
        g_PointerHandler(event);
}
} // namespace HostUIKit
