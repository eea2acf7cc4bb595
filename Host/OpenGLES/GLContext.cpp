/*
 * Creates OpenGL ES contexts through EGL, makes them current, and carries a renderbuffer's pixels
 * to a layer or the window. A context must be current on the thread before its renderbuffer calls
 * work. RenderbufferStorageFromDrawable sizes the bound renderbuffer after a layer and records the
 * pair in the drawable registry; a present looks the pair up, then copies the pixels into the
 * layer, shows them in the window, or both. The EGL state and the set of live contexts are shared
 * by all threads under the state's lock, while the current context is kept per thread.
 */
#include "Host/OpenGLES/GLContext.h"

#include "Host/OpenGLES/DrawableRegistry.h"
#include "Host/OpenGLES/EGLState.h"
#include "Host/OpenGLES/GLChecks.h"
#include "Host/OpenGLES/GLDisplay.h"
#include "Host/OpenGLES/GLLayer.h"
#include "Host/OpenGLES/ShareGroup.h"
#include "Host/OpenGLES/WindowPresenter.h"
#include "Host/UIKit/Screen.h"
#include "Host/UIKit/View.h"
#include "Host/UIKit/Window.h"

#include <GLES3/gl3.h>

#include <cstdio>
#include <cstring>
#include <set>

namespace HostOpenGLES
{
namespace
{
// Changed by SetCurrent and the destructor, not by MakeCurrentWith, so borrowing the window
// surface for a present leaves it as it was.
thread_local GLContext* t_Current = nullptr;

// Every live context, so a thread whose current context was destroyed on
// another thread finds none current rather than a dangling one.
std::set<const GLContext*>& LiveContexts()
{
    // Touched only with the EGL state's lock held.
    static std::set<const GLContext*> contexts;
    return contexts;
}

// The main screen's layer of a windowed run shows in the window.
bool PresentsIntoWindow(const GLLayer& layer)
{
    if (!GetEGLState().windowed || !layer.owner)
        return false;
    HostUIKit::Window* window = layer.owner->GetWindow();
    return window && window->GetScreen() == &HostUIKit::Screen::MainScreen();
}

// Opens a call that works on the bound renderbuffer: false, reported, when
// `context` is not current; an error left by earlier GL calls is reported as
// theirs, not the call's.
bool ReadBoundRenderbuffer(const GLContext* context, const char* call, GLint& renderbuffer)
{
    if (t_Current != context)
    {
        std::fprintf(stderr, "%s: the context is not current\n", call);
        return false;
    }
    // Long enough for the call names used here; a longer one would be cut short, not overrun.
    char before[96];
    std::snprintf(before, sizeof(before), "before %s", call);
    CheckGLError(before);
    renderbuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    return true;
}

// The present's error checks: only while GLChecksOn(), as each waits on the driver.
bool CheckPresentError(const char* what)
{
    // While the checks are off this answers true, so a present then counts as successful whatever
    // errors GL has pending.
    return !GLChecksOn() || CheckGLError(what);
}

// Reads the bound read framebuffer into `pixels` (resized, its memory
// kept); rows from the bottom; false on an error. Pack state that would
// change what lands in `pixels` is set aside for the read.
bool ReadPixels(int api, uint32_t width, uint32_t height, std::vector<uint8_t>& pixels)
{
    // Level 2 has the pack alignment alone; the others exist from level 3 and must not be asked
    // for below it.
    GLint packBuffer = 0, rowLength = 0, skipRows = 0, skipPixels = 0, alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    if (api >= 3)
    {
        glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
        glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
        glGetIntegerv(GL_PACK_SKIP_ROWS, &skipRows);
        glGetIntegerv(GL_PACK_SKIP_PIXELS, &skipPixels);
        // With a pack buffer bound, glReadPixels takes its last argument as an offset into that
        // buffer, and the pixels would not reach `pixels`.
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    }
    // RGBA rows are a multiple of 4 bytes, so this adds no padding. An alignment of 8 would
    // stretch a row of 3 pixels from 12 bytes to 16 and write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Widened before multiplying, so a large image does not overflow 32 bits.
    pixels.resize(static_cast<size_t>(width) * height * 4);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    if (api >= 3)
    {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
        glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
        glPixelStorei(GL_PACK_SKIP_ROWS, skipRows);
        glPixelStorei(GL_PACK_SKIP_PIXELS, skipPixels);
    }
    // The pack state is back in place before this can report a failure. An image without pixels
    // counts as one.
    return CheckPresentError("PresentRenderbuffer (glReadPixels)") && !pixels.empty();
}

// GL's first row is the bottom one, the layer's the top one: with a height of 3, output row 0
// comes from input row 2. The two vectors must be different ones, and bottomUp must hold width *
// height * 4 bytes.
void FlipRowsInto(const std::vector<uint8_t>& bottomUp, uint32_t width, uint32_t height, std::vector<uint8_t>& topDown)
{
    const size_t row = static_cast<size_t>(width) * 4;
    topDown.resize(bottomUp.size());
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(topDown.data() + row * y, bottomUp.data() + row * (height - 1 - y), row);
}

// The framebuffer bindings a present changes, put back after it.
struct SavedFramebuffers
{
    GLint framebuffer = 0, readFramebuffer = 0, drawFramebuffer = 0;

