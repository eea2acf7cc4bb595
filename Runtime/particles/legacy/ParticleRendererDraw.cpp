// The legacy renderer's quads: built in view space, one per particle, in
// the renderer's mode (camera-facing, stretched on screen, depth-sorted,
// stretched along the motion, lying flat, or upright towards the camera),
// with the tile each particle's age picks, and drawn with an identity view.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/particles/legacy/ParticleEmitter.h"
#include "Runtime/particles/legacy/ParticleRenderer.h"
#include "Runtime/renderers/base/RendererPropertyBlock.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace
{
/// Position, normal, colour and the first texture coordinate.
constexpr UInt32 kLegacyQuadChannels = 0xF;
/// The most quads one dynamic-buffer draw holds (their indices fit 16 bits).
constexpr size_t kMaxQuadsPerDraw = 5333;
// Used for two squared lengths: the particle's relative speed, and the stretched quad's extent on
// screen.
constexpr float kMinStretchSqr = 0.00001f;
constexpr float kNearestCorner = 0.70710677f;
constexpr float kDrawMinAxisLength = 0.00001f;
// 2^31 is exact as a float too, so the capped frame count still converts to UInt32 without
// overflow.
constexpr double kMaxUVFrames = 2147483648.0;

// Written straight into the dynamic buffer, so the order and size of the fields must match
// kLegacyQuadChannels: 12 + 12 + 4 + 8 = 36 bytes.
struct LegacyQuadVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(LegacyQuadVertex) == 36, "a legacy quad vertex is 36 bytes");

/// The corners' (ax, ay) in vertex order.
constexpr float kCornerX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
// With kCornerX this runs top left, top right, bottom right, bottom left. WriteUVs uses the same
// order, so changing one alone would turn or mirror the texture.
constexpr float kCornerY[4] = {1.0f, 1.0f, -1.0f, -1.0f};

/// The depth-sorted mode's keys with the particles' places, and the
/// particles gathered in order: shared by every renderer, they grow and never
/// shrink, so sorting allocates only when an emitter outgrows every earlier one.
struct SortScratch
{
    dynamic_array<std::pair<float, UInt32>> order{kMemParticles};
    LegacyParticleArray sorted{kMemParticles};
};

// Built on first use and shared without a lock, so only one thread may sort at a time.
SortScratch& Scratch()
{
    static SortScratch scratch;
    return scratch;
}

/// The emitter's particles by ascending view depth (the translation left
/// out), equal keys in their old order: the order an exchange sort gives, in
/// n log n. The emitter keeps the order.
void SortByDepth(LegacyParticleArray& particles, const Matrix4x4f& modelView)
{
    const size_t count = particles.size();
    SortScratch& scratch = Scratch();
    scratch.order.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f& p = particles[i].position;
        // The third row of the matrix times the position. The translation would add the same
        // amount to every key, so leaving it out cannot change the order. The view looks down
        // negative z, so ascending keys mean farthest first.
        float key = modelView.m_Data[2] * p.x + modelView.m_Data[6] * p.y + modelView.m_Data[10] * p.z;
        // NaN keys go last instead of breaking the order.
        if (std::isnan(key))
            key = std::numeric_limits<float>::infinity();
        scratch.order[i] = std::make_pair(key, static_cast<UInt32>(i));
    }
    std::stable_sort(scratch.order.begin(), scratch.order.end(),
                     [](const std::pair<float, UInt32>& a, const std::pair<float, UInt32>& b) { return a.first < b.first; });
    // Gathered into a second array because moving records in place would overwrite some that are
    // still to be read.
    scratch.sorted.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
        scratch.sorted[i] = particles[scratch.order[i].second];
    std::copy(scratch.sorted.begin(), scratch.sorted.end(), particles.begin());
}

// What stays the same for all quads of one Render call. The rects pointer borrows the renderer's
// list, which must not change while quads are being built.
struct QuadSettings
{
    int mode;
    Matrix4x4f modelView;
    Vector3f cameraVelocity;
    float cameraVelocityScale;
    float velocityScale;
    float lengthScale;
    /// limit(z) = sizeLimit + sizeSlope × z.
    float sizeLimit;
    float sizeSlope;
    Vector3f right;
    Vector3f up;
    const Rectf* rects;
    size_t rectCount;
    float frames;
};

