/*
 * Keeps one global pointer per module, null until its setter runs. Setters simply overwrite,
 * without locking or freeing what was there, so the last call wins and passing null uninstalls.
 */
#include "Runtime/player/modules/ModuleInterfaces.h"

#include "Runtime/player/managers/PlayerSettings.h"

namespace
{
IPhysics* g_IPhysics;
IRaycast* g_IRaycast;
ITerrainManager* g_ITerrainManager;
IAudio* g_IAudio;
IAnimationStateNetworkProvider* g_IAnimationStateNetworkProvider;
} // namespace

// Outside the unnamed namespace because the header declares it extern for direct reads.
IPhysics2D* g_IPhysics2D;

IPhysics* GetIPhysics() { return g_IPhysics; }
void SetIPhysics(IPhysics* module) { g_IPhysics = module; }
IRaycast* GetIRaycast() { return g_IRaycast; }
void SetIRaycast(IRaycast* module) { g_IRaycast = module; }
ITerrainManager* GetITerrainManager() { return g_ITerrainManager; }
void SetITerrainManager(ITerrainManager* module) { g_ITerrainManager = module; }
IAudio* GetIAudio() { return g_IAudio; }
void SetIAudio(IAudio* module) { g_IAudio = module; }
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider() { return g_IAnimationStateNetworkProvider; }
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* module) { g_IAnimationStateNetworkProvider = module; }
void SetIPhysics2D(IPhysics2D* module) { g_IPhysics2D = module; }

int CurrentColorSpace()
{
    // Looked up on each call, so the answer follows the settings' arrival or removal.
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return settings != nullptr ? settings->GetDesiredColorSpace() : -1;
}
