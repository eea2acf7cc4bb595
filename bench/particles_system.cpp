// Particle systems, processor time, three repetitions, medians, each row
// against a baseline of the same run:
// - update: 10,000 live particles stepped a frame through the frame's
//   pipeline (BeginUpdateAll / EndUpdateAll, on the main thread), with
//   gravity alone and with gravity, velocity, force, limit and rotation,
//   against a bare loop over arrays of the same layout doing the same
//   integration, ageing and bounds (goal: at most 1.5x);
// - render: a frame of 10,000 billboards with colour and size over lifetime
//   and a 4 x 4 sheet, drawn by a camera on the OpenGL ES 3 device on Mesa,
//   against a minimal GLES program that turns the same centres into the
//   same 52-byte quad vertices, writes them into one buffer and draws them
//   in runs of at most 5,333 (goal: at most 1.5x). Both end with glFinish;
// - sort: 10,000 particles put in depth order against std::sort of their
//   keys (goal: at most 1.2x);
// - procedural: a 5,000-particle system (particles of two seconds) brought
//   back after one and after five lifetimes culled (its closed-form
//   re-simulation) against the incremental simulation of the same span
//   (goal: at most 0.1x). Over one lifetime both make the same 5,000
//   births, which bounds the ratio from below;
// - scaling: the stress scene's sixteen systems of 2,000 particles (built
//   here with the scene's settings) with 0, 1, 3 and 5 workers. This row is
//   wall time, the only time threads shorten: with w = min(5, processors -
//   1) workers the frame should be at least 0.67 (w + 1) times faster than
//   with none, and the particles after 120 frames the same bytes;
// - heap: the blocks held on the general allocators' labels (arrays,
//   global new, default heap), sampled around the pipeline's stages and the
//   draw of a steady frame of the render scene playing (goal: no change).
//   A block taken and given back within one stage is not seen.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/component/tests/CameraTestSupport.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/core/math/Gradient.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/particles/RegisterParticles.h"
#include "Runtime/particles/render/ParticleGeometry.h"
#include "Runtime/particles/render/ParticleSort.h"
#include "Runtime/particles/render/ParticleSystemRenderer.h"
#include "Runtime/particles/system/ParticleSystem.h"
#include "Runtime/particles/tests/ParticleTestSupport.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/meshrenderer/tests/RendererComponentsTestSupport.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include "bench/BenchCameraEngine.h"
#include "bench/BenchLiveBlocks.h"
#include "bench/BenchRatios.h"
#include "bench/BenchRawQuads.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

using particletest::ParticleWorld;
using particletest::SchedulerScope;
using particletest::SystemObject;

