// The liveness walk over managed object graphs, and the unloading of unused
// assets that keeps what scripts still reach.
#include "Runtime/Mono/liveness/LivenessState.h"
#include "Runtime/Mono/liveness/ManagedAssetReferences.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/objects/assets/TextAsset.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/serialize/tests/SerializedFileTestWriter.h"
#include "Runtime/player/resources/UnloadUnusedAssets.h"

#include <gtest/gtest.h>
#include <mono/metadata/profiler.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
// C# source that SetUpTestSuite compiles into LivenessGraph.dll. The tests call Graph's static
// methods by name to build object graphs and to set the statics that the walk reads. Release must
// clear each static that a Hold method sets; a new one left out would still be reachable in the
// next test. SetByEngine.s_Held is not covered by Release, so the test that writes it resets it.
const char* kGraphSource = R"(
using System;
using System.Threading;
using VeltoEngine;
namespace VeltoTests
{
    public class Node { public Node next; public object payload; }
    public struct Pair { public int number; public object target; }
    public struct Plain { public int a; public float b; }
    public enum Mode { First, Second }
    public class Holder
    {
        public object item;
        public Pair[] pairs;
        public Plain[] plain;
        public Mode mode;
        public string name;
        public object[] items;
    }
    public class Tagged { public int value; }
    public interface IShape { }
    public abstract class Shape { }
    public class Generic<T> { public static Type ParameterClass() { return typeof(T); } }
    public class GenericHolder<T> { public static object s_Held; }
    public class SetByEngine { public static object s_Held; }
    public class SetByScript { public static object s_Held; }
    public static class Methods { public static Type ParameterClass<U>() { return typeof(U); } }

    public static class Graph
    {
        public static object s_Held;
        public static Holder s_Deep;
        static Thread s_Churn;
        static volatile bool s_Stop;

        public static Node Ring(object payload, int length)
        {
            Node first = new Node { payload = payload };
            Node last = first;
            for (int i = 1; i < length; ++i) { last.next = new Node(); last = last.next; }
            last.next = first;
            return first;
        }
        public static Node Chain(int length)
        {
            Node first = null;
            for (int i = 0; i < length; ++i) first = new Node { next = first };
            return first;
        }
        public static Holder Mixed(object viaPair, object direct)
        {
            Holder holder = new Holder { item = direct, name = "not followed", mode = Mode.Second };
            holder.pairs = new Pair[3];
            holder.pairs[1].number = 5;
            holder.pairs[1].target = viaPair;
            holder.plain = new Plain[1000];
            return holder;
        }
        public static object[] Many(int count)
        {
            object[] items = new object[count];
            for (int i = 0; i < count; ++i) items[i] = new Node();
            return items;
        }
        public static Holder Wrap(object item) { return new Holder { item = item }; }
        public static void Hold(object item) { s_Held = item; }
        // Two levels below a static: a field, an array, then a field.
        public static void HoldDeep(object item)
        {
            s_Deep = new Holder { items = new object[] { null, new Holder { item = item } } };
        }
        public static void HoldInGenericInstance(object item) { GenericHolder<Node>.s_Held = item; }
        public static void HoldInAnotherClass(object item) { SetByScript.s_Held = item; }
        public static void Release()
        {
            s_Held = null;
            s_Deep = null;
            GenericHolder<Node>.s_Held = null;
            SetByScript.s_Held = null;
        }
        public static void Garbage()
        {
            for (int i = 0; i < 2000; ++i) { object[] junk = new object[16]; junk[0] = new Node(); }
        }
        public static void StartChurn()
        {
            s_Stop = false;
            s_Churn = new Thread(() => { while (!s_Stop) Garbage(); });
            s_Churn.Start();
        }
        public static void StopChurn() { s_Stop = true; s_Churn.Join(); }
        public static Type InterfaceClass() { return typeof(IShape); }
        public static Type AbstractClass() { return typeof(Shape); }
        public static Type PlainClass() { return typeof(Node); }
        public static Type TypeParameterClass() { return typeof(Generic<>).GetGenericArguments()[0]; }
        public static Type MethodParameterClass()
        {
            return typeof(Methods).GetMethod("ParameterClass").GetGenericArguments()[0];
        }
    }
}
)";

