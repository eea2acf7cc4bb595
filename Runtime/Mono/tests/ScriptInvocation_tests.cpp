// Engine-to-script calls: arguments, invocation records, the checks before a
// call, script exceptions caught and logged, the method registry and the
// static calls by name.
#include "Runtime/Mono/invocation/MethodRegistry.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/invocation/ScriptingMethodThunk.h"
#include "Runtime/Mono/invocation/ScriptingStaticCalls.h"
#include "Runtime/Mono/runtime/ScriptingThreadAttach.h"
#include "Runtime/Mono/tests/BridgeTestSupport.h"
#include "Runtime/core/utilities/LogReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <thread>

namespace
{
// Fixture for calls from the engine into test scripts. One Mono manager serves the whole suite, so
// script objects, registry records and thunks made by one test are still there for the next, while
// m_Log belongs to the fixture object, which gtest builds anew for each test. Invocations follow
// one path throughout: take a record through Method(), set a target unless the method is static,
// add the arguments, then call Invoke() or InvokeChecked() and read the result, the kept exception
// and the log.
class ScriptInvocation : public ::testing::Test
{
public:
    static void SetUpTestSuite() { s_Manager = CreateBridgeTestManager(); }
    static void TearDownTestSuite() { DestroyBridgeTestManager(s_Manager); }

protected:
    /// A new object of a test class with its constructor run, kept in a handle.
    static ScriptingObjectHandle NewObject(const char* className)
    {
        // mono_object_new only allocates zeroed memory. The constructor has to be run separately,
        // and mono_runtime_object_init runs the one without parameters, so a test class used here
        // needs such a constructor.
        MonoObject* object = mono_object_new(mono_domain_get(), BridgeClass(className));
        mono_runtime_object_init(object);
        return ScriptingObjectHandle(object);
    }
    // Goes through the global registry, so the same class and method name give the same record in
    // different tests. What a call stores in that record, such as its thunk, therefore outlasts
    // the test that made the call.
    static ScriptingMethod* Method(const char* className, const char* methodName)
    {
        return GetScriptingMethodRegistry().GetMethodRecord(BridgeMethod(className, methodName));
    }

    static MonoManager* s_Manager;
    LogRecorder m_Log;
};
MonoManager* ScriptInvocation::s_Manager = nullptr;

// Counts what the registry asks of the factory, and checks every record it
// made is released once.
class CountingFactory : public IScriptingMethodFactory
{
public:
    ScriptingMethod* FindMethod(MonoClass* klass, const char* name, int filter) override
    {
        // Counted before the search, so a lookup that finds nothing counts too; the registry test
        // measures remembered misses by this number. Null answers stay out of the created set
        // because there is nothing to release for them.
        ++findCalls;
        ScriptingMethod* record = m_Real.FindMethod(klass, name, filter);
        if (record != nullptr)
            created.insert(record);
        return record;
    }
    // Records made straight from a runtime method join the same set as those found by name,
    // without raising findCalls. The registry has to give back both kinds.
    ScriptingMethod* CreateMethod(MonoMethod* method) override
    {
        ScriptingMethod* record = m_Real.CreateMethod(method);
        if (record != nullptr)
            created.insert(record);
        return record;
    }
    void ReleaseMethod(ScriptingMethod* method) override
    {
        // The insert reports false for a pointer already in the set. Comparing the two sets at the
        // end could not show a double release, since a set holds a pointer once. The pointer
        // serves as a plain key, so the check relies on no address being handed out again after
        // its release.
        EXPECT_TRUE(released.insert(method).second) << "a record was released twice";
        m_Real.ReleaseMethod(method);
    }

