#pragma once
// The layer of a GL view. Its drawable is what a context's
// RenderbufferStorageFromDrawable gives storage to and PresentRenderbuffer
// shows: on a windowed run the main screen's layer presents into the
// window, otherwise the presented pixels are kept for read-back.

#include "Host/UIKit/Layer.h"

#include <cstdint>
#include <vector>

namespace HostOpenGLES
{
enum class DrawableColorFormat { RGBA8, RGB565 };

class GLLayer : public HostUIKit::Layer
{
public:
    /// Forgets the renderbuffers that took storage from this layer.
    ~GLLayer() override;

    DrawableColorFormat colorFormat = DrawableColorFormat::RGBA8;
    bool retainedBacking = false;

    /// The drawable's size in pixels: bounds times contentsScale, rounded.
    uint32_t GetDrawableWidth() const;
    uint32_t GetDrawableHeight() const;

    /// Frames presented so far.
    uint64_t GetPresentCount() const { return m_PresentCount; }
    /// The last presented frame as RGBA8, rows from the top; empty before the first.
    const std::vector<uint8_t>& GetPresentedPixels() const { return m_Pixels; }
    uint32_t GetPresentedWidth() const { return m_PresentedWidth; }
    uint32_t GetPresentedHeight() const { return m_PresentedHeight; }

    /// Keep a copy of every presented frame (headless runs, screenshots);
    /// off, presenting costs no read-back.
    void SetKeepsPresentedPixels(bool keep) { m_KeepPixels = keep; }
    bool KeepsPresentedPixels() const { return m_KeepPixels; }

private:
    friend class GLContext;
    uint64_t m_PresentCount = 0;
    bool m_KeepPixels = false;
    std::vector<uint8_t> m_Pixels;
    uint32_t m_PresentedWidth = 0;
    uint32_t m_PresentedHeight = 0;
};
} // namespace HostOpenGLES
