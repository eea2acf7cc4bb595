#pragma once
// A concrete OpenGL ES device on a headless Mesa context, drawing into an
// off-screen target that is its back buffer, with what its pixel tests
// share: a pass-through state (no blending, depth or culling, identity
// matrices), textured and coloured quads through the immediate mode, the
// read-back of the target and the Python references.

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/tests/GfxTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace GfxDeviceTests
{
/// RGBA8 pixels, rows from the bottom.
using Pixels = std::vector<uint8_t>;

class DeviceTest : public ::testing::TestWithParam<int>
{
public:
    static constexpr int kSize = 16;

protected:
    void SetUp() override;
    void TearDown() override;
    int Level() const { return GetParam(); }
    /// A new device of the level (2 or 3) on the same context, the old one
    /// gone, its back buffer a new target of width x height (with a depth
    /// buffer when withDepth).
    void RecreateDevice(int level, int width = kSize, int height = kSize, bool withDepth = false,
                        bool withStencil = false);

    /// No blending, depth, stencil or culling; identity matrices; the viewport over width x height.
    void SetPassThroughState(int size = kSize) { SetPassThroughState(size, size); }
    void SetPassThroughState(int width, int height);
    /// The texture through a replace-texture combiner, point-sampled, over the viewport.
    void DrawTexturedQuad(TextureID texture);
    /// The same with texture coordinates of its own at the corners (bottom
    /// left, bottom right, top right, top left): 2D or cube directions.
    void DrawTexturedQuad(TextureID texture, int dimension, const float texCoords[4][3]);
    /// A quad over the viewport whose corners have the colours (bottom left, bottom right, top right, top left).
    void DrawColoredQuad(const ColorRGBAf corners[4]);
    /// The back buffer's width x height pixels through the device's read-back.
    Pixels ReadBack(int size = kSize) { return ReadBack(size, size); }
    Pixels ReadBack(int width, int height);

    /// The lines of the reference script's output as numbers.
    static std::vector<int> RunReference(const std::vector<std::string>& arguments);
    static std::string Hex(const std::vector<uint8_t>& bytes);

    std::unique_ptr<HostOpenGLES::GLContext> m_Context;
    std::unique_ptr<OffscreenTarget> m_Target;
    GfxDevice* m_Device = nullptr;
};
} // namespace GfxDeviceTests
