#pragma once
// The one controller manager of the character controllers, made at physics
// start-up and released at shut-down, the shared hit report every move
// fills and empties, and what the controllers read from the layers above:
// the frame's time and the managed record of a hit.

#include "Runtime/core/math/Vector3f.h"

#include <vector>

class CharacterController;
class Collider;
class NxControllerManager;
class NxUserControllerHitReport;

/// A shape a move touched, in the order the kit told it.
struct ControllerHitRecord
{
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength = 0.0f;
};

struct ControllerHooks
{
    /// The frame's delta time; without one, the fixed step.
    float (*frameDeltaTime)() = nullptr;
    /// The time manager's inverse frame time; without one, 1 / the delta time.
    float (*inverseFrameTime)() = nullptr;
    /// The argument of "OnControllerColliderHit" for the record (the
    /// script's record); without one the message carries null.
    void* (*makeHitArgument)(const ControllerHitRecord& record) = nullptr;
};
ControllerHooks& GetControllerHooks();
float ControllerFrameDeltaTime();
float ControllerInverseFrameTime();

void InitializeControllerManager();
void CleanupControllerManager();
/// Null before start-up and after shut-down.
NxControllerManager* GetControllerManager();

NxUserControllerHitReport& GetControllerHitReport();
/// The records collected since the last call; the report is empty afterwards.
std::vector<ControllerHitRecord> TakeControllerHits();
