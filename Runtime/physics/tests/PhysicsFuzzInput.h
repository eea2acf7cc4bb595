#pragma once
// One input of the 3D world fuzzer: the bytes are read as a sequence of
// operations (game objects with bodies, primitive and mesh colliders and
// materials whose every field comes from the input, transform changes,
// forces and moves, settings, queries, sweeps and overlaps, joints, wheels,
// character controllers' moves, and steps), made through the calls
// the script bindings make, then everything made is destroyed. Raw float
// bits reach every setter, so NaN, infinities, 1e38 and denormals all arrive.
// Nothing may stop the program, and after every step every actor's pose and
// velocities are finite (an abort otherwise, which the fuzzer reports).
//
// The engine must be up with the renderer and 3D physics classes, the
// message dispatch, a game clock and a PhysicsManager in its slot.

#include "Runtime/objects/model/PlayerLoopInterface.h"

#include <cstddef>
#include <cstdint>

class GameObject;

/// Immediate destruction as the player does it, as far as physics needs it
/// (a broken joint's component goes at once): a component is deactivated and
/// leaves its game object before it is freed; any other object is freed.
class ComponentRemovingLoop : public PlayerLoopInterface
{
public:
    void DestroyObjectImmediately(Object* object, bool force) override;
};

void RunPhysicsFuzzInput(const std::uint8_t* data, std::size_t size);

/// Whether every actor of the main scene has a finite pose and finite velocities.
bool PhysicsPosesAreFinite();

/// Destroys a game object made from code and its components, out of its
/// parent first (the parent holds its children by a cached pointer).
void DestroyLooseGameObject(GameObject& gameObject);
