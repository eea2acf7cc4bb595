// The internal calls of VeltoEngine.GL: immediate-mode drawing through the
// device's immediate buffer (flushed through the dynamic vertex buffer), the
// device's matrices with the three one-deep-at-start matrix stacks, viewport,
// clearing and a few device switches. All static; main thread.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/gui/GUIDrawBatch.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/matrixstack/MatrixStack.h"
#include "Runtime/camera/setup/CameraDeviceHelpers.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/shaders/renderstate/GraphicsHelper.h"

namespace
{
// The script's mode constants, as the device's primitive codes.
bool DevicePrimitive(int mode, int& primitive)
{
    switch (mode)
    {
    case 1: primitive = kPrimitiveLines; return true;
    case 4: primitive = kPrimitiveTriangles; return true;
    case 5: primitive = kPrimitiveTriangleStrip; return true;
    case 7: primitive = kPrimitiveQuads; return true;
    default: return false;
    }
}

void GL_Vertex3(ScriptingRaise&, float x, float y, float z)
{
    GetGfxDevice().ImmediateVertex(x, y, z);
}

void GL_INTERNAL_CALL_Vertex(ScriptingRaise&, const Vector3f* v)
{
    GetGfxDevice().ImmediateVertex(v->x, v->y, v->z);
}

void GL_INTERNAL_CALL_Color(ScriptingRaise&, const ColorRGBAf* c)
{
    GetGfxDevice().ImmediateColor(c->r, c->g, c->b, c->a);
}

void GL_INTERNAL_CALL_TexCoord(ScriptingRaise&, const Vector3f* v)
{
    GetGfxDevice().ImmediateTexCoordAll(v->x, v->y, v->z);
}

void GL_TexCoord2(ScriptingRaise&, float x, float y)
{
    GetGfxDevice().ImmediateTexCoordAll(x, y, 0.0f);
}

void GL_TexCoord3(ScriptingRaise&, float x, float y, float z)
{
    GetGfxDevice().ImmediateTexCoordAll(x, y, z);
}

void GL_MultiTexCoord2(ScriptingRaise&, int unit, float x, float y)
{
    GetGfxDevice().ImmediateTexCoord(unit, x, y, 0.0f);
}

void GL_MultiTexCoord3(ScriptingRaise&, int unit, float x, float y, float z)
{
    GetGfxDevice().ImmediateTexCoord(unit, x, y, z);
}

void GL_INTERNAL_CALL_MultiTexCoord(ScriptingRaise&, int unit, const Vector3f* v)
{
    GetGfxDevice().ImmediateTexCoord(unit, v->x, v->y, v->z);
}

void GL_Begin(ScriptingRaise& raise, int mode)
{
    int primitive = 0;
    if (!DevicePrimitive(mode, primitive))
    {
        RaiseVeltoException(raise, "Invalid mode for GL.Begin");
        return;
    }
    FlushGUIDrawBatch();
    GetGfxDevice().ImmediateBegin(primitive);
}

void GL_End(ScriptingRaise&)
{
    GetGfxDevice().ImmediateEnd();
}

void GL_LoadOrtho(ScriptingRaise&)
{
    LoadOrthoUnit(-1.0f, 100.0f, false, GetGfxDevice());
}

void GL_LoadPixelMatrix(ScriptingRaise&)
{
    // Without a camera rendering there is no target rect to map pixels over.
    if (Camera* camera = GetRenderManager().GetCurrentCamera())
        LoadPixelMatrix(camera->GetScreenViewportRect(false), GetGfxDevice(), true, false);
}

void GL_LoadPixelMatrixArgs(ScriptingRaise&, float left, float right, float bottom, float top)
{
    LoadPixelMatrix(Rectf(left, bottom, right - left, top - bottom), GetGfxDevice(), true, false);
}

void GL_INTERNAL_CALL_Viewport(ScriptingRaise&, const Rectf* rect)
{
    FlushGUIDrawBatch();
    SetGLViewport(*rect);
}

void GL_INTERNAL_CALL_LoadProjectionMatrix(ScriptingRaise&, const Matrix4x4f* matrix)
{
    GetGfxDevice().SetProjectionMatrix(*matrix);
}

void GL_LoadIdentity(ScriptingRaise&)
{
    GetGfxDevice().SetViewMatrix(Matrix4x4f::identity);
}

void GL_INTERNAL_get_modelview(ScriptingRaise&, Matrix4x4f* value)
{
    GetGfxDevice().GetWorldViewMatrix(*value);
}

void GL_INTERNAL_set_modelview(ScriptingRaise&, const Matrix4x4f* value)
{
    GetGfxDevice().SetViewMatrix(*value);
}

void GL_INTERNAL_CALL_MultMatrix(ScriptingRaise&, const Matrix4x4f* matrix)
{
    // Replaces the world part: the model-view becomes view x matrix.
    GetGfxDevice().SetWorldMatrix(*matrix);
}

void GL_PushMatrix(ScriptingRaise&)
{
    PushDeviceMatrices(GetGfxDevice());
}

void GL_PopMatrix(ScriptingRaise&)
{
    PopDeviceMatrices(GetGfxDevice());
}

void GL_INTERNAL_CALL_GetGPUProjectionMatrix(ScriptingRaise&, Matrix4x4f* result, const Matrix4x4f* projection,
                                             MonoBoolean renderIntoTexture)
{
    *result = GetGfxDevice().GetGPUProjectionMatrix(*projection, renderIntoTexture != 0);
}

MonoBoolean GL_get_wireframe(ScriptingRaise&)
{
    return GetGfxDevice().GetWireframe() ? 1 : 0;
}

void GL_set_wireframe(ScriptingRaise&, MonoBoolean value)
{
    GetGfxDevice().SetWireframe(value != 0);
}

MonoBoolean GL_get_sRGBWrite(ScriptingRaise&)
{
    return GetGfxDevice().GetSRGBWrite() ? 1 : 0;
}

void GL_set_sRGBWrite(ScriptingRaise&, MonoBoolean value)
{
    GetGfxDevice().SetSRGBWrite(value != 0);
}

void GL_SetRevertBackfacing(ScriptingRaise&, MonoBoolean reverse)
{
    GetGfxDevice().SetUserBackfaceMode(reverse != 0);
}

void GL_INTERNAL_CALL_Internal_Clear(ScriptingRaise&, MonoBoolean clearDepth, MonoBoolean clearColor,
                                     const ColorRGBAf* color, float depth)
{
    uint32_t flags = 0;
    if (clearColor != 0)
        flags |= kGfxClearColor;
    if (clearDepth != 0)
        flags |= kGfxClearDepth | kGfxClearStencil;
    const float rgba[4] = {color->r, color->g, color->b, color->a};
    FlushGUIDrawBatch();
    Tintora::GraphicsHelper::Clear(flags, rgba, depth, 0);
}

void GL_ClearWithSkybox(ScriptingRaise&, MonoBoolean clearDepth, MonoObject* camera)
{
    FlushGUIDrawBatch();
    ClearWithSkybox(clearDepth != 0, ScriptingObjectToObject<Camera>(camera));
}

void GL_InvalidateState(ScriptingRaise&)
{
    // The device forgets its cached state; the three matrices survive it.
    GfxDevice& device = GetGfxDevice();
    PushDeviceMatrices(device);
    device.InvalidateState();
    PopDeviceMatrices(device);
}

void GL_IssuePluginEvent(ScriptingRaise&, int eventID)
{
    GetGfxDevice().IssuePluginEvent(eventID);
}
} // namespace