// Types that nothing but the statics walk could load: the assembly is opened
// by the test alone.
const char* kUntouchedSource = R"(
namespace VeltoTests
{
    public class DeclaresNoStaticData { public int value; public const int kLimit = 3; }
    public class DeclaresStaticData { public static object s_Held; }
}
)";

// One list shared by both profiler callbacks, which are handed no test data of their own. It lives
// as long as the process, so a test has to clear it before it starts recording.
std::vector<std::string>& LoadedClassNames()
{
    static std::vector<std::string> names;
    return names;
}

// Stores the bare class name without its namespace, so expectations must use names such as
// DeclaresStaticData.
void RecordLoadedClass(MonoProfiler*, MonoClass* klass)
{
    LoadedClassNames().push_back(mono_class_get_name(klass));
}

/// What one walk reported, in order.
struct Reports
{
    // Object addresses in the order reported. For an object of a registered class the address also
    // has kLivenessTaggedBit set, so compare through Word rather than with a raw pointer.
    std::vector<std::uintptr_t> words;
    // One entry per callback, so the entries add up to words.size().
    std::vector<int> batchSizes;
    /// Runs after each batch (a collection, say).
    void (*afterBatch)() = nullptr;
};

// The callback given to liveness_state_new, with a Reports object as its user data. That object
// must therefore outlive every walk made with the state. The batch is copied before afterBatch
// runs, so a collection started there cannot affect what was recorded.
void Record(const std::uintptr_t* objects, int count, void* userData)
{
    Reports& reports = *static_cast<Reports*>(userData);
    reports.words.insert(reports.words.end(), objects, objects + count);
    reports.batchSizes.push_back(count);
    if (reports.afterBatch != nullptr)
        reports.afterBatch();
}

// Builds the word a walk is expected to report. It holds the object's address at this moment, so
// it matches an earlier report only if the object has not moved since.
std::uintptr_t Word(MonoObject* object, bool tagged = false)
{
    return reinterpret_cast<std::uintptr_t>(object) | (tagged ? kLivenessTaggedBit : 0);
}

// Compares whole words: an object reported with the tag bit is not counted when the untagged word
// is asked for.
int CountOf(const std::vector<std::uintptr_t>& words, std::uintptr_t word)
{
    return static_cast<int>(std::count(words.begin(), words.end(), word));
}

class ObjectLivenessTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The assembly has to exist on disk before the manager is created, because the manager is
        // given it by file name.
        ASSERT_TRUE(CompileTestAssembly("LivenessGraph.dll", {{"Graph.cs", kGraphSource}}));
        s_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"LivenessGraph.dll"}));
    }
    static void TearDownTestSuite() { DestroyObjectAndFree(s_Manager); }
    // Runs after a test that stopped at a failed ASSERT as well, so objects held by Graph's
    // statics do not leak into the next walk.
    void TearDown() override { Call("Release"); }

    // Invokes a static method of Graph. References are passed as the object pointer itself and
    // value types as the address of the value, so an int goes in as &length. A managed exception
    // is recorded as a failure but does not stop the test.
    static MonoObject* Call(const char* method, std::vector<void*> arguments = {})
    {
        MonoObject* exception = nullptr;
        MonoObject* result = InvokeStaticTestMethod(FindTestClass("VeltoTests", "Graph"), method,
                                                    arguments.empty() ? nullptr : arguments.data(), &exception);
        EXPECT_EQ(exception, nullptr) << method;
        return result;
    }
    // Keeps an object reachable from native code. Call Get() again after anything that allocates
    // instead of storing the raw pointer, since a collection may move the object.
    static ScriptingObjectHandle Held(MonoObject* object) { return ScriptingObjectHandle(object); }
    // mono_object_new runs no constructor. That is enough for Node, whose two fields simply start
    // as null.
    static MonoObject* NewNode()
    {
        return mono_object_new(mono_domain_get(), FindTestClass("VeltoTests", "Node"));
    }
    // Use this for reference fields only: Mono copies the field's own bytes into value, which has
    // room for exactly one pointer. The name must exist, as the lookup result is not checked.
    static MonoObject* Field(MonoObject* object, const char* name)
    {
        MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), name);
        MonoObject* value = nullptr;
        mono_field_get_value(object, field, &value);
        return value;
    }
    // Passed as the filter to liveness_state_new, it limits reports to engine object wrappers and
    // objects of registered classes. A null filter reports every marked object.
    static MonoClass* EngineObjectClass() { return GetScriptingManager().GetCommonClasses().engineObject; }

    static MonoManager* s_Manager;
};
MonoManager* ObjectLivenessTest::s_Manager = nullptr;

