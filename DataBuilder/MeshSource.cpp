/*
 * Parses a JSON description of a mesh and stores the geometry in a Mesh through that mesh's
 * setters. ReadGeometry checks the geometry of the entry into local arrays and stops at the first
 * error; the setters run only once it has succeeded. The readers of single channels share one
 * convention: an absent key leaves an empty array and counts as success, while a malformed one
 * returns false with error set. Vertices are read before submeshes because each index is checked
 * against the vertex count. Skin data goes in last, onto a mesh that already has its vertices and
 * indices.
 */
#include "DataBuilder/MeshSource.h"

#include "DataBuilder/SourceNumbers.h"
#include "DataBuilder/BuiltinMeshes.h"
#include "DataBuilder/SkinnedMeshSource.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace
{
// The channel keys, by the words scripts know them by.
const char* const kKeys[] = {"builtin", "vertices", "normals", "tangents", "uv", "uv2", "colors32", "submeshes"};

std::string FormatKeyError(const char* key, const char* expected)
{
    return "mesh: \"" + std::string(key) + "\" must be " + expected;
}

/// Reads an array of arrays of `width` numbers in float range into `out` (T of width floats).
template <class T>
bool ReadVectors(const json& entry, const char* key, size_t width, std::vector<T>& out, std::string& error)
{
    // Clearing first makes an absent key and an empty array look the same to the caller: no
    // entries for this channel.
    out.clear();
    const json::const_iterator found = entry.find(key);
    if (found == entry.end())
        return true;
    if (!found->is_array())
    {
        error = FormatKeyError(key, "an array");
        return false;
    }
    for (const json& element : *found)
    {
        if (!element.is_array() || element.size() != width)
        {
            error = "mesh: \"" + std::string(key) + "\" holds arrays of " + std::to_string(width) + " numbers";
            return false;
        }
        T value;
        // The components are written through a float pointer, so T must hold at least width floats
        // in a row, without padding; Vector2f, for example, goes with a width of 2. A greater
        // width would write past the end of value.
        float* components = reinterpret_cast<float*>(&value);
        for (size_t k = 0; k < width; ++k)
        {
            // The range is checked before the conversion, because a double beyond the range of
            // float has no defined float value; 1e39 is one such number.
            if (!IsFloatNumber(element[k]))
            {
                error = "mesh: \"" + std::string(key) + "\" holds arrays of " + std::to_string(width) +
                        " numbers in float range";
                return false;
            }
            components[k] = element[k].get<float>();
        }
        out.push_back(value);
    }
    return true;
}

// Packs each colour with red in the lowest byte and alpha in the highest: [255, 128, 0, 255]
// becomes 0xFF0080FF. One flag runs through both loops, so the first bad value ends them and a
// single message covers the different mistakes.
bool ReadColors(const json& entry, std::vector<UInt32>& out, std::string& error)
{
    out.clear();
    const json::const_iterator found = entry.find("colors32");
    if (found == entry.end())
        return true;
    bool good = found->is_array();
    for (size_t i = 0; good && i < found->size(); ++i)
    {
        const json& rgba = (*found)[i];
        good = rgba.is_array() && rgba.size() == 4;
        UInt32 packed = 0;
        for (size_t k = 0; good && k < 4; ++k)
        {
            // The integer test comes first, so get is never asked to convert a string or a
            // fraction. A value written as 1.0 is refused too, since JSON reads it as a
            // floating-point number.
            good = rgba[k].is_number_integer() && rgba[k].get<SInt64>() >= 0 && rgba[k].get<SInt64>() <= 255;
            if (good)
                packed |= static_cast<UInt32>(rgba[k].get<SInt64>()) << (8 * k);
        }
        // A colour that failed is appended as well; the array is of no use once the result is
        // false.
        out.push_back(packed);
    }
    if (!good)
        error = "mesh: \"colors32\" holds arrays of 4 bytes (r, g, b, a; 0 to 255)";
    return good;
}

// Reads one index list for each submesh. vertexCount must be the final count of the mesh, as it
// bounds the indices. An absent key gives no submeshes, and an empty inner list gives a submesh
// without triangles.
bool ReadSubMeshes(const json& entry, size_t vertexCount, std::vector<std::vector<UInt32>>& out, std::string& error)
{
    out.clear();
    const json::const_iterator found = entry.find("submeshes");
    if (found == entry.end())
        return true;
    if (!found->is_array())
    {
        error = FormatKeyError("submeshes", "an array of triangle lists");
        return false;
    }
    for (size_t s = 0; s < found->size(); ++s)
    {
        const json& list = (*found)[s];
        // Triangles are stored flat: [0, 1, 2, 2, 3, 0] has length 6 and makes two of them, while
        // a length of 5 would leave one unfinished.
        if (!list.is_array() || list.size() % 3 != 0)
        {
            error = "mesh: submesh " + std::to_string(s) + " must be a list of vertex indices, three a triangle";
            return false;
        }
        std::vector<UInt32>& indices = out.emplace_back();
        for (const json& index : list)
        {
            // Negative values are refused before the cast to unsigned, which would turn them into
            // huge ones. With 4 vertices the greatest index accepted is 3; with none, no index is.
            if (!index.is_number_integer() || index.get<SInt64>() < 0 ||
                static_cast<UInt64>(index.get<SInt64>()) >= vertexCount)
            {
                error = "mesh: submesh " + std::to_string(s) + " names " + index.dump() + ", not one of the " +
                        std::to_string(vertexCount) + " vertices";
                return false;
            }
            indices.push_back(static_cast<UInt32>(index.get<SInt64>()));
        }
    }
    return true;
}

bool ReadGeometry(const json& entry, MeshGeometry& geometry, std::vector<UInt32>& colors,
                  std::vector<std::vector<UInt32>>& submeshes, std::vector<Vector2f>& uv2, std::string& error)
{
    // Unknown keys are refused before anything is read, so a misspelt channel is an error and not
    // a channel silently left out. The skin keys pass here although FillSkinFromSource reads them
    // later.
    for (json::const_iterator key = entry.begin(); key != entry.end(); ++key)
    {
        bool known = false;
        for (const char* name : kKeys)
            known = known || key.key() == name;
        known = known || IsSkinSourceKey(key.key());
        if (!known)
        {
            error = "mesh: unknown key \"" + key.key() +
                    "\" (expected \"builtin\", or \"vertices\" with \"normals\", \"tangents\", \"uv\", \"uv2\", "
                    "\"colors32\", \"submeshes\", \"bindposes\", \"boneNames\", \"boneWeights\" and "
                    "\"blendShapes\")";
            return false;
        }
    }
    const json::const_iterator builtin = entry.find("builtin");
    if (builtin != entry.end())
    {
        // A size of 1 means that "builtin" is the only key, so no given channel can be ignored in
        // favour of the made geometry.
        if (entry.size() != 1)
        {
            error = "mesh: \"builtin\" stands alone; a built-in mesh has its channels made in code";
            return false;
        }
        if (!builtin->is_string() || !MakeBuiltinMeshGeometry(builtin->get<std::string>(), geometry))
        {
            std::string names;
            for (const std::string& name : BuiltinMeshNames())
                names += (names.empty() ? "\"" : ", \"") + name + "\"";
            error = "mesh: \"builtin\" must be one of " + names;
            return false;
        }
        // The triangles become submesh 0, because FillMeshFromSource takes its indices from
        // submeshes and not from geometry.triangles.
        submeshes.push_back(geometry.triangles);
        return true;
    }
    if (!ReadVectors(entry, "vertices", 3, geometry.vertices, error) ||
        !ReadVectors(entry, "normals", 3, geometry.normals, error) ||
        !ReadVectors(entry, "tangents", 4, geometry.tangents, error) ||
        !ReadVectors(entry, "uv", 2, geometry.uv, error) || !ReadVectors(entry, "uv2", 2, uv2, error) ||
        !ReadColors(entry, colors, error))
        return false;
    const size_t count = geometry.vertices.size();
    // The indices are held as 32 bits here, so the reach of 16-bit ones is enforced through the
    // vertex count.
    if (count > kMaxMeshVertexCount)
    {
        error = "mesh: " + std::to_string(count) + " vertices, more than the " + std::to_string(kMaxMeshVertexCount) +
                " 16-bit indices reach";
        return false;
    }
    const std::pair<const char*, size_t> sizes[] = {{"normals", geometry.normals.size()},
                                                    {"tangents", geometry.tangents.size()},
                                                    {"uv", geometry.uv.size()},
                                                    {"uv2", uv2.size()},
                                                    {"colors32", colors.size()}};
    for (const auto& [key, size] : sizes)
    {
        // Zero entries stand for a channel left out. Any other length must match: 3 normals for 4
        // vertices fail. FillMeshFromSource relies on this, since it passes the vertex count along
        // with every channel's array.
        if (size != 0 && size != count)
        {
            error = "mesh: \"" + std::string(key) + "\" has " + std::to_string(size) + " entries for " +
                    std::to_string(count) + " vertices";
            return false;
        }
    }
    return ReadSubMeshes(entry, count, submeshes, error);
}
} // namespace

