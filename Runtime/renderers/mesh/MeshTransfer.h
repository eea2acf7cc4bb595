#pragma once
// The mesh's stored fields, in file order. With compression the raw index
// buffer, skin and vertex data are stored empty and the compressed vectors
// carry them; a copy between objects always takes the raw fields, so a copy
// is exact.

#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/mesh/MeshCompression.h"

template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(8);
    TRANSFER(m_SubMeshes);
    TRANSFER(m_Shapes);
    TRANSFER(m_BindPose);
    TRANSFER(m_BoneNameHashes);
    TRANSFER(m_RootBoneNameHash);
    TRANSFER(m_MeshCompression);
    if constexpr (TransferFunction::IsReading())
        m_MeshCompression = LoadedMeshCompression(*this, m_MeshCompression);
    TRANSFER(m_StreamCompression);
    TRANSFER(m_IsReadable);
    TRANSFER(m_KeepVertices);
    TRANSFER(m_KeepIndices);
    transfer.Align();

    const bool raw = m_MeshCompression == 0 ||
                     (transfer.GetFlags() & (kTransferIgnoreMeshCompression | kPerformCopyBetweenObjects)) != 0;
    if constexpr (TransferFunction::IsReading() || TransferFunction::IsWriting())
    {
        CompressedMesh compressed;
        if (raw)
        {
            TRANSFER(m_IndexBuffer);
            transfer.Align();
            TRANSFER(m_Skin);
            TRANSFER(m_VertexData);
            transfer.Align();
            transfer.Transfer(compressed, "m_CompressedMesh");
        }
        else
        {
            if constexpr (TransferFunction::IsWriting())
                CompressMesh(compressed, *this, m_MeshCompression);
            dynamic_array<UInt8, 16> indexBuffer(kMemVertexData);
            dynamic_array<BoneInfluence> skin;
            VertexData vertexData;
            transfer.Transfer(indexBuffer, "m_IndexBuffer");
            transfer.Align();
            transfer.Transfer(skin, "m_Skin");
            transfer.Transfer(vertexData, "m_VertexData");
            transfer.Align();
            transfer.Transfer(compressed, "m_CompressedMesh");
        }
        TRANSFER(m_LocalAABB);
        TRANSFER(m_MeshUsageFlags);
        if constexpr (TransferFunction::IsReading())
        {
            if (!raw)
                DecompressMesh(compressed, *this);
            ValidateLoadedData();
            m_VerticesDirty = true;
            m_IndicesDirty = true;
            ClearSkinCaches();
        }
    }
    else
    {
        // The type tree declares the same fields either way; the remap has nothing to visit.
        TRANSFER(m_IndexBuffer);
        transfer.Align();
        TRANSFER(m_Skin);
        TRANSFER(m_VertexData);
        transfer.Align();
        CompressedMesh compressed;
        transfer.Transfer(compressed, "m_CompressedMesh");
        TRANSFER(m_LocalAABB);
        TRANSFER(m_MeshUsageFlags);
    }
}
