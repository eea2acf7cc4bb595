// The utilities of the internal calls: strings, arrays, managed exceptions
// raised from internal calls (and what they leave behind), class, method and
// field queries, object creation.
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/core/threads/Mutex.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Compiled into UtilityProbe.dll when the suite is set up. The tests look up its classes, fields
// and methods by text, so a rename here must be repeated in those strings and in the names
// RegisterRaiser binds.
const char* kUtilitySource = R"(
using System;
using System.Collections;
using System.Runtime.CompilerServices;
namespace VeltoTests
{
    public static class Raiser
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Raise(int kind, string argument);
        /// The same body registered raw.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int RawRaise(int kind, string argument);

        /// The exception the internal call raised, as "Type|message"; "none" when it returned.
        public static string Catch(int kind, string argument)
        {
            try { Raise(kind, argument); return "none"; }
            catch (Exception e) { return e.GetType().FullName + "|" + e.Message; }
        }
        public static string CatchRaw(int kind, string argument)
        {
            try { RawRaise(kind, argument); return "none"; }
            catch (Exception e) { return e.GetType().FullName + "|" + e.Message; }
        }
    }

    public class WithDefault
    {
        public static int constructed;
        public WithDefault() { ++constructed; }
        public WithDefault(int value) { constructed = -1; }
    }
    public class OnlyWithArguments
    {
        public static int constructed;
        public OnlyWithArguments(int value) { ++constructed; }
    }
    public class ThrowingConstructor
    {
        public ThrowingConstructor() { throw new InvalidOperationException("no"); }
    }
    /// Named like the core library's list, but not it.
    public class List<T> { public T[] items; public int count; }

    public enum Level : long { Low, High }
    public class Owner { public WithDefault made; public ThrowingConstructor broken; }
    public struct Carrier { public int tag; public WithDefault made; }

    [VeltoEngine.DisallowMultipleInclusion]
    public class Marked : IDisposable
    {
        public static Type IntList() { return typeof(System.Collections.Generic.List<int>); }
        [VeltoEngine.SerializeField] int hidden;
        public int shown;
        public Level level;
        [Obsolete] public IEnumerator Walk() { return null; }
        public void Dispose() {}
        public static void Nothing() {}
        public int Sum(Marked other, int more) { return more; }
    }
}
)";

// Held by Raiser_Raise for its whole body, so that a test can tell whether a raise left it locked.
Mutex g_BindingLock;
// Grows for the whole process; a test that reads the count sets it to zero first.
int g_GuardsDestroyed = 0;

struct Guard
{
    ~Guard() { ++g_GuardsDestroyed; }
};

/// Raises what kind asks for, the way bindings do: with a lock and an
/// object with a destructor alive in the body.
int Raiser_Raise(ScriptingRaise& raise, int kind, MonoString* argument)
{
    // Taken before the guard is made, so on the way out the guard's destructor runs first and the
    // lock is released last.
    Mutex::AutoLock lock(g_BindingLock);
    Guard guard;
    // A null argument gives an empty text here, so kind 0 can reach its null check.
    const std::string text = ScriptingStringToStdString(argument);
    switch (kind)
    {
    case 0:
        // Raises for null alone. With a real string the body runs on and returns, and the script
        // reports "none".
        CheckNonNullScriptingArgument(argument, raise);
        break;
    case 1:
        RaiseArgumentException(raise, "bad %s", text.c_str());
        break;
    case 2:
        // Scripts see this as System.IndexOutOfRangeException with the text "Index 7 out of
        // range"; the argument plays no part.
        RaiseOutOfRangeException(raise, "Index %d out of range", 7);
        break;
    case 3:
        RaiseVeltoException(raise, "Tag: %s is not defined!", text.c_str());
        break;
    case 4:
        RaiseSecurityException(raise, "%s", text.c_str());
        break;
    case 5:
        RaiseSystemException(raise, "InvalidOperationException", "%s", text.c_str());
        break;
    case 6:
        // Names a class that the core library lacks, so the raise has to fall back to
        // System.Exception and keep the text.
        RaiseManagedException(raise, "System", "NoSuchException", "%s", text.c_str());
        break;
    case 7:
        RaiseNullReferenceExceptionNoMessage(raise);
        break;
    case 8:
        // Leaves the body as a C++ exception instead of a recorded one; the wrapper around the
        // body must catch it and raise System.Exception with its text.
        throw std::runtime_error("engine failure: " + text);
    case 9:
        // Only the first exception a body records is raised.
        RaiseArgumentException(raise, "first");
        RaiseOutOfRangeException(raise, "second");
        break;
    default:
        break;
    }
    // Reached after a recorded raise too: the helpers note the exception in raise and return, and
    // the script sees it once the body has ended. The C# side ignores the value.
    return kind;
}

