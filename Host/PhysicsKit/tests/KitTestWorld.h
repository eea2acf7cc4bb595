/*
 * Builds a fresh SDK, scene and cooking session around each test and takes them down afterwards,
 * with helpers that turn a few numbers into actors, cooked meshes and simulation steps. Mesh data
 * goes through a ByteStream: the cooker writes it, the SDK reads it back, and the fixture
 * remembers the mesh so that TearDown can release it before the SDK. Reports gather in the
 * fixture's own RecordingOutput, while the allocator is shared by the whole process. A derived
 * fixture with its own SetUp must call KitWorld::SetUp first, since sdk and scene are null until
 * then.
 */
#pragma once
// A kit SDK and scene for the tests, an allocator that counts, an output
// stream that keeps every report, and a byte stream for cooked meshes.

#include "PhysicsKit/PhysicsKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

// The other allocating overloads end in malloc(size_t), so live is raised in one place and lowered
// in one place, and holds the number of blocks handed out and not yet freed.
class CountingAllocator : public NxUserAllocator
{
public:
    void* mallocDEBUG(size_t size, const char*, int) override { return malloc(size); }
    void* mallocDEBUG(size_t size, const char*, int, const char*, int) override { return malloc(size); }
    void* malloc(size_t size) override
    {
        ++live;
        // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
        // up to the next 16: 20 becomes 35 & ~15 = 32.
        return std::aligned_alloc(16, (size + 15) & ~size_t(15));
    }
    void* malloc(size_t size, int) override { return malloc(size); }
    // Resizing a live block swaps one block for another, so the count stays as it is.
    void* realloc(void* memory, size_t size) override { return std::realloc(memory, size); }
    void free(void* memory) override
    {
        // Freeing null is allowed and gives back no block, so it mustn't lower the count.
        if (memory != nullptr)
            --live;
        std::free(memory);
    }
    // Atomic, so that calls from several threads don't lose a count.
    std::atomic<long> live{0};
};

/// Bullet keeps the first SDK's allocator for the process: one for every test.
inline CountingAllocator& TestAllocator()
{
    // Deliberately not deleted: blocks freed while the process exits still find their allocator.
    static CountingAllocator* allocator = new CountingAllocator();
    return *allocator;
}

// Tests take messages.size() before a call and compare it afterwards to count the reports the call
// made. An assert violation adds a message but no code, so the two lists need not match index by
// index.
class RecordingOutput : public NxUserOutputStream
{
public:
    void reportError(NxErrorCode code, const char* message, const char*, int) override
    {
        codes.push_back(code);
        messages.push_back(message);
    }
    NxAssertResponse reportAssertViolation(const char* message, const char*, int) override
    {
        messages.push_back(message);
        // Execution goes on after a violation, so the test can look at what was recorded.
        return NX_AR_CONTINUE;
    }
    void print(const char*) override {}
    std::vector<NxErrorCode> codes;
    std::vector<std::string> messages;
};

/// Reads never go past what was written; a short read leaves the destination as it was.
class ByteStream : public NxStream
{
public:
    // The typed reads start from 0, so a read past the end returns 0 and not an indeterminate
    // value.
    NxU8 readByte() const override { NxU8 v = 0; readBuffer(&v, 1); return v; }
    NxU16 readWord() const override { NxU16 v = 0; readBuffer(&v, 2); return v; }
    NxU32 readDword() const override { NxU32 v = 0; readBuffer(&v, 4); return v; }
    float readFloat() const override { float v = 0; readBuffer(&v, 4); return v; }
    double readDouble() const override { double v = 0; readBuffer(&v, 8); return v; }
    void readBuffer(void* buffer, NxU32 size) const override
    {
        // offset stays at or below bytes.size(), so the subtraction can't wrap, whereas offset +
        // size could. With 10 bytes and offset 8, a read of 4 finds 2 left and fails.
        if (bytes.size() - offset < size)
        {
            // Moving to the end makes later reads fail as well, even smaller ones that would have
            // fitted.
            offset = bytes.size();
            return;
        }
        std::memcpy(buffer, bytes.data() + offset, size);
        offset += size;
    }
    NxStream& storeByte(NxU8 v) override { return storeBuffer(&v, 1); }
    NxStream& storeWord(NxU16 v) override { return storeBuffer(&v, 2); }
    NxStream& storeDword(NxU32 v) override { return storeBuffer(&v, 4); }
    NxStream& storeFloat(float v) override { return storeBuffer(&v, 4); }
    NxStream& storeDouble(double v) override { return storeBuffer(&v, 8); }
    // Writes go to the end and leave offset alone, so a stream just written is read from its first
    // byte without rewinding. Values are stored in the host's byte order.
    NxStream& storeBuffer(const void* buffer, NxU32 size) override
    {
        const auto* p = static_cast<const NxU8*>(buffer);
        bytes.insert(bytes.end(), p, p + size);
        return *this;
    }
    std::vector<NxU8> bytes;
    // Mutable because NxStream declares its reads const, yet each read must advance the position.
    mutable size_t offset = 0;
};

// Turns +x toward +y for a positive angle in radians: (0, 1, 0) becomes (-sin, cos, 0). Only the
// four x and y entries are written; the z row and column keep the values of a default NxMat33.
inline NxMat33 RotationZ(float angle)
{
    NxMat33 m;
    m.m[0][0] = std::cos(angle);
    m.m[0][1] = -std::sin(angle);
    m.m[1][0] = std::sin(angle);
    m.m[1][1] = std::cos(angle);
    return m;
}