    int findCalls = 0;
    std::set<ScriptingMethod*> created;
    std::set<ScriptingMethod*> released;

private:
    ScriptingMethodFactory_Mono m_Real;
};

// The boxed result as text, without the class library's formatting.
std::string DescribeResult(MonoObject* result)
{
    if (result == nullptr)
        return "(null)";
    // The class decides how the unboxed bytes are read: mono_object_unbox returns a bare pointer
    // to the value and knows nothing of its type. A test method returning another primitive needs
    // its own branch here, because whatever falls through is converted as a string object.
    MonoClass* klass = mono_object_get_class(result);
    if (klass == mono_get_int32_class())
        return std::to_string(*static_cast<int*>(mono_object_unbox(result)));
    if (klass == mono_get_single_class())
        return std::to_string(*static_cast<float*>(mono_object_unbox(result)));
    if (klass == mono_get_boolean_class())
        return *static_cast<MonoBoolean*>(mono_object_unbox(result)) ? "true" : "false";
    return ToStdString(result);
}

TEST_F(ScriptInvocation, TypedArgumentsReachTheScriptAndTheResultComesBackBoxed)
{
    ScriptingObjectHandle target = NewObject("Target");
    struct Case
    {
        const char* method;
        // A plain function pointer, so the lambdas in the table cannot capture; they work on the
        // arguments object they are given.
        void (*fill)(ScriptingArguments&);
        std::string expected;
    };
    // Half of 3.0 is compared through std::to_string, which DescribeResult uses as well, so both
    // sides have the same six decimals. Sum10 adds 1 to 10, giving 55, and fills the argument
    // block to its limit of ten.
    const Case cases[] = {
        {"Add", [](ScriptingArguments& a) { a.AddInt(2); a.AddInt(3); }, "5"},
        {"Half", [](ScriptingArguments& a) { a.AddFloat(3.0f); }, std::to_string(1.5f)},
        {"Not", [](ScriptingArguments& a) { a.AddBoolean(true); }, "false"},
        {"Concat", [](ScriptingArguments& a) { a.AddInt(7); a.AddString("seven"); }, "7:seven"},
        {"Sum10", [](ScriptingArguments& a) { for (int i = 1; i <= 10; ++i) a.AddInt(i); }, "55"},
    };
    for (const Case& testCase : cases)
    {
        // A new invocation per case starts with an empty argument list, so nothing from the
        // previous method is passed along.
        ScriptingInvocation invocation(Method("Target", testCase.method));
        invocation.SetObject(target.Get());
        testCase.fill(invocation.arguments);
        ASSERT_TRUE(invocation.Check()) << testCase.method;
        EXPECT_EQ(DescribeResult(invocation.Invoke()), testCase.expected) << testCase.method;
    }
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(ScriptInvocation, ValueArgumentsPointAtTheirInlineValueAndReferencesAreTheObjects)
{
    ScriptingArguments arguments;
    arguments.AddInt(7);
    arguments.AddString("seven");
    ASSERT_EQ(arguments.GetCount(), 2);
    EXPECT_EQ(arguments.GetKind(0), ScriptingArguments::kInt);
    EXPECT_EQ(arguments.GetKind(1), ScriptingArguments::kString);
    // The layout mono_runtime_invoke expects: for a value type the slot points at the value, for a
    // reference type the slot is the object pointer itself. That is why slot 0 is dereferenced to
    // reach 7 and slot 1 is compared directly with the stored reference.
    void** pointers = arguments.InMonoFormat();
    EXPECT_EQ(*static_cast<int*>(pointers[0]), 7);
    EXPECT_EQ(pointers[1], arguments.GetReference(1));
    EXPECT_EQ(ToStdString(static_cast<MonoObject*>(pointers[1])), "seven");

    arguments.Clear();
    EXPECT_EQ(arguments.GetCount(), 0);
    // Slot 1 held the string before Clear(). Reading null there shows that the reference itself
    // was dropped, not just the count set back, so a cleared block does not keep old objects
    // alive.
    EXPECT_EQ(arguments.GetReference(1), nullptr);
}

TEST_F(ScriptInvocation, ReferenceArgumentsAndTheTargetSurviveCollectionsThatMoveThem)
{
    ScriptingInvocation invocation(Method("Target", "Concat"));
    // The handle returned by NewObject is a temporary that ends with this statement. From here on
    // the invocation alone has to keep the target alive and follow it when it moves.
    invocation.SetObject(NewObject("Target").Get());
    invocation.arguments.AddInt(3);
    invocation.arguments.AddString("moved");
    // The young objects above are copied out of the nursery by these.
    for (int round = 0; round < 4; ++round)
    {
        // The garbage fills the nursery, so that the target and the string are not simply left
        // where they were allocated.
        for (int i = 0; i < 20000; ++i)
            mono_object_new(mono_domain_get(), BridgeClass("Unrelated"));
        // Rounds 0 and 2 collect the nursery, rounds 1 and 3 the oldest generation, so the objects
        // go through both kinds of collection.
        mono_gc_collect(round % 2 == 0 ? 0 : mono_gc_max_generation());
    }
    ASSERT_TRUE(invocation.Check());
    EXPECT_EQ(ToStdString(invocation.Invoke()), "3:moved");

    // The same invocation is used again with another method. The target is not set a second time,
    // so this call also depends on it having survived the collections above.
    invocation.arguments.Clear();
    invocation.method = Method("Target", "Fail");
    invocation.logException = false;
    invocation.arguments.AddString("kept");
    EXPECT_EQ(invocation.Invoke(), nullptr);
    // The exception is fetched from the invocation after this collection and not held in a local
    // before it, so the invocation must be what keeps it alive.
    mono_gc_collect(mono_gc_max_generation());
    ASSERT_NE(invocation.GetException(), nullptr);
    EXPECT_STREQ(mono_class_get_name(mono_object_get_class(invocation.GetException())), "InvalidOperationException");
}

TEST_F(ScriptInvocation, AnEleventhArgumentIsRefusedWithoutWritingPastTheBlock)
{
    ScriptingArguments arguments;
    // Values 0 to 9 fill the ten slots; the eleventh, 10, is dropped. The count stays at the limit
    // and the refusal is logged once.
    for (int i = 0; i < 11; ++i)
        arguments.AddInt(i);
    EXPECT_EQ(arguments.GetCount(), ScriptingArguments::kMaxArguments);
    EXPECT_EQ(m_Log.Count("at most 10 arguments"), 1);
}

TEST_F(ScriptInvocation, ArgumentCountsAdjustDownOnlyAndTooFewArgumentsAreNeverPassed)
{
    ScriptingObjectHandle target = NewObject("Target");
    ScriptingInvocation half(Method("Target", "Half"));
    half.SetObject(target.Get());
    half.arguments.AddFloat(8.0f);
    half.arguments.AddFloat(9.0f);
    // Half takes one parameter and was given two, so the count drops from 2 to 1 and the check
    // then passes.
    half.AdjustArgumentCount();
    EXPECT_EQ(half.arguments.GetCount(), 1);
    EXPECT_TRUE(half.Check());

    ScriptingInvocation add(Method("Target", "Add"));
    add.SetObject(target.Get());
    add.arguments.AddInt(1);
    // Add takes two parameters and has one argument. The adjustment cannot invent the missing one,
    // so the count stays 1 and Check() refuses the call without logging, while a direct Invoke()
    // refuses it and logs.
    add.AdjustArgumentCount();
    EXPECT_EQ(add.arguments.GetCount(), 1);
    EXPECT_FALSE(add.Check());
    EXPECT_TRUE(m_Log.Entries().empty()) << "a type mismatch is silent";
    // Called without the check, the runtime would read a second argument that is not there.
    EXPECT_EQ(add.Invoke(), nullptr);
    EXPECT_EQ(m_Log.Count("takes 2 arguments and 1 were given"), 1);
}

TEST_F(ScriptInvocation, ObjectArgumentsMustBeOfTheParameterClassOrDerivedAndNullPasses)
{
    ScriptingObjectHandle target = NewObject("Target");
    struct Case
    {
        const char* argumentClass;
        bool passes;
        const char* answer;
    };
    const Case cases[] = {
        {nullptr, true, "null"},
        {"Target", true, "target"},
        {"DerivedTarget", true, "target"},
        {"Unrelated", false, nullptr},
    };
    for (const Case& testCase : cases)
    {
        // Left empty in the first case, so Get() hands a null object to the invocation. Null fits
        // the reference parameter, and the script answers "null".
        ScriptingObjectHandle argument;
        if (testCase.argumentClass != nullptr)
            argument = NewObject(testCase.argumentClass);
        ScriptingInvocation invocation(Method("Target", "Describe"));
        invocation.SetObject(target.Get());
        invocation.arguments.AddObject(argument.Get());
        EXPECT_EQ(invocation.Check(), testCase.passes) << (testCase.argumentClass ? testCase.argumentClass : "null");
        if (testCase.passes)
            EXPECT_EQ(ToStdString(invocation.InvokeChecked()), testCase.answer);
        else
            EXPECT_EQ(invocation.InvokeChecked(), nullptr);
    }
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(ScriptInvocation, CheckRefusesAMissingMethodAndAWrongTargetWithoutCalling)
{
    ScriptingObjectHandle target = NewObject("Target");
    struct Case
    {
        const char* method;
        bool withObject;
        std::string message;
    };
    const Case cases[] = {
        {nullptr, true, "Failed to call function because it was null"},
        {"Count", false, "Failed to call instance function Count because the no object was provided"},
        {"Answer", true, "Failed to call static function Answer because an object was provided"},
    };
    for (const Case& testCase : cases)
    {
        // The log is cleared per case because the entry count below must cover this case alone.
        m_Log.Clear();
        ScriptingInvocationNoArgs invocation(testCase.method ? Method("Target", testCase.method) : nullptr);
        invocation.contextInstanceID = 4242;
        if (testCase.withObject)
            invocation.SetObject(target.Get());
        EXPECT_FALSE(invocation.Check());
        EXPECT_EQ(invocation.InvokeChecked(), nullptr);
        std::vector<LogRecorder::Entry> entries = m_Log.Matching(testCase.message);
        // Two entries, since Check() logs the refusal once and InvokeChecked() runs the same check
        // again before giving up.
        ASSERT_EQ(entries.size(), 2u) << testCase.message;
        EXPECT_EQ(LogTypeFromMode(entries[0].mode), kLogTypeError);
        // Without a method record the message is logged with instance ID 0, although the
        // invocation was given 4242. With a record the context object's ID is passed on.
        EXPECT_EQ(entries[0].instanceID, testCase.method ? 4242 : 0);
    }
    // None of them ran: the counter's first call answers 1.
    ScriptingInvocationNoArgs count(Method("Target", "Count"));
    count.SetObject(target.Get());
    EXPECT_EQ(UnboxInt(count.InvokeChecked()), 1);
}

TEST_F(ScriptInvocation, AScriptExceptionIsCaughtKeptAndLoggedAgainstTheContextObject)
{
    ScriptingObjectHandle target = NewObject("Target");
    ScriptingInvocation invocation(Method("Target", "Fail"));
    invocation.SetObject(target.Get());
    invocation.contextInstanceID = 1234;
    invocation.arguments.AddString("bad thing");

    MonoObject* exception = nullptr;
    EXPECT_EQ(invocation.Invoke(&exception), nullptr);
    ASSERT_NE(exception, nullptr);
    // The out parameter and GetException() give the same object: the caller's pointer is a view of
    // what the invocation keeps.
    EXPECT_EQ(exception, invocation.GetException());
    EXPECT_STREQ(mono_class_get_name(mono_object_get_class(exception)), "InvalidOperationException");

    std::vector<LogRecorder::Entry> entries = m_Log.Matching("InvalidOperationException: bad thing");
    ASSERT_EQ(entries.size(), 1u);
    const LogRecorder::Entry& entry = entries[0];
    EXPECT_EQ(entry.mode, kLogModeScriptException);
    EXPECT_EQ(LogTypeFromMode(entry.mode), kLogTypeException);
    EXPECT_EQ(entry.instanceID, 1234);
    // The callback gets the message joined with the stripped trace.
    EXPECT_NE(entry.text.find("\nBridgeTests.Thrower.Throw (System.String message) (at "), std::string::npos)
        << entry.text;
    EXPECT_NE(entry.file.find("InvocationTargets.cs"), std::string::npos) << entry.file;
    EXPECT_GT(entry.line, 0);
    // The console gets the message, then the raw trace, then the place.
    const std::string printed = m_Log.Printed();
    EXPECT_NE(printed.find("InvalidOperationException: bad thing\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("(Filename: " + entry.file + " Line: " + std::to_string(entry.line) + ")"),
              std::string::npos)
        << printed;
}

// The frame's calls go through the method's unmanaged thunk; whatever the
// script throws must reach the log exactly as through the runtime's invoke.
TEST_F(ScriptInvocation, AnExceptionThroughTheDirectCallIsLoggedAsThroughTheInvoke)
{
    struct Case
    {
        const char* method;
        void (*addArguments)(ScriptingArguments& arguments);
        /// What the message shows of the argument: it reached the script.
        const char* expected;
    };
    const Case cases[] = {
        {"FailNow", [](ScriptingArguments&) {}, "no arguments"},
        {"FailWrapped", [](ScriptingArguments&) {}, "outer"},
        {"FailWithCode", [](ScriptingArguments& arguments) { arguments.AddInt(7); }, "code 7"},
        {"FailWithFlag", [](ScriptingArguments& arguments) { arguments.AddBoolean(true); }, "flag True"},
        {"FailWithHalf", [](ScriptingArguments& arguments) { arguments.AddFloat(3.0f); }, "half 1.5"},
        {"FailWithTarget", [](ScriptingArguments& arguments) { arguments.AddObject(nullptr); }, "target True"},
        {"Fail", [](ScriptingArguments& arguments) { arguments.AddString("through a string"); }, "through a string"},
    };
    ScriptingObjectHandle target = NewObject("Target");
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.method);
        ScriptingMethod* direct = Method("Target", testCase.method);
        ASSERT_NE(direct, nullptr);
        // Without this guard a method that had lost its direct path would be run twice through the
        // runtime's invoke, and the comparison would pass while testing nothing.
        ASSERT_TRUE(direct->thunkShape) << "the method is not called directly";
        // A copy on the stack, so the shared registry record keeps its shape and thunk. With the
        // flag off and the pointer null, an invocation using the copy falls back to the runtime's
        // invoke for the same method.
        ScriptingMethod invoked = *direct;
        invoked.thunkShape = false;
        invoked.directThunk = nullptr;

        std::vector<LogRecorder::Entry> logged[2];
        std::string printed[2];
        std::string thrownClass[2];
        // Index 0 is the direct call and index 1 the runtime's invoke, in this array and in the
        // three result arrays above.
        ScriptingMethod* records[2] = {direct, &invoked};
        for (int path = 0; path < 2; ++path)
        {
            m_Log.Clear();
            ScriptingInvocation invocation(records[path]);
            invocation.SetObject(target.Get());
            invocation.contextInstanceID = 5150;
            testCase.addArguments(invocation.arguments);
            MonoObject* exception = nullptr;
            EXPECT_EQ(invocation.Invoke(&exception), nullptr);
            ASSERT_NE(exception, nullptr);
            // The name is copied into a std::string inside the loop, because the invocation and
            // the exception it keeps are gone by the time the two paths are compared.
            thrownClass[path] = mono_class_get_name(mono_object_get_class(exception));
            logged[path] = m_Log.Entries();
            printed[path] = m_Log.Printed();
        }
        EXPECT_EQ(thrownClass[0], thrownClass[1]);
        ASSERT_EQ(logged[0].size(), 1u);
        ASSERT_EQ(logged[1].size(), 1u);
        EXPECT_EQ(logged[0][0].text, logged[1][0].text);
        EXPECT_EQ(logged[0][0].file, logged[1][0].file);
        EXPECT_EQ(logged[0][0].line, logged[1][0].line);
        EXPECT_EQ(logged[0][0].mode, logged[1][0].mode);
        EXPECT_EQ(logged[0][0].instanceID, 5150);
        EXPECT_EQ(logged[1][0].instanceID, 5150);
        EXPECT_EQ(printed[0], printed[1]);
        EXPECT_NE(printed[0].find(testCase.expected), std::string::npos) << printed[0];
    }
}

// Shapes the thunk does not take keep the invoke: a primitive result, a
// static method, more than one parameter, generic code (the runtime would
// stop the process).
TEST_F(ScriptInvocation, OnlyInstanceMethodsOfTheThunkShapesAreCalledDirectly)
{
    // The shape follows the signature, so "Describe", which returns a string object, qualifies,
    // while "Count" with its int result does not. "GenericTarget`1" is the metadata name of a
    // generic class with one type parameter.
    const struct
    {
        const char* className;
        const char* method;
        bool direct;
    } cases[] = {
        {"Target", "FailNow", true},        {"Target", "Fail", true},
        {"Target", "Describe", true},       {"Target", "FailWithTarget", true},
        {"Target", "Count", false},         {"Target", "Half", false},
        {"Target", "Add", false},           {"Target", "Answer", false},
        {"Target", "Echo", false},          {"Target", "Concat", false},
        {"Target", "Generic", false},       {"GenericTarget`1", "Update", false},
    };
    for (const auto& testCase : cases)
    {
        ScriptingMethod* record = Method(testCase.className, testCase.method);
        ASSERT_NE(record, nullptr) << testCase.method;
        EXPECT_EQ(record->thunkShape, testCase.direct) << testCase.method;
        // The flag and the thunk lookup must agree. For a record that fits, this lookup gives it a
        // thunk without any call, and the record stays in the shared registry with it.
        EXPECT_EQ(GetScriptingMethodThunk(*record) != nullptr, testCase.direct) << testCase.method;
    }
}

// Making a thunk compiles a wrapper; a class's methods are found by the
// hundred at load and most are never called, so a record gets its thunk on
// its first call, and every later call uses that one.
TEST_F(ScriptInvocation, AThunkIsMadeOnTheMethodsFirstCallNotWithItsRecord)
{
    // No other case here calls this method.
    ScriptingObjectHandle target = NewObject("DerivedTarget");
    // The null check below holds only while nothing has asked for this record's thunk before.
    // Records outlive a test, so another case that calls this method through Method() would make
    // the result depend on test order.
    ScriptingMethod* record = Method("DerivedTarget", "Kind");
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->thunkShape);
    EXPECT_EQ(record->directThunk, nullptr) << "the thunk was made before any call";
    ScriptingInvocation invocation(record);
    invocation.SetObject(target.Get());
    EXPECT_NE(invocation.Invoke(), nullptr);
    void* made = record->directThunk;
    EXPECT_NE(made, nullptr) << "the call did not go through the thunk";
    EXPECT_EQ(GetScriptingMethodThunk(*record), made);
}

TEST_F(ScriptInvocation, WithLoggingOffTheExceptionIsOnlyKept)
{
    ScriptingObjectHandle target = NewObject("Target");
    ScriptingInvocation invocation(Method("Target", "Fail"));
    invocation.SetObject(target.Get());
    // Has to be set before the call, as the logging happens inside Invoke().
    invocation.logException = false;
    invocation.arguments.AddString("quiet");
    EXPECT_EQ(invocation.Invoke(), nullptr);
    EXPECT_NE(invocation.GetException(), nullptr);
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(ScriptInvocation, APinnedTargetIsNamedDirectlyAndStaysPutAcrossCollections)
{
    ScriptingObjectHandle target = NewObject("Target");
    // A second handle on the same object, this one pinning it, so its address stays fixed and a
    // raw pointer to it remains good. It is declared before the invocation and therefore outlives
    // it.
    ScriptingObjectHandle pinned(target.Get(), ScriptingObjectHandle::kPinned);
    ScriptingInvocationNoArgs invocation(Method("Target", "Count"));
    invocation.SetPinnedObject(pinned.Get());
    ASSERT_TRUE(invocation.Check());
    EXPECT_EQ(UnboxInt(invocation.Invoke()), 1);
    mono_gc_collect(mono_gc_max_generation());
    EXPECT_EQ(invocation.GetObject(), target.Get());
    // The counter goes from 1 to 2, so the call after the collection reached the same object with
    // its state intact.
    EXPECT_EQ(UnboxInt(invocation.Invoke()), 2);
}

TEST_F(ScriptInvocation, TheRecordOfAClassAndNameComesFromTheRegistry)
{
    ScriptingInvocation invocation(BridgeClass("Target"), "Answer");
    ASSERT_NE(invocation.method, nullptr);
    EXPECT_EQ(invocation.method, Method("Target", "Answer"));
    EXPECT_EQ(UnboxInt(invocation.InvokeChecked()), 42);
    // An unknown name leaves the method null and does not fail in the constructor; the refusal
    // comes later, from the check.
    EXPECT_EQ(ScriptingInvocation(BridgeClass("Target"), "NoSuchMethod").method, nullptr);
}

TEST_F(ScriptInvocation, AnExceptionNeverThrownLogsEmptyFileAndLineMinusOne)
{
    // The exception is created natively and never thrown, so the runtime has recorded no stack
    // trace in it. With no frame to read, the place is logged as an empty file and line -1.
    MonoObject* exception = reinterpret_cast<MonoObject*>(
        mono_exception_from_name_msg(mono_get_corlib(), "System", "ArgumentException", "never thrown"));
    LogScriptingException(exception, 7, "Prefix: ");
    std::vector<LogRecorder::Entry> entries = m_Log.Matching("Prefix: ArgumentException: never thrown");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].file, "");
    EXPECT_EQ(entries[0].line, -1);
    EXPECT_EQ(entries[0].instanceID, 7);
}