namespace
{
constexpr int kUpdateParticles = 10000;
constexpr int kRenderParticles = 10000;
constexpr int kSortParticles = 10000;
// Reached as a rate times a lifetime: half of this a second for two seconds, 2,500 x 2 = 5,000
// alive once the system is steady.
constexpr int kProceduralParticles = 5000;
/// Frames of 1/30 s in one particle lifetime.
constexpr int kCulledFrames = 60;
constexpr int kStressSystems = 16;
constexpr int kStressFrames = 120;
// Taken from the renderer so that both sides split their draws alike: 10,000 quads go out as runs
// of 5,333 and 4,667. At four vertices a quad, a run of 5,333 needs indices up to 21,331, which
// fits the 16-bit indices used below.
constexpr int kMaxPerDraw = ParticleSystemRenderer::kMaxParticlesPerDraw;
// Given to the engine's step and used by the bare loop as well, so both integrate the same fall.
const Vector3f kGravity(0.0f, -9.81f, 0.0f);
// These have to match the arguments BM_StressFrame is registered with, because main builds the
// benchmark names from them to look up the times. Zero stays first: its digest is the one the
// others are compared with.
const int kWorkerCounts[] = {0, 1, 3, 5};

// Set by main before any scene is built, since the scenes and frame helpers use these pointers
// without checking them. The world is a local of main; the material and camera are destroyed at
// its end, so no scene may outlive the run.
ParticleWorld* g_World = nullptr;
Material* g_Material = nullptr;
Camera* g_Camera = nullptr;

/// One frame of the particle pipeline, the clock advanced by delta.
void ParticleFrame(float delta)
{
    g_World->SetDelta(delta);
    g_World->Step(1, kGravity);
}

/// Stopped, emptied and started again with the settings made meanwhile.
void Restart(SystemObject& object)
{
    object.system->Stop();
    object.system->Clear(false);
    object.system->Play(false);
}

// The state is set along with the scalar, so a curve that was in another mode before ends up as
// one plain number.
void SetConstant(MinMaxCurve& curve, float value)
{
    curve.SetState(kMinMaxScalar);
    curve.SetScalar(value);
}

// Two equal keys at 0 and 1 keep the curve flat over the whole normalised range.
void SetConstantKeys(AnimationCurve& curve, float value)
{
    const AnimationCurve::KeyframeType keys[2] = {{0.0f, value}, {1.0f, value}};
    curve.Assign(keys, keys + 2);
}

void SetTwoConstants(MinMaxCurve& curve, float low, float high)
{
    SetConstantKeys(curve.GetMinCurve(), 1.0f);
    SetConstantKeys(curve.GetMaxCurve(), 1.0f);
    // Avoids dividing by zero; the low curve then keeps the 1 it was given above.
    if (high != 0.0f)
        SetConstantKeys(curve.GetMinCurve(), low / high);
    curve.SetState(kMinMaxTwoScalars);
    curve.SetScalar(high);
}

/// A curve from `from` at 0 to `to` at 1, straight.
void SetLine(MinMaxCurve& curve, float from, float to)
{
    // The keys are one unit apart, so the difference of the values is also the slope. With that
    // tangent on both sides the cubic between the keys becomes a straight line: from 1 to 0.4 the
    // slope is -0.6 and the middle is 0.7.
    const float slope = to - from;
    const AnimationCurve::KeyframeType keys[2] = {{0.0f, from, slope, slope}, {1.0f, to, slope, slope}};
    curve.GetMaxCurve().Assign(keys, keys + 2);
    curve.SetState(kMinMaxCurve);
    // The keys already hold the final values, so the scalar must leave them as they are.
    curve.SetScalar(1.0f);
}

// The alpha of the two colours is ignored: opacity has its own keys and runs from 1 to alphaTo /
// 255, so 60 ends at about 0.24. Colour bytes are brought to the 0 to 1 range in the same way.
void SetGradient(MinMaxGradient& gradient, ColorRGBA32 from, ColorRGBA32 to, UInt8 alphaTo)
{
    const GradientColorKey colors[2] = {{ColorRGBAf(from.r / 255.0f, from.g / 255.0f, from.b / 255.0f, 1.0f), 0.0f},
                                        {ColorRGBAf(to.r / 255.0f, to.g / 255.0f, to.b / 255.0f, 1.0f), 1.0f}};
    const GradientAlphaKey alphas[2] = {{1.0f, 0.0f}, {alphaTo / 255.0f, 1.0f}};
    gradient.GetMaxGradient().SetKeys(colors, 2, alphas, 2);
    gradient.SetState(kMinMaxGradientGradient);
}

// ---- Update ----

/// 10,000 live particles that outlive any run, emitted at once.
struct UpdateScene
{
    explicit UpdateScene(bool allModules)
    {
        ParticleSystem& system = *object.system;
        // The particles come from the single Emit below. With emission off and lifetimes of
        // 100,000 seconds, the count stays at 10,000 and each timed step does the same work; at
        // 1/60 s a step the first death is millions of steps away.
        system.SetEnableEmission(false);
        system.SetMaxParticles(kUpdateParticles);
        system.SetStartLifetime(100000.0f);
        system.SetGravityModifier(1.0f);
        // These settings are repeated as literals in BareParticles::Step: velocity (0.1, 0.2, 0),
        // force (0, 1, 0.5), limit 5 with dampen 0.5, rotation 1. Change both together, or the two
        // sides no longer do the same work.
        if (allModules)
        {
            VelocityModule& velocity = system.GetVelocityModule();
            velocity.SetEnabled(true);
            SetConstant(velocity.GetX(), 0.1f);
            SetConstant(velocity.GetY(), 0.2f);
            SetConstant(velocity.GetZ(), 0.0f);
            ForceModule& force = system.GetForceModule();
            force.SetEnabled(true);
            SetConstant(force.GetX(), 0.0f);
            SetConstant(force.GetY(), 1.0f);
            SetConstant(force.GetZ(), 0.5f);
            ClampVelocityModule& limit = system.GetClampVelocityModule();
            limit.SetEnabled(true);
            SetConstant(limit.GetMagnitude(), 5.0f);
            limit.SetDampen(0.5f);
            RotationModule& rotation = system.GetRotationModule();
            rotation.SetEnabled(true);
            SetConstant(rotation.GetCurve(), 1.0f);
        }
        // Must come before Emit, because it clears the system and would throw the new particles
        // away.
        Restart(object);
        system.Emit(kUpdateParticles);
        // One step is taken here so that the first frame after the emission falls outside the
        // timed loop.
        ParticleFrame(1.0f / 60.0f);
    }
    SystemObject object;
};

// Argument 0 runs gravity alone and 1 adds the modules. The bare loop reads its argument the same
// way, and main uses the index as the suffix of both benchmark names.
void BM_EngineUpdate(benchmark::State& state)
{
    UpdateScene scene(state.range(0) != 0);
    for (auto _ : state)
        ParticleFrame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kUpdateParticles);
}

/// The same integration over arrays of the engine's layout.
struct BareParticles
{
    // The generator has a fixed seed, so each run starts from the same velocities: upward at 4 to
    // 6 units a second with up to 1 sideways. Some speeds therefore lie above the limit of 5 and
    // some below, and both paths of the limiter are taken.
    explicit BareParticles(size_t count)
        : position(count), velocity(count), animatedVelocity(count), rotation(count), rotationalSpeed(count, 1.0f),
          lifetime(count, 100000.0f), startLifetime(count, 100000.0f)
    {
        std::mt19937 random(5);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (Vector3f& v : velocity)
            v = Vector3f(unit(random), 5.0f + unit(random), unit(random));
    }

