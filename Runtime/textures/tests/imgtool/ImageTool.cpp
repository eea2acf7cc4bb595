// imgtool: an image file through the engine's whole texture path on a
// headless OpenGL ES device, for checks from outside the engine.
//
//     imgtool [-gles2] IMAGE PIXELS ENCODED
//
// Loads IMAGE (PNG or JPEG) into a Texture2D, uploads it to the ES 3 device
// (the ES 2 device with -gles2), draws it 1:1 into an off-screen back buffer
// of its size and reads that back. Writes the read-back to PIXELS as RGBA
// rows from the top, the texture's EncodeToPNG bytes to ENCODED, and prints
// "width height". Exits 1 when any step fails.

#include "Host/OpenGLES/GLContext.h"
#include "Host/OpenGLES/GLDisplay.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/gfxdevice/tests/DeviceDrawing.h"
#include "Runtime/gfxdevice/tests/GfxTestSupport.h"
#include "Runtime/image/formats/ImageReference.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/EngineTestStart.h"
#include "Runtime/shaders/properties/DevicePropertyNames.h"
#include "Runtime/textures/RegisterTextures.h"
#include "Runtime/textures/imaging/ImageDecoding.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct Options
{
    int level = 3;
    std::string image, pixels, encoded;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "-gles2") == 0)
            options.level = 2;
        else
            paths.emplace_back(argv[i]);
    }
    if (paths.size() != 3)
        return false;
    options.image = paths[0];
    options.pixels = paths[1];
    options.encoded = paths[2];
    return true;
}

/// Draws the uploaded texture 1:1 on a new device of the level and reads
/// it back, rows from the top; empty when a step fails.
std::vector<uint8_t> DrawOnDevice(Texture2D& texture, int level)
{
    const int width = texture.GetDataWidth();
    const int height = texture.GetDataHeight();
    std::unique_ptr<HostOpenGLES::GLContext> context = GfxDeviceTests::MakeCurrentContext(level);
    if (context == nullptr)
    {
        ErrorString(FormatString("imgtool: no headless OpenGL ES %d context", level));
        return {};
    }
    std::vector<uint8_t> rows;
    {
        // The device takes the framebuffer bound at its creation as its back buffer.
        GfxDeviceTests::OffscreenTarget target(width, height);
        GfxDevice* device = level >= 3 ? CreateGfxDeviceGLES30() : CreateGfxDeviceGLES20();
        SetGfxDevice(device);
        if (device != nullptr && target.IsComplete())
        {
            texture.UploadToGfxDevice();
            GfxDeviceTests::SetPassThroughState(*device, width, height);
            std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
            ImageReference image(width, height, width * 4, TextureFormat::RGBA32, pixels.data());
            if (GfxDeviceTests::DrawTexturedQuad(*device, texture.GetTextureID()) &&
                device->ReadbackImage(image, 0, 0, width, height, 0, 0))
            {
                image.FlipImageY();
                rows = std::move(pixels);
            }
            texture.UnloadFromGfxDevice(true);
        }
        delete device;
        SetGfxDevice(nullptr);
    }
    GfxDeviceTests::ReleaseContext(context);
    return rows;
}

int Run(const Options& options)
{
    std::ifstream file(options.image, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty())
    {
        ErrorString("imgtool: cannot read " + options.image);
        return 1;
    }
    Texture2D* texture = ProduceObject<Texture2D>();
    int result = 1;
    // No device yet: the load fills the pixels, the upload comes with the device.
    if (!LoadImageIntoTexture(*texture, bytes.data(), bytes.size()))
        ErrorString("imgtool: neither PNG nor JPEG: " + options.image);
    else
    {
        const std::vector<uint8_t> drawn = DrawOnDevice(*texture, options.level);
        dynamic_array<UInt8> encoded;
        if (drawn.empty())
            ErrorString("imgtool: drawing or reading back failed");
        else if (!texture->EncodeToPNG(encoded))
            ErrorString("imgtool: encoding failed");
        else if (!WriteBytesToFile(drawn.data(), drawn.size(), options.pixels) ||
                 !WriteBytesToFile(encoded.data(), encoded.size(), options.encoded))
            ErrorString("imgtool: cannot write the results");
        else
        {
            std::printf("%d %d\n", texture->GetDataWidth(), texture->GetDataHeight());
            result = 0;
        }
    }
    DestroyObjectAndFree(texture);
    return result;
}
} // namespace

int main(int argc, char** argv)
{
    StartEngineCoreForTests();
    InitializeTextures();
    RegisterAllClasses();
    InitializeClassesForTests(kClassesOnly);
    Tintora::ConnectDevicePropertyNames();
    Options options;
    int result = 2;
    if (!ParseOptions(argc, argv, options))
        ErrorString("usage: imgtool [-gles2] IMAGE PIXELS ENCODED");
    else
        result = Run(options);
    CleanupTextures();
    return result;
}
