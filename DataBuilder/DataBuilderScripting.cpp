/*
 * Readies the scripting runtime and a script manager for one build, and undoes the per-build part
 * afterwards. Begin starts the runtime if it is not running, enters the output folder and makes a
 * manager when none exists; the destructor drops that manager and returns to the old directory.
 * The runtime itself outlives the object, until StopDataBuilderScripting. The message and binding
 * settings are globals that Begin reads, so they are set before it.
 */
#include "DataBuilder/DataBuilderScripting.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"
#include "Runtime/Mono/wrappers/MonoScriptingBridge.h"
#include "Runtime/bindings/RegisterBindings.h"
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/model/ManagerSlotTable.h"

#include <mono/utils/mono-logger.h>

namespace
{
bool g_RuntimeMessagesShown = false;
void (*g_ExtraBindings)() = nullptr;
PrintHook g_OuterPrintHook = nullptr;

/// Plain prints go nowhere; the rest goes on as it would have.
int DropPlainPrints(int level, const char* format, va_list args)
{
    if (level == kConsolePlain)
        return 0;
    // With no outer hook, 1 lets the print carry on, where the 0 above ends it.
    return g_OuterPrintHook != nullptr ? g_OuterPrintHook(level, format, args) : 1;
}

/// The runtime's own prints (its runtime version warning) join the engine's.
void PrintRuntimeText(const char* text, mono_bool)
{
    PrintConsole("%s", text);
}

/// While it lives, the runtime's start and the loading of the assemblies
/// print nothing unless their messages were asked for.
class QuietRuntimeMessages
{
public:
    // The flag is copied so that the destructor undoes exactly what was done here, even if the
    // setting changes in between.
    QuietRuntimeMessages() : m_Quiet(!g_RuntimeMessagesShown)
    {
        if (!m_Quiet)
            return;
        // One global holds the outer hook, so these guards must not nest: an inner one would save
        // DropPlainPrints as its own outer hook, which would then call itself without end. Begin
        // keeps its two in separate scopes.
        g_OuterPrintHook = GetPrintHook();
        SetPrintHook(&DropPlainPrints);
    }
    ~QuietRuntimeMessages()
    {
        if (m_Quiet)
            SetPrintHook(g_OuterPrintHook);
    }
    QuietRuntimeMessages(const QuietRuntimeMessages&) = delete;
    QuietRuntimeMessages& operator=(const QuietRuntimeMessages&) = delete;

private:
    bool m_Quiet;
};
} // namespace

void SetDataBuilderRuntimeMessagesShown(bool shown)
{
    g_RuntimeMessagesShown = shown;
}

void SetDataBuilderExtraBindings(void (*initialize)())
{
    g_ExtraBindings = initialize;
}

DataBuilderScripting::~DataBuilderScripting()
{
    // Null when Begin used a manager that was already there; that one is left alone.
    if (m_OwnedManager != nullptr)
    {
        // A manager puts itself in the slot when made and does not leave it.
        if (GetManagerFromSlot(kMonoManagerSlot) == m_OwnedManager)
            SetManagerInSlot(kMonoManagerSlot, nullptr);
        DestroyObjectAndFree(m_OwnedManager);
    }
    // Begin can fail before it has saved a directory, and then there is none to go back to.
    if (m_ChangedDirectory)
        SetCurrentDirectory(m_PreviousDirectory);
}

// Call it once per object: a second call would save the output folder as the directory to return
// to. After a failure the destructor still cleans up whatever was done.
bool DataBuilderScripting::Begin(const std::string& outputFolder, const std::vector<std::string>* assemblyNames)
{
    const std::string managedFolder = JoinPath(outputFolder, MonoManager::kManagedFolder);
    // A later build in the same process finds the runtime up and skips this block, the folder
    // check and extra bindings included.
    if (!IsMonoRuntimeInitialized())
    {
        if (!DirectoryExists(managedFolder))
        {
            ErrorString(FormatString("%s: the script objects are laid out by their classes, but there is no such "
                                     "folder of assemblies: put the scripts (*.cs) in the source folder, or list "
                                     "VeltoEngine.dll in mainData's MonoManager",
                                     managedFolder.c_str()));
            return false;
        }
        InstallMonoScriptingBridge();
        InitializeBindings();
        if (g_ExtraBindings != nullptr)
            g_ExtraBindings();
        // Both handlers are set before the start, so that what the runtime prints while starting
        // passes through the hook as well.
        mono_trace_set_print_handler(&PrintRuntimeText);
        mono_trace_set_printerr_handler(&PrintRuntimeText);
        QuietRuntimeMessages quiet;
        if (!InitializeMonoRuntime({managedFolder, GetSystemClassLibraryFolder()}, managedFolder))
        {
            ErrorString("The scripting runtime did not start; the script objects cannot be laid out");
            return false;
        }
    }

    m_PreviousDirectory = GetCurrentDirectory();
    m_ChangedDirectory = true;
    SetCurrentDirectory(outputFolder);

    // A manager already in place wins, and assemblyNames is then not looked at.
    if (GetMonoManagerPtr() != nullptr)
        return true;
    if (assemblyNames == nullptr)
    {
        ErrorString("The script objects need a MonoManager whose m_AssemblyNames name their assemblies");
        return false;
    }
    // Stored in the member before loading, so a failed load still leaves it to the destructor.
    m_OwnedManager = ProduceObject<MonoManager>();
    m_OwnedManager->SetAssemblyNames(*assemblyNames);
    QuietRuntimeMessages quiet;
    // A failed engine assembly is the one result that fails the build here.
    if (m_OwnedManager->LoadAndBindScripts() == MonoManager::kEngineAssemblyFailed)
    {
        ErrorString(FormatString("%s: the engine's assembly %s did not load", managedFolder.c_str(),
                                 MonoManager::kEngineAssemblyName));
        return false;
    }
    return true;
}

void StopDataBuilderScripting()
{
    // Script managers made for a build should be gone by now, so each DataBuilderScripting must
    // have ended first.
    CleanupMonoRuntime();
}
