/*
 * Builds the vertices of drawn particles. For quads, one call derives per-camera parameters, then
 * a second places four vertices per particle in view space from its position, limited size,
 * rotation or velocity, and sheet frame. For mesh particles, a source of strided vertex streams is
 * made from the mesh, a mesh is chosen by the particle's seed, and its vertices are transformed by
 * the particle's matrices and written as packed bytes. The two halves share the axis-length limit
 * but no mutable state.
 */
#include "Runtime/particles/render/ParticleGeometry.h"

#include "Runtime/core/math/FloatConversion.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/buffers/VertexBufferData.h"
#include "Runtime/particles/curves/ParticleRandom.h"
#include "Runtime/particles/render/ParticleSystemRenderer.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr float kDegreesToRadians = 0.0174533f;
constexpr float kQuarterTurn = 0.785398f;
// Vectors no longer than this are replaced by a fallback instead of being divided by their length.
constexpr float kGeometryMinAxisLength = 0.00001f;
// Compared with a squared speed, so stretching begins at about 0.0032 units per second.
constexpr float kGeometryMinStretchSpeedSqr = 0.00001f;
/// A billboard's corner directions have length √2; this makes them unit.
constexpr float kBillboardCornerScale = 0.707107f;

Vector3f Turn(const Matrix4x4f& m, const Vector3f& v)
{
    return m.MultiplyVector3(v);
}

/// The texture coordinates of one quad: corners q0..q3 and, in the tangents,
/// the same corners in the next sheet frame.
struct QuadUV
{
    // Corners run top left, top right, bottom right, bottom left, the order in which the
    // billboard's corners are built at zero rotation.
    Vector2f corner[4];
    Vector2f next[4];
    // How far the particle is from its current frame to the next; it travels in the tangent's z.
    float blend;
};

// Frames count left to right from the top row, while v grows upwards. With 4 × 2 tiles, index 5 is
// column 1, row 1: u 0.25 to 0.5, v 0 to 0.5. Index 8, one past the end, gives v -0.5 to 0, which
// under repeat addressing shows the first frame.
void SheetTile(const ParticleGeometryParams& params, int index, float& u0, float& u1, float& vb, float& vt)
{
    const int tilesX = std::max(1, params.tilesX);
    const int column = index % tilesX;
    const int row = index / tilesX;
    u0 = params.tileWidth * static_cast<float>(column);
    u1 = u0 + params.tileWidth;
    vb = (1.0f - params.tileHeight) - params.tileHeight * static_cast<float>(row);
    vt = vb + params.tileHeight;
}

// Without a sheet both sets of coordinates cover the whole texture, and sheetIndices is not read.
// With 8 frames, a position of 0.7 gives f = 5.6: frame 5, next frame 6, blend 0.6.
void ComputeQuadUV(const ParticleGeometryParams& params, const float* sheetIndices, size_t i, QuadUV& uv)
{
    float u0 = 0.0f, u1 = 1.0f, vb = 0.0f, vt = 1.0f;
    float nu0 = 0.0f, nu1 = 1.0f, nvb = 0.0f, nvt = 1.0f;
    uv.blend = 0.0f;
    if (params.hasSheet)
    {
        const float f = sheetIndices[i] * params.numFrames;
        // A NaN or huge sheet position draws the first frame instead of an undefined one.
        const int index = SaturatingFloatToInt(f);
        uv.blend = f - static_cast<float>(index);
        SheetTile(params, index, u0, u1, vb, vt);
        // At the largest int, adding 1 would overflow, so the same frame is used twice.
        SheetTile(params, index < INT32_MAX ? index + 1 : index, nu0, nu1, nvb, nvt);
    }
    uv.corner[0] = Vector2f(u0, vt);
    uv.corner[1] = Vector2f(u1, vt);
    uv.corner[2] = Vector2f(u1, vb);
    uv.corner[3] = Vector2f(u0, vb);
    uv.next[0] = Vector2f(nu0, nvt);
    uv.next[1] = Vector2f(nu1, nvt);
    uv.next[2] = Vector2f(nu1, nvb);
    uv.next[3] = Vector2f(nu0, nvb);
}

