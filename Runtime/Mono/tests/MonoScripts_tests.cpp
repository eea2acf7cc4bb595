// Script assets and the script method cache: the MonoScript class and its
// serialized form (written by the data builder too), binding to classes as
// scripts load, the missing class, the classification of classes, the method
// table with its script errors, and the sharing of one cache per class.
#include "DataBuilder/DataBuilder.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/Mono/scripts/MonoScriptCache.h"
#include "Runtime/Mono/wrappers/MonoScriptingBridge.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/tests/BridgeTestSupport.h"
#include "Runtime/core/memory/MurmurHash2A.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/objects/serialize/tests/SerializedFileTestWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <map>

namespace
{
// The mode that script errors are logged with. LogTypeFromMode turns it into kLogTypeError, and
// the log hook further down uses it to pass over other entries.
constexpr int kScriptErrorMode = 2052;

// One manager serves the whole suite, and script caches are registered with it. Tests check exact
// reference counts and expect classes to be unregistered at the end, so a script left alive by one
// test could upset another that uses the same class.
class MonoScripts : public ::testing::Test
{
public:
    static void SetUpTestSuite() { s_Manager = CreateBridgeTestManager(); }
    static void TearDownTestSuite() { DestroyBridgeTestManager(s_Manager); }

protected:
    // Brings a script to the state it has after loading: the names are set first, then the awake
    // step runs, and the script returned is bound to its class or to the missing-class cache. The
    // caller owns it and must destroy it.
    static MonoScript* MakeScript(const char* className, const char* nameSpace = kBridgeScriptsNamespace,
                                  const char* assembly = kBridgeScriptsAssembly)
    {
        MonoScript* script = ProduceObject<MonoScript>();
        script->Init("// source", className, nameSpace, assembly, false);
        script->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return script;
    }
    /// The bound cache of a fresh script of the class; the script is kept
    /// until the test ends so the cache stays registered.
    MonoScriptCache& CacheOf(const char* className)
    {
        // The script is stored before its cache is asked for, so TearDown destroys it whatever the
        // checks find. The reference returned is good only while a script still uses the cache.
        m_Scripts.push_back(MakeScript(className));
        MonoScriptCache* cache = m_Scripts.back()->GetScriptCache();
        EXPECT_NE(cache, nullptr);
        return *cache;
    }
    // An empty table entry becomes "(none)", so filled and empty entries can be compared by one
    // string assertion.
    static std::string NameOf(ScriptingMethod* method)
    {
        return method != nullptr ? mono_method_get_name(method->method) : "(none)";
    }
    // Engine messages follow the fixed entries in the method table, so the message with index 0
    // sits at kScriptMethodCount.
    static int MessageEntry(const MessageDescriptor& message) { return kScriptMethodCount + message.index; }

    // Destroying the scripts gives back their references to the caches, and the registry drops a
    // cache with its last user. Tests that destroy their scripts themselves must not also put them
    // in m_Scripts.
    void TearDown() override
    {
        for (MonoScript* script : m_Scripts)
            DestroyObjectAndFree(script);
    }

    static MonoManager* s_Manager;
    std::vector<MonoScript*> m_Scripts;
    // GoogleTest builds a new fixture object for each test, so the recorder starts empty and the
    // entry counts below belong to one test alone.
    LogRecorder m_Log;
};
MonoManager* MonoScripts::s_Manager = nullptr;

TEST_F(MonoScripts, TheScriptClassIsARegisteredTextAsset)
{
    const ClassTypeInfo* info = Object::FindClassTypeInfo(ClassID(MonoScript));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->className, "MonoScript");
    EXPECT_EQ(Object::GetSuperClassID(ClassID(MonoScript)), ClassID(TextAsset));
    EXPECT_FALSE(info->isAbstract);
    // Produced without Init or the awake step, the script has no cache yet, so its type is "not
    // initialized" rather than "missing".
    MonoScript* script = ProduceObject<MonoScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(script->IsDependencyScanStop());
    EXPECT_EQ(script->GetScriptType(), kScriptTypeNotInitialized) << "no cache before it binds";
    EXPECT_EQ(script->GetClass(), nullptr);
    DestroyObjectAndFree(script);
}

