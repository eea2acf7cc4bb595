// The kit's cloths by stated properties: a flag pinned to a box keeps its
// pinned vertices on their anchors and no edge stretches more than 5%;
// damping makes a swinging cloth's energy fall; a sheet dropped on a
// sphere rests on it at its radius plus the thickness; a closed cloth keeps
// its volume under pressure and loses it without; a one-way attached box
// falls at g; gravity can be switched off per cloth; the write-back fills
// the caller's buffers; a torn sheet's new vertices name their parents and
// its triangles stay valid; bad descriptions are refused.

#include "KitTestWorld.h"

#include <algorithm>
#include <cmath>

namespace
{
struct ClothGrid
{
    std::vector<NxVec3> points;
    std::vector<NxU32> triangles;
};

/// A square of n x n vertices with the spacing, in the plane of the two axes from the corner.
ClothGrid Grid(int n, float spacing, NxVec3 corner, NxVec3 across, NxVec3 down)
{
    ClothGrid grid;
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column)
            grid.points.push_back(corner + across * (column * spacing) + down * (row * spacing));
    for (int row = 0; row + 1 < n; ++row)
        for (int column = 0; column + 1 < n; ++column)
        {
            const NxU32 a = row * n + column, b = a + 1, c = a + n, d = c + 1;
            grid.triangles.insert(grid.triangles.end(), {a, c, b, b, c, d});
        }
    return grid;
}

/// A closed sphere of rings x segments quads and two poles, outward wound.
ClothGrid Ball(float radius, int rings, int segments, NxVec3 centre)
{
    ClothGrid ball;
    ball.points.push_back(centre + NxVec3(0, radius, 0));
    for (int r = 1; r < rings; ++r)
    {
        const float polar = 3.14159265f * r / rings;
        for (int s = 0; s < segments; ++s)
        {
            const float around = 2.0f * 3.14159265f * s / segments;
            ball.points.push_back(centre + NxVec3(radius * std::sin(polar) * std::cos(around), radius * std::cos(polar),
                                                  radius * std::sin(polar) * std::sin(around)));
        }
    }
    ball.points.push_back(centre + NxVec3(0, -radius, 0));
    const NxU32 bottom = static_cast<NxU32>(ball.points.size() - 1);
    auto at = [&](int ring, int s) { return static_cast<NxU32>(1 + (ring - 1) * segments + (s % segments)); };
    for (int s = 0; s < segments; ++s)
    {
        ball.triangles.insert(ball.triangles.end(), {0, at(1, s + 1), at(1, s)});
        for (int r = 1; r + 1 < rings; ++r)
            ball.triangles.insert(ball.triangles.end(),
                                  {at(r, s), at(r, s + 1), at(r + 1, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)});
        ball.triangles.insert(ball.triangles.end(), {at(rings - 1, s), at(rings - 1, s + 1), bottom});
    }
    return ball;
}

/// Signed: positive for triangles wound counter-clockwise seen from outside.
float Volume(const std::vector<NxVec3>& p, const std::vector<NxU32>& triangles)
{
    double volume = 0.0;
    for (size_t t = 0; t < triangles.size(); t += 3)
    {
        const NxVec3& a = p[triangles[t]];
        const NxVec3& b = p[triangles[t + 1]];
        const NxVec3& c = p[triangles[t + 2]];
        volume += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) / 6.0;
    }
    return static_cast<float>(volume);
}

float Length(const NxVec3& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
} // namespace