void WriteQuad(const ParticleGeometryParams& params, const Matrix4x4f& inverseView, const Vector3f corners[4],
               const Vector3f directions[4], ColorRGBA32 color, const QuadUV& uv, ParticleVertex* out)
{
    for (int k = 0; k < 4; ++k)
    {
        ParticleVertex& v = out[k];
        v.position = corners[k];
        // Corner directions are in view space and pass through the inverse view before being
        // added. The sum is not normalised here; the sine and cosine weights set its length.
        v.normal = params.baseNormal + Turn(inverseView, directions[k] * params.cornerNormalWeight);
        v.color = color;
        v.uv = uv.corner[k];
        v.tangent = Vector4f(uv.next[k].x, uv.next[k].y, uv.blend, 0.0f);
    }
}

// Caps the size by a linear function of view-space z, then halves it, since corners are offset
// from the centre. With slope -1, offset 0 and z = -4 the cap is 4, so a size of 6 gives a half
// size of 2.
float LimitedHalfSize(const ParticleGeometryParams& params, float size, float depth)
{
    return 0.5f * std::min(size, params.sizeLimitSlope * depth + params.sizeLimitOffset);
}
} // namespace

// Computes what stays constant for all particles of one camera and one settings block. Both tile
// counts are divided by, so they must be at least 1, even without a sheet; a perspective camera
// also needs a non-zero near clip distance.
void BuildParticleGeometryParams(ParticleGeometryParams& params, const ParticleRendererSettings& settings,
                                 const ParticleCameraInfo& camera, const Matrix4x4f& viewMatrix, int tilesX,
                                 int tilesY, bool hasSheet)
{
    params.viewMatrix = viewMatrix;
    // Held in view space because stretched particles subtract it from velocities already turned by
    // the modelview matrix.
    params.cameraVelocity = Turn(viewMatrix, camera.velocity);
    const float width = camera.nearPlaneWorldWidth;
    if (camera.orthographic)
    {
        // Orthographic size does not change with distance, so the cap is the same at every depth.
        params.sizeLimitSlope = 0.0f;
        params.sizeLimitOffset = width * settings.maxParticleSize;
    }
    else
    {
        // View-space z is negative in front of the camera.
        params.sizeLimitSlope = -width * settings.maxParticleSize / camera.nearClip;
        params.sizeLimitOffset = 0.0f;
    }
    params.tilesX = tilesX;
    params.tilesY = tilesY;
    params.numFrames = static_cast<float>(tilesX) * static_cast<float>(tilesY);
    params.tileWidth = 1.0f / static_cast<float>(tilesX);
    params.tileHeight = 1.0f / static_cast<float>(tilesY);

    if (settings.renderMode == kParticleRenderVertical)
    {
        // Finds a horizontal axis from the camera's orientation; p has no y part, and with world
        // up as the other axis the quads stand upright.
        const Vector3f e = Turn(viewMatrix, Vector3f(0.0f, 0.0f, 1.0f));
        Vector3f p(e.z, 0.0f, -e.x);
        const float length = Magnitude(p);
        // When e has no x or z part there is no such axis. axisA is then zero and the quad
        // collapses to a line instead of holding NaN.
        p = length > kGeometryMinAxisLength ? p / length : Vector3f(0.0f, 0.0f, 0.0f);
        params.axisA = Turn(viewMatrix, p);
        params.axisB = Turn(viewMatrix, Vector3f(0.0f, 1.0f, 0.0f));
    }
    else
    {
        // Horizontal billboards lie in the world's x-z plane.
        params.axisA = Turn(viewMatrix, Vector3f(-1.0f, 0.0f, 0.0f));
        params.axisB = Turn(viewMatrix, Vector3f(0.0f, 0.0f, 1.0f));
    }
    params.hasSheet = hasSheet;

    // normalDirection blends two normals through an angle: 0 leaves only the outward corner
    // directions, 1 only the base normal, and 0.5 weighs both by about 0.707.
    const float theta = settings.normalDirection * 90.0f * kDegreesToRadians;
    const float cornerScale = settings.renderMode == kParticleRenderBillboard ? kBillboardCornerScale : 1.0f;
    params.cornerNormalWeight = cornerScale * std::cos(theta);
    Vector3f n;
    if (settings.renderMode == kParticleRenderHorizontal || settings.renderMode == kParticleRenderVertical)
    {
        n = Cross(params.axisA, params.axisB);
        const float length = Magnitude(n);
        n = length > kGeometryMinAxisLength ? n / length : Vector3f(0.0f, 0.0f, 0.0f);
    }
    else
    {
        Matrix4x4f inverseView;
        InvertAffineMatrix4x4(viewMatrix, inverseView);
        // The camera's own z axis in world space; as view-space z is negative in front, it points
        // back towards the viewer.
        n = Turn(inverseView, Vector3f(0.0f, 0.0f, 1.0f));
    }
    params.baseNormal = n * std::sin(theta);
}