TEST_F(ScriptInvocation, AFailingExtractionIsReportedWithTheClassItThrew)
{
    ScriptingObjectHandle notAnException = NewObject("Unrelated");
    // The object is not an exception, so the script side that turns it into text throws one of its
    // own. That second exception must be reported and must not escape to the caller. Two entries
    // result: the report first, then the entry for the object passed in.
    LogScriptingException(notAnException.Get(), 0, "");
    EXPECT_EQ(m_Log.Count("Couldn't extract exception string from exception (another exception of class "
                          "'ArgumentException' was thrown while processing the stack trace)"),
              1);
    // The first exception is still logged, with an empty message.
    ASSERT_EQ(m_Log.Entries().size(), 2u);
    EXPECT_EQ(m_Log.Entries()[1].text, "");
    EXPECT_EQ(m_Log.Entries()[1].mode, kLogModeScriptException);
}

// A plain TEST without the fixture, as the parser works on text alone and needs no scripting
// runtime.
TEST(StackTraceFileAndLine, TheFirstFrameOfTheProjectNamesThePlace)
{
    struct Case
    {
        const char* trace;
        const char* file;
        int line;
    };
    const Case cases[] = {
        {"", "", -1},
        {"A:B () (at Assets/Foo.cs:12)\n", "Assets/Foo.cs", 12},
        {"A:B () (at Assets\\Sub\\Foo.cs:7)\n", "Assets/Sub/Foo.cs", 7},
        {"A:B () (at /game/Data/Assets/Foo.cs:3)\nC:D () (at Assets/Other.cs:4)\n", "/game/Data/Assets/Foo.cs", 3},
        {"A:B () (at /usr/lib/mono/X.cs:1)\nC:D () (at /usr/lib/Y.cs:2)\nE:F () (at Assets/A.cs:9)\n", "Assets/A.cs", 9},
        {"A:B () (at /usr/lib/mono/X.cs:1)\nC:D () (at /usr/lib/Y.cs:2)\n", "/usr/lib/mono/X.cs", 1},
        {"A:B () (at nowhere", "", -1},
        {"A:B () (at :5)\n", "", 5},
    };
    for (const Case& testCase : cases)
    {
        // Both outputs start with wrong values, so a case where the parser finds nothing still
        // proves that it writes them.
        std::string file = "stale";
        int line = 99;
        FindFileAndLineInStackTrace(testCase.trace, "/game/Data", file, line);
        EXPECT_EQ(file, testCase.file) << testCase.trace;
        EXPECT_EQ(line, testCase.line) << testCase.trace;
    }
}

