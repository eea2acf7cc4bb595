// The record buffer scripts read and the engine fills in place, and the
// equality of engine handle references.
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/bindings/player/ScriptingRecordBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// Each check returns "" or the list of what went wrong.
const char* kChecksSource = R"(
using System;
using System.Collections.Generic;
using VeltoEngine;
namespace VeltoTests
{
    public class Handle : EngineHandleReference { }

    public static class Checks
    {
        static string s_Failures;
        static void Expect(bool condition, string what) { if (!condition) s_Failures += what + "; "; }
        static string Throws<E>(Action action) where E : Exception
        {
            try { action(); return "nothing"; }
            catch (E e) { return e.Message; }
            catch (Exception e) { return e.GetType().Name; }
        }
        static RecordBuffer<UILineInfo> Numbered(int capacity, int count)
        {
            RecordBuffer<UILineInfo> buffer = new RecordBuffer<UILineInfo>(capacity);
            buffer.Resize(count);
            for (int i = 0; i < count; ++i) buffer[i] = new UILineInfo { startCharIdx = i + 1, height = 10 * (i + 1) };
            return buffer;
        }

        public static string Growth()
        {
            s_Failures = "";
            // size, capacity and count after each Resize, from capacity 4
            int[,] steps = { { 9, 16, 9 }, { 16, 16, 16 }, { 3, 16, 3 }, { 17, 32, 17 } };
            RecordBuffer<UIVertex> buffer = new RecordBuffer<UIVertex>(4);
            for (int i = 0; i < steps.GetLength(0); ++i)
            {
                buffer.Resize(steps[i, 0]);
                Expect(buffer.Capacity == steps[i, 1] && buffer.Count == steps[i, 2], "resize to " + steps[i, 0]);
            }
            // An empty buffer grows too.
            RecordBuffer<UICharInfo> empty = new RecordBuffer<UICharInfo>(0);
            empty.Resize(5);
            Expect(empty.Capacity == 8 && empty.Count == 5, "capacity 0 grown to " + empty.Capacity);
            empty.Resize(0);
            Expect(empty.Count == 0 && empty.Capacity == 8, "resize to 0");
            Expect(new RecordBuffer<UICharInfo>(0).Capacity == 0, "new empty buffer");
            Expect(Throws<ArgumentOutOfRangeException>(() => empty.Resize(-1)) != "nothing", "negative size");
            Expect(Throws<ArgumentOutOfRangeException>(() => new RecordBuffer<UILineInfo>(-2)) != "nothing",
                   "negative capacity");

            RecordBuffer<UILineInfo> trimmed = Numbered(4, 3);
            trimmed.TrimExcess();
            Expect(trimmed.Capacity == 3 && trimmed[2].startCharIdx == 3, "trim");
            return s_Failures;
        }

        public static string CopyingAndKeeping()
        {
            s_Failures = "";
            RecordBuffer<UILineInfo> buffer = Numbered(4, 4);
            buffer.ResizeWithoutCopy(3);
            Expect(buffer[2].startCharIdx == 3, "resize within capacity keeps records");
            buffer.ResizeWithoutCopy(9);
            Expect(buffer.Capacity == 16 && buffer[0].startCharIdx == 0 && buffer[2].height == 0,
                   "resize beyond capacity without copy gives zeroed records");
            buffer = Numbered(8, 5);
            buffer.SetCapacity(2, true);
            Expect(buffer.Count == 2 && buffer.Capacity == 2 && buffer[1].startCharIdx == 2, "set capacity keeps");
            buffer = Numbered(8, 5);
            buffer.SetCapacityWithoutCopy(6);
            Expect(buffer.Count == 5 && buffer[0].startCharIdx == 0, "set capacity without copy");
            buffer.Resize(7, true);
            buffer.EnsureCapacity(20);
            Expect(buffer.Capacity == 24 && buffer.Count == 7, "ensure capacity doubles from the capacity");

            List<UILineInfo> source = new List<UILineInfo>();
            for (int i = 0; i < 5; ++i) source.Add(new UILineInfo { startCharIdx = 100 + i });
            buffer = Numbered(2, 1);
            buffer.CopyFrom(source);
            Expect(buffer.Count == 5 && buffer[4].startCharIdx == 104, "copy from a list");

            buffer = Numbered(8, 5);
            UILineInfo[] target = new UILineInfo[5];
            target[0].height = -1;
            target[1].height = -1;
            buffer.CopyTo(target, 2);
            Expect(target[0].height == -1 && target[1].height == -1 && target[2].startCharIdx == 3 &&
                   target[4].startCharIdx == 5, "copy to keeps positions");
            return s_Failures;
        }