// Writes four vertices for each of count particles, so vertices needs room for 4 × count. Returns
// false, with nothing written, for a mode outside the quad modes.
bool GenerateParticleGeometry(const ParticleGeometryParams& params, const ParticleRendererSettings& settings,
                              const Matrix4x4f& modelview, const ParticleSystemParticles& particles,
                              const ColorRGBA32* colors, const float* sizes, const float* sheetIndices,
                              ParticleVertex* vertices, size_t from, size_t count)
{
    const int mode = settings.renderMode;
    if (mode < kParticleRenderBillboard || mode > kParticleRenderVertical)
        return false;
    Matrix4x4f inverseView;
    InvertAffineMatrix4x4(params.viewMatrix, inverseView);
    QuadUV uv;
    Vector3f corners[4];
    Vector3f directions[4];
    for (size_t n = 0; n < count; ++n)
    {
        // The particle arrays are read from index from, but the output starts at 0: with from =
        // 100 and n = 2, particle 102 fills vertices 8 to 11.
        const size_t i = from + n;
        const Vector3f c = modelview.MultiplyPoint3(particles.position[i]);
        const float h = LimitedHalfSize(params, sizes[i], c.z);
        ComputeQuadUV(params, sheetIndices, i, uv);
        if (mode == kParticleRenderBillboard)
        {
            const float cr = std::cos(particles.rotation[i]);
            const float sr = std::sin(particles.rotation[i]);
            // Two diagonals describe the square, and the opposite corners are their negatives. At
            // rotation 0 they are (-1, 1) and (1, 1); at a quarter turn (1, 1) and (1, -1), so
            // positive angles turn clockwise on screen.
            const Vector3f d0(sr - cr, sr + cr, 0.0f);
            const Vector3f d1(sr + cr, cr - sr, 0.0f);
            corners[0] = c + d0 * h;
            corners[1] = c + d1 * h;
            corners[2] = c - d0 * h;
            corners[3] = c - d1 * h;
            directions[0] = d0;
            directions[1] = d1;
            directions[2] = -d0;
            directions[3] = -d1;
        }
        else if (mode == kParticleRenderStretched)
        {
            const Vector3f head = c;
            // The streak follows the motion relative to the camera, with the camera's share scaled
            // by the setting; a scale of 0 ignores it.
            const Vector3f vel = Turn(modelview, particles.velocity[i] + particles.animatedVelocity[i]) -
                                 params.cameraVelocity * settings.cameraVelocityScale;
            const float speedSqr = SqrMagnitude(vel);
            // A particle too slow to have a direction keeps its tail on its head. Its quad has no
            // area, but its four vertices are still written, so the fixed stride per particle
            // holds.
            Vector3f tail = head;
            Vector3f side(1.0f, 0.0f, 0.0f);
            // The tail trails by speed × velocityScale plus lengthScale × size. Speed 10, scales
            // 0.1 and 2, and size 0.5 give 1 + 1 = 2 units.
            if (speedSqr > kGeometryMinStretchSpeedSqr)
            {
                // The stretch takes the size before the limit; only the width is limited.
                tail = head - vel * (settings.velocityScale + settings.lengthScale * sizes[i] / std::sqrt(speedSqr));
                // The x and y of tail × head, taken from the eye at the origin. This is at right
                // angles to the streak as seen on screen, so the width faces the viewer. It
                // vanishes when the particle moves straight along the line to the eye, and the
                // quad then has no width.
                const float sx = head.z * tail.y - head.y * tail.z;
                const float sy = head.x * tail.z - head.z * tail.x;
                const float length = std::sqrt(sx * sx + sy * sy);
                side = length > 0.0f ? Vector3f(sx / length, sy / length, 0.0f) : Vector3f(0.0f, 0.0f, 0.0f);
            }
            // Corners 0 and 1 share a side, so the texture's u runs from head to tail and v across
            // the width.
            corners[0] = head + side * h;
            corners[1] = tail + side * h;
            corners[2] = tail - side * h;
            corners[3] = head - side * h;
            directions[0] = directions[1] = side;
            directions[2] = directions[3] = -side;
        }
        else
        {
            // The extra 45 degrees points d1 and d2 at corners, so at rotation 0 the edges run
            // along the axes. With unit axes the corners lie h from the centre, whereas the
            // billboard's lie √2 × h away.
            const float phi = particles.rotation[i] + kQuarterTurn;
            const float cp = std::cos(phi);
            const float sp = std::sin(phi);
            const Vector3f d1 = params.axisA * cp + params.axisB * sp;
            const Vector3f d2 = params.axisB * cp - params.axisA * sp;
            corners[0] = c + d1 * h;
            corners[1] = c + d2 * h;
            corners[2] = c - d1 * h;
            corners[3] = c - d2 * h;
            directions[0] = d1;
            directions[1] = d2;
            directions[2] = -d1;
            directions[3] = -d2;
        }
        WriteQuad(params, inverseView, corners, directions, colors[i], uv, vertices + 4 * n);
    }
    return true;
}

