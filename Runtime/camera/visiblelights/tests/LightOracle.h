#pragma once
// Runs fixtures/light_reference.py over a batch of cases and hands back its
// results, and the small JSON conversions the light tests share.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector3f.h"

#include <nlohmann/json.hpp>

namespace lighttest
{
/// {"results": [...]} of the reference over {"cases": cases}; an empty array
/// (and a test failure) when the script fails.
nlohmann::json RunLightReference(const nlohmann::json& cases);

inline nlohmann::json AsJson(const Vector3f& v)
{
    return {v.x, v.y, v.z};
}
inline nlohmann::json AsJson(const Matrix4x4f& m)
{
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < 16; ++i)
        out.push_back(m[i]);
    return out;
}

/// A camera at position looking down +z, perspective.
Matrix4x4f CameraWorldToClip(const Vector3f& position, float fov, float aspect, float nearClip, float farClip);
} // namespace lighttest
