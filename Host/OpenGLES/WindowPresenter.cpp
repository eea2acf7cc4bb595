/*
 * Uploads a frame's pixels to a texture and draws it over the target area as a two-triangle strip.
 * The first Draw makes the program, corner buffer and texture through Build; later calls reuse
 * them and only respecify the image. Since the quad shares the current context with other drawing,
 * Draw records the state it is about to change in a SavedState and restores it afterwards, while
 * Build itself puts back the two bindings it touches. The destructor deletes the GL names unless
 * Abandon has zeroed them first.
 */
#include "Host/OpenGLES/WindowPresenter.h"

#include "Host/OpenGLES/EGLState.h"

#include <GLES2/gl2.h>

#include <cstdio>

namespace HostOpenGLES
{
namespace
{
// Maps clip space to texture space: -1 becomes 0 and 1 becomes 1, so the first row of pixels, at v
// = 0, lands at the bottom and needs no flip.
const char* kVertexShader = "attribute vec2 position;\n"
                            "varying vec2 uv;\n"
                            "void main() { uv = position * 0.5 + 0.5; gl_Position = vec4(position, 0.0, 1.0); }\n";
const char* kFragmentShader = "precision mediump float;\n"
                              "varying vec2 uv;\n"
                              "uniform sampler2D frame;\n"
                              "void main() { gl_FragColor = texture2D(frame, uv); }\n";

// Returns 0 after printing the log on failure, with the shader object already deleted, so the
// caller owns only a nonzero result.
GLuint CompileShader(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
    {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        std::fprintf(stderr, "The present shader does not compile: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The GL state the quad changes, put back after it is drawn.
struct SavedState
{
    GLint program, texture, activeTexture, arrayBuffer, unpackAlignment;
    GLint viewport[4];
    GLboolean colorMask[4];
    GLboolean blend, depth, stencil, scissor, cull;
    GLint attributeEnabled, attributeSize, attributeType, attributeNormalized, attributeStride, attributeBuffer;
    void* attributePointer;

    void Save(GLuint attribute)
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        // The texture binding is kept per unit, so unit 0 is selected before its binding is read;
        // the caller's unit is recorded just above.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
        blend = glIsEnabled(GL_BLEND);
        depth = glIsEnabled(GL_DEPTH_TEST);
        stencil = glIsEnabled(GL_STENCIL_TEST);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        cull = glIsEnabled(GL_CULL_FACE);
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &attributeEnabled);
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_SIZE, &attributeSize);
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_TYPE, &attributeType);
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &attributeNormalized);
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &attributeStride);
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &attributeBuffer);
        glGetVertexAttribPointerv(attribute, GL_VERTEX_ATTRIB_ARRAY_POINTER, &attributePointer);
    }

    static void Switch(GLenum capability, GLboolean on)
    {
        if (on)
            glEnable(capability);
        else
            glDisable(capability);
    }

    void Restore(GLuint attribute) const
    {
        // glVertexAttribPointer takes the buffer bound at that moment into the attribute, so the
        // attribute's own buffer is bound first and the caller's GL_ARRAY_BUFFER binding returns
        // only afterwards.
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(attributeBuffer));
        glVertexAttribPointer(attribute, attributeSize, static_cast<GLenum>(attributeType),
                              static_cast<GLboolean>(attributeNormalized), attributeStride, attributePointer);
        if (attributeEnabled)
            glEnableVertexAttribArray(attribute);
        else
            glDisableVertexAttribArray(attribute);
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glUseProgram(static_cast<GLuint>(program));
        // Unit 0 is still active here, so its texture goes back before the caller's unit is
        // selected; the other order could bind it to the wrong unit.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
        Switch(GL_BLEND, blend);
        Switch(GL_DEPTH_TEST, depth);
        Switch(GL_STENCIL_TEST, stencil);
        Switch(GL_SCISSOR_TEST, scissor);
        Switch(GL_CULL_FACE, cull);
    }
};
} // namespace

// The context that owns the names must be current here; names at zero, after Abandon or without
// any Draw, are passed over.
WindowPresenter::~WindowPresenter()
{
    if (m_Program)
        glDeleteProgram(m_Program);
    if (m_Texture)
        glDeleteTextures(1, &m_Texture);
    if (m_Buffer)
        glDeleteBuffers(1, &m_Buffer);
}

void WindowPresenter::Abandon()
{
    m_Program = m_Texture = m_Buffer = 0;
}

bool WindowPresenter::Build()
{
    GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment)
    {
        // One of the two may have compiled; glDeleteShader ignores the name 0.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    m_Program = glCreateProgram();
    glAttachShader(m_Program, vertex);
    glAttachShader(m_Program, fragment);
    glLinkProgram(m_Program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &linked);
    if (!linked)
    {
        std::fprintf(stderr, "The present shader does not link\n");
        glDeleteProgram(m_Program);
        // Back to zero, so the next Draw tries Build again and the destructor has no program to
        // delete.
        m_Program = 0;
        return false;
    }
    m_PositionAttribute = glGetAttribLocation(m_Program, "position");

    GLint previousBuffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
    const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    glGenBuffers(1, &m_Buffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousBuffer));

    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGenTextures(1, &m_Texture);
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    // No mipmaps are uploaded, and the default minifying filter would leave the texture
    // incomplete. Level-2 contexts also require edge clamping for sizes that are not powers of
    // two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    return CheckGLError("WindowPresenter::Build");
}

bool WindowPresenter::Draw(const std::vector<uint8_t>& pixels, uint32_t width, uint32_t height, uint32_t targetWidth,
                           uint32_t targetHeight)
{
    // Build runs before Save because the attribute's index is known only once the program is
    // linked.
    if (!m_Program && !Build())
        return false;
    const GLuint attribute = static_cast<GLuint>(m_PositionAttribute);
    SavedState saved;
    saved.Save(attribute);

    glBindTexture(GL_TEXTURE_2D, m_Texture);
    // Rows are width * 4 bytes without padding, which an alignment of 4 matches: 3 pixels take 12
    // bytes, where an alignment of 8 would step 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    glUseProgram(m_Program);
    // Sampler value 0 means texture unit 0, which Save left active.
    glUniform1i(glGetUniformLocation(m_Program, "frame"), 0);
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    glVertexAttribPointer(attribute, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(attribute);
    glViewport(0, 0, static_cast<GLsizei>(targetWidth), static_cast<GLsizei>(targetHeight));
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Checked before Restore, so the result does not depend on the restoring calls.
    const bool drawn = CheckGLError("WindowPresenter::Draw");

    saved.Restore(attribute);
    return drawn;
}
} // namespace HostOpenGLES
