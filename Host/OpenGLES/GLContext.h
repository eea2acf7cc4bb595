#pragma once
// An OpenGL ES rendering context (API level 2 or 3) over EGL on Mesa. All
// contexts of one share group share textures and buffers. Contexts render
// into framebuffer objects; the EGL surface beneath is the window's when
// the process shows a window (Host/OpenGLES/GLDisplay.h), else none
// (surfaceless) or a 1x1 pbuffer. The current context is per thread.

#include <cstdint>
#include <memory>
#include <vector>

namespace HostOpenGLES
{
class GLLayer;
class ShareGroup;
class WindowPresenter;

class GLContext
{
public:
    /// Null when the display cannot make a context of that level.
    static std::unique_ptr<GLContext> Create(int apiLevel, ShareGroup* shareGroup = nullptr);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    int GetAPI() const { return m_API; }
    ShareGroup* GetShareGroup() const { return m_ShareGroup.get(); }

    /// Null makes no context current. False when EGL refuses.
    static bool SetCurrent(GLContext* context);
    static GLContext* GetCurrent();

    /// Gives the renderbuffer bound to GL_RENDERBUFFER colour storage of the
    /// layer's drawable size and format, and remembers the pair; null
    /// detaches the drawable from the bound renderbuffer. The context must
    /// be current.
    bool RenderbufferStorageFromDrawable(GLLayer* layer);
    /// Shows the renderbuffer bound to GL_RENDERBUFFER on its layer: into the
    /// window for the windowed main layer, into the layer's kept pixels when
    /// it keeps them. False when the bound renderbuffer has no drawable.
    bool PresentRenderbuffer();
    /// The same for the renderbuffer the caller has bound, without asking GL
    /// which one is: the binding, the size against the drawable's and the
    /// pending errors are checked only when GLChecksOn().
    bool PresentRenderbuffer(unsigned renderbuffer);

    /// The EGL handles (for the shell's own checks); opaque here.
    void* GetNativeContext() const { return m_Native; }

private:
    GLContext() = default;
    /// Makes this context current with its own surface, or with the window's.
    bool MakeCurrentWith(void* surface) const;
    bool PresentIntoWindow(unsigned framebuffer, uint32_t width, uint32_t height,
                           const std::vector<uint8_t>& bottomUp);
    bool IsOfCurrentDisplay() const;
    /// The present of a renderbuffer known to be bound; checkSize asks GL its size.
    bool PresentBound(unsigned renderbuffer, bool checkSize);

    int m_API = 0;
    std::shared_ptr<ShareGroup> m_ShareGroup;
    void* m_Native = nullptr;
    /// The 1x1 pbuffer it is current with when the display needs a surface; null otherwise.
    void* m_Surface = nullptr;
    /// The display generation the context belongs to.
    uint64_t m_Generation = 0;
    std::unique_ptr<WindowPresenter> m_Presenter;
    /// The last present's pixels as read, rows from the bottom: kept, so a
    /// present every frame reads into the same memory.
    std::vector<uint8_t> m_ReadBack;
};
} // namespace HostOpenGLES
