#pragma once
// Helpers of the OpenGL ES stand-in's tests: a GL view whose layer keeps
// its presented pixels, a framebuffer over a renderbuffer that took storage
// from that layer, and PNG read-back through libpng.

#include "Host/OpenGLES/GLContext.h"
#include "Host/OpenGLES/GLLayer.h"
#include "Host/UIKit/View.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace HostOpenGLESTests
{
/// A view of `points` at `scale` with a GLLayer of the colour format.
std::unique_ptr<HostUIKit::View> MakeGLView(HostUIKit::Size points, float scale,
                                            HostOpenGLES::DrawableColorFormat format);
HostOpenGLES::GLLayer& LayerOf(HostUIKit::View& view);

/// A framebuffer with one renderbuffer, its storage taken from a layer.
struct DrawableFramebuffer
{
    GLuint framebuffer = 0;
    GLuint renderbuffer = 0;
    /// Both bound on return; false when the storage or the framebuffer failed.
    bool Create(HostOpenGLES::GLContext& context, HostOpenGLES::GLLayer& layer);
    void Destroy();
};

/// Clears the whole framebuffer to `top` and its lower `bottomRows` rows to `bottom`.
void ClearTwoBands(uint32_t width, uint32_t height, uint32_t bottomRows, const uint8_t top[4],
                   const uint8_t bottom[4]);

/// RGBA8 rows from the top; false when libpng cannot read the file.
bool ReadPNG(const std::string& path, uint32_t& width, uint32_t& height, std::vector<uint8_t>& pixels);
} // namespace HostOpenGLESTests
