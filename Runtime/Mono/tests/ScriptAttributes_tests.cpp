// The engine module's reflection helpers over script classes: required
// components, single inclusion and editor scripts read from attributes up
// the class chain, and methods called by name with or without an argument.
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/tests/ObjectsTestSupport.h"

#include <string>
#include <vector>

class ScriptAttributes : public ScriptObjectsTest
{
protected:
    static MonoObject* Helper(const char* className, const char* method, std::vector<void*> arguments)
    {
        MonoClass* klass = GetMonoManager().GetEngineClass(className, false);
        EXPECT_NE(klass, nullptr) << className;
        MonoObject* exception = nullptr;
        MonoObject* result = InvokeStaticTestMethod(klass, method, arguments.data(), &exception);
        EXPECT_EQ(exception, nullptr) << method;
        return result;
    }

    static std::string TypeName(MonoReflectionType* type)
    {
        return type != nullptr ? GetScriptingClassName(GetClassOfRuntimeType(type)) : "null";
    }

    /// The types of GetRequiredComponents joined with ",", or "none" for null.
    static std::string Required(const char* scriptClass)
    {
        auto* types = reinterpret_cast<MonoArray*>(
            Helper("AttributeHelperEngine", "GetRequiredComponents", {ScriptType(scriptClass)}));
        if (types == nullptr)
            return "none";
        std::string text;
        for (uintptr_t i = 0; i < mono_array_length(types); ++i)
            text += (text.empty() ? "" : ",") + TypeName(mono_array_get(types, MonoReflectionType*, i));
        return text;
    }
};

TEST_F(ScriptAttributes, RequiredComponentsAreCollectedUpTheClassChain)
{
    struct Case
    {
        const char* scriptClass;
        const char* expected;
    };
    const Case cases[] = {
        // One attribute directly below MonoBehaviour: all three slots, nulls included.
        {"NeedsOne", "Transform,null,null"},
        {"NeedsThree", "Transform,Camera,Behaviour"},
        {"NeedsBase", "Transform,Camera,null"},
        // Further down, only the named types, own ones first, duplicates kept.
        {"NeedsDerived", "Camera,Transform,Camera"},
        // A class without its own attribute answers as its base would.
        {"NeedsInherited", "Transform,Camera,null"},
        {"NeedsNothing", "none"},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(Required(testCase.scriptClass), testCase.expected) << testCase.scriptClass;

    // Two attributes on one class give the non-null types of both, in the
    // order reflection lists the attributes.
    const std::string two = Required("NeedsTwoAttributes");
    EXPECT_TRUE(two == "Transform,Camera" || two == "Camera,Transform") << two;
}

TEST_F(ScriptAttributes, SingleInclusionIsAnsweredByTheTopmostMarkedClass)
{
    struct Case
    {
        const char* scriptClass;
        const char* expected;
    };
    const Case cases[] = {
        {"Single", "Single"}, {"SingleDerived", "Single"}, {"SingleAgain", "Single"}, {"NeedsNothing", "null"}};
    for (const Case& testCase : cases)
    {
        auto* type = reinterpret_cast<MonoReflectionType*>(Helper(
            "AttributeHelperEngine", "GetParentTypeDisallowingMultipleInclusion", {ScriptType(testCase.scriptClass)}));
        EXPECT_EQ(TypeName(type), testCase.expected) << testCase.scriptClass;
    }
}

TEST_F(ScriptAttributes, EditorScriptsAreMarkedOnTheClassOrABase)
{
    struct Case
    {
        const char* scriptClass;
        bool expected;
    };
    const Case cases[] = {{"EditorBase", true}, {"EditorDerived", true}, {"NeedsNothing", false}};
    for (const Case& testCase : cases)
    {
        EXPECT_EQ(UnboxBool(Helper("AttributeHelperEngine", "CheckIsEditorScript", {ScriptType(testCase.scriptClass)})),
                  testCase.expected)
            << testCase.scriptClass;
    }
}

TEST_F(ScriptAttributes, MethodsAreCalledByNameWithOrWithoutTheArgument)
{
    MonoClass* invoked = ScriptClass("Invoked");
    MonoObject* target = mono_object_new(mono_domain_get(), invoked);
    mono_runtime_object_init(target);
    EXPECT_EQ(ToStdString(Helper("SetupCoroutine", "InvokeMember", {target, Text("Hit"), nullptr})), "none");
    EXPECT_EQ(ToStdString(Helper("SetupCoroutine", "InvokeMember", {target, Text("Hit"), Text("5")})), "one:5");
    EXPECT_EQ(ToStdString(Helper("SetupCoroutine", "InvokeStatic", {ScriptType("Invoked"), Text("Shared"), nullptr})),
              "static none");
    EXPECT_EQ(
        ToStdString(Helper("SetupCoroutine", "InvokeStatic", {ScriptType("Invoked"), Text("Shared"), Text("x")})),
        "static x");
}