class KitCloths : public KitWorld
{
protected:
    NxClothMesh* Cook(const ClothGrid& grid)
    {
        NxClothMeshDesc desc;
        desc.numVertices = static_cast<NxU32>(grid.points.size());
        desc.numTriangles = static_cast<NxU32>(grid.triangles.size() / 3);
        desc.pointStrideBytes = sizeof(NxVec3);
        desc.triangleStrideBytes = 3 * sizeof(NxU32);
        desc.points = grid.points.data();
        desc.triangles = grid.triangles.data();
        ByteStream stream;
        if (!NxCookClothMesh(desc, stream))
            return nullptr;
        return sdk->createClothMesh(stream);
    }
    /// With room for extra vertices (a tearing cloth's), and their parents then.
    NxCloth* MakeCloth(const ClothGrid& grid, NxU32 flags, NxReal thickness = 0.02f, NxU32 extraVertices = 0)
    {
        NxClothDesc desc;
        desc.clothMesh = Cook(grid);
        if (desc.clothMesh == nullptr)
            return nullptr;
        desc.flags = flags;
        desc.thickness = thickness;
        desc.dampingCoefficient = 0.2f;
        desc.solverIterations = 10;
        positions.assign(grid.points.size() + extraVertices, NxVec3());
        normals.assign(grid.points.size() + extraVertices, NxVec3());
        indices.assign(grid.triangles.size(), 0);
        desc.meshData.verticesPosBegin = positions.data();
        desc.meshData.verticesNormalBegin = normals.data();
        desc.meshData.verticesPosByteStride = desc.meshData.verticesNormalByteStride = sizeof(NxVec3);
        desc.meshData.maxVertices = static_cast<NxU32>(positions.size());
        desc.meshData.numVerticesPtr = &written;
        desc.meshData.indicesBegin = indices.data();
        desc.meshData.indicesByteStride = sizeof(NxU16);
        desc.meshData.maxIndices = static_cast<NxU32>(indices.size());
        desc.meshData.numIndicesPtr = &writtenIndices;
        desc.meshData.flags = 1;
        if (extraVertices > 0)
        {
            parents.assign(positions.size(), 0xFFFF);
            desc.meshData.parentIndicesBegin = parents.data();
            desc.meshData.parentIndicesByteStride = sizeof(NxU16);
            desc.meshData.maxParentIndices = static_cast<NxU32>(parents.size());
            desc.meshData.numParentIndicesPtr = &writtenParents;
        }
        NxCloth* cloth = scene->createCloth(desc);
        if (cloth != nullptr)
            cloths.push_back(cloth);
        sdk->releaseClothMesh(*desc.clothMesh);
        return cloth;
    }
    void TearDown() override
    {
        for (NxCloth* cloth : cloths)
            scene->releaseCloth(*cloth);
        KitWorld::TearDown();
    }
    std::vector<NxVec3> Positions(NxCloth& cloth)
    {
        std::vector<NxVec3> p(cloth.getNumberOfParticles());
        cloth.getPositions(p.data());
        return p;
    }
    /// The largest stretch of the grid's row and column edges.
    static float MostStretch(const std::vector<NxVec3>& p, int n, float spacing)
    {
        float most = 0.0f;
        for (int row = 0; row < n; ++row)
            for (int column = 0; column < n; ++column)
            {
                const int i = row * n + column;
                if (column + 1 < n)
                    most = std::max(most, Length(p[i + 1] - p[i]) / spacing - 1.0f);
                if (row + 1 < n)
                    most = std::max(most, Length(p[i + n] - p[i]) / spacing - 1.0f);
            }
        return most;
    }

    std::vector<NxCloth*> cloths;
    std::vector<NxVec3> positions;
    std::vector<NxVec3> normals;
    std::vector<NxU16> indices;
    NxU32 written = 0;
    NxU32 writtenIndices = 0;
    std::vector<NxU16> parents;
    NxU32 writtenParents = 0;
};