TEST_F(ObjectLivenessTest, ACycleIsMarkedOnceAndEveryObjectOfItIsReported)
{
    ScriptingObjectHandle payload = Held(NewNode());
    int length = 3;
    ScriptingObjectHandle ring = Held(Call("Ring", {payload.Get(), &length}));
    Reports reports;
    LivenessState* state = liveness_state_new(nullptr, 0, &Record, &reports);
    liveness_walk_root(ring.Get(), state);

    MonoObject* second = Field(ring.Get(), "next");
    MonoObject* third = Field(second, "next");
    // Three nodes and one payload. The root is among them only because the last node points back
    // to it; a walk does not mark its root by itself.
    EXPECT_EQ(reports.words.size(), 4u);
    for (MonoObject* object : {ring.Get(), second, third, payload.Get()})
        EXPECT_EQ(CountOf(reports.words, Word(object)), 1);
    // Freed after the comparisons because the state keeps marked objects pinned, so the reported
    // words still equal the current addresses.
    liveness_state_free(state);
}

TEST_F(ObjectLivenessTest, StructsInArraysAreFollowedAndStringsAndEnumsAreNot)
{
    ScriptingObjectHandle viaPair = Held(NewNode());
    ScriptingObjectHandle direct = Held(NewNode());
    // Only pairs[1] has a target. The null targets in pairs[0] and pairs[2] make the walk step
    // over empty references as well.
    ScriptingObjectHandle holder = Held(Call("Mixed", {viaPair.Get(), direct.Get()}));
    Reports reports;
    LivenessState* state = liveness_state_new(nullptr, 0, &Record, &reports);
    liveness_walk_root(holder.Get(), state);

    MonoObject* pairs = Field(holder.Get(), "pairs");
    MonoObject* plain = Field(holder.Get(), "plain");
    MonoObject* name = Field(holder.Get(), "name");
    EXPECT_EQ(CountOf(reports.words, Word(viaPair.Get())), 1);
    EXPECT_EQ(CountOf(reports.words, Word(direct.Get())), 1);
    EXPECT_EQ(CountOf(reports.words, Word(pairs)), 1);
    // With no filter every marked object counts: the array of plain values
    // is reported but not walked, the string in a string field is not marked.
    EXPECT_EQ(CountOf(reports.words, Word(plain)), 1);
    EXPECT_EQ(CountOf(reports.words, Word(name)), 0);
    // The four are viaPair, direct and the two arrays. The holder is the root and nothing points
    // back to it, its items field is null, and the name string is not marked.
    EXPECT_EQ(reports.words.size(), 4u);
    liveness_state_free(state);
}

