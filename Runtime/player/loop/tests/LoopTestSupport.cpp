/*
 * Gives the loop tests their instruments: a probe component that logs pause and quit messages, a
 * capture of console text, a copy of the player data and a recorder for the hook tables. What they
 * gather lives in function-local statics, because message handlers, print hooks and loop hooks are
 * plain functions that can't carry an object. Tests create the helper, run the player and then
 * read the log, the text or the visits.
 */
#include "Runtime/player/loop/tests/LoopTestSupport.h"

#include "Host/Foundation/HostFoundation.h"
#include "Host/Foundation/UserDefaults.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/managers/InputManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>

IMPLEMENT_CLASS_WITH_CALLBACKS(LoopProbe, &LoopProbe::InitializeClass, nullptr, nullptr)

namespace
{
// Logs the value in the order received, true for a pause and false for a resume.
void OnPause(Object&, int, MessageData& data)
{
    GetProbeLog().pauses.push_back(data.GetBool());
}

void OnQuit(Object&, int, MessageData&)
{
    // Counted before the cancel, so a cancelled quit still shows in the log. Clearing the flag is
    // what makes PlayerNotifyQuit return false when it is not forced.
    ++GetProbeLog().quits;
    if (GetProbeLog().cancelQuit)
        GetInputManager().m_ShouldQuit = false;
}

std::string& CapturedText()
{
    static std::string text;
    return text;
}

int CapturePrint(int, const char* format, va_list args)
{
    // Text longer than 4095 characters is cut by vsnprintf, which still ends it with a zero.
    char buffer[4096];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    CapturedText() += buffer;
    return 0;
}
} // namespace

void LoopProbe::InitializeClass()
{
    // Runs with the class initialisers, so the handlers are in place before the message table is
    // built.
    RegisterMessageHandler(ClassID(LoopProbe), kOnApplicationPause, &OnPause, kOnApplicationPause.parameterType);
    RegisterMessageHandler(ClassID(LoopProbe), kOnApplicationQuit, &OnQuit, kOnApplicationQuit.parameterType);
}

ProbeLog& GetProbeLog()
{
    // One log for the whole process: entries stay from one test to the next until a test resets
    // them.
    static ProbeLog log;
    return log;
}

void RegisterLoopTestClasses()
{
    // Has the signature SetExtraClassRegistration takes, so the probe class can join the build's
    // own registration.
    RegisterClass_LoopProbe();
}

void MakeProbeObject()
{
    // ASSERT_NE leaves only this function on failure, so the calling test goes on unless it checks
    // for a fatal failure.
    ASSERT_NE(GetComponentServices().MakeGameObject("Probe", {"LoopProbe"}), nullptr);
}

PlayerDataFolder::PlayerDataFolder()
{
    namespace fs = std::filesystem;
    // Tests work on a copy, so files they change or remove do not touch the source data. The
    // sandbox root and the reset of the user defaults keep stored preferences from carrying over.
    fs::copy(VELTO_PLAYER_DATA_DIR, DataPath(), fs::copy_options::recursive);
    fs::create_directory(EmptyPath());
    HostFoundation::SetSandboxRoot(m_Temp / "sandbox");
    HostFoundation::UserDefaults::ResetStandardForTests();
}

ConsoleCapture::ConsoleCapture()
{
    // Clears what an earlier capture left before the hook starts to add text. The text outlives
    // the capture object.
    CapturedText().clear();
    SetPrintHook(&CapturePrint);
}

ConsoleCapture::~ConsoleCapture()
{
    SetPrintHook(nullptr);
}

const std::string& ConsoleCapture::Text() const
{
    return CapturedText();
}

int ConsoleCapture::Count(const std::string& fragment) const
{
    int count = 0;
    // Each search starts behind the last match, so matches do not overlap: "aa" is found twice in
    // "aaaa".
    for (size_t at = CapturedText().find(fragment); at != std::string::npos;
         at = CapturedText().find(fragment, at + fragment.size()))
        ++count;
    return count;
}

void ConsoleCapture::Clear()
{
    CapturedText().clear();
}

// ---------------------------------------------------------------------------
// The hook recorder.

