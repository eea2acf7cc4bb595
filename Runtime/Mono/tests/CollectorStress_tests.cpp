// The moving collector against the references the engine keeps: scripts
// allocate heavily (many collections, objects moved and promoted) while the
// engine holds strings in handles, stores young objects into old managed
// objects and arrays through the write barrier, and a second attached thread
// does the same. Every reference must still name its object afterwards.
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/runtime/ScriptingThreadAttach.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/core/utilities/LogReport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Each pass of Run makes a string and an array and keeps one of them, so the other is garbage at
// once. A kept object lives for 257 passes, until its slot comes round again. As 257 is odd, a
// slot alternates between kinds: pass 0 puts a string into slot 0, pass 257 an array.
const char* kChurnSource = R"(
namespace VeltoTests
{
    public class Holder { public object value; }
    public struct Slot { public int tag; public object value; }

    public static class Churn
    {
        static object[] s_Window = new object[257];

        /// Short-lived strings and arrays, a rolling window of which lives
        /// long enough to be promoted.
        public static int Run(int count)
        {
            int total = 0;
            for (int i = 0; i < count; ++i)
            {
                string text = new string((char)('a' + i % 26), 1 + i % 48);
                int[] numbers = new int[1 + i % 24];
                numbers[0] = i;
                s_Window[i % s_Window.Length] = (i & 1) == 0 ? (object)text : numbers;
                total += text.Length + numbers.Length;
            }
            return total;
        }

        /// True when every element is the string prefix + index.
        public static bool Check(object[] held, string prefix)
        {
            for (int i = 0; i < held.Length; ++i)
            {
                if ((held[i] as string) != prefix + i)
                    return false;
            }
            return true;
        }
    }
}
)";

// Also the length of the managed array, all of which Check reads, so every element must be stored
// in each round.
constexpr int kHeldStrings = 500;
// Also the number of collections the test must exceed at its end.
constexpr int kRounds = 40;
/// Objects each churn allocates: some megabytes, several nursery collections.
constexpr int kChurnCount = 60000;

std::string Text(MonoObject* object)
{
    return ScriptingStringToStdString(reinterpret_cast<MonoString*>(object));
}

// Returns a bare reference that no handle keeps. Callers pass it straight on to a handle, a field
// or an array element.
MonoObject* NewString(const std::string& text)
{
    return reinterpret_cast<MonoObject*>(CreateScriptingStringFromStdString(text));
}

// With prefix "round-3-", element 7 must read "round-3-7". A call that returns nothing counts as a
// failed check.
bool CheckArray(MonoClass* churn, MonoObject* array, const std::string& prefix)
{
    void* arguments[] = {array, CreateScriptingStringFromStdString(prefix)};
    MonoObject* result = InvokeStaticTestMethod(churn, "Check", arguments);
    return result != nullptr && *static_cast<mono_bool*>(mono_object_unbox(result)) != 0;
}

/// An attached thread that keeps making strings, holding them in handles and
/// reading them back while the main thread churns.
void HoldStringsOnAnotherThread(std::atomic<bool>& stop, std::atomic<int>& failures, std::atomic<int>& checks)
{
    // A thread must be attached before it touches managed objects, so that the collector knows it,
    // can stop it and can scan its stack.
    AttachCurrentThreadToScripting(GetMonoRootDomain());
    std::vector<ScriptingObjectHandle> held;
    for (int round = 0; !stop.load(); ++round)
    {
        held.emplace_back(NewString("thread-" + std::to_string(round)));
        // Keeps the newest 64 handles. Erasing the first shifts the rest down, so the handles
        // themselves are moved about in every later round.
        if (held.size() > 64)
            held.erase(held.begin());
        for (size_t i = 0; i < held.size(); ++i)
        {
            // The last handle is from this round and each one before it is a round older. In round
            // 100 with 64 held, index 0 gives 100 - 63 = 37, so the window runs from 37 to 100.
            const int made = round - static_cast<int>(held.size() - 1 - i);
            if (Text(held[i].Get()) != "thread-" + std::to_string(made))
                ++failures;
        }
        ++checks;
    }
    // Cleared by hand because the vector's destructor would free the handles only after the thread
    // has detached.
    held.clear();
    DetachCurrentThreadFromScripting();
}

