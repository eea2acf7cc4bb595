#pragma once
// Makes the player's Data folder from the source files kept in the repo. Each
// source (DataSource.h) lists the objects of one serialized file by class
// name; the builder makes every object through the class registry, sets its
// fields through the class's own type tree and transfer function, and writes
// the files through the persistent manager, so the files are laid out by the
// same transfer functions the player reads them with.
//
// The engine must be up (DataBuilderEngine.h) with a persistent manager. A
// run leaves no objects and no file mappings behind, so runs may follow each
// other in one process.

#include <string>
#include <vector>

class DataBuilder
{
public:
    /// One file written.
    struct WrittenFile
    {
        std::string fileName;
        size_t objectCount;
    };

    /// Compiles the "*.cs" under sourceFolder into outputFolder's Managed
    /// (ScriptAssemblyBuild.h), then builds every "*.json" of sourceFolder
    /// into outputFolder (made when missing). Every fault is reported through
    /// the log with the source file, line and object; then nothing is written
    /// and the result is false. Other files in outputFolder stay. written (may
    /// be null) receives the files.
    static bool BuildDataFolder(const std::string& sourceFolder, const std::string& outputFolder,
                                std::vector<WrittenFile>* written = nullptr);
};