// The type tree describes the layout of the stored data, so the order of the fields matters as
// much as their names and types. Reordering, adding or retyping a field in the transfer code shows
// up here.
TEST_F(MonoScripts, TheSerializedFormIsTheNameThenTheScriptFieldsWithoutTheText)
{
    MonoScript* script = MakeScript("PlainBehaviour");
    TypeTree tree;
    GenerateTypeTree(*script, tree);
    EXPECT_EQ(std::string(tree.m_Type.c_str()), "MonoScript");
    EXPECT_EQ(tree.m_Version, 4);
    struct Field
    {
        const char* name;
        const char* type;
        TransferMetaFlags flags;
    };
    const Field expected[] = {
        {"m_Name", "string", kHideInEditorMask},
        {"m_ExecutionOrder", "int", kMonoScriptFieldFlags},
        {"m_PropertiesHash", "unsigned int", kMonoScriptFieldFlags},
        {"m_ClassName", "string", kMonoScriptFieldFlags},
        {"m_Namespace", "string", kMonoScriptFieldFlags},
        {"m_AssemblyName", "string", kMonoScriptFieldFlags},
        {"m_IsEditorScript", "bool", kHideInEditorMask},
    };
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(tree.m_Children.size(), std::size(expected));
    size_t i = 0;
    for (const TypeTree& child : tree.m_Children)
    {
        EXPECT_EQ(std::string(child.m_Name.c_str()), expected[i].name);
        EXPECT_EQ(std::string(child.m_Type.c_str()), expected[i].type) << expected[i].name;
        // Only the low eight bits are compared here; the alignment flag of the three strings is
        // checked on its own below.
        EXPECT_EQ(child.m_MetaFlag & 0xFF, expected[i].flags) << expected[i].name;
        ++i;
    }
    for (const char* aligned : {"m_ClassName", "m_Namespace", "m_AssemblyName"})
        EXPECT_NE(tree.FindByPath(aligned)->m_MetaFlag & kAlignBytesFlag, 0u) << aligned;
    DestroyObjectAndFree(script);
}

TEST_F(MonoScripts, AScriptReadFromAFileKeepsItsFieldsAndBindsToItsClass)
{
    MonoScript* written = MakeScript("PlainBehaviour");
    written->SetName("PlainBehaviour");
    // A negative order and a hash with its top bit set show that both survive the trip through the
    // file with their signedness intact.
    written->SetExecutionOrder(-25);
    written->SetPropertiesHash(0xCAFEF00Du);
    PersistentManager& persistent = *GetPersistentManager();
    ASSERT_TRUE(WriteObjectsAsDataFile(persistent, "scripts", std::vector<Object*>{written}));

    // The script is the only object written, and it is looked up under file ID 1.
    const int instanceID = persistent.GetInstanceIDFromPathAndFileID("scripts", 1);
    // The script comes back through its instance ID, and by the time it is returned it is bound as
    // well, since its class and type can be read at once.
    MonoScript* script = PPtr<MonoScript>::Deref(instanceID);
    ASSERT_NE(script, nullptr);
    EXPECT_STREQ(script->GetName(), "PlainBehaviour");
    EXPECT_EQ(script->GetExecutionOrder(), -25);
    EXPECT_EQ(script->GetPropertiesHash(), 0xCAFEF00Du);
    EXPECT_EQ(script->GetClassName(), "PlainBehaviour");
    EXPECT_EQ(script->GetNameSpace(), kBridgeScriptsNamespace);
    EXPECT_EQ(script->GetAssemblyName(), kBridgeScriptsAssembly);
    EXPECT_EQ(script->GetScript(), "") << "the source text is not part of a script's form";
    EXPECT_EQ(script->GetScriptFullClassName(), "BridgeTests.PlainBehaviour");
    EXPECT_EQ(script->GetScriptClassName(), "PlainBehaviour");
    EXPECT_EQ(script->GetClass(), BridgeClass("PlainBehaviour"));
    EXPECT_EQ(script->GetScriptType(), kScriptTypeMonoBehaviourDerived);
    DestroyObjectAndFree(script);
}

// Loading happens in two phases. The worker thread reads the fields, and integration on the main
// thread finishes the object and binds it to its class, the part that needs the scripting runtime.
TEST_F(MonoScripts, AScriptReadOnTheLoadingThreadBindsWhenItIsIntegrated)
{
    MonoScript* written = MakeScript("PlainBehaviour");
    PersistentManager& persistent = *GetPersistentManager();
    ASSERT_TRUE(WriteObjectsAsDataFile(persistent, "threadedScripts", std::vector<Object*>{written}));
    const int instanceID = persistent.GetInstanceIDFromPathAndFileID("threadedScripts", 1);

    // The loading thread is not even attached to the runtime: it only reads.
    std::thread([&] { persistent.LoadObjectsThreaded(&instanceID, 1, nullptr); }).join();
    ASSERT_TRUE(persistent.HasThreadedObjectsToIntegrate());
    persistent.IntegrateAllThreadedObjects();

    MonoScript* script = dynamic_cast<MonoScript*>(Object::FindObjectByInstanceID(instanceID));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetClass(), BridgeClass("PlainBehaviour"));
    EXPECT_EQ(script->GetScriptType(), kScriptTypeMonoBehaviourDerived);
    DestroyObjectAndFree(script);
}