// The names are the namespace, class and method of the extern declarations in the script source.
// Both lead to one body, so a difference between the two calls can come only from the wrapper.
void RegisterRaiser(InternalCallRegistrar registrar)
{
    registrar("VeltoTests.Raiser::Raise", InternalCall<&Raiser_Raise>());
    registrar("VeltoTests.Raiser::RawRaise", RawInternalCall<&Raiser_Raise>());
}

class ScriptingUtilityTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        AddModuleInternalCallRegistration(&RegisterRaiser);
        // The assembly must be compiled before the manager below is made, because making it loads
        // the assemblies it names. A failed compile returns from here with s_Manager still null.
        ASSERT_TRUE(CompileTestAssembly("UtilityProbe.dll", {{"Utility.cs", kUtilitySource}}));
        s_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"UtilityProbe.dll"}));
    }
    static void TearDownTestSuite() { DestroyObjectAndFree(s_Manager); }

    // Gives null for a name the script source does not declare in VeltoTests.
    static MonoClass* Class(const char* name) { return FindTestClass("VeltoTests", name); }

    /// The raised exception as "Type|message", through the ordinary or the raw registration.
    static std::string Catch(int kind, MonoString* argument, bool raw = false)
    {
        // The runtime takes an int argument by address and a string as the object itself, so value
        // has to live until the call returns.
        int value = kind;
        void* arguments[] = {&value, argument};
        // The script catches the raise and returns it as text. An exception that gets past its
        // catch fails the test inside InvokeStaticTestMethod, as no place to store it is passed.
        return ScriptingStringToStdString(reinterpret_cast<MonoString*>(
            InvokeStaticTestMethod(Class("Raiser"), raw ? "CatchRaw" : "Catch", arguments)));
    }

    static MonoManager* s_Manager;
};
MonoManager* ScriptingUtilityTest::s_Manager = nullptr;

// Null or malformed text becomes an empty managed string, not a null one. Malformed text is
// dropped whole: "ab" followed by two bad bytes gives "", not "ab".
TEST_F(ScriptingUtilityTest, StringsFromEngineTextAreNeverNull)
{
    struct Case
    {
        const char* name;
        MonoString* string;
        std::string expected;
    } cases[] = {
        {"null", CreateScriptingString(nullptr), ""},
        {"plain", CreateScriptingString("Rider"), "Rider"},
        {"accented", CreateScriptingString("h\xc3\xa9llo"), "h\xc3\xa9llo"},
        {"invalid UTF-8", CreateScriptingString("ab\xff\xfe"), ""},
        {"std::string", CreateScriptingStringFromStdString("flag"), "flag"},
        {"invalid with length", CreateScriptingStringWithLength("a\xc3", 2), ""},
    };
    for (const Case& c : cases)
    {
        ASSERT_NE(c.string, nullptr) << c.name;
        EXPECT_EQ(ScriptingStringToStdString(c.string), c.expected) << c.name;
    }
    // Zeros inside a text of known length are kept.
    MonoString* withZero = CreateScriptingStringWithLength("abc\0def", 7);
    // Three letters, the zero and three more letters make 7; a conversion that stopped at the zero
    // would give 3.
    EXPECT_EQ(GetScriptingStringLength(withZero), 7);
    // No length is passed with this text, so the closing 0 marks its end. The unit 0x263A becomes
    // the three bytes e2 98 ba.
    const UInt16 utf16[] = {'o', 'k', 0x263A, 0};
    EXPECT_EQ(ScriptingStringToStdString(UTF16StringToScriptingString(utf16)), "ok\xe2\x98\xba");
    EXPECT_EQ(ScriptingStringToStdString(nullptr), "");
    EXPECT_EQ(GetScriptingStringLength(nullptr), 0);
}

