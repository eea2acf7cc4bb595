#pragma once
// Packages written as JSON, the form the data builder's sources and the
// tests give them in (README.md, "Package sources").

#include "Host/ProceduralKit/PackageFormat.h"

#include <nlohmann/json.hpp>

#include <string>

namespace ProceduralKit
{
/// False, with the reason (and the place: "graphs[0].outputs[1].fill"), for a
/// source that is not a valid package.
bool PackageFromJSON(const nlohmann::json& source, Package& package, std::string& error);
/// The fill kind of its name ("solid", "noise", "checker", "image").
bool FillKindFromName(const std::string& name, FillKind& kind);
} // namespace ProceduralKit
