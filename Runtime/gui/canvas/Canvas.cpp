#include "Runtime/gui/canvas/Canvas.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

namespace UI
{
IMPLEMENT_CLASS(Canvas)
IMPLEMENT_OBJECT_SERIALIZE(Canvas)

Canvas::~Canvas()
{
    CanvasItemLists::Release(m_ItemLists);
}

void Canvas::LeaveUpdateManager()
{
    CanvasItemLists::Release(m_ItemLists);
}
} // namespace UI