// Here z is a view-space depth, negative in front of the camera. In perspective the limit shrinks
// to 0 at z = 0.
float SizeAt(const QuadSettings& settings, float size, float z)
{
    return std::min(size, settings.sizeLimit + settings.sizeSlope * z);
}

void WriteUVs(const QuadSettings& settings, const LegacyParticle& particle, LegacyQuadVertex* out)
{
    if (settings.rectCount == 0)
    {
        out[0].uv = Vector2f(0.0f, 1.0f);
        out[1].uv = Vector2f(1.0f, 1.0f);
        out[2].uv = Vector2f(1.0f, 0.0f);
        out[3].uv = Vector2f(0.0f, 0.0f);
        return;
    }
    float a = particle.energy / particle.startEnergy;
    // A start energy of 0 (0 / 0) counts as a new particle: frame 0.
    if (!std::isfinite(a))
        a = 1.0f;
    // Energy above the start energy would make 1 - a negative, and converting a negative float to
    // an unsigned integer is undefined.
    a = a < 0.0f ? 0.0f : std::min(a, 1.0f);
    // With 8 rectangles, 2 cycles (16 frames) and a quarter of the energy left, 16 × 0.75 = 12,
    // and 12 % 8 picks rectangle 4. At energy 0 the index 16 wraps to 0 instead of running off the
    // list.
    const UInt32 frame = static_cast<UInt32>(settings.frames * (1.0f - a)) % static_cast<UInt32>(settings.rectCount);
    const Rectf& r = settings.rects[frame];
    out[0].uv = Vector2f(r.x, r.y + r.height);
    out[1].uv = Vector2f(r.x + r.width, r.y + r.height);
    out[2].uv = Vector2f(r.x + r.width, r.y);
    out[3].uv = Vector2f(r.x, r.y);
}