    // Each stage is a pass of its own over the arrays, and the order matters: the limiter needs
    // gravity, force and the animated velocity already applied, and the positions need the limited
    // result. Ageing comes before the move, so a particle that dies in this step is not moved.
    void Step(float dt, bool allModules)
    {
        const size_t count = position.size();
        const Vector3f step = kGravity * dt;
        for (size_t i = 0; i < count; ++i)
            velocity[i] += step;
        // The animated part is rebuilt from zero in each step; without this it would grow by the
        // module's velocity every frame.
        for (size_t i = 0; i < count; ++i)
            animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        if (allModules)
        {
            const Vector3f animated(0.1f, 0.2f, 0.0f);
            for (size_t i = 0; i < count; ++i)
                animatedVelocity[i] += animated;
            const Vector3f force = Vector3f(0.0f, 1.0f, 0.5f) * dt;
            for (size_t i = 0; i < count; ++i)
                velocity[i] += force;
            for (size_t i = 0; i < count; ++i)
            {
                // The limit applies to the total velocity. A speed above 5 moves half of the way
                // back to it, so 9 becomes 9 x 0.5 + 5 x 0.5 = 7. The animated part is then
                // subtracted again, because the move below adds it once more and would otherwise
                // count it twice.
                const Vector3f v = velocity[i] + animatedVelocity[i];
                float speed = Magnitude(v);
                // A particle almost at rest has no usable direction; zero is taken instead of
                // dividing by a speed near zero.
                const Vector3f direction = speed > 0.00001f ? v / speed : Vector3f(0.0f, 0.0f, 0.0f);
                if (speed > 5.0f)
                    speed = speed * 0.5f + 5.0f * 0.5f;
                velocity[i] = direction * speed - animatedVelocity[i];
            }
        }
        size_t live = count;
        // Removal by moving the last live particle into the gap. The index advances only when the
        // particle survives, so the one moved in is aged in its turn. The lifetimes here are too
        // long for this to happen in a run, but the test for each particle is part of the measured
        // work.
        for (size_t i = 0; i < live;)
        {
            lifetime[i] -= dt;
            if (lifetime[i] < 0.0f)
            {
                --live;
                position[i] = position[live];
                velocity[i] = velocity[live];
                lifetime[i] = lifetime[live];
            }
            else
                ++i;
        }
        for (size_t i = 0; i < live; ++i)
            position[i] += (velocity[i] + animatedVelocity[i]) * dt;
        if (allModules)
        {
            for (size_t i = 0; i < live; ++i)
                rotation[i] += rotationalSpeed[i] * dt;
        }
        // Starts from the first particle, so the arrays must not be empty.
        Vector3f low = position[0], high = position[0];
        for (size_t i = 0; i < live; ++i)
        {
            low = Vector3f(std::min(low.x, position[i].x), std::min(low.y, position[i].y), std::min(low.z, position[i].z));
            high = Vector3f(std::max(high.x, position[i].x), std::max(high.y, position[i].y),
                            std::max(high.z, position[i].z));
        }
        bounds[0] = low;
        bounds[1] = high;
    }

    std::vector<Vector3f> position, velocity, animatedVelocity;
    std::vector<float> rotation, rotationalSpeed, lifetime, startLifetime;
    Vector3f bounds[2];
};

void BM_BareUpdate(benchmark::State& state)
{
    BareParticles particles(kUpdateParticles);
    const bool allModules = state.range(0) != 0;
    for (auto _ : state)
    {
        particles.Step(1.0f / 60.0f, allModules);
        // The bounds depend on every live position, and marking them as used keeps the compiler
        // from dropping the work that leads to them.
        benchmark::DoNotOptimize(particles.bounds);
    }
    state.SetItemsProcessed(state.iterations() * kUpdateParticles);
}

