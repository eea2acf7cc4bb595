#pragma once
// The engine's optional modules (3D physics and its raycasts, terrain, audio,
// the state-machine animation system and the legacy animation's network
// provider, 2D physics) are reached only through these interfaces. Each module installs its one
// instance at start-up and removes it (null) at its cleanup; the registry owns
// nothing. Callers that can run without a module fetch the pointer every time
// and skip the work when it is null.

#include "Runtime/core/geometry/SegmentBounds.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"

#include <cstdint>
#include <list>
#include <vector>

class AudioCustomFilter;
class Ray;
class Behaviour;
class WWW;
class Object;
class Matrix4x4f;
class AABB;
struct RendererSceneNode;
class Heightmap;
class TerrainNative;

/// Keeps module instances from being copied.
class NonCopyableModule
{
public:
    NonCopyableModule() = default;
    NonCopyableModule(const NonCopyableModule&) = delete;
    NonCopyableModule& operator=(const NonCopyableModule&) = delete;
    virtual ~NonCopyableModule() = default;
};

/// A rigid body's state as the physics module interface reads and writes it.
struct RigidbodyStateRecord
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f velocity;
    Vector3f angularVelocity;
};

/// A height field as the terrain hands it to the physics module: rows along
/// x, columns along z, one 32-bit sample word per sample in row-major order
/// (height in bits 0-15, material index 0 in bits 16-22, the tessellation
/// flag in bit 23, material index 1 in bits 24-30). The samples belong to
/// the caller; the module copies what it keeps.
struct HeightFieldDescription
{
    int rows = 0;
    int columns = 0;
    /// 1: the 16-bit height with two 7-bit material indices and the flag.
    int format = 1;
    /// Bytes from one sample word to the next.
    int sampleStride = 4;
    const std::uint32_t* samples = nullptr;
    float thickness = 0.0f;
    float verticalExtent = 0.0f;
    float convexEdgeThreshold = 4.0f;
    std::uint32_t flags = 0;
};

/// The 3D physics module as code without a physics dependency reaches it.
/// Each operation checks the class of the object it is handed and does
/// nothing (or answers zero or null) for another. Kit meshes, height fields
/// and cooked streams travel as opaque handles.
class IPhysics : public NonCopyableModule
{
public:
    // The module's per-frame and fixed-step entries live in the loop's hook table.

    /// Through the body's position, rotation, velocity and angular velocity
    /// setters, in this order (a kinematic body also gets its move targets).
    virtual void SetRigidbodyState(Object& rigidbody, const RigidbodyStateRecord& state) = 0;
    /// The body's pose as its actor holds it (not its Transform) and its velocities.
    virtual void GetRigidbodyState(Object& rigidbody, RigidbodyStateRecord& state) = 0;
    /// A Rigidbody's linear velocity; zero for any other object.
    virtual Vector3f GetRigidbodyVelocity(Object& rigidbody) = 0;
    /// The 3D world's gravity.
    virtual Vector3f GetGravity() = 0;
    /// A kit convex (convex true) or triangle mesh read from a cooked stream
    /// (the module's MemoryStream); null when the stream holds none.
    virtual void* CreateMeshFromStream(bool convex, const void* stream) = 0;
    virtual void ReleaseTriangleMesh(void* triangleMesh) = 0;
    virtual void ReleaseConvexMesh(void* convexMesh) = 0;
    /// The capsule collider's height setter.
    virtual void SetCapsuleColliderHeight(Object& capsuleCollider, float height) = 0;
    /// The managed Collision of a contact record (the module's ContactRecord)
    /// for the side its side byte names, as a managed object pointer; null
    /// without the scripts' classes.
    virtual void* ConvertContactToCollision(const void* contactRecord) = 0;
    /// The collider's physic material reference (instance ID, 0 for none).
    virtual int GetColliderMaterial(Object& collider) = 0;
    /// The mesh collider's mesh reference (instance ID, 0 for none).
    virtual int GetMeshColliderMesh(Object& meshCollider) = 0;
    /// Cooks the mesh (convex hull or triangles) under the scale into the
    /// stream (the module's MemoryStream); false when nothing could be cooked.
    virtual bool CookMesh(Object& mesh, bool convex, const Matrix4x4f& scale, int transformType, void* stream) = 0;
    /// A new kit mesh cooked from the mesh under the scale, or null.
    virtual void* CookAndCreateMesh(Object& mesh, bool convex, const Matrix4x4f& scale, int transformType) = 0;
    /// A new stream with the unscaled cooked mesh (empty when nothing could
    /// be cooked), owned by the caller until it goes back through
    /// ReleaseStream; null for an object that is no Mesh.
    virtual void* CookMeshToStream(Object& mesh, bool convex) = 0;
    /// Frees a stream of CookMeshToStream; null is ignored.
    virtual void ReleaseStream(void* stream) = 0;
    virtual void ReleaseHeightField(void* heightField) = 0;
    /// A kit height field from its description (a HeightFieldDescription);
    /// null while the kit has none or refuses the description.
    virtual void* CreateHeightField(const void* heightFieldDescription) = 0;
    /// The height field takes the description's size and samples; false
    /// (the field unchanged) when it refuses them.
    virtual bool ReloadHeightField(void* heightField, const HeightFieldDescription& description) = 0;
    /// Replaces rows firstRow .. firstRow + rows - 1, columns firstColumn ..
    /// firstColumn + columns - 1 with the sample words, rowStride bytes from
    /// one row to the next; false when the rectangle leaves the field.
    virtual bool ReplaceHeightFieldSamples(void* heightField, int firstRow, int firstColumn, int rows, int columns,
                                           const std::uint32_t* samples, int rowStride) = 0;
    /// The skinned cloth's per-frame update from the skinning's output
    /// buffers (normals and tangents may be null) with their stride.
    virtual void UpdateSkinnedCloth(Object& skinnedCloth, const void* positions, const void* normals,
                                    const void* tangents, int stride) = 0;
};