    // Level 3 can read from one framebuffer and draw to another, so both are kept; level 2 has a
    // single binding. Restore must be given the same level.
    void Save(int api)
    {
        if (api >= 3)
        {
            glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
        }
        else
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    }

    void Restore(int api) const
    {
        if (api >= 3)
        {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
        }
        else
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    }
};
} // namespace

// Starts the display with default options if nobody has yet. On failure it prints why and returns
// null, leaving no EGL context behind.
std::unique_ptr<GLContext> GLContext::Create(int apiLevel, ShareGroup* shareGroup)
{
    if (apiLevel != 2 && apiLevel != 3)
    {
        std::fprintf(stderr, "GLContext::Create: there is no OpenGL ES API level %d\n", apiLevel);
        return nullptr;
    }
    EGLState& state = GetEGLState();
    std::lock_guard<std::recursive_mutex> lock(state.lock);
    if (!state.started && !StartGLDisplay(GLDisplayOptions{}))
        return nullptr;
    if (apiLevel == 3 && !state.es3)
    {
        std::fprintf(stderr, "GLContext::Create: the display makes no OpenGL ES 3 contexts\n");
        return nullptr;
    }
    // A group passed in must already be held by a shared_ptr, or shared_from_this throws. Without
    // one the context gets a group of its own.
    std::shared_ptr<ShareGroup> group = shareGroup ? shareGroup->shared_from_this() : ShareGroup::Create();

    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, apiLevel, EGL_NONE};
    EGLContext native =
        eglCreateContext(state.display, state.config, static_cast<EGLContext>(group->GetShareContext()), attributes);
    if (native == EGL_NO_CONTEXT)
    {
        ReportEGLError(apiLevel == 3 ? "eglCreateContext(OpenGL ES 3)" : "eglCreateContext(OpenGL ES 2)");
        return nullptr;
    }
    EGLSurface surface = EGL_NO_SURFACE;
    // Where EGL cannot make a context current without a surface, a buffer of 1x1 pixel serves as
    // one. Its size does not matter, as drawing goes into renderbuffers.
    if (!state.surfaceless)
    {
        const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(state.display, state.config, size);
        if (surface == EGL_NO_SURFACE)
        {
            ReportEGLError("eglCreatePbufferSurface");
            eglDestroyContext(state.display, native);
            return nullptr;
        }
    }
    std::unique_ptr<GLContext> context(new GLContext());
    context->m_API = apiLevel;
    // Joined before the pointer is moved into the context on the next line; `group` is empty after
    // that.
    group->AddMember(native);
    context->m_ShareGroup = std::move(group);
    context->m_Native = native;
    context->m_Surface = surface;
    // Ties the context to this run of the display; IsOfCurrentDisplay compares it later.
    context->m_Generation = state.generation;
    ++state.liveContexts;
    LiveContexts().insert(context.get());
    return context;
}

