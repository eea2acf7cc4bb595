#pragma once
// What the 3D physics targets start with: the engine as every target starts
// it, the renderer and physics classes, the message dispatch, and a physics
// manager made from code, awake in its slot (its SDK and scene are the ones
// the module's calls reach).

#include "fuzz/FuzzEngineStart.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/physics/manager/PhysicsClasses.h"
#include "Runtime/physics/manager/PhysicsManager.h"
#include "Runtime/renderers/RendererClasses.h"

inline PhysicsManager& StartPhysicsFuzzEngine()
{
    StartFuzzEngine();
    RegisterRendererClasses();
    RegisterPhysicsClasses();
    RegisterPhysicsRendererClasses();
    RegisterAllClasses();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
    auto* manager = static_cast<PhysicsManager*>(CreateGameManagerFromCode(ClassID(PhysicsManager)));
    SetManagerInSlot(kPhysicsManagerSlot, manager);
    manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return *manager;
}
