// The 2D world under arbitrary bodies, colliders, joints, settings, moves,
// forces, queries and steps (Runtime/physics2d/tests/Physics2DFuzzInput.h):
// no input may stop the program inside Box2D or leave anything behind.

#include "fuzz/FuzzEngineStart.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/physics2d/tests/Physics2DFuzzInput.h"
#include "Runtime/physics2d/world/Physics2DClasses.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    RegisterPhysics2DClasses();
    RegisterAllClasses();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
    SetManagerInSlot(kPhysics2DSettingsSlot, CreateGameManagerFromCode(ClassID(Physics2DSettings)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunPhysics2DFuzzInput(data, size);
    return 0;
}