GLContext::~GLContext()
{
    EGLState& state = GetEGLState();
    std::lock_guard<std::recursive_mutex> lock(state.lock);
    // Out of the live set first, so that another thread which still has this context as current
    // gets null from GetCurrent.
    LiveContexts().erase(this);
    m_ShareGroup->RemoveMember(m_Native);
    // The handles belong to a display that was stopped, so no EGL call is made with them, and
    // liveContexts, which counts for the present display, is left alone.
    if (!IsOfCurrentDisplay())
    {
        if (m_Presenter)
            m_Presenter->Abandon();
        if (t_Current == this)
            t_Current = nullptr;
        return;
    }
    if (m_Presenter)
    {
        // Its program and texture live in the share group: delete them with this context current.
        GLContext* previous = t_Current;
        if (previous == this || MakeCurrentWith(m_Surface))
            m_Presenter.reset();
        else
            m_Presenter->Abandon();
        // The thread gets back the context it had. With none before, the binding is released, so
        // this context is not still current when it is destroyed.
        if (previous != this)
        {
            if (previous)
                previous->MakeCurrentWith(previous->m_Surface);
            else
                eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
    }
    // Let go before eglDestroyContext, because EGL puts off freeing a context that is current. The
    // lock is recursive, so SetCurrent may take it again.
    if (t_Current == this)
        SetCurrent(nullptr);
    if (!eglDestroyContext(state.display, static_cast<EGLContext>(m_Native)))
        ReportEGLError("eglDestroyContext");
    // Null on a display that needs no surface; then there is nothing to destroy.
    if (m_Surface && !eglDestroySurface(state.display, static_cast<EGLSurface>(m_Surface)))
        ReportEGLError("eglDestroySurface");
    --state.liveContexts;
}

// A context made in generation 0 fails this after one stop, and still fails when the display is
// started again, since the number is then 1.
bool GLContext::IsOfCurrentDisplay() const
{
    const EGLState& state = GetEGLState();
    return state.started && m_Generation == state.generation;
}

// Binds the surface for both drawing and reading, and leaves t_Current alone, so a caller that
// means a lasting change must set it. The callers here hold the EGL state's lock.
bool GLContext::MakeCurrentWith(void* surface) const
{
    EGLState& state = GetEGLState();
    if (!IsOfCurrentDisplay())
    {
        std::fprintf(stderr, "GLContext: the context's display was stopped\n");
        return false;
    }
    EGLSurface egl = static_cast<EGLSurface>(surface);
    if (!eglMakeCurrent(state.display, egl, egl, static_cast<EGLContext>(m_Native)))
        return ReportEGLError("eglMakeCurrent");
    return true;
}

bool GLContext::SetCurrent(GLContext* context)
{
    EGLState& state = GetEGLState();
    std::lock_guard<std::recursive_mutex> lock(state.lock);
    if (!context)
    {
        // Released even when the context was destroyed meanwhile: EGL frees
        // a context destroyed while current only once its thread lets go.
        t_Current = nullptr;
        if (state.started && !eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT))
            return ReportEGLError("eglMakeCurrent(none)");
        return true;
    }
    if (!context->MakeCurrentWith(context->m_Surface))
        return false;
    // Recorded only once EGL has agreed; after a failure the former context remains the current
    // one.
    t_Current = context;
    return true;
}

GLContext* GLContext::GetCurrent()
{
    // A thread without a context is answered without taking the lock.
    if (!t_Current)
        return nullptr;
    EGLState& state = GetEGLState();
    std::lock_guard<std::recursive_mutex> lock(state.lock);
    // The pointer is only compared with the live ones, not followed, as its object may be gone.
    // SetCurrent clears t_Current, so null is returned below.
    if (!LiveContexts().count(t_Current))
        SetCurrent(nullptr); // destroyed on another thread: let EGL free it
    return t_Current;
}

