/*
 * Gives tests the prebuilt bridge scripts, lookups into them and a record of the log.
 * CreateBridgeTestManager copies the assembly into the managed folder and loads it, after which
 * the helpers find classes and methods by name and report a missing one as a test failure.
 * LogRecorder holds no entries itself: its constructor installs two hooks that append to globals
 * shared by all recorders, under one mutex because other threads may log too. Its destructor takes
 * the hooks out again, so recorders must not overlap.
 */
#include "Runtime/Mono/tests/BridgeTestSupport.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Object.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

namespace
{
std::mutex g_LogMutex;
std::vector<LogRecorder::Entry> g_Entries;
std::string g_Printed;

void RecordEntry(const char* text, int, const char* file, int line, int mode, int instanceID, int identifier)
{
    // Null text or file is stored as an empty string below, since a std::string must not be built
    // from a null pointer.
    std::lock_guard<std::mutex> lock(g_LogMutex);
    g_Entries.push_back({text ? text : "", file ? file : "", line, mode, instanceID, identifier});
}

int RecordPrint(int, const char* format, va_list args)
{
    // Formats before taking the lock, which is then held only for the append.
    std::string text = VFormatString(format, args);
    std::lock_guard<std::mutex> lock(g_LogMutex);
    g_Printed += text;
    return 0;
}

MonoImage* BridgeImage()
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
        return nullptr;
    // Starts at the first script assembly; the position in the name list is also the index
    // GetScriptImage takes.
    for (int index = MonoManager::kFirstScriptAssembly; index < static_cast<int>(manager->GetAssemblyNames().size());
         ++index)
    {
        if (manager->GetAssemblyNames()[static_cast<size_t>(index)] == kBridgeScriptsAssembly)
            return manager->GetScriptImage(index);
    }
    return nullptr;
}
} // namespace

MonoManager* CreateBridgeTestManager()
{
    namespace fs = std::filesystem;
    std::error_code error;
    // The .mdb file holds Mono's debug symbols for the assembly. Both files have to be in place
    // before the manager is made, since it loads them from that folder.
    for (const char* suffix : {"", ".mdb"})
    {
        const std::string file = std::string(kBridgeScriptsAssembly) + suffix;
        fs::copy_file(fs::path(VELTO_BRIDGE_SCRIPTS_DIR) / file, fs::path(GetScriptingTestManagedFolder()) / file,
                      fs::copy_options::overwrite_existing, error);
        EXPECT_FALSE(error) << "copying " << file << ": " << error.message();
    }
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({kBridgeScriptsAssembly}));
    EXPECT_NE(BridgeImage(), nullptr) << "the test scripts did not load";
    return manager;
}

// Takes the pointer by reference so that the caller's own copy is null afterwards.
void DestroyBridgeTestManager(MonoManager*& manager)
{
    DestroyObjectAndFree(manager);
    manager = nullptr;
}

MonoClass* BridgeClass(const char* name)
{
    MonoClass* klass = FindTestClass(kBridgeScriptsNamespace, name);
    EXPECT_NE(klass, nullptr) << "no test class " << name;
    return klass;
}

MonoMethod* BridgeMethod(const char* className, const char* methodName)
{
    MonoClass* klass = BridgeClass(className);
    // The -1 accepts any parameter count, so for an overloaded name the first method Mono meets is
    // returned.
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
    EXPECT_NE(method, nullptr) << "no method " << className << "." << methodName;
    return method;
}

MonoReflectionType* TypeOf(MonoClass* klass)
{
    return mono_type_get_object(mono_domain_get(), mono_class_get_type(klass));
}

MonoObject* CallBridgeStatic(const char* className, const char* methodName, std::vector<void*> arguments)
{
    return InvokeStaticTestMethod(BridgeClass(className), methodName, arguments.data());
}

bool UnboxBool(MonoObject* boxed)
{
    EXPECT_NE(boxed, nullptr);
    return boxed != nullptr && *static_cast<MonoBoolean*>(mono_object_unbox(boxed)) != 0;
}

std::string ToStdString(MonoObject* managedString)
{
    if (managedString == nullptr)
        return "(null)";
    // Mono allocates this buffer for the caller; it is copied into the result first and then goes
    // back through mono_free.
    char* text = mono_string_to_utf8(reinterpret_cast<MonoString*>(managedString));
    std::string result = text;
    mono_free(text);
    return result;
}

LogRecorder::LogRecorder()
{
    // Entries outlive the recorder that took them, so they are cleared before the hooks go in.
    Clear();
    SetLogEntryCallback(RecordEntry);
    SetPrintHook(RecordPrint);
}

LogRecorder::~LogRecorder()
{
    SetLogEntryCallback(nullptr);
    SetPrintHook(nullptr);
}

const std::vector<LogRecorder::Entry>& LogRecorder::Entries() const
{
    return g_Entries;
}

std::vector<LogRecorder::Entry> LogRecorder::Matching(const std::string& fragment) const
{
    // Copies the matches under the lock, so the caller can walk them while logging goes on.
    std::lock_guard<std::mutex> lock(g_LogMutex);
    std::vector<Entry> found;
    for (const Entry& entry : g_Entries)
    {
        if (entry.text.find(fragment) != std::string::npos)
            found.push_back(entry);
    }
    return found;
}

std::string LogRecorder::Printed() const
{
    std::lock_guard<std::mutex> lock(g_LogMutex);
    return g_Printed;
}

void LogRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(g_LogMutex);
    g_Entries.clear();
    g_Printed.clear();
}
