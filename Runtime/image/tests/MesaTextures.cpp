/*
 * Decodes compressed textures with the GL driver and reads the texels back as RGBA bytes. Create
 * starts the EGL display if needed, makes an OpenGL ES 3 context current and links one program,
 * which Decode then uses to draw the texture over a framebuffer of the same size. The other
 * methods issue GL calls without making the context current themselves, so it must still be
 * current on the calling thread. The destructor gives up the program and the context.
 */
#include "Runtime/image/tests/MesaTextures.h"

#include "Host/OpenGLES/GLContext.h"
#include "Host/OpenGLES/GLDisplay.h"

#include <GLES3/gl3.h>

#include <cstring>

namespace ImageTests
{
namespace
{
// Maps clip space -1..1 to texture coordinates 0..1, so the first texture row is drawn to the
// first framebuffer row and glReadPixels returns rows in upload order.
const char* const kVertex = "#version 300 es\nin vec2 position;\nout vec2 uv;\n"
                            "void main() { uv = position * 0.5 + 0.5; gl_Position = vec4(position, 0.0, 1.0); }\n";
// GLSL ES fragment shaders have no default float precision, so the precision line is needed for
// this to compile.
const char* const kFragment = "#version 300 es\nprecision highp float;\nin vec2 uv;\nuniform sampler2D image;\n"
                              "out vec4 color;\nvoid main() { color = texture(image, uv); }\n";

// Compile status is not queried here: a shader that fails to compile makes the link fail, and
// Create tests that.
GLuint Compile(GLenum kind, const char* text)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}
} // namespace

// Defined here so that the header needs no GL types. The destructor therefore has to be in this
// file too, where the type is complete.
struct MesaTextures::State
{
    std::unique_ptr<HostOpenGLES::GLContext> context;
    GLuint program = 0;
};

std::unique_ptr<MesaTextures> MesaTextures::Create(std::string& why)
{
    using namespace HostOpenGLES;
    // A display that some other code has already started is reused.
    if (!IsGLDisplayStarted() && !StartGLDisplay(GLDisplayOptions{}))
    {
        why = "no EGL display can be made here";
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<MesaTextures> mesa(new MesaTextures);
    mesa->m_State = std::make_unique<State>();
    mesa->m_State->context = GLContext::Create(3);
    if (mesa->m_State->context == nullptr || !GLContext::SetCurrent(mesa->m_State->context.get()))
    {
        why = "no OpenGL ES 3 context on this display";
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragment));
    // A location binding takes effect only at the next link, so it must come before glLinkProgram.
    // Decode feeds its vertices to attribute 0.
    glBindAttribLocation(program, 0, "position");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        why = "the read-back program does not link";
        return nullptr;
    }
    mesa->m_State->program = program;
    return mesa;
}

MesaTextures::~MesaTextures()
{
    if (m_State && m_State->context)
    {
        // The program is deleted before the context is released; m_State destroys the context
        // object itself after this body.
        glDeleteProgram(m_State->program);
        HostOpenGLES::GLContext::SetCurrent(nullptr);
    }
}

bool MesaTextures::HasExtension(const char* name) const
{
    // OpenGL ES 3 lists extensions one by one, and whole names are compared, so a name that is
    // merely a prefix of another does not match.
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
        if (std::strcmp(reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i)), name) == 0)
            return true;
    return false;
}

void MesaTextures::Upload(unsigned internalFormat, int width, int height, const std::vector<uint8_t>& blocks)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, static_cast<GLsizei>(blocks.size()),
                           blocks.data());
    // Waits until GL has completed the upload, so that a caller's timing includes it.
    glFinish();
    glDeleteTextures(1, &texture);
}

std::vector<uint8_t> MesaTextures::Decode(unsigned internalFormat, int width, int height,
                                          const std::vector<uint8_t>& blocks)
{
    // GL keeps error flags until they are read. Clearing old ones makes the check at the end speak
    // for this call only.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    GLuint texture = 0, target = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, static_cast<GLsizei>(blocks.size()),
                           blocks.data());
    // Only level 0 is uploaded. The default minifying filter wants mipmaps, without which the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);

    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    {
        // With the viewport as large as the texture, each fragment centre falls on a texel centre
        // and no texel is scaled or blended.
        glViewport(0, 0, width, height);
        glDisable(GL_BLEND);
        glUseProgram(m_State->program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(glGetUniformLocation(m_State->program, "image"), 0);
        const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        // With no array buffer bound, the pointer below is taken as an address in client memory.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
        glEnableVertexAttribArray(0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    else
        pixels.clear();
    // An error anywhere above empties the result, as an incomplete framebuffer does, so an empty
    // vector means failure for a non-empty image.
    if (glGetError() != GL_NO_ERROR)
        pixels.clear();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &target);
    glDeleteTextures(1, &texture);
    return pixels;
}
} // namespace ImageTests
