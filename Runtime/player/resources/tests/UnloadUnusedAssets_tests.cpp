#include "Runtime/player/resources/UnloadUnusedAssets.h"

#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/tests/PersistentTestSupport.h"
#include "Runtime/player/resources/GenericSlowGarbageCollector.h"
#include "Runtime/player/resources/InstanceIDIndexLookup.h"
#include "Runtime/player/resources/ResourceManager.h"

#include <gtest/gtest.h>

constexpr int ClassID_AssetUserComponent = 226;

/// A scene component that uses one asset, as a renderer uses its material.
class AssetUserComponent : public Component
{
    REGISTER_DERIVED_CLASS(AssetUserComponent, Component)
    DECLARE_OBJECT_SERIALIZE()

    AssetUserComponent(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    PPtr<Object> m_Asset;
};

template <class TransferFunction>
void AssetUserComponent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Asset);
}

IMPLEMENT_CLASS(AssetUserComponent)
IMPLEMENT_OBJECT_SERIALIZE(AssetUserComponent)

/// Takes the script behaviour's class ID for this program.
constexpr int ClassID_ScriptBehaviourStandIn = ClassID_MonoBehaviour;

class ScriptBehaviourStandIn : public Component
{
    REGISTER_DERIVED_CLASS(ScriptBehaviourStandIn, Component)

    ScriptBehaviourStandIn(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
};

IMPLEMENT_CLASS(ScriptBehaviourStandIn)

namespace
{
bool IsLoaded(int instanceID)
{
    return Object::FindObjectByInstanceID(instanceID) != nullptr;
}

/// Every object in memory goes away at the end of the test, so one test's
/// leftovers never count in another's pass.
class UnloadUnusedAssetsTest : public PersistentManagerTest
{
protected:
    void SetUp() override
    {
        PersistentManagerTest::SetUp();
        RunQuietly(true);
    }
    void TearDown() override
    {
        SetUnusedAssetScriptingHooks(UnusedAssetScriptingHooks());
        for (int slot = 0; slot < kManagerSlotCount; ++slot)
            SetManagerInSlot(slot, nullptr);
        std::vector<Object*> left;
        Object::FindObjectsOfClass(ClassID(Object), &left, false);
        for (Object* object : left)
        {
            Object::RemoveFromInstanceIDTable(object);
            Object::DeleteWithoutEvents(object);
        }
        PersistentManagerTest::TearDown();
    }

    int RunQuietly(bool includeManaged)
    {
        ReportCapture quiet;
        return UnloadUnusedAssetsImmediate(includeManaged);
    }

    /// A scene game object (made at run time) with an asset-user component.
    AssetUserComponent* MakeSceneUser(Object* asset)
    {
        GameObject* gameObject = ProduceObject<GameObject>();
        AssetUserComponent* user = ProduceObject<AssetUserComponent>();
        gameObject->AppendComponent(*user);
        user->m_Asset = asset;
        return user;
    }

