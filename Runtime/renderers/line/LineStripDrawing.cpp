/*
 * Builds a line's strip directly in the device's dynamic vertex buffer and draws it at once.
 */
#include "Runtime/renderers/line/LineStripDrawing.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/renderers/base/RendererPropertyBlock.h"

// parameters is a copy, so the fields filled in here stay out of the caller's. False means that no
// chunk was to be had and nothing was drawn.
bool DrawLineStrip(LineParameters parameters, const Vector3f* points, int count, Camera& camera,
                   const ChannelAssigns& channels, const RendererPropertyBlock* properties, MinMaxAABB* bounds)
{
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    const UInt32 vertexCount = static_cast<UInt32>(2 * count);
    if (!vbo.GetChunk(kColoredTexturedVertexChannels, vertexCount, 0, kDrawTriangleStrip, &vertices, &indices))
        return false;
    parameters.outVertices = static_cast<LineVertex*>(vertices);
    parameters.cameraMatrix = camera.GetWorldToCameraMatrix();
    parameters.bounds = bounds;
    BuildLineStrip(parameters, points, count);
    vbo.ReleaseChunk(vertexCount, 0);
    // The vertices are in camera space already; this matrix takes them back to world space, so the
    // camera's view transform then lands them where they were built.
    device.SetWorldMatrix(camera.GetCameraToWorldMatrix());
    if (properties != nullptr)
        device.SetMaterialProperties(properties->GetDeviceData());
    vbo.DrawChunk(channels);
    return true;
}
