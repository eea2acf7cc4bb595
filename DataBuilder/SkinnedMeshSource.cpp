/*
 * Reads the skinning keys of a mesh entry into local buffers, checks them against each other and
 * the mesh's vertex count, and changes the mesh only after the last check has passed. ReadRows and
 * ReadBlendShapes fill the buffers, and FillSkinFromSource stops at the first fault that they or
 * its own checks find. The bind poses set the bone count, so they are read before the names and
 * weights that must agree with them.
 */
#include "DataBuilder/SkinnedMeshSource.h"

#include "DataBuilder/SourceNumbers.h"
#include "Runtime/objects/streaming/Crc32.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <cmath>
#include <vector>

using nlohmann::json;

namespace
{
const char* const kSkinKeys[] = {"bindposes", "boneNames", "boneWeights", "blendShapes"};

UInt32 FullCrc32(const std::string& text)
{
    return Crc32End(Crc32Update(Crc32Begin(), text.data(), text.size()));
}

/// An array of arrays of `width` numbers in float range.
bool ReadRows(const json& entry, const char* key, size_t width, std::vector<std::vector<float>>& out,
              std::string& error)
{
    const json::const_iterator found = entry.find(key);
    // A missing key is no fault: out stays empty, which FillSkinFromSource takes as no such data.
    if (found == entry.end())
        return true;
    bool good = found->is_array();
    for (size_t i = 0; good && i < found->size(); ++i)
    {
        const json& row = (*found)[i];
        // The loop stops at the first bad row, which may leave a short row in out; the caller then
        // returns, so such a row is never used.
        good = row.is_array() && row.size() == width;
        std::vector<float>& values = out.emplace_back();
        for (size_t k = 0; good && k < width; ++k)
        {
            good = IsFloatNumber(row[k]);
            if (good)
                values.push_back(row[k].get<float>());
        }
    }
    if (!good)
        error = "mesh: \"" + std::string(key) + "\" holds arrays of " + std::to_string(width) + " numbers in float range";
    return good;
}

// Flattens the nested source into shared arrays: a channel points to a run of frames in
// out.shapes, and a frame to a run of vertices in out.vertices. On a fault out may hold the parts
// read so far, so the caller has to drop it.
bool ReadBlendShapes(const json& entry, size_t vertexCount, BlendShapeData& out, std::string& error)
{
    const json::const_iterator found = entry.find("blendShapes");
    if (found == entry.end())
        return true;
    if (!found->is_array())
    {
        error = "mesh: \"blendShapes\" must be an array of channels";
        return false;
    }
    for (const json& channel : *found)
    {
        if (!channel.is_object() || !channel.contains("name") || !channel["name"].is_string() ||
            !channel.contains("frames") || !channel["frames"].is_array() || channel["frames"].empty())
        {
            error = "mesh: a blend-shape channel has a \"name\" and a non-empty array of \"frames\"";
            return false;
        }
        MeshBlendShapeChannel record;
        record.name = channel["name"].get<std::string>();
        record.nameHash = FullCrc32(record.name);
        // Taken before this channel's frames are appended, so it is the index of its first one:
        // after a channel of 2 frames, the next starts at frameIndex 2.
        record.frameIndex = static_cast<int>(out.shapes.size());
        record.frameCount = static_cast<int>(channel["frames"].size());
        // Below every finite weight, so a first frame may have any weight, a negative one
        // included.
        float previous = -INFINITY;
        for (const json& frame : channel["frames"])
        {
            // Weights are compared as floats, so two that differ only as doubles count as equal
            // and are refused.
            if (!frame.is_object() || !frame.contains("weight") || !IsFloatNumber(frame["weight"]) ||
                frame["weight"].get<float>() <= previous || !frame.contains("vertices") ||
                !frame["vertices"].is_array())
            {
                error = "mesh: blend shape \"" + record.name +
                        "\": each frame has a \"weight\" above the one before and an array of \"vertices\"";
                return false;
            }
            previous = frame["weight"].get<float>();
            const json& vertices = frame["vertices"];
            const json* normals = frame.contains("normals") ? &frame["normals"] : nullptr;
            if (normals != nullptr && (!normals->is_array() || normals->size() != vertices.size()))
            {
                error = "mesh: blend shape \"" + record.name + "\": \"normals\" has one entry per listed vertex";
                return false;
            }
            MeshBlendShape shape;
            // Offset into the array all frames share: if earlier frames listed 5 vertices in
            // total, this one begins at 5. A frame may list none and then has vertexCount 0.
            shape.firstVertex = static_cast<UInt32>(out.vertices.size());
            shape.vertexCount = static_cast<UInt32>(vertices.size());
            shape.hasNormals = normals != nullptr;
            for (size_t v = 0; v < vertices.size(); ++v)
            {
                const json& delta = vertices[v];
                // The sign is tested before the cast to unsigned, where -1 would turn into a huge
                // number. The bound keeps each index inside the mesh: with 4 vertices, 0 to 3
                // pass.
                bool good = delta.is_array() && delta.size() == 4 && delta[0].is_number_integer() &&
                            delta[0].get<SInt64>() >= 0 && static_cast<UInt64>(delta[0].get<SInt64>()) < vertexCount;
                for (size_t k = 1; good && k < 4; ++k)
                    good = IsFloatNumber(delta[k]);
                const json* normal = normals != nullptr ? &(*normals)[v] : nullptr;
                if (good && normal != nullptr)
                    good = normal->is_array() && normal->size() == 3 && IsFloatNumber((*normal)[0]) &&
                           IsFloatNumber((*normal)[1]) && IsFloatNumber((*normal)[2]);
                if (!good)
                {
                    error = "mesh: blend shape \"" + record.name + "\": a vertex is [index, dx, dy, dz] with the "
                            "index one of the " + std::to_string(vertexCount) + " vertices";
                    return false;
                }
                BlendShapeVertex moved;
                moved.index = static_cast<UInt32>(delta[0].get<SInt64>());
                moved.vertex = Vector3f(delta[1].get<float>(), delta[2].get<float>(), delta[3].get<float>());
                if (normal != nullptr)
                    moved.normal = Vector3f((*normal)[0].get<float>(), (*normal)[1].get<float>(),
                                            (*normal)[2].get<float>());
                out.vertices.push_back(moved);
            }
            out.shapes.push_back(shape);
            // Pushed together with the shape, so a frame's weight and its shape have the same
            // index.
            out.fullWeights.push_back(frame["weight"].get<float>());
        }
        out.channels.push_back(record);
    }
    return true;
}
} // namespace

