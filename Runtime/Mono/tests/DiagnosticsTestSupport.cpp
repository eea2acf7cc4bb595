/*
 * Runs static C# methods for the diagnostics tests and converts values between managed and engine
 * form. The suite setup compiles the probe script, then creates the manager that the calls depend
 * on; the teardown destroys it. Call forwards to CallEngine, which finds the class, invokes the
 * method and turns a script exception into a test failure. Its raw MonoObject result goes to the
 * To... converters, while the Make... functions build managed arrays that can serve as arguments.
 */
#include "Runtime/Mono/tests/DiagnosticsTestSupport.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/objects/model/RegisterAllClasses.h"

#include <algorithm>
#include <iterator>

MonoManager* DiagnosticsScriptTest::s_Manager = nullptr;

void RegisterDiagnosticsTestClasses()
{
    AddModuleNativeClass(ClassID(Texture), &RegisterClass_Texture, &Texture::RegisterClassInfo);
    AddModuleNativeClass(ClassID(Texture2D), &RegisterClass_Texture2D, &Texture2D::RegisterClassInfo);
}

void DiagnosticsScriptTest::SetUpTestSuite()
{
    // The flag outlives the suite, so a second suite in the same process reuses the built assembly
    // and creates only a new manager. A failed ASSERT returns before the flag is set: s_Manager
    // stays null and the next suite tries the compilation again.
    static bool compiled = false;
    if (!compiled)
    {
        std::string source;
        ASSERT_TRUE(ReadFileToString(VELTO_DIAGNOSTICS_PROBES_SOURCE, source));
        ASSERT_TRUE(CompileTestAssembly("DiagnosticsProbes.dll", {{"DiagnosticsProbes.cs", source}}));
        compiled = true;
    }
    s_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"DiagnosticsProbes.dll"}));
}

void DiagnosticsScriptTest::TearDownTestSuite()
{
    DestroyObjectAndFree(s_Manager);
    // Cleared so that no later suite sees a pointer to the destroyed manager.
    s_Manager = nullptr;
}

MonoObject* DiagnosticsScriptTest::Call(const char* probe, const char* method, std::vector<void*> arguments)
{
    return CallEngine("VeltoTests", probe, method, arguments);
}

MonoObject* DiagnosticsScriptTest::CallEngine(const char* nameSpace, const char* className, const char* method,
                                              std::vector<void*> arguments)
{
    // On the stack the collector sees the managed arguments and keeps them in place.
    void* onStack[8] = {};
    EXPECT_LE(arguments.size(), std::size(onStack));
    // EXPECT_LE doesn't stop the function, so the copy is clamped as well: nine arguments fail the
    // test, but only the first eight are copied. Unused slots stay null.
    std::copy_n(arguments.begin(), std::min(arguments.size(), std::size(onStack)), onStack);
    MonoClass* klass = FindTestClass(nameSpace, className);
    EXPECT_NE(klass, nullptr) << nameSpace << "." << className;
    if (klass == nullptr)
        return nullptr;
    MonoObject* exception = nullptr;
    MonoObject* result = InvokeStaticTestMethod(klass, method, onStack, &exception);
    EXPECT_EQ(exception, nullptr) << className << "." << method << " raised "
                                  << (exception ? mono_class_get_name(mono_object_get_class(exception)) : "");
    return result;
}

std::string ToString(MonoObject* string)
{
    return ScriptingStringToStdString(reinterpret_cast<MonoString*>(string));
}

std::vector<std::string> ToStrings(MonoObject* array)
{
    std::vector<std::string> values;
    MonoArray* strings = reinterpret_cast<MonoArray*>(array);
    // The null test comes first, so a null array gives an empty vector and its size is never read.
    for (std::uintptr_t i = 0; array != nullptr && i < GetScriptingArraySize(strings); ++i)
    {
        MonoObject* element = GetScriptingArrayObjectElement(strings, i);
        values.push_back(element != nullptr ? ToString(element) : "(null)");
    }
    return values;
}

namespace
{
// Managed must have the element width of the managed array, since it sets the stride of the reads;
// Result is only what each value is cast to afterwards.
template <class Managed, class Result>
std::vector<Result> ToValues(MonoObject* array)
{
    std::vector<Result> values;
    MonoArray* elements = reinterpret_cast<MonoArray*>(array);
    for (std::uintptr_t i = 0; array != nullptr && i < GetScriptingArraySize(elements); ++i)
        values.push_back(static_cast<Result>(GetScriptingArrayElement<Managed>(elements, i)));
    return values;
}
} // namespace

std::vector<int> ToInts(MonoObject* array)
{
    return ToValues<int32_t, int>(array);
}

std::vector<unsigned> ToUInts(MonoObject* array)
{
    return ToValues<uint32_t, unsigned>(array);
}

std::vector<bool> ToBools(MonoObject* array)
{
    // A managed bool array holds one-byte MonoBoolean elements, and the cast makes every nonzero
    // byte true.
    return ToValues<MonoBoolean, bool>(array);
}

MonoArray* MakeStringArray(const std::vector<const char*>& strings)
{
    MonoArray* array = CreateScriptingArray(mono_get_string_class(), strings.size());
    for (size_t i = 0; i < strings.size(); ++i)
    {
        // New managed arrays start out filled with null, so skipping a null entry is enough: {"a",
        // nullptr} gives "a" and null.
        if (strings[i] != nullptr)
            SetScriptingArrayElementObject(array, i, reinterpret_cast<MonoObject*>(CreateScriptingString(strings[i])));
    }
    return array;
}

MonoArray* MakeIntArray(const std::vector<int>& values)
{
    MonoArray* array = CreateScriptingArray(mono_get_int32_class(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        GetScriptingArrayElement<int32_t>(array, i) = values[i];
    return array;
}