// ---- Mesh particles ----

namespace
{
const Vector3f kDefaultNormal(0.0f, 0.0f, 0.0f);
const Vector4f kDefaultTangent(0.0f, 0.0f, 0.0f, 0.0f);
const ColorRGBA32 kDefaultColor(255, 255, 255, 255);
const Vector2f kDefaultUV(0.0f, 0.0f);

// A stride of 0 returns the same element for every index, so a single default serves a whole mesh
// without a branch in the vertex loop.
template <class T>
const T& StreamAt(const UInt8* base, size_t stride, UInt32 index)
{
    return *reinterpret_cast<const T*>(base + stride * index);
}

// Accepts a channel only if format and dimension match exactly, since the reader casts the raw
// bytes to a fixed type. On failure pointer and stride are left untouched, and the caller fills in
// a default.
bool ReadChannel(const VertexData& data, int channel, int format, int dimension, const UInt8*& pointer,
                 size_t& stride)
{
    if (!data.HasChannel(channel))
        return false;
    const ChannelInfo& info = data.GetChannel(channel);
    if (info.format != format || info.dimension != dimension)
        return false;
    StrideIterator<UInt8> it = data.GetChannelIterator<UInt8>(channel);
    if (it.IsNull())
        return false;
    pointer = static_cast<const UInt8*>(it.GetPointer());
    stride = it.GetStride();
    return true;
}
} // namespace

// Only positions are required; other channels fall back to defaults. The source borrows the mesh's
// vertex memory and does not copy it, so it must not be used after that data is freed or
// reallocated.
bool MakeMeshParticleSource(const Mesh& mesh, const UInt16* indices, UInt32 indexCount, MeshParticleSource& source)
{
    const VertexData& data = mesh.GetVertexData();
    source = MeshParticleSource();
    source.vertexCount = data.GetVertexCount();
    if (source.vertexCount == 0 ||
        !ReadChannel(data, kVertexChannelPosition, kChannelFormatFloat, 3, source.positions, source.positionStride))
        return false;
    if (!ReadChannel(data, kVertexChannelNormal, kChannelFormatFloat, 3, source.normals, source.normalStride))
    {
        source.normals = reinterpret_cast<const UInt8*>(&kDefaultNormal);
        source.normalStride = 0;
    }
    if (!ReadChannel(data, kVertexChannelTangent, kChannelFormatFloat, 4, source.tangents, source.tangentStride))
    {
        source.tangents = reinterpret_cast<const UInt8*>(&kDefaultTangent);
        source.tangentStride = 0;
    }
    // A colour is one packed 32-bit component.
    source.hasColors = ReadChannel(data, kVertexChannelColor, kChannelFormatColor, 1, source.colors, source.colorStride);
    if (!source.hasColors)
    {
        source.colors = reinterpret_cast<const UInt8*>(&kDefaultColor);
        source.colorStride = 0;
    }
    if (!ReadChannel(data, kVertexChannelTexCoord0, kChannelFormatFloat, 2, source.uvs, source.uvStride))
    {
        source.uvs = reinterpret_cast<const UInt8*>(&kDefaultUV);
        source.uvStride = 0;
    }
    source.indices = indices;
    source.indexCount = indexCount;
    return true;
}

