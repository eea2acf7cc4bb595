/*
 * Brings the engine up for a build and takes it down again. Start registers the classes first,
 * then runs their initialisers and sets up message dispatch, and makes the persistent manager
 * last. Stop begins with the scripting runtime and that manager, then runs the class cleanups and
 * ends the modules in reverse order.
 */
#include "DataBuilder/DataBuilderEngine.h"

#include "DataBuilder/DataBuilderScripting.h"

#include "Runtime/core/utilities/EngineCore.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/animation/AnimationClasses.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/Mono/runtime/RegisterMonoClasses.h"
#include "Runtime/navigation/RegisterNavigation.h"
#include "Runtime/audio/RegisterAudio.h"
#include "Runtime/camera/RegisterCamera.h"
#include "Runtime/gui/RegisterGUI.h"
#include "Runtime/gui/canvas/UIModule.h"
#include "Runtime/network/RegisterNetwork.h"
#include "Runtime/particles/RegisterParticles.h"
#include "Runtime/physics/manager/PhysicsClasses.h"
#include "Runtime/physics2d/world/Physics2DClasses.h"
#include "Runtime/procedural/RegisterProcedural.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/text/RegisterText.h"
#include "Runtime/terrain/RegisterTerrain.h"
#include "Runtime/textures/RegisterTextures.h"

#include <filesystem>
#include <system_error>

void StartDataBuilderEngine(void (*registerMoreClasses)())
{
    InitializeEngineCore();
    RegisterPlayerClasses();
    RegisterMonoClasses();
    RegisterPhysics2DClasses();
    RegisterNetworkClasses();
    RegisterAudioClasses();
    RegisterPhysicsClasses();
    RegisterPhysicsRendererClasses();
    InitializeTextures();
    InitializeShaders();
    InitializeProcedural();
    // Cameras, scene settings and LOD groups, with the managers their loads reach.
    InitializeCamera();
    RegisterRendererClasses();
    RegisterAnimationClasses();
    RegisterNavigationClasses();
    // Fonts, the screen-space elements and the UI canvas's classes.
    InitializeText();
    InitializeGUI();
    UIModule::AddToModuleList();
    InitializeParticles();
    InitializeTerrain();
    RegisterAllClasses();
    // A class added after this point would miss the initialiser pass that follows.
    if (registerMoreClasses != nullptr)
        registerMoreClasses();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    // Class IDs are looked up once all classes are registered, the caller's included.
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
    InitPathNamePersistentManager();
}

void StopDataBuilderEngine()
{
    // Start has no matching call, since the runtime is started by DataBuilderScripting::Begin when
    // a build needs it.
    StopDataBuilderScripting();
    CleanupPersistentManager();
    MessageDispatchTable::Destroy();
    Object::CallClassCleanups();
    // From here the order mirrors Start, from terrain back to textures, with the core last because
    // it came up first.
    CleanupTerrain();
    CleanupParticles();
    CleanupGUI();
    CleanupText();
    CleanupCamera();
    CleanupProcedural();
    CleanupShaders();
    CleanupTextures();
    CleanupEngineCore();
}

std::string AbsolutePathFromShell(const char* path)
{
    std::error_code error;
    // The path need not exist. From /work, "../src/./a" becomes /src/a; the dots are removed by
    // text alone, so a symbolic link before ".." is not followed.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // When the current directory cannot be found out, the caller gets its argument back unchanged.
    return error ? std::string(path) : absolute.lexically_normal().string();
}
