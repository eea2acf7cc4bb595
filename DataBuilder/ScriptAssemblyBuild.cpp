/*
 * Compiles a source folder's C# scripts into one assembly and installs it, with the prebuilt
 * engine and kit assemblies, in the output's managed folder. Compile comes first: it works in a
 * scratch folder and records what Install has to copy. Install remembers the old contents of each
 * file it writes and the folders it makes, so that Restore can undo the installation, either when
 * a copy fails or when called afterwards. The scratch folder lasts until the destructor, because
 * Install copies from it.
 */
#include "DataBuilder/ScriptAssemblyBuild.h"

#include "DataBuilder/BuilderFileRead.h"
#include "DataBuilder/ChildProgram.h"
#include "DataBuilder/DataBuildReport.h"
#include "Host/Foundation/AtomicFile.h"
#include "Host/Foundation/JSONNestingLimit.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/core/utilities/WordUtility.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <signal.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

const char kDefaultAssemblyName[] = "Assembly-CSharp.dll";
// The build's engine module, kit assemblies and compiler, found when the
// build was configured.
const char kEngineModulePath[] = VELTO_ENGINE_MODULE;
const char kKitModulePaths[] = VELTO_KIT_MODULES;
const char kCompilerPath[] = VELTO_MCS_PROGRAM;
// The compiler's scratch folders: the prefix, the builder's process ID, "-"
// and mkdtemp's letters.
const std::string kScratchPrefix = "velto-databuild-";

/// Scratch folders of builders that are gone: a builder killed while
/// compiling leaves its own behind. A process ID in use, or one another
/// user's process holds, keeps its folder.
void RemoveStaleScratchFolders(const std::string& parent)
{
    // The error code keeps an unreadable parent from throwing; the loop then has nothing to visit.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(parent, error))
    {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, kScratchPrefix.size(), kScratchPrefix) != 0)
            continue;
        // The dash ends the process ID: "velto-databuild-4123-aB3xYz" gives the digits "4123".
        // Without a dash the digits run to the end of the name, and the test below refuses it.
        const size_t dash = name.find('-', kScratchPrefix.size());
        const std::string digits = name.substr(kScratchPrefix.size(), dash - kScratchPrefix.size());
        // The order matters: only a string of 1 to 10 digits reaches stoll, so it can neither
        // throw nor overflow, and the last comparison makes the cast to pid_t keep its value.
        if (dash == std::string::npos || digits.empty() || digits.size() > 10 ||
            digits.find_first_not_of("0123456789") != std::string::npos || std::stoll(digits) > INT32_MAX)
            continue;
        const pid_t owner = static_cast<pid_t>(std::stoll(digits));
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH means that it
        // does not; a refusal for lack of permission gives another errno and leaves the folder
        // alone.
        if (owner != getpid() && kill(owner, 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path(), error);
    }
}

/// The kits' assemblies, in the build's order.
const std::vector<std::string>& KitModulePaths()
{
    // Split once, on the first call. The 1 taken from sizeof leaves out the literal's terminating
    // zero.
    static const std::vector<std::string> paths =
        FindSeparatedPathComponents(kKitModulePaths, sizeof(kKitModulePaths) - 1, ':');
    return paths;
}

bool IsKitAssemblyName(const std::string& name)
{
    // Only the file name of each module counts, since MonoScripts name an assembly without its
    // folder.
    for (const std::string& path : KitModulePaths())
        if (GetFileNamePart(path) == name)
            return true;
    return false;
}

bool IsHidden(const fs::path& path)
{
    const std::string name = path.filename().string();
    return !name.empty() && name[0] == '.';
}

/// Every "*.cs" below folder, in name order; hidden folders are skipped.
std::vector<std::string> FindScripts(const std::string& folder)
{
    std::vector<std::string> scripts;
    std::error_code error;
    fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
    // The increment resets the error code after each entry, so a failed type query in the body
    // does not end the walk.
    for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error))
    {
        if (IsHidden(entry->path()))
        {
            // Skipping the entry alone would not be enough: the next increment would still go down
            // into a hidden folder.
            if (entry->is_directory(error))
                entry.disable_recursion_pending();
            continue;
        }
        // The extension is compared in lower case, so "Player.CS" is found as well.
        if (entry->is_regular_file(error) && ToLower(entry->path().extension().string()) == ".cs")
            scripts.push_back(entry->path().string());
    }
    // Directory order depends on the file system; sorting gives the compiler the same argument
    // order for the same set of files.
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

