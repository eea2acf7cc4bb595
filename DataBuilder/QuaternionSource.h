#pragma once
// Rotations in sources: a Transform's rotation is a unit quaternion
// (another length scales everything below it), which is hard to write by
// hand, so a source may give Euler angles in degrees instead:
// "m_LocalRotation": {"euler": [0, 90, 0]}.

#include <nlohmann/json.hpp>

#include <string>

/// {"euler": [x, y, z]} (degrees, applied Z, then X, then Y) as the
/// {"x", "y", "z", "w"} Transform makes of those angles; any other source is
/// copied as it is. False, with error, for a malformed "euler".
bool ExpandEulerSource(const nlohmann::json& source, nlohmann::json& expanded, std::string& error);

/// Empty when the quaternion {"x", "y", "z", "w"} is of unit length (to 1e-3);
/// otherwise what is wrong with it.
std::string UnitQuaternionFault(const nlohmann::json& quaternion);
