#pragma once
// What the physics module interface forwards to: the operations subsystems
// without a physics dependency call through it. Each checks the class of
// the object it is handed and does nothing (or answers zero) for another.

#include "Runtime/core/math/Vector3f.h"

class Object;

/// The manager's gravity; the default (0, -9.81, 0) without a manager.
Vector3f GetWorldGravity();
/// The body's linear velocity; zero for an object that is no Rigidbody.
Vector3f GetRigidbodyLinearVelocity(Object& body);
/// The capsule collider's height setter.
void SetCapsuleColliderHeightOf(Object& capsule, float height);

class Quaternionf;
class Matrix4x4f;

/// Through the body's position, rotation, velocity and angular velocity
/// setters, in this order; nothing for an object that is no Rigidbody.
void SetRigidbodyStateOf(Object& body, const Vector3f& position, const Quaternionf& rotation,
                         const Vector3f& velocity, const Vector3f& angularVelocity);
/// The actor's pose and velocities; false (nothing written) for an object
/// that is no Rigidbody.
bool GetRigidbodyStateOf(Object& body, Vector3f& position, Quaternionf& rotation, Vector3f& velocity,
                         Vector3f& angularVelocity);
/// The collider's physic material reference; 0 for none or another class.
int GetColliderMaterialOf(Object& collider);
/// The mesh collider's mesh reference; 0 for none or another class.
int GetMeshColliderMeshOf(Object& meshCollider);
/// The skinning's output buffers for a skinned cloth (they are written back
/// into after its scene's step); nothing for an object of another class.
void UpdateSkinnedClothOf(Object& skinnedCloth, void* positions, void* normals, void* tangents, int stride);
/// The mesh cooking operations for an object handed as a plain Object and
/// streams and kit meshes handed as opaque pointers (a stream is a
/// MemoryStream): false or null when it is no Mesh or the stream is null.
bool CookMeshOf(Object& mesh, bool convex, const Matrix4x4f& scale, int transformType, void* stream);
void* CookAndCreateMeshOf(Object& mesh, bool convex, const Matrix4x4f& scale, int transformType);
void* CookMeshToStreamOf(Object& mesh, bool convex);
/// Frees a stream of CookMeshToStreamOf; null is ignored.
void ReleaseStreamOf(void* stream);
/// A kit convex or triangle mesh from a cooked stream; null for none.
void* CreateKitMeshFromStream(bool convex, const void* stream);
/// Releases a kit convex or triangle mesh; null is ignored.
void ReleaseKitMeshOf(bool convex, void* mesh);

/// Kit height fields of rows x columns 32-bit sample words (row-major),
/// handed as opaque pointers: null without a kit or for samples it refuses.
void* CreateKitHeightField(int rows, int columns, const unsigned* samples, float thickness, float verticalExtent,
                           float convexEdgeThreshold, unsigned flags);
/// False (the field unchanged) without a field or for refused samples.
bool ReloadKitHeightField(void* heightField, int rows, int columns, const unsigned* samples, float thickness,
                          float verticalExtent, float convexEdgeThreshold, unsigned flags);
bool ReplaceKitHeightFieldSamples(void* heightField, int firstRow, int firstColumn, int rows, int columns,
                                  const unsigned* samples, int rowStride);
/// Null is ignored.
void ReleaseKitHeightField(void* heightField);
