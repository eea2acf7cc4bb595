#pragma once
// The start of the 2D physics benchmarks: the engine's core, the 2D physics
// classes with the others, and the settings manager the world reads, which
// the stop takes back.

#include "bench/BenchEngine.h"

#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/physics2d/world/Physics2DClasses.h"
#include "Runtime/physics2d/world/Physics2DSettings.h"

inline GameManager* StartPhysics2DBenchEngine()
{
    StartBenchEngineCore();
    RegisterPhysics2DClasses();
    RegisterAllClasses();
    InitializeBenchClasses(kBenchClassesWithMessages);
    GameManager* settings = CreateGameManagerFromCode(ClassID(Physics2DSettings));
    SetManagerInSlot(kPhysics2DSettingsSlot, settings);
    return settings;
}

inline void StopPhysics2DBenchEngine(GameManager* settings)
{
    SetManagerInSlot(kPhysics2DSettingsSlot, nullptr);
    DestroyObjectAndFree(settings);
    StopBenchEngine();
}