BENCHMARK(BM_EngineUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- Render ----

/// Particle i of the render scene: on a 100 x 100 grid filling the view,
/// of an age that walks the colour, size and sheet ranges.
ParticleSystemParticle RenderParticle(int i)
{
    ParticleSystemParticle particle{};
    // Columns and rows run from -4.95 to 4.95 in steps of 0.1, which centres the grid in the ten
    // units the camera sees. Particle 250 is column 50 of row 2, at (0.05, -4.75).
    particle.position = Vector3f(-4.95f + 0.1f * static_cast<float>(i % 100), -4.95f + 0.1f * static_cast<float>(i / 100), 0.0f);
    particle.axisOfRotation = Vector3f(0.0f, 0.0f, 1.0f);
    particle.size = 0.08f;
    particle.color = ColorRGBA32(255, 255, 255, 255);
    // The product wraps at 32 bits. As the multiplier is odd, different indices still give
    // different seeds.
    particle.randomSeed = static_cast<UInt32>(i) * 2654435761u;
    particle.startLifetime = 2.0f;
    // The remaining life is 1 to 1,000 parts of 1,001, so it is never zero and never the full two
    // seconds. Since 37 shares no factor with 1,000, each run of a thousand particles takes every
    // value once, in scattered order. Particle 1 has 2 x 38 / 1001, about 0.076 seconds left.
    particle.lifetime = 2.0f * static_cast<float>((i * 37) % 1000 + 1) / 1001.0f;
    return particle;
}

/// A system drawing billboards with colour and size over lifetime and a 4 x 4 sheet.
struct RenderScene
{
    RenderScene()
    {
        ParticleSystem& system = *object.system;
        system.SetMaxParticles(kRenderParticles);
        system.SetStartLifetime(2.0f);
        // 5,000 births a second living two seconds hold the system at its 10,000 when it plays, as
        // it does in the heap check. While it is paused the rate has no effect.
        system.SetEmissionRate(kRenderParticles / 2.0f);
        ColorModule& color = system.GetColorModule();
        color.SetEnabled(true);
        SetGradient(color.GetGradient(), ColorRGBA32(255, 220, 80, 255), ColorRGBA32(40, 90, 255, 255), 60);
        SizeModule& size = system.GetSizeModule();
        size.SetEnabled(true);
        SetLine(size.GetCurve(), 1.0f, 0.4f);
        UVModule& sheet = system.GetUVModule();
        sheet.SetEnabled(true);
        sheet.SetNumTiles(4, 4);
        SetLine(sheet.GetFrameOverTime(), 0.0f, 1.0f);
        object.renderer->SetMaterialCount(1);
        object.renderer->SetMaterial(PPtr<Material>(g_Material), 0);
        object.renderer->SetMaxParticleSize(1.0f);
        // The records are put in after this, since it empties the system.
        Restart(object);
        std::vector<ParticleSystemParticle> records;
        for (int i = 0; i < kRenderParticles; ++i)
            records.push_back(RenderParticle(i));
        system.SetParticles(records.data(), kRenderParticles);
        // A step that moves nothing makes the bounds; paused, the particles stay as they are.
        system.SetPlaybackSpeed(0.0f);
        ParticleFrame(1.0f / 60.0f);
        system.Pause();
        Renderer::ProcessUpdateList();
    }
    SystemObject object;
};

void BM_EngineBillboards(benchmark::State& state)
{
    RenderScene scene;
    // One frame is drawn before timing starts, so that the cost of the first draw stays out of the
    // result. The raw program does the same.
    EngineCameraFrame();
    for (auto _ : state)
        EngineCameraFrame();
    state.SetItemsProcessed(state.iterations() * kRenderParticles);
}

/// The minimal program: one program, one texture, one buffer of quads, draws of at most 5,333.
struct RawBillboards
{
    RawQuadProgram program;
    std::vector<Vector3f> centres;
    std::vector<float> halfSizes;
    std::vector<ColorRGBA32> colors;
    std::vector<int> frames;
    std::vector<float> blends;
    std::vector<ParticleVertex> vertices;

    explicit RawBillboards(const RenderScene& scene) : program(64, kMaxPerDraw)
    {
        // The drawing values the engine evaluates each frame, taken once.
        const ParticleSystem& system = *scene.object.system;
        const ParticleSystemParticles& particles = system.GetParticles();
        const size_t count = particles.array_size();
        colors.resize(count);
        std::vector<float> sizes(count), sheet(count);
        // Fills one colour, one size and one sheet position for each particle from its age,
        // through the engine's own modules, so both programs draw the same values.
        system.UpdateModulesNonIncremental(particles, colors.data(), sizes.data(), sheet.data(), 0, count);
        for (size_t i = 0; i < count; ++i)
        {
            centres.push_back(particles.position[i]);
            halfSizes.push_back(0.5f * sizes[i]);
            // The sheet position runs from 0 to 1 over sixteen tiles. The whole part is the tile
            // and the fraction is the weight of the next one: 0.53 gives 8.48, tile 8 blended 0.48
            // towards tile 9.
            const float f = sheet[i] * 16.0f;
            frames.push_back(static_cast<int>(f));
            blends.push_back(f - std::floor(f));
        }
        // Sized once for four vertices a particle; Frame overwrites them in place and does not
        // allocate for them.
        vertices.resize(count * 4);
    }
    // Returns the lower left corner of a tile. Tiles count from the top row while v grows upwards,
    // hence the subtraction: tile 5 is column 1 of the second row, at (0.25, 0.5).
    static void Tile(int frame, float& u0, float& v0)
    {
        u0 = 0.25f * static_cast<float>(frame % 4);
        v0 = 0.75f - 0.25f * static_cast<float>(frame / 4);
    }

    void Frame(const Matrix4x4f& view, const Matrix4x4f& projection)
    {
        // Both tables go round the quad from the top left in the same order, so entry k of one
        // belongs to entry k of the other.
        static const float corners[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}};
        static const float cornerUV[4][2] = {{0.0f, 0.25f}, {0.25f, 0.25f}, {0.25f, 0.0f}, {0.0f, 0.0f}};
        for (size_t i = 0; i < centres.size(); ++i)
        {
            // Only the centre is transformed. The corners are offset along x and y in view space,
            // which makes the quad face the camera and leaves just the projection to the program.
            const Vector3f c = view.MultiplyPoint3(centres[i]);
            const float h = halfSizes[i];
            float u0, v0, nu0, nv0;
            Tile(frames[i], u0, v0);
            Tile(frames[i] + 1, nu0, nv0);
            for (int k = 0; k < 4; ++k)
            {
                ParticleVertex& out = vertices[i * 4 + static_cast<size_t>(k)];
                out.position = Vector3f(c.x + corners[k][0] * h, c.y + corners[k][1] * h, c.z);
                out.normal = Vector3f(0.0f, 0.0f, 1.0f);
                out.color = colors[i];
                out.uv = Vector2f(u0 + cornerUV[k][0], v0 + cornerUV[k][1]);
                // The tangent carries no direction here: it holds the texture coordinates of the
                // following tile and the blend weight.
                out.tangent = Vector4f(nu0 + cornerUV[k][0], nv0 + cornerUV[k][1], blends[i], 0.0f);
            }
        }
        program.BeginFrame(projection, vertices.data(), vertices.size() * sizeof(ParticleVertex));
        for (size_t from = 0; from < centres.size(); from += kMaxPerDraw)
        {
            const size_t run = std::min(static_cast<size_t>(kMaxPerDraw), centres.size() - from);
            // The index buffer is reused from its start for each run, so the attribute pointers
            // are moved to the run's first vertex instead. The second run starts at 5,333 x 4 x 52
            // = 1,109,264 bytes. The offsets 24 and 28 are those of the colour and the texture
            // coordinates, after the position and the normal.
            const size_t base = from * 4 * sizeof(ParticleVertex);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(base));
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleVertex),
                                  reinterpret_cast<void*>(base + 24));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(base + 28));
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run * 6), GL_UNSIGNED_SHORT, nullptr);
        }
        // Waits until the drawing is done; without it the time would cover little more than
        // queueing the commands.
        glFinish();
    }
};

