#pragma once
// Several meshes, each placed by a matrix, combined into one: for scripts'
// Mesh.CombineMeshes and for static batching, which combines the vertices of
// many static renderers once and gives each its own submesh.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/renderers/mesh/VertexData.h"

#include <vector>

class Mesh;

struct CombineInstance
{
    Mesh* mesh = nullptr;
    int subMeshIndex = 0;
    Matrix4x4f transform = Matrix4x4f::identity;
    /// Scale u, scale v, offset u, offset v.
    Vector4f lightmapTilingOffset = Vector4f(1, 1, 0, 0);
    /// The instance's first vertex in vertices combined earlier.
    int vertexOffset = 0;
};

/// The script operation: checks every input, then vertices, indices, bounds.
void CombineMeshes(const std::vector<CombineInstance>& instances, Mesh& target, bool mergeSubMeshes, bool useMatrices);
/// Rebuilds the target's vertices from the valid instances. False (reported,
/// target unchanged) when they hold more vertices than 16-bit indices reach.
bool CombineVertices(const std::vector<CombineInstance>& instances, const char* name, Mesh& target, bool useMatrices);
void CombineIndices(const std::vector<CombineInstance>& instances, Mesh& target, bool mergeSubMeshes,
                    bool useVertexOffsets);
/// One instance's triangles with its base vertex added, winding turned when
/// its matrix mirrors; the number of indices appended.
int AppendInstanceTriangles(std::vector<UInt32>& out, const CombineInstance& instance, bool useVertexOffsets,
                            int& runningVertexOffset);
/// Static batching: a new mesh of the instances' vertices; null when they do not fit one mesh.
Mesh* InternalCombineVertices(const std::vector<CombineInstance>& instances, const char* name);
void InternalCombineIndices(const std::vector<CombineInstance>& instances, Mesh& target);

/// Area-weighted vertex normals of a triangle list, normalised (zero stays zero).
void AccumulateVertexNormals(StrideIterator<Vector3f> positions, const UInt32* triangles, int vertexCount,
                             int triangleCount, StrideIterator<Vector3f> normals);