bool FillMeshFromSource(Mesh& mesh, const json& entry, std::string& error)
{
    MeshGeometry geometry;
    std::vector<UInt32> colors;
    std::vector<Vector2f> uv2;
    std::vector<std::vector<UInt32>> submeshes;
    // Emptied before the entry is read, so a refused entry leaves no geometry of an earlier fill
    // behind.
    mesh.Clear(false);
    if (!ReadGeometry(entry, geometry, colors, submeshes, uv2, error))
        return false;

    // The setters leave stream-compressed meshes alone; the setting only
    // matters once the mesh is stored.
    const UInt8 streamCompression = mesh.GetStreamCompression();
    mesh.SetStreamCompression(0);
    const UInt32 count = static_cast<UInt32>(geometry.vertices.size());
    // The chain ends at the first refusal, and the vertices go first because the other channels
    // describe them. Empty channels are passed over, not set with a null array.
    bool good = mesh.SetVertices(geometry.vertices.data(), count) &&
                (geometry.normals.empty() || mesh.SetNormals(geometry.normals.data(), count)) &&
                (geometry.tangents.empty() || mesh.SetTangents(geometry.tangents.data(), count)) &&
                (geometry.uv.empty() || mesh.SetUV(0, geometry.uv.data(), count)) &&
                (uv2.empty() || mesh.SetUV(1, uv2.data(), count)) &&
                (colors.empty() || mesh.SetColors32(colors.data(), count));
    // The count is set before the indices, so slot s exists when its list arrives. Geometry
    // without submeshes still gets one slot.
    mesh.SetSubMeshCount(static_cast<UInt32>(std::max<size_t>(submeshes.size(), 1)));
    for (size_t s = 0; good && s < submeshes.size(); ++s)
        good = mesh.SetIndices(submeshes[s].data(), static_cast<UInt32>(submeshes[s].size()), static_cast<UInt32>(s),
                               kPrimitiveTopologyTriangles, kSetIndicesMarkCollisionDirty);
    // The skin reader sets an error of its own; returning here keeps the general message below
    // from replacing it.
    if (good && !FillSkinFromSource(mesh, entry, error))
    {
        mesh.Clear(false);
        return false;
    }
    mesh.RecalculateBounds();
    mesh.SetStreamCompression(streamCompression);
    if (!good)
    {
        // The checks above leave the setters nothing to refuse; should one still, say so.
        error = "mesh: the mesh refused its geometry (see the messages before)";
        mesh.Clear(false);
    }
    return good;
}