// Checks that the builder and the player agree on the form of a script: one side writes it from a
// JSON description, the other loads it through the usual pointer path.
TEST_F(MonoScripts, TheDataBuilderWritesScriptsThePlayerBinds)
{
    testsupport::TempFolder sources;
    // The first script names an existing ScriptableObject class and sets every number. The second
    // leaves out the execution order and the hash, and names a class that the assembly does not
    // have.
    std::ofstream(sources / "scripts.json") << R"({"file": "builtScripts", "objects": [
        {"id": 1, "class": "MonoScript", "fields": {
            "m_Name": "Settings", "m_ClassName": "Settings", "m_Namespace": "BridgeTests",
            "m_AssemblyName": "BridgeScripts.dll", "m_ExecutionOrder": 3, "m_PropertiesHash": 77}},
        {"id": 2, "class": "MonoScript", "fields": {
            "m_Name": "Gone", "m_ClassName": "Gone", "m_Namespace": "", "m_AssemblyName": "BridgeScripts.dll"}}
    ]})";
    // The output goes to the data folder the scripting tests run on, which is where the persistent
    // manager then finds "builtScripts".
    ASSERT_TRUE(DataBuilder::BuildDataFolder(sources.Path(), GetScriptingTestDataFolder()));

    PersistentManager& persistent = *GetPersistentManager();
    MonoScript* settings = PPtr<MonoScript>::Deref(persistent.GetInstanceIDFromPathAndFileID("builtScripts", 1));
    MonoScript* gone = PPtr<MonoScript>::Deref(persistent.GetInstanceIDFromPathAndFileID("builtScripts", 2));
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(settings->GetExecutionOrder(), 3);
    EXPECT_EQ(settings->GetPropertiesHash(), 77u);
    EXPECT_EQ(settings->GetClass(), BridgeClass("Settings"));
    EXPECT_EQ(settings->GetScriptType(), kScriptTypeScriptableObjectDerived);
    // A script whose class is missing still loads as an object; it has no class and carries the
    // missing-script type.
    EXPECT_EQ(gone->GetClass(), nullptr);
    EXPECT_EQ(gone->GetScriptType(), kScriptTypeScriptMissing);
    DestroyObjectAndFree(settings);
    DestroyObjectAndFree(gone);
}

// A class that cannot be found does not leave the script without a cache. It gets a shared one,
// registered under a fixed key, that holds no methods and gives the error type.
TEST_F(MonoScripts, AScriptWhoseClassIsMissingGetsTheMissingScriptError)
{
    MonoScript* first = MakeScript("NoSuchClass");
    MonoScript* second = MakeScript("AnotherMissingClass", "");
    EXPECT_EQ(first->GetClass(), nullptr);
    EXPECT_EQ(first->GetScriptType(), kScriptTypeScriptMissing);
    std::string text;
    GetScriptTypeErrorMessage(text, first->GetScriptType(), first->GetClassName().c_str());
    EXPECT_EQ(text, "The referenced script on this Behaviour is missing!");

    // Every missing class shares one cache, held by the registry and both scripts.
    MonoScriptCache* cache = first->GetScriptCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(second->GetScriptCache(), cache);
    EXPECT_EQ(cache->GetRefCount(), 3);
    const UInt32 hash = GetScriptCacheKeyHash(kClassNotFoundScriptCacheKey);
    EXPECT_EQ(cache->GetKeyHash(), hash);
    EXPECT_EQ(s_Manager->FindScriptCache(hash), cache);
    EXPECT_TRUE(cache->GetMethods().empty());

    // The count goes from 3 to 2 here. After the second script is destroyed the cache itself is
    // gone, so the last check uses the hash saved earlier and no longer touches the pointer.
    DestroyObjectAndFree(first);
    EXPECT_EQ(cache->GetRefCount(), 2);
    DestroyObjectAndFree(second);
    EXPECT_EQ(s_Manager->FindScriptCache(hash), nullptr) << "the last user gone, the registry lets it go";
}

