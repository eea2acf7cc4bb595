// Legacy particle components, processor time, three repetitions, medians,
// each row against a baseline of the same run:
// - step: 16,250 particles (the emitter's limit) stepped a frame by their
//   emitter and animator (ageing, colour keys, damping, force, random force,
//   rotation axis, growth and bounds), against a bare loop over the same
//   48-byte records doing the same arithmetic with the same generator
//   (goal: at most 1.5x);
// - sorted: the quads of 16,250 particles in mode 2 (sorted by view depth,
//   the particles stored in reversed depth order) against the same quads in
//   mode 0, built by the renderer for a camera on the OpenGL ES 3 device on
//   Mesa (goal: at most 2x). The sort reorders the emitter's particles, so
//   each repetition writes the reversed order again, in both rows alike;
// - draw: a camera frame of 10,000 particles in modes 0, 1 and 3 with a
//   4 x 2 tile texture, through the renderer on the OpenGL ES 3 device on
//   Mesa, against a minimal GLES program that builds the same view-space
//   quads (36-byte vertices), streams them into one buffer and draws them in
//   runs of 5,333 (goal: at most 1.5x). Both end with glFinish.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/particles/RegisterParticles.h"
#include "Runtime/particles/legacy/EllipsoidParticleEmitter.h"
#include "Runtime/particles/legacy/ParticleAnimator.h"
#include "Runtime/particles/legacy/ParticleRenderer.h"
#include "Runtime/particles/tests/ParticleTestSupport.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/base/tests/RendererTestSupport.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/texture2d/Texture2D.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"

#include "bench/BenchCameraEngine.h"
#include "bench/BenchRatios.h"
#include "bench/BenchRawQuads.h"

#include <GLES3/gl3.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using particletest::ParticleWorld;

namespace
{
// The labels printed in main spell out 16250, so they have to follow if this limit changes.
constexpr int kParticles = kMaxLegacyParticles;
constexpr float kDelta = 1.0f / 30.0f;

// One effect and one camera, made in main, serve all the rows. A row that uses the emitter or
// renderer therefore first writes the particles and the mode it needs and does not rely on what
// the row before left behind.
GameObject* g_Effect = nullptr;
ParticleEmitter* g_Emitter = nullptr;
ParticleAnimator* g_Animator = nullptr;
ParticleRenderer* g_Renderer = nullptr;
Camera* g_Camera = nullptr;

/// Long-lived particles on a grid, moving, of mixed ages; the farthest from the camera first.
std::vector<ScriptLegacyParticle> ReversedDepthParticles()
{
    std::vector<ScriptLegacyParticle> particles(kParticles);
    for (int i = 0; i < kParticles; ++i)
    {
        ScriptLegacyParticle& p = particles[static_cast<size_t>(i)];
        p = {};
        // A grid of 128 columns with spacing 0.05, one layer per particle in depth. Particle 300
        // is in column 44 of row 2, at (-1.0, -3.1, 49.1). Depth falls from 50 to about 1.25 while
        // the camera stands at z = -10, so index 0 is the farthest. The highest row is 126, so the
        // second % 128 does not wrap.
        p.position = Vector3f(static_cast<float>(i % 128) * 0.05f - 3.2f, static_cast<float>(i / 128 % 128) * 0.05f - 3.2f,
                              50.0f - static_cast<float>(i) * 0.003f);
        p.velocity = Vector3f(0.1f, 0.2f, -0.1f);
        p.size = 0.1f;
        p.rotation = static_cast<float>(i % 360);
        p.angularVelocity = 30.0f;
        // Energy is the remaining life. Around a million seconds of it keeps the particles alive
        // however many steps the library chooses to run, and half of startEnergy puts them near
        // the middle of the colour keys.
        p.energy = 1e6f + static_cast<float>(i);
        p.startEnergy = 2e6f;
        p.color[0] = p.color[1] = p.color[2] = p.color[3] = 1.0f;
    }
    return particles;
}

void BM_LegacyStep(benchmark::State& state)
{
    const std::vector<ScriptLegacyParticle> start = ReversedDepthParticles();
    // Written once: the steps carry on from each other's result, as they do in the bare loop.
    g_Emitter->WriteParticles(start.data(), kParticles);
    for (auto _ : state)
    {
        g_Emitter->Step(kDelta);
        benchmark::DoNotOptimize(g_Emitter->GetSharedState().boundsMax);
    }
    // A lost particle would make later steps cheaper than the 16,250 the row claims, so the row is
    // marked as failed.
    if (g_Emitter->GetParticleCount() != kParticles)
        state.SkipWithError("particles were lost");
    state.SetItemsProcessed(state.iterations() * kParticles);
}

/// The animator's step written plainly over the same records.
struct BareAnimator
{
    Vector3f force, randomForce, axis;
    float damping, growth;
    // Five keys bound four spans; Step blends between keys[j] and keys[j + 1].
    UInt32 keys[5];

