// The source format: every "*.json" of the source folder is one serialized
// file of the Data folder.
//
//   {
//     "file": "sharedassets0.assets",        optional; default: the source's
//                                            name without ".json"; "/" puts
//                                            it in a folder of the Data folder
//     "objects": [
//       { "id": 1, "class": "PreloadData",   path ID (above 0, unique in the
//                                            file) and registered class name
//         "fields": { ... } },               optional; serialized field names
//       ...
//     ]
//   }
//
// Fields go by their serialized names ("m_Name", "m_LocalPosition") and take
// the JSON form of their type: booleans; integers (range-checked against the
// field's type); numbers for float and double; strings; arrays for vectors,
// maps (arrays of {"first", "second"}) and byte blobs; objects keyed by field
// name for structs and math values ({"x", "y", "z", "w"} for a rotation, a
// quaternion). A reference is null, {"id": N} for object N of the same file,
// or {"file": "sharedassets0.assets", "id": N} for one of another source's
// file or of a built-in resource file ("library/velto default resources");
// it must name an object of the class the field holds. A field left out
// keeps the class's default (after Reset), and so does a struct member left
// out; an array given replaces the default one, and its struct elements list
// every field, since there is no default element to fall back on. A game
// object's components are {"first": class ID, "second": reference}.
//
// A Texture2D or a Cubemap may take its pixels from PNG files beside the
// source instead of its "image data" field:
//
//   "image": { "png": "road.png",          a Texture2D's one image, or
//              "faces": ["px.png", ...],   a Cubemap's six (+X, -X, +Y, -Y, +Z, -Z)
//              "format": "RGBA32",         RGBA32, ARGB32, RGB24, Alpha8, RGB565, RGBA4444,
//                                          or ETC_RGB4, ETC2_RGB or ETC2_RGBA8, encoded here
//              "mipmaps": true }           optional; default true (false for ETC)
//   "image": { "builtin": "Soft.psd" }     the built-in spot cookie, made in code
//
// The sizes, format and pixels come from the files; the other fields
// (filtering, anisotropy, colour space) from "fields".
//
// A Mesh may take its geometry from a "mesh" entry instead of its vertex
// data fields:
//
//   "mesh": { "builtin": "New-Sphere.fbx" }  one of the built-in meshes made
//                                            in code (BuiltinMeshes.h), or
//   "mesh": { "vertices": [[x, y, z], ...],  the channels, one entry a vertex;
//             "normals": [[x, y, z], ...],   all but "vertices" optional
//             "tangents": [[x, y, z, w], ...],
//             "uv": [[u, v], ...], "uv2": [[u, v], ...],
//             "colors32": [[r, g, b, a], ...],      bytes
//             "submeshes": [[0, 1, 2, ...], ...] }  a triangle list each
//
// with, for a skinned mesh, "bindposes", "boneNames", "boneWeights" and
// "blendShapes" (SkinnedMeshSource.h).
//
// Compression ("m_MeshCompression", "m_StreamCompression") and the other
// fields come from "fields".
//
// A Sprite may be made over a Texture2D as the player makes sprites, its mesh
// traced from the texture's pixels at build time:
//
//   "sprite": { "texture": {"id": 2},      the Texture2D (any reference form)
//               "rect": {"x": 0, "y": 0, "width": 64, "height": 64},
//                                          optional; default the whole texture
//               "pivot": {"x": 0.5, "y": 0.5},      optional; normalised
//               "pixelsToUnits": 100,      optional
//               "extrude": 0,              optional; 0 to 32 pixels
//               "mesh": "tight",           "tight" (default) or "rect"
//               "border": {"x": 0, "y": 0, "z": 0, "w": 0} }   optional
//
// The sprite's other fields (its name) come from "fields"; the rectangle,
// pivot and render data from the entry.
//
// A Mesh may instead be the combined mesh of a scene's static renderers, made
// as the player's static batching makes one:
//
//   "staticBatch": { "root": {"id": 960} }  the Transform they are drawn
//                                           through; every game object marked
//                                           "static": true whose transform is
//                                           the root or below it, with an
//                                           enabled MeshRenderer and a
//                                           MeshFilter over a readable mesh
//
// The combined renderers keep their materials; their filters show this mesh.
//
// A Shader may take its text from a Tintora file beside the source instead of
// its "m_Script" field; a text that does not parse is refused:
//
//   "tintora": "Shaders/Internal-ErrorShader.shader"
//
// A Font takes its bytes from a Debian font file (FontSource.h):
//
//   "font": { "file": "truetype/liberation2/LiberationSans-Regular.ttf", "family": "Liberation Sans" }
//
// A SubstanceArchive takes its package from a "package" entry, the kit's
// JSON form of one (Host/ProceduralKit/README.md, "Package sources"):
//
//   "package": { "graphs": [ ... ] }
//
// A ProceduralMaterial over one of its graphs and each ProceduralTexture of
// one of the graph's outputs name them; the builder fills the material's
// inputs (unless "fields" gives "m_Inputs"), prototype name and hash, and the
// texture's output UID, from the package its m_SubstancePackage references:
//
//   "procedural": { "graph": "Rock" }          on a ProceduralMaterial
//   "procedural": { "output": "diffuse" }      on a ProceduralTexture (its
//                                              m_SubstanceMaterial's graph)
//
// An AnimationClip may take its curves, events and muscle clip from a "clip"
// entry (AnimationClipSource.h, which describes it); its name and other
// fields come from "fields". An Avatar may take its character from an
// "avatar" entry and an AnimatorController its layers, states and clips from
// a "controller" entry (AnimatorAssetSource.h, which describes both).
//
// A TerrainData may take its heightmap from a "terrain" entry naming a file
// of samples beside the source and the world size (TerrainDataSource.h).
//
// A NavMesh may take its tile set from a "navmesh" entry: the navigation
// bake's description and the sources whose geometry it bakes
// (NavMeshBakeSource.h).
//
// This file checks the shape only; classes, field names, types and the
// targets of references are checked against the engine's classes when the
// objects are made (DataBuilder.cpp).

