#pragma once
// The SDK object: its parameters, scenes, cooked meshes and skeletons. One
// exists at a time; everything it made must be released before it is.

#include "PhysicsKit/NxHeightField.h"
#include "PhysicsKit/NxMeshes.h"
#include "PhysicsKit/NxScene.h"

enum NxParameter
{
    NX_PENALTY_FORCE = 0,
    /// Hull and mesh margins and the contact distance.
    NX_SKIN_WIDTH = 1,
    /// Squared; the sleep thresholds of new bodies are its root.
    NX_DEFAULT_SLEEP_LIN_VEL_SQUARED = 2,
    NX_DEFAULT_SLEEP_ANG_VEL_SQUARED = 3,
    /// Negative: contacts approaching slower than its magnitude do not bounce.
    NX_BOUNCE_THRESHOLD = 4,
    NX_DYN_FRICT_SCALING = 5,
    NX_STA_FRICT_SCALING = 6,
    /// The angular speed bodies are clamped to before each step (unless their own is set).
    NX_MAX_ANGULAR_VELOCITY = 7,
    /// Non-zero: shapes with a skeleton get continuous collision.
    NX_CONTINUOUS_CD = 8,
    /// Stored and read back.
    NX_CCD_EPSILON = 73,
    NX_ADAPTIVE_FORCE = 98,
    NX_PARAMS_NUM_VALUES = 128,
};

/// Kept and read back; the kit runs in software only.
class NxPhysicsSDKDesc
{
public:
    void setToDefault() { *this = NxPhysicsSDKDesc(); }
    bool isValid() const { return true; }

    NxU32 hardwarePageSize = 65536;
    NxU32 hardwarePageMax = 256;
    NxU32 hardwareConvexMax = 2048;
    NxU32 cookerThreadMask = 0;
    NxU32 flags = 0x80000000;
    NxU32 gpuHeapSize = 128;
    NxU32 meshCacheSize = 0xFFFFFFFF;
};

enum NxSDKCreateError
{
    NXCE_NO_ERROR = 0,
    NXCE_PHYSX_NOT_FOUND = 1,
    NXCE_WRONG_VERSION = 2,
    NXCE_DESCRIPTOR_INVALID = 3,
    NXCE_CONNECTION_ERROR = 4,
    NXCE_RESET_ERROR = 5,
    NXCE_IN_USE_ERROR = 6,
};

class NxPhysicsSDK
{
public:
    /// Parameters outside 0..127 or non-finite values are refused.
    virtual bool setParameter(NxParameter parameter, NxReal value) = 0;
    virtual NxReal getParameter(NxParameter parameter) const = 0;

    virtual NxScene* createScene(const NxSceneDesc& desc) = 0;
    virtual void releaseScene(NxScene& scene) = 0;

    /// From a cooked stream; null (reported) when the stream is not one.
    virtual NxConvexMesh* createConvexMesh(const NxStream& stream) = 0;
    virtual void releaseConvexMesh(NxConvexMesh& mesh) = 0;
    virtual NxTriangleMesh* createTriangleMesh(const NxStream& stream) = 0;
    virtual void releaseTriangleMesh(NxTriangleMesh& mesh) = 0;
    /// A cloth mesh from a cooked stream; null (reported) for anything else.
    virtual NxClothMesh* createClothMesh(const NxStream& stream) = 0;
    virtual void releaseClothMesh(NxClothMesh& mesh) = 0;
    /// A copy of the description's samples; null (reported) for an invalid description.
    virtual NxHeightField* createHeightField(const NxHeightFieldDesc& desc) = 0;
    virtual void releaseHeightField(NxHeightField& heightField) = 0;

    /// Null for an empty or invalid mesh.
    virtual NxCCDSkeleton* createCCDSkeleton(const NxSimpleTriangleMesh& mesh) = 0;
    virtual void releaseCCDSkeleton(NxCCDSkeleton& skeleton) = 0;

    /// The SDK goes away; it must not be used again.
    virtual void release() = 0;

protected:
    virtual ~NxPhysicsSDK() = default;
};

/// Null with a reason for a wrong version, a missing allocator or a second SDK.
NxPhysicsSDK* NxCreatePhysicsSDK(NxU32 sdkVersion, NxUserAllocator* allocator, NxUserOutputStream* outputStream,
                                 const NxPhysicsSDKDesc& desc, NxSDKCreateError* errorCode = nullptr);