/// Ray casts against the 3D world, from the main thread or a worker.
class IRaycast : public NonCopyableModule
{
public:
    virtual bool IsAvailable() const = 0;
    /// The closest hit; the direction is a unit vector.
    virtual bool Raycast(const Ray& ray, float distance, int layerMask, RaycastServiceHit& hit) = 0;
    /// Each segment's closest hit, in segment order, triggers skipped; hits
    /// has room for one per segment. Returns the number of hits.
    virtual int RaycastSegments(const dynamic_array<SegmentRecord>& segments, RaycastSegmentHit* hits, int layerMask,
                                bool staticsOnly) = 0;
};

/// The terrain module's service, installed while the terrain classes are
/// initialised. Main thread.
class ITerrainManager
{
public:
    virtual ~ITerrainManager() = default;
    /// The heightmap's physics height field, created when missing; null
    /// without a physics module.
    virtual void* GetHeightField(Heightmap& heightmap) = 0;
    /// The kit index of the heightmap's default physic material; 0 for none.
    virtual int GetDefaultMaterialIndex(Heightmap& heightmap) = 0;
    /// World size: x and z the extent of the samples, y the height of the top sample value.
    virtual Vector3f GetTerrainSize(Heightmap& heightmap) = 0;
    /// The world height of the terrain surface under point (its y unused)
    /// for a terrain of this data placed at position; false when terrainData
    /// is no TerrainData or the point lies outside the terrain in x or z.
    virtual bool SampleHeight(Object* terrainData, const Vector3f& position, const Vector3f& point,
                              float& height) = 0;
    /// Culls the terrains for a camera with this culling mask.
    virtual void CullAllTerrains(int cullingMask) = 0;
    virtual void SetLightmapIndexOnAll(int lightmapIndex) = 0;
    /// Enabling: the terrain joins the active list (once) and becomes the active terrain.
    virtual void AddTerrain(TerrainNative& terrain) = 0;
    virtual void RemoveTerrain(TerrainNative& terrain) = 0;
    virtual TerrainNative* GetActiveTerrain() = 0;
    /// In order of enabling.
    virtual const std::list<TerrainNative*>& GetActiveTerrains() = 0;
    virtual void UnloadFromGfxDevice() = 0;
    virtual void ReloadToGfxDevice() = 0;
    /// The current camera's tree renderers join the camera's cull lists.
    virtual void AddTreesToCulling(std::vector<RendererSceneNode>& nodes, std::vector<AABB>& bounds) = 0;
};