#include "DataBuilder/DataSource.h"

#include "DataBuilder/BuilderFileRead.h"
#include "DataBuilder/DataBuildReport.h"

#include "Host/Foundation/JSONNestingLimit.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/core/utilities/WordUtility.h"

#include <algorithm>
#include <limits>
#include <set>

using nlohmann::json;

namespace
{
const char kSourceExtension[] = ".json";

std::string DefaultFileName(const std::string& path)
{
    std::string name = GetFileNamePart(path);
    const size_t extension = sizeof(kSourceExtension) - 1;
    if (name.size() > extension && ToLower(name.substr(name.size() - extension)) == kSourceExtension)
        name.resize(name.size() - extension);
    return name;
}

// A name inside the Data folder: plain names joined by single "/" (the
// player looks for "Resources/velto_builtin_extra"), nothing that climbs out.
bool IsDataFolderFileName(const std::string& name)
{
    size_t start = 0;
    while (true)
    {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string::npos)
            return false;
        if (end == name.size())
            break;
        start = end + 1;
    }
    std::string joined;
    return JoinPathSafe("Data", name, joined);
}

void ReportSource(const std::string& path, const std::string& what)
{
    ReportSourceError(path, 0, what);
}

void ReportObject(const DataSourceFile& file, size_t index, const json& entry, const std::string& what)
{
    const int line = file.lines.LineOf("/objects/" + std::to_string(index));
    const json::const_iterator id = entry.is_object() ? entry.find("id") : entry.end();
    if (entry.is_object() && id != entry.end() && id->is_number_integer())
        ReportSourceError(file.sourcePath, line, "object " + id->dump() + ": " + what);
    else
        ReportSourceError(file.sourcePath, line, "object #" + std::to_string(index) + " of \"objects\": " + what);
}
} // namespace

