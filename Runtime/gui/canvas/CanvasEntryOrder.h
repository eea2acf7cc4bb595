#pragma once
// The order in which a canvas registers the draws of the renderers below it.
// Renderers come in hierarchy order; a masking renderer opens a mask that
// stays open over its descendants, and the first plain renderer outside it
// closes it (registers its closing draw) before its own draw. A mask does
// not close the masks opened before it. At the end every mask still open is
// closed, innermost first, so no stencil is left behind.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <functional>

enum CanvasRegistrationMode
{
    kCanvasRegisterNormal = 0,
    kCanvasRegisterMask = 1,
    kCanvasRegisterMaskClose = 2,
};

struct CanvasRegistration
{
    SInt32 renderer;
    SInt32 mode;
};

/// isMask(i): renderer i masks its descendants; isBelow(i, j): renderer i's
/// transform has renderer j's among its ancestors.
void OrderCanvasRegistrations(int rendererCount, const std::function<bool(int)>& isMask,
                              const std::function<bool(int, int)>& isBelow, dynamic_array<CanvasRegistration>& out);
