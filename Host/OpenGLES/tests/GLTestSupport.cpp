/*
 * Sets up what the GL tests draw into and read back from. MakeGLView builds a view over a GLLayer,
 * LayerOf gets that layer back, and DrawableFramebuffer ties a renderbuffer to it so that
 * ClearTwoBands can paint it. The framebuffer helpers work on whichever context is current, while
 * ReadPNG needs none.
 */
#include "Host/OpenGLES/tests/GLTestSupport.h"

#include <png.h>

namespace HostOpenGLESTests
{
std::unique_ptr<HostUIKit::View> MakeGLView(HostUIKit::Size points, float scale,
                                            HostOpenGLES::DrawableColorFormat format)
{
    auto layer = std::make_unique<HostOpenGLES::GLLayer>();
    layer->colorFormat = format;
    layer->SetKeepsPresentedPixels(true);
    auto view = std::make_unique<HostUIKit::View>(HostUIKit::Rect{{0, 0}, points}, std::move(layer));
    view->SetContentScaleFactor(scale);
    return view;
}

// The view's layer must be a GLLayer, since static_cast does no check at run time.
HostOpenGLES::GLLayer& LayerOf(HostUIKit::View& view)
{
    return static_cast<HostOpenGLES::GLLayer&>(view.GetLayer());
}

bool DrawableFramebuffer::Create(HostOpenGLES::GLContext& context, HostOpenGLES::GLLayer& layer)
{
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &renderbuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // On failure the two names stay set, so Destroy still applies.
    if (!context.RenderbufferStorageFromDrawable(&layer))
        return false;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void DrawableFramebuffer::Destroy()
{
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
    framebuffer = renderbuffer = 0;
}

void ClearTwoBands(uint32_t width, uint32_t height, uint32_t bottomRows, const uint8_t top[4],
                   const uint8_t bottom[4])
{
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    glClearColor(top[0] / 255.0f, top[1] / 255.0f, top[2] / 255.0f, top[3] / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // glClear ignores the viewport but obeys the scissor box, which limits the second clear to the
    // lowest rows; with bottomRows 0 the box is empty and the second clear changes nothing.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(bottomRows));
    glClearColor(bottom[0] / 255.0f, bottom[1] / 255.0f, bottom[2] / 255.0f, bottom[3] / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

bool ReadPNG(const std::string& path, uint32_t& width, uint32_t& height, std::vector<uint8_t>& pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    // The size follows from the header just read and the format just set: 16 x 12 in RGBA takes
    // 768 bytes.
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    {
        png_image_free(&image);
        return false;
    }
    width = image.width;
    height = image.height;
    return true;
}
} // namespace HostOpenGLESTests