TEST_F(MonoScripts, ClassesAreClassifiedInTheOrderOfTheirFaults)
{
    // Looking up a class by name gives the open generic definition. The type of a field that holds
    // an instance gives the constructed class, and that has to be refused as generic too.
    MonoClassField* genericField = mono_class_get_field_from_name(BridgeClass("HoldsGeneric"), "instance");
    MonoClass* inflated = mono_class_from_mono_type(mono_field_get_type(genericField));
    struct Case
    {
        MonoClass* klass;
        int scriptType;
        const char* text;
    };
    // Each row gives a class, its expected code and the exact text. An interface is reported as
    // abstract because .NET metadata marks interfaces abstract as well. A null text means the
    // row's message is not compared.
    const Case cases[] = {
        {BridgeClass("PlainBehaviour"), kScriptTypeMonoBehaviourDerived, ""},
        {BridgeClass("Settings"), kScriptTypeScriptableObjectDerived, ""},
        {BridgeClass("AbstractBehaviour"), kScriptTypeClassIsAbstract,
         "The class named 'AbstractBehaviour' is abstract. The script class can't be abstract!"},
        {BridgeClass("IScriptLike"), kScriptTypeClassIsAbstract,
         "The class named 'IScriptLike' is abstract. The script class can't be abstract!"},
        {BridgeClass("GenericBehaviour`1"), kScriptTypeClassIsGeneric,
         "The class named 'GenericBehaviour`1' is generic. Generic MonoBehaviours are not supported!"},
        {inflated, kScriptTypeClassIsGeneric, nullptr},
        {BridgeClass("NotAScript"), kScriptTypeClassNotDerived,
         "The class named 'NotAScript' is not derived from MonoBehaviour or ScriptableObject!"},
        {nullptr, kScriptTypeScriptMissing, "The referenced script on this Behaviour is missing!"},
    };
    for (const Case& testCase : cases)
    {
        // Creating a cache takes no reference for the caller, so at this point the registry alone
        // holds it.
        MonoScriptCache* cache = CreateMonoScriptCache(testCase.klass, false, nullptr);
        ASSERT_NE(cache, nullptr);
        const char* name = testCase.klass ? mono_class_get_name(testCase.klass) : "";
        EXPECT_EQ(cache->GetScriptType(), testCase.scriptType) << name;
        // A class with a valid type has a method table, and a refused class has an empty one.
        EXPECT_EQ(cache->GetMethods().empty(), !IsValidScriptType(testCase.scriptType)) << name;
        if (testCase.text != nullptr)
        {
            // Starting from "stale" shows that the text is replaced in every case, also when a
            // valid type has no message to give.
            std::string text = "stale";
            GetScriptTypeErrorMessage(text, cache->GetScriptType(), name);
            EXPECT_EQ(text, testCase.text);
        }
        // A user's reference and back: the registry then lets the cache go.
        cache->AddRef();
        cache->Release();
        EXPECT_EQ(s_Manager->FindScriptCache(GetScriptCacheKeyHash(
                      testCase.klass ? GetScriptCacheKey(testCase.klass) : kClassNotFoundScriptCacheKey)),
                  nullptr);
    }
    EXPECT_TRUE(m_Log.Entries().empty()) << "classifying reports nothing";
}

TEST_F(MonoScripts, ScriptTypeCodesAndTheirTexts)
{
    // The loop runs past both ends of the valid range: 0, 1 and 2 are valid, while -1 and below
    // and 3 are not.
    for (int code = -8; code <= 3; ++code)
        EXPECT_EQ(IsValidScriptType(code), code >= 0 && code <= 2) << code;
    struct Case
    {
        int code;
        const char* text;
    };
    // No class is named in the call, and the texts show 'Unknown' in its place. A code outside the
    // known set, such as -99, gives no text.
    const Case cases[] = {
        {kScriptTypeNotInitialized, "The class named 'Unknown' is not yet initialized!"},
        {kScriptTypeClassDoesNotExist, "The class named 'Unknown' does not exist!"},
        {kScriptTypeClassIsInterface, "The class named 'Unknown' is an interface. The script can't be an interface!"},
        {kScriptTypeMonoBehaviourDerived, ""},
        {kScriptTypeEditorScriptableObjectDerived, ""},
        {-99, ""},
    };
    for (const Case& testCase : cases)
    {
        std::string text = "stale";
        GetScriptTypeErrorMessage(text, testCase.code, "");
        EXPECT_EQ(text, testCase.text) << testCase.code;
    }
}