bool IsSkinSourceKey(const std::string& key)
{
    for (const char* name : kSkinKeys)
    {
        if (key == name)
            return true;
    }
    return false;
}

bool FillSkinFromSource(Mesh& mesh, const json& entry, std::string& error)
{
    const size_t vertexCount = mesh.GetVertexCount();
    std::vector<std::vector<float>> poses, weights;
    if (!ReadRows(entry, "bindposes", 16, poses, error) || !ReadRows(entry, "boneWeights", 8, weights, error))
        return false;
    std::vector<UInt32> nameHashes;
    if (const json::const_iterator names = entry.find("boneNames"); names != entry.end())
    {
        // Without bind poses only an empty list of names passes. Without the key the hashes stay
        // empty, whatever the number of poses.
        bool good = names->is_array() && names->size() == poses.size();
        for (size_t i = 0; good && i < names->size(); ++i)
        {
            good = (*names)[i].is_string();
            if (good)
                nameHashes.push_back(FullCrc32((*names)[i].get<std::string>()));
        }
        if (!good)
        {
            error = "mesh: \"boneNames\" holds one name per bind pose";
            return false;
        }
    }
    if (!weights.empty() && weights.size() != vertexCount)
    {
        error = "mesh: \"boneWeights\" has " + std::to_string(weights.size()) + " entries for " +
                std::to_string(vertexCount) + " vertices";
        return false;
    }
    std::vector<BoneInfluence> influences;
    for (const std::vector<float>& row : weights)
    {
        BoneInfluence influence;
        for (int k = 0; k < 4; ++k)
        {
            // A row holds the four weights first and the four bone indices after them, so [0.75,
            // 0.25, 0, 0, 2, 1, 0, 0] binds a vertex to bone 2 by 0.75 and to bone 1 by 0.25.
            const float bone = row[static_cast<size_t>(4 + k)];
            // All four indices are checked, even where the weight is 0: an unused place still
            // needs an existing bone such as 0. Weights without bind poses are therefore refused.
            if (bone < 0.0f || bone != std::floor(bone) || static_cast<size_t>(bone) >= poses.size())
            {
                error = "mesh: \"boneWeights\" names bone " + std::to_string(bone) + ", not one of the " +
                        std::to_string(poses.size()) + " bind poses";
                return false;
            }
            influence.weight[k] = row[static_cast<size_t>(k)];
            influence.boneIndex[k] = static_cast<std::int32_t>(bone);
        }
        influences.push_back(influence);
    }
    BlendShapeData shapes;
    if (!ReadBlendShapes(entry, vertexCount, shapes, error))
        return false;

    std::vector<Matrix4x4f> matrices;
    for (const std::vector<float>& row : poses)
    {
        Matrix4x4f m;
        for (int i = 0; i < 16; ++i)
            m.GetPtr()[i] = row[static_cast<size_t>(i)];
        matrices.push_back(m);
    }
    // The first change to the mesh; a check that can fail belongs above this line, or a refused
    // entry would leave the mesh half changed. For a missing "boneNames" or "blendShapes" the two
    // assignments below store empty data over what the mesh held.
    mesh.SetBindposes(matrices.data(), static_cast<UInt32>(matrices.size()));
    mesh.GetBoneNameHashes().assign(nameHashes.begin(), nameHashes.end());
    mesh.GetBlendShapeData() = shapes;
    // Weights relayout the vertices into the skinned streams; shapes alone need the same.
    if (!influences.empty())
        mesh.SetBoneWeights(influences.data(), static_cast<UInt32>(influences.size()));
    else if (!shapes.channels.empty())
        mesh.RefreshVertexLayout();
    return true;
}
