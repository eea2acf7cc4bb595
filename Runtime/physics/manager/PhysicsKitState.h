#pragma once
// The process-wide handles of the 3D physics: the kit's SDK, the main scene
// everything active lives in, and the inactive scene that parks the actors
// of inactive rigid bodies. Every operation first asks for them and does
// nothing (or answers a neutral value) while they are null: before start-up,
// after a failed start-up and after shut-down.

class NxPhysicsSDK;
class NxScene;

/// The kit's material index every wheel shape takes: no friction at all.
constexpr int kFrictionlessMaterialIndex = 2;

/// Creates the SDK, opens cooking and creates the scenes; reports "Couldn't
/// load physics" and leaves every handle null when the kit refuses.
void InitializePhysicsKit();
/// Releases the scenes and the SDK and closes cooking.
void CleanupPhysicsKit();
/// Whether the main scene holds no actor, static shape or joint.
bool IsMainPhysicsSceneEmpty();
/// Releases the main scene and makes a new one as start-up does; its
/// materials go with it.
void ReplaceMainPhysicsScene();

/// A scene for cloths alone (the main scene's description, gravity and
/// timing); null without the SDK. Released through ReleaseKitScene.
NxScene* CreateClothKitScene();
void ReleaseKitScene(NxScene& scene);

NxPhysicsSDK* GetPhysicsSDK();
NxScene* GetPhysicsScene();
NxScene* GetInactivePhysicsScene();
