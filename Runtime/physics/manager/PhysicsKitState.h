#pragma once
// The process-wide handles of the 3D physics: the kit's SDK, the main scene
// everything active lives in, and the inactive scene that parks the actors
// of inactive rigid bodies. The two scenes are made on the first 3D body,
// collider, joint, cloth or controller: their collision pools are megabytes a
// scene without 3D physics never uses. Queries, the step, settings and
// releases ask FindPhysicsScene and do nothing (or answer a neutral value)
// while it is null: before the first 3D object, before start-up, after a
// failed start-up and after shut-down.

class NxPhysicsSDK;
class NxScene;

/// The kit's material index every wheel shape takes: no friction at all.
constexpr int kFrictionlessMaterialIndex = 2;

/// Creates the SDK and opens cooking (the scenes wait for their first use);
/// reports "Couldn't load physics" and leaves every handle null when the kit
/// refuses.
void InitializePhysicsKit();
/// Releases the scenes and the SDK and closes cooking.
void CleanupPhysicsKit();
/// Whether the main scene holds no actor, static shape or joint (or is not made yet).
bool IsMainPhysicsSceneEmpty();
/// Releases the main scene, its materials with it, and the inactive scene
/// when it parks no actor: the next 3D object makes them anew.
void ReleaseMainPhysicsScene();
/// Called when GetPhysicsScene makes the scenes, after both handles are set:
/// it hands them the settings kept meanwhile (gravity, layers, materials,
/// reports).
void SetPhysicsScenesMadeCallback(void (*callback)());

/// A scene for cloths alone (the main scene's description, gravity and
/// timing); null without the SDK. Released through ReleaseKitScene.
NxScene* CreateClothKitScene();
void ReleaseKitScene(NxScene& scene);

NxPhysicsSDK* GetPhysicsSDK();
/// The scenes, made on the first call (what creates a 3D object asks this);
/// null without the SDK.
NxScene* GetPhysicsScene();
NxScene* GetInactivePhysicsScene();
/// The scenes when made, else null; never makes them.
NxScene* FindPhysicsScene();
NxScene* FindInactivePhysicsScene();