TEST_F(ScriptInvocation, TheRegistryRemembersTheFirstAnswerForANameIncludingAMiss)
{
    CountingFactory factory;
    {
        // The registry lives in an inner block so that its destructor has released the records
        // before the two sets are compared. It must also go before the factory it refers to.
        MethodRegistry registry(factory);
        MonoClass* target = BridgeClass("Target");

        EXPECT_EQ(registry.FindMethod(target, "Missing", kScriptingMethodAny), nullptr);
        const int afterMiss = factory.findCalls;
        EXPECT_GT(afterMiss, 1) << "the base classes are searched too";
        // The filter differs from the first request, yet the miss still answers: a name found
        // nowhere without a filter cannot be found with a stricter one.
        EXPECT_EQ(registry.FindMethod(target, "Missing", kScriptingMethodInstanceOnly), nullptr);
        EXPECT_EQ(factory.findCalls, afterMiss) << "a remembered miss answers without the factory";

        ScriptingMethod* answer = registry.FindMethod(target, "Answer", kScriptingMethodAny);
        ASSERT_NE(answer, nullptr);
        EXPECT_FALSE(answer->isInstance);
        const int afterAnswer = factory.findCalls;
        // "Answer" is static, so the remembered record fails this filter and the factory is asked
        // again. The failed search must not replace the remembered record, which the unfiltered
        // request after it checks.
        EXPECT_EQ(registry.FindMethod(target, "Answer", kScriptingMethodInstanceOnly), nullptr);
        EXPECT_GT(factory.findCalls, afterAnswer) << "a remembered method that fails the filter asks again";
        EXPECT_EQ(registry.FindMethod(target, "Answer", kScriptingMethodAny), answer) << "and remembers nothing new";

        MonoClass* derived = BridgeClass("DerivedTarget");
        ScriptingMethod* inherited = registry.FindMethod(derived, "Add", kScriptingMethodAny);
        ASSERT_NE(inherited, nullptr);
        // The record found through the derived class is that of the base class's own method, not a
        // copy made for the derived class.
        EXPECT_EQ(mono_method_get_class(inherited->method), target);
        EXPECT_EQ(registry.FindMethod(derived, "Count", kScriptingMethodDontSearchBaseClasses), nullptr);
        EXPECT_EQ(registry.GetMethodRecord(inherited->method), inherited) << "one record per runtime method";
    }
    EXPECT_EQ(factory.created, factory.released) << "every record the registry was given is released once";
}

