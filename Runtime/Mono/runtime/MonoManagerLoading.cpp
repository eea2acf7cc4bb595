// The loading of the build's assemblies into the runtime.
#include "Runtime/Mono/runtime/MonoManager.h"

#include "Runtime/Mono/assemblies/AssemblyMetadataCheck.h"
#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"
#include "Runtime/Mono/invocation/ScriptingStaticCalls.h"
#include "Runtime/Mono/wrappers/ScriptingWrapperLayout.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/MappedFile.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/objects/streaming/PreloadManager.h"

#include <algorithm>

namespace
{
/// The place the failed-assembly report names.
constexpr const char* kLoadingReportFile = "Runtime/Mono/MonoManager";
constexpr int kLoadingReportLine = 1077;

/// "Managed/" + the name; false (reported) for a name that would leave the
/// folder: names come from the data file.
bool MakeAssemblyPath(const std::string& name, std::string& relativePath)
{
    return JoinPathSafe(MonoManager::kManagedFolder, name, relativePath);
}
} // namespace

MonoManager::AssemblyLoadResult MonoManager::LoadAndBindScripts()
{
    ReloadRecord record;
    m_AssemblyLoadResult = ReloadAssembly(record);
    if (m_AssemblyLoadResult == kEngineAssemblyFailed)
        return m_AssemblyLoadResult;
    m_AssemblyLoadResult = RefreshScripts(record, MakeFullAssemblyMask());
    return m_AssemblyLoadResult;
}

MonoManager::AssemblyMask MonoManager::MakeFullAssemblyMask() const
{
    AssemblyMask mask(std::max<size_t>(m_AssemblyNames.size(), kFirstScriptAssembly), false);
    mask[kEngineAssembly] = true;
    for (size_t i = kFirstScriptAssembly; i < m_AssemblyNames.size(); ++i)
    {
        std::string relativePath;
        mask[i] = MakeAssemblyPath(m_AssemblyNames[i], relativePath) && FileExists(MakeAbsolutePath(relativePath));
    }
    return mask;
}

MonoManager::AssemblyLoadResult MonoManager::ReloadAssembly(ReloadRecord& record)
{
    PrintConsole("Begin MonoManager ReloadAssembly\n");
    // Loading threads read script fields; none may run while classes change.
    PreloadManager& preload = GetPreloadManager();
    if (preload.IsLoadingOrQueued())
        preload.DrainQueue();
    StopPreloadManager();
    record.startTime = GetTimeSinceStartup();

    if (!m_ScriptImages.empty())
        ReportLogEntry("Reload Assembly may not be called multiple times in the player", 0, "", 0, kLogModeError,
                       GetInstanceID());

    // The script behaviours lose their instances with the classes; the
    // behaviour component rebinds them when it exists.
    record.behaviourInstanceIDs.clear();
    Object::FindObjectIDsOfClass(ClassID(MonoBehaviour), &record.behaviourInstanceIDs, true);

    std::vector<Object*> objects;
    Object::FindObjectsOfClass(ClassID(Object), &objects, false);
    for (Object* object : objects)
    {
        if (object->GetManagedWrapper() != nullptr)
            object->BindManagedWrapper(nullptr);
    }

    ClearScriptingCaches();
    for (size_t i = kFirstScriptAssembly; i < m_ScriptImages.size(); ++i)
        m_ScriptImages[i] = nullptr;
    for (size_t i = 0; i < std::min<size_t>(m_ScriptImages.size(), kFirstScriptAssembly); ++i)
        m_ScriptImages[i] = nullptr;

    // The runtime asks this for every image it opens from a file. Its
    // security and verifier modes have no entry points in this runtime
    // version; both are off by default.
    mono_security_set_core_clr_platform_callback(&AnswerPlatformAssembly);

    AssemblyMask engineOnly(kFirstScriptAssembly, false);
    engineOnly[kEngineAssembly] = true;
    const AssemblyLoadResult result = LoadAssemblies(engineOnly);
    mono_gc_collect(mono_gc_max_generation());

    if (result != kAssembliesLoaded)
    {
        for (size_t i = 0; i < std::min<size_t>(m_ScriptImages.size(), kFirstScriptAssembly); ++i)
            m_ScriptImages[i] = nullptr;
        ClearClassIDTables();
        m_ClassIDToVTable.clear();
        m_CommonClasses = CommonScriptingClasses{};
        SetScriptingWrapperLayoutClass(nullptr);
        return kEngineAssemblyFailed;
    }
    return kAssembliesLoaded;
}

