#pragma once
// The one test of a source's float numbers. JSON numbers are doubles: one
// beyond the float range (1e39) is finite as a double and infinite once
// stored, so every float a source gives, in "fields" or in a mesh, sprite
// or rotation entry, is checked in float range.

#include <nlohmann/json.hpp>

/// A number that a float holds as a finite value.
bool IsFloatNumber(const nlohmann::json& value);
