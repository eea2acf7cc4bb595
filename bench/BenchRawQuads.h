#pragma once
// Shared by the benchmarks that hold a camera's frame against a minimal GLES
// program drawing the same quads: the engine's frame as the player runs it,
// and the raw side's program (a texture times a vertex colour through one
// matrix; position, texture coordinate and colour at attributes 0, 1 and 2),
// its grey texture, its quads' 16-bit indices, and the state around its runs.

#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/renderers/base/Renderer.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <vector>

/// One frame of the player's: the device's frame around the renderers'
/// updates and every on-screen camera. Its end is where the device's buffer
/// pool takes back the buffers drawn from two frames before; without it
/// every frame would make new ones. Kept out of line, so a profiler can
/// count the instructions of one frame.
[[gnu::noinline]] inline void EngineCameraFrame()
{
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    Renderer::ProcessUpdateList();
    GetRenderManager().RenderOnscreenCameras();
    device.EndFrame();
    glFinish();
}

class RawQuadProgram
{
public:
    /// A texture of side x side grey texels and the indices of up to maxQuads quads.
    RawQuadProgram(int textureSide, int maxQuads)
    {
        const GLuint vertex = Compile(GL_VERTEX_SHADER, R"(#version 300 es
in vec3 position; in vec2 uv; in vec4 color; uniform highp mat4 matrix;
out vec2 v_uv; out lowp vec4 v_color;
void main() { gl_Position = matrix * vec4(position, 1.0); v_uv = uv; v_color = color; })");
        const GLuint fragment = Compile(GL_FRAGMENT_SHADER, R"(#version 300 es
precision mediump float; uniform sampler2D mainTexture; in vec2 v_uv; in lowp vec4 v_color; out vec4 fragColor;
void main() { fragColor = texture(mainTexture, v_uv) * v_color; })");
        m_Program = glCreateProgram();
        glAttachShader(m_Program, vertex);
        glAttachShader(m_Program, fragment);
        glBindAttribLocation(m_Program, 0, "position");
        glBindAttribLocation(m_Program, 1, "uv");
        glBindAttribLocation(m_Program, 2, "color");
        glLinkProgram(m_Program);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        m_MatrixLocation = glGetUniformLocation(m_Program, "matrix");

        glGenTextures(1, &m_Texture);
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        const std::vector<UInt8> texels(static_cast<size_t>(textureSide) * textureSide * 4, 200);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textureSide, textureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        std::vector<UInt16> indices;
        for (int i = 0; i < maxQuads; ++i)
        {
            const UInt16 first = static_cast<UInt16>(4 * i);
            indices.insert(indices.end(), {first, UInt16(first + 1), UInt16(first + 2), first, UInt16(first + 2),
                                           UInt16(first + 3)});
        }
        glGenBuffers(1, &m_IndexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(UInt16)),
                     indices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m_VertexBuffer);
    }
    ~RawQuadProgram()
    {
        glDeleteBuffers(1, &m_VertexBuffer);
        glDeleteBuffers(1, &m_IndexBuffer);
        glDeleteTextures(1, &m_Texture);
        glDeleteProgram(m_Program);
    }
    RawQuadProgram(const RawQuadProgram&) = delete;
    RawQuadProgram& operator=(const RawQuadProgram&) = delete;

    /// Clears the target, binds the program with the matrix, the texture,
    /// alpha blending and the indices, and streams the vertices into the
    /// bound vertex buffer; attributes 0..2 are on, their pointers the
    /// caller's.
    void BeginFrame(const Matrix4x4f& matrix, const void* vertices, size_t bytes) const
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(m_Program);
        glUniformMatrix4fv(m_MatrixLocation, 1, GL_FALSE, matrix.GetPtr());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
    }

    /// The device's state is not the raw program's: it is set again before a raw run.
    static void EnterRun() { GetGfxDevice().InvalidateState(); }
    /// After a raw run: the attributes off, the buffers and the program unbound, the device's state set again.
    static void LeaveRun()
    {
        glDisableVertexAttribArray(0);
        glDisableVertexAttribArray(1);
        glDisableVertexAttribArray(2);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glUseProgram(0);
        GetGfxDevice().InvalidateState();
    }

    /// A compiled shader of the kind, for the raw programs of other benchmarks too.
    static GLuint Compile(GLenum kind, const char* text)
    {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        return shader;
    }

private:

    GLuint m_Program = 0;
    GLuint m_VertexBuffer = 0;
    GLuint m_IndexBuffer = 0;
    GLuint m_Texture = 0;
    GLint m_MatrixLocation = -1;
};