void BuildQuad(const QuadSettings& settings, const LegacyParticle& particle, LegacyQuadVertex* out)
{
    const Matrix4x4f& mv = settings.modelView;
    const Vector3f& c = particle.position;
    const float s = particle.size;
    switch (settings.mode)
    {
        case kLegacyRenderBillboard:
        case kLegacyRenderSortedBillboard:
        {
            // Only the centre goes through the matrix. The corners are offset in view x and y,
            // which keeps the quad facing the camera at a single depth.
            const Vector3f v = mv.MultiplyPoint3(c);
            const float half = SizeAt(settings, s, v.z) * 0.5f;
            const float k = std::cos(particle.rotation);
            const float n = std::sin(particle.rotation);
            for (int i = 0; i < 4; ++i)
            {
                const float ax = kCornerX[i], ay = kCornerY[i];
                // A positive rotation, in radians, turns clockwise on screen: at a quarter turn
                // vertex 0 moves from (-1, 1) to (1, 1).
                out[i].position = Vector3f(v.x + half * (ax * k + ay * n), v.y + half * (ay * k - ax * n), v.z);
            }
            break;
        }
        case kLegacyRenderHorizontal:
        case kLegacyRenderVertical:
        {
            const float half = SizeAt(settings, s, mv.MultiplyPoint3(c).z - kNearestCorner * s) * 0.5f;
            const float k = std::cos(particle.rotation);
            const float n = std::sin(particle.rotation);
            for (int i = 0; i < 4; ++i)
            {
                const float ax = kCornerX[i], ay = kCornerY[i];
                // Corners are laid out in the particles' own space and transformed one by one, so
                // the quad keeps its orientation there and perspective applies to each corner.
                const Vector3f corner = c + (settings.right * (ax * k + ay * n) + settings.up * (ay * k - ax * n)) * half;
                out[i].position = mv.MultiplyPoint3(corner);
            }
            break;
        }
        case kLegacyRenderStretched:
        case kLegacyRenderStretchedByMotion:
        {
            const Vector3f u = particle.velocity - settings.cameraVelocity * settings.cameraVelocityScale;
            const float speedSqr = SqrMagnitude(u);
            // Multiplied by the speed, this gives velocity scale × speed + length scale × size.
            // With speed 4, size 0.5, scales 0.1 and 2: 0.1 + 1 / 4 = 0.35, so the quad is 1.4
            // long. Slow particles get 0, which avoids dividing by zero.
            const float g =
                speedSqr > kMinStretchSqr ? settings.velocityScale + s * settings.lengthScale / std::sqrt(speedSqr) : 0.0f;
            const bool onScreen = settings.mode == kLegacyRenderStretched;
            const Vector3f head = mv.MultiplyPoint3(c);
            // The on-screen mode extends ahead along the relative velocity, the motion mode behind
            // it. UpdateTransformInfo adds tails behind the particle for the latter, so the two
            // signs belong together.
            const Vector3f tail = mv.MultiplyPoint3(onScreen ? c + u * g : c - u * g);
            const float half = SizeAt(settings, s, tail.z) * 0.5f;
            Vector2f e(0.0f, 0.0f);
            if (onScreen)
            {
                Vector2f d(tail.x - head.x, tail.y - head.y);
                // Motion straight along the view leaves almost no extent on screen; a fixed
                // direction keeps the division below away from zero.
                if (d.x * d.x + d.y * d.y < kMinStretchSqr)
                    d = Vector2f(1.0f, 0.0f);
                const float length = std::sqrt(d.x * d.x + d.y * d.y);
                e = Vector2f(-d.y * half / length, d.x * half / length);
            }
            else
            {
                // Across the plane of the motion and the view ray.
                const Vector3f d = head - tail;
                // The x and y of the cross product of head and d. When the motion points along the
                // ray from the eye both are 0, e stays zero and the quad has no width.
                const Vector2f across(head.y * d.z - d.y * head.z, d.x * head.z - head.x * d.z);
                const float length = std::sqrt(across.x * across.x + across.y * across.y);
                if (length > 0.0f)
                    e = Vector2f(across.x / length * half, across.y / length * half);
            }
            // Vertices 0 and 3 sit at the head, 1 and 2 at the tail, so the texture's u axis runs
            // from head to tail.
            out[0].position = Vector3f(head.x + e.x, head.y + e.y, head.z);
            out[1].position = Vector3f(tail.x + e.x, tail.y + e.y, tail.z);
            out[2].position = Vector3f(tail.x - e.x, tail.y - e.y, tail.z);
            out[3].position = Vector3f(head.x - e.x, head.y - e.y, head.z);
            break;
        }
        // m_RenderMode is a plain int, so an unlisted value can arrive here. It gives a quad
        // without area instead of leaving buffer memory unwritten.
        default:
            for (int i = 0; i < 4; ++i)
                out[i].position = Vector3f(0.0f, 0.0f, 0.0f);
            break;
    }
    WriteUVs(settings, particle, out);
    for (int i = 0; i < 4; ++i)
    {
        out[i].normal = Vector3f(0.0f, 0.0f, 1.0f);
        out[i].color = particle.color;
    }
}
} // namespace

