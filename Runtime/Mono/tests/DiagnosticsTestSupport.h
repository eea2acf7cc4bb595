#pragma once
// The scripting tests of layers, system information and the diagnostics
// classes: the probe scripts (DiagnosticsScripts/DiagnosticsProbes.cs)
// compiled and loaded once per program, calls into them, and the texture
// classes the cursor takes.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/objects/model/NamedObject.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class MonoManager;

void RegisterDiagnosticsTestClasses();

class DiagnosticsScriptTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    /// A static method of a probe class of namespace VeltoTests; a script
    /// exception fails the test.
    static MonoObject* Call(const char* probe, const char* method, std::vector<void*> arguments = {});
    /// A static method of an engine-module class, private ones included.
    static MonoObject* CallEngine(const char* nameSpace, const char* className, const char* method,
                                  std::vector<void*> arguments);

    static MonoManager* s_Manager;
};

// Managed values to engine ones and back.
std::string ToString(MonoObject* string);
/// A null string element reads as "(null)".
std::vector<std::string> ToStrings(MonoObject* array);
std::vector<int> ToInts(MonoObject* array);
std::vector<unsigned> ToUInts(MonoObject* array);
std::vector<bool> ToBools(MonoObject* array);
/// A null entry becomes a null element.
MonoArray* MakeStringArray(const std::vector<const char*>& strings);
MonoArray* MakeIntArray(const std::vector<int>& values);
