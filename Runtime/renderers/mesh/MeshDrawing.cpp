/*
 * Draws meshes and vertex-buffer-less geometry at once on the current device. The mesh calls
 * funnel down: the pose and matrix forms end in DrawMeshNow, which swaps the device's view and
 * world matrices, draws through DrawMeshRaw and puts both back. DrawMeshRaw gets the mesh's shared
 * buffer for the channels wanted, and DrawSubMesh turns a submesh into an indexed draw. The one
 * piece of state kept here is the camera query, which DrawMeshNow asks on each call.
 */
#include "Runtime/renderers/mesh/MeshDrawing.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/buffers/VBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/renderers/mesh/Mesh.h"

namespace
{
CurrentCameraViewQuery g_CameraView = nullptr;
} // namespace

void SetCurrentCameraViewQuery(CurrentCameraViewQuery query)
{
    g_CameraView = query;
}

void DrawSubMesh(VBO& vbo, const Mesh& mesh, const ChannelAssigns& channels, int subMeshIndex)
{
    const int count = mesh.GetSubMeshCount();
    if (count == 0)
        return;
    // With 3 submeshes, index 5 draws submesh 2 and index -4 draws submesh 0.
    const int index = subMeshIndex < 0 ? 0 : (subMeshIndex >= count ? count - 1 : subMeshIndex);
    const SubMesh& subMesh = mesh.GetSubMesh(index);
    vbo.DrawIndexed(channels, subMesh.firstByte, subMesh.indexCount, subMesh.topology, subMesh.firstVertex,
                    subMesh.vertexCount);
}

void DrawMeshRaw(const ChannelAssigns& channels, Mesh& mesh, int subMeshIndex)
{
    if (VBO* vbo = mesh.GetSharedVBO(channels.GetSourceMap()))
        DrawSubMesh(*vbo, mesh, channels, subMeshIndex);
}

void DrawMeshNow(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex,
                 int transformType)
{
    GfxDevice& device = GetGfxDevice();
    // Copies, not references: the calls below overwrite the device's own matrices before these are
    // put back.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    Matrix4x4f worldToCamera;
    // Without a query, or when it returns false, the view already set on the device stays in use.
    if (g_CameraView != nullptr && g_CameraView(worldToCamera))
        device.SetViewMatrix(worldToCamera);
    device.SetWorldMatrixAndType(matrix, transformType);
    // -1 has to be caught here, since DrawSubMesh would clamp it to 0 and draw the first submesh
    // alone.
    if (subMeshIndex == -1)
    {
        for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
            DrawMeshRaw(channels, mesh, i);
    }
    else
        DrawMeshRaw(channels, mesh, subMeshIndex);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

void DrawMeshNowTR(const ChannelAssigns& channels, Mesh& mesh, const Vector3f& position, const Quaternionf& rotation,
                   int subMeshIndex)
{
    Matrix4x4f matrix;
    QuaternionToMatrix4x4(rotation, matrix);
    matrix.SetPosition(position);
    DrawMeshNow(channels, mesh, matrix, subMeshIndex, 0);
}

void DrawMeshNowMatrix(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex)
{
    DrawMeshNow(channels, mesh, matrix, subMeshIndex, 1);
}

void DrawProcedural(int topology, int vertexCount, int instanceCount)
{
    if (instanceCount >= 2 && !GetGraphicsCaps().hasInstancing)
    {
        ErrorString("Can't do instanced Graphics.DrawProcedural");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.DrawNullGeometry(topology, vertexCount, instanceCount);
    // Widened before multiplying: 100000 vertices times 50000 instances is 5000000000, more than
    // 32 bits hold.
    const int64_t count = static_cast<int64_t>(vertexCount) * instanceCount;
    device.GetFrameStats().AddDrawCall(count, count);
}

void DrawProceduralIndirect(int topology, int deviceBuffer, int argumentOffset)
{
    // No device of this family draws from GPU-written arguments.
    const bool hasIndirectDraws = false;
    if (!GetGraphicsCaps().hasInstancing || !hasIndirectDraws)
    {
        ErrorString("Can't do indirect Graphics.DrawProcedural");
        return;
    }
    if (deviceBuffer == 0)
    {
        ErrorString("Graphics.DrawProcedural with invalid buffer");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.DrawNullGeometryIndirect(topology, deviceBuffer, argumentOffset);
    device.GetFrameStats().AddDrawCall(1, 1);
}
