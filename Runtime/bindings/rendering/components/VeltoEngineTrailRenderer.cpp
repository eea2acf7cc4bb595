// The internal calls of VeltoEngine.TrailRenderer: four plain fields.

#include "Runtime/bindings/rendering/RenderBindings.h"
#include "Runtime/bindings/rendering/components/ScriptComponentFields.h"
#include "Runtime/renderers/trail/TrailRenderer.h"

void RegisterTrailRendererInternalCalls(InternalCallRegistrar registrar)
{
    using T = TrailRenderer;
    registrar("VeltoEngine.TrailRenderer::get_time", InternalCall<&GetFloatField<T, &T::m_Time>>());
    registrar("VeltoEngine.TrailRenderer::set_time", InternalCall<&SetFloatField<T, &T::m_Time>>());
    registrar("VeltoEngine.TrailRenderer::get_startWidth", InternalCall<&GetFloatField<T, &T::m_StartWidth>>());
    registrar("VeltoEngine.TrailRenderer::set_startWidth", InternalCall<&SetFloatField<T, &T::m_StartWidth>>());
    registrar("VeltoEngine.TrailRenderer::get_endWidth", InternalCall<&GetFloatField<T, &T::m_EndWidth>>());
    registrar("VeltoEngine.TrailRenderer::set_endWidth", InternalCall<&SetFloatField<T, &T::m_EndWidth>>());
    registrar("VeltoEngine.TrailRenderer::get_autodestruct", InternalCall<&GetBoolField<T, &T::m_Autodestruct>>());
    registrar("VeltoEngine.TrailRenderer::set_autodestruct", InternalCall<&SetBoolField<T, &T::m_Autodestruct>>());
}