void BM_RawBillboards(benchmark::State& state)
{
    // The inner block makes sure that the raw program and the scene are destroyed before LeaveRun.
    RawQuadProgram::EnterRun();
    {
        RenderScene scene;
        RawBillboards raw(scene);
        const Matrix4x4f view = g_Camera->GetWorldToCameraMatrix();
        const Matrix4x4f projection = g_Camera->GetProjectionMatrix();
        raw.Frame(view, projection);
        for (auto _ : state)
            raw.Frame(view, projection);
        state.SetItemsProcessed(state.iterations() * kRenderParticles);
    }
    RawQuadProgram::LeaveRun();
}

BENCHMARK(BM_EngineBillboards)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBillboards)->Unit(benchmark::kMicrosecond);

// ---- Sort ----

/// The render scene's particles in a shuffled order, restored before each sort.
struct SortInput
{
    // The render scene is a local that is gone when the constructor ends, so what the sort needs
    // is copied out of it.
    SortInput() : particles(kMemDynamicArray)
    {
        RenderScene scene;
        const ParticleSystemParticles& source = scene.object.system->GetParticles();
        particles.SetUsesAxisOfRotation();
        particles.SetUsesEmitAccumulator(ParticleSystemParticles::kMaxEmitAccumulators);
        particles.array_resize(source.array_size());
        std::vector<size_t> order(source.array_size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // The fixed seed gives both sort benchmarks the same permutation, and so the same keys in
        // the same order.
        std::shuffle(order.begin(), order.end(), std::mt19937(11));
        ParticleSystemParticles& sourceCopy = const_cast<ParticleSystemParticles&>(source);
        for (size_t i = 0; i < order.size(); ++i)
        {
            particles.position[i] = sourceCopy.position[order[i]];
            particles.lifetime[i] = sourceCopy.lifetime[order[i]];
            particles.startLifetime[i] = sourceCopy.startLifetime[order[i]];
            particles.randomSeed[i] = sourceCopy.randomSeed[order[i]];
        }
        // Depth varies too: the grid tilted away from the camera.
        for (size_t i = 0; i < order.size(); ++i)
            particles.position[i].z = 0.3f * particles.position[i].y + 0.01f * static_cast<float>(i % 7);
        view = g_Camera->GetWorldToCameraMatrix();
        // The keys are taken after the depths are changed, with the same function, view and mode
        // as the engine's sort, so std::sort orders the same values.
        for (size_t i = 0; i < order.size(); ++i)
            keys.push_back(ParticleSortKey(view, particles, i, kParticleSortByDistance));
    }
    ParticleSystemParticles particles;
    Matrix4x4f view;
    std::vector<SInt32> keys;
};

void BM_SortParticles(benchmark::State& state)
{
    SortInput input;
    ParticleSystemParticles working(kMemDynamicArray);
    working.SetUsesAxisOfRotation();
    working.SetUsesEmitAccumulator(ParticleSystemParticles::kMaxEmitAccumulators);
    for (auto _ : state)
    {
        state.PauseTiming();
        // The previous iteration left the array sorted, so the shuffled input is copied back
        // first. This happens with the clock paused, as the copy is not part of the sort.
        working.array_resize(0);
        working.array_resize(input.particles.array_size());
        working.CopyFromArrayAt(input.particles, 0, true, false);
        state.ResumeTiming();
        SortParticles(input.view, working, kParticleSortByDistance, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(working.position.data());
    }
    state.SetItemsProcessed(state.iterations() * kSortParticles);
}

void BM_StdSortKeys(benchmark::State& state)
{
    SortInput input;
    std::vector<SInt32> working;
    for (auto _ : state)
    {
        state.PauseTiming();
        // A fresh unsorted copy for each iteration, again outside the timing.
        working = input.keys;
        state.ResumeTiming();
        std::sort(working.begin(), working.end());
        benchmark::DoNotOptimize(working.data());
    }
    state.SetItemsProcessed(state.iterations() * kSortParticles);
}

BENCHMARK(BM_SortParticles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StdSortKeys)->Unit(benchmark::kMicrosecond);

// ---- Procedural ----

/// 2,500 a second living two seconds: 5,000 live, in a system that supports the closed form.
struct ProceduralScene
{
    ProceduralScene()
    {
        ParticleSystem& system = *object.system;
        // The 100 spare places keep the limit from holding back births when the live count wavers
        // around 5,000.
        system.SetMaxParticles(kProceduralParticles + 100);
        system.SetStartLifetime(2.0f);
        system.SetEmissionRate(kProceduralParticles / 2.0f);
        system.SetGravityModifier(0.5f);
        VelocityModule& velocity = system.GetVelocityModule();
        velocity.SetEnabled(true);
        SetConstant(velocity.GetX(), 0.3f);
        SetConstant(velocity.GetY(), 0.0f);
        SetConstant(velocity.GetZ(), 0.1f);
        // Done after the last setting, so that the answer reflects the finished configuration.
        system.RecomputeSupportsProcedural();
        Restart(object);
        // Ninety frames are three seconds, longer than a lifetime, so the population is steady
        // before either benchmark starts.
        for (int frame = 0; frame < 90; ++frame)
            ParticleFrame(1.0f / 30.0f);
    }
    SystemObject object;
};

void BM_ProceduralCatchUp(benchmark::State& state)
{
    ProceduralScene scene;
    ParticleSystem& system = *scene.object.system;
    // The argument counts frames of 1/30 s: 60 are two seconds and 300 are ten, the spans
    // BM_IncrementalSpan steps through frame by frame.
    const double span = static_cast<double>(state.range(0)) / 30.0;
    for (auto _ : state)
    {
        // The clock is moved by hand while the system is culled, with no frame run in between.
        // Uncull then finds the whole span missing and has to make it up at once, which is the
        // work being timed.
        system.Cull();
        g_World->Time().m_ActiveClock.m_Time += span;
        system.Uncull();
    }
    state.counters["particles"] = static_cast<double>(system.GetParticleCount());
    // Shows in the results whether the system qualified for the closed form; at 0 the row would
    // not measure what its name says.
    state.counters["closed_form"] = system.SupportsProcedural() ? 1.0 : 0.0;
}

void BM_IncrementalSpan(benchmark::State& state)
{
    ProceduralScene scene;
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        for (int frame = 0; frame < frames; ++frame)
            ParticleFrame(1.0f / 30.0f);
    }
    state.counters["particles"] = static_cast<double>(scene.object.system->GetParticleCount());
}

// Culled for one lifetime (the cull scene's sixty frames) and for five.
BENCHMARK(BM_ProceduralCatchUp)->Arg(kCulledFrames)->Arg(5 * kCulledFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IncrementalSpan)->Arg(kCulledFrames)->Arg(5 * kCulledFrames)->Unit(benchmark::kMicrosecond);

// ---- Scaling ----

/// The stress scene's sixteen systems: 1,500 a second up to 2,000 each, every one with its own modules.
struct StressScene
{
    StressScene()
    {
        for (int i = 0; i < kStressSystems; ++i)
        {
            objects.push_back(std::make_unique<SystemObject>());
            SystemObject& object = *objects.back();
            // A grid of four by four: system 5 is column 1 of row 1, at (-1.25, -2.1).
            object.gameObject->GetTransformPtr()->SetPosition(
                Vector3f(-3.75f + 2.5f * static_cast<float>(i % 4), -6.3f + 4.2f * static_cast<float>(i / 4), 0.0f));
            ParticleSystem& system = *object.system;
            // Fixed seeds, different for each system, let runs with different worker counts be
            // compared byte by byte.
            system.SetRandomSeed(7000u + static_cast<UInt32>(i));
            system.SetSimulationSpace(i % 4 != 3 ? 0 : 1);
            system.SetMaxParticles(2000);
            system.SetEmissionRate(1500.0f);
            InitialModule& initial = system.GetInitialModule();
            SetTwoConstants(initial.GetLifeTimeCurve(), 1.6f, 2.4f);
            SetTwoConstants(initial.GetSizeCurve(), 0.05f, 0.12f);
            SetTwoConstants(initial.GetSpeedCurve(), 0.3f, 1.2f);
            ShapeModule& shape = system.GetShapeModule();
            const int shapes[4] = {0, 1, 4, 5};
            shape.SetType(shapes[i % 4]);
            shape.SetRadius(0.8f);
            shape.SetBoxSize(1.5f, 1.5f, 0.2f);
            ColorModule& color = system.GetColorModule();
            color.SetEnabled(true);
            // The byte casts do not wrap for sixteen systems: at i = 15 the values are 200 - 150 =
            // 50 and 30 + 180 = 210. More systems would need other steps.
            SetGradient(color.GetGradient(), ColorRGBA32(255, static_cast<UInt8>(200 - 10 * i), 40, 255),
                        ColorRGBA32(static_cast<UInt8>(30 + 12 * i), 90, 255, 255), 120);
            SizeModule& size = system.GetSizeModule();
            size.SetEnabled(true);
            SetLine(size.GetCurve(), 1.0f, 0.5f);
            // The remainders give the systems different mixes of modules, so their costs are
            // uneven. System 7 has velocity and rotation, system 9 has velocity, force and limit,
            // and the force is random per frame on 0, 6 and 12.
            if (i % 2)
            {
                VelocityModule& velocity = system.GetVelocityModule();
                velocity.SetEnabled(true);
                SetTwoConstants(velocity.GetX(), -0.5f, 0.5f);
                SetTwoConstants(velocity.GetY(), 0.0f, 0.4f);
                SetConstant(velocity.GetZ(), 0.0f);
            }
            if (i % 3 == 0)
            {
                ForceModule& force = system.GetForceModule();
                force.SetEnabled(true);
                SetConstant(force.GetX(), 0.0f);
                SetTwoConstants(force.GetY(), -1.0f, -0.2f);
                SetConstant(force.GetZ(), 0.0f);
                force.SetRandomizePerFrame(i % 6 == 0);
            }
            if (i % 4 == 1)
            {
                ClampVelocityModule& limit = system.GetClampVelocityModule();
                limit.SetEnabled(true);
                SetConstant(limit.GetMagnitude(), 1.2f);
                limit.SetDampen(0.3f);
            }
            if (i % 5 == 2)
            {
                RotationModule& rotation = system.GetRotationModule();
                rotation.SetEnabled(true);
                SetTwoConstants(rotation.GetCurve(), -2.0f, 2.0f);
            }
            // These two modules are reseeded once the system's seed is set and before the restart,
            // so the first births already draw from it.
            system.GetInitialModule().ResetSeed(system.GetReadOnlyState());
            system.GetShapeModule().ResetSeed(system.GetReadOnlyState());
            Restart(object);
        }
    }

