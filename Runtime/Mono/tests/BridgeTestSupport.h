#pragma once
// What the tests of wrappers, invocations and scripts share: the bridge's
// test scripts (BridgeScripts.dll, built with the tests) loaded by a
// scripting manager, their classes by name, and a record of every log entry
// with the object it names.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"

#include <string>
#include <vector>

class MonoManager;

constexpr const char* kBridgeScriptsAssembly = "BridgeScripts.dll";
constexpr const char* kBridgeScriptsNamespace = "BridgeTests";

/// Copies the test scripts into the managed folder and makes a scripting
/// manager over the engine module and them. Destroy with DestroyBridgeTestManager.
MonoManager* CreateBridgeTestManager();
void DestroyBridgeTestManager(MonoManager*& manager);

/// A class of the test scripts; fails the test when it is missing.
MonoClass* BridgeClass(const char* name);
/// A method of a test-script class by name (any parameter count).
MonoMethod* BridgeMethod(const char* className, const char* methodName);
/// The managed System.Type of a class.
MonoReflectionType* TypeOf(MonoClass* klass);

/// A static method of a test-script class called with the arguments; a thrown
/// exception fails the test.
MonoObject* CallBridgeStatic(const char* className, const char* methodName, std::vector<void*> arguments);
bool UnboxBool(MonoObject* boxed);
std::string ToStdString(MonoObject* managedString);

/// Every entry of the log while it lives; the console stays quiet.
class LogRecorder
{
public:
    struct Entry
    {
        std::string text;
        std::string file;
        int line;
        int mode;
        int instanceID;
        int identifier;
    };

    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    const std::vector<Entry>& Entries() const;
    /// Entries whose text contains the fragment.
    std::vector<Entry> Matching(const std::string& fragment) const;
    int Count(const std::string& fragment) const { return static_cast<int>(Matching(fragment).size()); }
    /// Everything printed on the console, joined.
    std::string Printed() const;
    void Clear();
};