TEST_F(ScriptingUtilityTest, ManagedStringsConvertOnBothSidesOfTheShortASCIIPath)
{
    // The lengths lie on both sides of 256, with a very short and a long text besides. Appending
    // the two-byte é sends nearly the same text through the conversion that is not pure ASCII.
    for (size_t length : {size_t(1), size_t(255), size_t(256), size_t(257), size_t(5000)})
    {
        const std::string text(length, 'k');
        EXPECT_EQ(ScriptingStringToStdString(CreateScriptingStringFromStdString(text)), text) << length;
        const std::string accented = text + "\xc3\xa9";
        EXPECT_EQ(ScriptingStringToStdString(CreateScriptingStringFromStdString(accented)), accented) << length;
    }
    // 127 is the last ASCII value and 128 the first beyond it, so the two arrays test the exact
    // edge of the check.
    const UInt16 ascii[] = {'a', 'b', 127};
    const UInt16 wide[] = {'a', 128, 'c'};
    char narrow[3] = {};
    EXPECT_TRUE(IsAsciiUTF16(ascii, 3));
    EXPECT_TRUE(NarrowAsciiUTF16(narrow, ascii, 3));
    EXPECT_EQ(std::string(narrow, 3), "ab\x7f");
    EXPECT_FALSE(IsAsciiUTF16(wide, 3));
    EXPECT_FALSE(NarrowAsciiUTF16(narrow, wide, 3));
    EXPECT_EQ(narrow[0], 'a');
}

