/*
 * Lists the player's hook tables by entry name and reports which entries are null. Two functions
 * write the tables out by hand as name and flag pairs, one macro making each pair. One public
 * function filters the pairs for empty entries, the other compares the length of the lists with
 * the size of the tables. Nothing is cached: each call reads the tables afresh, so the answer
 * depends on which hooks are installed at that moment.
 */
#include "Classes/tests/LoopHookCensus.h"

#include "Runtime/player/loop/PlayerLoopHooks.h"

#include <cstddef>

namespace
{
struct Entry
{
    // Points to a string literal made by the macro, so it stays valid after the table is gone.
    const char* name;
    bool set;
};

// VELTO_HOOK(s, endFrame) becomes Entry{"endFrame", s.endFrame != nullptr}. Name and test come
// from the same token, so they cannot drift apart, and a renamed member stops the build here.
#define VELTO_HOOK(table, entry) Entry{#entry, table.entry != nullptr}

std::vector<Entry> LoopEntries()
{
    const PlayerLoopHooks& m = GetPlayerLoopHooks();
    return {VELTO_HOOK(m, AnimatorFixedUpdate1), VELTO_HOOK(m, AnimatorFixedUpdate2), VELTO_HOOK(m, AnimatorUpdate1),
            VELTO_HOOK(m, AnimatorUpdate2),      VELTO_HOOK(m, PhysicsPreFixedUpdate), VELTO_HOOK(m, PhysicsFixedUpdate),
            VELTO_HOOK(m, PhysicsUpdate),        VELTO_HOOK(m, PhysicsPausedUpdate),  VELTO_HOOK(m, ClothUpdate),
            VELTO_HOOK(m, Physics2DFixedUpdate), VELTO_HOOK(m, Physics2DUpdate),      VELTO_HOOK(m, NavMeshUpdate),
            VELTO_HOOK(m, LegacyAnimationUpdate), VELTO_HOOK(m, CanvasUpdate),
            VELTO_HOOK(m, CanvasPrepareCameraCanvases), VELTO_HOOK(m, VideoTexturesUpdate),
            VELTO_HOOK(m, StopVideoTextures),    VELTO_HOOK(m, PauseVideoTextures),   VELTO_HOOK(m, CanvasRenderOverlays)};
}

// A new hook needs a line here at its place in the declaration. While an InputStepRecorder is
// installed, sceneEndFrame counts as set because of it.
std::vector<Entry> SubsystemEntries()
{
    const PlayerSubsystemHooks& s = GetPlayerSubsystemHooks();
    return {VELTO_HOOK(s, isDeviceValid),
            VELTO_HOOK(s, recoverDevice),
            VELTO_HOOK(s, isFrameInProgress),
            VELTO_HOOK(s, beginFrame),
            VELTO_HOOK(s, endFrame),
            VELTO_HOOK(s, beginFrameStats),
            VELTO_HOOK(s, presentFrame),
            VELTO_HOOK(s, finishRendering),
            VELTO_HOOK(s, integrateProceduralMaterials),
            VELTO_HOOK(s, initializeShaders),
            VELTO_HOOK(s, loadDefaultShaders),
            VELTO_HOOK(s, replaceQueuedShaders),
            VELTO_HOOK(s, createRenderBufferManager),
            VELTO_HOOK(s, destroyRenderBufferManager),
            VELTO_HOOK(s, collectTemporaryRenderTextures),
            VELTO_HOOK(s, sceneBeginFrame),
            VELTO_HOOK(s, sceneEndFrame),
            VELTO_HOOK(s, renderCameras),
            VELTO_HOOK(s, renderOnscreenCameras),
            VELTO_HOOK(s, didInitializeEngineGraphics),
            VELTO_HOOK(s, beginParticleUpdate),
            VELTO_HOOK(s, endParticleUpdate),
            VELTO_HOOK(s, updateLegacyParticles),
            VELTO_HOOK(s, updateDeferredRenderers),
            VELTO_HOOK(s, updateSkinnedMeshes),
            VELTO_HOOK(s, createGUIState),
            VELTO_HOOK(s, destroyGUIState),
            VELTO_HOOK(s, collectGUIState),
            VELTO_HOOK(s, processGUIInputEvents),
            VELTO_HOOK(s, dropProcessedGUIEvents),
            VELTO_HOOK(s, isKeyboardControlActive),
            VELTO_HOOK(s, repaintGUI),
            VELTO_HOOK(s, dispatchMouseEvents),
            VELTO_HOOK(s, setDefaultFont),
            VELTO_HOOK(s, flushTextMeshGenerators),
            VELTO_HOOK(s, createScreenManager),
            VELTO_HOOK(s, destroyScreenManager),
            VELTO_HOOK(s, getScreenSize),
            VELTO_HOOK(s, setCursorInsideWindow),
            VELTO_HOOK(s, releaseCursorLock),
            VELTO_HOOK(s, applyPendingResolution),
            VELTO_HOOK(s, updateFrameInput),
            VELTO_HOOK(s, endInputFrame),
            VELTO_HOOK(s, clearAllInput),
            VELTO_HOOK(s, hasInputFocus),
            VELTO_HOOK(s, clearTouchInput),
            VELTO_HOOK(s, updateNetwork),
            VELTO_HOOK(s, disconnectNetwork),
            VELTO_HOOK(s, finishWebRequests),
            VELTO_HOOK(s, dispatchApplicationEvents),
            VELTO_HOOK(s, processGameCenterCallbacks),
            VELTO_HOOK(s, startHardwareStatistics),
            VELTO_HOOK(s, releaseHardwareStatistics),
            VELTO_HOOK(s, waitForScreenshotWriter),
            VELTO_HOOK(s, shutdownScripting),
            VELTO_HOOK(s, targetFrameRateChanged)};
}

#undef VELTO_HOOK
} // namespace

std::vector<std::string> EmptyPlayerLoopHooks()
{
    std::vector<std::string> empty;
    // Loop entries come first, then subsystem entries, so the result keeps one fixed order; it is
    // empty when every listed hook is set.
    for (const std::vector<Entry>& table : {LoopEntries(), SubsystemEntries()})
        for (const Entry& entry : table)
            if (!entry.set)
                empty.push_back(entry.name);
    return empty;
}

bool LoopHookCensusCoversBothTables()
{
    // Every entry of both tables is one function pointer.
    constexpr size_t kPointer = sizeof(void (*)());
    // With 8-byte pointers the 19 loop entries need a table of 152 bytes and the 56 subsystem
    // entries one of 448. A hook added only to the table makes it 8 bytes larger than the list
    // accounts for, and the result is false. Only sizes are compared, not names, so each entry
    // must be listed exactly once, and the tables must hold nothing but function pointers.
    return LoopEntries().size() * kPointer == sizeof(PlayerLoopHooks) &&
           SubsystemEntries().size() * kPointer == sizeof(PlayerSubsystemHooks);
}