TEST_F(ObjectLivenessTest, AnObjectReachedFromTwoRootsIsReportedByTheFirstWalkOnly)
{
    TextAsset* asset = ProduceObject<TextAsset>();
    ScriptingObjectHandle wrapper = Held(ObjectToScriptingObject(asset));
    Call("Hold", {wrapper.Get()});
    // Gives the wrapper a second route: it hangs from the static set by Hold and from this new
    // Holder, which only the native handle keeps.
    ScriptingObjectHandle second = Held(Call("Wrap", {wrapper.Get()}));

    // One state, two walks: the second reports nothing the first marked.
    Reports both;
    LivenessState* state = liveness_state_new(EngineObjectClass(), 0, &Record, &both);
    liveness_walk_statics(state);
    EXPECT_EQ(CountOf(both.words, Word(wrapper.Get())), 1);
    // The size is remembered rather than assumed to be 1, since other statics in the domain may
    // hold engine objects too.
    const size_t afterStatics = both.words.size();
    liveness_walk_root(second.Get(), state);
    EXPECT_EQ(both.words.size(), afterStatics);
    liveness_state_free(state);

    Call("Release");
    Reports rootOnly;
    // A fresh state starts with no marks. With the static cleared, the statics walk misses the
    // wrapper and the root walk is the first to reach it.
    state = liveness_state_new(EngineObjectClass(), 0, &Record, &rootOnly);
    liveness_walk_statics(state);
    EXPECT_EQ(CountOf(rootOnly.words, Word(wrapper.Get())), 0);
    liveness_walk_root(second.Get(), state);
    EXPECT_EQ(CountOf(rootOnly.words, Word(wrapper.Get())), 1);
    liveness_state_free(state);
    DestroyObjectAndFree(asset);
}

void RecordVTable(MonoProfiler*, MonoVTable* vtable)
{
    // The prefix keeps the two kinds of event apart in one list: loading class X adds "X",
    // creating its vtable adds "vtable X".
    LoadedClassNames().push_back(std::string("vtable ") + mono_class_get_name(mono_vtable_class(vtable)));
}

// A class no code used has every static still zero: the walk reads the
// statics of the classes in use and neither loads the others nor makes them
// a vtable (and static data), whether they declare statics or not.
TEST_F(ObjectLivenessTest, TheStaticsWalkLeavesClassesNoCodeUsedUnloaded)
{
    ASSERT_TRUE(CompileTestAssembly("LivenessUntouched.dll", {{"Untouched.cs", kUntouchedSource}}));
    // Opening the assembly puts it in the domain, where the walk can come across it, without any
    // code having used its classes.
    ASSERT_NE(mono_domain_assembly_open(mono_domain_get(),
                                        (GetScriptingTestManagedFolder() + "/LivenessUntouched.dll").c_str()),
              nullptr);
    // Static so that a repeated run of the test reuses the handle; Mono has no call to destroy
    // one.
    static MonoProfilerHandle profiler = mono_profiler_create(nullptr);
    LoadedClassNames().clear();
    mono_profiler_set_class_loaded_callback(profiler, &RecordLoadedClass);
    mono_profiler_set_vtable_loaded_callback(profiler, &RecordVTable);
    Reports reports;
    LivenessState* state = liveness_state_new(EngineObjectClass(), 0, &Record, &reports);
    liveness_walk_statics(state);
    liveness_state_free(state);
    // Both callbacks are removed before the checks, so classes loaded by later tests are not
    // recorded.
    mono_profiler_set_class_loaded_callback(profiler, nullptr);
    mono_profiler_set_vtable_loaded_callback(profiler, nullptr);
    for (const char* name : {"DeclaresStaticData", "DeclaresNoStaticData", "vtable DeclaresStaticData"})
        EXPECT_EQ(std::count(LoadedClassNames().begin(), LoadedClassNames().end(), name), 0) << name;
}

