// Engine objects and their managed wrappers: one wrapper per object, bound
// under the object-creation lock; wrappers resolve back to their objects and
// read as null once the object is gone; the managed class of an engine class;
// searches by managed type; destruction from scripts; tracked records.
#include "Runtime/Mono/wrappers/FindObjectsOfType.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"
#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/Mono/wrappers/ScriptingDestroy.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingThreadAttach.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/objects/assets/TextAsset.h"
#include "Runtime/Mono/wrappers/TrackedScriptingObject.h"
#include "Runtime/Mono/tests/BridgeTestClasses.h"
#include "Runtime/Mono/tests/BridgeTestSupport.h"
#include "Runtime/objects/model/DelayedCallManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/tests/SerializedFileTestWriter.h"
#include "Runtime/objects/streaming/PreloadData.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace
{
// The delayed destruction of scripts goes through the player's immediate one.
class DestroyingPlayerLoop : public PlayerLoopInterface
{
public:
    // The instance installs itself as the process's player loop for its own lifetime. The
    // destructor sets null rather than the loop that was there before, so two of these must not be
    // nested.
    DestroyingPlayerLoop() { SetPlayerLoop(this); }
    ~DestroyingPlayerLoop() override { SetPlayerLoop(nullptr); }
    // The leading :: picks the free function. Without it the name would find this method and call
    // itself without end.
    void DestroyObjectImmediately(Object* object, bool force) override { ::DestroyObjectImmediately(object, force); }
};

// The manager is shared by the whole suite, while the fixture and its log recorder are built anew
// for each test, so a log count covers one test's messages. Objects are not cleaned up by the
// fixture: a test destroys what it makes, or it would still be there for the searches by type in a
// later test.
class ScriptingWrappers : public ::testing::Test
{
public:
    static void SetUpTestSuite() { s_Manager = CreateBridgeTestManager(); }
    static void TearDownTestSuite() { DestroyBridgeTestManager(s_Manager); }

protected:
    // The caller owns the asset and ends it with DestroyObjectAndFree or by unloading it. No
    // wrapper exists yet: the first ObjectToScriptingObject call makes one.
    static TextAsset* MakeTextAsset(const char* text)
    {
        TextAsset* asset = ProduceObject<TextAsset>();
        asset->AssignScript(text);
        return asset;
    }
    /// A game object with a Transform and an enabled camera.
    static GameObject* MakeCameraObject(const char* name)
    {
        // Tests end the result with the immediate destruction of the game object and do not free
        // its transform or camera separately.
        GameObject* gameObject = CreateGameObjectWithTransform(name);
        Camera* camera = ProduceObject<Camera>();
        gameObject->AddComponentInternal(*camera);
        camera->SetEnabled(true);
        return gameObject;
    }
    static Camera* CameraOf(GameObject& gameObject) { return gameObject.QueryComponent<Camera>(); }
    static MonoClass* EngineClass(const char* name) { return s_Manager->GetEngineClass(name, false); }

    // Static because the suite's set-up runs before any fixture instance exists.
    static MonoManager* s_Manager;
    LogRecorder m_Log;
};
MonoManager* ScriptingWrappers::s_Manager = nullptr;

TEST_F(ScriptingWrappers, AnObjectHasOneWrapperThatResolvesBackToIt)
{
    TextAsset* asset = MakeTextAsset("words");
    // The raw pointer may be kept here without a handle because a bound wrapper is pinned while
    // its object lives, which WrappersStayPutAndValidAcrossCollections checks.
    MonoObject* wrapper = ObjectToScriptingObject(asset);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(ObjectToScriptingObject(asset), wrapper);
    EXPECT_EQ(InstanceIDToScriptingObject(asset->GetInstanceID()), wrapper);
    EXPECT_EQ(mono_object_get_class(wrapper), EngineClass("TextAsset"));
    EXPECT_EQ(asset->GetManagedWrapper(), wrapper);

    // A wrapper leads back in two ways, by its instance ID and by its cached native pointer. Both
    // are checked apart from the typed conversions, which add the class test.
    EXPECT_EQ(GetInstanceIDFromScriptingWrapper(wrapper), asset->GetInstanceID());
    EXPECT_EQ(GetCachedPtrFromScriptingWrapper(wrapper), asset);
    EXPECT_EQ(ScriptingObjectToObject<TextAsset>(wrapper), asset);
    EXPECT_EQ(ScriptingObjectToObject<Object>(wrapper), asset);
    EXPECT_EQ(ScriptingObjectToObject<GameObject>(wrapper), nullptr) << "a wrapper of another class is not taken";

    // The managed side sees the same object.
    EXPECT_EQ(UnboxInt(CallBridgeStatic("WrapperProbe", "InstanceID", {wrapper})), asset->GetInstanceID());
    EXPECT_FALSE(UnboxBool(CallBridgeStatic("WrapperProbe", "IsNull", {wrapper})));
    EXPECT_TRUE(UnboxBool(CallBridgeStatic("WrapperProbe", "IsTrue", {wrapper})));

    // The asset goes before the log is read, so that a message logged during its destruction would
    // fail the test too.
    DestroyObjectAndFree(asset);
    EXPECT_TRUE(m_Log.Entries().empty());
}

// The receiver test remembers the derived class that passed last; whatever
// passed before, a wrapper of another class is still refused, and a wrapper
// without cached pointer is still resolved and tested.
TEST_F(ScriptingWrappers, TheClassTestHoldsForEachWrapperWhateverPassedBefore)
{
    GameObject* holder = MakeCameraObject("eye");
    TextAsset* asset = MakeTextAsset("words");
    Camera* camera = CameraOf(*holder);
    Transform* transform = holder->GetTransformPtr();
    // Nothing binds these two wrappers to an object, so handles have to keep them alive through
    // the allocations that follow.
    ScriptingObjectHandle unboundCamera(CallBridgeStatic("WrapperProbe", "MakeUnbound", {}));
    ScriptingObjectHandle unboundAsset(CallBridgeStatic("WrapperProbe", "MakeUnbound", {}));
    // Setting the instance ID alone leaves the cached pointer empty. A conversion then has to look
    // the object up by ID before it can test the class, which is the slower path this test wants
    // to cover beside the bound wrappers.
    SetScriptingWrapperInstanceID(unboundCamera.Get(), camera->GetInstanceID());
    SetScriptingWrapperInstanceID(unboundAsset.Get(), asset->GetInstanceID());

    // The last two fields hold the expected result of converting to Component and to Behaviour,
    // with null for a refusal. A transform is a Component but no Behaviour, so its two results
    // differ, whereas the camera passes as both.
    struct Case
    {
        const char* what;
        MonoObject* wrapper;
        Object* asComponent;
        Object* asBehaviour;
    };
    const Case cases[] = {
        {"camera", ObjectToScriptingObject(camera), camera, camera},
        {"transform", ObjectToScriptingObject(transform), transform, nullptr},
        {"text asset", ObjectToScriptingObject(asset), nullptr, nullptr},
        {"unbound camera", unboundCamera.Get(), camera, camera},
        {"unbound text asset", unboundAsset.Get(), nullptr, nullptr},
        {"game object", ObjectToScriptingObject(holder), nullptr, nullptr},
    };
    // Twice round, so each case also follows every other one.
    for (int round = 0; round < 2; ++round)
    {
        for (const Case& c : cases)
        {
            // The order of the cases matters: the text asset comes right after the transform has
            // passed as a Component, so a remembered class taken without comparing it would let
            // the asset through here.
            EXPECT_EQ(ScriptingObjectToObject<Component>(c.wrapper), c.asComponent) << c.what << ", round " << round;
            EXPECT_EQ(ScriptingObjectToObject<Behaviour>(c.wrapper), c.asBehaviour) << c.what << ", round " << round;
            // Every wrapper passes as Object, which also puts a pass for the widest class just
            // before the stricter tests of the next case.
            EXPECT_NE(ScriptingObjectToObject<Object>(c.wrapper), nullptr) << c.what << ", round " << round;
        }
    }
    DestroyObjectAndFree(asset);
    ::DestroyObjectImmediately(holder, false);
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(ScriptingWrappers, AnEngineClassWithoutAManagedClassGetsItsNearestBaseClasses)
{
    GameObject* gameObject = MakeCameraObject("Probe");
    // Neither scripts nor the preload table have a managed class of their own.
    MonoScript* script = ProduceObject<MonoScript>();
    PreloadData* preload = ProduceObject<PreloadData>();
    struct Case
    {
        Object* object;
        const char* managedClass;
    };
    // The first three have a managed class of the same name. For the script the search up the base
    // classes stops at TextAsset, and for the preload table it goes on to Object.
    const Case cases[] = {
        {gameObject, "GameObject"},
        {gameObject->GetTransformPtr(), "Transform"},
        {CameraOf(*gameObject), "Camera"},
        {script, "TextAsset"},
        {preload, "Object"},
    };
    for (const Case& testCase : cases)
    {
        MonoObject* wrapper = ObjectToScriptingObject(testCase.object);
        ASSERT_NE(wrapper, nullptr) << testCase.managedClass;
        // The class pointers are compared, so a wrapper of a class further up, such as Object for
        // the script, fails although it could hold the object.
        EXPECT_EQ(mono_object_get_class(wrapper), EngineClass(testCase.managedClass)) << testCase.managedClass;
    }
    ::DestroyObjectImmediately(gameObject, false);
    DestroyObjectAndFree(script);
    DestroyObjectAndFree(preload);
}

TEST_F(ScriptingWrappers, AScriptBehaviourWithoutScriptInstanceHasNoWrapper)
{
    MonoBehaviour* behaviour = ProduceObject<MonoBehaviour>();
    EXPECT_EQ(ObjectToScriptingObject(behaviour), nullptr);
    // The refused request must leave nothing behind on the behaviour, or a later request would
    // find a wrapper without a script instance.
    EXPECT_EQ(behaviour->GetManagedWrapper(), nullptr);
    // A null object and instance ID 0 both mean "no object" and give a null wrapper instead of an
    // error.
    EXPECT_EQ(ObjectToScriptingObject(nullptr), nullptr);
    EXPECT_EQ(InstanceIDToScriptingObject(0), nullptr);
    DestroyObjectAndFree(behaviour);
}

TEST_F(ScriptingWrappers, WrappersOfClassIDsOutsideTheTableAreNotMade)
{
    // The three values are one below the range, the first one past its end, and one far beyond it
    // (1 << 20 is 1048576), so both bounds are tested.
    for (int classID : {-1, kClassIDLimit, 1 << 20})
        EXPECT_EQ(InstantiateScriptingWrapperForClassID(classID), nullptr) << classID;
    MonoObject* unbound = InstantiateScriptingWrapperForClassID(ClassID(TextAsset));
    ASSERT_NE(unbound, nullptr);
    // A new wrapper has instance ID 0 until it is bound, so there is nothing to look up and the
    // conversion below gives null even for the matching class.
    EXPECT_EQ(GetInstanceIDFromScriptingWrapper(unbound), 0);
    EXPECT_EQ(ScriptingObjectToObject<TextAsset>(unbound), nullptr);
}

TEST_F(ScriptingWrappers, BindingKeepsTheWrapperBoundFirst)
{
    TextAsset* asset = MakeTextAsset("");
    MonoObject* first = InstantiateScriptingWrapperForClassID(ClassID(TextAsset));
    // The handle is taken before the second wrapper is allocated, since that allocation may start
    // a collection while the first is not yet bound.
    ScriptingObjectHandle firstHeld(first);
    EXPECT_EQ(BindScriptingWrapper(first, *asset), first);
    MonoObject* second = InstantiateScriptingWrapperForClassID(ClassID(TextAsset));
    // Binding returns the wrapper that holds the object, which need not be the one passed in.
    // Callers have to go on with the return value: here the second wrapper is offered and the
    // first comes back.
    EXPECT_EQ(BindScriptingWrapper(second, *asset), firstHeld.Get());
    EXPECT_EQ(GetInstanceIDFromScriptingWrapper(second), 0) << "the dropped wrapper stays unbound";
    DestroyObjectAndFree(asset);
}

TEST_F(ScriptingWrappers, ThreadsRequestingOneObjectsWrapperGetTheSameOne)
{
    // A single object would rarely catch both threads in the same moment; 200 of them in a row
    // give the race many chances.
    constexpr int kObjects = 200;
    std::vector<TextAsset*> assets;
    for (int i = 0; i < kObjects; ++i)
        assets.push_back(MakeTextAsset(""));
    // These vectors lie in native memory, where the collector does not count the pointers as
    // references. They stay valid because bound wrappers are pinned. Each thread appends to its
    // own vector, so no lock is needed.
    std::vector<MonoObject*> seen[2];
    std::atomic<int> ready{0};
    auto request = [&](int index) {
        // A thread has to be attached before it touches managed objects. Attaching comes before
        // the count, so its cost does not pull the two loops apart.
        AttachCurrentThreadToScripting(GetMonoRootDomain());
        ++ready;
        // Spinning until both threads have counted themselves lets them start on the first asset
        // at nearly the same time.
        while (ready.load() < 2)
        {
        }
        for (TextAsset* asset : assets)
            seen[index].push_back(ObjectToScriptingObject(asset));
        DetachCurrentThreadFromScripting();
    };
    std::thread first(request, 0);
    std::thread second(request, 1);
    // Both threads must have ended before the vectors are read below.
    first.join();
    second.join();
    for (int i = 0; i < kObjects; ++i)
    {
        ASSERT_NE(seen[0][i], nullptr);
        EXPECT_EQ(seen[0][i], seen[1][i]) << i;
        EXPECT_EQ(assets[i]->GetManagedWrapper(), seen[0][i]);
        DestroyObjectAndFree(assets[i]);
    }
}

TEST_F(ScriptingWrappers, BindingWaitsForTheObjectCreationLock)
{
    TextAsset* asset = MakeTextAsset("");
    std::atomic<bool> done{false};
    // Taken before the requester starts, so that it cannot bind the wrapper first.
    AcquireObjectCreationLock();
    std::thread requester([&] {
        AttachCurrentThreadToScripting(GetMonoRootDomain());
        ObjectToScriptingObject(asset);
        done = true;
        DetachCurrentThreadFromScripting();
    });
    // The wait gives the requester time to reach the lock. If it is too slow to get there, the
    // checks below still hold, so a loaded machine can hide an error but cannot make a correct
    // build fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(done.load()) << "the wrapper was bound while another thread held the lock";
    EXPECT_EQ(asset->GetManagedWrapper(), nullptr);
    // The lock has to be released before the join: the requester waits for the lock and this
    // thread would wait for the requester, so neither would go on.
    ReleaseObjectCreationLock();
    requester.join();
    EXPECT_TRUE(done.load());
    EXPECT_NE(asset->GetManagedWrapper(), nullptr);
    DestroyObjectAndFree(asset);
}

TEST_F(ScriptingWrappers, ADestroyedObjectsWrapperReadsAsNullButKeepsItsInstanceID)
{
    TextAsset* asset = MakeTextAsset("gone soon");
    TextAsset* other = MakeTextAsset("stays");
    // Read now, because the asset's memory is gone when the ID is compared.
    const int instanceID = asset->GetInstanceID();
    // The handles keep the managed wrappers alive beyond their native objects, which is the state
    // under test.
    ScriptingObjectHandle wrapper(ObjectToScriptingObject(asset));
    ScriptingObjectHandle otherWrapper(ObjectToScriptingObject(other));
    ScriptingObjectHandle unbound(CallBridgeStatic("WrapperProbe", "MakeUnbound", {}));
    // A negative ID belongs to an object made at run time. There is no file to load it from again,
    // so resolving the dead wrapper must end in null. The unloaded asset further down has a
    // positive ID and does come back.
    ASSERT_LT(instanceID, 0) << "made at run time";

    DestroyObjectAndFree(asset);
    MonoObject* dead = wrapper.Get();
    EXPECT_EQ(GetCachedPtrFromScriptingWrapper(dead), nullptr);
    EXPECT_EQ(GetInstanceIDFromScriptingWrapper(dead), instanceID);
    EXPECT_EQ(ScriptingObjectToObject<TextAsset>(dead), nullptr);

    ScriptingRaise raise;
    // This variant does not throw by itself: it returns null and records the exception in the
    // raise argument, so a caller must look there to learn why it got null.
    EXPECT_EQ(ScriptingObjectToObjectOrThrow<TextAsset>(dead, raise), nullptr);
    ASSERT_TRUE(raise.IsSet());
    MonoObject* raised = reinterpret_cast<MonoObject*>(raise.Get());
    EXPECT_STREQ(mono_class_get_name(mono_object_get_class(raised)), "NullReferenceException");

    // Managed code sees null through the engine's equality.
    EXPECT_TRUE(UnboxBool(CallBridgeStatic("WrapperProbe", "IsNull", {wrapper.Get()})));
    EXPECT_FALSE(UnboxBool(CallBridgeStatic("WrapperProbe", "IsTrue", {wrapper.Get()})));
    EXPECT_EQ(UnboxInt(CallBridgeStatic("WrapperProbe", "InstanceID", {wrapper.Get()})), instanceID);
    // The dead wrapper still has its old ID and the unbound one has 0. They are equal all the
    // same, because wrappers without a live object count as null before their IDs matter.
    EXPECT_TRUE(UnboxBool(CallBridgeStatic("WrapperProbe", "AreEqual", {wrapper.Get(), unbound.Get()})))
        << "all dead wrappers are equal";
    EXPECT_FALSE(UnboxBool(CallBridgeStatic("WrapperProbe", "AreEqual", {wrapper.Get(), otherWrapper.Get()})));
    EXPECT_TRUE(UnboxBool(CallBridgeStatic("WrapperProbe", "IsNull", {unbound.Get()})));
    DestroyObjectAndFree(other);
}

TEST_F(ScriptingWrappers, WrappersStayPutAndValidAcrossCollections)
{
    std::vector<TextAsset*> assets;
    // The collector does not see pointers in this vector, so what keeps the wrappers alive and in
    // place is their binding alone.
    std::vector<MonoObject*> wrappers;
    for (int i = 0; i < 64; ++i)
    {
        assets.push_back(MakeTextAsset(""));
        wrappers.push_back(ObjectToScriptingObject(assets.back()));
    }
    for (int round = 0; round < 8; ++round)
    {
        // The 20000 short-lived objects of a round fill the young generation, so that collections
        // have something to clear and a reason to move whatever is not pinned.
        for (int i = 0; i < 20000; ++i)
            mono_object_new(mono_domain_get(), BridgeClass("Unrelated"));
        // Even rounds collect generation 0 and odd rounds the oldest one, so with eight rounds the
        // wrappers go through four collections of each kind.
        mono_gc_collect(round % 2 == 0 ? 0 : mono_gc_max_generation());
    }
    for (size_t i = 0; i < assets.size(); ++i)
    {
        EXPECT_EQ(ObjectToScriptingObject(assets[i]), wrappers[i]) << "a bound wrapper is pinned";
        EXPECT_EQ(ScriptingObjectToObject<TextAsset>(wrappers[i]), assets[i]);
        DestroyObjectAndFree(assets[i]);
    }
}

TEST_F(ScriptingWrappers, AnUnloadedAssetIsLoadedAgainThroughItsOldWrapper)
{
    PersistentManager& persistent = *GetPersistentManager();
    ASSERT_TRUE(WriteObjectsAsDataFile(persistent, "bridge-assets", std::vector<Object*>{MakeTextAsset("on disk")}));
    // File ID 1 is the single object written above. IDs of objects in files are positive, in
    // contrast to the negative ones given at run time.
    const int instanceID = persistent.GetInstanceIDFromPathAndFileID("bridge-assets", 1);
    ASSERT_GT(instanceID, 0);
    // A null wrapper is valid input for the conversion and gives null.
    TextAsset* loaded = ScriptingObjectToObject<TextAsset>(nullptr);
    EXPECT_EQ(loaded, nullptr);

    loaded = dynamic_cast<TextAsset*>(ResolveObjectInstanceID(instanceID));
    ASSERT_NE(loaded, nullptr);
    ScriptingObjectHandle wrapper(ObjectToScriptingObject(loaded));
    // The native object is gone after this, so the pointer must not be used again; what remains is
    // its instance ID.
    UnloadAssetObject(loaded);
    // This lookup sees loaded objects alone and therefore gives null, whereas
    // ResolveObjectInstanceID above read the same ID from the file.
    EXPECT_EQ(Object::FindObjectByInstanceID(instanceID), nullptr);
    EXPECT_EQ(GetCachedPtrFromScriptingWrapper(wrapper.Get()), nullptr);

    // The file still has it: the old wrapper's instance ID loads it again.
    TextAsset* reloaded = ScriptingObjectToObject<TextAsset>(wrapper.Get());
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->GetInstanceID(), instanceID);
    EXPECT_EQ(reloaded->GetScript(), "on disk");
    MonoObject* newWrapper = ObjectToScriptingObject(reloaded);
    // Loading through the old wrapper does not bind it again. Two wrappers with the same instance
    // ID exist from here on, so code must not compare wrapper addresses across an unload.
    EXPECT_NE(newWrapper, wrapper.Get()) << "a rebound object gets a new wrapper";
    EXPECT_EQ(ResolveObjectInstanceIDOrNull(0), nullptr);
    // The asset is returned although it is no component, so callers cannot rely on this function
    // for a class test.
    EXPECT_EQ(ResolveComponentInstanceID(instanceID), reloaded);
    UnloadAssetObject(reloaded);
    // Unloading null is accepted.
    UnloadAssetObject(nullptr);
}

TEST_F(ScriptingWrappers, AManagedClassStandsForItsOwnOrItsNearestEngineClass)
{
    MonoClass* holdsGeneric = BridgeClass("HoldsGeneric");
    (void)holdsGeneric;
    struct Case
    {
        MonoClass* klass;
        const char* label;
        int classID;
    };
    // ScriptableObject and the scripts derived from it share MonoBehaviour's ID, so the ID alone
    // does not tell a script object from a behaviour. The script class called Transform also gets
    // that ID: the base classes decide, not the name. Classes outside the engine's hierarchy, and
    // null, give -1.
    const Case cases[] = {
        {EngineClass("Object"), "Object", ClassID(Object)},
        {EngineClass("Component"), "Component", ClassID(Component)},
        {EngineClass("Camera"), "Camera", ClassID(Camera)},
        {EngineClass("TextAsset"), "TextAsset", ClassID(TextAsset)},
        {EngineClass("MonoBehaviour"), "MonoBehaviour", ClassID(MonoBehaviour)},
        {EngineClass("ScriptableObject"), "ScriptableObject", ClassID(MonoBehaviour)},
        {BridgeClass("PlainBehaviour"), "a script", ClassID(MonoBehaviour)},
        {BridgeClass("Settings"), "a script object", ClassID(MonoBehaviour)},
        {BridgeClass("Transform"), "a script named like an engine class", ClassID(MonoBehaviour)},
        {mono_get_string_class(), "System.String", -1},
        {BridgeClass("NotAScript"), "a plain class", -1},
        {nullptr, "null", -1},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(GetClassIDForScriptingClass(testCase.klass), testCase.classID) << testCase.label;
}

TEST_F(ScriptingWrappers, SearchesByTypeKeepOnlyWhatTheirModeAllows)
{
    GameObject* active = MakeCameraObject("Active");
    GameObject* inactive = MakeCameraObject("Inactive");
    // The three cameras differ in one property each, so a search result shows which property its
    // mode lets through.
    inactive->Deactivate();
    GameObject* hidden = MakeCameraObject("Hidden");
    // The flags are set on the camera itself, because that is the object the searches look for.
    CameraOf(*hidden)->SetHideFlags(4);
    MonoBehaviour* behaviourWithoutInstance = ProduceObject<MonoBehaviour>();
    TextAsset* sceneAsset = MakeTextAsset("");
    TextAsset* persistentAsset = MakeTextAsset("");
    // The flag makes this one count as an asset, while the other text asset, made in the same way,
    // counts as a scene object.
    persistentAsset->SetPersistentFlag(true);

    auto found = [&](MonoClass* klass, int mode) {
        std::vector<Object*> objects;
        MonoArray* array = FindAllObjectsOfType(TypeOf(klass), mode);
        EXPECT_NE(array, nullptr);
        // A gtest ASSERT cannot be used in a lambda that returns a value, so the failure is
        // recorded above and the array is left unread here.
        if (array == nullptr)
            return objects;
        // The element class must be the class asked for: a search for cameras gives a Camera
        // array, not an array of Object, even if it is empty.
        EXPECT_EQ(mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(array))), klass);
        for (uintptr_t i = 0; i < mono_array_length(array); ++i)
            objects.push_back(ScriptingObjectToObject<Object>(mono_array_get(array, MonoObject*, i)));
        return objects;
    };
    using Objects = std::vector<Object*>;
    // Ascending instance IDs: run-time IDs count down, so the newest comes first.
    auto byInstanceID = [](Objects objects) {
        std::sort(objects.begin(), objects.end(),
                  [](Object* a, Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
        return objects;
    };
    Camera* activeCamera = CameraOf(*active);
    Camera* inactiveCamera = CameraOf(*inactive);
    Camera* hiddenCamera = CameraOf(*hidden);
    EXPECT_EQ(found(EngineClass("Camera"), kFindSceneObjects), (Objects{activeCamera}));
    // The inactive camera is no asset, yet it appears from this mode on. The hidden one is still
    // left out.
    EXPECT_EQ(found(EngineClass("Camera"), kFindObjectsIncludingAssets),
              byInstanceID({activeCamera, inactiveCamera}));
    EXPECT_EQ(found(EngineClass("Camera"), kFindAllObjects), byInstanceID({activeCamera, inactiveCamera, hiddenCamera}));
    EXPECT_EQ(found(EngineClass("TextAsset"), kFindSceneObjects), (Objects{sceneAsset}));
    EXPECT_EQ(found(EngineClass("TextAsset"), kFindObjectsIncludingAssets),
              byInstanceID({sceneAsset, persistentAsset}));
    EXPECT_TRUE(found(EngineClass("MonoBehaviour"), kFindAllObjects).empty()) << "no wrapper, not listed";
    // The script class shares its class ID with MonoBehaviour, so the behaviour made above is a
    // candidate by ID, but it has no instance of this script.
    EXPECT_TRUE(found(BridgeClass("PlainBehaviour"), kFindAllObjects).empty());

    // And from a script, through the internal call.
    EXPECT_EQ(UnboxInt(CallBridgeStatic("WrapperProbe", "CountFound", {TypeOf(EngineClass("Camera"))})), 1);
    EXPECT_TRUE(m_Log.Entries().empty());

    persistentAsset->SetPersistentFlag(false);
    DestroyObjectAndFree(persistentAsset);
    DestroyObjectAndFree(sceneAsset);
    DestroyObjectAndFree(behaviourWithoutInstance);
    for (GameObject* gameObject : {active, inactive, hidden})
        ::DestroyObjectImmediately(gameObject, false);
}

TEST_F(ScriptingWrappers, AnUnusableTypeIsReportedAndFindsNothingAtAll)
{
    // An unusable type gives a null array, unlike a usable type without matches, which gives an
    // empty one. Callers have to tell the two apart before reading the length.
    EXPECT_EQ(FindAllObjectsOfType(TypeOf(mono_get_string_class()), kFindSceneObjects), nullptr);
    // Counted before the script searches for the same type below, which could log the message
    // again.
    EXPECT_EQ(m_Log.Count("FindAllObjectsOfType: The type has to be derived from VeltoEngine.Object. Type is String."), 1);
    EXPECT_EQ(FindAllObjectsOfType(nullptr, kFindSceneObjects), nullptr);
    EXPECT_EQ(m_Log.Count("FindAllObjectsOfType: Invalid Type"), 1);
    EXPECT_EQ(UnboxInt(CallBridgeStatic("WrapperProbe", "CountFound", {TypeOf(mono_get_string_class())})), -1);
}

TEST_F(ScriptingWrappers, DestroyWithoutDelayStopsTheBehavioursOfTheObjectAndItsChildrenAtOnce)
{
    // Has to be in place before the delayed calls run, since they end in its
    // DestroyObjectImmediately.
    DestroyingPlayerLoop loop;
    GameManager* delayedCalls = CreateGameManagerFromCode(ClassID(DelayedCallManager));
    ASSERT_NE(delayedCalls, nullptr);
    // Destruction from scripts is queued in the delayed call manager, even without a delay, so the
    // slot must be filled before the first request.
    SetManagerInSlot(kDelayedCallManagerSlot, delayedCalls);
    GameObject* parent = MakeCameraObject("Parent");
    GameObject* child = MakeCameraObject("Child");
    GameObject* grandchild = MakeCameraObject("Grandchild");
    // Three levels are needed to tell "direct children" from "all descendants".
    child->GetTransformPtr()->SetParent(parent->GetTransformPtr());
    grandchild->GetTransformPtr()->SetParent(child->GetTransformPtr());
    GameObject* delayed = MakeCameraObject("Delayed");
    ScriptingObjectHandle parentWrapper(ObjectToScriptingObject(parent));
    ScriptingObjectHandle delayedCameraWrapper(ObjectToScriptingObject(CameraOf(*delayed)));

    CallBridgeStatic("WrapperProbe", "DestroyNow", {parentWrapper.Get()});
    // The parent and its child can still be read here: the request has disabled their cameras but
    // the objects live until the delayed calls are run.
    EXPECT_FALSE(CameraOf(*parent)->GetEnabled());
    EXPECT_FALSE(CameraOf(*child)->GetEnabled());
    EXPECT_TRUE(CameraOf(*grandchild)->GetEnabled()) << "only the direct children stop at once";
    DestroyObjectFromScripting(delayedCameraWrapper.Get(), 5.0f);
    EXPECT_TRUE(CameraOf(*delayed)->GetEnabled()) << "a later destruction leaves the behaviour running";
    // Destroying null from a script is accepted and adds no message to the log.
    DestroyObjectFromScripting(nullptr, 0.0f);

    // Runs the calls that are due: the parent's request had no delay, while the camera's delay of
    // 5 has not passed, so its wrapper must still have a native pointer below.
    GetDelayedCallManager().Update(kDelayedCallUpdate);
    EXPECT_EQ(GetCachedPtrFromScriptingWrapper(parentWrapper.Get()), nullptr) << "destroyed with the delayed calls";
    EXPECT_NE(GetCachedPtrFromScriptingWrapper(delayedCameraWrapper.Get()), nullptr);
    EXPECT_TRUE(m_Log.Entries().empty());

    ::DestroyObjectImmediately(delayed, false);
    // The slot is emptied before the manager is freed, so that it does not point at freed memory
    // in between.
    SetManagerInSlot(kDelayedCallManagerSlot, nullptr);
    DestroyObjectAndFree(delayedCalls);
}

TEST_F(ScriptingWrappers, ATrackedRecordKeepsOneManagedFaceThatPointsBackAtIt)
{
    // The managed face stores this record's address. The record lives on the stack, so it has to
    // be released before the test returns.
    TrackedScriptingRecord record;
    MonoClass* face = BridgeClass("TrackedFace");
    MonoObject* first = GetOrCreateTrackedScriptingObject(&record, face);
    ASSERT_NE(first, nullptr);
    // A handle of 0 means the record has no face.
    EXPECT_NE(record.handle, 0u);
    mono_gc_collect(mono_gc_max_generation());
    EXPECT_EQ(GetOrCreateTrackedScriptingObject(&record, face), first) << "pinned: the same object, in place";

    MonoClassField* field = mono_class_get_field_from_name(face, "m_Record");
    void* stored = nullptr;
    mono_field_get_value(first, field, &stored);
    EXPECT_EQ(stored, &record);

    ReleaseTrackedScriptingObject(&record);
    EXPECT_EQ(record.handle, 0u);
    mono_field_get_value(first, field, &stored);
    // Managed code may hold the face longer than the record exists, so releasing must clear the
    // stored address as well as the handle.
    EXPECT_EQ(stored, nullptr);

    EXPECT_EQ(GetOrCreateTrackedScriptingObject(nullptr, face), nullptr);
    // The record was released above, so this really tries to create a face instead of returning
    // the earlier one. Without a field for the address the class is refused, with a message.
    EXPECT_EQ(GetOrCreateTrackedScriptingObject(&record, BridgeClass("NoFields")), nullptr);
    EXPECT_EQ(m_Log.Count("has no field for its native record"), 1);
}
} // namespace