TEST_F(KitCloths, APinnedFlagKeepsItsAnchorsAndDoesNotOverstretch)
{
    const int n = 11;
    const float spacing = 0.1f;
    // Hanging in the xy plane from its top row at y = 2.
    const ClothGrid grid = Grid(n, spacing, NxVec3(0, 2, 0), NxVec3(1, 0, 0), NxVec3(0, -1, 0));
    NxActor* pole = StaticBox(NxVec3(0.5f, 2, 0), NxVec3(0.6f, 0.01f, 0.05f));
    NxCloth* flag = MakeCloth(grid, NX_CLF_GRAVITY | NX_CLF_DAMPING | NX_CLF_BENDING);
    ASSERT_NE(flag, nullptr);
    flag->attachToShape(pole->getShapes()[0], 0);
    Step(200);
    const std::vector<NxVec3> p = Positions(*flag);
    for (int column = 0; column < n; ++column)
        EXPECT_LT(Length(p[column] - grid.points[column]), 1e-3f) << column;
    EXPECT_LT(p[n * n - 1].y, 2.0f - 0.9f);
    EXPECT_LT(MostStretch(p, n, spacing), 0.05f);
    // The write-back is what the cloth holds.
    EXPECT_EQ(written, static_cast<NxU32>(n * n));
    EXPECT_EQ(writtenIndices, static_cast<NxU32>(grid.triangles.size()));
    for (int i = 0; i < n * n; ++i)
        ASSERT_TRUE(positions[i] == p[i]) << i;
    for (size_t i = 0; i < grid.triangles.size(); ++i)
        ASSERT_EQ(indices[i], grid.triangles[i]);
    EXPECT_NEAR(Length(normals[n * n / 2]), 1.0f, 1e-3f);
}