void RegisterGLInternalCalls(InternalCallRegistrar registrar)
{
#define VELTO_GL_ICALL(member, function) registrar("VeltoEngine.GL::" member, InternalCall<&function>())
// The vertex attributes store into the immediate batch, thousands a frame,
// and keep no managed object: the runtime calls them raw. The vertex that
// fills a batch draws it, GL work of this thread alone that a collection
// starting meanwhile waits out, once per few thousand vertices.
#define VELTO_GL_RAW_ICALL(member, function) registrar("VeltoEngine.GL::" member, RawInternalCall<&function>())
    VELTO_GL_RAW_ICALL("Vertex3", GL_Vertex3);
    VELTO_GL_RAW_ICALL("INTERNAL_CALL_Vertex", GL_INTERNAL_CALL_Vertex);
    VELTO_GL_RAW_ICALL("INTERNAL_CALL_Color", GL_INTERNAL_CALL_Color);
    VELTO_GL_RAW_ICALL("INTERNAL_CALL_TexCoord", GL_INTERNAL_CALL_TexCoord);
    VELTO_GL_RAW_ICALL("TexCoord2", GL_TexCoord2);
    VELTO_GL_RAW_ICALL("TexCoord3", GL_TexCoord3);
    VELTO_GL_RAW_ICALL("MultiTexCoord2", GL_MultiTexCoord2);
    VELTO_GL_RAW_ICALL("MultiTexCoord3", GL_MultiTexCoord3);
    VELTO_GL_RAW_ICALL("INTERNAL_CALL_MultiTexCoord", GL_INTERNAL_CALL_MultiTexCoord);
    VELTO_GL_ICALL("Begin", GL_Begin);
    VELTO_GL_ICALL("End", GL_End);
    VELTO_GL_ICALL("LoadOrtho", GL_LoadOrtho);
    VELTO_GL_ICALL("LoadPixelMatrix", GL_LoadPixelMatrix);
    VELTO_GL_ICALL("LoadPixelMatrixArgs", GL_LoadPixelMatrixArgs);
    VELTO_GL_ICALL("INTERNAL_CALL_Viewport", GL_INTERNAL_CALL_Viewport);
    VELTO_GL_ICALL("INTERNAL_CALL_LoadProjectionMatrix", GL_INTERNAL_CALL_LoadProjectionMatrix);
    VELTO_GL_ICALL("LoadIdentity", GL_LoadIdentity);
    VELTO_GL_ICALL("INTERNAL_get_modelview", GL_INTERNAL_get_modelview);
    VELTO_GL_ICALL("INTERNAL_set_modelview", GL_INTERNAL_set_modelview);
    VELTO_GL_ICALL("INTERNAL_CALL_MultMatrix", GL_INTERNAL_CALL_MultMatrix);
    VELTO_GL_ICALL("PushMatrix", GL_PushMatrix);
    VELTO_GL_ICALL("PopMatrix", GL_PopMatrix);
    VELTO_GL_ICALL("INTERNAL_CALL_GetGPUProjectionMatrix", GL_INTERNAL_CALL_GetGPUProjectionMatrix);
    VELTO_GL_ICALL("get_wireframe", GL_get_wireframe);
    VELTO_GL_ICALL("set_wireframe", GL_set_wireframe);
    VELTO_GL_ICALL("get_sRGBWrite", GL_get_sRGBWrite);
    VELTO_GL_ICALL("set_sRGBWrite", GL_set_sRGBWrite);
    VELTO_GL_ICALL("SetRevertBackfacing", GL_SetRevertBackfacing);
    VELTO_GL_ICALL("INTERNAL_CALL_Internal_Clear", GL_INTERNAL_CALL_Internal_Clear);
    VELTO_GL_ICALL("ClearWithSkybox", GL_ClearWithSkybox);
    VELTO_GL_ICALL("InvalidateState", GL_InvalidateState);
    VELTO_GL_ICALL("IssuePluginEvent", GL_IssuePluginEvent);
#undef VELTO_GL_RAW_ICALL
#undef VELTO_GL_ICALL
}