    /// FNV-1a over every system's particle arrays.
    UInt64 Digest() const
    {
        // The count is mixed in ahead of the arrays, so systems of different sizes do not pass for
        // equal by their contents alone. Raw bytes are hashed, so a difference in the last bit of
        // one float changes the result; there is no tolerance.
        UInt64 hash = 1469598103934665603ull;
        const auto mix = [&hash](const void* data, size_t bytes) {
            const UInt8* p = static_cast<const UInt8*>(data);
            for (size_t i = 0; i < bytes; ++i)
                hash = (hash ^ p[i]) * 1099511628211ull;
        };
        for (const std::unique_ptr<SystemObject>& object : objects)
        {
            const ParticleSystemParticles& p = object->system->GetParticles();
            const size_t n = p.array_size();
            mix(&n, sizeof(n));
            mix(p.position.data(), n * sizeof(Vector3f));
            mix(p.velocity.data(), n * sizeof(Vector3f));
            mix(p.lifetime.data(), n * sizeof(float));
            mix(p.startLifetime.data(), n * sizeof(float));
            mix(p.size.data(), n * sizeof(float));
            mix(p.rotation.data(), n * sizeof(float));
            mix(p.color.data(), n * sizeof(ColorRGBA32));
            mix(p.randomSeed.data(), n * sizeof(UInt32));
        }
        return hash;
    }