TEST_F(ScriptingUtilityTest, LoneSurrogatesBecomeTheReplacementCharacterNotAnEmptyText)
{
    // The runtime's own converter gave no text for these, so every such
    // preference key was the key "". Expected bytes: Python's UTF-8 of the
    // text with each lone surrogate replaced by U+FFFD.
    const struct
    {
        // The first expected text is written as two literals because b is a hex digit: joined, it
        // would be read as part of the escape before it. The pair D83D DE00 is one character,
        // U+1F600, and gives four bytes; reversed, its halves are two lone surrogates and give
        // three bytes each.
        const char* what;
        std::vector<UInt16> units;
        std::string utf8;
    } cases[] = {
        {"lone high", {'a', 0xD800, 'b'}, "a\xEF\xBF\xBD" "b"},
        {"lone low", {0xDC00}, "\xEF\xBF\xBD"},
        {"high at the end", {'k', 0xDBFF}, "k\xEF\xBF\xBD"},
        {"pair reversed", {0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"pair", {0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
        {"two bytes and three", {0xE9, 0x20AC}, "\xC3\xA9\xE2\x82\xAC"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Built straight from UTF-16 units with a count, since UTF-8 input could not carry a lone
        // surrogate into the string.
        MonoString* string = mono_string_new_utf16(mono_domain_get(), reinterpret_cast<const mono_unichar2*>(c.units.data()),
                                                   static_cast<int>(c.units.size()));
        EXPECT_EQ(ScriptingStringToStdString(string), c.utf8);
    }
    // Each case after a run of ASCII of every length around a kilobyte: a
    // long text is converted a block at a time, and each case's bytes then
    // fall across a block's edge at some length.
    for (size_t padding = 1000; padding <= 1030; ++padding)
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            // Padding from 1000 to 1030 gives 31 lengths, which with the six cases makes 186
            // strings.
            std::vector<UInt16> units(padding, 'x');
            units.insert(units.end(), c.units.begin(), c.units.end());
            // Puts a unit after the case, so "high at the end" is now a high surrogate followed by
            // an ordinary letter, and text lost after a replacement would show.
            units.push_back('y');
            MonoString* string = mono_string_new_utf16(
                mono_domain_get(), reinterpret_cast<const mono_unichar2*>(units.data()), static_cast<int>(units.size()));
            EXPECT_EQ(ScriptingStringToStdString(string), std::string(padding, 'x') + c.utf8 + "y") << padding;
        }
}

TEST_F(ScriptingUtilityTest, ArraysAreAddressedByTheRuntimesLayout)
{
    // The checked size accepts null and gives 0; the unchecked one is called just on a real array.
    EXPECT_EQ(GetScriptingArraySize(nullptr), 0u);
    MonoArray* ints = CreateScriptingArray(mono_get_int32_class(), 5);
    ASSERT_EQ(GetScriptingArraySize(ints), 5u);
    EXPECT_EQ(GetScriptingArraySizeUnchecked(ints), 5u);
    // The caller supplies the element size: index 3 with 4-byte ints must lie 12 bytes past the
    // first element.
    auto* first = static_cast<char*>(GetScriptingArrayElementAddress(ints, 0, 4));
    EXPECT_EQ(static_cast<char*>(GetScriptingArrayElementAddress(ints, 3, 4)), first + 12);
    // Written through the engine's addressing and read back through the runtime's own accessor, so
    // a wrong idea of where the elements begin would show.
    GetScriptingArrayElement<int>(ints, 4) = 99;
    EXPECT_EQ(mono_array_get(ints, int, 4), 99);

    MonoArray* objects = CreateScriptingArray(mono_get_object_class(), 2);
    MonoObject* text = reinterpret_cast<MonoObject*>(CreateScriptingString("held"));
    // Index 1 is filled and index 0 left alone, which shows both that the store hits the right
    // slot and that a new array starts out with null elements.
    SetScriptingArrayElementObject(objects, 1, text);
    EXPECT_EQ(GetScriptingArrayObjectElement(objects, 1), text);
    EXPECT_EQ(*GetScriptingArrayObjectElementRef(objects, 1), text);
    EXPECT_EQ(GetScriptingArrayObjectElement(objects, 0), nullptr);

    MonoArray* pointers = CreateScriptingArray(mono_get_intptr_class(), 1);
    SetScriptingArrayElementPointer(pointers, 0, &g_GuardsDestroyed);
    EXPECT_EQ(GetScriptingArrayElement<void*>(pointers, 0), &g_GuardsDestroyed);

    MonoArray* grid = CreateScriptingArray2D(mono_get_single_class(), 3, 4);
    // These are true multidimensional arrays, not arrays of arrays: the class reports the rank,
    // and the length is the product of the sizes, 3 * 4 = 12 here and 2 * 3 * 4 = 24 for the cube.
    EXPECT_EQ(mono_class_get_rank(mono_object_get_class(reinterpret_cast<MonoObject*>(grid))), 2);
    EXPECT_EQ(mono_array_length(grid), 12u);
    MonoArray* cube = CreateScriptingArray3D(mono_get_byte_class(), 2, 3, 4);
    EXPECT_EQ(mono_class_get_rank(mono_object_get_class(reinterpret_cast<MonoObject*>(cube))), 3);
    EXPECT_EQ(mono_array_length(cube), 24u);
}

// Pairs the kinds of Raiser_Raise with the "Type|message" text the script hands back. A new kind
// there needs a row here.
TEST_F(ScriptingUtilityTest, InternalCallsRaiseTheClassesAndTextsScriptsExpect)
{
    MonoString* name = CreateScriptingString("Mountain");
    struct Case
    {
        int kind;
        MonoString* argument;
        std::string expected;
    } cases[] = {
        {0, nullptr, "System.NullReferenceException|(null)"},
        {0, name, "none"},
        {1, name, "System.ArgumentException|bad Mountain"},
        {2, name, "System.IndexOutOfRangeException|Index 7 out of range"},
        {3, name, "VeltoEngine.VeltoException|Tag: Mountain is not defined!"},
        {4, name, "System.Security.SecurityException|Mountain"},
        {5, name, "System.InvalidOperationException|Mountain"},
        // A class the core library does not have must not end the process.
        {6, name, "System.Exception|Mountain"},
        {7, name, "System.NullReferenceException|"},
        // No C++ exception crosses into the runtime.
        {8, name, "System.Exception|engine failure: Mountain"},
        {9, name, "System.ArgumentException|first"},
    };
    // A raw call skips only the collector's state switch: it raises the same.
    for (bool raw : {false, true})
    {
        // Eleven rows, run once through the ordinary wrapper and once through the raw one, make 22
        // calls.
        for (const Case& c : cases)
            EXPECT_EQ(Catch(c.kind, c.argument, raw), c.expected) << "kind " << c.kind << (raw ? " raw" : "");
    }
}

// The mark belongs to the wrapper's address and not to the body. If both templates gave one
// address, marking the raw call would mark the ordinary one as well.
TEST_F(ScriptingUtilityTest, ARawRegistrationMarksItsOwnWrapperOnly)
{
    const InternalCallFunction ordinary = InternalCall<&Raiser_Raise>();
    const InternalCallFunction raw = RawInternalCall<&Raiser_Raise>();
    EXPECT_NE(ordinary, raw);
    EXPECT_FALSE(IsRawInternalCall(ordinary));
    EXPECT_TRUE(IsRawInternalCall(raw));
}

TEST_F(ScriptingUtilityTest, ARaiseLeavesNoLockHeldAndRunsEveryDestructor)
{
    // The other tests raise through the same body and add to the count, so it starts again from
    // zero here.
    g_GuardsDestroyed = 0;
    EXPECT_EQ(Catch(5, CreateScriptingString("locked")), "System.InvalidOperationException|locked");
    // One call makes one guard, so the count must be exactly 1: 0 would mean a skipped destructor,
    // 2 a body run twice. The raw call below brings it to 2.
    EXPECT_EQ(g_GuardsDestroyed, 1);
    EXPECT_EQ(Catch(5, CreateScriptingString("locked"), true), "System.InvalidOperationException|locked");
    EXPECT_EQ(g_GuardsDestroyed, 2);
    // Another thread can take the binding's lock: the body released it before the raise.
    bool taken = false;
    // Tried from a second thread, because a lock still held by this thread might let its own
    // holder in again.
    std::thread other([&] {
        taken = g_BindingLock.TryLock();
        // Gives the lock back, or the last check of this test would find it held by the helper
        // thread.
        if (taken)
            g_BindingLock.Unlock();
    });
    // The join comes before taken is read, so the write in the other thread is finished and
    // visible.
    other.join();
    EXPECT_TRUE(taken);
    EXPECT_FALSE(g_BindingLock.IsLocked());
}

TEST_F(ScriptingUtilityTest, LongMessagesAreCutWithoutSplittingACharacter)
{
    const std::string longText(6000, 'x');
    std::string caught = Catch(5, CreateScriptingStringFromStdString(longText));
    // Takes the length of what follows the bar: for "A|xyz" it is 5 - 1 - 1 = 3. The limit counts
    // the terminating zero, so the text keeps one byte less than it.
    EXPECT_EQ(caught.size() - caught.find('|') - 1, size_t(kScriptingExceptionMessageSize - 1));

    // The cut would fall inside the two bytes of the last character.
    const std::string boundary = std::string(kScriptingExceptionMessageSize - 2, 'y') + "\xc3\xa9";
    // With a limit of N the text is N - 2 letters and a two-byte character, N bytes where N - 1
    // fit. A plain cut would keep the first byte of the character; the whole character has to go,
    // which leaves N - 2.
    caught = Catch(5, CreateScriptingStringFromStdString(boundary));
    EXPECT_EQ(caught.substr(caught.find('|') + 1), std::string(kScriptingExceptionMessageSize - 2, 'y'));
}

TEST_F(ScriptingUtilityTest, TheDefaultConstructorIsTheOwnClassesParameterlessOne)
{
    MonoObject* exception = nullptr;
    // Makes the object without running a constructor; the count of 1 below comes from
    // InvokeDefaultConstructor alone. The constructor with an argument would have set -1.
    MonoObject* withDefault = NewScriptingObject(Class("WithDefault"));
    InvokeDefaultConstructor(withDefault, &exception);
    EXPECT_EQ(exception, nullptr);
    MonoClassField* constructed = mono_class_get_field_from_name(Class("WithDefault"), "constructed");
    int count = 0;
    // The static field is read through the class's vtable in the current domain, as it belongs to
    // no object.
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), Class("WithDefault")), constructed, &count);
    EXPECT_EQ(count, 1);

    // Starts here so that the count covers just the class without a parameterless constructor.
    testsupport::LogCapture log;
    MonoObject* onlyWithArguments = NewScriptingObject(Class("OnlyWithArguments"));
    // With no parameterless constructor to run, the call does nothing: no exception, no log line
    // and no use of the constructor that wants an int.
    InvokeDefaultConstructor(onlyWithArguments, &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(log.Count(), 0u);
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), Class("OnlyWithArguments")),
                                mono_class_get_field_from_name(Class("OnlyWithArguments"), "constructed"), &count);
    // The read above replaced the 1 left from WithDefault, so this 0 is the static of
    // OnlyWithArguments.
    EXPECT_EQ(count, 0);

    InvokeDefaultConstructor(NewScriptingObject(Class("ThrowingConstructor")), &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(mono_class_get_name(mono_object_get_class(exception)), "InvalidOperationException");
    EXPECT_EQ(NewScriptingObject(nullptr), nullptr);
}

