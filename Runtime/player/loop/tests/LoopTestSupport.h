#pragma once
// Shared pieces of the player start-up and loop tests: a probe component
// that records the application messages, a player data folder copied from
// the builder's output into a scratch folder, a capture of the console, and
// a recorder of the hook positions the loop visits.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/Component.h"

#include <string>
#include <vector>

// A free class ID, below the limit and absent from the engine's table.
constexpr int ClassID_LoopProbe = 217;

/// Records every "OnApplicationPause" (with its argument) and "OnApplicationQuit" it receives.
class LoopProbe : public Component
{
    REGISTER_DERIVED_CLASS(LoopProbe, Component)
    LoopProbe(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    static void InitializeClass();
};
void RegisterClass_LoopProbe();

struct ProbeLog
{
    std::vector<bool> pauses;
    int quits = 0;
    /// The quit handler clears the input manager's quit flag, as a script may.
    bool cancelQuit = false;
};
/// Process-wide, so it outlives the probes the shutdown destroys.
ProbeLog& GetProbeLog();

/// The start-up's extra class registration of the test programs.
void RegisterLoopTestClasses();

/// A scratch folder with "Data" copied from the builder's player data and a
/// sandbox for the preferences, removed afterwards.
class PlayerDataFolder
{
public:
    PlayerDataFolder();
    std::string BundlePath() const { return m_Temp.Path(); }
    std::string DataPath() const { return m_Temp / "Data"; }
    std::string EmptyPath() const { return m_Temp / "Empty"; }

private:
    testsupport::TempFolder m_Temp;
};

/// Everything printed to the console and every report while it lives.
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    const std::string& Text() const;
    /// How often the fragment occurs in the printed text.
    int Count(const std::string& fragment) const;
    void Clear();
};

/// Fills every module and subsystem hook of the loop with a recorder; the
/// visited positions are appended by name, in order. Puts back empty hooks
/// when it goes.
class HookRecorder
{
public:
    HookRecorder();
    ~HookRecorder();
    HookRecorder(const HookRecorder&) = delete;
    HookRecorder& operator=(const HookRecorder&) = delete;

    static std::vector<std::string>& Visits();
    int Count(const std::string& name) const;
};

/// Makes an active game object holding a probe.
void MakeProbeObject();
