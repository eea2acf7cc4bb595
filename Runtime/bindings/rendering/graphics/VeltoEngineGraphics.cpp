// The internal calls of VeltoEngine.Graphics: queued and immediate mesh
// draws, procedural draws, screen-space textures, blits, render targets,
// random-write targets and vertex lights. All static; main thread.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/rendering/camera/ScriptingRenderBuffer.h"
#include "Runtime/bindings/rendering/renderer/ScriptPropertyBlockCopy.h"
#include "Runtime/bindings/rendering/shaders/ScriptComputeBuffer.h"
#include "Runtime/bindings/rendering/shaders/ScriptPassState.h"
#include "Runtime/bindings/rendering/shaders/ScriptPropertyBlock.h"
#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/gui/GUIDrawBatch.h"
#include "Runtime/camera/gui/GUITextureDrawing.h"
#include "Runtime/camera/imagefilters/Blit.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/lightsetup/LightDeviceSetup.h"
#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/renderers/intermediate/MeshIntermediateRenderer.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/mesh/MeshDrawing.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/textures/base/Texture.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <cstddef>
#include <vector>

namespace
{
// The records the managed overloads build, laid out as the managed structs.
struct DrawMeshTRArguments
{
    int layer;
    int submeshIndex;
    Quaternionf rotation;
    Vector3f position;
    int castShadows;
    int receiveShadows;
};
static_assert(sizeof(DrawMeshTRArguments) == 44, "VeltoEngine.Internal_DrawMeshTRArguments");

struct DrawMeshMatrixArguments
{
    int layer;
    int submeshIndex;
    Matrix4x4f matrix;
    int castShadows;
    int receiveShadows;
};
static_assert(sizeof(DrawMeshMatrixArguments) == 80, "VeltoEngine.Internal_DrawMeshMatrixArguments");

// Object references are pointer-sized in this runtime, so the record is
// aligned the runtime's way: the managed side declares it sequential.
struct DrawTextureArguments
{
    Rectf screenRect;
    MonoObject* texture;
    Rectf sourceRect;
    int leftBorder;
    int rightBorder;
    int topBorder;
    int bottomBorder;
    ColorRGBA32 color;
    MonoObject* mat;
};

void QueueMesh(const Matrix4x4f& matrix, int layer, int submeshIndex, bool castShadows, bool receiveShadows,
               MonoObject* properties, MonoObject* material, MonoObject* mesh, MonoObject* camera)
{
    Camera* target = ScriptingObjectToObject<Camera>(camera);
    MeshIntermediateRenderer* renderer =
        DrawMeshIntermediate(matrix, ScriptingObjectToObject<Mesh>(mesh),
                             PPtr<Material>::FromInstanceID(GetInstanceIDFromScriptingWrapper(material)), layer,
                             castShadows, receiveShadows, submeshIndex,
                             target != nullptr ? &target->GetIntermediateRenderers() : nullptr);
    const ScriptPropertyBlock* block = GetScriptPropertyBlock(properties);
    if (renderer != nullptr && block != nullptr)
    {
        RendererPropertyBlock copy;
        CopyScriptBlockToRenderer(block->block, copy);
        renderer->SetPropertyBlock(copy);
    }
}

void Graphics_Internal_DrawMeshTR(ScriptingRaise&, const DrawMeshTRArguments* arguments, MonoObject* properties,
                                  MonoObject* material, MonoObject* mesh, MonoObject* camera)
{
    Matrix4x4f matrix;
    matrix.SetTR(arguments->position, arguments->rotation);
    QueueMesh(matrix, arguments->layer, arguments->submeshIndex, arguments->castShadows != 0,
              arguments->receiveShadows != 0, properties, material, mesh, camera);
}

void Graphics_Internal_DrawMeshMatrix(ScriptingRaise&, const DrawMeshMatrixArguments* arguments,
                                      MonoObject* properties, MonoObject* material, MonoObject* mesh,
                                      MonoObject* camera)
{
    QueueMesh(arguments->matrix, arguments->layer, arguments->submeshIndex, arguments->castShadows != 0,
              arguments->receiveShadows != 0, properties, material, mesh, camera);
}

// The pass Material.SetPass set; null (reported) without one.
const ChannelAssigns* ScriptPassChannels()
{
    const ScriptPassState& pass = GetScriptPassState();
    if (pass.shader.Resolve() == nullptr || pass.channels == nullptr)
    {
        ErrorString("DrawMesh requires material.SetPass before!");
        return nullptr;
    }
    return pass.channels;
}

void Graphics_INTERNAL_CALL_Internal_DrawMeshNow1(ScriptingRaise& raise, MonoObject* mesh, const Vector3f* position,
                                                 const Quaternionf* rotation, int materialIndex)
{
    const ChannelAssigns* channels = ScriptPassChannels();
    if (channels == nullptr)
        return;
    if (Mesh* target = ScriptingObjectToObjectOrThrow<Mesh>(mesh, raise))
        DrawMeshNowTR(*channels, *target, *position, *rotation, materialIndex);
}

void Graphics_INTERNAL_CALL_Internal_DrawMeshNow2(ScriptingRaise& raise, MonoObject* mesh, const Matrix4x4f* matrix,
                                                 int materialIndex)
{
    const ChannelAssigns* channels = ScriptPassChannels();
    if (channels == nullptr)
        return;
    if (Mesh* target = ScriptingObjectToObjectOrThrow<Mesh>(mesh, raise))
        DrawMeshNowMatrix(*channels, *target, *matrix, materialIndex);
}

void Graphics_DrawProcedural(ScriptingRaise&, int topology, int vertexCount, int instanceCount)
{
    DrawProcedural(topology, vertexCount, instanceCount);
}

void Graphics_DrawProceduralIndirect(ScriptingRaise&, int topology, MonoObject* bufferWithArgs, int argsOffset)
{
    DrawProceduralIndirect(topology, ScriptingComputeBufferHandle(bufferWithArgs), argsOffset);
}

void Graphics_DrawTexture(ScriptingRaise&, const DrawTextureArguments* arguments)
{
    GUITextureDraw draw;
    draw.screenRect = arguments->screenRect;
    draw.sourceRect = arguments->sourceRect;
    draw.leftBorder = arguments->leftBorder;
    draw.rightBorder = arguments->rightBorder;
    draw.topBorder = arguments->topBorder;
    draw.bottomBorder = arguments->bottomBorder;
    draw.color = arguments->color;
    DrawGUITexture(draw, ScriptingObjectToObject<Texture>(arguments->texture),
                   ScriptingObjectToObject<Material>(arguments->mat));
}

void Graphics_Blit(ScriptingRaise&, MonoObject* source, MonoObject* dest)
{
    FlushGUIDrawBatch();
    BlitTexture(ScriptingObjectToObject<Texture>(source), ScriptingObjectToObject<RenderTexture>(dest));
}

void Graphics_Internal_BlitMaterial(ScriptingRaise&, MonoObject* source, MonoObject* dest, MonoObject* mat, int pass,
                                    MonoBoolean setRT)
{
    Material* material = ScriptingObjectToObject<Material>(mat);
    if (material == nullptr)
    {
        ErrorString("Graphics.Blit: material is null");
        return;
    }
    // The pass is checked before the target changes: a refused blit leaves
    // the active target as it was.
    FlushGUIDrawBatch();
    BlitWithMaterial(ScriptingObjectToObject<Texture>(source), ScriptingObjectToObject<RenderTexture>(dest), material,
                     pass, setRT != 0);
}

void Graphics_Internal_BlitMultiTap(ScriptingRaise&, MonoObject* source, MonoObject* dest, MonoObject* mat,
                                    MonoArray* offsets)
{
    Material* material = ScriptingObjectToObject<Material>(mat);
    if (material == nullptr)
    {
        ErrorString("Graphics.BlitMultiTap: material is null");
        return;
    }
    const int count = offsets != nullptr ? static_cast<int>(GetScriptingArraySize(offsets)) : 0;
    // Copied out: the blit draws, and drawing may run managed code.
    std::vector<Vector2f> copy(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        copy[static_cast<size_t>(i)] = GetScriptingArrayElement<Vector2f>(offsets, static_cast<std::uintptr_t>(i));
    BlitMultiTap(ScriptingObjectToObject<Texture>(source), ScriptingObjectToObject<RenderTexture>(dest), material,
                 count, copy.data());
}

void Graphics_Internal_SetRT(ScriptingRaise&, MonoObject* rt, int mipLevel, int face)
{
    RenderTexture::SetActive(ScriptingObjectToObject<RenderTexture>(rt), mipLevel, face, 0);
}

void SetRenderBuffers(int count, const ScriptingRenderBuffer* colors, const ScriptingRenderBuffer& depth)
{
    if (count < 1 || count > 4)
    {
        ErrorString("Invalid color buffer count for SetRenderTarget");
        return;
    }
    RenderTexture* colorTexture = TextureOf(colors[0]);
    RenderTexture* depthTexture = TextureOf(depth);
    if (colorTexture != nullptr && depthTexture == nullptr)
    {
        ErrorString("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set "
                    "depth buffer from the screen.");
        return;
    }
    if (colorTexture == nullptr && depthTexture != nullptr)
    {
        ErrorString("SetRenderTarget can only mix color & depth buffers from RenderTextures. You're trying to set "
                    "color buffer from the screen.");
        return;
    }
    if (colorTexture == nullptr)
    {
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        return;
    }
    RenderSurfaceHandle surfaces[4] = {};
    for (int i = 0; i < count; ++i)
        surfaces[i] = ColorSurfaceOf(colors[i]);
    RenderTexture::SetActiveBuffers(count, surfaces, DepthSurfaceOf(depth), colorTexture, 0, -1, 0);
}

void Graphics_Internal_SetRTBuffer(ScriptingRaise&, const ScriptingRenderBuffer* color, const ScriptingRenderBuffer* depth)
{
    SetRenderBuffers(1, color, *depth);
}

void Graphics_Internal_SetRTBuffers(ScriptingRaise&, MonoArray* colors, const ScriptingRenderBuffer* depth)
{
    const int count = colors != nullptr ? static_cast<int>(GetScriptingArraySize(colors)) : 0;
    ScriptingRenderBuffer copy[4] = {};
    for (int i = 0; i < count && i < 4; ++i)
        copy[i] = GetScriptingArrayElement<ScriptingRenderBuffer>(colors, static_cast<std::uintptr_t>(i));
    SetRenderBuffers(count, copy, *depth);
}

// The surface word says only whether the target has that surface: the
// surface itself is always looked up from the render texture again.
int SurfaceWord(RenderSurfaceHandle surface)
{
    return surface != nullptr ? 1 : 0;
}

void Graphics_GetActiveColorBuffer(ScriptingRaise&, ScriptingRenderBuffer* result)
{
    *result = ScriptingRenderBuffer{0, 0};
    if (RenderTexture* active = RenderTexture::GetActive())
        *result = ScriptingRenderBuffer{active->GetInstanceID(), SurfaceWord(GetGfxDevice().GetActiveRenderColorSurface(0))};
}

void Graphics_GetActiveDepthBuffer(ScriptingRaise&, ScriptingRenderBuffer* result)
{
    *result = ScriptingRenderBuffer{0, 0};
    if (RenderTexture* active = RenderTexture::GetActive())
        *result = ScriptingRenderBuffer{active->GetInstanceID(), SurfaceWord(GetGfxDevice().GetActiveRenderDepthSurface())};
}

void Graphics_ClearRandomWriteTargets(ScriptingRaise&)
{
    GetGfxDevice().ClearRandomWriteTargets();
}

void Graphics_Internal_SetRandomWriteTargetRT(ScriptingRaise&, int index, MonoObject* uav)
{
    RenderTexture* target = ScriptingObjectToObject<RenderTexture>(uav);
    GetGfxDevice().SetRandomWriteTargetTexture(index, target != nullptr ? target->GetTextureID() : TextureID());
}

void Graphics_Internal_SetRandomWriteTargetBuffer(ScriptingRaise& raise, int index, MonoObject* uav)
{
    if (!HasScriptingComputeBuffer(uav))
    {
        RaiseNullException(raise, "GetRef");
        return;
    }
    GetGfxDevice().SetRandomWriteTargetBuffer(index, ScriptingComputeBufferHandle(uav));
}

void Graphics_SetupVertexLights(ScriptingRaise&, MonoArray* lights)
{
    const size_t count = lights != nullptr ? GetScriptingArraySize(lights) : 0;
    std::vector<Light*> list(count, nullptr);
    for (size_t i = 0; i < count; ++i)
        list[i] = ScriptingObjectToObject<Light>(GetScriptingArrayObjectElement(lights, i));
    Graphics::SetupVertexLights(list.data(), static_cast<int>(count));
}
} // namespace

void RegisterGraphicsInternalCalls(InternalCallRegistrar registrar)
{
#define VELTO_GRAPHICS_ICALL(member, function) registrar("VeltoEngine.Graphics::" member, InternalCall<&function>())
    VELTO_GRAPHICS_ICALL("Internal_DrawMeshTR", Graphics_Internal_DrawMeshTR);
    VELTO_GRAPHICS_ICALL("Internal_DrawMeshMatrix", Graphics_Internal_DrawMeshMatrix);
    VELTO_GRAPHICS_ICALL("INTERNAL_CALL_Internal_DrawMeshNow1", Graphics_INTERNAL_CALL_Internal_DrawMeshNow1);
    VELTO_GRAPHICS_ICALL("INTERNAL_CALL_Internal_DrawMeshNow2", Graphics_INTERNAL_CALL_Internal_DrawMeshNow2);
    VELTO_GRAPHICS_ICALL("DrawProcedural", Graphics_DrawProcedural);
    VELTO_GRAPHICS_ICALL("DrawProceduralIndirect", Graphics_DrawProceduralIndirect);
    VELTO_GRAPHICS_ICALL("DrawTexture", Graphics_DrawTexture);
    VELTO_GRAPHICS_ICALL("Blit", Graphics_Blit);
    VELTO_GRAPHICS_ICALL("Internal_BlitMaterial", Graphics_Internal_BlitMaterial);
    VELTO_GRAPHICS_ICALL("Internal_BlitMultiTap", Graphics_Internal_BlitMultiTap);
    VELTO_GRAPHICS_ICALL("Internal_SetRT", Graphics_Internal_SetRT);
    VELTO_GRAPHICS_ICALL("Internal_SetRTBuffer", Graphics_Internal_SetRTBuffer);
    VELTO_GRAPHICS_ICALL("Internal_SetRTBuffers", Graphics_Internal_SetRTBuffers);
    VELTO_GRAPHICS_ICALL("GetActiveColorBuffer", Graphics_GetActiveColorBuffer);
    VELTO_GRAPHICS_ICALL("GetActiveDepthBuffer", Graphics_GetActiveDepthBuffer);
    VELTO_GRAPHICS_ICALL("ClearRandomWriteTargets", Graphics_ClearRandomWriteTargets);
    VELTO_GRAPHICS_ICALL("Internal_SetRandomWriteTargetRT", Graphics_Internal_SetRandomWriteTargetRT);
    VELTO_GRAPHICS_ICALL("Internal_SetRandomWriteTargetBuffer", Graphics_Internal_SetRandomWriteTargetBuffer);
    VELTO_GRAPHICS_ICALL("SetupVertexLights", Graphics_SetupVertexLights);
#undef VELTO_GRAPHICS_ICALL
}
