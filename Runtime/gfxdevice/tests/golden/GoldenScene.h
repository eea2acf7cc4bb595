#pragma once
// A golden scene file (fixtures/golden/*.scene): the target, projection,
// lighting, material and fog, and the items to draw, read as
// golden_reference.py reads it and drawn through a device's fixed-function
// path and immediate mode.

#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"

#include <string>
#include <vector>

class GfxDevice;

namespace GfxDeviceTests
{
struct GoldenItem
{
    /// 0 cube and 1 sphere (immediate shapes), -1 a quad of corner colours.
    int shape = -1;
    float size = 0.0f;
    Vector3f centre = Vector3f(0.0f, 0.0f, 0.0f);
    ColorRGBAf colors[4];
    Matrix4x4f world = Matrix4x4f::identity;
};

struct GoldenScene
{
    int width = 0;
    int height = 0;
    ColorRGBAf clear;
    Matrix4x4f projection = Matrix4x4f::identity;
    Vector4f lightModel = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    ColorRGBAf ambient, diffuse, specular, emission;
    float shininess = 0.0f;
    int colorMaterial = 0;
    bool specularOn = false;
    std::vector<GfxVertexLight> lights;
    GfxFogParams fog;
    std::vector<GoldenItem> items;
};

/// Reads the scene; false, with the line named in *error, for a line it does not know.
bool ReadGoldenScene(const std::string& text, GoldenScene& scene, std::string* error);
/// Clears the device's back buffer and draws every item, one draw each.
void DrawGoldenScene(GfxDevice& device, const GoldenScene& scene);
} // namespace GfxDeviceTests
