#pragma once
// The process-wide record of the 2D physics: the manager, the one Box2D
// world, the static ground body that colliders without a rigid body hang on,
// and the world's contact listener and contact filter. It exists from the
// class initialisation of Physics2DSettings (engine start) to its cleanup.
//
// Box2D's types are only declared here; code that uses them includes Box2D
// in its .cpp file.

class b2World;
class b2Body;
class Physics2DManager;
class CollisionListener2D;
class ContactFilter2D;

/// Makes the manager, the world with gravity (0, -9.81), its listener and
/// filter, and the ground body. Nothing when it exists already.
void CreatePhysics2DState();
/// Deletes the world (its bodies, fixtures and joints) and the manager.
void DestroyPhysics2DState();

/// Null before CreatePhysics2DState and after DestroyPhysics2DState.
Physics2DManager* GetPhysics2DManager();
b2World* GetPhysics2DWorld();
b2Body* GetPhysics2DGroundBody();
CollisionListener2D& GetCollisionListener2D();
ContactFilter2D& GetContactFilter2D();

/// For measuring the listener's own cost: the world reports its contacts to
/// an empty listener (true) or to the engine's (false, the default).
void UseEmptyContactListener2D(bool empty);

/// True, with an error naming the operation, while the world is stepping:
/// Box2D refuses every change then, and the listener and filter only record.
bool IsPhysics2DWorldLocked(const char* operation);
