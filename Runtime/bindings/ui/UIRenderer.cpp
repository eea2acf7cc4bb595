/*
 * Registers UIRenderer and, on destruction, removes those of its two entries that are still in a
 * canvas's lists.
 */
#include "Runtime/bindings/ui/UIRenderer.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

namespace UI
{
IMPLEMENT_CLASS(UIRenderer)
IMPLEMENT_OBJECT_SERIALIZE(UIRenderer)

UIRenderer::~UIRenderer()
{
    for (CanvasListEntry* entry : {&m_EntryA, &m_EntryB})
    {
        if (entry->IsEntered())
            CanvasItemLists::Remove(*entry, *entry->lists);
    }
}
} // namespace UI
