#pragma once
// Test assemblies compiled while the test runs: C# source written by the
// test, compiled with mcs (debug symbols on, so traces have files and lines)
// into the scratch "Data/Managed" folder, against VeltoEngine.dll.

#include <string>
#include <vector>

struct TestAssemblySource
{
    /// The file the source is written to, relative to the scratch sources folder.
    std::string fileName;
    std::string text;
};

/// Compiles the sources into Managed/<assemblyFileName>. False with the
/// compiler's output (also given to the failing test) when it fails.
/// references are further assemblies of the Managed folder.
bool CompileTestAssembly(const std::string& assemblyFileName, const std::vector<TestAssemblySource>& sources,
                         const std::vector<std::string>& references = {}, std::string* compilerOutput = nullptr);

/// The absolute path of a test source file (as the symbols name it).
std::string GetTestSourcePath(const std::string& assemblyFileName, const std::string& fileName);
