#pragma once
// The GL contexts of the displays and what the shell's GL code shares: the
// capability flags, the scoped switch of the current context and the error
// check after every GL call. Main thread only.

#include <memory>

namespace HostOpenGLES
{
class GLContext;
}

/// With a parent, a context of the parent's level in its share group, so
/// every display shares the main display's textures and buffers. Without,
/// level 3 first (system 7.0 or newer), then level 2, each only when the
/// engine allows it. Null when none can be made.
std::unique_ptr<HostOpenGLES::GLContext> CreateEAGLContext(HostOpenGLES::GLContext* parent);

/// Capabilities of the main context, false until InitGLESExtensions.
extern bool supportsDiscardFramebuffer;
extern bool supportsMSAA;
extern bool supportsPackedDepthStencil;
/// Level 3 has all three; level 2 takes each from the extension string.
void InitGLESExtensions(int apiLevel);

/// Makes the context current for the length of a scope (null: none) and
/// brings the previous one back at its end.
class ScopedEAGLContext
{
public:
    explicit ScopedEAGLContext(HostOpenGLES::GLContext* context);
    ~ScopedEAGLContext();
    ScopedEAGLContext(const ScopedEAGLContext&) = delete;
    ScopedEAGLContext& operator=(const ScopedEAGLContext&) = delete;

private:
    HostOpenGLES::GLContext* m_Previous;
};

/// Prints "OpenGLES error 0x%04X in %s:%i\n" when glGetError has one; nothing
/// else. Asks GL only while HostOpenGLES::GLChecksOn().
void CheckGLESError(const char* file, int line);
/// A GL call followed by its error check.
#define GLES_CHK(call)                                                                                                 \
    do                                                                                                                 \
    {                                                                                                                  \
        call;                                                                                                          \
        CheckGLESError(__FILE__, __LINE__);                                                                            \
    } while (false)
