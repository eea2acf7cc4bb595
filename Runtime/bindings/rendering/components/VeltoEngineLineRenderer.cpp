// The internal calls of VeltoEngine.LineRenderer. The four methods are
// static calls taking the renderer as their first argument; range errors
// of the count and the index are reported by the renderer, not raised.

#include "Runtime/bindings/rendering/RenderBindings.h"
#include "Runtime/bindings/rendering/components/ScriptComponentFields.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/renderers/line/LineRenderer.h"

namespace
{
LineRenderer* SelfLineRenderer(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<LineRenderer>(self, raise);
}

void LineRenderer_INTERNAL_CALL_SetWidth(ScriptingRaise& raise, MonoObject* self, float start, float end)
{
    if (LineRenderer* line = SelfLineRenderer(self, raise))
    {
        line->GetParameters().startWidth = start;
        line->GetParameters().endWidth = end;
        line->SetDirtyInScene();
    }
}

void LineRenderer_INTERNAL_CALL_SetColors(ScriptingRaise& raise, MonoObject* self, const ColorRGBAf* start,
                                          const ColorRGBAf* end)
{
    if (LineRenderer* line = SelfLineRenderer(self, raise))
    {
        line->GetParameters().m_StartColor = start->ToColorRGBA32();
        line->GetParameters().m_EndColor = end->ToColorRGBA32();
    }
}

void LineRenderer_INTERNAL_CALL_SetVertexCount(ScriptingRaise& raise, MonoObject* self, int count)
{
    if (LineRenderer* line = SelfLineRenderer(self, raise))
        line->SetVertexCount(count);
}

void LineRenderer_INTERNAL_CALL_SetPosition(ScriptingRaise& raise, MonoObject* self, int index,
                                            const Vector3f* position)
{
    if (LineRenderer* line = SelfLineRenderer(self, raise))
        line->SetPosition(index, *position);
}

MonoBoolean LineRenderer_get_useWorldSpace(ScriptingRaise& raise, MonoObject* self)
{
    const LineRenderer* line = SelfLineRenderer(self, raise);
    return line != nullptr && line->GetUseWorldSpace();
}

void LineRenderer_set_useWorldSpace(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (LineRenderer* line = SelfLineRenderer(self, raise))
        line->SetUseWorldSpace(ScriptingBoolToBool(value));
}
} // namespace

void RegisterLineRendererInternalCalls(InternalCallRegistrar registrar)
{
#define VELTO_LINE_ICALL(member) registrar("VeltoEngine.LineRenderer::" #member, InternalCall<&LineRenderer_##member>())
    VELTO_LINE_ICALL(INTERNAL_CALL_SetWidth);
    VELTO_LINE_ICALL(INTERNAL_CALL_SetColors);
    VELTO_LINE_ICALL(INTERNAL_CALL_SetVertexCount);
    VELTO_LINE_ICALL(INTERNAL_CALL_SetPosition);
    VELTO_LINE_ICALL(get_useWorldSpace);
    VELTO_LINE_ICALL(set_useWorldSpace);
#undef VELTO_LINE_ICALL
}
