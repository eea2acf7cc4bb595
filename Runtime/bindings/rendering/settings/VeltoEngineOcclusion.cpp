// The internal calls of VeltoEngine.OcclusionArea and VeltoEngine.OcclusionPortal.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/camera/occlusion/OcclusionArea.h"
#include "Runtime/camera/occlusion/OcclusionPortal.h"

namespace
{
// One body for all vector properties: the field is a template argument, so each property gets a
// function of its own to register. The value goes out through a pointer, and is left untouched
// when the receiver does not resolve and the call raises.
template <Vector3f OcclusionArea::*Field>
void GetVector(ScriptingRaise& raise, MonoObject* self, Vector3f* value)
{
    if (const OcclusionArea* area = ScriptingObjectToObjectOrThrow<OcclusionArea>(self, raise))
        *value = area->*Field;
}

// Writes the field directly; no setter of the area runs, so nothing else is told of the change.
template <Vector3f OcclusionArea::*Field>
void SetVector(ScriptingRaise& raise, MonoObject* self, const Vector3f* value)
{
    if (OcclusionArea* area = ScriptingObjectToObjectOrThrow<OcclusionArea>(self, raise))
        area->*Field = *value;
}

// A missing portal reads as closed, beside the exception already raised.
MonoBoolean OcclusionPortal_get_open(ScriptingRaise& raise, MonoObject* self)
{
    const OcclusionPortal* portal = ScriptingObjectToObjectOrThrow<OcclusionPortal>(self, raise);
    return portal != nullptr && portal->GetOpen();
}

void OcclusionPortal_set_open(ScriptingRaise& raise, MonoObject* self, MonoBoolean open)
{
    if (OcclusionPortal* portal = ScriptingObjectToObjectOrThrow<OcclusionPortal>(self, raise))
        portal->SetOpen(ScriptingBoolToBool(open));
}
} // namespace

// Getter and setter of one property must name the same field here. Both fields are Vector3f, so
// the compiler would accept a mixed-up pair.
void RegisterOcclusionInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.OcclusionArea::INTERNAL_get_center", InternalCall<&GetVector<&OcclusionArea::m_Center>>());
    registrar("VeltoEngine.OcclusionArea::INTERNAL_set_center", InternalCall<&SetVector<&OcclusionArea::m_Center>>());
    registrar("VeltoEngine.OcclusionArea::INTERNAL_get_size", InternalCall<&GetVector<&OcclusionArea::m_Size>>());
    registrar("VeltoEngine.OcclusionArea::INTERNAL_set_size", InternalCall<&SetVector<&OcclusionArea::m_Size>>());
    registrar("VeltoEngine.OcclusionPortal::get_open", InternalCall<&OcclusionPortal_get_open>());
    registrar("VeltoEngine.OcclusionPortal::set_open", InternalCall<&OcclusionPortal_set_open>());
}
