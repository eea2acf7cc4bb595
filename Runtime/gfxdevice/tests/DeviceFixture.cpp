/*
 * Gives each test a current context, an off-screen target and a device drawing into it, and takes
 * them down again. SetUp makes the context and leaves the rest to RecreateDevice, which a test may
 * call again for another level or size. The textured-quad helpers turn a failed draw into a test
 * failure.
 */
#include "Runtime/gfxdevice/tests/DeviceFixture.h"
#include "Runtime/gfxdevice/tests/DeviceDrawing.h"

#include "Runtime/gfxdevice/gles/FFProgramKeyGLES.h"
#include "Runtime/gfxdevice/gles/GLESExtensions.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/gles30/DataBufferGLES30.h"
#include "Runtime/gfxdevice/gles30/GfxDeviceGLES30.h"
#include "Runtime/gfxdevice/tests/probe/FFKeyCatalogue.h"
#include "Runtime/image/formats/ImageReference.h"

#include <iomanip>
#include <sstream>

namespace GfxDeviceTests
{
void DeviceTest::SetUp()
{
    m_Context = MakeCurrentContext(Level());
    // A failure here skips the test body, but GoogleTest still runs TearDown, which therefore
    // copes with a null context and device.
    ASSERT_NE(m_Context, nullptr) << "no headless OpenGL ES context here";
    RecreateDevice(Level());
    ASSERT_TRUE(m_Target->IsComplete());
}

void DeviceTest::RecreateDevice(int level, int width, int height, bool withDepth, bool withStencil)
{
    // On the first call the pointer is null and the delete does nothing. The global device is
    // cleared too, so it never points at the deleted one.
    delete m_Device;
    SetGfxDevice(nullptr);
    // Each device reads the back buffer from the binding it finds.
    m_Target.reset();
    // The old target is reset beforehand because assignment alone would build the new one while
    // the old still exists.
    m_Target = std::make_unique<OffscreenTarget>(width, height, withDepth, withStencil);
    m_Device = level >= 3 ? CreateGfxDeviceGLES30() : CreateGfxDeviceGLES20();
    ASSERT_NE(m_Device, nullptr);
    SetGfxDevice(m_Device);
}

void DeviceTest::TearDown()
{
    delete m_Device;
    m_Device = nullptr;
    SetGfxDevice(nullptr);
    // Pooled buffers' names go with the context.
    DataBufferPoolGLES30::Get().DeleteAll();
    // The hidden extensions are set outside the fixture object, so they would carry over into the
    // next test.
    GLES::SetHiddenExtensions({});
    m_Target.reset();
    if (m_Context != nullptr)
        ReleaseContext(m_Context);
}

void DeviceTest::SetPassThroughState(int width, int height)
{
    GfxDeviceTests::SetPassThroughState(*m_Device, width, height);
}

void DeviceTest::DrawTexturedQuad(TextureID texture)
{
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_TRUE(GfxDeviceTests::DrawTexturedQuad(*m_Device, texture));
}

void DeviceTest::DrawTexturedQuad(TextureID texture, int dimension, const float texCoords[4][3])
{
    ASSERT_TRUE(GfxDeviceTests::DrawTexturedQuad(*m_Device, texture, dimension, texCoords));
}

void DeviceTest::DrawColoredQuad(const ColorRGBAf corners[4])
{
    GfxThreadableDevice& device = static_cast<GfxThreadableDevice&>(*m_Device);
    TextureCombinerBinding binding;
    // The colour comes from the vertices, so the record below needs no texture.
    binding.colorCombiner = MakeCombiner(kFFReplace, kFFSourceVertexColor, kFFModifierValue, 0, 0);
    binding.alphaCombiner = binding.colorCombiner;
    TextureCombinersHandle combiners = device.CreateTextureCombiners(1, &binding, nullptr, false, false);
    TexEnvData record;
    const Vector4f color(0.0f, 0.0f, 0.0f, 0.0f);
    device.SetTextureCombinersThreadable(combiners, &record, &color);
    static const float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    device.ImmediateBegin(kPrimitiveQuads);
    for (int i = 0; i < 4; ++i)
    {
        device.ImmediateColor(corners[i].r, corners[i].g, corners[i].b, corners[i].a);
        device.ImmediateVertex(kCorners[i][0], kCorners[i][1], 0.0f);
    }
    device.ImmediateEnd();
    device.DeleteTextureCombiners(combiners);
}

Pixels DeviceTest::ReadBack(int width, int height)
{
    // Prefilled with 0xCD, so pixels the read-back leaves unwritten do not pass for black.
    Pixels pixels(static_cast<size_t>(width) * height * 4, 0xCD);
    ImageReference image(width, height, width * 4, TextureFormat::RGBA32, pixels.data());
    EXPECT_TRUE(m_Device->ReadbackImage(image, 0, 0, width, height, 0, 0));
    return pixels;
}

std::vector<int> DeviceTest::RunReference(const std::vector<std::string>& arguments)
{
    const std::string output = RunPythonScript("device_reference.py", arguments);
    std::istringstream in(output);
    std::vector<int> values;
    // Reading stops at the first token that is not a number: "1 2 x 3" gives 1 and 2.
    for (int value; in >> value;)
        values.push_back(value);
    return values;
}

std::string DeviceTest::Hex(const std::vector<uint8_t>& bytes)
{
    std::ostringstream out;
    // The width lasts for one output only, so it is set for each byte, and the cast prints a
    // number instead of a character: 0x0A, 0xFF give "0aff".
    for (uint8_t byte : bytes)
        out << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(byte);
    return out.str();
}
} // namespace GfxDeviceTests