class IAudio
{
public:
    virtual ~IAudio() = default;
    virtual void SetPause(bool pause) = 0;
    /// Listeners and reverb zones, every fixed step.
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    /// Every video texture (camera capture): stopped and its device let go.
    /// The per-frame update is the capture module's own loop step.
    virtual void StopVideoTextures() = 0;
    virtual void PauseVideoTextures() = 0;
    /// A new audio clip bound to the download; null on failure.
    virtual Object* CreateAudioClipFromDownload(WWW& download, bool threeD, bool stream, int audioType) = 0;
    virtual Object* CreateAudioClipFromMemory(WWW& download) = 0;
    virtual bool IsStreamableType(const char* extension) = 0;
    virtual void* GetCustomFilterUnit(AudioCustomFilter& filter) = 0;
    virtual AudioCustomFilter* CreateCustomFilter(Behaviour& behaviour) = 0;
    virtual void* GetExistingCustomFilterUnit(AudioCustomFilter& filter) = 0;
    /// The behaviour's end: releases the filter's unit (after the block in progress).
    virtual void DestroyCustomFilter(AudioCustomFilter* filter) = 0;
    virtual void SetUnitBypass(void* unit, bool bypass) = 0;
    virtual void AwakeAudioManager(int awakeMode) = 0;
};

/// One legacy animation state as the network sends it.
struct AnimationStateNetworkRecord
{
    bool enabled = false;
    float weight = 0.0f;
    float time = 0.0f;
};

class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = default;
    /// The legacy animation component's state count (its states are made first).
    virtual int GetStateCount(Object& animation) = 0;
    /// Fills count records, in the component's state order.
    virtual void GetStates(Object& animation, AnimationStateNetworkRecord* records, int count) = 0;
    /// Applies received records; count and records come from a remote peer.
    virtual void SetStates(Object& animation, const AnimationStateNetworkRecord* records, int count) = 0;
};

/// One skinned mesh's skin matrices from an animator's pose (the renderers'
/// AnimatorSkinning.h lays the record out).
struct AnimatorSkinMatricesJobData;
using AnimatorSkinMatricesJob = void (*)(AnimatorSkinMatricesJobData* data);

/// The state-machine animation system as skinned meshes reach it: an
/// animator whose hierarchy was optimised away has no bone transforms, so a
/// mesh maps its bones to the animator's skeleton nodes and takes its skin
/// matrices from the evaluated skeleton pose. Without the module, skinned
/// meshes have no such path.
class IAnimation : public NonCopyableModule
{
public:
    /// The animator's evaluated global skeleton pose, or null.
    virtual const void* GetGlobalSpaceSkeletonPose(Object& animator) = 0;
    /// World matrices of the nodes; false without an avatar constant.
    virtual bool CalculateSkinMatrices(Object& animator, const uint16_t* boneIndices, int32_t count,
                                       Matrix4x4f* out) = 0;
    virtual AnimatorSkinMatricesJob GetCalculateAnimatorSkinMatricesFunc() = 0;
    /// The skeleton node of each bone; false (the bone reported) when one
    /// has none, or when the animator keeps its hierarchy.
    virtual bool PathHashesToIndices(Object& animator, const uint32_t* hashes, uint32_t count, int16_t* out) = 0;
};

class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
};

IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* module);
IRaycast* GetIRaycast();
void SetIRaycast(IRaycast* module);
ITerrainManager* GetITerrainManager();
void SetITerrainManager(ITerrainManager* module);
IAudio* GetIAudio();
void SetIAudio(IAudio* module);
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* module);
/// The skinned renderers read this slot from below the player's layer, so it
/// lives here and links into no library.
inline IAnimation* g_IAnimation = nullptr;
inline IAnimation* GetIAnimation() { return g_IAnimation; }
inline void SetIAnimation(IAnimation* module) { g_IAnimation = module; }
/// The 2D physics code reads its slot directly.
extern IPhysics2D* g_IPhysics2D;
void SetIPhysics2D(IPhysics2D* module);

/// -1 while there is no PlayerSettings (manager slot 0 empty), else the
/// colour space the player settings ask for on this device (0 gamma).
int CurrentColorSpace();