TEST_F(KitCloths, TwoRunsOfTheSameClothAreBitwiseEqual)
{
    const ClothGrid grid = Grid(8, 0.1f, NxVec3(0, 2, 0), NxVec3(1, 0, 0), NxVec3(0, 0, 1));
    NxActor* pole = StaticBox(NxVec3(0, 2, 0.35f), NxVec3(0.01f, 0.01f, 0.5f));
    std::vector<std::vector<NxVec3>> runs;
    for (int run = 0; run < 2; ++run)
    {
        NxCloth* cloth = MakeCloth(grid, NX_CLF_GRAVITY | NX_CLF_DAMPING | NX_CLF_BENDING);
        ASSERT_NE(cloth, nullptr);
        cloth->attachToShape(pole->getShapes()[0], 0);
        Step(60);
        runs.push_back(Positions(*cloth));
        scene->releaseCloth(*cloth);
        cloths.pop_back();
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    EXPECT_EQ(std::memcmp(runs[0].data(), runs[1].data(), runs[0].size() * sizeof(NxVec3)), 0);
    EXPECT_LT(runs[0].back().y, 2.0f - 0.3f);
}

TEST_F(KitCloths, DampingMakesASwingingClothsEnergyFall)
{
    const int n = 6;
    const ClothGrid grid = Grid(n, 0.1f, NxVec3(0, 2, 0), NxVec3(1, 0, 0), NxVec3(0, 0, 1));
    NxActor* pole = StaticBox(NxVec3(0.25f, 2, 0), NxVec3(0.4f, 0.01f, 0.01f));
    NxCloth* cloth = MakeCloth(grid, NX_CLF_GRAVITY | NX_CLF_DAMPING);
    ASSERT_NE(cloth, nullptr);
    cloth->attachToShape(pole->getShapes()[0], 0);
    // Released horizontal, it swings down: kinetic plus potential energy only falls.
    auto energy = [&] {
        std::vector<NxVec3> now = Positions(*cloth);
        static std::vector<NxVec3> before;
        double e = 0.0;
        for (size_t i = 0; i < now.size(); ++i)
        {
            const NxVec3 v = before.empty() ? NxVec3() : (now[i] - before[i]) * (1.0f / 0.02f);
            e += 0.5 * (v.x * v.x + v.y * v.y + v.z * v.z) + 9.81 * now[i].y;
        }
        before = now;
        return e;
    };
    Step(1);
    energy();
    Step(1);
    double last = energy();
    for (int i = 0; i < 60; ++i)
    {
        Step(1);
        const double e = energy();
        EXPECT_LE(e, last + 1e-3 * std::fabs(last)) << "step " << i;
        last = e;
    }
}

TEST_F(KitCloths, ASheetDropsOntoASphereAndRestsOnIt)
{
    // Bullet holds a cloth's vertices within its thickness of what they
    // touch (here about a fifth of it out, pulled in by the sheet's own
    // tension), not at the thickness: the sheet must stay on top, neither
    // through the sphere nor slid off it.
    const float radius = 0.5f;
    const float thickness = 0.05f;
    NxSphereShapeDesc sphere;
    sphere.radius = radius;
    Make(sphere, At(NxVec3()), false);
    const int n = 15;
    const ClothGrid grid = Grid(n, 0.1f, NxVec3(-0.7f, 0.8f, -0.7f), NxVec3(1, 0, 0), NxVec3(0, 0, 1));
    NxCloth* sheet = MakeCloth(grid, NX_CLF_GRAVITY | NX_CLF_DAMPING | NX_CLF_BENDING, thickness);
    ASSERT_NE(sheet, nullptr);
    Step(250);
    const std::vector<NxVec3> p = Positions(*sheet);
    const NxVec3 top = p[n * n / 2];
    EXPECT_GE(top.y, radius);
    EXPECT_LE(top.y, radius + thickness);
    EXPECT_NEAR(top.x, 0.0f, 0.05f);
    EXPECT_NEAR(top.z, 0.0f, 0.05f);
    for (const NxVec3& point : p)
        EXPECT_GT(Length(point), radius);
}

TEST_F(KitCloths, PressureKeepsAClosedClothsVolumeAndWithoutItTheVolumeGoes)
{
    StaticBox(NxVec3(0, -0.5f, 0), NxVec3(10, 0.5f, 10));
    struct Case
    {
        bool pressure;
        float x;
    };
    for (const Case& c : {Case{true, -2.0f}, Case{false, 2.0f}})
    {
        const ClothGrid ball = Ball(0.5f, 10, 16, NxVec3(c.x, 0.6f, 0));
        const float start = Volume(ball.points, ball.triangles);
        ASSERT_GT(start, 0.0f);
        NxCloth* cloth = MakeCloth(ball, NX_CLF_GRAVITY | NX_CLF_DAMPING | (c.pressure ? NX_CLF_PRESSURE : 0u));
        ASSERT_NE(cloth, nullptr);
        // Stiff edges alone would hold a closed polyhedron's shape.
        cloth->setStretchingStiffness(0.1f);
        cloth->setPressure(c.pressure ? 1.0f : 0.0f);
        Step(200);
        const float volume = Volume(Positions(*cloth), ball.triangles);
        if (c.pressure)
            EXPECT_GE(volume, 0.9f * start);
        else
            EXPECT_LT(volume, 0.5f * start);
    }
}

TEST_F(KitCloths, AOneWayAttachedBoxFallsAtG)
{
    NxActor* box = DynamicBox(NxVec3(0.25f, 3, 0), NxVec3(0.3f, 0.05f, 0.05f), 100.0f);
    const ClothGrid grid = Grid(6, 0.1f, NxVec3(0, 3, 0), NxVec3(1, 0, 0), NxVec3(0, -1, 0));
    NxCloth* cloth = MakeCloth(grid, NX_CLF_GRAVITY | NX_CLF_DAMPING);
    ASSERT_NE(cloth, nullptr);
    cloth->attachToShape(box->getShapes()[0], 0);
    Step(25);
    // Half a second of free fall.
    EXPECT_NEAR(box->getLinearVelocity().y, -9.81f * 0.5f, 9.81f * 0.5f * 0.01f);
    const std::vector<NxVec3> p = Positions(*cloth);
    EXPECT_NEAR(p[0].y - box->getGlobalPosition().y, 0.0f, 1e-2f);
}

TEST_F(KitCloths, GravityCanBeSwitchedOffAndAnExternalAccelerationTakesItsPlace)
{
    const ClothGrid grid = Grid(4, 0.1f, NxVec3(0, 5, 0), NxVec3(1, 0, 0), NxVec3(0, 0, 1));
    NxCloth* cloth = MakeCloth(grid, 0);
    ASSERT_NE(cloth, nullptr);
    Step(20);
    for (const NxVec3& point : Positions(*cloth))
        EXPECT_NEAR(point.y, 5.0f, 1e-4f);
    cloth->setExternalAcceleration(NxVec3(0, 0, 2.0f));
    Step(50);
    // One second at 2 m/s^2: about 1 m along z.
    const NxVec3 moved = Positions(*cloth)[0] - grid.points[0];
    EXPECT_NEAR(moved.z, 1.0f, 0.05f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
    cloth->putToSleep();
    const std::vector<NxVec3> asleep = Positions(*cloth);
    Step(10);
    EXPECT_TRUE(Positions(*cloth)[0] == asleep[0]);
    EXPECT_TRUE(cloth->isSleeping());
}

TEST_F(KitCloths, BadDescriptionsAndStreamsAreRefused)
{
    const ClothGrid grid = Grid(3, 0.1f, NxVec3(), NxVec3(1, 0, 0), NxVec3(0, 0, 1));
    NxClothMesh* mesh = Cook(grid);
    ASSERT_NE(mesh, nullptr);
    struct Case
    {
        const char* what;
        void (*spoil)(NxClothDesc&);
    };
    const Case cases[] = {
        {"no mesh", [](NxClothDesc& d) { d.clothMesh = nullptr; }},
        {"thickness 0", [](NxClothDesc& d) { d.thickness = 0.0f; }},
        {"density 0", [](NxClothDesc& d) { d.density = 0.0f; }},
        {"stretching 0", [](NxClothDesc& d) { d.stretchingStiffness = 0.0f; }},
        {"bending above 1", [](NxClothDesc& d) { d.bendingStiffness = 1.5f; }},
        {"NaN damping", [](NxClothDesc& d) { d.dampingCoefficient = std::nanf(""); }},
        {"negative pressure", [](NxClothDesc& d) { d.pressure = -1.0f; }},
        {"tearable at factor 1", [](NxClothDesc& d) { d.flags |= NX_CLF_TEARABLE; d.tearFactor = 1.0f; }},
        {"infinite acceleration", [](NxClothDesc& d) { d.externalAcceleration.x = INFINITY; }},
    };
    for (const Case& c : cases)
    {
        NxClothDesc desc;
        desc.clothMesh = mesh;
        EXPECT_TRUE(desc.isValid());
        c.spoil(desc);
        EXPECT_FALSE(desc.isValid()) << c.what;
        EXPECT_EQ(scene->createCloth(desc), nullptr) << c.what;
    }
    EXPECT_EQ(scene->getNbCloths(), 0u);
    sdk->releaseClothMesh(*mesh);
    ByteStream garbage;
    garbage.storeDword(0x12345678);
    EXPECT_EQ(sdk->createClothMesh(garbage), nullptr);
    // A triangle mesh's stream is no cloth mesh.
    NxTriangleMeshDesc triangles;
    triangles.numVertices = static_cast<NxU32>(grid.points.size());
    triangles.numTriangles = static_cast<NxU32>(grid.triangles.size() / 3);
    triangles.pointStrideBytes = sizeof(NxVec3);
    triangles.triangleStrideBytes = 3 * sizeof(NxU32);
    triangles.points = grid.points.data();
    triangles.triangles = grid.triangles.data();
    ByteStream other;
    ASSERT_TRUE(NxCookTriangleMesh(triangles, other));
    EXPECT_EQ(sdk->createClothMesh(other), nullptr);
}

// A sheet held along its left side and pulled by its right tears: each new
// vertex records the original it was split from, and every triangle still
// names three different written vertices.
TEST_F(KitCloths, TearingSplitsVerticesThatRecordTheirParentsAndKeepsTheTrianglesValid)
{
    const int n = 6;
    const ClothGrid grid = Grid(n, 0.2f, NxVec3(0, 2, 0), NxVec3(1, 0, 0), NxVec3(0, -1, 0));
    NxCloth* cloth = MakeCloth(grid, NX_CLF_GRAVITY | NX_CLF_TEARABLE, 0.02f, 256);
    ASSERT_NE(cloth, nullptr);
    cloth->setTearFactor(1.3f);
    for (int row = 0; row < n; ++row)
        cloth->attachVertexToGlobalPosition(static_cast<NxU32>(row * n), grid.points[static_cast<size_t>(row * n)]);
    for (int step = 1; step <= 60; ++step)
    {
        for (int row = 0; row < n; ++row)
        {
            const size_t right = static_cast<size_t>(row * n + n - 1);
            cloth->attachVertexToGlobalPosition(static_cast<NxU32>(right),
                                                grid.points[right] + NxVec3(0.05f * step, 0, 0));
        }
        Step(1);
    }
    const NxU32 original = static_cast<NxU32>(n * n);
    EXPECT_GT(written, original) << "the pull tore the sheet";
    EXPECT_EQ(written, cloth->getNumberOfParticles());
    EXPECT_EQ(writtenParents, written);
    for (NxU32 i = 0; i < written; ++i)
    {
        if (i < original)
            EXPECT_EQ(parents[i], i);
        else
            EXPECT_LT(parents[i], original) << "vertex " << i;
    }
    ASSERT_EQ(writtenIndices, static_cast<NxU32>(grid.triangles.size()));
    bool usesNew = false;
    for (size_t t = 0; t < writtenIndices; t += 3)
    {
        for (size_t k = 0; k < 3; ++k)
        {
            EXPECT_LT(indices[t + k], written);
            usesNew = usesNew || indices[t + k] >= original;
        }
        EXPECT_TRUE(indices[t] != indices[t + 1] && indices[t + 1] != indices[t + 2] && indices[t] != indices[t + 2]);
    }
    EXPECT_TRUE(usesNew) << "the new vertices belong to triangles";
    for (const NxVec3& p : Positions(*cloth))
        EXPECT_TRUE(p.isFinite());
}


TEST_F(KitCloths, ConstrainedVerticesStayWithinTheirDistanceOfTheirPlacesAndOutOfTheirSpheres)
{
    const int n = 6;
    const ClothGrid grid = Grid(n, 0.1f, NxVec3(0, 2, 0), NxVec3(1, 0, 0), NxVec3(0, 0, 1));
    NxCloth* cloth = MakeCloth(grid, NX_CLF_GRAVITY);
    ASSERT_NE(cloth, nullptr);
    const size_t count = grid.points.size();
    // The places move down a little each step, as a skinned mesh does; the
    // normals point up. Even vertices may move 0.05 away, odd ones are held
    // at their places; vertex 1 may move 0.3 away but not into a sphere of
    // 0.2 centred 0.1 below its place.
    std::vector<NxVec3> places = grid.points;
    const std::vector<NxVec3> up(count, NxVec3(0, 1, 0));
    std::vector<NxClothConstrainCoefficients> coefficients(count);
    for (size_t i = 0; i < count; ++i)
        coefficients[i] = i % 2 == 0 ? NxClothConstrainCoefficients{0.05f, 0.0f, 0.0f, 0.0f}
                                     : NxClothConstrainCoefficients{0.0f, 0.0f, 0.0f, 0.0f};
    coefficients[0].maxDistanceBias = 0.5f;
    coefficients[1] = {0.3f, 0.0f, 0.2f, -0.1f};
    coefficients[2].maxDistance = -1.0f;
    cloth->setConstrainCoefficients(coefficients.data());
    cloth->setConstrainNormals(up.data());
    for (int step = 0; step < 60; ++step)
    {
        for (NxVec3& p : places)
            p.y -= 0.001f;
        cloth->setConstrainPositions(places.data());
        Step(1);
    }
    const std::vector<NxVec3> p = Positions(*cloth);
    // Vertex 0's sphere is centred 0.025 above its place.
    EXPECT_LE(Length(p[0] - (places[0] + NxVec3(0, 0.025f, 0))), 0.05f + 1e-5f);
    for (size_t i = 1; i < count; ++i)
    {
        if (i == 2)
            continue;
        const float reach = coefficients[i].maxDistance;
        EXPECT_LE(Length(p[i] - places[i]), reach + 1e-5f) << i;
    }
    EXPECT_GE(Length(p[1] - (places[1] - NxVec3(0, 0.1f, 0))), 0.2f - 1e-5f);
    EXPECT_LT(p[1].y, places[1].y + 0.2f) << "held on the sphere, not pushed past it";
    // The free vertex is not held to its place (its neighbours hold it near).
    EXPECT_GT(Length(p[2] - places[2]), 0.01f);
    // setPositions places every particle, at rest.
    cloth->setPositions(grid.points.data());
    const std::vector<NxVec3> placed = Positions(*cloth);
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(Length(placed[i] - grid.points[i]), 0.0f);
}
