// The unloading of unused assets keeps what a running coroutine holds.
#include "Runtime/Mono/behaviours/Coroutine.h"
#include "Runtime/Mono/liveness/ManagedAssetReferences.h"
#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/objects/assets/TextAsset.h"
#include "Runtime/Mono/tests/BehaviourTestSupport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/objects/serialize/tests/SerializedFileTestWriter.h"
#include "Runtime/player/resources/UnloadUnusedAssets.h"

namespace
{
using CoroutineLivenessTest = BehaviourTest;

// Three text assets are written to one data file and loaded. The first is reachable through a
// static, the second through a local of a running coroutine, the third through nothing. The first
// purge must take the third alone, the second purge the other two.
TEST_F(CoroutineLivenessTest, AStaticAndACoroutineLocalKeepTheirAssetsAndNothingElseDoes)
{
    PersistentManager& persistent = *GetPersistentManager();
    std::vector<Object*> written;
    for (const char* text : {"static", "coroutine", "nothing"})
    {
        TextAsset* asset = ProduceObject<TextAsset>();
        asset->AssignScript(text);
        written.push_back(asset);
    }
    ASSERT_TRUE(WriteObjectsAsDataFile(persistent, "coroutine.assets", written));
    int ids[3];
    for (int i = 0; i < 3; ++i)
    {
        // Positions in the file count from 1 in the order of `written`, so i + 1 makes ids[0] the
        // static's asset, ids[1] the coroutine's and ids[2] the unreferenced one.
        ids[i] = persistent.GetInstanceIDFromPathAndFileID("coroutine.assets", i + 1);
        ASSERT_NE(LoadObjectByInstanceID(ids[i]), nullptr);
    }
    MonoBehaviour* holder = AddScript(*MakeGameObject("Holder"), "LivenessHolder");
    CallStatic("LivenessHolder", "Hold", {InstanceIDToScriptingObject(ids[0])});
    ASSERT_NE(StartCoroutineByName(*holder, "HoldWhileRunning", InstanceIDToScriptingObject(ids[1])), nullptr);
    ASSERT_TRUE(holder->HasActiveCoroutines());
    RunFrame();

    InstallManagedAssetReferences();
    UnloadUnusedAssetsImmediate(true);
    EXPECT_NE(Object::FindObjectByInstanceID(ids[0]), nullptr);
    EXPECT_NE(Object::FindObjectByInstanceID(ids[1]), nullptr);
    EXPECT_EQ(Object::FindObjectByInstanceID(ids[2]), nullptr);

    // With the behaviour gone, its coroutine holds nothing any more.
    DestroyNow(holder->GetGameObjectPtr());
    // The static outlives the behaviour, so it has to be emptied separately before the purge can
    // take ids[0].
    CallStatic("LivenessHolder", "Release", {});
    UnloadUnusedAssetsImmediate(true);
    EXPECT_EQ(Object::FindObjectByInstanceID(ids[0]), nullptr);
    EXPECT_EQ(Object::FindObjectByInstanceID(ids[1]), nullptr);
    // Empty hooks go back in, so later tests do not purge with the managed references installed
    // here.
    SetUnusedAssetScriptingHooks(UnusedAssetScriptingHooks());
}
} // namespace
