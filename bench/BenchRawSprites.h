#pragma once
// The minimal GLES program the sprite benchmarks hold the engine's sprites
// against: each frame writes every quad's corners through its world matrix,
// with its texture coordinates and tint, into one buffer and draws them all
// with one glDrawElements, then waits with glFinish.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector3f.h"

#include "bench/BenchRawQuads.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <utility>
#include <vector>

/// One sprite's quad: its world matrix, its half size about its pivot, its
/// atlas rectangle in texture coordinates and its tint as bytes.
struct RawSpriteQuad
{
    Matrix4x4f world;
    float halfWidth, halfHeight;
    float u0, v0, u1, v1;
    UInt8 tint[4];
};

class RawSprites
{
public:
    RawSprites(int textureSide, std::vector<RawSpriteQuad> quads)
        : m_Program(textureSide, static_cast<int>(quads.size())), m_Quads(std::move(quads)),
          m_Vertices(m_Quads.size() * 4)
    {
    }

    void Frame(const Matrix4x4f& viewProjection)
    {
        static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (size_t i = 0; i < m_Quads.size(); ++i)
        {
            const RawSpriteQuad& quad = m_Quads[i];
            const float uvs[4][2] = {{quad.u0, quad.v0}, {quad.u1, quad.v0}, {quad.u1, quad.v1}, {quad.u0, quad.v1}};
            for (int c = 0; c < 4; ++c)
            {
                Vertex& vertex = m_Vertices[i * 4 + static_cast<size_t>(c)];
                const Vector3f p = quad.world.MultiplyPoint3(
                    Vector3f(corners[c][0] * quad.halfWidth, corners[c][1] * quad.halfHeight, 0.0f));
                vertex.position[0] = p.x;
                vertex.position[1] = p.y;
                vertex.position[2] = p.z;
                vertex.uv[0] = uvs[c][0];
                vertex.uv[1] = uvs[c][1];
                for (int k = 0; k < 4; ++k)
                    vertex.color[k] = quad.tint[k];
            }
        }
        m_Program.BeginFrame(viewProjection, m_Vertices.data(), m_Vertices.size() * sizeof(Vertex));
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(20));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_Quads.size() * 6), GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }

private:
    struct Vertex
    {
        float position[3];
        float uv[2];
        UInt8 color[4];
    };

    RawQuadProgram m_Program;
    std::vector<RawSpriteQuad> m_Quads;
    std::vector<Vertex> m_Vertices;
};