// Each way a static can hold an asset: set by a script (in the walk's own
// class, another class, an instance of a generic class) or by the engine.
TEST_F(ObjectLivenessTest, WhatTheStaticsOfClassesInUseHoldIsReported)
{
    TextAsset* asset = ProduceObject<TextAsset>();
    ScriptingObjectHandle wrapper = Held(ObjectToScriptingObject(asset));
    // Each way of holding is tried alone. Without the Release at the end of the loop, the static
    // set by Hold would still report the wrapper when HoldDeep is tested.
    for (const char* hold : {"Hold", "HoldDeep", "HoldInGenericInstance", "HoldInAnotherClass"})
    {
        Call(hold, {wrapper.Get()});
        Reports reports;
        LivenessState* state = liveness_state_new(EngineObjectClass(), 0, &Record, &reports);
        liveness_walk_statics(state);
        liveness_state_free(state);
        EXPECT_EQ(CountOf(reports.words, Word(wrapper.Get())), 1) << hold;
        Call("Release");
    }
    MonoClass* setByEngine = FindTestClass("VeltoTests", "SetByEngine");
    ASSERT_NE(setByEngine, nullptr);
    // Static fields are stored per domain and reached through the vtable, which this call creates
    // if the class has none yet. No managed code writes the field here.
    MonoVTable* vtable = mono_class_vtable(mono_domain_get(), setByEngine);
    // For a reference field the value argument is the object pointer itself, not the address of a
    // variable that holds it.
    mono_field_static_set_value(vtable, mono_class_get_field_from_name(setByEngine, "s_Held"), wrapper.Get());
    Reports reports;
    LivenessState* state = liveness_state_new(EngineObjectClass(), 0, &Record, &reports);
    liveness_walk_statics(state);
    liveness_state_free(state);
    EXPECT_EQ(CountOf(reports.words, Word(wrapper.Get())), 1) << "a static set through the engine";
    // Release does not know this static, so it is cleared by hand before the asset goes; otherwise
    // later walks would still find the wrapper.
    mono_field_static_set_value(vtable, mono_class_get_field_from_name(setByEngine, "s_Held"), nullptr);
    DestroyObjectAndFree(asset);
}

TEST_F(ObjectLivenessTest, TheFilterLeavesOutPlainObjectsAndTaggedClassesAreReportedWithTheBit)
{
    TextAsset* asset = ProduceObject<TextAsset>();
    ScriptingObjectHandle wrapper = Held(ObjectToScriptingObject(asset));
    ScriptingObjectHandle tagged = Held(mono_object_new(mono_domain_get(), FindTestClass("VeltoTests", "Tagged")));
    // Takes an instance and registers its class. Tagged does not derive from the engine object
    // class, so without this the filter would drop it like a plain Node.
    RegisterClassForAssetCollection(tagged.Get());
    int count = 3;
    ScriptingObjectHandle items = Held(Call("Many", {&count}));
    // Stores through Mono's setter because a reference written into a managed array needs the
    // write barrier; a plain native store could hide it from a nursery collection.
    mono_array_setref(reinterpret_cast<MonoArray*>(items.Get()), 0, wrapper.Get());
    mono_array_setref(reinterpret_cast<MonoArray*>(items.Get()), 1, tagged.Get());

    Reports reports;
    LivenessState* state = liveness_state_new(EngineObjectClass(), 0, &Record, &reports);
    liveness_walk_root(items.Get(), state);
    // Compares the whole list, so order counts: element 0, then element 1 with its bit. Element 2
    // is still the plain Node made by Many and must be absent, as must the array, which is the
    // root.
    EXPECT_EQ(reports.words, (std::vector<std::uintptr_t>{Word(wrapper.Get()), Word(tagged.Get(), true)}));
    liveness_state_free(state);
    DestroyObjectAndFree(asset);
}

TEST_F(ObjectLivenessTest, LargeGraphsAreReportedInBatchesOf64AndLongChainsEnd)
{
    int count = 200;
    ScriptingObjectHandle many = Held(Call("Many", {&count}));
    // Deep enough that a walk using one native stack frame per link would risk running out of
    // stack.
    int length = 100000;
    ScriptingObjectHandle chain = Held(Call("Chain", {&length}));

    Reports reports;
    LivenessState* state = liveness_state_new(nullptr, 0, &Record, &reports);
    liveness_walk_root(many.Get(), state);
    // 200 elements make three full batches of 64, which is 192, and a last one of 8: the remainder
    // must be delivered when the walk ends.
    EXPECT_EQ(reports.batchSizes, (std::vector<int>{64, 64, 64, 8}));
    std::vector<std::uintptr_t> sorted = reports.words;
    std::sort(sorted.begin(), sorted.end());
    // Sorting puts equal words side by side, so std::unique returns the end only if no object was
    // reported twice.
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());

    Reports chained;
    // Two states are alive at once here. Their graphs share no objects, so the marks of one cannot
    // change the counts of the other.
    LivenessState* second = liveness_state_new(nullptr, 0, &Record, &chained);
    liveness_walk_root(chain.Get(), second);
    // The head is the root: not marked by its own walk.
    EXPECT_EQ(chained.words.size(), static_cast<size_t>(length - 1));
    liveness_state_free(second);
    liveness_state_free(state);
}