// Works on the renderbuffer bound in this context, which must be current. A null layer detaches:
// the record goes and the storage shrinks to nothing. A size that is refused leaves both the
// storage and the record as they were.
bool GLContext::RenderbufferStorageFromDrawable(GLLayer* layer)
{
    GLint renderbuffer = 0;
    if (!ReadBoundRenderbuffer(this, "RenderbufferStorageFromDrawable", renderbuffer))
        return false;
    if (renderbuffer == 0)
    {
        std::fprintf(stderr, "RenderbufferStorageFromDrawable: no renderbuffer is bound\n");
        return false;
    }
    const unsigned name = static_cast<unsigned>(renderbuffer);
    if (!layer)
    {
        UnbindDrawable(m_ShareGroup.get(), name);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 0, 0);
        return CheckGLError("RenderbufferStorageFromDrawable(detach)");
    }
    const uint32_t width = layer->GetDrawableWidth();
    const uint32_t height = layer->GetDrawableHeight();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Exactly the largest size is still accepted. Testing here gives a message with the numbers
    // instead of a bare GL error.
    if (width == 0 || height == 0 || width > static_cast<uint32_t>(maxSize) || height > static_cast<uint32_t>(maxSize))
    {
        std::fprintf(stderr, "RenderbufferStorageFromDrawable: a drawable of %ux%u pixels cannot be stored (max %d)\n",
                     width, height, maxSize);
        return false;
    }
    const GLenum format = layer->colorFormat == DrawableColorFormat::RGB565 ? GL_RGB565 : GL_RGBA8;
    glRenderbufferStorage(GL_RENDERBUFFER, format, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    if (!CheckGLError("RenderbufferStorageFromDrawable"))
        return false;
    // Recorded after GL accepted the storage, with the size as it is now: the layer may change
    // later, and a present must use the size the pixels really have.
    BindDrawable(m_ShareGroup.get(), name, {layer, width, height});
    return true;
}

// Asks GL which renderbuffer is bound, so the size can be checked as well.
bool GLContext::PresentRenderbuffer()
{
    GLint renderbuffer = 0;
    if (!ReadBoundRenderbuffer(this, "PresentRenderbuffer", renderbuffer))
        return false;
    return PresentBound(static_cast<unsigned>(renderbuffer), true);
}

// For a caller that knows the bound name. With the checks off its word is taken and GL is asked
// nothing; with them on, a name other than the bound one is refused.
bool GLContext::PresentRenderbuffer(unsigned renderbuffer)
{
    if (!GLChecksOn())
    {
        if (t_Current != this)
        {
            std::fprintf(stderr, "PresentRenderbuffer: the context is not current\n");
            return false;
        }
        return PresentBound(renderbuffer, false);
    }
    GLint bound = 0;
    if (!ReadBoundRenderbuffer(this, "PresentRenderbuffer", bound))
        return false;
    if (static_cast<unsigned>(bound) != renderbuffer)
    {
        std::fprintf(stderr, "PresentRenderbuffer: renderbuffer %u is not the bound one (%d)\n", renderbuffer, bound);
        return false;
    }
    return PresentBound(renderbuffer, true);
}

// With checkSize the renderbuffer must be the bound one, as GL reports the size of whatever is
// bound. Returns true, and counts the present, only when each needed copy worked.
bool GLContext::PresentBound(unsigned renderbuffer, bool checkSize)
{
    const std::optional<DrawableBinding> binding = FindDrawable(m_ShareGroup.get(), renderbuffer);
    if (!binding)
    {
        std::fprintf(stderr, "PresentRenderbuffer: renderbuffer %u has no drawable\n", renderbuffer);
        return false;
    }
    // A renderbuffer given other storage since (or a reused name) is not the drawable any more.
    GLint width = 0, height = 0;
    if (checkSize)
    {
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
    }
    // A record of 640x960 against storage that is now 320x480 ends the present here.
    if (checkSize && (static_cast<uint32_t>(width) != binding->width || static_cast<uint32_t>(height) != binding->height))
    {
        std::fprintf(stderr, "PresentRenderbuffer: renderbuffer %u is %dx%d, its drawable %ux%u\n", renderbuffer,
                     width, height, binding->width, binding->height);
        return false;
    }
    GLLayer& layer = *binding->layer;
    const bool intoWindow = PresentsIntoWindow(layer);
    const bool keep = layer.KeepsPresentedPixels();
    bool shown = true;
    // A layer that is neither in the window nor keeps its pixels needs no GL work; its present is
    // merely counted.
    if (intoWindow || keep)
    {
        SavedFramebuffers saved;
        saved.Save(m_API);
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        // At level 3 this target sets the read and the draw binding together, so ReadPixels reads
        // from the new framebuffer.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  static_cast<GLuint>(renderbuffer));
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE)
        {
            std::fprintf(stderr, "PresentRenderbuffer: framebuffer status 0x%04X\n", static_cast<unsigned>(status));
            shown = false;
        }
        else
        {
            // Level 3 can blit to the window inside GL, so it reads the pixels back only for a
            // layer that keeps them. Level 2 has no blit, and its presenter draws from these
            // pixels.
            if (keep || m_API < 3)
                shown = ReadPixels(m_API, binding->width, binding->height, m_ReadBack);
            else
                m_ReadBack.clear();
            if (shown && keep)
            {
                // The layer keeps its rows from the top, while m_ReadBack stays bottom-up for the
                // window.
                FlipRowsInto(m_ReadBack, binding->width, binding->height, layer.m_Pixels);
                layer.m_PresentedWidth = binding->width;
                layer.m_PresentedHeight = binding->height;
            }
            if (shown && intoWindow)
                shown = PresentIntoWindow(framebuffer, binding->width, binding->height, m_ReadBack);
        }
        // Before the delete, because deleting a framebuffer that is still bound resets the binding
        // to 0.
        saved.Restore(m_API);
        glDeleteFramebuffers(1, &framebuffer);
        // The check stands first so that it runs, and drains the error flags, even when the
        // present has already failed.
        shown = CheckPresentError("PresentRenderbuffer") && shown;
    }
    if (shown)
        ++layer.m_PresentCount;
    return shown;
}

