#pragma once
// Engine classes the bridge tests make objects of, standing in for modules
// this build lacks.

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/objects/model/Behaviour.h"

// In a namespace of its own, with the engine class's name, class ID and class
// string: the programs link the real camera module too.
namespace bridgetest
{
/// A behaviour with a managed class of its own name (VeltoEngine.Camera).
class Camera : public Behaviour
{
    REGISTER_DERIVED_CLASS(Camera, Behaviour)
    Camera(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void JoinUpdateManager() override {}
    void LeaveUpdateManager() override {}
};
} // namespace bridgetest
using namespace bridgetest;

void RegisterBridgeTestClasses();
