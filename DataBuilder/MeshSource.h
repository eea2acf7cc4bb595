#pragma once
// A mesh's geometry from its source's "mesh" entry (DataSource.cpp describes
// it): one of the engine's built-in meshes made in code (BuiltinMeshes.h), or
// vertex channels and submeshes given as arrays. The geometry goes in
// through the mesh's own script-facing setters, so a built mesh holds what a
// script making the same mesh would; its compression and other fields stay
// those of the source's "fields".

#include <nlohmann/json.hpp>

#include <string>

class Mesh;

/// Fills the mesh from the entry. False with error set when the entry is
/// wrong (unknown keys or shape, arrays of the wrong length or type, an index
/// outside the vertices, more vertices than 16-bit indices reach); the mesh
/// is then left empty.
bool FillMeshFromSource(Mesh& mesh, const nlohmann::json& entry, std::string& error);
