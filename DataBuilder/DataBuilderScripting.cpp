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

DataBuilderScripting::~DataBuilderScripting()
{
    if (m_OwnedManager != nullptr)
    {
        // A manager puts itself in the slot when made and does not leave it.
        if (GetManagerFromSlot(kMonoManagerSlot) == m_OwnedManager)
            SetManagerInSlot(kMonoManagerSlot, nullptr);
        DestroyObjectAndFree(m_OwnedManager);
    }
    if (m_ChangedDirectory)
        SetCurrentDirectory(m_PreviousDirectory);
}

bool DataBuilderScripting::Begin(const std::string& outputFolder, const std::vector<std::string>* assemblyNames)
{
    const std::string managedFolder = JoinPath(outputFolder, MonoManager::kManagedFolder);
    if (!IsMonoRuntimeInitialized())
    {
        if (!DirectoryExists(managedFolder))
        {
            ErrorString(FormatString("%s: the script objects are laid out by their classes, but there is no such "
                                     "folder of assemblies: put the scripts (*.cs) in the source folder",
                                     managedFolder.c_str()));
            return false;
        }
        InstallMonoScriptingBridge();
        InitializeBindings();
        if (!InitializeMonoRuntime({managedFolder, GetSystemClassLibraryFolder()}, managedFolder))
        {
            ErrorString("The scripting runtime did not start; the script objects cannot be laid out");
            return false;
        }
    }

    m_PreviousDirectory = GetCurrentDirectory();
    m_ChangedDirectory = true;
    SetCurrentDirectory(outputFolder);

    if (GetMonoManagerPtr() != nullptr)
        return true;
    if (assemblyNames == nullptr)
    {
        ErrorString("The script objects need a MonoManager whose m_AssemblyNames name their assemblies");
        return false;
    }
    m_OwnedManager = ProduceObject<MonoManager>();
    m_OwnedManager->SetAssemblyNames(*assemblyNames);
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
    CleanupMonoRuntime();
}
