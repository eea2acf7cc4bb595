/*
 * Bakes a NavMesh by running an external Python tool and copies two fields of the asset it writes
 * into the caller's JSON. Input and output travel as files in a temporary folder made for this one
 * bake: the description is written there, the tool runs over the scenes, and its asset is parsed
 * back. The folder is cleared away before the result is judged, so a failed bake is cleaned up
 * too.
 */
#include "DataBuilder/NavMeshBakeSource.h"

#include "DataBuilder/ChildProgram.h"

#include "Runtime/core/utilities/PathNameUtility.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

using nlohmann::json;

namespace
{
const char kPython[] = VELTO_PYTHON_PROGRAM;
const char kBakeTool[] = VELTO_SOURCE_ROOT "/tools/navmesh-bake";

bool ScenePaths(const json& entry, const std::string& sourcePath, std::vector<std::string>& paths, std::string& error)
{
    // Without the key the source itself is the one scene; an empty list instead gives the tool no
    // scene argument at all.
    const json::const_iterator scenes = entry.find("scenes");
    if (scenes == entry.end())
    {
        paths.push_back(sourcePath);
        return true;
    }
    if (!scenes->is_array())
    {
        error = "\"navmesh\": \"scenes\" must be a list of source files";
        return false;
    }
    for (const json& scene : *scenes)
    {
        std::string path;
        if (!scene.is_string() || !JoinPathSafe(GetDirectoryPart(sourcePath), scene.get<std::string>(), path))
        {
            error = "\"navmesh\": each of \"scenes\" must be a relative path without ..";
            return false;
        }
        paths.push_back(path);
    }
    return true;
}

// The bake's messages end with a newline and name its temporary file first.
std::string ToolMessage(const std::string& output, const std::string& description)
{
    std::string message = output;
    // With this prefix cut, "navmesh-bake: <description>: no ground" and its newline become "no
    // ground"; output that starts otherwise keeps its full text.
    const std::string prefix = "navmesh-bake: " + description + ": ";
    if (message.compare(0, prefix.size(), prefix) == 0)
        message = message.substr(prefix.size());
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return "\"navmesh\": the bake failed: " + message;
}
} // namespace

bool BakeNavMeshFields(const json& entry, const std::string& sourcePath, json& fields, std::string& error)
{
    const json::const_iterator bake = entry.find("bake");
    if (bake == entry.end() || !bake->is_object())
    {
        error = "\"navmesh\" needs \"bake\", the bake's description (a JSON object)";
        return false;
    }
    std::vector<std::string> scenes;
    if (!ScenePaths(entry, sourcePath, scenes, error))
        return false;
    // mkdtemp replaces the six X in place, so this must be a writable array; afterwards it holds
    // the folder's real path.
    char folder[] = "/tmp/velto-navmesh-XXXXXX";
    if (mkdtemp(folder) == nullptr)
    {
        error = "\"navmesh\": no temporary folder for the bake";
        return false;
    }
    const std::string description = JoinPath(folder, "bake.json"), tiles = JoinPath(folder, "out.navtiles"),
                      asset = JoinPath(folder, "asset.json");
    {
        // The inner block closes the stream, which flushes the description to disk before the tool
        // reads it.
        std::ofstream out(description);
        out << bake->dump();
    }
    std::vector<std::string> arguments = {kPython, kBakeTool, description, "--tiles", tiles, "--source", asset};
    for (const std::string& scene : scenes)
    {
        arguments.push_back("--scene");
        arguments.push_back(scene);
    }
    std::string output;
    const int exitCode = RunChildProgram(arguments, output);
    json written;
    if (exitCode == 0)
    {
        std::ifstream in(asset);
        // With exceptions turned off, a missing or broken asset gives a discarded value, which
        // fails the is_object test below.
        written = json::parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                              nullptr, false);
    }
    // rmdir removes only an empty folder, so the files go first. The results are ignored because a
    // failed bake may not have written them all.
    for (const std::string& path : {description, tiles, asset})
        unlink(path.c_str());
    rmdir(folder);
    if (exitCode != 0)
    {
        error = ToolMessage(output, description);
        return false;
    }
    if (!written.is_object() || !written.contains("objects") || written["objects"].empty())
    {
        error = "\"navmesh\": the bake wrote no asset";
        return false;
    }
    const json& baked = written["objects"][0]["fields"];
    fields["m_MeshData"] = baked["m_MeshData"];
    fields["m_Heightmaps"] = baked["m_Heightmaps"];
    return true;
}