/// Whether a JSON text may hold a string equal to one of names: JSON spells
/// a letter as itself or as a \u escape.
bool MaySpellAny(const std::string& text, std::initializer_list<const char*> names)
{
    if (text.find("\\u") != std::string::npos)
        return true;
    return std::any_of(names.begin(), names.end(),
                       [&](const char* name) { return text.find(name) != std::string::npos; });
}

/// The assembly names the MonoScripts of the folder's sources give, the
/// engine module's and the kits' among them, and whether a scripting
/// manager lists the engine module; sources that do not read are the data
/// build's to report.
std::set<std::string> NamedScriptAssemblies(const std::string& folder, bool& managerListsEngine)
{
    managerListsEngine = false;
    // A set, so many scripts naming the same assembly count as one name, and the names come out
    // sorted.
    std::set<std::string> names;
    std::set<std::string> entries;
    if (!ListDirectory(folder, entries))
        return names;
    for (const std::string& entry : entries)
    {
        std::string text;
        std::string tooDeep;
        std::string unread;
        // A source that cannot name either class is not parsed here: the data
        // build reads every source again, and this parse took nearly as long.
        if (ToLower(GetExtension(entry)) != "json" || !ResolvesInsideFolder(entry, folder) ||
            !ReadBuilderFile(entry, entry, text, unread) ||
            !MaySpellAny(text, {"MonoScript", "MonoManager"}) ||
            !HostFoundation::CheckJSONNesting(text, tooDeep))
            continue;
        // Parsing without exceptions turns broken JSON into a value that is no object, which the
        // next test skips.
        const nlohmann::json source = nlohmann::json::parse(text, nullptr, false);
        if (!source.is_object() || !source.contains("objects") || !source["objects"].is_array())
            continue;
        for (const nlohmann::json& object : source["objects"])
        {
            if (!object.is_object() || !object.contains("fields") || !object["fields"].is_object())
                continue;
            const nlohmann::json className = object.value("class", nlohmann::json());
            if (className == "MonoManager")
            {
                const nlohmann::json listed = object["fields"].value("m_AssemblyNames", nlohmann::json());
                if (listed.is_array())
                {
                    // The flag gathers over all managers and entries: one match sets it, and later
                    // names cannot clear it.
                    for (const nlohmann::json& assembly : listed)
                        managerListsEngine |= assembly == MonoManager::kEngineAssemblyName;
                }
                continue;
            }
            if (className != "MonoScript")
                continue;
            const nlohmann::json name = object["fields"].value("m_AssemblyName", nlohmann::json());
            if (name.is_string())
                names.insert(name.get<std::string>());
        }
    }
    return names;
}

// A file that cannot be read counts as different. Install then lists it for copying, and
// InstallFile reports the read error.
bool SameFileContents(const std::string& a, const std::string& b)
{
    std::string first;
    std::string second;
    std::string unread;
    return ReadBuilderFile(a, a, first, unread) && ReadBuilderFile(b, b, second, unread) && first == second;
}

/// mcs's lines, each reported: errors as errors, the rest as warnings.
void ReportCompilerOutput(const std::string& output)
{
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
    {
        // Leaves out the compiler's closing summary, such as "Compilation failed: 1 error(s), 0
        // warnings"; rfind at position 0 tests only the start of the line.
        if (line.empty() || line.rfind("Compilation ", 0) == 0)
            continue;
        // A line like "Player.cs(3,5): error CS1002: ; expected" matches because of the spaces
        // around the word.
        const int mode = line.find(" error ") != std::string::npos ? kLogModeError : kLogModeWarning;
        ReportLogEntry(line.c_str(), 0, "", 0, mode);
    }
}
} // namespace

ScriptAssemblyBuild::ScriptAssemblyBuild(const std::string& sourceFolder, const std::string& outputFolder)
    : m_SourceFolder(sourceFolder), m_ManagedFolder(JoinPath(outputFolder, MonoManager::kManagedFolder))
{
}

ScriptAssemblyBuild::~ScriptAssemblyBuild()
{
    // The name is set only after mkdtemp has made the folder, so nothing is removed when Compile
    // ended earlier.
    if (!m_ScratchFolder.empty())
        RemovePathRecursive(m_ScratchFolder);
}