TEST_F(ObjectLivenessTest, CollectionsDuringTheWalkMoveNothingItMarked)
{
    int count = 300;
    // Young objects: the first collection would move them out of the nursery.
    ScriptingObjectHandle many = Held(Call("Many", {&count}));
    // A second managed thread allocates throughout the walk, so collections can also start at
    // moments the test does not choose. StopChurn must follow, as it ends and joins the thread.
    Call("StartChurn");
    Reports reports;
    // Runs between batches, while the walk is unfinished. 300 elements give four batches of 64 and
    // one of 44, so there are five full collections, each after 2000 fresh arrays and nodes.
    reports.afterBatch = [] {
        Call("Garbage");
        mono_gc_collect(mono_gc_max_generation());
    };
    LivenessState* state = liveness_state_new(nullptr, 0, &Record, &reports);
    liveness_walk_root(many.Get(), state);
    // A nursery collection after the walk but before the state is freed, when marked objects must
    // still stay in place.
    mono_gc_collect(0);
    // Still pinned: every element sits where it was reported.
    MonoArray* array = reinterpret_cast<MonoArray*>(many.Get());
    // Must stop the test on a mismatch, because the loop below indexes words up to count.
    ASSERT_EQ(reports.words.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(reports.words[static_cast<size_t>(i)], Word(mono_array_get(array, MonoObject*, i))) << i;
    liveness_state_free(state);
    Call("StopChurn");
}

TEST_F(ObjectLivenessTest, ClassPredicatesTellInterfacesGenericParametersAndAbstractClasses)
{
    // Each row names a Graph method that returns a System.Type, with the two answers expected for
    // it. An interface is abstract as well, because its metadata carries the abstract flag; a
    // generic parameter is not.
    const struct
    {
        const char* method;
        bool interfaceOrParameter;
        bool isAbstract;
    } cases[] = {
        {"InterfaceClass", true, true},
        {"AbstractClass", false, true},
        {"PlainClass", false, false},
        {"TypeParameterClass", true, false},
        {"MethodParameterClass", true, false},
    };
    for (const auto& c : cases)
    {
        MonoObject* type = Call(c.method);
        ASSERT_NE(type, nullptr) << c.method;
        // Goes from the managed Type object to its MonoType and then to the class. For a type
        // parameter this gives the class of the parameter itself, not of a type filled in for it.
        MonoClass* klass = mono_class_from_mono_type(mono_reflection_type_get_type(
            reinterpret_cast<MonoReflectionType*>(type)));
        EXPECT_EQ(class_is_interface_or_generic_parameter(klass), c.interfaceOrParameter) << c.method;
        EXPECT_EQ(class_is_abstract(klass), c.isAbstract) << c.method;
    }
}

TEST_F(ObjectLivenessTest, UnloadingKeepsWhatScriptsReachAndUnloadsTheRest)
{
    PersistentManager& persistent = *GetPersistentManager();
    std::vector<Object*> written;
    // The order matters: it decides the file IDs, so "static" becomes ids[0], "deep" ids[1] and
    // "nothing" ids[2].
    for (const char* text : {"static", "deep", "nothing"})
    {
        TextAsset* asset = ProduceObject<TextAsset>();
        asset->AssignScript(text);
        written.push_back(asset);
    }
    // The assets need a file behind them so that the unloaded one can be loaded again further
    // down.
    ASSERT_TRUE(WriteObjectsAsDataFile(persistent, "liveness.assets", written));
    int ids[3];
    for (int i = 0; i < 3; ++i)
    {
        // File IDs start at 1 while the array starts at 0, hence i + 1.
        ids[i] = persistent.GetInstanceIDFromPathAndFileID("liveness.assets", i + 1);
        ASSERT_NE(LoadObjectByInstanceID(ids[i]), nullptr);
    }
    Call("Hold", {InstanceIDToScriptingObject(ids[0])});
    // Reached only through the static's Holder, its items array and the item field of a second
    // Holder, so keeping it requires following the graph and not just reading statics.
    Call("HoldDeep", {InstanceIDToScriptingObject(ids[1])});
    // The one nobody holds has a wrapper too: the engine's own hold on it
    // keeps nothing.
    ASSERT_NE(InstanceIDToScriptingObject(ids[2]), nullptr);

    // Connects the unloading pass to the managed walk. It stays in force until the hooks are
    // replaced at the end of the test.
    InstallManagedAssetReferences();
    // Keeps managed allocation going on another thread while unloading decides what is still
    // reachable.
    Call("StartChurn");
    UnloadUnusedAssetsImmediate(true);
    Call("StopChurn");
    EXPECT_NE(Object::FindObjectByInstanceID(ids[0]), nullptr);
    EXPECT_NE(Object::FindObjectByInstanceID(ids[1]), nullptr);
    EXPECT_EQ(Object::FindObjectByInstanceID(ids[2]), nullptr);
    // Unloaded, not lost: it loads again from its file.
    auto* reloaded = dynamic_cast<TextAsset*>(LoadObjectByInstanceID(ids[2]));
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetScript(), "nothing");

    // Once the scripts let go, the next pass unloads them too.
    Call("Release");
    UnloadUnusedAssetsImmediate(true);
    // Covers ids[2] as well: it was loaded again above, and no script holds it.
    for (int id : ids)
        EXPECT_EQ(Object::FindObjectByInstanceID(id), nullptr);
    // Empty hooks replace the installed ones, so later unloading does not go on using this test's
    // setup.
    SetUnusedAssetScriptingHooks(UnusedAssetScriptingHooks());
}
TEST_F(ObjectLivenessTest, ObjectsOfTaggedClassesGoToTheirHandlerWhichKeepsWhatTheyUse)
{
    // A style-like object: not an engine object, but it names an asset.
    static int s_UsedAsset;
    // Both variables are static so that the handler lambda can use them without a capture.
    static MonoObject* s_Seen;
    TextAsset* asset = ProduceObject<TextAsset>();
    s_UsedAsset = asset->GetInstanceID();
    s_Seen = nullptr;
    ScriptingObjectHandle tagged = Held(mono_object_new(mono_domain_get(), FindTestClass("VeltoTests", "Tagged")));
    RegisterClassForAssetCollection(tagged.Get());
    // The static holds only the tagged object, whose single field is an int. No managed reference
    // leads to the asset, so only the ID named by the handler can keep it.
    Call("Hold", {tagged.Get()});
    SetTaggedAssetReferenceHandler([](MonoObject* object, dynamic_array<int>& instanceIDs) {
        s_Seen = object;
        instanceIDs.push_back(s_UsedAsset);
    });

    InstallManagedAssetReferences();
    UnloadUnusedAssetsImmediate(true);
    // The handler receives the plain object pointer, without the tag bit that the walk's report
    // carries.
    EXPECT_EQ(s_Seen, tagged.Get());
    EXPECT_NE(Object::FindObjectByInstanceID(s_UsedAsset), nullptr);

    // The static still holds the tagged object, so losing the asset in the next pass shows that
    // the handler's ID alone had kept it.
    SetTaggedAssetReferenceHandler(nullptr);
    UnloadUnusedAssetsImmediate(true);
    // Looked up by ID because the asset pointer is no longer valid after the unload; for the same
    // reason this test does not destroy the asset itself.
    EXPECT_EQ(Object::FindObjectByInstanceID(s_UsedAsset), nullptr);
    SetUnusedAssetScriptingHooks(UnusedAssetScriptingHooks());
}
} // namespace