int ChooseParticleMesh(UInt32 randomSeed, int sourceCount)
{
    const float r = Value01(randomSeed + kRandomMeshChoice);
    const float step = 1.0f / static_cast<float>(sourceCount);
    for (int j = 0; j < sourceCount; ++j)
    {
        if (r >= static_cast<float>(j) * step && r <= static_cast<float>(j + 1) * step)
            return j;
    }
    // Catches a value that rounding leaves outside every slice; with a count of 0 the result is
    // -1.
    return sourceCount - 1;
}

// Bytes for position, normal, colour, texture coordinates and tangent: 24 at the least, 52 with
// both options. It must stay in step with what WriteMeshParticle writes.
int MeshParticleVertexSize(bool normals, bool tangents)
{
    return 12 + (normals ? 12 : 0) + 4 + 8 + (tangents ? 16 : 0);
}

// Gives two matrices: trs places the vertices, while tr lacks the scale and so turns normals and
// tangents without changing their length.
void MeshParticleMatrices(const ParticleSystemParticles& particles, size_t i, float size, Matrix4x4f& tr,
                          Matrix4x4f& trs)
{
    Vector3f axis = particles.usesAxisOfRotation ? particles.axisOfRotation[i] : Vector3f(0.0f, 1.0f, 0.0f);
    const float length = Magnitude(axis);
    // The quaternion is a rotation only for a unit axis, so a near-zero axis falls back to y.
    axis = length > kGeometryMinAxisLength ? axis / length : Vector3f(0.0f, 1.0f, 0.0f);
    const float half = 0.5f * particles.rotation[i];
    const float s = std::sin(half);
    const Quaternionf rotation(axis.x * s, axis.y * s, axis.z * s, std::cos(half));
    tr.SetTR(particles.position[i], rotation);
    trs = tr;
    // Only the 3 × 3 part is scaled; the translation column stays, so size does not move the
    // particle.
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
            trs.Get(row, column) *= size;
    }
}

// Writes the vertices interleaved and without padding, and returns how many. Tangents without
// normals are refused with 0 before any byte is written. The buffer needs vertexCount ×
// MeshParticleVertexSize bytes.
UInt32 WriteMeshParticle(const MeshParticleSource& source, ColorRGBA32 particleColor, const Matrix4x4f& trs,
                         const Matrix4x4f& tr, bool normals, bool tangents, UInt8* vertices)
{
    if (tangents && !normals)
    {
        ErrorString("Invalid normalTangentMask");
        return 0;
    }
    UInt8* out = vertices;
    for (UInt32 v = 0; v < source.vertexCount; ++v)
    {
        const Vector3f position = trs.MultiplyPoint3(StreamAt<Vector3f>(source.positions, source.positionStride, v));
        // Copied bytewise because out is a plain byte pointer with no alignment promised for the
        // type.
        std::memcpy(out, &position, sizeof(position));
        out += sizeof(position);
        if (normals)
        {
            const Vector3f normal = tr.MultiplyVector3(StreamAt<Vector3f>(source.normals, source.normalStride, v));
            std::memcpy(out, &normal, sizeof(normal));
            out += sizeof(normal);
        }
        const ColorRGBA32& vertexColor = StreamAt<ColorRGBA32>(source.colors, source.colorStride, v);
        // Adding 1 lets a shift replace a division by 255: a vertex value of 255 leaves a particle
        // value of 200 at 200, 127 gives 100, and 0 gives 0.
        const ColorRGBA32 color(static_cast<UInt8>((particleColor.r * (vertexColor.r + 1)) >> 8),
                                static_cast<UInt8>((particleColor.g * (vertexColor.g + 1)) >> 8),
                                static_cast<UInt8>((particleColor.b * (vertexColor.b + 1)) >> 8),
                                static_cast<UInt8>((particleColor.a * (vertexColor.a + 1)) >> 8));
        std::memcpy(out, &color, sizeof(color));
        out += sizeof(color);
        const Vector2f& uv = StreamAt<Vector2f>(source.uvs, source.uvStride, v);
        std::memcpy(out, &uv, sizeof(uv));
        out += sizeof(uv);
        if (tangents)
        {
            const Vector4f& t = StreamAt<Vector4f>(source.tangents, source.tangentStride, v);
            const Vector3f turned = tr.MultiplyVector3(Vector3f(t.x, t.y, t.z));
            // Only xyz is a direction; w is passed through unturned.
            const Vector4f tangent(turned.x, turned.y, turned.z, t.w);
            std::memcpy(out, &tangent, sizeof(tangent));
            out += sizeof(tangent);
        }
    }
    return source.vertexCount;
}
