#pragma once
// The scripts of a source folder: every "*.cs" under it, in any folder,
// compiled with mcs against the build's engine module and kit assemblies
// into one assembly of the Data folder's "Managed": "Assembly-CSharp.dll",
// or the one assembly the sources' MonoScripts name in "m_AssemblyName" (a
// MonoScript naming the engine module or a kit assembly names a prebuilt
// one). The engine module and each kit assembly, with its symbols, go into
// Managed beside it when Managed lacks them or holds others; a folder without
// scripts whose MonoScripts name a kit gets them too, so its kit objects can
// be laid out by their classes.
//
// mcs writes into a scratch folder of its own, so a failed compile leaves the
// Data folder as it was; the files then put into Managed are put back as
// they were when the rest of the build fails.

#include <string>
#include <vector>

class ScriptAssemblyBuild
{
public:
    ScriptAssemblyBuild(const std::string& sourceFolder, const std::string& outputFolder);
    /// Removes the scratch folder.
    ~ScriptAssemblyBuild();
    ScriptAssemblyBuild(const ScriptAssemblyBuild&) = delete;
    ScriptAssemblyBuild& operator=(const ScriptAssemblyBuild&) = delete;

    /// True when there is nothing to compile or the scripts compiled; false,
    /// with mcs's errors reported, when they did not.
    bool Compile();
    /// Puts what Compile made into Managed. False, reported (and every file
    /// put back), when a file cannot be written.
    bool Install();
    /// Puts back the files of Managed that Install replaced or added.
    void Restore();

    /// The assembly compiled; empty when the folder has no scripts.
    const std::string& GetAssemblyName() const { return m_AssemblyName; }

private:
    struct ReplacedFile
    {
        std::string path;
        bool existed;
        std::string bytes;
    };

    bool ChooseAssemblyName(const std::vector<std::string>& named);
    /// The engine module and the kits, when the folder needs them and one is missing.
    bool CheckPrebuiltModules() const;
    /// The file as it is in Managed now, before it is replaced.
    bool InstallFile(const std::string& from, const std::string& name);

    std::string m_SourceFolder;
    std::string m_ManagedFolder;
    std::string m_ScratchFolder;
    std::string m_AssemblyName;
    std::vector<std::string> m_Sources;
    /// The engine module and the kits go into Managed.
    bool m_InstallsPrebuilt = false;
    std::vector<ReplacedFile> m_Replaced;
    /// Folders Install made, the deepest first.
    std::vector<std::string> m_MadeFolders;
};