    // Blends four bytes with two multiplications by handling two bytes at a time, with eight free
    // bits above each for the product. The upper pair is moved down first and needs no shift back,
    // because multiplying by w already raises it by eight bits. From 0 to 255 with w = 128 a byte
    // becomes 32640 >> 8 = 127; with w = 255 it becomes 254, just short of the target. Where a
    // byte falls, the unsigned difference wraps, and the mask drops the excess.
    static UInt32 Blend(UInt32 from, UInt32 to, UInt32 w)
    {
        const UInt32 rb = ((from & 0x00FF00FFu) + ((w * ((to & 0x00FF00FFu) - (from & 0x00FF00FFu))) >> 8)) &
                          0x00FF00FFu;
        const UInt32 ga = (w * (((to >> 8) & 0x00FF00FFu) - ((from & 0xFF00FF00u) >> 8)) + (from & 0xFF00FF00u)) &
                          0xFF00FF00u;
        return rb | ga;
    }

    void Step(std::vector<LegacyParticle>& particles, XorshiftRandom& random, float dt, Vector3f bounds[2]) const
    {
        const Vector3f f = force * dt, r = randomForce * dt, a = axis * dt;
        // Damping and growth are factors for a whole second, so a step takes the power dt. A
        // damping of 0.5 gives about 0.977 at 1/30 second, and thirty such steps multiply to 0.5.
        // Computed once, outside the particle loop.
        const float keep = std::pow(damping, dt), grow = std::pow(growth, dt);
        // Starts inside out, so the first particle sets both corners. With no particles the low
        // corner stays above the high one.
        bounds[0] = Vector3f(INFINITY, INFINITY, INFINITY);
        bounds[1] = -bounds[0];
        for (LegacyParticle& p : particles)
        {
            p.energy -= dt;
            // Maps remaining life onto the four colour spans, counting down from key 4 to key 0.
            // With 0.9 of the life left, s is 3.6, so j is 3 and w is 153. The cap just below 4
            // keeps j + 1 within the five keys for a full-life particle. Energy must not be
            // negative, because s is cast to an unsigned number; the start values near a million
            // see to that.
            const float s = std::min(p.energy * 4.0f / p.startEnergy, 3.99999f);
            const UInt32 j = static_cast<UInt32>(s);
            const UInt32 w = static_cast<UInt32>((s - static_cast<float>(j)) * 255.0f + 0.5f);
            const UInt32 c = Blend(keys[j], keys[j + 1], w);
            std::memcpy(&p.color, &c, sizeof(c));
            // Separate declarations fix the order of the draws as x, y, z; calls placed directly
            // in the constructor's arguments could run in any order.
            const float r1 = random.GetFloat(), r2 = random.GetFloat(), r3 = random.GetFloat();
            // Each random term equals r * (1 - 2 * r1), which spreads a number between 0 and 1
            // over -r to r: 0.25 gives half of r, 0.5 gives nothing.
            Vector3f v = p.velocity * keep + f +
                         Vector3f(r.x * (1.0f - r1) - r.x * r1, r.y * (1.0f - r2) - r.y * r2, r.z * (1.0f - r3) - r.z * r3);
            // Turns the velocity by a small angle about the axis. Adding the cross product is a
            // first-order rotation, close enough for the small a of one step, and it needs no sine
            // or cosine.
            v = v + Cross(a, v);
            p.velocity = v;
            // Uses the velocity just updated, and the bounds below use the position just moved, so
            // the order of these lines affects the result.
            p.position = p.position + v * dt;
            p.size *= grow;
            bounds[0] = Min(bounds[0], p.position);
            bounds[1] = Max(bounds[1], p.position);
            p.rotation += p.angularVelocity * dt;
        }
    }
};

void BM_BareLegacyStep(benchmark::State& state)
{
    std::vector<LegacyParticle> particles(kParticles);
    const std::vector<ScriptLegacyParticle> start = ReversedDepthParticles();
    for (int i = 0; i < kParticles; ++i)
    {
        const ScriptLegacyParticle& s = start[static_cast<size_t>(i)];
        LegacyParticle& p = particles[static_cast<size_t>(i)];
        p.position = s.position;
        p.velocity = s.velocity;
        p.size = s.size;
        p.rotation = s.rotation;
        p.angularVelocity = s.angularVelocity;
        p.energy = s.energy;
        p.startEnergy = s.startEnergy;
        // The starting colour has no effect on the result, since Step overwrites it from the keys
        // before anything reads it.
        p.color = ColorRGBA32(255, 255, 255, 255);
    }
    // Takes the settings from the live animator, so main must have filled them in. m_SizeGrow is
    // an increase per second and becomes a factor: 0.1 turns into 1.1.
    BareAnimator animator{g_Animator->m_Force, g_Animator->m_RndForce, g_Animator->m_WorldRotationAxis,
                          g_Animator->m_Damping, 1.0f + g_Animator->m_SizeGrow, {}};
    // Gives five different keys, such as 0xFF00FF00 and 0xFE02FC04 for the first two. Blend has no
    // branches, so its work does not depend on their values.
    for (int i = 0; i < 5; ++i)
        animator.keys[i] = 0xFF00FF00u ^ static_cast<UInt32>(i * 0x01020304);
    XorshiftRandom random(2);
    Vector3f bounds[2];
    for (auto _ : state)
    {
        animator.Step(particles, random, kDelta, bounds);
        benchmark::DoNotOptimize(bounds);
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

void BM_LegacyQuads(benchmark::State& state)
{
    const std::vector<ScriptLegacyParticle> start = ReversedDepthParticles();
    g_Renderer->m_RenderMode = static_cast<int>(state.range(0));
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    for (auto _ : state)
    {
        // Mode 2 leaves the emitter's particles sorted, so without a fresh copy the second
        // iteration would sort an already sorted list. The copy is kept out of the time.
        state.PauseTiming();
        g_Emitter->WriteParticles(start.data(), kParticles);
        state.ResumeTiming();
        // Calls the renderer directly, outside a camera frame, and so relies on the current camera
        // and view matrix that main sets.
        g_Renderer->Render(0, channels);
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

constexpr int kDrawParticles = 10000;
// Splits 10,000 quads into runs of 5,333 and 4,667. The highest vertex index in a run is 21,331,
// which fits the 16-bit indices of the draw call.
constexpr size_t kRunQuads = 5333;

/// 10,000 of the reversed particles spread over the view, of mixed ages.
std::vector<ScriptLegacyParticle> DrawParticles()
{
    std::vector<ScriptLegacyParticle> particles = ReversedDepthParticles();
    particles.resize(kDrawParticles);
    for (int i = 0; i < kDrawParticles; ++i)
    {
        ScriptLegacyParticle& p = particles[static_cast<size_t>(i)];
        // Replaces the deep layering with depths from 0 to 0.99. The energies run from 1 to 1,000
        // out of 1,001, so the ages cover all eight tiles of the texture.
        p.position.z = 0.01f * static_cast<float>(i % 100);
        p.energy = static_cast<float>(i % 1000 + 1);
        p.startEnergy = 1001.0f;
    }
    return particles;
}

void PrepareDraw(int mode)
{
    const std::vector<ScriptLegacyParticle> particles = DrawParticles();
    g_Emitter->WriteParticles(particles.data(), kDrawParticles);
    g_Renderer->m_RenderMode = mode;
    // RawQuads repeats the values 2.0 and 0.1 as literals in its stretch factor, so both places
    // must change together. The size limit and the tiles are read from the renderer instead.
    g_Renderer->m_LengthScale = 2.0f;
    g_Renderer->m_VelocityScale = 0.1f;
    g_Renderer->m_MaxParticleSize = 1.0f;
}

void BM_EngineLegacyDraw(benchmark::State& state)
{
    PrepareDraw(static_cast<int>(state.range(0)));
    // One complete frame ahead of the loop keeps the work of the first frame out of the time.
    g_Renderer->QueueSceneRefresh();
    EngineCameraFrame();
    for (auto _ : state)
    {
        // What each emitter step does: the renderer asks for its refresh.
        g_Renderer->QueueSceneRefresh();
        EngineCameraFrame();
    }
    state.SetItemsProcessed(state.iterations() * kDrawParticles);
}

// The offsets 0, 24 and 28 of position, colour and uv appear as plain numbers in BM_RawLegacyDraw,
// so the order and sizes here must match them. The normal at offset 12 is filled and streamed to
// keep the vertex at 36 bytes, though no attribute is pointed at it there.
struct RawVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv;
};

/// The renderer's quads for modes 0, 1 and 3, written plainly.
void RawQuads(int mode, const LegacyParticleArray& particles, const Matrix4x4f& view, float sizeLimit,
              const dynamic_array<Rectf, 16>& rects, std::vector<RawVertex>& out)
{
    static const float cx[4] = {-1.0f, 1.0f, 1.0f, -1.0f}, cy[4] = {1.0f, 1.0f, -1.0f, -1.0f};
    const float frames = static_cast<float>(rects.size());
    for (size_t i = 0; i < particles.size(); ++i)
    {
        const LegacyParticle& p = particles[i];
        // The output must already hold four vertices per particle; nothing here grows it.
        RawVertex* q = &out[4 * i];
        if (mode == 0)
        {
            // Only the centre goes through the view matrix. The corners are offset in view-space x
            // and y, so the quad faces the camera at any view angle. A positive rotation turns it
            // clockwise: at a quarter turn corner (-1, 1) lands on (1, 1).
            const Vector3f v = view.MultiplyPoint3(p.position);
            const float half = std::min(p.size, sizeLimit) * 0.5f;
            const float k = std::cos(p.rotation), n = std::sin(p.rotation);
            for (int c = 0; c < 4; ++c)
                q[c].position = Vector3f(v.x + half * (cx[c] * k + cy[c] * n), v.y + half * (cy[c] * k - cx[c] * n), v.z);
        }
        else
        {
            const Vector3f& u = p.velocity;
            const float speedSqr = SqrMagnitude(u);
            // Scales the velocity so that the streak is 0.1 * speed + 2 * size long. For velocity
            // (0.1, 0.2, -0.1) and size 0.1 the factor is about 0.92 and the length about 0.22. A
            // nearly still particle gets 0, which avoids the division and puts the tail on the
            // head.
            const float g = speedSqr > 0.00001f ? 0.1f + p.size * 2.0f / std::sqrt(speedSqr) : 0.0f;
            const Vector3f head = view.MultiplyPoint3(p.position);
            // Mode 1 puts the tail ahead of the particle along its velocity, mode 3 behind it.
            const Vector3f tail = view.MultiplyPoint3(mode == 1 ? p.position + u * g : p.position - u * g);
            const float half = std::min(p.size, sizeLimit) * 0.5f;
            Vector2f e(0.0f, 0.0f);
            if (mode == 1)
            {
                // The half-width vector is the on-screen direction turned by 90 degrees: d = (3,
                // 4) gives (-0.8, 0.6) times half. A streak with almost no length on screen takes
                // the x axis instead, which avoids dividing by zero.
                Vector2f d(tail.x - head.x, tail.y - head.y);
                if (d.x * d.x + d.y * d.y < 0.00001f)
                    d = Vector2f(1.0f, 0.0f);
                const float length = std::sqrt(d.x * d.x + d.y * d.y);
                e = Vector2f(-d.y * half / length, d.x * half / length);
            }
            else
            {
                const Vector3f d = head - tail;
                // The x and y of the cross product of head and d. In view space the eye is the
                // origin, so this is perpendicular both to the streak and to the line of sight,
                // and the width turns towards the eye. If the product is zero, e stays zero and
                // the quad has no width.
                const Vector2f across(head.y * d.z - d.y * head.z, d.x * head.z - head.x * d.z);
                const float length = std::sqrt(across.x * across.x + across.y * across.y);
                if (length > 0.0f)
                    e = Vector2f(across.x / length * half, across.y / length * half);
            }
            q[0].position = Vector3f(head.x + e.x, head.y + e.y, head.z);
            q[1].position = Vector3f(tail.x + e.x, tail.y + e.y, tail.z);
            q[2].position = Vector3f(tail.x - e.x, tail.y - e.y, tail.z);
            q[3].position = Vector3f(head.x - e.x, head.y - e.y, head.z);
        }
        const float a = std::min(std::max(p.energy / p.startEnergy, 0.0f), 1.0f);
        // Fresh particles show tile 0 and older ones later tiles: with eight tiles and energy 500
        // of 1,001 the index is 4. At zero energy the product is 8, and the remainder brings it
        // back to 0 instead of past the end.
        const Rectf& r = rects[static_cast<UInt32>(frames * (1.0f - a)) % static_cast<UInt32>(rects.size())];
        q[0].uv = Vector2f(r.x, r.y + r.height);
        q[1].uv = Vector2f(r.x + r.width, r.y + r.height);
        q[2].uv = Vector2f(r.x + r.width, r.y);
        q[3].uv = Vector2f(r.x, r.y);
        for (int c = 0; c < 4; ++c)
        {
            q[c].normal = Vector3f(0.0f, 0.0f, 1.0f);
            q[c].color = p.color;
        }
    }
}

void BM_RawLegacyDraw(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    PrepareDraw(mode);
    RawQuadProgram::EnterRun();
    {
        RawQuadProgram program(64, static_cast<int>(kRunQuads));
        const Matrix4x4f view = g_Camera->GetWorldToCameraMatrix();
        const Matrix4x4f projection = g_Camera->GetProjectionMatrix();
        // The same camera width and renderer fraction for all particles, so it is computed once,
        // outside the loop.
        const float sizeLimit = g_Camera->GetNearPlaneWorldWidth() * g_Renderer->m_MaxParticleSize;
        const LegacyParticleArray& particles = g_Emitter->GetParticles();
        std::vector<RawVertex> vertices(particles.size() * 4);
        for (auto _ : state)
        {
            RawQuads(mode, particles, view, sizeLimit, g_Renderer->GetUVRects(), vertices);
            program.BeginFrame(projection, vertices.data(), vertices.size() * sizeof(RawVertex));
            for (size_t from = 0; from < particles.size(); from += kRunQuads)
            {
                const size_t run = std::min(kRunQuads, particles.size() - from);
                // Moving the attribute pointers lets both runs share one set of indices that
                // starts at vertex 0. The second run begins at quad 5,333, which is byte 767,952.
                const size_t base = from * 4 * sizeof(RawVertex);
                glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RawVertex), reinterpret_cast<void*>(base));
                glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(RawVertex),
                                      reinterpret_cast<void*>(base + 24));
                glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(RawVertex), reinterpret_cast<void*>(base + 28));
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run * 6), GL_UNSIGNED_SHORT, nullptr);
            }
            // Waits for the drawing to complete within the timed iteration, so the work cannot
            // spill past the end of the loop.
            glFinish();
        }
    }
    RawQuadProgram::LeaveRun();
    state.SetItemsProcessed(state.iterations() * kDrawParticles);
}

