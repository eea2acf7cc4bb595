#pragma once
// Engine classes the bridge tests make objects of, standing in for modules
// this build lacks.

#include "Runtime/objects/model/Behaviour.h"

/// A behaviour with a managed class of its own name (VeltoEngine.Camera).
class Camera : public Behaviour
{
    REGISTER_DERIVED_CLASS(Camera, Behaviour)
    Camera(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void JoinUpdateManager() override {}
    void LeaveUpdateManager() override {}
};

/// A script behaviour without its script component's machinery: it has no
/// script instance, so no wrapper.
class MonoBehaviour : public Behaviour
{
    REGISTER_DERIVED_CLASS(MonoBehaviour, Behaviour)
    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void JoinUpdateManager() override {}
    void LeaveUpdateManager() override {}
};

void RegisterBridgeTestClasses();
