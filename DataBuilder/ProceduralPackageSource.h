#pragma once
// The procedural assets of a source (DataSource.cpp describes the entries):
// a SubstanceArchive's package bytes from its JSON form, and what a
// ProceduralMaterial and its ProceduralTextures take from the package's
// graph, as the player's linking and computation read them.

#include "Host/ProceduralKit/PackageFormat.h"
#include "Runtime/procedural/material/SubstanceInput.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

/// The package of a "package" entry and its bytes; false with the reason.
bool EncodeProceduralPackage(const nlohmann::json& entry, ProceduralKit::Package& package, std::vector<uint8_t>& bytes,
                             std::string& error);

/// The inputs of the graph as its material holds them: name and label, the
/// kit type ("internalType"; image inputs of property kind 8), the default,
/// the package UID, the kit index in a link of the whole package, and the
/// outputs the input alters (every output for "$outputsize", "$randomseed"
/// and "$time"; the outputs it tints or feeds otherwise). False when the
/// package has no graph of that name.
bool ProceduralInputsOfGraph(const ProceduralKit::Package& package, const std::string& graph,
                             std::vector<SubstanceInput>& inputs, std::string& error);

/// The package UID of the graph's output of that name.
bool ProceduralOutputUID(const ProceduralKit::Package& package, const std::string& graph, const std::string& output,
                         uint32_t& uid, std::string& error);

/// A material's cache hash from where it is built: the first 16 bytes of the
/// SHA-1 of "<file>:<path ID>", the same in every build of the source.
Hash128 ProceduralMaterialHash(const std::string& fileName, int localID);