BENCHMARK(BM_LegacyStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLegacyStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LegacyQuads)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);
// The arguments are render modes. Main builds the row names from the same list, 0, 1 and 3, so a
// mode added here and in the raw row must be added there too.
BENCHMARK(BM_EngineLegacyDraw)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawLegacyDraw)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

void RegisterClasses()
{
    RegisterRendererClasses();
    RegisterPlayerClasses();
    InitializeParticles();
}
} // namespace

int main(int argc, char** argv)
{
    BenchCameraEngine engine(&RegisterClasses);
    if (!engine.IsReady())
        return 1;
    // The world is not stepped in these rows: BM_LegacyStep calls the emitter directly. It is a
    // local, so it stays alive until main returns.
    ParticleWorld world(kDelta);
    Shader* shader = engine.MakeShaderFromFile(VELTO_PARTICLE_SHADER, "particle");
    if (shader == nullptr)
        return 1;
    Texture2D* sheet = componenttest::MakeSpriteAtlas();
    Material* material = Material::CreateMaterial(shader, 0);
    material->SetTexture(Tintora::GetPropertyID("_MainTex"), sheet);
    GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
    g_Camera = &cameratest::MakeCamera(Vector3f(0.0f, 0.0f, -10.0f));
    g_Camera->SetOrthographic(true);
    g_Camera->SetOrthographicSize(5.0f);
    g_Camera->SetClearFlags(kCameraClearSolidColor);
    g_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 0));
    g_Camera->ResetAspect();
    GetRenderManager().SetCurrentCamera(g_Camera);
    // Set by hand for BM_LegacyQuads, which renders without a camera frame.
    GetGfxDevice().SetViewMatrix(g_Camera->GetWorldToCameraMatrix());

    g_Effect = CreateGameObjectWithTransform("legacy effect");
    g_Emitter = static_cast<ParticleEmitter*>(
        AddComponent(*g_Effect, ClassID(EllipsoidParticleEmitter), nullptr, nullptr));
    g_Animator = static_cast<ParticleAnimator*>(AddComponent(*g_Effect, ClassID(ParticleAnimator), nullptr, nullptr));
    g_Renderer = static_cast<ParticleRenderer*>(AddComponent(*g_Effect, ClassID(ParticleRenderer), nullptr, nullptr));
    // With emission off, the particles come from WriteParticles alone, which gives each row a
    // known count.
    g_Emitter->SetEmit(false);
    g_Renderer->SetMaterialCount(1);
    g_Renderer->SetMaterial(PPtr<Material>(material), 0);
    g_Renderer->SetXTile(4);
    g_Renderer->SetYTile(2);
    // Non-zero values give the force, the random force, the rotation and the growth real work in
    // each step. BM_BareLegacyStep reads the same fields, so both rows use the same numbers.
    g_Animator->m_Force = Vector3f(0.0f, -1.0f, 0.0f);
    g_Animator->m_RndForce = Vector3f(0.5f, 0.5f, 0.5f);
    g_Animator->m_WorldRotationAxis = Vector3f(0.0f, 0.2f, 0.0f);
    g_Animator->m_Damping = 0.5f;
    g_Animator->m_SizeGrow = 0.1f;

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("ratio legacy_step_16250_emitter_and_animator_vs_bare_loop: %.2f (goal: at most 1.5; %.1f us a step)\n",
                Ratio(reporter.Time("BM_LegacyStep"), reporter.Time("BM_BareLegacyStep")),
                reporter.Time("BM_LegacyStep"));
    std::printf("ratio legacy_quads_16250_mode2_reversed_vs_mode0: %.2f (goal: at most 2; %.1f us against %.1f us)\n",
                Ratio(reporter.Time("BM_LegacyQuads/2"), reporter.Time("BM_LegacyQuads/0")),
                reporter.Time("BM_LegacyQuads/2"), reporter.Time("BM_LegacyQuads/0"));

    for (int mode : {0, 1, 3})
    {
        const std::string arg = "/" + std::to_string(mode);
        std::printf("ratio legacy_draw_10000_mode%d_vs_raw_gl: %.2f (goal: at most 1.5; %.1f us a frame)\n", mode,
                    Ratio(reporter.Time("BM_EngineLegacyDraw" + arg), reporter.Time("BM_RawLegacyDraw" + arg)),
                    reporter.Time("BM_EngineLegacyDraw" + arg));
    }

    // The effect goes before the material its renderer uses, and the material before the texture
    // set on it, so nothing is left holding a destroyed object.
    renderertest::DestroyGameObjectWithComponents(g_Effect);
    cameratest::DestroyCamera(*g_Camera);
    DestroyObjectAndFree(material);
    DestroyObjectAndFree(sheet);
    CleanupParticles();
    return 0;
}