TEST_F(ScriptingUtilityTest, FieldObjectsAreMadeOnceAndStoredWhereTheFieldLives)
{
    MonoClass* owner = Class("Owner");
    MonoClassField* made = mono_class_get_field_from_name(owner, "made");
    // The handle keeps the owner alive while the calls below allocate more objects.
    ScriptingObjectHandle object(NewScriptingObject(owner));
    // The flag says that the address is an object with a header before its fields; the struct in
    // the array further down passes false.
    const ScriptingFieldContext inObject{true, object.Get()};
    MonoObject* first = GetOrCreateFieldObject(made, inObject, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mono_object_get_class(first), Class("WithDefault"));
    // The field now holds the object made above, so a second request must return that one instead
    // of replacing it.
    EXPECT_EQ(GetOrCreateFieldObject(made, ScriptingFieldContext{true, object.Get()}, true), first);
    // An empty context has no place to look in or store to, so nothing is made.
    EXPECT_EQ(GetOrCreateFieldObject(made, ScriptingFieldContext{}, true), nullptr);

    // A value in an array element: its data has no object header.
    MonoClass* carrier = Class("Carrier");
    MonoClassField* carried = mono_class_get_field_from_name(carrier, "made");
    ScriptingObjectHandle array(reinterpret_cast<MonoObject*>(CreateScriptingArray(carrier, 2)));
    // The step between elements is the size of the bare struct, not of a boxed one; index 1 would
    // expose a wrong size where index 0 could not.
    void* element = GetScriptingArrayElementAddress(reinterpret_cast<MonoArray*>(array.Get()), 1,
                                                    mono_class_value_size(carrier, nullptr));
    MonoObject* inValue = GetOrCreateFieldObject(carried, ScriptingFieldContext{false, element}, true);
    ASSERT_NE(inValue, nullptr);
    // Passing false for the last argument does not hide an object that is already stored: the one
    // made above comes back.
    EXPECT_EQ(GetOrCreateFieldObject(carried, ScriptingFieldContext{false, element}, false), inValue);
    // A fresh owner has an empty field, so here the object must be made even though it is not to
    // be stored.
    MonoObject* unstored = GetOrCreateFieldObject(made, ScriptingFieldContext{true, NewScriptingObject(owner)}, false);
    EXPECT_NE(unstored, nullptr);

    // A constructor that throws is logged; the object is still handed out.
    testsupport::LogCapture log;
    MonoClassField* broken = mono_class_get_field_from_name(owner, "broken");
    // The constructor of this field's class throws. The caller gets the object all the same, and
    // the exception goes to the log.
    EXPECT_NE(GetOrCreateFieldObject(broken, ScriptingFieldContext{true, object.Get()}, true), nullptr);
    EXPECT_TRUE(log.Contains("InvalidOperationException: no"));
}

