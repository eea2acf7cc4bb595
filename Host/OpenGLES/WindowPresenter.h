#pragma once
// Draws a frame's pixels into the window's default framebuffer as one
// textured quad: the present path of level-2 contexts, which have no
// framebuffer blit. Made and used with its context current.

#include <cstdint>
#include <vector>

namespace HostOpenGLES
{
class WindowPresenter
{
public:
    WindowPresenter() = default;
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    /// `pixels`: RGBA8, rows from the bottom (as glReadPixels gives them),
    /// stretched over the bound framebuffer's (0, 0, targetWidth, targetHeight).
    bool Draw(const std::vector<uint8_t>& pixels, uint32_t width, uint32_t height, uint32_t targetWidth,
              uint32_t targetHeight);
    /// Forgets the GL names without deleting them (their context is gone).
    void Abandon();

private:
    bool Build();

    unsigned m_Program = 0;
    unsigned m_Texture = 0;
    unsigned m_Buffer = 0;
    int m_PositionAttribute = -1;
};
} // namespace HostOpenGLES
