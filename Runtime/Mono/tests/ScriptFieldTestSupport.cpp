/*
 * Compiles the field test scripts into an assembly, loads it into a manager shared by the suite,
 * and gives the tests short ways to create script instances, call their static methods and move
 * their fields through a byte buffer. WriteFields and ReadFields run the same TransferScriptFields
 * with a write or a read transfer and no script cache, so bytes from one can be fed to the other.
 * Instances travel between these helpers as raw pointers, and a test keeps them alive through the
 * handle NewScript returns.
 */
#include "Runtime/Mono/tests/ScriptFieldTestSupport.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/serialization/ScriptFieldTransfer.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/objects/serialize/BinaryReadTransfer.h"
#include "Runtime/objects/serialize/BinaryWriteTransfer.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TypeTree.h"

#include <fstream>
#include <sstream>

MonoManager* ScriptFieldTest::s_Manager = nullptr;

void ScriptFieldTest::SetUpTestSuite()
{
    std::ifstream file(VELTO_FIELD_SCRIPTS_SOURCE);
    std::stringstream text;
    text << file.rdbuf();
    std::string output;
    // A failed compile leaves this function at once with the compiler's output in the message. The
    // manager then stays null and SetUp fails each test.
    ASSERT_TRUE(CompileTestAssembly("FieldScripts.dll", {{"FieldScripts.cs", text.str()}}, {}, &output)) << output;
    s_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"FieldScripts.dll"}));
    ASSERT_NE(s_Manager, nullptr);
}

void ScriptFieldTest::TearDownTestSuite()
{
    if (s_Manager != nullptr)
        DestroyObjectAndFree(s_Manager);
    // The pointer belongs to the base fixture and is shared by the suites derived from it. Cleared
    // here, it cannot pass SetUp's check with a freed manager if the next suite fails to load.
    s_Manager = nullptr;
}

MonoClass* ScriptFieldTest::Class(const char* name)
{
    return FindTestClass("FieldTests", name);
}

ScriptingObjectHandle ScriptFieldTest::NewScript(const char* className)
{
    MonoObject* instance = NewScriptingObject(Class(className));
    if (instance != nullptr)
        InvokeDefaultConstructorLogged(instance);
    return ScriptingObjectHandle(instance);
}

MonoObject* ScriptFieldTest::Call(const char* className, const char* method, void** arguments)
{
    MonoObject* exception = nullptr;
    MonoObject* result = InvokeStaticTestMethod(Class(className), method, arguments, &exception);
    if (exception != nullptr)
    {
        MonoObject* nested = nullptr;
        // ToString is script code and may throw as well; nested catches that second exception.
        MonoString* text = mono_object_to_string(exception, &nested);
        ADD_FAILURE() << className << "." << method << " threw " << ScriptingStringToStdString(text);
    }
    return result;
}

std::string ScriptFieldTest::CallText(const char* className, const char* method, void** arguments)
{
    return ScriptingStringToStdString(reinterpret_cast<MonoString*>(Call(className, method, arguments)));
}

dynamic_array<UInt8> ScriptFieldTest::WriteFields(MonoObject* instance, TransferInstructionFlags flags)
{
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(flags);
    transfer.GetCachedWriter().InitWrite(sink);
    TransferScriptFields(transfer, instance, GetScriptingObjectClass(instance), nullptr);
    // A failed write is recorded as a test failure, but the buffer is still returned.
    EXPECT_TRUE(transfer.GetCachedWriter().CompleteWriting());
    return buffer;
}

bool ScriptFieldTest::ReadFields(MonoObject* instance, dynamic_array<UInt8>& buffer, TransferInstructionFlags flags)
{
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer(flags);
    CachedReader& reader = transfer.GetCachedReader();
    reader.InitRead(source, 0, buffer.size());
    TransferScriptFields(transfer, instance, GetScriptingObjectClass(instance), nullptr);
    // Both conditions count: a read that stops at byte 20 of 24 stays in bounds and still returns
    // false, since End differs from the buffer's size.
    const bool inBounds = !reader.IsOutOfBounds();
    return reader.End() == buffer.size() && inBounds;
}

void ScriptFieldTest::FieldsTypeTree(MonoClass* klass, TypeTree& tree)
{
    GenerateScriptFieldsTypeTree(nullptr, klass, nullptr, tree);
}

void ScriptFieldTest::Collect()
{
    mono_gc_collect(mono_gc_max_generation());
}
