// The vertex generators on their own, with the view as the identity: quad
// corners, texture coordinates of a sheet, the aligned billboards' size,
// the stretched length, the sort keys and the mesh-particle choices.

#include "Runtime/particles/curves/ParticleRandom.h"
#include "Runtime/particles/render/ParticleGeometry.h"
#include "Runtime/particles/render/ParticleSort.h"
#include "Runtime/particles/render/ParticleSystemRenderer.h"
#include "Runtime/particles/system/ParticleSystemParticles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace
{
struct OneParticle
{
    explicit OneParticle(int mode, float size = 2.0f, float rotation = 0.0f)
    {
        settings.renderMode = mode;
        particles.array_resize(1);
        particles.position[0] = Vector3f(0.0f, 0.0f, -10.0f);
        particles.velocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.animatedVelocity[0] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.rotation[0] = rotation;
        particles.size[0] = size;
        particles.color[0] = ColorRGBA32(10, 20, 30, 40);
        particles.randomSeed[0] = 1;
        particles.lifetime[0] = particles.startLifetime[0] = 1.0f;
        colors = particles.color[0];
        sizes = size;
    }

    bool Generate(int tilesX = 1, int tilesY = 1, const float* sheet = nullptr)
    {
        ParticleCameraInfo camera;
        camera.orthographic = true;
        camera.nearPlaneWorldWidth = 1000.0f;
        BuildParticleGeometryParams(params, settings, camera, Matrix4x4f::identity, tilesX, tilesY, sheet != nullptr);
        return GenerateParticleGeometry(params, settings, Matrix4x4f::identity, particles, &colors, &sizes, sheet,
                                        vertices, 0, 1);
    }

    ParticleRendererSettings settings;
    ParticleGeometryParams params;
    ParticleSystemParticles particles;
    ColorRGBA32 colors;
    float sizes;
    ParticleVertex vertices[4];
};

void ExpectCorner(const ParticleVertex& v, float x, float y, float u, float vv, const char* name)
{
    EXPECT_NEAR(v.position.x, x, 1e-5f) << name;
    EXPECT_NEAR(v.position.y, y, 1e-5f) << name;
    EXPECT_NEAR(v.uv.x, u, 1e-6f) << name;
    EXPECT_NEAR(v.uv.y, vv, 1e-6f) << name;
}
} // namespace

TEST(ParticleGeometry, ABillboardOfSizeTwoHasUnitCornersAndTheWholeTexture)
{
    OneParticle p(kParticleRenderBillboard);
    ASSERT_TRUE(p.Generate());
    ExpectCorner(p.vertices[0], -1, 1, 0, 1, "top left");
    ExpectCorner(p.vertices[1], 1, 1, 1, 1, "top right");
    ExpectCorner(p.vertices[2], 1, -1, 1, 0, "bottom right");
    ExpectCorner(p.vertices[3], -1, -1, 0, 0, "bottom left");
    for (const ParticleVertex& v : p.vertices)
    {
        EXPECT_EQ(v.color.r, 10);
        EXPECT_NEAR(v.normal.z, 1.0f, 1e-5f) << "normal direction 1 faces the viewer";
    }
}