        public static string ReadingAsAList()
        {
            s_Failures = "";
            RecordBuffer<UILineInfo> buffer = Numbered(8, 5);
            Expect(buffer.IsReadOnly, "read only");
            UILineInfo third = buffer[2];
            Expect(buffer.IndexOf(third) == 2 && buffer.Contains(third), "index of a live record");
            buffer.Resize(2);
            Expect(buffer.IndexOf(third) == -1 && !buffer.Contains(third), "a record beyond the count is not found");
            Expect(Throws<IndexOutOfRangeException>(() => { UILineInfo x = buffer[2]; }).Contains("2"),
                   "index message names the index");
            Expect(Throws<IndexOutOfRangeException>(() => buffer[-1] = third) != "nothing", "negative index");

            IList<UILineInfo> list = buffer;
            Action[] changes = { () => list.Add(third), () => list.Insert(0, third), () => list.Remove(third),
                                 () => list.RemoveAt(0), () => list.Clear() };
            foreach (Action change in changes)
                Expect(Throws<NotSupportedException>(change) != "nothing", "changing member");
            Expect(buffer.Count == 2, "count after refused changes");

            buffer = Numbered(8, 3);
            int sum = 0;
            IEnumerator<UILineInfo> enumerator = buffer.GetEnumerator();
            while (enumerator.MoveNext())
            {
                sum += enumerator.Current.startCharIdx;
                // The count is read again at every step.
                if (enumerator.Current.startCharIdx == 2) buffer.Resize(2);
            }
            Expect(sum == 3, "enumeration sees the count change, sum " + sum);
            Expect(!enumerator.MoveNext(), "an ended enumerator stays ended");
            enumerator = buffer.GetEnumerator();
            enumerator.Dispose();
            Expect(!enumerator.MoveNext(), "a disposed enumerator yields nothing");
            Expect(Throws<NotSupportedException>(() => enumerator.Reset()) != "nothing", "reset");
            return s_Failures;
        }

        public static UILineInfo[] Backing(RecordBuffer<UILineInfo> buffer) { return buffer.Buffer; }
        public static RecordBuffer<UILineInfo> Lines(int capacity) { return Numbered(capacity, capacity); }
        public static int StartAt(RecordBuffer<UILineInfo> buffer, int index) { return buffer[index].startCharIdx; }

        public static string HandleEquality(Handle zero, Handle a, Handle sameAsA, Handle b)
        {
            s_Failures = "";
            Handle none = null;
            Expect(zero == null && null == zero && !zero && zero.Equals(null), "a zero handle equals null");
            Expect(none == null && !(none != null), "null equals null");
            Expect(a != null && a && !(a == null), "a live handle is not null");
            Expect(a == sameAsA && a.Equals(sameAsA) && a.GetHashCode() == sameAsA.GetHashCode(),
                   "the same handle in two objects");
            Expect(a != b && !a.Equals(b), "different handles");
            Expect(zero.Equals("text") && !a.Equals("text"), "another class counts as null");
            Expect(!a.Equals(zero) && !zero.Equals(a), "zero and live");
            return s_Failures;
        }
    }
}
)";

// Checks that need no native data run wholly in C# and report through Failures; the others pass
// native values or objects in through Call. The tests share one loaded manager.
class RecordBufferTest : public ::testing::Test
{
protected:
    // The assembly has to be compiled before the manager is asked to load it; ASSERT_TRUE returns
    // early, so a failed compile creates no manager.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(CompileTestAssembly("RecordChecks.dll", {{"Checks.cs", kChecksSource}}));
        s_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"RecordChecks.dll"}));
    }
    // The tests keep their object handles in locals, so those are released before the manager
    // goes.
    static void TearDownTestSuite() { DestroyObjectAndFree(s_Manager); }

    // Runs a static method of Checks. The array needs one entry per parameter: the address of an
    // int, or the object reference itself. Catching the exception here turns a throw into a test
    // failure that names the method, and EXPECT lets the caller carry on with whatever came back.
    static MonoObject* Call(const char* method, void** arguments = nullptr)
    {
        MonoObject* exception = nullptr;
        MonoObject* result = InvokeStaticTestMethod(FindTestClass("VeltoTests", "Checks"), method, arguments,
                                                    &exception);
        EXPECT_EQ(exception, nullptr) << method;
        return result;
    }
    // Only for methods that return a string, since the cast is unchecked; Lines, Backing and
    // StartAt go through Call. Each failed expectation adds its text and "; ", so one run can
    // report several.
    static std::string Failures(const char* method, void** arguments = nullptr)
    {
        return ScriptingStringToStdString(reinterpret_cast<MonoString*>(Call(method, arguments)));
    }

    static MonoManager* s_Manager;
};
MonoManager* RecordBufferTest::s_Manager = nullptr;

// The growth rule checked in C# is doubling from the present capacity until the size fits: 4 goes
// by way of 8 to 16 for 9 records, 16 goes to 32 for 17, and 6 goes by way of 12 to 24 for 20. An
// empty buffer resized to 5 ends at 8. Shrinking with Resize lowers the count and leaves the
// capacity, so 16 stays 16 at 3 records; TrimExcess and SetCapacity do cut it.
TEST_F(RecordBufferTest, ManagedBehaviour)
{
    // Each check clears s_Failures first, and EXPECT_EQ lets all three run even if one fails. In
    // ReadingAsAList the records start as 1, 2, 3; the count is cut to 2 while the second is
    // current, so the third is never read and the sum is 1 + 2 = 3.
    for (const char* check : {"Growth", "CopyingAndKeeping", "ReadingAsAList"})
        EXPECT_EQ(Failures(check), "") << check;
}

