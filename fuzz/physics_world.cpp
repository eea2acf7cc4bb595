// The 3D world under arbitrary bodies, colliders, meshes, materials,
// settings, moves, forces, queries and steps, made through the calls the
// script bindings make (Runtime/physics/tests/PhysicsFuzzInput.h): no input
// may stop the program, leave a NaN in any pose or leave anything behind.

#include "fuzz/PhysicsFuzzStart.h"
#include "Runtime/physics/tests/PhysicsFuzzInput.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartPhysicsFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RunPhysicsFuzzInput(data, size);
    return 0;
}
