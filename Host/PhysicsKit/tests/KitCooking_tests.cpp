// Cooking and the cooked format: hulls, triangle meshes, shared meshes and
// every damaged stream refused.

#include "KitTestWorld.h"

#include <algorithm>
#include <cstring>

using KitCooking = KitWorld;

TEST_F(KitCooking, AHullOfACubeHasItsFacesAndMass)
{
    // The corners lie at plus and minus 1, so the cube has side 2 and volume 8.
    std::vector<NxVec3> points = CubePoints(1.0f);
    points.push_back(NxVec3(0.2f, 0.1f, 0.0f));  // inside: not a hull vertex
    NxConvexMesh* cube = Hull(points);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->getNbVertices(), 8u);
    // Six, not twelve: triangles in one plane must be merged into one face.
    EXPECT_EQ(cube->getNbFaces(), 6u);
    NxConvexShapeDesc shape;
    shape.meshData = cube;
    NxActor* body = Make(shape, At(NxVec3(0, 0, 0)), true, 2.0f);
    ASSERT_NE(body, nullptr);
    // Density 2 times volume 8 gives mass 16. A cube's moment is m(b² + c²)/12, here 16 * (4 + 4)
    // / 12 = 16 * 2/3, about 10.67.
    EXPECT_NEAR(body->getMass(), 16.0f, 1e-4f);
    EXPECT_NEAR(body->getMassSpaceInertiaTensor().x, 16.0f * 2.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(body->getCMassLocalPosition().magnitude(), 0.0f, 1e-5f);
    // The mesh's creation holds one reference and the body's shape the other.
    EXPECT_EQ(cube->getReferenceCount(), 2u);
}

TEST_F(KitCooking, AHullKeepsItsCornersAsGiven)
{
    // A stretched octahedron: the hull computer's own grid moved 1.4 to 1.3997.
    const std::vector<NxVec3> corners = {{1, 0, 0}, {-1, 0, 0}, {0, 1.4f, 0}, {0, -1.4f, 0}, {0, 0, 1.1f},
                                         {0, 0, -1.1f}};
    std::vector<NxVec3> points = corners;
    points.push_back(NxVec3(0.1f, 0.2f, 0.3f));
    NxConvexMesh* gem = Hull(points);
    ASSERT_NE(gem, nullptr);
    ASSERT_EQ(gem->getNbVertices(), 6u);
    // The hull may list its corners in any order, so each is looked up among the given ones. The
    // comparison is exact: a corner moved by rounding is not found.
    for (NxU32 i = 0; i < 6; ++i)
    {
        const NxVec3& v = gem->getVertices()[i];
        EXPECT_NE(std::find(corners.begin(), corners.end(), v), corners.end()) << v.x << " " << v.y << " " << v.z;
    }
    EXPECT_EQ(gem->getNbFaces(), 8u);
}

TEST_F(KitCooking, InvalidDescriptionsAreNotCooked)
{
    const std::vector<NxVec3> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<NxVec3> flat = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // Index 3 is one past the last of the three points.
    EXPECT_EQ(Triangles(points, {0, 1, 3}), nullptr);
    EXPECT_EQ(Triangles({{0, 0, 0}, {NAN, 0, 0}, {0, 1, 0}}, {0, 1, 2}), nullptr);
    // Four points in the plane z = 0 enclose no volume.
    EXPECT_EQ(Hull(flat), nullptr);
    NxCloseCooking();
    // A valid triangle this time, refused only because cooking is closed. This has to follow the
    // other cases, which would otherwise fail for the same reason.
    EXPECT_EQ(Triangles(points, {0, 1, 2}), nullptr);
    EXPECT_EQ(output.messages.size(), 4u);
}