TEST_F(ScriptingUtilityTest, ClassQueriesFollowTheRuntime)
{
    MonoClass* marked = Class("Marked");
    MonoClass* disposable = mono_class_from_name(mono_get_corlib(), "System", "IDisposable");
    // A class counts as a subclass of itself, and the next check shows that an interface it
    // implements counts too.
    EXPECT_TRUE(ScriptingClassIsSubclassOf(marked, marked));
    EXPECT_TRUE(ScriptingClassIsSubclassOf(marked, disposable));
    EXPECT_TRUE(ScriptingClassIsSubclassOf(marked, mono_get_object_class()));
    EXPECT_FALSE(ScriptingClassIsSubclassOf(mono_get_object_class(), marked));
    EXPECT_FALSE(ScriptingClassIsSubclassOf(nullptr, marked));
    EXPECT_EQ(GetScriptingClassParent(marked), mono_get_object_class());
    // System.Object ends the chain, so a walk up the parents stops at null.
    EXPECT_EQ(GetScriptingClassParent(mono_get_object_class()), nullptr);
    EXPECT_STREQ(GetScriptingClassName(marked), "Marked");
    EXPECT_STREQ(GetScriptingClassNamespace(marked), "VeltoTests");
    // The image name has no extension, although the assembly was compiled as UtilityProbe.dll.
    EXPECT_STREQ(GetScriptingClassImageName(marked), "UtilityProbe");
    EXPECT_EQ(GetScriptingClassFullName(marked), "VeltoTests.Marked");
    EXPECT_TRUE(IsEnumScriptingClass(Class("Level")));
    EXPECT_FALSE(IsEnumScriptingClass(marked));
    EXPECT_EQ(GetClassOfRuntimeType(GetScriptingTypeObject(marked)), marked);
    EXPECT_EQ(GetScriptingTypeObject(nullptr), nullptr);

    // The lookup needs the full class name. C# lets the script leave off the "Attribute" ending
    // when it applies the mark, and SerializeField has no such ending to add.
    MonoClass* disallow = s_Manager->GetEngineClass("DisallowMultipleInclusionAttribute", false);
    MonoClass* obsolete = mono_class_from_name(mono_get_corlib(), "System", "ObsoleteAttribute");
    MonoClass* serializeField = s_Manager->GetEngineClass("SerializeField", false);
    EXPECT_TRUE(ClassHasAttribute(marked, disallow));
    EXPECT_FALSE(ClassHasAttribute(Class("WithDefault"), disallow));
    EXPECT_TRUE(FieldHasAttribute(marked, mono_class_get_field_from_name(marked, "hidden"), serializeField));
    EXPECT_FALSE(FieldHasAttribute(marked, mono_class_get_field_from_name(marked, "shown"), serializeField));
    EXPECT_TRUE(MethodHasAttribute(mono_class_get_method_from_name(marked, "Walk", 0), obsolete));
    EXPECT_FALSE(MethodHasAttribute(mono_class_get_method_from_name(marked, "Dispose", 0), obsolete));

    MonoClassField* level = mono_class_get_field_from_name(marked, "level");
    EXPECT_EQ(GetFieldClass(level), Class("Level"));
    // The enum appears with its namespace, the declaring class without one.
    EXPECT_EQ(FormatUnsupportedEnumMessage(level),
              "Unsupported enum type 'VeltoTests.Level' used for field 'level' in class 'Marked'");
    // "hidden" has no access modifier in the script, which makes it private in C#; its attribute
    // does not change the flags.
    EXPECT_TRUE(IsPublicFieldFlags(mono_field_get_flags(mono_class_get_field_from_name(marked, "shown"))));
    EXPECT_FALSE(IsPublicFieldFlags(mono_field_get_flags(mono_class_get_field_from_name(marked, "hidden"))));
}