namespace
{
// Lets a string literal be a template argument, which needs a type with public members and a
// constexpr constructor. N counts the closing zero, so "endFrame" gives 9 and value can be read as
// a C string.
template <size_t N>
struct FixedName
{
    constexpr FixedName(const char (&text)[N]) { std::copy_n(text, N, value); }
    char value[N];
};

// Each name makes a separate function, so a hook without any argument of its own can still tell
// which entry was called.
template <FixedName Name>
void Record()
{
    HookRecorder::Visits().push_back(Name.value);
}

template <FixedName Name>
void RecordWithInt(int)
{
    HookRecorder::Visits().push_back(Name.value);
}

template <FixedName Name>
void RecordWithFloat(float)
{
    HookRecorder::Visits().push_back(Name.value);
}
} // namespace

// The entry's name serves as both member and text: RECORD(subsystems, endFrame) sets
// subsystems.endFrame to &Record<"endFrame">.
#define RECORD(table, entry) table.entry = &Record<#entry>

HookRecorder::HookRecorder()
{
    Visits().clear();
    PlayerLoopHooks& modules = GetPlayerLoopHooks();
    RECORD(modules, AnimatorFixedUpdate1);
    RECORD(modules, AnimatorFixedUpdate2);
    RECORD(modules, AnimatorUpdate1);
    RECORD(modules, AnimatorUpdate2);
    RECORD(modules, PhysicsPreFixedUpdate);
    RECORD(modules, PhysicsFixedUpdate);
    RECORD(modules, PhysicsUpdate);
    RECORD(modules, PhysicsPausedUpdate);
    RECORD(modules, ClothUpdate);
    RECORD(modules, Physics2DFixedUpdate);
    RECORD(modules, Physics2DUpdate);
    RECORD(modules, NavMeshUpdate);
    RECORD(modules, LegacyAnimationUpdate);
    RECORD(modules, CanvasUpdate);
    RECORD(modules, CanvasPrepareCameraCanvases);
    RECORD(modules, VideoTexturesUpdate);
    RECORD(modules, CanvasRenderOverlays);

    PlayerSubsystemHooks& subsystems = GetPlayerSubsystemHooks();
    RECORD(subsystems, beginFrame);
    RECORD(subsystems, endFrame);
    RECORD(subsystems, beginFrameStats);
    RECORD(subsystems, presentFrame);
    RECORD(subsystems, integrateProceduralMaterials);
    // This hook takes an argument, so its type does not match Record and it is set by hand. The
    // name must then be spelled the same as the entry.
    subsystems.collectTemporaryRenderTextures = &RecordWithInt<"collectTemporaryRenderTextures">;
    RECORD(subsystems, sceneBeginFrame);
    RECORD(subsystems, sceneEndFrame);
    RECORD(subsystems, renderCameras);
    RECORD(subsystems, renderOnscreenCameras);
    RECORD(subsystems, beginParticleUpdate);
    RECORD(subsystems, endParticleUpdate);
    subsystems.updateLegacyParticles = &RecordWithFloat<"updateLegacyParticles">;
    RECORD(subsystems, updateDeferredRenderers);
    RECORD(subsystems, updateSkinnedMeshes);
    subsystems.collectGUIState = &RecordWithInt<"collectGUIState">;
    RECORD(subsystems, processGUIInputEvents);
    RECORD(subsystems, dropProcessedGUIEvents);
    RECORD(subsystems, repaintGUI);
    RECORD(subsystems, dispatchMouseEvents);
    RECORD(subsystems, updateFrameInput);
    RECORD(subsystems, endInputFrame);
    RECORD(subsystems, updateNetwork);
    RECORD(subsystems, dispatchApplicationEvents);
    RECORD(subsystems, processGameCenterCallbacks);
}

HookRecorder::~HookRecorder()
{
    // Puts default tables back, so hooks set before the recorder was made are cleared as well and
    // not restored.
    GetPlayerLoopHooks() = PlayerLoopHooks();
    GetPlayerSubsystemHooks() = PlayerSubsystemHooks();
}

std::vector<std::string>& HookRecorder::Visits()
{
    // Names are kept in call order, so a test can check the sequence of a frame as well as the
    // counts.
    static std::vector<std::string> visits;
    return visits;
}

int HookRecorder::Count(const std::string& name) const
{
    return static_cast<int>(std::count(Visits().begin(), Visits().end(), name));
}