TEST_F(ScriptInvocation, CollectedMethodsRunFromTheClassToItsBasesAndVirtualRecordsFindOverrides)
{
    CountingFactory factory;
    {
        MethodRegistry registry(factory);
        MonoClass* derived = BridgeClass("DerivedTarget");
        std::vector<ScriptingMethod*> all;
        registry.CollectMethods(derived, kScriptingMethodInstanceOnly, all);
        std::vector<std::string> names;
        for (ScriptingMethod* method : all)
        {
            EXPECT_TRUE(method->isInstance);
            names.push_back(mono_method_get_name(method->method));
        }
        // Gives the index of the first match, or the size of the list when the name is not in it.
        auto position = [&](const char* name) {
            return std::find(names.begin(), names.end(), name) - names.begin();
        };
        EXPECT_LT(position("OwnMethod"), position("Add"));
        EXPECT_EQ(std::count(names.begin(), names.end(), "Answer"), 0) << "static methods are filtered out";

        std::vector<ScriptingMethod*> own;
        registry.CollectMethods(derived, kScriptingMethodInstanceOnly | kScriptingMethodDontSearchBaseClasses, own);
        for (ScriptingMethod* method : own)
            EXPECT_EQ(mono_method_get_class(method->method), derived);

        ScriptingObjectHandle object = NewObject("DerivedTarget");
        ScriptingMethod* baseKind = registry.FindMethod(BridgeClass("Target"), "Kind", kScriptingMethodAny);
        // Starts from the base class's record and picks the method by the object's actual class,
        // as a virtual call in script would. The record returned belongs to DerivedTarget, and
        // calling it answers "derived".
        ScriptingMethod* overrideKind = registry.GetVirtualMethodRecord(object.Get(), baseKind);
        ASSERT_NE(overrideKind, nullptr);
        EXPECT_EQ(mono_method_get_class(overrideKind->method), derived);
        ScriptingInvocationNoArgs invocation(overrideKind);
        invocation.SetObject(object.Get());
        EXPECT_EQ(ToStdString(invocation.InvokeChecked()), "derived");
    }
    EXPECT_EQ(factory.created, factory.released);
}