TEST_F(ScriptingUtilityTest, OnlyTheCoreLibrarysListIsAGenericList)
{
    // The script returns a Type object for List<int>, since a closed generic class cannot be
    // looked up by a plain name.
    MonoClass* coreList = GetClassOfRuntimeType(
        reinterpret_cast<MonoReflectionType*>(InvokeStaticTestMethod(Class("Marked"), "IntList", nullptr)));
    ASSERT_NE(coreList, nullptr);
    EXPECT_TRUE(IsGenericListClass(coreList));
    ASSERT_NE(GetGenericListItemsField(coreList), nullptr);
    // The core library's list calls its array "_items", while the script's own List has a public
    // "items"; matching by class name alone would confuse the two.
    EXPECT_STREQ(mono_field_get_name(GetGenericListItemsField(coreList)), "_items");

    // The name carries the suffix `1 because metadata adds the number of type parameters to a
    // generic class's name.
    MonoClass* lookalike = mono_class_from_name(mono_class_get_image(Class("Marked")), "VeltoTests", "List`1");
    ASSERT_NE(lookalike, nullptr);
    EXPECT_FALSE(IsGenericListClass(lookalike));
    EXPECT_EQ(GetGenericListItemsField(lookalike), nullptr);
}

TEST_F(ScriptingUtilityTest, MethodQueriesReadTheSignature)
{
    MonoClass* marked = Class("Marked");
    MonoMethod* walk = mono_class_get_method_from_name(marked, "Walk", 0);
    MonoMethod* nothing = mono_class_get_method_from_name(marked, "Nothing", 0);
    // The count is part of the lookup: Sum has two parameters, and asking for another number would
    // find no method.
    MonoMethod* sum = mono_class_get_method_from_name(marked, "Sum", 2);
    EXPECT_STREQ(GetScriptingMethodName(sum), "Sum");
    EXPECT_EQ(GetScriptingMethodParameterCount(sum), 2);
    EXPECT_TRUE(IsInstanceMethod(sum));
    EXPECT_FALSE(IsInstanceMethod(nothing));
    // Nothing returns void, which is reported as null and not as a class for void.
    EXPECT_EQ(GetScriptingMethodReturnClass(nothing), nullptr);
    EXPECT_EQ(GetScriptingMethodReturnClass(walk), s_Manager->GetCommonClasses().iEnumerator);
    EXPECT_EQ(GetScriptingMethodFirstParameterClass(sum), marked);
    // Walk takes no parameters, so there is no first one to give and the answer is null.
    EXPECT_EQ(GetScriptingMethodFirstParameterClass(walk), nullptr);
}