    std::vector<std::unique_ptr<SystemObject>> objects;
};

void BM_StressFrame(benchmark::State& state)
{
    // Declared before the scene so that the workers are still there while the scene is destroyed.
    SchedulerScope scheduler(static_cast<int>(state.range(0)));
    StressScene scene;
    // Two seconds of warm-up. At 1,500 births a second a system reaches its 2,000 after about 1.3
    // seconds, before the shortest life of 1.6 seconds ends, so timing starts with full systems.
    for (int frame = 0; frame < 60; ++frame)
        ParticleFrame(1.0f / 30.0f);
    for (auto _ : state)
        ParticleFrame(1.0f / 30.0f);
    state.SetItemsProcessed(state.iterations() * kStressSystems * 2000);
}

// UseRealTime adds "/real_time" to the benchmark names, which main has to include when it looks
// them up.
BENCHMARK(BM_StressFrame)->Arg(0)->Arg(1)->Arg(3)->Arg(5)->UseRealTime()->Unit(benchmark::kMicrosecond);

/// The stress scene's particles after 120 frames from its start with the given workers.
UInt64 StressDigest(int workers)
{
    SchedulerScope scheduler(workers);
    StressScene scene;
    for (int frame = 0; frame < kStressFrames; ++frame)
        ParticleFrame(1.0f / 30.0f);
    return scene.Digest();
}

// ---- Heap ----

/// The largest change of live blocks from the start at any sampled point of a steady frame.
void ReportSteadyFrameBlocks()
{
    RenderScene scene;
    ParticleSystem& system = *scene.object.system;
    // The render scene is left paused at speed zero, so both are undone here to make particles
    // age, die and be born.
    system.SetPlaybackSpeed(1.0f);
    system.Play(false);
    // A second of full frames comes first, so that buffers which grow on first use have done so
    // before the starting count is taken.
    for (int frame = 0; frame < 60; ++frame)
    {
        ParticleFrame(1.0f / 60.0f);
        EngineCameraFrame();
    }
    const LiveBlocks start = CountLiveBlocks();
    LiveBlocks samples[4];
    // The frame is taken apart by hand so that blocks can be counted between its stages; the clock
    // therefore has to be advanced here, as ParticleFrame is not used.
    g_World->Time().m_ActiveClock.m_Time += 1.0 / 60.0;
    ParticleSystem::BeginUpdateAll(kGravity);
    samples[0] = CountLiveBlocks();
    ParticleSystem::EndUpdateAll();
    samples[1] = CountLiveBlocks();
    GfxDevice& device = GetGfxDevice();
    device.BeginFrame();
    Renderer::ProcessUpdateList();
    samples[2] = CountLiveBlocks();
    GetRenderManager().RenderOnscreenCameras();
    device.EndFrame();
    glFinish();
    samples[3] = CountLiveBlocks();
    std::printf("ratio particle_steady_frame_heap_blocks:");
    for (int label = 0; label < kCountedLabelCount; ++label)
    {
        // The largest distance from the start is kept, in either direction, so a block taken in
        // one stage and returned in a later one still shows.
        int largest = 0;
        for (const LiveBlocks& sample : samples)
            largest = std::max(largest, std::abs(sample.counts[label] - start.counts[label]));
        std::printf(" %s %d%s", kCountedLabelNames[label], largest, label + 1 < kCountedLabelCount ? "," : "");
    }
    std::printf(" (goal 0 each; %d particles updated and drawn)\n", system.GetParticleCount());
}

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
    Shader* shader = engine.MakeShaderFromFile(VELTO_PARTICLE_SHADER, "particle");
    if (shader == nullptr)
        return 1;
    ParticleWorld world;
    g_World = &world;
    Texture2D* sheet = componenttest::MakeSpriteAtlas();
    g_Material = Material::CreateMaterial(shader, 0);
    g_Material->SetTexture(Tintora::GetPropertyID("_MainTex"), sheet);

