// gfx_golden: draws the golden scenes (fixtures/golden/*.scene) through the
// OpenGL ES 2 or ES 3 device on a headless Mesa context, reads the pixels
// back and compares them with what golden_reference.py computes over the
// same scene files, and the device's draw counters with the draws made.
//
//     gfx_golden --api=2|3
//
// Prints a line per scene and "N passed, M failed"; exits 1 when one failed.

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/gfxdevice/tests/GfxTestSupport.h"
#include "Runtime/gfxdevice/tests/golden/GoldenScene.h"
#include "Runtime/image/formats/ImageReference.h"
#include "Runtime/shaders/properties/DevicePropertyNames.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace GfxDeviceTests;

namespace
{
const char* const kScenes[] = {"lit_shapes"};

// Float lighting against Python's doubles, then rounding to bytes.
constexpr int kTolerance = 1;

bool ParseApi(int argc, char** argv, int& level)
{
    level = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--api=2" || option == "--api=3")
            level = option.back() - '0';
        else
        {
            std::fprintf(stderr, "gfx_golden: unknown option '%s'\nusage: gfx_golden --api=2|3\n", option.c_str());
            return false;
        }
    }
    if (level == 0)
        std::fprintf(stderr, "usage: gfx_golden --api=2|3\n");
    return level != 0;
}

/// Draws the scene on a new device of the level; false with a line printed when it differs.
bool CheckScene(int level, const std::string& name)
{
    const std::string fixture = "golden/" + name + ".scene";
    GoldenScene scene;
    std::string error;
    if (!ReadGoldenScene(ReadFixture(fixture), scene, &error))
    {
        std::printf("golden es%d %s: %s\n", level, name.c_str(), error.c_str());
        return false;
    }
    // The device takes the framebuffer bound when it starts as its back buffer.
    OffscreenTarget target(scene.width, scene.height);
    GfxDevice* device = level >= 3 ? CreateGfxDeviceGLES30() : CreateGfxDeviceGLES20();
    SetGfxDevice(device);
    device->GetFrameStats().ResetCounters();
    DrawGoldenScene(*device, scene);
    const GfxDeviceStats stats = device->GetFrameStats();
    std::vector<uint8_t> pixels(static_cast<size_t>(scene.width) * scene.height * 4, 0xCD);
    ImageReference image(scene.width, scene.height, scene.width * 4, TextureFormat::RGBA32, pixels.data());
    const bool read = device->ReadbackImage(image, 0, 0, scene.width, scene.height, 0, 0);
    SetGfxDevice(nullptr);
    delete device;
    if (!read)
    {
        std::printf("golden es%d %s: the read-back failed\n", level, name.c_str());
        return false;
    }

    const std::string expected =
        RunPythonScript("golden_reference.py", {std::string(VELTO_GFX_TESTS_DIR) + "/fixtures/" + fixture});
    std::istringstream lines(expected);
    std::string word;
    int draws = -1, triangles = -1, vertices = -1;
    if (!(lines >> word >> draws >> triangles >> vertices) || word != "counts")
    {
        std::printf("golden es%d %s: golden_reference.py failed\n", level, name.c_str());
        return false;
    }
    bool ok = true;
    if (stats.drawCalls != draws || stats.triangles != triangles || stats.vertices != vertices)
    {
        std::printf("golden es%d %s: counted %d draws, %d triangles, %d vertices; made %d, %d, %d\n", level,
                    name.c_str(), stats.drawCalls, stats.triangles, stats.vertices, draws, triangles, vertices);
        ok = false;
    }
    int compared = 0, differing = 0, worst = 0;
    for (int x, y, r, g, b, a; lines >> x >> y >> r >> g >> b >> a; ++compared)
    {
        const uint8_t* got = pixels.data() + (static_cast<size_t>(y) * scene.width + x) * 4;
        const int want[4] = {r, g, b, a};
        int difference = 0;
        for (int channel = 0; channel < 4; ++channel)
            difference = std::max(difference, std::abs(got[channel] - want[channel]));
        worst = std::max(worst, difference);
        if (difference > kTolerance && ++differing <= 8)
            std::printf("golden es%d %s: pixel (%d, %d) is %d %d %d %d, wants %d %d %d %d\n", level, name.c_str(), x,
                        y, got[0], got[1], got[2], got[3], r, g, b, a);
    }
    // Nearly every pixel has a certain colour; too few means the reference lost its way.
    if (compared < scene.width * scene.height * 9 / 10)
    {
        std::printf("golden es%d %s: only %d pixels compared\n", level, name.c_str(), compared);
        ok = false;
    }
    std::printf("golden es%d %s: %d pixels compared, %d beyond %d (worst %d); %d draws, %d triangles, %d vertices\n",
                level, name.c_str(), compared, differing, kTolerance, worst, stats.drawCalls, stats.triangles,
                stats.vertices);
    return ok && differing == 0;
}
} // namespace

int main(int argc, char** argv)
{
    int level = 0;
    if (!ParseApi(argc, argv, level))
        return 2;
    std::unique_ptr<HostOpenGLES::GLContext> context = MakeCurrentContext(level);
    if (context == nullptr)
    {
        ErrorString(FormatString("gfx_golden: no headless OpenGL ES %d context here", level));
        return 1;
    }
    Tintora::ConnectDevicePropertyNames();
    int passed = 0, failed = 0;
    for (const char* name : kScenes)
        (CheckScene(level, name) ? passed : failed) += 1;
    ReleaseContext(context);
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
