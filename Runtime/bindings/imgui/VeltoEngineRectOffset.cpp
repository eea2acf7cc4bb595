// The internal calls of VeltoEngine.RectOffset: the record's creation and
// release, its four edges and the rectangles grown or shrunk by them.

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/serialization/RectOffset.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/bindings/imgui/IMGUIBindings.h"
#include "Runtime/core/math/Rectf.h"

namespace
{
// Raises when the managed object has no record and then returns null, so callers must test the
// result before reading an edge. The record may stand alone or lie inside a style.
RectOffset* OffsetOrThrow(MonoObject* self, ScriptingRaise& raise)
{
    RectOffset* offset = GetWrappedNative<RectOffset>(self);
    if (offset == nullptr)
        RaiseNullException(raise, "GetRef");
    return offset;
}

// One body serves the four edges, with the edge as template argument. The 0 for a missing record
// only accompanies the exception.
template <int RectOffset::*Member>
int GetEdge(ScriptingRaise& raise, MonoObject* self)
{
    RectOffset* offset = OffsetOrThrow(self, raise);
    return offset != nullptr ? offset->*Member : 0;
}

// The edge is stored unchecked, so negative values are allowed; they turn growing into shrinking
// in Add and the reverse in Remove.
template <int RectOffset::*Member>
void SetEdge(ScriptingRaise& raise, MonoObject* self, int value)
{
    if (RectOffset* offset = OffsetOrThrow(self, raise))
        offset->*Member = value;
}
// Computed from the edges on each call and not stored, so it can't fall out of step with them:
// left 3 and right 5 give 8.
int RectOffset_get_horizontal(ScriptingRaise& raise, MonoObject* self)
{
    RectOffset* offset = OffsetOrThrow(self, raise);
    return offset != nullptr ? offset->left + offset->right : 0;
}

int RectOffset_get_vertical(ScriptingRaise& raise, MonoObject* self)
{
    RectOffset* offset = OffsetOrThrow(self, raise);
    return offset != nullptr ? offset->top + offset->bottom : 0;
}

// Grows the rectangle outwards. With left 3, right 5, top 2 and bottom 4, a rectangle at (10, 20)
// of 100 by 50 becomes one at (7, 18) of 108 by 56.
Rectf RectOffset_Add(ScriptingRaise& raise, MonoObject* self, const Rectf* rect)
{
    const RectOffset* o = OffsetOrThrow(self, raise);
    // A rectangle has to be returned even with the exception raised, so the input goes back
    // unchanged.
    if (o == nullptr)
        return *rect;
    return Rectf(rect->x - o->left, rect->y - o->top, rect->width + o->left + o->right,
                 rect->height + o->top + o->bottom);
}

// Undoes Add: (7, 18) of 108 by 56 with the same edges returns to (10, 20) of 100 by 50. The size
// is not held at 0, so a width of 6 with edges 3 and 5 comes out as -2.
Rectf RectOffset_Remove(ScriptingRaise& raise, MonoObject* self, const Rectf* rect)
{
    const RectOffset* o = OffsetOrThrow(self, raise);
    if (o == nullptr)
        return *rect;
    return Rectf(rect->x + o->left, rect->y + o->top, rect->width - o->left - o->right,
                 rect->height - o->top - o->bottom);
}

// The label has to match the one in RectOffset_Cleanup, which releases what is allocated here.
void RectOffset_Init(ScriptingRaise&, MonoObject* self)
{
    InitWrappedNative<RectOffset>(self, kMemMono);
}

// Only for records made by Init: an offset inside a style's record is released with that style. A
// null self is ignored.
void RectOffset_Cleanup(ScriptingRaise&, MonoObject* self)
{
    if (self != nullptr)
        CleanupWrappedNative<RectOffset>(self, kMemMono);
}
} // namespace

// The names must match the managed declarations exactly. In each edge's pair the getter and setter
// must name the same member, since the four are ints and a mix-up would compile.
void RegisterRectOffsetInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.RectOffset::Init", InternalCall<&RectOffset_Init>());
    registrar("VeltoEngine.RectOffset::Cleanup", InternalCall<&RectOffset_Cleanup>());
    registrar("VeltoEngine.RectOffset::get_left", InternalCall<&GetEdge<&RectOffset::left>>());
    registrar("VeltoEngine.RectOffset::set_left", InternalCall<&SetEdge<&RectOffset::left>>());
    registrar("VeltoEngine.RectOffset::get_right", InternalCall<&GetEdge<&RectOffset::right>>());
    registrar("VeltoEngine.RectOffset::set_right", InternalCall<&SetEdge<&RectOffset::right>>());
    registrar("VeltoEngine.RectOffset::get_top", InternalCall<&GetEdge<&RectOffset::top>>());
    registrar("VeltoEngine.RectOffset::set_top", InternalCall<&SetEdge<&RectOffset::top>>());
    registrar("VeltoEngine.RectOffset::get_bottom", InternalCall<&GetEdge<&RectOffset::bottom>>());
    registrar("VeltoEngine.RectOffset::set_bottom", InternalCall<&SetEdge<&RectOffset::bottom>>());
    registrar("VeltoEngine.RectOffset::get_horizontal", InternalCall<&RectOffset_get_horizontal>());
    registrar("VeltoEngine.RectOffset::get_vertical", InternalCall<&RectOffset_get_vertical>());
    registrar("VeltoEngine.RectOffset::INTERNAL_CALL_Add", InternalCall<&RectOffset_Add>());
    registrar("VeltoEngine.RectOffset::INTERNAL_CALL_Remove", InternalCall<&RectOffset_Remove>());
}