TEST_F(ScriptingUtilityTest, BooleansAndHandles)
{
    mono_bool yes = 1;
    mono_bool no = 0;
    int one = 1;
    EXPECT_TRUE(ScriptingObjectIsTrueBoolean(mono_value_box(mono_domain_get(), mono_get_boolean_class(), &yes)));
    EXPECT_FALSE(ScriptingObjectIsTrueBoolean(mono_value_box(mono_domain_get(), mono_get_boolean_class(), &no)));
    // A boxed int of 1 is not a true boolean: the object's class has to match, not just its value.
    EXPECT_FALSE(ScriptingObjectIsTrueBoolean(mono_value_box(mono_domain_get(), mono_get_int32_class(), &one)));
    EXPECT_FALSE(ScriptingObjectIsTrueBoolean(nullptr));

    ScriptingObjectHandle pinned(reinterpret_cast<MonoObject*>(CreateScriptingString("pinned")),
                                 ScriptingObjectHandle::kPinned);
    MonoObject* address = pinned.Get();
    // Moving passes the runtime's handle on and leaves the source empty, so a single owner
    // releases it.
    ScriptingObjectHandle moved = std::move(pinned);
    EXPECT_TRUE(pinned.IsEmpty());
    // A full collection could move or free an object that nothing pins; the address read before it
    // must still be the string's.
    mono_gc_collect(mono_gc_max_generation());
    EXPECT_EQ(moved.Get(), address);
    EXPECT_EQ(ScriptingStringToStdString(reinterpret_cast<MonoString*>(moved.Get())), "pinned");
    EXPECT_EQ(GetScriptingGCHandleTarget(moved.GetRaw()), address);
    // Raw value 0 means no handle. A handle object made from null has that same value, as the last
    // check shows.
    EXPECT_EQ(GetScriptingGCHandleTarget(0), nullptr);
    moved.Reset();
    EXPECT_TRUE(moved.IsEmpty());
    EXPECT_EQ(ScriptingObjectHandle(nullptr).GetRaw(), 0u);
}
} // namespace