// Expects names without the engine module and the kits, which Compile has filtered out. No name at
// all gives the default one, and two different names are an error because there is a single output
// file.
bool ScriptAssemblyBuild::ChooseAssemblyName(const std::vector<std::string>& named)
{
    if (named.size() > 1)
    {
        std::string list;
        for (const std::string& name : named)
            list += (list.empty() ? "\"" : ", \"") + name + "\"";
        ReportSourceError(m_SourceFolder, 0,
                          "the scripts of a folder build into one assembly, but the MonoScripts name " + list);
        return false;
    }
    m_AssemblyName = named.empty() ? kDefaultAssemblyName : named.front();
    std::string checked;
    // The slash test is needed besides JoinPathSafe, as a relative path into a subfolder is not a
    // plain file name. The joined path itself is not used further.
    if (ToLower(GetExtension(m_AssemblyName)) != "dll" || m_AssemblyName.find('/') != std::string::npos ||
        !JoinPathSafe(m_ManagedFolder, m_AssemblyName, checked))
    {
        ReportSourceError(m_SourceFolder, 0,
                          "the MonoScripts name the assembly \"" + m_AssemblyName +
                              "\", which is not a plain file name ending in \".dll\"");
        return false;
    }
    return true;
}

// Runs before the compiler, which takes these assemblies as references, and before Install, which
// copies them.
bool ScriptAssemblyBuild::CheckPrebuiltModules() const
{
    std::vector<std::string> modules = {kEngineModulePath};
    modules.insert(modules.end(), KitModulePaths().begin(), KitModulePaths().end());
    for (const std::string& module : modules)
    {
        if (!FileExists(module))
        {
            ReportSourceError(m_SourceFolder, 0,
                              "the scripts need the assembly " + module + ", which the build makes (make build)");
            return false;
        }
    }
    return true;
}

