/*
 * Turns the text of a scene into a GoldenScene and replays that scene on a device. The reader
 * works line by line: a key, for some keys a kind, then plain numbers whose count must match the
 * key. The drawing half sets the state that the scene names, then issues the items in file order,
 * so it expects a scene for which the reader returned true. Both halves share the item convention
 * that a negative shape means a quad.
 */
#include "Runtime/gfxdevice/tests/golden/GoldenScene.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/tests/probe/FFKeyCatalogue.h"

#include <cmath>
#include <sstream>

namespace GfxDeviceTests
{
namespace
{
// Reading stops at the first word that is not a float, so a bad word shortens the list and the
// caller's count check rejects the line: "clear 0 0 x 1" yields 2 numbers, not 4.
std::vector<float> Numbers(std::istringstream& words)
{
    std::vector<float> numbers;
    for (float value; words >> value;)
        numbers.push_back(value);
    return numbers;
}

// There is no bounds check: n must hold at least at + 4 values, which the size tests in
// ReadGoldenScene ensure.
ColorRGBAf Color(const std::vector<float>& n, size_t at)
{
    return ColorRGBAf(n[at], n[at + 1], n[at + 2], n[at + 3]);
}

/// Translation times the rotation by the angle (degrees) about the axis.
Matrix4x4f World(const Vector3f& translation, float degrees, Vector3f axis)
{
    // The formula below holds for a unit axis, so any non-zero length may be given.
    axis = Normalize(axis);
    const float radians = degrees * 3.14159265358979323846f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians), t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    Matrix4x4f m = Matrix4x4f::identity;
    // Rodrigues' rotation for column vectors. With 90 degrees about z, c = 0, s = 1 and t = 1, so
    // the first column becomes (0, 1, 0) and x turns into y.
    const float rows[3][3] = {{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
                              {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
                              {t * x * z - s * y, t * y * z + s * x, t * z * z + c}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            m.Get(row, column) = rows[row][column];
    m.SetPosition(translation);
    return m;
}
} // namespace

// Lights and items are appended and other fields overwritten, so pass a fresh scene. After a false
// return it keeps whatever the earlier lines set.
bool ReadGoldenScene(const std::string& text, GoldenScene& scene, std::string* error)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        // Without a '#', find gives npos and substr keeps the whole line.
        const std::string content = line.substr(0, line.find('#'));
        std::istringstream words(content);
        std::string key;
        if (!(words >> key))
            continue;
        // The kind has to be taken off before Numbers runs, since a word there would end the
        // number list at once.
        std::string kind;
        // Lights and fog name their kind first.
        if ((key == "light" || key == "fog") && !(words >> kind))
            kind.clear();
        const std::vector<float> n = Numbers(words);
        // The count is part of each match, so a known key with the wrong number of values also
        // ends up as unknown.
        bool known = true;
        if (key == "target" && n.size() == 2)
        {
            scene.width = static_cast<int>(n[0]);
            scene.height = static_cast<int>(n[1]);
        }
        else if (key == "clear" && n.size() == 4)
            scene.clear = Color(n, 0);
        else if (key == "ortho" && n.size() == 6)
            scene.projection.SetOrtho(n[0], n[1], n[2], n[3], n[4], n[5]);
        else if (key == "lightmodel" && n.size() == 4)
            scene.lightModel = Vector4f(n[0], n[1], n[2], n[3]);
        else if (key == "material" && n.size() == 17)
        {
            scene.ambient = Color(n, 0);
            scene.diffuse = Color(n, 4);
            scene.specular = Color(n, 8);
            scene.emission = Color(n, 12);
            scene.shininess = n[16];
        }
        else if (key == "colormaterial" && n.size() == 1)
            scene.colorMaterial = static_cast<int>(n[0]);
        else if (key == "specular" && n.size() == 1)
            scene.specularOn = n[0] != 0.0f;
        else if (key == "light" && kind == "directional" && n.size() == 7)
        {
            // A w of 0 marks a direction; the point light below uses 1 for a position.
            GfxVertexLight light;
            light.type = kLightDirectional;
            light.color = Color(n, 0);
            light.position = Vector4f(n[4], n[5], n[6], 0.0f);
            scene.lights.push_back(light);
        }
        else if (key == "light" && kind == "point" && n.size() == 9)
        {
            GfxVertexLight light;
            light.type = kLightPoint;
            light.color = Color(n, 0);
            light.position = Vector4f(n[4], n[5], n[6], 1.0f);
            light.range = n[7];
            light.quadAtten = n[8];
            scene.lights.push_back(light);
        }
        else if (key == "fog" && kind == "linear" && n.size() == 6)
        {
            scene.fog.mode = kFogLinear;
            scene.fog.color = Color(n, 0);
            scene.fog.start = n[4];
            scene.fog.end = n[5];
        }
        else if (key == "shape" && n.size() == 16)
        {
            // In order: shape, size, centre (2 to 4), colour (5 to 8), translation (9 to 11),
            // angle (12), axis (13 to 15). One colour serves the whole shape.
            GoldenItem item;
            item.shape = static_cast<int>(n[0]);
            item.size = n[1];
            item.centre = Vector3f(n[2], n[3], n[4]);
            item.colors[0] = Color(n, 5);
            item.world = World(Vector3f(n[9], n[10], n[11]), n[12], Vector3f(n[13], n[14], n[15]));
            scene.items.push_back(item);
        }
        else if (key == "quad" && n.size() == 20)
        {
            // Shape stays -1 and world stays identity, which is how DrawGoldenScene recognises and
            // places a quad. Corner 2 takes its colour from n[12] to n[15].
            GoldenItem item;
            item.size = n[0];
            item.centre = Vector3f(n[1], n[2], n[3]);
            for (int corner = 0; corner < 4; ++corner)
                item.colors[corner] = Color(n, 4 + 4 * static_cast<size_t>(corner));
            scene.items.push_back(item);
        }
        else
            known = false;
        if (!known)
        {
            if (error != nullptr)
                *error = "a line this reader does not know: " + line;
            return false;
        }
    }
    // The size defaults to 0 by 0, so a text without a target line fails here.
    if (scene.width <= 0 || scene.height <= 0)
    {
        if (error != nullptr)
            *error = "the scene has no target size";
        return false;
    }
    return true;
}

void DrawGoldenScene(GfxDevice& device, const GoldenScene& scene)
{
    device.SetViewport(0, 0, scene.width, scene.height);
    device.SetBlendState(device.CreateBlendState(GfxBlendStateDesc()), 0.0f);
    GfxDepthStateDesc depth;
    // With depth neither written nor tested, later items paint over earlier ones, and file order
    // decides the picture.
    depth.depthWrite = 0;
    depth.depthFunc = kCompareDisabled;
    device.SetDepthState(device.CreateDepthState(depth));
    GfxRasterStateDesc raster;
    raster.cullMode = 2;
    device.SetRasterState(device.CreateRasterState(raster));
    const float clear[4] = {scene.clear.r, scene.clear.g, scene.clear.b, scene.clear.a};
    device.Clear(kGfxClearColor, clear, 1.0f, 0);

    device.SetProjectionMatrix(scene.projection);
    // A camera at the origin looking along world z.
    Matrix4x4f view = Matrix4x4f::identity;
    // Negating z takes a point at world z = 5 to view z = -5, in front of a camera that looks down
    // negative z.
    view.Get(2, 2) = -1.0f;
    device.SetViewMatrix(view);
    device.SetFFLighting(true, scene.specularOn, scene.colorMaterial);
    device.SetMaterial(scene.ambient, scene.diffuse, scene.specular, scene.emission, scene.shininess);
    device.SetAmbient(scene.lightModel);
    device.DisableLights(static_cast<int>(scene.lights.size()));
    for (size_t light = 0; light < scene.lights.size(); ++light)
        device.SetLight(static_cast<int>(light), scene.lights[light]);
    if (scene.fog.mode != kFogDisabled)
        device.EnableFog(scene.fog);
    else
        device.DisableFog();

    // One stage passing the lit colour through.
    GfxThreadableDevice& threadable = static_cast<GfxThreadableDevice&>(device);
    // The cast is unchecked, so the device passed in must really derive from GfxThreadableDevice.
    TextureCombinerBinding binding;
    // Replace uses just the first operand, so the zeros for the second are filler. The word is
    // 0x01030000.
    binding.colorCombiner = MakeCombiner(kFFReplace, kFFSourceVertexColor, kFFModifierValue, 0, 0);
    binding.alphaCombiner = binding.colorCombiner;
    TextureCombinersHandle combiners = threadable.CreateTextureCombiners(1, &binding, nullptr, false, false);
    TexEnvData record;
    const Vector4f constant(0.0f, 0.0f, 0.0f, 0.0f);
    threadable.SetTextureCombinersThreadable(combiners, &record, &constant);

    for (const GoldenItem& item : scene.items)
    {
        device.SetWorldMatrix(item.world);
        if (item.shape >= 0)
        {
            device.SetColor(item.colors[0]);
            device.ImmediateShape(item.centre.x, item.centre.y, item.centre.z, item.size, item.shape);
            continue;
        }
        // Clockwise as the camera sees it, facing the camera.
        static const float kSigns[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        // Size is half the edge: size 2 about (0, 0, 5) gives corners from (-2, -2, 5) to (2, 2,
        // 5).
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateNormal(0.0f, 0.0f, -1.0f);
        for (int corner = 0; corner < 4; ++corner)
        {
            const ColorRGBAf& c = item.colors[corner];
            device.ImmediateColor(c.r, c.g, c.b, c.a);
            device.ImmediateVertex(item.centre.x + kSigns[corner][0] * item.size,
                                   item.centre.y + kSigns[corner][1] * item.size, item.centre.z);
        }
        device.ImmediateEnd();
    }
    // The combiners belong to this call and are deleted after the last draw that uses them.
    device.DeleteTextureCombiners(combiners);
    // Lighting, lights and fog are switched off again; the viewport, matrices and blend, depth and
    // raster states stay as set above.
    device.SetFFLighting(false, false, 0);
    device.DisableLights(0);
    device.DisableFog();
}
} // namespace GfxDeviceTests
