#pragma once
// The steps of a level load that belong to subsystems this player does not
// contain yet (on-screen keyboard, platform input, scene messages, text,
// rendering, scripting, particles, lightmaps). Whoever brings such a
// subsystem fills its entry; an empty entry is skipped.

class AwakeQueue;
class Object;

struct LevelLoadHooks
{
    void (*hideOnScreenKeyboard)() = nullptr;
    void (*resetPlatformInput)() = nullptr;
    /// "OnLevelWasLoaded" with the level index to every active game object.
    void (*sendLevelWasLoaded)(int levelIndex) = nullptr;
    /// The global callbacks registered for the destruction of a level.
    void (*didDestroyLevel)() = nullptr;
    /// The global callbacks registered for the end of a level load.
    void (*didLoadLevel)() = nullptr;

    // After a non-additive load, in this order.
    void (*flushTextMeshGenerators)() = nullptr;
    /// Every temporary render texture, whatever its age.
    void (*dropTemporaryRenderTextures)() = nullptr;
    void (*dropDeviceCachedState)() = nullptr;
    void (*collectScriptingGarbage)() = nullptr;
    /// One particle update (begin, end), then the legacy particle update.
    void (*updateParticles)() = nullptr;

    // The lightmap settings of an additive level joining the current ones.
    // Without these entries the loaded settings are only destroyed.

    /// Lightmaps held by a lightmap settings object; null asks for the current ones.
    int (*getLightmapCount)(Object* settings) = nullptr;
    int (*getLightmapsMode)(Object* settings) = nullptr;
    const char* (*getLightmapsModeName)(int mode) = nullptr;
    /// Raises the valid lightmap index of every loaded renderer by offset and
    /// sends "ShiftLightmapIndex" with it to the loaded terrain scripts.
    void (*offsetLightmapIndices)(AwakeQueue& loadedObjects, int offset) = nullptr;
    /// Appends the loaded settings' lightmaps to the current ones.
    void (*appendLightmaps)(Object& loadedSettings) = nullptr;
};

LevelLoadHooks& GetLevelLoadHooks();