TEST_F(MonoScripts, TheMethodTableHoldsTheFixedEntriesThenOnePerEngineMessage)
{
    MonoScriptCache& cache = CacheOf("PlainBehaviour");
    const int messageCount = GetMessageDispatchTable()->GetNumberedMessageCount();
    ASSERT_GT(messageCount, 0);
    ASSERT_EQ(static_cast<int>(cache.GetMethods().size()), kScriptMethodCount + messageCount);

    // The entries expected to hold a method, by index. A plain Start fills two of them, the
    // ordinary one and the one for starting it as a coroutine; any index not listed must be empty.
    const std::map<int, std::string> filled = {
        {kScriptMethodUpdate, "Update"},       {kScriptMethodLateUpdate, "LateUpdate"},
        {kScriptMethodFixedUpdate, "FixedUpdate"}, {kScriptMethodAwake, "Awake"},
        {kScriptMethodStart, "Start"},         {kScriptMethodOnEnable, "OnEnable"},
        {kScriptMethodOnDisable, "OnDisable"}, {kScriptMethodCoroutineStart, "Start"},
        {kScriptMethodGUI, "OnGUI"},           {kScriptMethodOnDestroy, "OnDestroy"},
        {MessageEntry(kOnApplicationQuit), "OnApplicationQuit"},
    };
    // The loop goes over the whole table and not just the listed entries, so a method put in a
    // wrong slot is caught as well.
    for (int index = 0; index < static_cast<int>(cache.GetMethods().size()); ++index)
    {
        auto expected = filled.find(index);
        EXPECT_EQ(NameOf(cache.GetMethod(index)), expected != filled.end() ? expected->second : "(none)") << index;
    }
    // Valid indices run from 0 to kScriptMethodCount + messageCount - 1. One step outside at
    // either end gives null and does not read past the table.
    EXPECT_EQ(cache.GetMethod(-1), nullptr);
    EXPECT_EQ(cache.GetMethod(kScriptMethodCount + messageCount), nullptr);
    // The name map holds every instance method, the non-engine ones too.
    EXPECT_NE(cache.FindMethodByName("Helper"), nullptr);
    EXPECT_NE(cache.FindMethodByName("ToString"), nullptr) << "base classes count";
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(MonoScripts, OneCacheServesEveryScriptOfAClassAndIsBuiltOnce)
{
    MonoScript* first = MakeScript("PlainBehaviour");
    MonoScriptCache* cache = first->GetScriptCache();
    // This is a copy of the table, taken so that its size can be compared after another script has
    // moved away from the cache.
    const auto methods = cache->GetMethods();
    MonoScript* second = MakeScript("PlainBehaviour");
    EXPECT_EQ(second->GetScriptCache(), cache);
    // Asking for the cache of a known class finds the registered one and adds no reference: the
    // count of 3 is the registry and the two scripts.
    EXPECT_EQ(CreateMonoScriptCache(BridgeClass("PlainBehaviour"), false, nullptr), cache);
    EXPECT_EQ(cache->GetRefCount(), 3);
    EXPECT_EQ(cache->GetKeyHash(), GetScriptCacheKeyHash("BridgeScripts:BridgeTests:PlainBehaviour"));
    // The key joins assembly, namespace and class with colons, and the assembly goes in without
    // its ".dll" ending.
    EXPECT_EQ(GetScriptCacheKey(BridgeClass("PlainBehaviour")), "BridgeScripts:BridgeTests:PlainBehaviour");

    // Rebinding to another class gives the old cache back.
    second->Rebuild(BridgeClass("CoroutineBehaviour"));
    EXPECT_EQ(cache->GetRefCount(), 2);
    EXPECT_NE(second->GetScriptCache(), cache);
    EXPECT_EQ(cache->GetMethods().size(), methods.size());
    DestroyObjectAndFree(second);
    DestroyObjectAndFree(first);
    EXPECT_EQ(s_Manager->FindScriptCache(GetScriptCacheKeyHash("BridgeScripts:BridgeTests:PlainBehaviour")), nullptr);
}

// A coroutine Start or Main must not be called as a plain method, so its plain entry stays empty
// and only the coroutine entry is filled. Update has no coroutine entry, so a coroutine Update is
// left out with an error.
TEST_F(MonoScripts, CoroutineVersionsOfStartAndMainFillOnlyTheEntriesTheyAreCalledThrough)
{
    MonoScriptCache& cache = CacheOf("CoroutineBehaviour");
    EXPECT_EQ(cache.GetMethod(kScriptMethodStart), nullptr);
    EXPECT_EQ(cache.GetMethod(kScriptMethodMain), nullptr);
    EXPECT_EQ(NameOf(cache.GetMethod(kScriptMethodCoroutineStart)), "Start");
    EXPECT_EQ(NameOf(cache.GetMethod(kScriptMethodCoroutineMain)), "Main");
    EXPECT_EQ(cache.GetMethod(kScriptMethodUpdate), nullptr);
    std::vector<LogRecorder::Entry> errors = m_Log.Matching("Script error (");
    ASSERT_EQ(errors.size(), 1u) << "Start and Main are left out silently";
    EXPECT_EQ(errors[0].text, "Script error (CoroutineBehaviour): Update() can not be a coroutine.");
}

TEST_F(MonoScripts, TheMostDerivedDeclarationOfANameIsTheOneSeen)
{
    MonoScriptCache& cache = CacheOf("PlainStartDerived");
    ScriptingMethod* start = cache.GetMethod(kScriptMethodStart);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(mono_method_get_class(start->method), BridgeClass("PlainStartDerived"));
    // The derived Start is a plain method, so both entries point to the same record, and the
    // base's Start appears in neither.
    EXPECT_EQ(cache.GetMethod(kScriptMethodCoroutineStart), start);
    ScriptingMethod* awake = cache.GetMethod(kScriptMethodAwake);
    ASSERT_NE(awake, nullptr);
    EXPECT_EQ(mono_method_get_class(awake->method), BridgeClass("CoroutineStartBase")) << "inherited methods count";
}

// Each method with a wrong signature leaves its entry empty and logs one error, while the fitting
// OnAudioFilterRead of the same class is still accepted. One bad method does not cost the class
// its others.
TEST_F(MonoScripts, MethodsThatDoNotFitAreLeftOutWithOneScriptErrorEach)
{
    MonoScript* script = MakeScript("BadSignatures");
    m_Scripts.push_back(script);
    MonoScriptCache& cache = *script->GetScriptCache();
    // This first read builds the table and so produces the errors compared below.
    EXPECT_EQ(cache.GetMethod(kScriptMethodUpdate), nullptr);
    EXPECT_EQ(cache.GetMethod(kScriptMethodRenderImage), nullptr);
    EXPECT_EQ(cache.GetMethod(kScriptMethodNetworkInstantiate), nullptr);
    EXPECT_EQ(NameOf(cache.GetMethod(kScriptMethodAudioFilterRead)), "OnAudioFilterRead");

    // The list is compared as a whole, so the order of the errors and each text down to its
    // spacing are part of the check.
    const std::vector<std::string> expected = {
        "Script error (BadSignatures): Update() can not take parameters.",
        "Script error(BadSignatures): OnRenderImage.\nThe function parameters have to be of type: RenderTexture and "
        "RenderTexture.\nThe function will be ignored.",
        "Script error (BadSignatures): OnNetworkInstantiate.\nThe function must have exactly 1 parameters.\nThe "
        "function will be ignored.",
    };
    std::vector<std::string> logged;
    for (const LogRecorder::Entry& entry : m_Log.Entries())
    {
        logged.push_back(entry.text);
        EXPECT_EQ(entry.mode, kScriptErrorMode);
        EXPECT_EQ(LogTypeFromMode(entry.mode), kLogTypeError);
        // The entry carries the script's instance ID as its object and the manager's as its
        // identifier, so two different objects are named in each error.
        EXPECT_EQ(entry.instanceID, script->GetInstanceID()) << "against the script being bound";
        EXPECT_EQ(entry.identifier, s_Manager->GetInstanceID());
    }
    EXPECT_EQ(logged, expected);
}

// A log hook that reads the cache whose script errors it is given.
MonoScriptCache* g_HookedCache = nullptr;
int g_HookedErrors = 0;
int g_HookedReadsThatFound = 0;
// Counts script errors and, from inside the report, looks up a method of the same cache. If errors
// were reported before the table was complete, this lookup would fail or wait on the build it was
// called from.
void ReadTheCacheOnAScriptError(const char*, int, const char*, int, int mode, int, int)
{
    if (mode != kScriptErrorMode)
        return;
    ++g_HookedErrors;
    if (g_HookedCache->FindMethodByName("OnAudioFilterRead") != nullptr)
        ++g_HookedReadsThatFound;
}

// Binding only classifies the class. The method table is put off until something reads it, and the
// errors found in the build are reported after it, once.
TEST_F(MonoScripts, AClassTableIsBuiltOnItsFirstReadAndItsErrorsReportedOnceAfterIt)
{
    MonoScript* script = MakeScript("BadSignatures");
    m_Scripts.push_back(script);
    MonoScriptCache& cache = *script->GetScriptCache();
    EXPECT_EQ(cache.GetScriptType(), kScriptTypeMonoBehaviourDerived) << "classified as it loads";
    EXPECT_FALSE(cache.HasBuiltMethods()) << "a script nothing has used yet holds no table";
    EXPECT_TRUE(m_Log.Entries().empty()) << "its errors wait for the build";

    // A hook that reaches the class again while an error is reported finds
    // the table built, instead of waiting on the build it is called from.
    g_HookedCache = &cache;
    g_HookedErrors = 0;
    g_HookedReadsThatFound = 0;
    // The hook goes in before the first read, because that read triggers the build and the
    // reports.
    SetLogEntryCallback(ReadTheCacheOnAScriptError);
    EXPECT_EQ(NameOf(cache.GetMethod(kScriptMethodAudioFilterRead)), "OnAudioFilterRead");
    EXPECT_TRUE(cache.HasBuiltMethods());
    // Three errors are expected, for Update, OnRenderImage and OnNetworkInstantiate, and the hook
    // must find the table readable during each of them.
    EXPECT_EQ(g_HookedErrors, 3);
    EXPECT_EQ(g_HookedReadsThatFound, 3);
    cache.GetMethods();
    EXPECT_EQ(cache.FindMethodByName("Update"), cache.FindMethodByName("Update"));
    EXPECT_EQ(g_HookedErrors, 3) << "later reads report nothing again";
    // The hook is removed before TearDown destroys the script, since g_HookedCache would otherwise
    // point to a cache that is gone.
    SetLogEntryCallback(nullptr);
}

// Collects the names in the order they are registered; the registration callback is a plain
// function, so the list is global and the test clears it first.
std::vector<std::string> g_RegisteredRemoteCalls;
void RecordRemoteCall(const char* name)
{
    g_RegisteredRemoteCalls.emplace_back(name);
}

// Remote calls cannot wait for the method table, so they are found and registered while the script
// binds. The names and their order are compared, then matched with the cache's own list.
TEST_F(MonoScripts, RemoteCallsAreRegisteredAsTheScriptLoadsInNameOrder)
{
    g_RegisteredRemoteCalls.clear();
    SetScriptRPCRegistration(RecordRemoteCall);
    MonoScriptCache& cache = CacheOf("RemoteCalls");
    // Registration is switched off again before anything reads the table, so every recorded name
    // must come from the load.
    SetScriptRPCRegistration(nullptr);
    EXPECT_FALSE(cache.HasBuiltMethods());
    // The override of Shadowed hides its base's attribute; Inherited is the base's.
    const std::vector<std::string> expected = {"Aim", "Hit", "Inherited"};
    EXPECT_EQ(g_RegisteredRemoteCalls, expected);
    const std::vector<const ScriptingMethod*>* remoteCalls = cache.GetRemoteCalls();
    ASSERT_NE(remoteCalls, nullptr);
    std::vector<std::string> found;
    for (const ScriptingMethod* method : *remoteCalls)
        found.push_back(mono_method_get_name(method->method));
    ASSERT_EQ(found, expected);
    // The table built later finds the same records by name.
    EXPECT_EQ(cache.FindMethodByName("Hit"), (*remoteCalls)[1]);
    EXPECT_EQ(mono_method_get_class(cache.FindMethodByName("Shadowed")->method), BridgeClass("RemoteCalls"));
}

// A message method is accepted only if its parameters match what the engine passes. Refused ones
// leave their table entry empty, and each kind of mismatch has its own text.
TEST_F(MonoScripts, EngineMessagesAcceptOnlyTheParametersTheEngineCanPass)
{
    MonoScriptCache& cache = CacheOf("MessageReceivers");
    struct Case
    {
        const MessageDescriptor& message;
        bool accepted;
        const char* error;
    };
    // A null error means no text is looked for. That covers the accepted rows and also
    // kOnTransformChanged, which is left out without a report.
    const Case cases[] = {
        {kOnTriggerEnter, true, nullptr},
        {kOnTriggerExit, false, "This message parameter has to be of type: Collider\n"},
        {kOnTriggerStay, true, nullptr},
        {kOnCollisionEnter, true, nullptr},
        {kOnBecameVisible, false, "The message may not have any parameters.\n"},
        {kOnLevelWasLoaded, false, "The message must have 0 or 1 parameters.\n"},
        {kOnApplicationPause, false, "This message parameter has to be of type: \n"},
        {kOnApplicationFocus, true, nullptr},
        {kOnJointBreak, true, nullptr},
        {kOnBecameInvisible, true, nullptr},
        {kOnTransformChanged, false, nullptr},
    };
    for (const Case& testCase : cases)
    {
        // The first pass of the loop builds the whole table and logs all its errors; later passes
        // only read the result.
        EXPECT_EQ(cache.GetMethod(MessageEntry(testCase.message)) != nullptr, testCase.accepted)
            << testCase.message.name;
        if (testCase.error != nullptr)
        {
            EXPECT_EQ(m_Log.Count(std::string("Script error: ") + testCase.message.name + "\n" + testCase.error +
                                  "The message will be ignored."),
                      1)
                << testCase.message.name;
        }
    }
    // Four rows carry an error text: OnTriggerExit, OnBecameVisible, OnLevelWasLoaded and
    // OnApplicationPause. An exact total also rules out a report for a row that expects none.
    EXPECT_EQ(m_Log.Entries().size(), 4u) << "no message for a message scripts never receive";
}

TEST_F(MonoScripts, ACacheKeyHashIsThePublishedMurmurHash2)
{
    // SMHasher's verification value of MurmurHash2: keys {}, {0}, {0, 1}, ...
    // hashed with seed 256 - n, the results hashed with seed 0.
    unsigned char key[256];
    unsigned char hashes[256 * 4];
    for (int i = 0; i < 256; ++i)
    {
        // Byte i is stored now but first hashed in the next pass, because the length passed is i.
        // Pass 0 hashes nothing with seed 256, and pass 255 hashes the bytes 0 to 254 with seed 1.
        key[i] = static_cast<unsigned char>(i);
        const uint32_t hash = MurmurHash2(key, static_cast<size_t>(i), static_cast<uint32_t>(256 - i));
        // The hashes are laid down in the machine's byte order and then hashed as bytes, so the
        // expected value holds on a little-endian machine.
        std::memcpy(&hashes[i * 4], &hash, 4);
    }
    EXPECT_EQ(MurmurHash2(hashes, sizeof(hashes), 0), 0x27864C1Eu);
    // The key's hash covers its 13 characters without the closing zero and uses a fixed seed.
    EXPECT_EQ(GetScriptCacheKeyHash("ClassNotFound"), MurmurHash2("ClassNotFound", 13, 0xD00DD00D));
}

// A script can also be made straight from a class, with no asset behind it. Its names are taken
// from the class, its instance ID is negative, and the manager can find it by name or by class.
TEST_F(MonoScripts, AScriptMadeForAClassIsARunTimeObjectTheManagerKnows)
{
    MonoScript* script = CreateMonoScriptForClass(BridgeClass("Settings"));
    ASSERT_NE(script, nullptr);
    EXPECT_LT(script->GetInstanceID(), 0);
    EXPECT_EQ(script->GetClassName(), "Settings");
    EXPECT_EQ(script->GetNameSpace(), "BridgeTests");
    EXPECT_EQ(script->GetAssemblyName(), "BridgeScripts.dll");
    EXPECT_EQ(script->GetPropertiesHash(), 0u);
    EXPECT_EQ(script->GetClass(), BridgeClass("Settings"));
    EXPECT_EQ(s_Manager->FindRuntimeScript("Settings"), script);
    EXPECT_EQ(s_Manager->FindRuntimeScriptByClass(BridgeClass("Settings")), script);

    // The object model asks the bridge for a known script's hash and full name.
    script->SetPropertiesHash(0x1234u);
    UInt32 hash = 0;
    std::string fullName;
    EXPECT_TRUE(GetScriptingBridge().FindScriptSerializationHash("Settings", "BridgeTests", "BridgeScripts.dll", hash,
                                                                 fullName));
    EXPECT_EQ(hash, 0x1234u);
    EXPECT_EQ(fullName, "BridgeTests.Settings");
    // The class and assembly match but the namespace does not, and that is enough for the lookup
    // to fail.
    EXPECT_FALSE(GetScriptingBridge().FindScriptSerializationHash("Settings", "Elsewhere", "BridgeScripts.dll", hash,
                                                                  fullName));
    DestroyObjectAndFree(script);
    // Destroying the script also takes it out of the manager's lookup, which would otherwise hand
    // out a pointer to a dead object.
    EXPECT_EQ(s_Manager->FindRuntimeScript("Settings"), nullptr);
}
} // namespace
