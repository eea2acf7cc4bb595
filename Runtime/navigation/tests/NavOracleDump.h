#pragma once
// What the tests hand the Python oracle: the mesh's polygons and links as
// JSON, and the run of the oracle over a scene's listing and a dump.
#include <string>

#include <nlohmann/json.hpp>

#include "Runtime/navigation/core/TiledNavMesh.h"

namespace navtest
{
nlohmann::json DumpPoint(const float* p);
/// [tile x, tile y, polygon index]; a runtime link as ["link", slot, record]; null for no polygon.
nlohmann::json PolygonId(const nmNavMesh& mesh, NavPolyRef reference);
/// Every tile's polygons with their vertices and their links, in chain order.
nlohmann::json DumpMesh(const nmNavMesh& mesh);
/// Runs the oracle over the scene's polygon listing and the dump; its report is the test's message.
void CheckAgainstOracle(const std::string& scene, const nlohmann::json& dump);
/// Runs a Python oracle with the arguments and then the dump's path; its report is the test's message.
void CheckWithPython(const std::string& oracle, const std::string& arguments, const nlohmann::json& dump,
                     const std::string& name);
} // namespace navtest