// The tolerance holds for each component, not for the length of the difference. A failure doesn't
// stop the test, and a NaN component fails.
inline void ExpectNear(const NxVec3& a, const NxVec3& b, float tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class KitWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The SDK is given pointers to the allocator and to this fixture's output; TearDown
        // releases it before the members are destroyed.
        sdk = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &allocator, &output, NxPhysicsSDKDesc());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so tests may use sdk and
        // scene without checking them.
        ASSERT_NE(sdk, nullptr);
        NxSceneDesc desc;
        desc.gravity = NxVec3(0.0f, -9.81f, 0.0f);
        scene = sdk->createScene(desc);
        ASSERT_NE(scene, nullptr);
        NxInitCooking(&allocator, &output);
    }
    void TearDown() override
    {
        NxCloseCooking();
        for (NxConvexMesh* mesh : convexMeshes)
            sdk->releaseConvexMesh(*mesh);
        for (NxTriangleMesh* mesh : triangleMeshes)
            sdk->releaseTriangleMesh(*mesh);
        sdk->release();
    }

    // Position comes first here, because most callers give no rotation, while NxMat34 takes the
    // rotation first.
    static NxMat34 At(NxVec3 position, NxMat33 rotation = NxMat33())
    {
        return NxMat34{rotation, position};
    }

    NxActor* StaticBox(NxVec3 position, NxVec3 half, NxMat33 rotation = NxMat33())
    {
        NxBoxShapeDesc box;
        box.dimensions = half;
        return Make(box, At(position, rotation), false);
    }
    // half holds half extents, so the mass is 8 * x * y * z * density: halves of 0.5 at density 1
    // weigh 1.
    NxActor* DynamicBox(NxVec3 position, NxVec3 half, NxReal density = 1.0f)
    {
        NxBoxShapeDesc box;
        box.dimensions = half;
        return Make(box, At(position), true, density);
    }
    NxActor* Make(const NxShapeDesc& shape, const NxMat34& pose, bool dynamic, NxReal density = 1.0f)
    {
        return Make({&shape}, pose, dynamic, density);
    }
    /// An actor of several shapes, in the order given.
    NxActor* Make(std::initializer_list<const NxShapeDesc*> shapes, const NxMat34& pose, bool dynamic,
                  NxReal density = 1.0f)
    {
        NxActorDesc actor;
        actor.shapes = shapes.begin();
        actor.shapeCount = static_cast<NxU32>(shapes.size());
        // Declared outside the if because actor.body points to it until createActor returns.
        // Without a body the actor is static and the density is ignored here.
        NxBodyDesc body;
        if (dynamic)
        {
            actor.body = &body;
            actor.density = density;
        }
        actor.globalPose = pose;
        return scene->createActor(actor);
    }

    // Returns null when cooking or creation fails. The fixture owns the mesh and releases it in
    // TearDown, so a test mustn't release it itself.
    NxConvexMesh* Hull(const std::vector<NxVec3>& points)
    {
        NxConvexMeshDesc desc;
        desc.numVertices = static_cast<NxU32>(points.size());
        desc.pointStrideBytes = sizeof(NxVec3);
        desc.points = points.data();
        // Only points are given, with no faces; this flag has the cooker work out the hull.
        desc.flags = NX_CF_COMPUTE_CONVEX;
        ByteStream stream;
        if (!NxCookConvexMesh(desc, stream))
            return nullptr;
        NxConvexMesh* mesh = sdk->createConvexMesh(stream);
        if (mesh != nullptr)
            convexMeshes.push_back(mesh);
        return mesh;
    }
    /// The points and index triples cooked as a triangle mesh's stream.
    static bool CookTriangles(const std::vector<NxVec3>& points, const std::vector<NxU32>& indices, bool flip,
                              ByteStream& stream)
    {
        NxTriangleMeshDesc desc;
        desc.numVertices = static_cast<NxU32>(points.size());
        // Integer division: indices left over after the last full triple are dropped, so 7 indices
        // give 2 triangles.
        desc.numTriangles = static_cast<NxU32>(indices.size() / 3);
        desc.pointStrideBytes = sizeof(NxVec3);
        desc.triangleStrideBytes = 3 * sizeof(NxU32);
        desc.points = points.data();
        desc.triangles = indices.data();
        desc.flags = flip ? static_cast<NxU32>(NX_MF_FLIPNORMALS) : 0u;
        return NxCookTriangleMesh(desc, stream);
    }

    // Ownership and failure are as for Hull: null on failure, otherwise released by TearDown.
    NxTriangleMesh* Triangles(const std::vector<NxVec3>& points, const std::vector<NxU32>& indices,
                              bool flip = false)
    {
        ByteStream stream;
        if (!CookTriangles(points, indices, flip, stream))
            return nullptr;
        NxTriangleMesh* mesh = sdk->createTriangleMesh(stream);
        if (mesh != nullptr)
            triangleMeshes.push_back(mesh);
        return mesh;
    }

    static std::vector<NxVec3> CubePoints(NxReal half)
    {
        std::vector<NxVec3> points;
        // Bits 0, 1 and 2 of i choose the signs of x, y and z, which gives each corner once: i = 5
        // is (half, -half, half).
        for (int i = 0; i < 8; ++i)
            points.push_back(NxVec3(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half));
        return points;
    }

    void Step(int count, NxReal dt = 0.02f)
    {
        for (int i = 0; i < count; ++i)
        {
            scene->simulate(dt);
            scene->flushStream();
            // Passing true waits for the step to finish, so the next simulate, or the test, sees
            // its results.
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
    }

    CountingAllocator& allocator = TestAllocator();
    RecordingOutput output;
    NxPhysicsSDK* sdk = nullptr;
    NxScene* scene = nullptr;
    std::vector<NxConvexMesh*> convexMeshes;
    std::vector<NxTriangleMesh*> triangleMeshes;
};