TEST_F(ScriptInvocation, StaticCallsByNameReportWhatIsMissingAndLogExceptions)
{
    EXPECT_EQ(CallStaticMethod("NoSuchClass", "Go", nullptr), nullptr);
    EXPECT_EQ(m_Log.Count("Couldn't call method Go because the class NoSuchClass or method couldn't be found."), 1);

    MonoClass* target = BridgeClass("Target");
    // These calls take the runtime's raw argument array, without ScriptingArguments in between, so
    // a string goes in as the object pointer itself.
    void* arguments[1] = {mono_string_new(mono_domain_get(), "hi")};
    EXPECT_EQ(ToStdString(CallMethodInClass(target, "Echo", arguments)), "hi");

    EXPECT_EQ(CallMethodInClass(target, "Nope", nullptr), nullptr);
    EXPECT_EQ(m_Log.Count("Couldn't call method Nope in class Target because it wasn't found."), 1);

    EXPECT_EQ(CallMethodInClass(target, "StaticFail", nullptr), nullptr);
    std::vector<LogRecorder::Entry> thrown = m_Log.Matching("InvalidOperationException: static failure");
    ASSERT_EQ(thrown.size(), 1u);
    // A static call has no context object, so its exception is logged with instance ID 0.
    EXPECT_EQ(thrown[0].instanceID, 0);
}

TEST_F(ScriptInvocation, AStaticCallFromAThreadNotAttachedIsRefused)
{
    MonoClass* target = BridgeClass("Target");
    // A non-null start value that is never dereferenced. The null seen afterwards must therefore
    // have come from the refused call.
    MonoObject* result = reinterpret_cast<MonoObject*>(1);
    // The class was looked up on the test's own thread, which is attached; the new thread does
    // nothing but the call. Joining first makes it safe to read the result, which both threads
    // share.
    std::thread([&] { result = CallMethodInClass(target, "Answer", nullptr); }).join();
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(m_Log.Count("Thread is not attached to scripting runtime"), 1);
}
} // namespace