// `framebuffer` is the source at level 3 and `bottomUp` at level 2; the other one goes unused. The
// caller restores the framebuffer bindings changed here.
bool GLContext::PresentIntoWindow(unsigned framebuffer, uint32_t width, uint32_t height,
                                  const std::vector<uint8_t>& bottomUp)
{
    EGLState& state = GetEGLState();
    std::lock_guard<std::recursive_mutex> lock(state.lock);
    // Only the surface is exchanged: the context stays the same, so its framebuffers and state
    // remain usable.
    if (state.windowSurface == EGL_NO_SURFACE || !MakeCurrentWith(state.windowSurface))
        return false;
    EGLint windowWidth = 0, windowHeight = 0;
    eglQuerySurface(state.display, state.windowSurface, EGL_WIDTH, &windowWidth);
    eglQuerySurface(state.display, state.windowSurface, EGL_HEIGHT, &windowHeight);
    bool drawn = true;
    if (m_API >= 3)
    {
        // A scissor box left on by earlier drawing would clip the blit. It and the colour mask are
        // opened for the copy and put back after it.
        GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        GLboolean mask[4];
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        // Framebuffer 0 means the window's back buffer while the window surface is current.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const bool sameSize = static_cast<EGLint>(width) == windowWidth && static_cast<EGLint>(height) == windowHeight;
        // Fills the whole window whatever its shape, so a source of other proportions is
        // stretched. Filtering is used only when the sizes differ. Both sides count rows from the
        // bottom, so nothing is flipped.
        glBlitFramebuffer(0, 0, static_cast<GLint>(width), static_cast<GLint>(height), 0, 0, windowWidth, windowHeight,
                          GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
        drawn = CheckPresentError("PresentRenderbuffer (glBlitFramebuffer)");
        glColorMask(mask[0], mask[1], mask[2], mask[3]);
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
    }
    else
    {
        // Made at the first level-2 window present and kept for the following ones; the destructor
        // disposes of it.
        if (!m_Presenter)
            m_Presenter = std::make_unique<WindowPresenter>();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        drawn = m_Presenter->Draw(bottomUp, width, height, static_cast<uint32_t>(windowWidth),
                                  static_cast<uint32_t>(windowHeight));
    }
    // A failed draw is not swapped in, so the window keeps its last picture. The switch back below
    // is tried first in its condition, and so happens after a failure too.
    if (drawn && !eglSwapBuffers(state.display, state.windowSurface))
        drawn = ReportEGLError("eglSwapBuffers");
    // Back on the context's own surface: the window is only borrowed for the present.
    return MakeCurrentWith(m_Surface) && drawn;
}
} // namespace HostOpenGLES