TEST(CollectorStress, EngineReferencesSurviveManyCollectionsOfAMovingCollector)
{
    ASSERT_TRUE(CompileTestAssembly("ChurnProbe.dll", {{"Churn.cs", kChurnSource}}));
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"ChurnProbe.dll"}));
    MonoClass* churn = FindTestClass("VeltoTests", "Churn");
    MonoClass* holderClass = FindTestClass("VeltoTests", "Holder");
    MonoClass* slotClass = FindTestClass("VeltoTests", "Slot");
    ASSERT_NE(churn, nullptr);

    // Strings only the engine refers to, in movable handles.
    std::vector<ScriptingObjectHandle> held;
    for (int i = 0; i < kHeldStrings; ++i)
        held.emplace_back(NewString("held-" + std::to_string(i)));
    // Old objects that will point at young ones.
    ScriptingObjectHandle array(reinterpret_cast<MonoObject*>(CreateScriptingArray(mono_get_object_class(), kHeldStrings)));
    ScriptingObjectHandle holder(mono_object_new(mono_domain_get(), holderClass));
    ScriptingObjectHandle slots(reinterpret_cast<MonoObject*>(CreateScriptingArray(slotClass, 8)));
    MonoClassField* valueField = mono_class_get_field_from_name(holderClass, "value");
    MonoClassField* slotValue = mono_class_get_field_from_name(slotClass, "value");
    // Mono counts a field's offset from the start of a boxed object, header included, but array
    // elements have no header. With a 16-byte header, a reported offset of 24 becomes 8 within the
    // element.
    const int slotValueOffset = mono_field_get_offset(slotValue) - static_cast<int>(sizeof(MonoObject));
    // The unboxed size of a Slot, which is the distance from one array element to the next.
    const int slotSize = mono_class_value_size(slotClass, nullptr);
    // A full collection moves the survivors out of the nursery, so that the stores in the rounds
    // below put young strings into old objects.
    mono_gc_collect(mono_gc_max_generation());

    std::atomic<bool> stop{false};
    std::atomic<int> threadFailures{0};
    std::atomic<int> threadChecks{0};
    // std::thread copies its arguments, so std::ref is needed for both sides to share the same
    // atomics.
    std::thread other(HoldStringsOnAnotherThread, std::ref(stop), std::ref(threadFailures), std::ref(threadChecks));
    // A failed assertion leaves the test early: the thread still goes.
    struct StopOnExit
    {
        std::atomic<bool>& stop;
        std::thread& thread;
        // Declared after the thread and so destroyed before it: a std::thread that is still
        // joinable when destroyed ends the program. On the normal path the thread is already
        // joined, hence the check.
        ~StopOnExit()
        {
            stop = true;
            if (thread.joinable())
                thread.join();
        }
    } stopOnExit{stop, other};

    const int collectionsBefore = mono_gc_collection_count(0);
    for (int round = 0; round < kRounds; ++round)
    {
        // A new prefix per round exposes stale references: an element still reading "round-2-7" in
        // round 3 does not match "round-3-7".
        const std::string prefix = "round-" + std::to_string(round) + "-";
        for (int i = 0; i < kHeldStrings; ++i)
            SetScriptingArrayElementObject(reinterpret_cast<MonoArray*>(array.Get()), i, NewString(prefix + std::to_string(i)));
        StoreScriptingReferenceInField(holder.Get(), valueField, NewString(prefix + "field"));
        auto* slotArray = reinterpret_cast<MonoArray*>(slots.Get());
        for (int i = 0; i < 8; ++i)
        {
            char* slot = static_cast<char*>(GetScriptingArrayElementAddress(slotArray, i, slotSize));
            // The reference lies inside the array's own memory. A plain pointer store would not
            // tell the collector that an old array now refers to a young string, and the next
            // nursery collection could free or move that string unnoticed.
            StoreScriptingReference(slot + slotValueOffset, NewString(prefix + "slot" + std::to_string(i)));
        }

        int count = kChurnCount;
        void* arguments[] = {&count};
        // By now the round's strings are reachable only through the array, the holder and the
        // slots; the churn forces collections before they are read back.
        InvokeStaticTestMethod(churn, "Run", arguments);

        ASSERT_TRUE(CheckArray(churn, array.Get(), prefix)) << "round " << round;
        MonoObject* fieldValue = nullptr;
        mono_field_get_value(holder.Get(), valueField, &fieldValue);
        ASSERT_EQ(Text(fieldValue), prefix + "field");
        // Fetched from the handle again, because the churn may have moved the array.
        slotArray = reinterpret_cast<MonoArray*>(slots.Get());
        for (int i = 0; i < 8; ++i)
        {
            char* slot = static_cast<char*>(GetScriptingArrayElementAddress(slotArray, i, slotSize));
            ASSERT_EQ(Text(*reinterpret_cast<MonoObject**>(slot + slotValueOffset)), prefix + "slot" + std::to_string(i));
        }
        // A sample of 72 of the 500 strings keeps the rounds quick; all of them are compared after
        // the loop.
        for (int i = 0; i < kHeldStrings; i += 7)
            ASSERT_EQ(Text(held[i].Get()), "held-" + std::to_string(i));
        // Rounds 9, 19, 29 and 39 add a full collection to the nursery ones that the churn causes.
        if (round % 10 == 9)
            mono_gc_collect(mono_gc_max_generation());
    }
    stop = true;
    // Joined before the counters are read and before the manager goes, so the thread has freed its
    // handles and detached by then.
    other.join();
    for (int i = 0; i < kHeldStrings; ++i)
        EXPECT_EQ(Text(held[i].Get()), "held-" + std::to_string(i));
    // Shows that the rounds did put the collector to work: 40 rounds need at least 41 collections,
    // more than one per round on average.
    EXPECT_GT(mono_gc_collection_count(0) - collectionsBefore, kRounds);
    EXPECT_EQ(threadFailures.load(), 0);
    // Without a finished check, zero failures would say nothing about the other thread.
    EXPECT_GT(threadChecks.load(), 0);
    DestroyObjectAndFree(manager);
}
} // namespace
