// Preloaded into the player by the end-to-end checks: counts the GL
// textures, renderbuffers and framebuffers and the EGL contexts the process
// makes and ends, at the library boundary (each call is passed on to the
// driver), and prints what is left when the process exits, with the pixel
// read-backs (glReadPixels calls) the process made and its clears that the
// rasterizer was not discarding (GL_RASTERIZER_DISCARD off):
//
//   gl census at exit: C contexts, T textures, R renderbuffers, F framebuffers; P pixel reads, K clears drawn
//
// Names are counted once made; a name deleted twice or never made counts
// nothing. The destructor runs after main returns or std::exit starts.

#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <dlfcn.h>

#include <cstdio>
#include <mutex>
#include <set>

namespace
{
struct Census
{
    std::mutex lock;
    std::set<GLuint> textures, renderbuffers, framebuffers;
    std::set<EGLContext> contexts;
    unsigned long pixelReads = 0;
    unsigned long clearsDrawn = 0;
    bool discarding = false;
};

// Never destroyed: the report at exit must outlive every other destructor.
Census& TheCensus()
{
    static Census* census = new Census();
    return *census;
}

template <class Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void Made(std::set<GLuint>& live, GLsizei n, const GLuint* names)
{
    std::lock_guard<std::mutex> guard(TheCensus().lock);
    for (GLsizei i = 0; i < n; ++i)
        live.insert(names[i]);
}

void Deleted(std::set<GLuint>& live, GLsizei n, const GLuint* names)
{
    std::lock_guard<std::mutex> guard(TheCensus().lock);
    for (GLsizei i = 0; i < n; ++i)
        live.erase(names[i]);
}

// Whether the rasterizer discards, as the process last set it.
void NoteCapability(GLenum capability, bool enabled)
{
    if (capability != GL_RASTERIZER_DISCARD)
        return;
    std::lock_guard<std::mutex> guard(TheCensus().lock);
    TheCensus().discarding = enabled;
}

__attribute__((destructor)) void ReportAtExit()
{
    Census& census = TheCensus();
    std::lock_guard<std::mutex> guard(census.lock);
    std::fprintf(stderr,
                 "gl census at exit: %zu contexts, %zu textures, %zu renderbuffers, %zu framebuffers; %lu pixel reads, "
                 "%lu clears drawn\n",
                 census.contexts.size(), census.textures.size(), census.renderbuffers.size(),
                 census.framebuffers.size(), census.pixelReads, census.clearsDrawn);
}
} // namespace

// The pair of entry points of one kind of name.
#define VELTO_CENSUS_NAMES(Gen, Delete, live)                                    \
    void Gen(GLsizei n, GLuint* names)                                           \
    {                                                                            \
        static auto next = Next<void (*)(GLsizei, GLuint*)>(#Gen);               \
        next(n, names);                                                          \
        Made(TheCensus().live, n, names);                                        \
    }                                                                            \
    void Delete(GLsizei n, const GLuint* names)                                  \
    {                                                                            \
        static auto next = Next<void (*)(GLsizei, const GLuint*)>(#Delete);      \
        Deleted(TheCensus().live, n, names);                                     \
        next(n, names);                                                          \
    }

extern "C" {
VELTO_CENSUS_NAMES(glGenTextures, glDeleteTextures, textures)
VELTO_CENSUS_NAMES(glGenRenderbuffers, glDeleteRenderbuffers, renderbuffers)
VELTO_CENSUS_NAMES(glGenFramebuffers, glDeleteFramebuffers, framebuffers)

EGLContext eglCreateContext(EGLDisplay display, EGLConfig config, EGLContext share, const EGLint* attributes)
{
    static auto next = Next<EGLContext (*)(EGLDisplay, EGLConfig, EGLContext, const EGLint*)>("eglCreateContext");
    EGLContext context = next(display, config, share, attributes);
    if (context != EGL_NO_CONTEXT)
    {
        std::lock_guard<std::mutex> guard(TheCensus().lock);
        TheCensus().contexts.insert(context);
    }
    return context;
}

void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels)
{
    static auto next = Next<void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)>("glReadPixels");
    {
        std::lock_guard<std::mutex> guard(TheCensus().lock);
        ++TheCensus().pixelReads;
    }
    next(x, y, width, height, format, type, pixels);
}

void glEnable(GLenum capability)
{
    static auto next = Next<void (*)(GLenum)>("glEnable");
    NoteCapability(capability, true);
    next(capability);
}

void glDisable(GLenum capability)
{
    static auto next = Next<void (*)(GLenum)>("glDisable");
    NoteCapability(capability, false);
    next(capability);
}

void glClear(GLbitfield mask)
{
    static auto next = Next<void (*)(GLbitfield)>("glClear");
    {
        std::lock_guard<std::mutex> guard(TheCensus().lock);
        if (!TheCensus().discarding)
            ++TheCensus().clearsDrawn;
    }
    next(mask);
}

EGLBoolean eglDestroyContext(EGLDisplay display, EGLContext context)
{
    static auto next = Next<EGLBoolean (*)(EGLDisplay, EGLContext)>("eglDestroyContext");
    const EGLBoolean destroyed = next(display, context);
    if (destroyed)
    {
        std::lock_guard<std::mutex> guard(TheCensus().lock);
        TheCensus().contexts.erase(context);
    }
    return destroyed;
}
}