bool ScriptAssemblyBuild::Compile()
{
    m_Sources = FindScripts(m_SourceFolder);
    // The engine module and the kits are prebuilt: only other names are compiled here.
    std::vector<std::string> named;
    bool namesKit = false;
    bool managerListsEngine = false;
    // For the engine module, a kit and "Game.dll", only "Game.dll" enters named, and namesKit
    // becomes true.
    for (const std::string& name : NamedScriptAssemblies(m_SourceFolder, managerListsEngine))
    {
        if (IsKitAssemblyName(name))
            namesKit = true;
        else if (name != MonoManager::kEngineAssemblyName)
            named.push_back(name);
    }
    // A scene without scripts whose scripting manager still loads the engine
    // module gets it too, so that the player finds what the manager lists.
    m_InstallsPrebuilt = !m_Sources.empty() || namesKit || managerListsEngine;
    if (!m_InstallsPrebuilt)
        return true;
    if (!CheckPrebuiltModules())
        return false;
    // m_AssemblyName is not set on this path; Install takes an empty name to mean that there is no
    // compiled assembly to copy.
    if (m_Sources.empty())
        return true;
    if (!ChooseAssemblyName(named))
        return false;

    const char* temporary = std::getenv("TMPDIR");
    const std::string parent = temporary != nullptr && temporary[0] != '\0' ? temporary : "/tmp";
    RemoveStaleScratchFolders(parent);
    // The process ID in the name is what lets a later builder tell whether the folder still has an
    // owner. mkdtemp writes its letters into this same string.
    std::string pattern = JoinPath(parent, kScratchPrefix + std::to_string(getpid()) + "-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr)
    {
        ReportSourceError(m_SourceFolder, 0, "no scratch folder for the compiler (" + pattern + ")");
        return false;
    }
    m_ScratchFolder = pattern;

    std::vector<std::string> arguments = {kCompilerPath, "-debug", "-nologo", "-target:library",
                                          // The engine writes serialized fields that C# never assigns.
                                          "-nowarn:169,414,649", "-out:" + JoinPath(m_ScratchFolder, m_AssemblyName),
                                          std::string("-r:") + kEngineModulePath};
    for (const std::string& kit : KitModulePaths())
        arguments.push_back("-r:" + kit);
    arguments.insert(arguments.end(), m_Sources.begin(), m_Sources.end());
    std::string output;
    const int exitCode = RunChildProgram(arguments, output);
    // Reported before the exit code is looked at, so warnings of a successful compilation are
    // shown too.
    ReportCompilerOutput(output);
    if (exitCode != 0)
    {
        ReportSourceError(m_SourceFolder, 0,
                          FormatString("the scripts do not compile (%s exited with %d); nothing was written",
                                       kCompilerPath, exitCode));
        return false;
    }
    return true;
}

// Copies one file into the managed folder and records how to undo it. The old bytes must be read
// before the write, as they exist nowhere else afterwards; if they cannot be read, the target is
// left as it is.
bool ScriptAssemblyBuild::InstallFile(const std::string& from, const std::string& name)
{
    const std::string target = JoinPath(m_ManagedFolder, name);
    ReplacedFile replaced{target, FileExists(target), std::string()};
    std::string bytes;
    std::string error;
    if ((replaced.existed && !ReadBuilderFile(target, target, replaced.bytes, error)) ||
        !ReadBuilderFile(from, from, bytes, error))
    {
        ReportSourceError(m_SourceFolder, 0, "cannot read " + error);
        return false;
    }
    // A failed write leaves the old file.
    if (std::string error; !HostFoundation::WriteFileAtomically(target, bytes, error))
    {
        ReportSourceError(m_SourceFolder, 0, "cannot write " + target + ": " + error);
        return false;
    }
    // Recorded only after a successful write, so Restore does not touch a target that was never
    // changed.
    m_Replaced.push_back(std::move(replaced));
    return true;
}

bool ScriptAssemblyBuild::Install()
{
    if (!m_InstallsPrebuilt)
        return true;
    // The folders made here go again with a failed build, when nothing else came into them.
    for (std::string folder = m_ManagedFolder; !folder.empty() && !DirectoryExists(folder);
         folder = GetDirectoryPart(folder))
        m_MadeFolders.push_back(folder);
    if (!DirectoryExists(m_ManagedFolder) && !CreateDirectoryRecursive(m_ManagedFolder))
    {
        ReportSourceError(m_SourceFolder, 0, "cannot make the folder " + m_ManagedFolder);
        return false;
    }
    std::vector<std::pair<std::string, std::string>> files;
    if (!m_AssemblyName.empty())
    {
        files.emplace_back(JoinPath(m_ScratchFolder, m_AssemblyName), m_AssemblyName);
        const std::string mdb = m_AssemblyName + ".mdb";
        // The symbol file is optional, so a compilation that left none still installs.
        if (FileExists(JoinPath(m_ScratchFolder, mdb)))
            files.emplace_back(JoinPath(m_ScratchFolder, mdb), mdb);
    }
    // The prebuilt assemblies, each with its symbols, when Managed lacks them or holds others.
    std::vector<std::string> prebuilt = {kEngineModulePath};
    prebuilt.insert(prebuilt.end(), KitModulePaths().begin(), KitModulePaths().end());
    for (const std::string& module : prebuilt)
    {
        const std::string name = GetFileNamePart(module);
        for (const std::string& suffix : {std::string(), std::string(".mdb")})
        {
            const std::string from = module + suffix;
            const std::string target = JoinPath(m_ManagedFolder, name + suffix);
            // A missing prebuilt assembly stays in the list and fails in InstallFile, while
            // missing symbols are passed over. A target that already has the same bytes is not
            // rewritten.
            if ((suffix.empty() || FileExists(from)) && (!FileExists(target) || !SameFileContents(target, from)))
                files.emplace_back(from, name + suffix);
        }
    }
    for (const std::pair<std::string, std::string>& file : files)
    {
        if (!InstallFile(file.first, file.second))
        {
            // Files copied before the failing one are put back here, so the managed folder does
            // not end up with a mixture of old and new assemblies.
            Restore();
            return false;
        }
    }
    return true;
}

void ScriptAssemblyBuild::Restore()
{
    // Goes from the newest write to the oldest, so a target written twice ends with its first
    // contents. A file that cannot be put back is reported, and the others are still handled.
    for (auto replaced = m_Replaced.rbegin(); replaced != m_Replaced.rend(); ++replaced)
    {
        if (!replaced->existed)
            RemovePath(replaced->path);
        else if (std::string error; !HostFoundation::WriteFileAtomically(replaced->path, replaced->bytes, error))
            ReportSourceError(m_SourceFolder, 0, "cannot put back " + replaced->path + ": " + error);
    }
    // Emptying both lists makes a second call do nothing, so it is harmless after Install has
    // already restored.
    m_Replaced.clear();
    for (const std::string& folder : m_MadeFolders)
    {
        std::error_code notEmpty;
        // Removes only an empty folder and ignores a refusal. The list runs from the deepest
        // folder up, so each parent has lost its child before its own turn.
        fs::remove(folder, notEmpty);
    }
    m_MadeFolders.clear();
}