    // A 64-pixel target on the ten units of the render scene's grid.
    GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
    g_Camera = &cameratest::MakeCamera(Vector3f(0.0f, 0.0f, -10.0f));
    g_Camera->SetOrthographic(true);
    // Half the height of the view: 5 gives the ten units, and the square target makes the width
    // the same.
    g_Camera->SetOrthographicSize(5.0f);
    g_Camera->SetClearFlags(kCameraClearSolidColor);
    g_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 0));
    g_Camera->ResetAspect();

    // The heap check and the digests run before the benchmarks and need the material, camera and
    // world set up above.
    ReportSteadyFrameBlocks();
    std::vector<std::pair<int, UInt64>> digests;
    for (int workers : kWorkerCounts)
        digests.emplace_back(workers, StressDigest(workers));

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const char* const sets[2] = {"gravity", "gravity_velocity_force_limit_rotation"};
    for (int set = 0; set < 2; ++set)
    {
        const std::string arg = "/" + std::to_string(set);
        std::printf("ratio particle_update_10000_%s_vs_bare_loop: %.2f (goal: at most 1.5; %.1f us a step)\n",
                    sets[set], Ratio(reporter.Time("BM_EngineUpdate" + arg), reporter.Time("BM_BareUpdate" + arg)),
                    reporter.Time("BM_EngineUpdate" + arg));
    }
    std::printf("ratio particle_render_10000_billboards_vs_raw_gl: %.2f (goal: at most 1.5; %.1f us a frame)\n",
                Ratio(reporter.Time("BM_EngineBillboards"), reporter.Time("BM_RawBillboards")),
                reporter.Time("BM_EngineBillboards"));
    std::printf("ratio particle_sort_10000_vs_std_sort_of_keys: %.2f (goal: at most 1.2; %.1f us a sort)\n",
                Ratio(reporter.Time("BM_SortParticles"), reporter.Time("BM_StdSortKeys")),
                reporter.Time("BM_SortParticles"));
    for (int frames : {kCulledFrames, 5 * kCulledFrames})
    {
        const std::string arg = "/" + std::to_string(frames);
        std::printf("ratio particle_procedural_5000_catch_up_vs_incremental_%d_frames: %.3f (goal: at most 0.1; "
                    "%.1f us against %.1f us)\n",
                    frames, Ratio(reporter.Time("BM_ProceduralCatchUp" + arg), reporter.Time("BM_IncrementalSpan" + arg)),
                    reporter.Time("BM_ProceduralCatchUp" + arg), reporter.Time("BM_IncrementalSpan" + arg));
    }
    // One processor is left for the main thread. Eight processors give w = 5 and a goal of 0.67 x
    // 6 = 4.02; four give w = 3 and 2.68. With three, w is 2, which is not among the measured
    // counts, so no row carries a goal.
    const int w = std::max(0, std::min(5, GetProcessorCount() - 1));
    const double none = reporter.WallTime("BM_StressFrame/0/real_time");
    for (int workers : kWorkerCounts)
    {
        if (workers == 0)
            continue;
        const std::string name = "BM_StressFrame/" + std::to_string(workers) + "/real_time";
        // The time without workers comes first, so unlike the other rows a larger number is
        // better. The temporary string behind c_str lives until printf has returned.
        std::printf("ratio particle_stress_frame_speedup_%d_workers: %.2f (wall time; w = %d%s)\n", workers,
                    Ratio(none, reporter.WallTime(name)), w,
                    workers == w ? (" goal: at least " + std::to_string(0.67 * (w + 1)).substr(0, 4)).c_str() : "");
    }
    bool same = true;
    // Each digest is compared with the one made without workers.
    for (const auto& [workers, digest] : digests)
        same = same && digest == digests.front().second;
    std::printf("ratio particle_stress_output_identical_0_1_3_5_workers: %d (goal 1; digest %016llx)\n", same ? 1 : 0,
                static_cast<unsigned long long>(digests.front().second));

    // The material goes before the texture it was given, and the particle module is closed last.
    // The world and then the engine are destroyed as main returns.
    cameratest::DestroyCamera(*g_Camera);
    DestroyObjectAndFree(g_Material);
    DestroyObjectAndFree(sheet);
    CleanupParticles();
    return 0;
}
