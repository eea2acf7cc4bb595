#pragma once
// What the animation fuzz targets start with: the engine's classes with
// those animation reaches (textures, shaders, renderers, scripts), the
// animation classes' post-initialisation included, and a clock the targets
// move themselves.

#include "fuzz/FuzzEngineStart.h"
#include "Runtime/animation/tests/AnimationTestClasses.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"

class FuzzClock : public GameClockInterface
{
public:
    double GetCurTime() const override { return time; }
    double time = 0.0;
};

inline FuzzClock& StartAnimationFuzzEngine()
{
    static FuzzClock clock;
    StartFuzzEngine();
    RegisterAnimationTestClasses();
    RegisterAllClasses();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
    SetGameClock(&clock);
    return clock;
}
