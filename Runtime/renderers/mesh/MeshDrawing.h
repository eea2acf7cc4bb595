#pragma once
// Meshes and procedural geometry drawn straight through the device: a
// submesh through the mesh's shared vertex buffer (renderers, the GUI), a
// mesh "now" at a pose or under a matrix (the script API), and procedural
// draws. Main thread.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"

class ChannelAssigns;
class Mesh;
class VBO;

/// The submesh index is clamped to the mesh's last submesh (0 without any).
void DrawSubMesh(VBO& vbo, const Mesh& mesh, const ChannelAssigns& channels, int subMeshIndex);
/// Nothing is drawn when the mesh has no vertex buffer.
void DrawMeshRaw(const ChannelAssigns& channels, Mesh& mesh, int subMeshIndex);
/// Under matrix, seen from the current camera when there is one; -1 draws
/// every submesh. The device's view and world matrices are restored after.
void DrawMeshNow(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex,
                 int transformType);
/// At a position and rotation, without scale.
void DrawMeshNowTR(const ChannelAssigns& channels, Mesh& mesh, const Vector3f& position, const Quaternionf& rotation,
                   int subMeshIndex);
/// Under a matrix of uniform scale.
void DrawMeshNowMatrix(const ChannelAssigns& channels, Mesh& mesh, const Matrix4x4f& matrix, int subMeshIndex);
/// Instanced draws (2 or more) need the device's instancing; the draw counts
/// in the statistics either way.
void DrawProcedural(int topology, int vertexCount, int instanceCount);
/// deviceBuffer is the compute buffer's device handle, 0 when it has none.
void DrawProceduralIndirect(int topology, int deviceBuffer, int argumentOffset);

/// The current camera's world-to-camera matrix; false without a current
/// camera. Filled by the render loop; null (the default) has no camera.
using CurrentCameraViewQuery = bool (*)(Matrix4x4f& worldToCamera);
void SetCurrentCameraViewQuery(CurrentCameraViewQuery query);
