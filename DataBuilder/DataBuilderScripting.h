#pragma once
// The scripting runtime for a build whose sources hold script assets or
// script components. Those objects are laid out by their managed classes, so
// the builder needs the classes: the runtime runs over the output folder's
// "Managed" folder, and a scripting manager names the assemblies to load (the
// one already running, else one the builder makes with the assembly names of
// the sources' MonoManager). Builds without script objects never start the
// runtime.

#include <string>
#include <vector>

class MonoManager;

class DataBuilderScripting
{
public:
    DataBuilderScripting() = default;
    /// Destroys the manager it made (the script objects bound through it
    /// must be gone) and gives back the current directory.
    ~DataBuilderScripting();
    DataBuilderScripting(const DataBuilderScripting&) = delete;
    DataBuilderScripting& operator=(const DataBuilderScripting&) = delete;

    /// Starts the runtime over outputFolder/Managed unless it runs, makes
    /// outputFolder the current directory (assembly names are relative to
    /// it) and makes sure a scripting manager with loaded assemblies exists:
    /// without one, a manager is made that loads assemblyNames (null: the
    /// sources name none). Before any script object is made, since loading
    /// assemblies wants none to exist. False, reported, when any of it fails.
    bool Begin(const std::string& outputFolder, const std::vector<std::string>* assemblyNames);

private:
    bool m_ChangedDirectory = false;
    std::string m_PreviousDirectory;
    MonoManager* m_OwnedManager = nullptr;
};

/// Internal calls beyond the bindings' own that the script objects' classes
/// reach while they are laid out (the GUI skin's styles); the program sets
/// them before it builds, the libraries that hold them being its own choice.
void SetDataBuilderExtraBindings(void (*initialize)());

/// The runtime's end for a program that built data (nothing when it did not run).
void StopDataBuilderScripting();

/// Whether the runtime's start and the loading of the assemblies print what
/// they do (the search paths, the runtime version, each assembly); off by
/// default, so that a build prints what it wrote and what was wrong.
void SetDataBuilderRuntimeMessagesShown(bool shown);
