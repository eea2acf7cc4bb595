#pragma once
// A mesh stored quantised: positions, texture coordinates, normals and
// tangents as packed floats, indices, colours, weights and signs as packed
// integers. Bind poses, blend shapes, submeshes and bounds stay raw.

#include "Runtime/objects/serialize/TransferBase.h"
#include "Runtime/renderers/mesh/PackedBitVector.h"

class Mesh;

struct CompressedMesh
{
    PackedFloatVector m_Vertices;
    PackedFloatVector m_UV;
    PackedFloatVector m_BindPoses;
    PackedFloatVector m_Normals;
    PackedFloatVector m_Tangents;
    PackedIntVector m_Weights;
    PackedIntVector m_NormalSigns;
    PackedIntVector m_TangentSigns;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    PackedIntVector m_Colors;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Vertices);
        TRANSFER(m_UV);
        TRANSFER(m_BindPoses);
        TRANSFER(m_Normals);
        TRANSFER(m_Tangents);
        TRANSFER(m_Weights);
        TRANSFER(m_NormalSigns);
        TRANSFER(m_TangentSigns);
        TRANSFER(m_BoneIndices);
        TRANSFER(m_Triangles);
        TRANSFER(m_Colors);
    }
};

/// The highest compression level; levels above it have no bit table.
constexpr int kMaxMeshCompression = 3;

/// level 1, 2, 3: low, medium, high; a level above 3 is taken as 3.
void CompressMesh(CompressedMesh& compressed, Mesh& mesh, int level);
/// A level read from a file: one above kMaxMeshCompression is reported and
/// taken as kMaxMeshCompression, the nearest the format has.
UInt8 LoadedMeshCompression(const Mesh& mesh, UInt8 level);
/// Rebuilds the mesh's indices, vertices and skin. False (reported, the mesh
/// left without vertices) when the vectors disagree with each other.
bool DecompressMesh(const CompressedMesh& compressed, Mesh& mesh);