// Writes through the array taken from the buffer and reads back through the managed indexer, which
// proves that the records landed in the buffer's own storage and not in a copy.
TEST_F(RecordBufferTest, TheEngineFillsTheBackingArrayInPlaceAndRefusesAWrongOne)
{
    // Records are copied as raw memory, so this must match the layout of UILineInfo: startCharIdx
    // first, then height, 8 bytes in all.
    struct LineRecord
    {
        std::int32_t startCharIdx;
        std::int32_t height;
    };
    const LineRecord lines[] = {{7, 70}, {8, 80}};
    int capacity = 3;
    // Mono takes an int by address, so capacity has to outlive the call; bufferArgument below
    // holds an object reference instead.
    void* capacityArgument[] = {&capacity};
    // The handle keeps the buffer from being collected between the managed calls, and the buffer
    // in turn keeps its array reachable. A resize that reallocates would leave items pointing at
    // the former array, so none happens in this test.
    ScriptingObjectHandle buffer(Call("Lines", capacityArgument));
    void* bufferArgument[] = {buffer.Get()};
    MonoArray* items = reinterpret_cast<MonoArray*>(Call("Backing", bufferArgument));

    // Success shows in two ways that must agree: the call returns true and no exception is set.
    ScriptingRaise copied;
    EXPECT_TRUE(CopyRecordsToScriptingArray(copied, items, lines, 2, sizeof(LineRecord)));
    EXPECT_FALSE(copied.IsSet());
    for (int index : {0, 1, 2})
    {
        void* arguments[] = {buffer.Get(), &index};
        // Indexes 0 and 1 hold the copied 7 and 8. Index 2 keeps the 3 that Numbered stored as i +
        // 1, so the copy must stop after the two records asked for.
        const int expected[] = {7, 8, 3};
        EXPECT_EQ(UnboxInt(Call("StartAt", arguments)), expected[index]) << index;
    }

    // One reason for refusal per row: no array, 4 records for an array of 3, a record size of 12
    // against elements of 8, and an array of object references. In the last row the count fits
    // and, where a pointer takes 8 bytes, so does the size, which leaves the element type as the
    // only thing wrong. The second row also needs the refusal to come before any reading, as lines
    // holds just two records.
    const struct
    {
        MonoArray* items;
        std::size_t count;
        std::size_t recordSize;
    } refused[] = {
        {nullptr, 1, sizeof(LineRecord)},
        {items, 4, sizeof(LineRecord)},
        {items, 1, 12},
        {reinterpret_cast<MonoArray*>(mono_array_new(mono_domain_get(), mono_get_object_class(), 2)), 1, 8},
    };
    for (const auto& c : refused)
    {
        // A new raise per row, since one left set by an earlier row would hide a refusal that
        // raised nothing.
        ScriptingRaise raise;
        EXPECT_FALSE(CopyRecordsToScriptingArray(raise, c.items, lines, c.count, c.recordSize)) << c.count;
        EXPECT_TRUE(raise.IsSet()) << c.count;
    }
}

// Handle values are written straight into the managed objects, so the comparison is tested with no
// engine object behind them.
TEST_F(RecordBufferTest, EngineHandleReferencesCompareByTheirHandle)
{
    MonoClass* handleClass = FindTestClass("VeltoTests", "Handle");
    ASSERT_NE(handleClass, nullptr);
    // Handle declares no fields of its own; Mono's lookup by name goes on through the base classes
    // and finds the field there.
    MonoClassField* field = mono_class_get_field_from_name(handleClass, "m_NativeHandle");
    ASSERT_NE(field, nullptr);
    // Handles beyond 32 bits: the hash takes the low word.
    const std::intptr_t values[] = {0, 0x100000007, 0x100000007, 0x7};
    // The four objects match the parameters zero, a, sameAsA and b of HandleEquality, in that
    // order. 0x100000007 and 0x7 share the low 32 bits, 7, so a and b have the same hash and must
    // still differ: a comparison cut to 32 bits would call them equal.
    ScriptingObjectHandle objects[4];
    void* arguments[4];
    for (int i = 0; i < 4; ++i)
    {
        // mono_object_new only allocates; the constructor runs in mono_runtime_object_init. The
        // field is set after that, so the constructor cannot overwrite it.
        MonoObject* object = mono_object_new(mono_domain_get(), handleClass);
        mono_runtime_object_init(object);
        // Mono reads the new field value through a pointer that is not const, hence a local copy
        // of the const entry.
        std::intptr_t value = values[i];
        mono_field_set_value(object, field, &value);
        // Stored in a handle before the next object is allocated, because an allocation may start
        // a collection.
        objects[i].Reset(object);
    }
    // The references are read in a loop of their own, after all four allocations, so a collection
    // during the first loop cannot leave a stale entry here.
    for (int i = 0; i < 4; ++i)
        arguments[i] = objects[i].Get();
    // A zero handle counts as null, and so does an argument of another class. That is why
    // zero.Equals("text") is expected to be true and a.Equals("text") false.
    EXPECT_EQ(Failures("HandleEquality", arguments), "");
}
} // namespace