void ParticleRenderer::Render(int, const ChannelAssigns& channels)
{
    ParticleEmitter* emitter = GetEmitter();
    if (emitter == nullptr || emitter->GetParticleCount() == 0)
        return;
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // Kept for the whole call: the quads are built with it, and it is put back after each draw
    // replaces it with the identity.
    const Matrix4x4f view = device.GetViewMatrix();

    QuadSettings settings;
    settings.mode = m_RenderMode;
    settings.cameraVelocityScale = m_CameraVelocityScale;
    settings.velocityScale = m_VelocityScale;
    settings.lengthScale = m_LengthScale;
    // The x and z axes, which lay the horizontal mode's quads flat in the particles' own space.
    settings.right = Vector3f(1.0f, 0.0f, 0.0f);
    settings.up = Vector3f(0.0f, 0.0f, 1.0f);
    if (m_RenderMode == kLegacyRenderVertical)
    {
        Matrix3x3f cameraRotation;
        QuaternionToMatrix3x3(camera->GetGameObject().GetTransformPtr()->GetRotation(), cameraRotation);
        const Vector3f forward = cameraRotation.GetColumn(2);
        // The world's up axis crossed with the camera's forward: forward (0, 0, 1) gives right (1,
        // 0, 0). Looking straight up or down leaves almost no length, and the zero vector chosen
        // below then collapses the quads' width.
        const Vector3f right(forward.z, 0.0f, -forward.x);
        const float length = Magnitude(right);
        settings.right = length > kDrawMinAxisLength ? right / length : Vector3f(0.0f, 0.0f, 0.0f);
        settings.up = Vector3f(0.0f, 1.0f, 0.0f);
    }
    Transform* transform = GetGameObject().GetTransformPtr();
    if (emitter->GetSharedState().useWorldSpace != 0 || transform == nullptr)
    {
        settings.modelView = view;
        settings.cameraVelocity = camera->GetVelocity();
    }
    else
    {
        Matrix4x4f toWorld;
        transform->GetLocalToWorldMatrixNoScale(toWorld);
        settings.modelView = view * toWorld;
        // Turned into the particles' local space, because BuildQuad subtracts it from velocities
        // stored there.
        settings.cameraVelocity = transform->InverseTransformDirection(camera->GetVelocity());
    }
    const float width = camera->GetNearPlaneWorldWidth() * m_MaxParticleSize;
    if (camera->GetOrthographic())
    {
        settings.sizeLimit = width;
        settings.sizeSlope = 0.0f;
    }
    else
    {
        settings.sizeLimit = 0.0f;
        // Makes the limit a fixed share of the view's width at any depth. With near 0.3, near
        // width 0.6 and maximum 0.25, width is 0.15 and the slope -0.5; at z = -10 the limit is 5,
        // a quarter of the 20 units visible there.
        settings.sizeSlope = -width / camera->GetNear();
    }
    settings.rects = m_UVRects.data();
    settings.rectCount = m_UVRects.size();
    // The frames a life runs through; the count is bounded where a frame index (UInt32, below) still holds
    // it, as beyond 2^31 the frame a particle shows is arbitrary anyway.
    const double frames = std::floor(static_cast<double>(m_UVRects.size()) * m_UVAnimation.cycles);
    // With 8 rectangles and 2.5 cycles this is 20; with 0 cycles it is 0, and particles stay on
    // the first rectangle.
    settings.frames = m_UVRects.empty() ? 0.0f : static_cast<float>(std::min(frames, kMaxUVFrames));

    LegacyParticleArray& particles = emitter->GetParticles();
    if (m_RenderMode == kLegacyRenderSortedBillboard)
        SortByDepth(particles, settings.modelView);

    DynamicVBO& vbo = device.GetDynamicVBO();
    const size_t count = particles.size();
    // 12000 particles are drawn as 5333, 5333 and 1334 quads, in array order, so a depth-sorted
    // array stays sorted across the draws.
    for (size_t from = 0; from < count; from += kMaxQuadsPerDraw)
    {
        const size_t run = std::min(kMaxQuadsPerDraw, count - from);
        const UInt32 vertexCount = static_cast<UInt32>(4 * run);
        void* vertices = nullptr;
        void* indices = nullptr;
        // A refused chunk drops the remaining particles for this call. The view matrix is already
        // right here, since each pass restores it before the next asks for memory.
        if (!vbo.GetChunk(kLegacyQuadChannels, vertexCount, 0, kDrawQuads, &vertices, &indices))
            return;
        LegacyQuadVertex* out = static_cast<LegacyQuadVertex*>(vertices);
        for (size_t i = 0; i < run; ++i)
            BuildQuad(settings, particles[from + i], out + 4 * i);
        // The chunk is released with the count actually written before it is drawn; out must not
        // be used after this.
        vbo.ReleaseChunk(vertexCount, 0);
        // The corners are in view space already.
        device.SetViewMatrix(Matrix4x4f::identity);
        if (const RendererPropertyBlock* properties = GetCustomProperties())
            device.SetMaterialProperties(properties->GetDeviceData());
        vbo.DrawChunk(channels);
        device.SetViewMatrix(view);
    }
}
