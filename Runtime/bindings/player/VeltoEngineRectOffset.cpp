/*
 * Lets a managed RectOffset read and write the four integer edges of the native RectOffset it
 * wraps. Init attaches the native object and Cleanup releases it, so the accessors work between
 * those two calls. Two templates, chosen by pointer to member, serve the four edges, and both go
 * through one lookup that raises a null reference exception when no native object is attached.
 */
#include "Runtime/bindings/player/VeltoEngineRectOffset.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/serialization/RectOffset.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"

namespace
{
// Raising does not end the function: null is still returned, so callers must test the result
// before using it.
RectOffset* OffsetOrThrow(MonoObject* self, ScriptingRaise& raise)
{
    RectOffset* offset = GetWrappedNative<RectOffset>(self);
    if (offset == nullptr)
        RaiseNullReferenceExceptionNoMessage(raise);
    return offset;
}

// The member is a template argument, so each edge gets its own function address to register,
// without a switch at run time.
template <int RectOffset::*Member>
int GetEdge(ScriptingRaise& raise, MonoObject* self)
{
    RectOffset* offset = OffsetOrThrow(self, raise);
    // The 0 only fills the return value; the exception has already been raised.
    return offset != nullptr ? offset->*Member : 0;
}

template <int RectOffset::*Member>
void SetEdge(ScriptingRaise& raise, MonoObject* self, int value)
{
    if (RectOffset* offset = OffsetOrThrow(self, raise))
        offset->*Member = value;
}
} // namespace

// Uses the same memory label, kMemMono, as RectOffset_Cleanup; the two have to stay matched.
void RectOffset_Init(ScriptingRaise&, MonoObject* self)
{
    InitWrappedNative<RectOffset>(self, kMemMono);
}

void RectOffset_Cleanup(ScriptingRaise&, MonoObject* self)
{
    CleanupWrappedNative<RectOffset>(self, kMemMono);
}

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
}
