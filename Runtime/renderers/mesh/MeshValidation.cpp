// What a loaded mesh must hold before anything reads through its records:
// meshes come from bundles, so every range is checked against its array.

#include "Runtime/renderers/mesh/Mesh.h"

#include "Runtime/core/utilities/LogReport.h"

#include <string>

namespace
{
// Returns a description of the first fault found, or an empty string. The order matters: the
// vertex and index totals are settled first, because the later checks measure submeshes, skin and
// blend shapes against them.
std::string FindFault(const Mesh& mesh)
{
    const UInt32 vertexCount = mesh.GetVertexCount();
    const size_t indexBytes = mesh.GetIndexBuffer().size();
    if (vertexCount > kMaxMeshVertexCount)
        return FormatString("%u vertices, more than 16-bit indices reach", vertexCount);
    if (indexBytes % 2 != 0)
        return "an index buffer of an odd byte count";
    // Reading the bytes as 16-bit indices relies on the even byte count checked above.
    const UInt16* indices = reinterpret_cast<const UInt16*>(mesh.GetIndexBuffer().data());
    for (int s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        const SubMesh& submesh = mesh.GetSubMesh(s);
        if (submesh.topology < kPrimitiveTopologyTriangles || submesh.topology > kPrimitiveTopologyPoints)
            return FormatString("submesh %d has topology %d", s, submesh.topology);
        // Summed in 64 bits: firstByte 0xFFFFFFFE with 2 indices ends at 4294967298, where 32 bits
        // would wrap to 2 and pass.
        const UInt64 end = static_cast<UInt64>(submesh.firstByte) + 2ull * submesh.indexCount;
        // An empty submesh may carry any offset, since none of its indices are read. Otherwise the
        // offset must be even, or firstByte / 2 below would round down to a different index.
        if (submesh.indexCount > 0 && (submesh.firstByte % 2 != 0 || end > indexBytes))
            return FormatString("submesh %d's indices (bytes %u..%llu) lie outside the %zu-byte index buffer", s,
                                submesh.firstByte, static_cast<unsigned long long>(end), indexBytes);
        if (static_cast<UInt64>(submesh.firstVertex) + submesh.vertexCount > vertexCount)
            return FormatString("submesh %d's vertices %u..+%u lie outside the %u vertices", s, submesh.firstVertex,
                                submesh.vertexCount, vertexCount);
        for (UInt32 i = 0; i < submesh.indexCount; ++i)
        {
            // Tested against the whole mesh's vertex count, not against the submesh's own
            // firstVertex and vertexCount range.
            if (indices[submesh.firstByte / 2 + i] >= vertexCount)
                return FormatString("submesh %d's index %u names vertex %u of %u", s, i,
                                    indices[submesh.firstByte / 2 + i], vertexCount);
        }
    }
    const dynamic_array<BoneInfluence>& skin = mesh.GetSkin();
    // Skin is optional, but when present it holds exactly one entry per vertex.
    if (!skin.empty() && skin.size() != vertexCount)
        return FormatString("%zu bone weights for %u vertices", skin.size(), vertexCount);
    const size_t bones = mesh.GetBindPoses().size();
    for (size_t v = 0; v < skin.size(); ++v)
    {
        for (int bone : skin[v].boneIndex)
        {
            // Without bind poses there is no upper limit to test against, so only negative bones
            // are refused.
            if (bone < 0 || (bones > 0 && static_cast<size_t>(bone) >= bones))
                return FormatString("vertex %zu names bone %d of %zu", v, bone, bones);
        }
    }
    const BlendShapeData& shapes = mesh.GetBlendShapeData();
    for (size_t i = 0; i < shapes.vertices.size(); ++i)
    {
        if (shapes.vertices[i].index >= vertexCount)
            return FormatString("blend shape vertex %zu names vertex %u of %u", i, shapes.vertices[i].index,
                                vertexCount);
    }
    for (size_t i = 0; i < shapes.shapes.size(); ++i)
    {
        const MeshBlendShape& shape = shapes.shapes[i];
        if (static_cast<UInt64>(shape.firstVertex) + shape.vertexCount > shapes.vertices.size())
            return FormatString("blend shape %zu's vertices lie outside the %zu shape vertices", i,
                                shapes.vertices.size());
    }
    for (size_t i = 0; i < shapes.channels.size(); ++i)
    {
        const MeshBlendShapeChannel& channel = shapes.channels[i];
        // Widened before adding so that two large ints cannot overflow. The end is then held
        // against both shapes and fullWeights, so a frame number inside the channel is valid in
        // either array.
        const SInt64 end = static_cast<SInt64>(channel.frameIndex) + channel.frameCount;
        if (channel.frameIndex < 0 || channel.frameCount < 0 || end > static_cast<SInt64>(shapes.shapes.size()) ||
            end > static_cast<SInt64>(shapes.fullWeights.size()))
            return FormatString("blend shape channel '%s' has frames %d..+%d of %zu", channel.name.c_str(),
                                channel.frameIndex, channel.frameCount, shapes.shapes.size());
    }
    return std::string();
}
} // namespace

// Runs FindFault over the mesh's own records. On a fault it logs the reason, empties the mesh and
// returns false, so the damaged ranges are gone before the caller goes on.
bool Mesh::ValidateLoadedData()
{
    const std::string fault = FindFault(*this);
    if (fault.empty())
        return true;
    ErrorStringObject(FormatString("Mesh '%s' is damaged: %s; it is loaded without vertices and indices", GetName(),
                                   fault.c_str()),
                      GetInstanceID());
    DropAllData();
    return false;
}

void Mesh::DropAllData()
{
    VertexData empty;
    m_VertexData.Swap(empty);
    m_IndexBuffer.clear();
    // One default submesh stays: triangles with 0 indices and 0 vertices, which FindFault accepts
    // against empty buffers.
    m_SubMeshes.assign(1, SubMesh());
    m_Skin.clear();
    m_Shapes.Clear();
    ClearSkinCaches();
}
