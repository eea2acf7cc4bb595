#pragma once
// The vertices of particles, written straight into a dynamic vertex chunk.
// The four quad modes build one quad per particle in view space; mesh
// particles copy a cached mesh per particle, moved, turned and scaled by it.
// Everything per draw (axes, normal terms, size limit, sheet scales) is
// computed once in ParticleGeometryParams; the per-particle work is one
// point transform and at most one sine and cosine.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <cstddef>

struct ParticleSystemParticles;
class ParticleSystemRenderer;
class Mesh;

/// The vertex of the quad modes (52 bytes): the chunk channels position,
/// normal, colour, first texture coordinate and tangent, in that order. The
/// tangent's x, y are the same corner in the next sheet frame, z the blend
/// toward it.
struct ParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv;
    Vector4f tangent;
};
static_assert(sizeof(ParticleVertex) == 52);

/// The chunk channels of quad particles.
constexpr UInt32 kParticleQuadChannels = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 3) | (1u << 5);

/// The renderer settings the generators read, copied so they never reach the component.
struct ParticleRendererSettings
{
    int renderMode = 0;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    float maxParticleSize = 0.5f;
    float normalDirection = 1.0f;
};

struct ParticleGeometryParams
{
    Matrix4x4f viewMatrix;
    /// The camera's velocity turned into view space.
    Vector3f cameraVelocity;
    int tilesX = 1;
    int tilesY = 1;
    /// The quad size limit at view depth z is sizeLimitSlope * z + sizeLimitOffset.
    float sizeLimitSlope = 0.0f;
    float sizeLimitOffset = 0.0f;
    float numFrames = 1.0f;
    float tileWidth = 1.0f;
    float tileHeight = 1.0f;
    Vector3f axisA;
    Vector3f axisB;
    bool hasSheet = false;
    float cornerNormalWeight = 0.0f;
    Vector3f baseNormal;
};

/// The camera the params read: its view width at the near plane, its near
/// distance, whether it is orthographic, and its world velocity.
struct ParticleCameraInfo
{
    float nearPlaneWorldWidth = 1.0f;
    float nearClip = 0.3f;
    bool orthographic = false;
    Vector3f velocity = Vector3f(0.0f, 0.0f, 0.0f);
};

/// The constants of one draw.
void BuildParticleGeometryParams(ParticleGeometryParams& params, const ParticleRendererSettings& settings,
                                 const ParticleCameraInfo& camera, const Matrix4x4f& viewMatrix, int tilesX,
                                 int tilesY, bool hasSheet);

/// Writes 4 × count vertices for particles [from, from + count) with the
/// generator of the settings' mode; a mode outside 0..3 writes nothing and
/// returns false. modelview is the view times the draw's matrix.
bool GenerateParticleGeometry(const ParticleGeometryParams& params, const ParticleRendererSettings& settings,
                              const Matrix4x4f& modelview, const ParticleSystemParticles& particles,
                              const ColorRGBA32* colors, const float* sizes, const float* sheetIndices,
                              ParticleVertex* vertices, size_t from, size_t count);

/// One cached mesh as mesh particles read it; a channel the mesh lacks reads
/// a default through stride 0.
struct MeshParticleSource
{
    UInt32 vertexCount = 0;
    const UInt8* positions = nullptr;
    size_t positionStride = 0;
    const UInt8* normals = nullptr;
    size_t normalStride = 0;
    const UInt8* tangents = nullptr;
    size_t tangentStride = 0;
    const UInt8* colors = nullptr;
    size_t colorStride = 0;
    bool hasColors = false;
    const UInt8* uvs = nullptr;
    size_t uvStride = 0;
    const UInt16* indices = nullptr;
    UInt32 indexCount = 0;
};

/// A source for the mesh with these triangle indices; false when its
/// vertex data cannot be read (no float positions).
bool MakeMeshParticleSource(const Mesh& mesh, const UInt16* indices, UInt32 indexCount, MeshParticleSource& source);

/// Which cached mesh particle seed draws with, from sourceCount sources.
int ChooseParticleMesh(UInt32 randomSeed, int sourceCount);

/// Bytes of a mesh-particle vertex: position, normal when asked, colour,
/// first texture coordinate, tangent when asked.
int MeshParticleVertexSize(bool normals, bool tangents);

/// Writes one mesh copy for a particle: positions by trs, normals and tangents
/// turned by tr's rotation, colours times the particle's. Returns the vertices
/// written (0 for a combination no writer serves, reported).
UInt32 WriteMeshParticle(const MeshParticleSource& source, ColorRGBA32 particleColor, const Matrix4x4f& trs,
                         const Matrix4x4f& tr, bool normals, bool tangents, UInt8* vertices);

/// The rotation and translation of mesh particle i (its axis, (0, 1, 0) for a
/// degenerate one) and the same scaled by its size.
void MeshParticleMatrices(const ParticleSystemParticles& particles, size_t i, float size, Matrix4x4f& tr,
                          Matrix4x4f& trs);
