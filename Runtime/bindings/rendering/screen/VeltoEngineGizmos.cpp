// The internal calls of VeltoEngine.Gizmos: the player draws no gizmos, so
// the drawing calls return at once and the two properties are fixed.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Matrix4x4f.h"

namespace
{
// One empty body for many signatures. The argument types are spelled out at registration, so each
// stub takes the parameters its script method passes, and ignores them.
template <class... Args>
void DrawNothing(ScriptingRaise&, Args...)
{
}

// White whatever a script has assigned, since the setter is registered as a stub that stores
// nothing.
void Gizmos_INTERNAL_get_color(ScriptingRaise&, ColorRGBAf* value)
{
    *value = ColorRGBAf(1, 1, 1, 1);
}

// Likewise fixed: the identity matrix comes back even after a script has set another.
void Gizmos_INTERNAL_get_matrix(ScriptingRaise&, Matrix4x4f* value)
{
    *value = Matrix4x4f::identity;
}
} // namespace

void RegisterGizmosInternalCalls(InternalCallRegistrar registrar)
{
    using V = const void*;
// Variadic because a template list such as DrawNothing<V, V> contains a comma, which the
// preprocessor takes as an argument separator; __VA_ARGS__ puts the pieces together again.
#define VELTO_GIZMOS_ICALL(member, ...) registrar("VeltoEngine.Gizmos::" member, __VA_ARGS__)
    VELTO_GIZMOS_ICALL("INTERNAL_CALL_DrawLine", InternalCall<&DrawNothing<V, V>>());
    // Arguments passed by address can all be plain pointers, as they are never read; a float
    // passed by value has to be declared as one.
    VELTO_GIZMOS_ICALL("INTERNAL_CALL_DrawWireSphere", InternalCall<&DrawNothing<V, float>>());
    VELTO_GIZMOS_ICALL("INTERNAL_CALL_DrawSphere", InternalCall<&DrawNothing<V, float>>());
    VELTO_GIZMOS_ICALL("INTERNAL_CALL_DrawWireCube", InternalCall<&DrawNothing<V, V>>());
    VELTO_GIZMOS_ICALL("INTERNAL_CALL_DrawCube", InternalCall<&DrawNothing<V, V>>());
    VELTO_GIZMOS_ICALL("INTERNAL_CALL_DrawIcon", InternalCall<&DrawNothing<V, V, MonoBoolean>>());
    VELTO_GIZMOS_ICALL("INTERNAL_CALL_DrawGUITexture", InternalCall<&DrawNothing<V, V, int, int, int, int, V>>());
    VELTO_GIZMOS_ICALL("INTERNAL_CALL_DrawFrustum", InternalCall<&DrawNothing<V, float, float, float, float>>());
    VELTO_GIZMOS_ICALL("INTERNAL_get_color", InternalCall<&Gizmos_INTERNAL_get_color>());
    VELTO_GIZMOS_ICALL("INTERNAL_set_color", InternalCall<&DrawNothing<V>>());
    VELTO_GIZMOS_ICALL("INTERNAL_get_matrix", InternalCall<&Gizmos_INTERNAL_get_matrix>());
    VELTO_GIZMOS_ICALL("INTERNAL_set_matrix", InternalCall<&DrawNothing<V>>());
#undef VELTO_GIZMOS_ICALL
}
