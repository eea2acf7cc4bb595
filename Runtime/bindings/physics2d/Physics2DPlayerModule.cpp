#include "Runtime/bindings/physics2d/Physics2DPlayerModule.h"

#include "Runtime/Mono/behaviours/MonoBehaviourMessages.h"
#include "Runtime/bindings/physics2d/Physics2DScriptRecords.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/physics2d/world/Physics2DManager.h"
#include "Runtime/physics2d/world/Physics2DState.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/modules/ModuleInterfaces.h"

namespace
{
// The player's view of the module: the manager's two steps, only while the
// game runs and the world exists.
class Physics2DModule : public IPhysics2D
{
public:
    void FixedUpdate() override
    {
        if (Physics2DManager* manager = GetPhysics2DManager(); manager != nullptr && IsGameRunning())
            manager->FixedUpdate();
    }
    void Update() override
    {
        if (Physics2DManager* manager = GetPhysics2DManager(); manager != nullptr && IsGameRunning())
            manager->Update();
    }
};

Physics2DModule g_Module;

void Physics2DFixedUpdateHook()
{
    g_Module.FixedUpdate();
}

void Physics2DUpdateHook()
{
    g_Module.Update();
}
} // namespace

void InstallPhysics2DPlayerModule()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.Physics2DFixedUpdate = &Physics2DFixedUpdateHook;
    hooks.Physics2DUpdate = &Physics2DUpdateHook;
    SetIPhysics2D(&g_Module);
    SetCollision2DArgumentFactory(&CreateCollision2D);
}

void RemovePhysics2DPlayerModule()
{
    SetCollision2DArgumentFactory(nullptr);
    SetIPhysics2D(nullptr);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.Physics2DFixedUpdate = nullptr;
    hooks.Physics2DUpdate = nullptr;
}