TEST(ParticleGeometry, ASheetPositionPicksItsTileAndTheNextForTheBlend)
{
    OneParticle p(kParticleRenderBillboard);
    const float sheet = 0.3f;
    ASSERT_TRUE(p.Generate(4, 2, &sheet));
    // f = 2.4: column 2 of row 0, u 0.5..0.75, v 0.5..1; next frame column 3, blend 0.4.
    ExpectCorner(p.vertices[0], -1, 1, 0.5f, 1.0f, "q0");
    ExpectCorner(p.vertices[2], 1, -1, 0.75f, 0.5f, "q2");
    EXPECT_NEAR(p.vertices[0].tangent.x, 0.75f, 1e-6f);
    EXPECT_NEAR(p.vertices[2].tangent.x, 1.0f, 1e-6f);
    EXPECT_NEAR(p.vertices[0].tangent.z, 0.4f, 1e-5f);

    // After the last tile comes one sheet height below it.
    const float last = 7.5f / 8.0f;
    ASSERT_TRUE(p.Generate(4, 2, &last));
    EXPECT_NEAR(p.vertices[3].tangent.y, -0.5f, 1e-6f);
    EXPECT_NEAR(p.vertices[0].tangent.y, 0.0f, 1e-6f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(p.Generate(4, 2, &nan));
    EXPECT_NEAR(p.vertices[0].uv.x, 0.0f, 1e-6f) << "a NaN position draws the first tile";
}

TEST(ParticleGeometry, AlignedBillboardsAreSquaresOfSideSizeOverRootTwo)
{
    OneParticle p(kParticleRenderHorizontal, 1.0f);
    ASSERT_TRUE(p.Generate());
    // With the identity view the world's x-z plane is the view's.
    const Vector3f side = p.vertices[1].position - p.vertices[0].position;
    EXPECT_NEAR(Magnitude(side), 0.707107f, 1e-5f);
    for (const ParticleVertex& v : p.vertices)
        EXPECT_NEAR(v.position.y, 0.0f, 1e-6f) << "flat in x-z";
}

TEST(ParticleGeometry, StretchedLengthFollowsTheLengthScaleWhateverTheSpeed)
{
    for (float speed : {1.0f, 40.0f})
    {
        OneParticle p(kParticleRenderStretched, 1.0f);
        p.settings.lengthScale = 2.0f;
        p.settings.velocityScale = 0.0f;
        p.particles.velocity[0] = Vector3f(speed, 0.0f, 0.0f);
        ASSERT_TRUE(p.Generate());
        const Vector3f length = p.vertices[1].position - p.vertices[0].position;
        EXPECT_NEAR(Magnitude(length), 2.0f, 1e-4f) << speed;
    }
    OneParticle still(kParticleRenderStretched, 1.0f);
    ASSERT_TRUE(still.Generate());
    EXPECT_NEAR(Magnitude(still.vertices[1].position - still.vertices[0].position), 0.0f, 1e-6f)
        << "at rest relative to the camera the quad has no length";
}

TEST(ParticleGeometry, AQuadIsLimitedToItsShareOfTheViewWidth)
{
    OneParticle p(kParticleRenderBillboard, 50.0f);
    ParticleCameraInfo camera;
    camera.orthographic = true;
    camera.nearPlaneWorldWidth = 10.0f;
    p.settings.maxParticleSize = 0.5f;
    BuildParticleGeometryParams(p.params, p.settings, camera, Matrix4x4f::identity, 1, 1, false);
    ASSERT_TRUE(GenerateParticleGeometry(p.params, p.settings, Matrix4x4f::identity, p.particles, &p.colors, &p.sizes,
                                         nullptr, p.vertices, 0, 1));
    EXPECT_NEAR(p.vertices[1].position.x - p.vertices[0].position.x, 5.0f, 1e-4f);
}

TEST(ParticleGeometry, ModesOutsideTheQuadsWriteNothing)
{
    for (int mode : {4, 5, -1, 1000})
    {
        OneParticle p(mode);
        std::memset(p.vertices, 0xAB, sizeof(p.vertices));
        EXPECT_FALSE(p.Generate()) << mode;
        EXPECT_EQ(reinterpret_cast<const UInt8*>(p.vertices)[0], 0xAB) << mode;
    }
}

TEST(ParticleSort, KeysSaturateAndTheFarthestDrawsFirst)
{
    ParticleSystemParticles particles;
    particles.array_resize(4);
    const float depths[4] = {-5.0f, -1e6f, std::numeric_limits<float>::quiet_NaN(), -20.0f};
    for (size_t i = 0; i < 4; ++i)
    {
        particles.position[i] = Vector3f(0.0f, 0.0f, depths[i]);
        particles.lifetime[i] = particles.startLifetime[i] = 1.0f;
        particles.randomSeed[i] = static_cast<UInt32>(i);
    }
    EXPECT_EQ(ParticleSortKey(Matrix4x4f::identity, particles, 1, kParticleSortByDistance), INT_MIN)
        << "beyond 53,000 units the key saturates";
    EXPECT_EQ(ParticleSortKey(Matrix4x4f::identity, particles, 2, kParticleSortByDistance), 0);
    SortParticles(Matrix4x4f::identity, particles, kParticleSortByDistance, nullptr, nullptr, nullptr);
    EXPECT_EQ(particles.randomSeed[0], 1u);
    EXPECT_EQ(particles.randomSeed[1], 3u);
    EXPECT_EQ(particles.randomSeed[2], 0u);
    EXPECT_EQ(particles.randomSeed[3], 2u);
}

TEST(ParticleSort, AgeModesOrderByAge)
{
    ParticleSystemParticles particles;
    particles.array_resize(3);
    const float lifetimes[3] = {0.5f, 0.9f, 0.1f};
    for (size_t i = 0; i < 3; ++i)
    {
        particles.position[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.startLifetime[i] = 1.0f;
        particles.lifetime[i] = lifetimes[i];
        particles.randomSeed[i] = static_cast<UInt32>(i);
    }
    SortParticles(Matrix4x4f::identity, particles, kParticleSortYoungestFirst, nullptr, nullptr, nullptr);
    EXPECT_EQ(particles.randomSeed[0], 1u);
    EXPECT_EQ(particles.randomSeed[2], 2u);
    SortParticles(Matrix4x4f::identity, particles, kParticleSortOldestFirst, nullptr, nullptr, nullptr);
    EXPECT_EQ(particles.randomSeed[0], 2u);
}

TEST(ParticleSort, ManyParticlesFollowTheirKeysWithTiesInOrderAndTheDrawingArraysAlong)
{
    // Past the stack's room, with keys of every sign and many ties: the
    // order must be a stable sort by key, every array moved the same way.
    constexpr size_t kCount = 3000;
    ParticleSystemParticles particles;
    particles.SetUsesRotationalSpeed();
    particles.array_resize(kCount);
    std::vector<ColorRGBA32> colors(kCount);
    std::vector<float> sizes(kCount), sheet(kCount);
    std::vector<std::pair<SInt32, UInt32>> expected;
    for (size_t i = 0; i < kCount; ++i)
    {
        const float depth = static_cast<float>(static_cast<int>((i * 7919) % 41) - 20) * 0.5f;
        particles.position[i] = Vector3f(0.0f, 0.0f, i % 97 == 0 ? 1e9f : depth);
        particles.lifetime[i] = particles.startLifetime[i] = 1.0f;
        particles.randomSeed[i] = static_cast<UInt32>(i);
        particles.rotationalSpeed[i] = static_cast<float>(i);
        colors[i] = ColorRGBA32(static_cast<UInt8>(i), static_cast<UInt8>(i >> 8), 0, 0);
        sizes[i] = static_cast<float>(i) + 0.5f;
        sheet[i] = static_cast<float>(i) + 0.25f;
        expected.emplace_back(ParticleSortKey(Matrix4x4f::identity, particles, i, kParticleSortByDistance),
                              static_cast<UInt32>(i));
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    SortParticles(Matrix4x4f::identity, particles, kParticleSortByDistance, colors.data(), sizes.data(), sheet.data());
    for (size_t i = 0; i < kCount; ++i)
    {
        const UInt32 from = expected[i].second;
        ASSERT_EQ(particles.randomSeed[i], from) << i;
        EXPECT_EQ(particles.rotationalSpeed[i], static_cast<float>(from));
        EXPECT_EQ(colors[i].r, static_cast<UInt8>(from));
        EXPECT_EQ(colors[i].g, static_cast<UInt8>(from >> 8));
        EXPECT_EQ(sizes[i], static_cast<float>(from) + 0.5f);
        EXPECT_EQ(sheet[i], static_cast<float>(from) + 0.25f);
    }
}

TEST(MeshParticles, TwoMeshesSplitTheParticlesAtHalfTheirRandomValue)
{
    int counts[2] = {0, 0};
    for (UInt32 seed = 0; seed < 2000; ++seed)
    {
        const int chosen = ChooseParticleMesh(seed, 2);
        const float r = Value01(seed + kRandomMeshChoice);
        EXPECT_EQ(chosen, r <= 0.5f ? 0 : 1) << seed;
        ++counts[chosen];
    }
    EXPECT_GT(counts[0], 800);
    EXPECT_GT(counts[1], 800);
}

TEST(MeshParticles, ADegenerateAxisTurnsAboutUp)
{
    ParticleSystemParticles particles;
    particles.SetUsesAxisOfRotation();
    particles.array_resize(1);
    particles.axisOfRotation[0] = Vector3f(0.0f, 0.0f, 0.0f);
    particles.position[0] = Vector3f(1.0f, 2.0f, 3.0f);
    particles.rotation[0] = 1.5707964f;
    Matrix4x4f tr, trs;
    MeshParticleMatrices(particles, 0, 2.0f, tr, trs);
    const Vector3f x = tr.MultiplyVector3(Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(x.z, -1.0f, 1e-5f) << "a quarter turn about y takes x to -z";
    EXPECT_NEAR(x.y, 0.0f, 1e-5f);
    const Vector3f scaled = trs.MultiplyPoint3(Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(scaled.y, 4.0f, 1e-5f) << "scaled by the size, then moved";
}