bool ParseDataSourceText(const std::string& path, const std::string& text, DataSourceFile& out)
{
    out = DataSourceFile();
    out.sourcePath = path;

    // The parser keeps the last of repeated keys; a repeated field is a
    // mistake the source should hear about, not a silent override.
    std::vector<std::set<std::string>> openObjects;
    std::string duplicateKey;
    const json::parser_callback_t watchKeys = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start)
            openObjects.emplace_back();
        else if (event == json::parse_event_t::object_end && !openObjects.empty())
            openObjects.pop_back();
        else if (event == json::parse_event_t::key && !openObjects.empty() && duplicateKey.empty() &&
                 !openObjects.back().insert(parsed.get<std::string>()).second)
            duplicateKey = parsed.get<std::string>();
        return true;
    };

    // The fields are copied and walked recursively below.
    if (std::string nesting; !HostFoundation::CheckJSONNesting(text, nesting))
    {
        ReportSource(path, nesting);
        return false;
    }
    json root;
    try
    {
        root = json::parse(text, watchKeys);
    }
    catch (const json::exception& exception)
    {
        ReportSource(path, std::string("not valid JSON: ") + exception.what());
        return false;
    }
    if (!duplicateKey.empty())
    {
        ReportSource(path, "the key \"" + duplicateKey + "\" appears twice in one object");
        return false;
    }
    if (!root.is_object())
    {
        ReportSource(path, "expected a JSON object at the top");
        return false;
    }
    out.lines.Map(text);

    bool ok = true;
    for (json::const_iterator key = root.begin(); key != root.end(); ++key)
    {
        if (key.key() != "file" && key.key() != "objects")
        {
            ReportSource(path, "unknown key \"" + key.key() + "\" at the top (expected \"file\" and \"objects\")");
            ok = false;
        }
    }

    out.fileName = DefaultFileName(path);
    if (const json::const_iterator file = root.find("file"); file != root.end())
    {
        if (!file->is_string())
        {
            ReportSource(path, std::string("\"file\": expected a string, found ") + file->type_name());
            return false;
        }
        out.fileName = file->get<std::string>();
    }
    if (!IsDataFolderFileName(out.fileName))
    {
        ReportSource(path, "\"" + out.fileName + "\" is not a plain file name for the Data folder");
        return false;
    }
    // That folder holds the scripts' assemblies, which a serialized file of the same name would replace.
    if (ToLower(out.fileName.substr(0, out.fileName.find('/'))) == ToLower(MonoManager::kManagedFolder))
    {
        ReportSource(path, "\"" + out.fileName + "\" would be written into the Data folder's \"" +
                               MonoManager::kManagedFolder + "\" folder, which holds the scripts' assemblies");
        return false;
    }

    const json::const_iterator objects = root.find("objects");
    if (objects == root.end() || !objects->is_array())
    {
        ReportSource(path, "expected an array \"objects\"");
        return false;
    }

    std::set<int> ids;
    for (size_t index = 0; index < objects->size(); ++index)
    {
        const json& entry = (*objects)[index];
        if (!entry.is_object())
        {
            ReportObject(out, index, entry, std::string("expected a JSON object, found ") + entry.type_name());
            ok = false;
            continue;
        }
        bool entryOK = true;
        for (json::const_iterator key = entry.begin(); key != entry.end(); ++key)
        {
            if (key.key() != "id" && key.key() != "class" && key.key() != "fields" && key.key() != "image" &&
                key.key() != "mesh" && key.key() != "sprite" && key.key() != "tintora" && key.key() != "package" &&
                key.key() != "procedural" && key.key() != "staticBatch" && key.key() != "static" &&
                key.key() != "audio" && key.key() != "font" && key.key() != "spriteAtlas" && key.key() != "bitmapFont" &&
                key.key() != "spriteBatch" && key.key() != "tileMap" && key.key() != "skeletonData" &&
                key.key() != "bytes" && key.key() != "clip" && key.key() != "avatar" &&
                key.key() != "controller" && key.key() != "terrain" && key.key() != "navmesh")
            {
                ReportObject(out, index, entry,
                             "unknown key \"" + key.key() + "\" (expected \"id\", \"class\", \"fields\", "
                             "\"image\", \"mesh\", \"sprite\", \"tintora\", \"package\", \"procedural\", "
                             "\"staticBatch\", \"static\", \"audio\", \"font\", \"spriteAtlas\", \"bitmapFont\", \"spriteBatch\", "
                             "\"tileMap\", "
                             "\"skeletonData\", \"bytes\", \"clip\", \"avatar\", \"controller\", \"terrain\" "
                             "and \"navmesh\"; "
                             "fields go inside \"fields\")");
                entryOK = false;
            }
        }

        DataSourceObject object;
        object.index = index;
        const json::const_iterator id = entry.find("id");
        if (id == entry.end() || !id->is_number_integer() || id->get<SInt64>() <= 0 ||
            id->get<SInt64>() > std::numeric_limits<SInt32>::max())
        {
            ReportObject(out, index, entry, "\"id\" must be an integer from 1 to 2147483647");
            ok = false;
            continue;
        }
        object.localID = static_cast<int>(id->get<SInt64>());
        if (!ids.insert(object.localID).second)
        {
            ReportObject(out, index, entry, "the id is used by an earlier object of the file");
            entryOK = false;
        }

        const json::const_iterator className = entry.find("class");
        if (className == entry.end() || !className->is_string() || className->get<std::string>().empty())
        {
            ReportObject(out, index, entry, "\"class\" must be a class name");
            entryOK = false;
        }
        else
            object.className = className->get<std::string>();

        // "fields", "image", "mesh", "sprite", "package" and "procedural" are JSON objects when present.
        for (auto [key, member] : {std::pair<const char*, json*>{"fields", &object.fields}, {"image", &object.image},
                                   {"mesh", &object.mesh}, {"sprite", &object.sprite}, {"package", &object.package},
                                   {"procedural", &object.procedural}, {"staticBatch", &object.staticBatch},
                                   {"audio", &object.audio}, {"font", &object.font},
                                   {"spriteAtlas", &object.spriteAtlas}, {"bitmapFont", &object.bitmapFont},
                                   {"spriteBatch", &object.spriteBatch}, {"tileMap", &object.tileMap},
                                   {"skeletonData", &object.skeletonData},
                                   {"clip", &object.clip}, {"avatar", &object.avatar},
                                   {"controller", &object.controller}, {"terrain", &object.terrain},
                                   {"navmesh", &object.navmesh}})
        {
            const json::const_iterator value = entry.find(key);
            if (value == entry.end())
                continue;
            if (!value->is_object())
            {
                ReportObject(out, index, entry,
                             FormatString("\"%s\": expected a JSON object, found %s", key, value->type_name()));
                entryOK = false;
            }
            else
                *member = *value;
        }

        if (const json::const_iterator isStatic = entry.find("static"); isStatic != entry.end())
        {
            if (!isStatic->is_boolean())
            {
                ReportObject(out, index, entry, "\"static\" must be true or false");
                entryOK = false;
            }
            else
                object.isStatic = isStatic->get<bool>();
        }

        if (const json::const_iterator tintora = entry.find("tintora"); tintora != entry.end())
        {
            if (!tintora->is_string() || tintora->get<std::string>().empty())
            {
                ReportObject(out, index, entry, "\"tintora\" must be the path of a shader text");
                entryOK = false;
            }
            else
                object.tintora = tintora->get<std::string>();
        }

        if (const json::const_iterator bytes = entry.find("bytes"); bytes != entry.end())
        {
            if (!bytes->is_string() || bytes->get<std::string>().empty())
            {
                ReportObject(out, index, entry, "\"bytes\" must be the path of a file beside the source");
                entryOK = false;
            }
            else
                object.bytes = bytes->get<std::string>();
        }

        if (entryOK)
            out.objects.push_back(std::move(object));
        ok = ok && entryOK;
    }
    return ok;
}

bool ReadDataSourceFile(const std::string& path, DataSourceFile& out)
{
    std::string text;
    std::string error;
    if (!ReadBuilderFile(path, path, text, error))
    {
        out = DataSourceFile();
        out.sourcePath = path;
        ReportSource(path, "cannot be read: " + error);
        return false;
    }
    return ParseDataSourceText(path, text, out);
}