MonoManager::AssemblyLoadResult MonoManager::RefreshScripts(ReloadRecord& record, const AssemblyMask& mask)
{
    const AssemblyLoadResult result = LoadAssemblies(mask);
    RebuildClassIDToClass();
    RunManagedStartup();

    if (Object::FindObjectIDsOfClass(ClassID(MonoBehaviour), nullptr, false) != 0)
        ErrorString("Object::FindAllDerivedObjects (ClassID(MonoBehaviour), NULL) != 0");
    if (Object::FindObjectIDsOfClass(ClassID(MonoScript), nullptr, false) != 0)
        ErrorString("Object::FindAllDerivedObjects (ClassID(MonoScript), NULL) != 0");

    PrintConsole("- Completed reload, in %6.3f seconds\n", GetTimeSinceStartup() - record.startTime);
    return result;
}

MonoManager::AssemblyLoadResult MonoManager::LoadAssemblies(const AssemblyMask& mask)
{
    AssemblyLoadResult result = kAssembliesLoaded;
    bool loadedEngineModule = false;
    for (size_t i = 0; i < mask.size() && i < m_AssemblyNames.size(); ++i)
    {
        if (!mask[i])
        {
            if (i < m_ScriptImages.size())
                m_ScriptImages[i] = nullptr;
            continue;
        }
        if (m_ScriptImages.size() < i + 1)
            m_ScriptImages.resize(i + 1, nullptr);
        // The engine module is loaded once; a later refresh keeps it.
        if (i < kFirstScriptAssembly && m_ScriptImages[i] != nullptr)
            continue;
        if (!LoadAssembly(static_cast<int>(i)))
            result = kScriptAssemblyFailed;
        if (i < kFirstScriptAssembly)
            loadedEngineModule = true;
    }
    if (loadedEngineModule)
        StartEngineModule();
    return result;
}

bool MonoManager::LoadAssembly(int index)
{
    m_ScriptImages[index] = nullptr;
    std::string relativePath;
    const bool named = MakeAssemblyPath(m_AssemblyNames[index], relativePath);
    if (!named)
        relativePath = JoinPath(kManagedFolder, m_AssemblyNames[index]);
    const std::string absolutePath = MakeAbsolutePath(relativePath);

    MappedFile bytes;
    std::string unopened;
    std::string damage;
    const bool opened = named && bytes.Open(absolutePath, unopened);
    if (opened && !CheckAssemblyMetadata(bytes.Data(), bytes.Size(), damage))
    {
        // The runtime would assert on it and end the process.
        PrintConsole("%s is damaged: %s\n", relativePath.c_str(), damage.c_str());
        PrintConsole("Failed loading assembly %s\n", relativePath.c_str());
    }
    else if (MonoImage* kept = named ? mono_image_loaded(absolutePath.c_str()) : nullptr;
             kept != nullptr && mono_image_get_assembly(kept) != nullptr)
    {
        // The runtime keeps every assembly it loaded and hands the same one
        // back to a second load (a reload); opening the bytes again would
        // only make a copy it never frees.
        PrintConsole("Loading %s into Velto Child Domain\n", absolutePath.c_str());
        m_ScriptImages[index] = kept;
    }
    else if (opened && bytes.Size() > 0)
    {
        // The image reads the mapped file in place rather than a copy in
        // the runtime's heap; the bytes stay mapped while it is loaded. The
        // check read every method body; the runtime reads only those it
        // compiles.
        bytes.DropReadPages();
        MonoImageOpenStatus status = MONO_IMAGE_OK;
        MonoImage* image = mono_image_open_from_data_with_name(
            reinterpret_cast<char*>(const_cast<uint8_t*>(bytes.Data())), static_cast<uint32_t>(bytes.Size()), false,
            &status, false, absolutePath.c_str());
        if (image == nullptr)
            PrintConsole("Failed loading assembly %s\n", relativePath.c_str());
        else
        {
            PrintConsole("Loading %s into Velto Child Domain\n", absolutePath.c_str());
            MonoAssembly* assembly = mono_assembly_load_from_full(image, absolutePath.c_str(), &status, false);
            // The assembly holds the image; the reference of the open goes.
            mono_image_close(image);
            if (assembly == nullptr)
                PrintConsole("Failed loading assembly '%s'\n", relativePath.c_str());
            else
            {
                m_ScriptImages[index] = mono_assembly_get_image(assembly);
                // The runtime never closes a loaded assembly's image (a
                // reload is handed the same one), so neither are its bytes.
                bytes.KeepForTheProcess();
            }
        }
    }
    if (m_ScriptImages[index] != nullptr)
        return true;
    const std::string message = "Loading script assembly \"" + relativePath + "\" failed!";
    ReportLogEntry(message.c_str(), 0, kLoadingReportFile, kLoadingReportLine, kLogModeErrorAtLogLevelAlt,
                   GetInstanceID());
    return false;
}

void MonoManager::StartEngineModule()
{
    CallStaticMethod("UnhandledExceptionHandler", "RegisterUECatcher", nullptr);
    CallStaticMethod("VeltoLogWriter", "Init", nullptr);
}