TEST_F(KitCooking, EveryDamagedOrShortStreamIsRefused)
{
    ByteStream cooked;
    ASSERT_TRUE(CookTriangles({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}, {0, 1, 2, 0, 2, 3}, false, cooked));
    {
        ByteStream copy;
        copy.bytes = cooked.bytes;
        NxTriangleMesh* mesh = sdk->createTriangleMesh(copy);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getNbTriangles(), 2u);
        EXPECT_EQ(mesh->getTriangles()[5], 3u);
        // Made straight from the sdk, so it is released here by hand.
        sdk->releaseTriangleMesh(*mesh);
        // The cooked kind is checked too.
        copy.offset = 0;
        EXPECT_EQ(sdk->createConvexMesh(copy), nullptr);
    }
    // One bit is flipped in every byte in turn, through header, payload and hash, and the stream
    // is cut to every length from empty to one byte short.
    for (size_t at = 0; at < cooked.bytes.size(); ++at)
    {
        ByteStream flipped;
        flipped.bytes = cooked.bytes;
        flipped.bytes[at] ^= 0x10;
        EXPECT_EQ(sdk->createTriangleMesh(flipped), nullptr) << "byte " << at;
        ByteStream shortened;
        shortened.bytes.assign(cooked.bytes.begin(), cooked.bytes.begin() + static_cast<long>(at));
        EXPECT_EQ(sdk->createTriangleMesh(shortened), nullptr) << "length " << at;
    }
}

// The stream ends with the 32-bit FNV-1a hash of its payload (after the
// magic, version, flags and size): reckoned here byte by byte, apart from
// the kit's, for three faces of a tetrahedron, whose payload (two counts,
// 4 points, 3 triangles) ends 4 bytes past a multiple of 8.
TEST_F(KitCooking, AStreamEndsWithItsPayloadsHash)
{
    ByteStream cooked;
    ASSERT_TRUE(CookTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 3, 1, 2, 3, 2, 0, 3}, false,
                              cooked));
    constexpr size_t kHeader = 12;
    ASSERT_GT(cooked.bytes.size(), kHeader + 4);
    NxU32 size = 0;
    // The payload's size sits after the first 8 bytes of the header.
    std::memcpy(&size, cooked.bytes.data() + 8, sizeof size);
    ASSERT_EQ(cooked.bytes.size(), kHeader + size + 4);
    // 8 bytes of counts, 48 of points and 36 of indices make 92, which leaves 4 over a multiple of
    // 8, so a hash that mishandled the tail would show.
    ASSERT_NE(size % 8, 0u);
    NxU32 hash = 2166136261u;
    for (size_t i = kHeader; i < kHeader + size; ++i)
        hash = (hash ^ cooked.bytes[i]) * 16777619u;
    NxU32 stored = 0;
    std::memcpy(&stored, cooked.bytes.data() + kHeader + size, sizeof stored);
    EXPECT_EQ(stored, hash);
}

TEST_F(KitCooking, AReleasedMeshLivesOnWithItsShapes)
{
    NxTriangleMesh* mesh = Triangles({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}}, {0, 1, 2, 0, 2, 3});
    ASSERT_NE(mesh, nullptr);
    // The test releases this mesh itself, so the fixture's list must not keep it.
    triangleMeshes.clear();
    NxTriangleMeshShapeDesc shape;
    shape.meshData = mesh;
    NxActor* ground = Make(shape, At(NxVec3(0, 0, 0)), false);
    // The shape's reference is now the only one keeping the mesh alive, and mesh is not used past
    // this point.
    sdk->releaseTriangleMesh(*mesh);
    NxRaycastHit hit;
    // The ray meets the ground at the origin, on the diagonal the two triangles share.
    EXPECT_EQ(scene->raycastClosestShape(NxRay{NxVec3(0, 5, 0), NxVec3(0, -1, 0)}, NX_ALL_SHAPES, hit),
              ground->getShapes()[0]);
    // A body lands on it.
    NxActor* box = DynamicBox(NxVec3(0, 2, 0), NxVec3(0.25f, 0.25f, 0.25f));
    // Two seconds: the box's underside falls 1.75 m in about 0.6 s and has the rest to settle.
    Step(100, 0.02f);
    EXPECT_NEAR(box->getGlobalPosition().y, 0.25f, 0.05f);
    scene->releaseActor(*ground);
}
