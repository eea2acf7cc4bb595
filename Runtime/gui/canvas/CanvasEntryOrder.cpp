#include "Runtime/gui/canvas/CanvasEntryOrder.h"

void OrderCanvasRegistrations(int rendererCount, const std::function<bool(int)>& isMask,
                              const std::function<bool(int, int)>& isBelow, dynamic_array<CanvasRegistration>& out)
{
    out.resize_uninitialized(0);
    dynamic_array<SInt32> open(kMemTempAlloc);
    for (int r = 0; r < rendererCount; ++r)
    {
        const bool masking = isMask(r);
        // A mask goes on the stack first, so it closes none of the masks
        // opened before it; a plain renderer closes those that do not hold it.
        if (masking)
            open.push_back(r);
        while (!open.empty() && open.back() != r && !isBelow(r, open.back()))
        {
            out.push_back(CanvasRegistration{open.back(), kCanvasRegisterMaskClose});
            open.pop_back();
        }
        out.push_back(CanvasRegistration{r, masking ? kCanvasRegisterMask : kCanvasRegisterNormal});
    }
    while (!open.empty())
    {
        out.push_back(CanvasRegistration{open.back(), kCanvasRegisterMaskClose});
        open.pop_back();
    }
}