    static std::vector<int> s_ManagedReferences;
};

std::vector<int> UnloadUnusedAssetsTest::s_ManagedReferences;
} // namespace

void RegisterClass_AssetUserComponentForTests()
{
    RegisterClass_AssetUserComponent();
    RegisterClass_ScriptBehaviourStandIn();
}

namespace
{
TEST_F(UnloadUnusedAssetsTest, KeepsWhatLiveObjectsReferenceAndDeletesTheRest)
{
    // Run-time assets: one used by a scene component, one by nothing, and a
    // chain held by an object that asks to stay.
    PersistentTestAsset* used = MakeAsset(1);
    PersistentTestAsset* unused = MakeAsset(2);
    PersistentTestAsset* keeper = MakeAsset(3);
    PersistentTestAsset* kept = MakeAsset(4);
    PersistentTestAsset* keptFurther = MakeAsset(5);
    keeper->SetHideFlags(4);
    keeper->m_Ref = kept;
    kept->m_Refs.push_back(PPtr<Object>(keptFurther));
    // Hide flags without the value-4 bit keep nothing.
    PersistentTestAsset* hidden = MakeAsset(6);
    hidden->SetHideFlags(3);
    AssetUserComponent* user = MakeSceneUser(used);
    const int gameObjectID = user->GetGameObjectInstanceID();
    // A component on no game object still counts as part of the scene.
    AssetUserComponent* loose = ProduceObject<AssetUserComponent>();

    const int ids[] = {used->GetInstanceID(), unused->GetInstanceID(), keeper->GetInstanceID(),
                       kept->GetInstanceID(), keptFurther->GetInstanceID(), hidden->GetInstanceID(),
                       user->GetInstanceID(), gameObjectID, loose->GetInstanceID()};
    const bool stays[] = {true, false, true, true, true, false, true, true, true};

    ReportCapture capture;
    EXPECT_EQ(UnloadUnusedAssetsImmediate(true), 2);
    for (size_t i = 0; i < std::size(ids); ++i)
        EXPECT_EQ(IsLoaded(ids[i]), stays[i]) << "object " << i;
    EXPECT_EQ(capture.Total(), 0u) << capture.Dump();
    const int now = static_cast<int>(Object::GetInstanceIDTableSize());
    EXPECT_EQ(capture.PrintedCount(
                  FormatString("\nUnloading 2 unused Assets to reduce memory usage. Loaded Objects now: %d.\n", now)),
              1);
    EXPECT_EQ(capture.PrintedCount("Total: "), 1);
    EXPECT_EQ(capture.PrintedCount("CreateObjectMapping: "), 1);
}

TEST_F(UnloadUnusedAssetsTest, WithNothingUnusedReportsZero)
{
    MakeSceneUser(MakeAsset(1));
    const int before = static_cast<int>(Object::GetInstanceIDTableSize());
    ReportCapture capture;
    EXPECT_EQ(UnloadUnusedAssetsImmediate(true), 0);
    EXPECT_EQ(static_cast<int>(Object::GetInstanceIDTableSize()), before);
    EXPECT_EQ(capture.PrintedCount(FormatString(
                  "\nUnloading 0 unused Assets to reduce memory usage. Loaded Objects now: %d.\n", before)),
              1)
        << capture.Dump();
}

TEST_F(UnloadUnusedAssetsTest, DeletedFileAssetsLoadAgainOnTheNextReference)
{
    WriteAssetFile("assets", 3);
    const int first = m_Manager->GetInstanceIDFromPathAndFileID("assets", 1);
    const int second = m_Manager->GetInstanceIDFromPathAndFileID("assets", 2);
    ASSERT_NE(PPtr<Object>::Deref(first), nullptr);
    ASSERT_NE(PPtr<Object>::Deref(second), nullptr);
    MakeSceneUser(Object::FindObjectByInstanceID(second));

    EXPECT_EQ(RunQuietly(true), 1);
    EXPECT_FALSE(IsLoaded(first));
    EXPECT_TRUE(IsLoaded(second));

    // The deleted asset kept its place in its file.
    PersistentTestAsset* again = static_cast<PersistentTestAsset*>(PPtr<Object>::Deref(first));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetInstanceID(), first);
    EXPECT_EQ(again->m_Value, 100);
}

TEST_F(UnloadUnusedAssetsTest, AnUnusedPrefabGoesWithItsComponents)
{
    // File objects have the positive IDs of their places in the file.
    auto placeID = [this](int pathID) { return m_Manager->GetInstanceIDFromPathAndFileID("prefabs", pathID); };
    GameObject* prefab = ProduceObject<GameObject>(placeID(1));
    AssetUserComponent* part = ProduceObject<AssetUserComponent>(placeID(2));
    prefab->AppendComponent(*part);
    PersistentTestAsset* material = ProduceObject<PersistentTestAsset>(placeID(3));
    part->m_Asset = material;
    ASSERT_TRUE(m_Manager->WriteFile("prefabs", {{prefab, 1}, {part, 2}, {material, 3}}));
    const int prefabID = prefab->GetInstanceID();
    const int partID = part->GetInstanceID();
    const int materialID = material->GetInstanceID();
    ASSERT_TRUE(prefab->IsPersistent());

    EXPECT_EQ(RunQuietly(true), 3);
    for (int id : {prefabID, partID, materialID})
        EXPECT_FALSE(IsLoaded(id)) << id;

    // Once something live uses the prefab, it and what it uses stay.
    GameObject* loaded = static_cast<GameObject*>(PPtr<Object>::Deref(prefabID));
    ASSERT_NE(loaded, nullptr);
    PersistentTestAsset* keeper = MakeAsset(8);
    keeper->SetHideFlags(4);
    keeper->m_Ref = loaded;
    ASSERT_NE(PPtr<Object>::Deref(partID), nullptr);
    ASSERT_NE(PPtr<Object>::Deref(materialID), nullptr);
    EXPECT_EQ(RunQuietly(true), 0);
    for (int id : {prefabID, partID, materialID})
        EXPECT_TRUE(IsLoaded(id)) << id;
}

TEST_F(UnloadUnusedAssetsTest, AKeptTransformKeepsItsGameObjectItsParentAndItsChildren)
{
    // A persistent hierarchy of three game objects with transforms: a root, a
    // middle one and a leaf. What keeps one transform keeps the game objects
    // reached through the transforms' own links.
    struct Pair
    {
        GameObject* gameObject;
        Transform* transform;
    };
    std::vector<Pair> pairs;
    for (int i = 0; i < 3; ++i)
    {
        GameObject* gameObject = ProduceObject<GameObject>();
        Transform* transform = ProduceObject<Transform>();
        transform->Reset();
        gameObject->AppendComponent(*transform);
        if (i > 0)
            transform->SetParent(pairs.back().transform, 0);
        gameObject->SetPersistentFlag(true);
        transform->SetPersistentFlag(true);
        pairs.push_back({gameObject, transform});
    }
    std::vector<int> ids;
    for (const Pair& pair : pairs)
        ids.insert(ids.end(), {pair.gameObject->GetInstanceID(), pair.transform->GetInstanceID()});

    PersistentTestAsset* keeper = MakeAsset(1);
    keeper->SetHideFlags(4);
    keeper->m_Ref = pairs[1].transform;
    EXPECT_EQ(RunQuietly(true), 0);
    for (int id : ids)
        EXPECT_TRUE(IsLoaded(id)) << id;

    // Kept by nothing, the whole hierarchy goes.
    keeper->m_Ref = PPtr<Object>();
    EXPECT_EQ(RunQuietly(true), 6);
    for (int id : ids)
        EXPECT_FALSE(IsLoaded(id)) << id;
}

TEST_F(UnloadUnusedAssetsTest, ManagersAndBundlesKeepThemselvesButNotWhatTheyList)
{
    PersistentTestAsset* listed = MakeAsset(1);
    PersistentTestAsset* settingsAsset = MakeAsset(2);
    ResourceManager* resources = ProduceObject<ResourceManager>();
    resources->SetEntries({{"listed", PPtr<Object>(listed)}}, {});
    SetManagerInSlot(kResourceManagerSlot, resources);
    // What only an unused asset references goes with it.
    PersistentTestAsset* holder = MakeAsset(3);
    holder->m_Ref = settingsAsset;
    const int ids[] = {listed->GetInstanceID(), settingsAsset->GetInstanceID(), resources->GetInstanceID(),
                       holder->GetInstanceID()};

    EXPECT_EQ(RunQuietly(true), 3);
    EXPECT_FALSE(IsLoaded(ids[0]));
    EXPECT_FALSE(IsLoaded(ids[1]));
    EXPECT_TRUE(IsLoaded(ids[2]));
    EXPECT_FALSE(IsLoaded(ids[3]));
}

TEST_F(UnloadUnusedAssetsTest, ManagedReferencesCountOnlyWhenAsked)
{
    WriteAssetFile("assets", 1);
    const int texture = m_Manager->GetInstanceIDFromPathAndFileID("assets", 1);
    ASSERT_NE(PPtr<Object>::Deref(texture), nullptr);
    s_ManagedReferences = {texture, 0, 123456};
    UnusedAssetScriptingHooks hooks;
    hooks.collectManagedReferences = [](dynamic_array<int>& ids) {
        for (int id : s_ManagedReferences)
            ids.push_back(id);
    };
    SetUnusedAssetScriptingHooks(hooks);

    EXPECT_EQ(RunQuietly(true), 0);
    EXPECT_TRUE(IsLoaded(texture));
    EXPECT_EQ(RunQuietly(false), 1);
    EXPECT_FALSE(IsLoaded(texture));
}

TEST_F(UnloadUnusedAssetsTest, UnattachedScriptsAreNotifiedBeforeTheyGo)
{
    ScriptBehaviourStandIn* attached = ProduceObject<ScriptBehaviourStandIn>();
    ProduceObject<GameObject>()->AppendComponent(*attached);
    ScriptBehaviourStandIn* loose = ProduceObject<ScriptBehaviourStandIn>();
    ScriptBehaviourStandIn* destroyedByAnother = ProduceObject<ScriptBehaviourStandIn>();
    const int attachedID = attached->GetInstanceID();
    const int looseID = loose->GetInstanceID();
    // Whichever loose script is notified first destroys the other, which then
    // is neither notified nor deleted a second time.
    s_ManagedReferences = {looseID, destroyedByAnother->GetInstanceID()};
    static std::vector<int> notified;
    notified.clear();
    UnusedAssetScriptingHooks hooks;
    hooks.callDisableForUnload = [](Object& behaviour) {
        notified.push_back(behaviour.GetInstanceID());
        const int other = behaviour.GetInstanceID() == s_ManagedReferences[0] ? s_ManagedReferences[1]
                                                                               : s_ManagedReferences[0];
        DestroyObjectAndFree(Object::FindObjectByInstanceID(other));
    };
    SetUnusedAssetScriptingHooks(hooks);

    EXPECT_EQ(RunQuietly(true), 2);
    EXPECT_TRUE(IsLoaded(attachedID));
    EXPECT_FALSE(IsLoaded(s_ManagedReferences[0]));
    EXPECT_FALSE(IsLoaded(s_ManagedReferences[1]));
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_NE(notified[0], attachedID);
}

TEST_F(UnloadUnusedAssetsTest, EveryUnusedAssetGoesHoweverOftenTheKeptOnesAreReached)
{
    // The pass stops looking for unused objects once it found as many as the
    // marking left: an object reached several times, or a mark left over
    // from an earlier pass, must not make it stop short. Each round keeps a
    // different set of assets, every kept one reached through three holders
    // and a managed reference; the unused ones lie among them.
    constexpr int kAssets = 60;
    std::vector<PersistentTestAsset*> assets;
    for (int i = 0; i < kAssets; ++i)
        assets.push_back(MakeAsset(i));
    std::vector<PersistentTestAsset*> holders;
    for (int i = 0; i < 3; ++i)
    {
        holders.push_back(MakeAsset(1000 + i));
        holders.back()->SetHideFlags(4);
    }
    UnusedAssetScriptingHooks hooks;
    hooks.collectManagedReferences = [](dynamic_array<int>& ids) {
        for (int id : s_ManagedReferences)
            ids.push_back(id);
    };
    SetUnusedAssetScriptingHooks(hooks);

    // Kept every round: every second asset, then every third, then none of the rest.
    const int keepEvery[] = {2, 3, 7};
    for (int round = 0; round < 3; ++round)
    {
        std::vector<int> kept;
        std::vector<int> dropped;
        std::vector<size_t> droppedPlaces;
        s_ManagedReferences.clear();
        for (PersistentTestAsset* holder : holders)
            holder->m_Refs.clear();
        for (size_t place = 0; place < assets.size(); ++place)
        {
            PersistentTestAsset* asset = assets[place];
            if (asset == nullptr)
                continue;
            if (asset->m_Value % keepEvery[round] != 0)
            {
                dropped.push_back(asset->GetInstanceID());
                droppedPlaces.push_back(place);
                continue;
            }
            kept.push_back(asset->GetInstanceID());
            s_ManagedReferences.push_back(asset->GetInstanceID());
            for (PersistentTestAsset* holder : holders)
                holder->m_Refs.push_back(PPtr<Object>(asset));
        }

        EXPECT_EQ(RunQuietly(true), static_cast<int>(dropped.size())) << "round " << round;
        for (int id : kept)
            EXPECT_TRUE(IsLoaded(id)) << "round " << round << ", object " << id;
        for (int id : dropped)
            EXPECT_FALSE(IsLoaded(id)) << "round " << round << ", object " << id;
        // The unloaded assets are freed: forgotten, never read again.
        for (size_t place : droppedPlaces)
            assets[place] = nullptr;
    }
}

TEST(InstanceIDIndexLookup, FlatArrayForSmallFileIDsAndAMapOtherwise)
{
    const struct
    {
        std::vector<std::pair<int, int>> entries;
        bool flat;
    } cases[] = {
        {{{2, 0}, {63998, 1}, {-12, 2}}, true},
        {{{2, 0}, {64000, 1}, {-12, 2}}, false},
        {{{-12, 0}, {-14, 1}}, true},
    };
    for (const auto& c : cases)
    {
        dynamic_array<std::pair<int, int>> entries(kMemTempAlloc);
        for (const auto& entry : c.entries)
            entries.push_back(entry);
        InstanceIDIndexLookup lookup;
        lookup.Build(entries);
        EXPECT_EQ(lookup.UsesFlatArray(), c.flat);
        for (const auto& [id, index] : c.entries)
            EXPECT_EQ(lookup.Find(id), index) << id;
        for (int absent : {0, 4, 63996, 64002, 1 << 30, -1, -2, -16})
            EXPECT_EQ(lookup.Find(absent), -1) << absent;
    }
}

} // namespace
