/*
 * Owns the kit's SDK and its two scenes through plain global pointers. InitializePhysicsKit makes
 * the SDK alone; the first GetPhysicsScene makes the scenes, configures the main one and then runs
 * the callback that fills in the manager's settings. The Find functions only read the pointers.
 * Shut-down undoes this in reverse, with everything that lives in a scene going before the SDK.
 */
#include "Runtime/physics/manager/PhysicsKitState.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/physics/cloth/ClothScenes.h"
#include "Runtime/physics/controller/ControllerManager.h"
#include "Runtime/physics/manager/PhysicsKitGlue.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"

namespace
{
NxPhysicsSDK* g_SDK = nullptr;
NxScene* g_Scene = nullptr;
NxScene* g_InactiveScene = nullptr;
void (*g_OnScenesMade)() = nullptr;

NxSceneDesc SceneDescription()
{
    NxSceneDesc desc;
    desc.gravity = NxVec3(0.0f, -9.81f, 0.0f);
    return desc;
}

void ConfigureMainScene(NxScene& scene)
{
    scene.setGravity(NxVec3(0.0f, -9.81f, 0.0f));
    // One simulate of dt advances exactly dt in one step.
    scene.setTiming(1.0f, 8, NX_TIMESTEP_VARIABLE);
    // Actor groups 0, 1, 2: no contact events, start and end of touch, and
    // touch as well; a pair reports what the more interested actor asks for.
    const NxU32 groupFlags[3] = {0, 6, 14};
    // Starting j at i visits each unordered pair once. Groups 0 and 1 get 0 | 6 = 6, and groups 1
    // and 2 get 6 | 14 = 14.
    for (NxU16 i = 0; i < 3; ++i)
        for (NxU16 j = i; j < 3; ++j)
            scene.setActorGroupPairFlags(i, j, groupFlags[i] | groupFlags[j]);
    scene.setGroupCollisionFlag(3, 3, false);
    // Index 1, and index 2 without friction for wheels.
    NxMaterialDesc material;
    material.dirOfAnisotropy = NxVec3(1.0f, 0.0f, 0.0f);
    // The order of the two createMaterial calls decides the indices, and
    // kFrictionlessMaterialIndex relies on the second one being 2.
    scene.createMaterial(material);
    material.flags = NX_MF_DISABLE_FRICTION;
    scene.createMaterial(material);
}
} // namespace

void InitializePhysicsKit()
{
    if (g_SDK != nullptr)
        return;
    NxPhysicsSDKDesc desc;
    desc.hardwarePageSize = 0x10000;
    desc.hardwarePageMax = 256;
    desc.hardwareConvexMax = 2048;
    desc.cookerThreadMask = 0;
    desc.flags = 0x80000000;
    desc.gpuHeapSize = 128;
    desc.meshCacheSize = 0xFFFFFFFF;
    g_SDK = NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &GetPhysicsKitAllocator(), &GetPhysicsErrorStream(), desc);
    if (g_SDK == nullptr)
    {
        VELTO_REPORT("Couldn't load physics", kLogModeInternalError, 0);
        return;
    }
    if (!NxInitCooking(&GetPhysicsKitAllocator(), &GetPhysicsErrorStream()))
    {
        VELTO_REPORT("Couldn't load physics ", kLogModeInternalError, 0);
        // Without cooking the SDK is given up as well, so a null g_SDK is the one sign of a failed
        // start that the other functions need to test.
        g_SDK->release();
        g_SDK = nullptr;
        return;
    }
    g_SDK->setParameter(NX_ADAPTIVE_FORCE, 0.0f);
    InitializeControllerManager();
    ResetClothScenes(GetProcessorCount());
}

void CleanupPhysicsKit()
{
    if (g_SDK == nullptr)
        return;
    // The controllers' actors live in the main scene.
    CleanupControllerManager();
    // Cloth scenes must go while g_SDK is still set, since ReleaseKitScene does nothing without
    // it.
    ReleaseClothScenes();
    if (g_Scene != nullptr)
        g_SDK->releaseScene(*g_Scene);
    if (g_InactiveScene != nullptr)
        g_SDK->releaseScene(*g_InactiveScene);
    g_Scene = nullptr;
    g_InactiveScene = nullptr;
    g_SDK->release();
    g_SDK = nullptr;
    NxCloseCooking();
}

bool IsMainPhysicsSceneEmpty()
{
    return g_Scene == nullptr ||
           (g_Scene->getNbActors() == 0 && g_Scene->getNbStaticShapes() == 0 && g_Scene->getNbJoints() == 0);
}

void ReleaseMainPhysicsScene()
{
    if (g_SDK == nullptr || g_Scene == nullptr)
        return;
    g_SDK->releaseScene(*g_Scene);
    g_Scene = nullptr;
    // An inactive scene that still parks actors survives, and GetPhysicsScene then pairs it with
    // the new main scene.
    if (g_InactiveScene != nullptr && g_InactiveScene->getNbActors() == 0)
    {
        g_SDK->releaseScene(*g_InactiveScene);
        g_InactiveScene = nullptr;
    }
}

NxScene* CreateClothKitScene()
{
    if (g_SDK == nullptr)
        return nullptr;
    NxScene* scene = g_SDK->createScene(SceneDescription());
    if (scene != nullptr)
    {
        scene->setGravity(NxVec3(0.0f, -9.81f, 0.0f));
        scene->setTiming(1.0f, 8, NX_TIMESTEP_VARIABLE);
    }
    return scene;
}

void ReleaseKitScene(NxScene& scene)
{
    if (g_SDK != nullptr)
        g_SDK->releaseScene(scene);
}

NxPhysicsSDK* GetPhysicsSDK()
{
    return g_SDK;
}

void SetPhysicsScenesMadeCallback(void (*callback)())
{
    g_OnScenesMade = callback;
}

NxScene* GetPhysicsScene()
{
    if (g_Scene != nullptr || g_SDK == nullptr)
        return g_Scene;
    const NxSceneDesc sceneDesc = SceneDescription();
    if (g_InactiveScene == nullptr)
        g_InactiveScene = g_SDK->createScene(sceneDesc);
    g_Scene = g_SDK->createScene(sceneDesc);
    // The pointer stays null after a failure, so the next call tries again, reusing the inactive
    // scene if that one was made.
    if (g_Scene == nullptr)
        return nullptr;
    ConfigureMainScene(*g_Scene);
    // g_Scene is already set here, so the callback can use FindPhysicsScene, and a nested
    // GetPhysicsScene returns at once instead of making a second scene.
    if (g_OnScenesMade != nullptr)
        g_OnScenesMade();
    return g_Scene;
}

NxScene* GetInactivePhysicsScene()
{
    // Called for its side effect: the two scenes are made together, the inactive one first.
    GetPhysicsScene();
    return g_InactiveScene;
}

NxScene* FindPhysicsScene()
{
    return g_Scene;
}

NxScene* FindInactivePhysicsScene()
{
    return g_InactiveScene;
}
