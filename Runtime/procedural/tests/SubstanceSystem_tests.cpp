// The processing system's queues: values reach inputs only through a
// rebuild, the batch limits of the upload, the worker thread, budgets, and
// destruction while a computation runs.

#include "Host/ProceduralKit/ProceduralKit.h"
#include "Host/Foundation/HostFoundation.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/procedural/kit/SubstanceKit.h"
#include "Runtime/procedural/tests/ProceduralTestSupport.h"

#include <atomic>
#include <cstring>

using namespace proceduraltest;

namespace
{
using SubstanceSystemTest = RockTest;

/// A kit table over the installed one; tests swap single calls and put it back.
class KitOverride
{
public:
    // Copies the installed table twice: m_Saved is what the destructor puts back, and s_Original
    // is what the replacement calls forward to.
    KitOverride() : m_Saved(*GetSubstanceKit()) { s_Original = m_Saved; }
    ~KitOverride() { SetSubstanceKit(&m_Saved); }
    SubstanceKit& Table() { return m_Table; }
    // Changes made through Table() reach the system only from here on, so a test replaces its
    // calls first and installs afterwards.
    void Install() { SetSubstanceKit(&m_Table); }
    static const SubstanceKit& Original() { return s_Original; }

private:
    SubstanceKit m_Saved;
    // Must stay declared after m_Saved: members are initialized in declaration order, and this one
    // copies it. Calls a test does not replace therefore keep working.
    SubstanceKit m_Table = m_Saved;
    // Static because the replacements are plain function pointers made from lambdas without
    // captures, which cannot reach an instance. Only one override may live at a time: a second one
    // would record the first one's replacements as the originals, and a replacement would then
    // call itself.
    static SubstanceKit s_Original;
};
SubstanceKit KitOverride::s_Original;
} // namespace

TEST_F(SubstanceSystemTest, ALinkedMaterialsValueWaitsForTheRebuildRequestEvenFramesLater)
{
    ProceduralMaterial* rock = Rock();
    rock->RebuildTextures();
    ComputeAndUpload();
    ASSERT_NE(rock->GetLinkedData(), nullptr);
    const std::vector<uint8_t> before = LastPixels(TextureOf(rock, "diffuse"));

    // The value is set one frame, the rebuild asked for two frames later.
    rock->SetProceduralFloat("roughness", 0.75f);
    // Two frames pass with the value set and no rebuild asked for, and the input must still read
    // its old 0.25.
    System().Update(false);
    System().Update(false);
    EXPECT_FLOAT_EQ(rock->GetProceduralFloat("roughness"), 0.25f) << "values reach the input only at a computation";
    // Roughness alters no output of this prototype, so a new seed goes along to make the pixels
    // change. The oracle below is given only the seed for the same reason.
    const float seed[4] = {9, 0, 0, 0};
    rock->SetProceduralVector("$randomseed", seed);
    rock->RebuildTextures();
    ComputeAndUpload();
    EXPECT_FLOAT_EQ(rock->GetProceduralFloat("roughness"), 0.75f);
    EXPECT_FLOAT_EQ(rock->GetProceduralFloat("$randomseed"), 9.0f);
    EXPECT_NE(LastPixels(TextureOf(rock, "diffuse")), before) << "the new seed made new noise";
    EXPECT_EQ(LastPixels(TextureOf(rock, "diffuse")), OraclePixels(m_Source, "Rock", "diffuse", {"$randomseed=9"}));
}

TEST_F(SubstanceSystemTest, TheLastOfTwoValuesOfOneNameIsApplied)
{
    ProceduralMaterial* rock = Rock();
    rock->RebuildTextures();
    ComputeAndUpload();
    rock->SetProceduralFloat("roughness", 0.5f);
    rock->SetProceduralFloat("roughness", 0.125f);
    rock->RebuildTextures();
    // The second request must not leave work behind: one ComputeAndUpload has to end the
    // processing.
    rock->RebuildTextures();
    EXPECT_TRUE(rock->IsProcessing());
    // Read after the first build, so the comparison below sees only computations made for the
    // roughness value.
    const uint64_t computations = ProceduralKit::GetStatistics().computations;
    ComputeAndUpload();
    EXPECT_FLOAT_EQ(rock->GetProceduralFloat("roughness"), 0.125f);
    EXPECT_FALSE(rock->IsProcessing());
    // Roughness alters no output: the value is pushed, nothing is computed.
    EXPECT_EQ(ProceduralKit::GetStatistics().computations, computations);
}

TEST_F(SubstanceSystemTest, FortyFiveComputedMaterialsUploadFortyInOneFrameAndFiveInTheNext)
{
    std::vector<ProceduralMaterial*> materials;
    for (int i = 0; i < 45; ++i)
    {
        // One output per material makes one upload per material, so upload counts can be read as
        // material counts.
        materials.push_back(MakeMaterial(m_Package, m_Source, "Rock", {"mask"}));
        materials.back()->RebuildTextures();
    }
    // The test drives the processing itself. 200 steps are more than 45 materials need, so all of
    // them are computed before the first upload frame.
    for (int i = 0; i < 200; ++i)
        System().ProcessNextMaterial();
    // Counted from here, so uploads made while the materials were created do not enter the 40 and
    // the 45.
    const size_t before = m_Device->uploads.size();
    System().Update(false);
    EXPECT_EQ(m_Device->uploads.size() - before, 40u);
    System().Update(false);
    EXPECT_EQ(m_Device->uploads.size() - before, 45u);
    for (ProceduralMaterial* material : materials)
        EXPECT_TRUE(TextureOf(material, "mask")->HasBeenGenerated());
}

TEST_F(SubstanceSystemTest, TheWorkerThreadComputesAndTheMainThreadUploads)
{
    // Replaces the fixture's system, whose steps the tests drive by hand, with one that has a
    // worker thread.
    DestroySubstanceSystem();
    StartSystem(true);
    ProceduralMaterial* rock = Rock(kProceduralLoadingGenerate);
    // Blocks until the textures are uploaded: the checks follow without an Update or
    // ComputeAndUpload call.
    rock->RebuildTexturesImmediately();
    EXPECT_FALSE(rock->IsProcessing());
    EXPECT_TRUE(TextureOf(rock, "diffuse")->HasBeenGenerated());
    // The thread's name proves that the computation did not run on the thread of the test.
    EXPECT_EQ(ProceduralKit::GetStatistics().lastComputationThread, "VeltoSubstanceT");
    EXPECT_EQ(LastPixels(TextureOf(rock, "diffuse")), OraclePixels(m_Source, "Rock", "diffuse"));
    EXPECT_EQ(LastPixels(TextureOf(rock, "mask")), OraclePixels(m_Source, "Rock", "mask"));
}

TEST_F(SubstanceSystemTest, ReloadingEveryTextureGeneratesTheMaterialsAgain)
{
    DestroySubstanceSystem();
    StartSystem(true);
    ProceduralMaterial* rock = Rock(kProceduralLoadingGenerate);
    rock->RebuildTexturesImmediately();
    ProceduralTexture* mask = TextureOf(rock, "mask");
    ASSERT_TRUE(mask->HasBeenGenerated());
    const size_t uploads = m_Device->uploads.size();
    // As after a lost device: the textures upload anew, and their pixels come back.
    ProceduralMaterial::ReloadAll(true, true);
    EXPECT_FALSE(rock->IsProcessing());
    ASSERT_GT(m_Device->uploads.size(), uploads);
    // Flag 1 asks the device for a new allocation. An upload with flag 0 would update storage that
    // is gone after a lost device.
    EXPECT_EQ(m_Device->LastUploadOf(mask->GetTextureID())->flags, 1u);
    EXPECT_EQ(LastPixels(mask), OraclePixels(m_Source, "Rock", "mask"));
}

TEST_F(SubstanceSystemTest, DestroyingAMaterialDuringItsComputationWaitsForTheEnd)
{
    DestroySubstanceSystem();
    StartSystem(true);
    // Static, since the lambda below must convert to a plain function pointer and so cannot
    // capture locals.
    static std::atomic<bool> s_InStart{false};
    static std::atomic<bool> s_StartEnded{false};
    // Statics keep their values when the test runs again in the same process, so both are reset by
    // hand.
    s_InStart = false;
    s_StartEnded = false;
    KitOverride kit;
    kit.Table().handleStart = [](SubstanceKitHandle* handle, int mode) {
        s_InStart = true;
        // Holds the worker inside the start call long enough for Destroy to arrive on the main
        // thread in the middle of it.
        Thread::Sleep(0.2);
        const int result = KitOverride::Original().handleStart(handle, mode);
        s_StartEnded = true;
        return result;
    };
    kit.Install();
    ProceduralMaterial* rock = Rock();
    rock->RebuildTextures();
    System().Update(false);
    // The wait is bounded: if the worker never enters the call, the assertion after the loop fails
    // instead of the test hanging.
    for (int i = 0; i < 2000 && !s_InStart; ++i)
        Thread::Sleep(0.001);
    ASSERT_TRUE(s_InStart.load());
    // Must not return before the kit call does. s_StartEnded is set only after the real start call
    // came back, so it is true here only if Destroy waited.
    Destroy(rock);
    EXPECT_TRUE(s_StartEnded.load()) << "the material went while the kit computed it";
    // One more frame runs with the material gone, so a finished result has to be dropped and not
    // delivered to it.
    System().Update(false);
}

TEST_F(SubstanceSystemTest, AnOutputOfNoTextureIsIgnoredAndOneOfAnotherUIDReported)
{
    ProceduralMaterial* rock = Rock();
    // Built once with the real kit, so the textures carry the UIDs of a finished link before the
    // test reads them.
    rock->RebuildTextures();
    ComputeAndUpload();
    static uint32_t s_DiffuseUID = 0;
    static ProceduralTexture* s_Mask = nullptr;
    s_DiffuseUID = TextureOf(rock, "diffuse")->GetSubstanceTextureUID();
    s_Mask = TextureOf(rock, "mask");
    // Kept before the override shifts the mask's UID, because the kit goes on reporting the output
    // under this old one.
    const uint32_t maskUID = s_Mask->GetSubstanceTextureUID();
    KitOverride kit;
    // The kit names the diffuse output by a UID no texture has, and the mask
    // takes another UID once its output was pushed.
    kit.Table().handleGetOutputDescription = [](SubstanceKitHandle* handle, unsigned index,
                                                SubstanceOutputDescription* out) {
        const int result = KitOverride::Original().handleGetOutputDescription(handle, index, out);
        if (out->uid == s_DiffuseUID)
            out->uid = 0xABCDEF;
        return result;
    };
    kit.Table().handlePushOutputs = [](SubstanceKitHandle* handle, unsigned flags, const uint32_t* uids,
                                       unsigned count, void* reserved) {
        const int result = KitOverride::Original().handlePushOutputs(handle, flags, uids, count, reserved);
        // Only a push carrying the hint flag moves the UID, and only after the real call took the
        // old one.
        if ((flags & SubstanceKitConstants::kPushHint) != 0)
            s_Mask->SetSubstanceTextureUID(s_Mask->GetSubstanceTextureUID() + 1000);
        return result;
    };
    kit.Install();
    const float seed[4] = {1, 0, 0, 0};
    rock->SetProceduralVector("$randomseed", seed);
    rock->RebuildTextures();
    m_Log->Clear();
    const size_t before = m_Device->uploads.size();
    ComputeAndUpload();
    EXPECT_EQ(m_Device->uploads.size(), before) << "neither output found its texture";
    // Only the mask is reported, under the UID its output was pushed with. The diffuse output,
    // renamed to 0xABCDEF, leaves no message.
    ASSERT_EQ(m_Log->Count(), 1u);
    EXPECT_EQ(m_Log->All()[0].message, FormatString("Received Substance output %08x with no associated texture", maskUID));
}

TEST_F(SubstanceSystemTest, TheBudgetRecordGivesTheCoresOfTheUsageAndTheLevelsBudget)
{
    ProceduralMaterial* rock = Rock();
    HostFoundation::SetProcessorCountOverride(4);
    struct Case
    {
        int usage;
        int usedCores;
    };
    // With four processors overridden, usage 1 gives one core and usage 2 gives two, while 3 and 0
    // open all 32 entries of the record.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 32}, Case{0, 32}})
    {
        System().SetProcessorUsage(c.usage);
        const SubstanceBudgetRecord record = System().MakeBudgetRecord(rock, true);
        // The record holds one byte per core from offset 4, 9 for a used core and 1 for the
        // others. For usage 2, bytes 4 and 5 are 9 and bytes 6 to 35 are 1.
        for (int core = 0; core < 32; ++core)
            EXPECT_EQ(record.bytes[4 + core], core < c.usedCores ? 9 : 1) << "usage " << c.usage << " core " << core;
    }
    HostFoundation::SetProcessorCountOverride(0);

    struct Budget
    {
        int cacheSize;
        uint32_t idle;
        uint32_t computing;
    };
    // While computing, a material gets the idle budget of the next level up: 4 goes to 0, 0 to 1,
    // 1 to 2 and 2 to 3, while 3 stays. Cache size 0, for instance, idles at 0x4000000 (64 MiB)
    // and computes at 0x8000000 (128 MiB), the idle value of size 1. A budget of 0 means no limit.
    const Budget budgets[] = {{0, 0x4000000, 0x8000000}, {1, 0x8000000, 0x10000000}, {2, 0x10000000, 0},
                              {3, 0, 0},                 {4, 1, 0x4000000}};
    for (const Budget& b : budgets)
    {
        rock->SetCacheSize(b.cacheSize);
        uint32_t idle = 0;
        uint32_t computing = 0;
        // The budget is a 32-bit value at byte offset 68. Copying it out avoids reading a byte
        // array through an integer pointer.
        std::memcpy(&idle, System().MakeBudgetRecord(rock, false).bytes + 68, 4);
        std::memcpy(&computing, System().MakeBudgetRecord(rock, true).bytes + 68, 4);
        EXPECT_EQ(idle, b.idle) << "cache size " << b.cacheSize;
        EXPECT_EQ(computing, b.computing) << "cache size " << b.cacheSize;
    }
    rock->SetCacheSize(0);
    EXPECT_EQ(rock->GetCacheSize(), 1) << "the script reads the computing level";
}

TEST_F(SubstanceSystemTest, TheKitsRequestsRaiseTheComputingLevelToNoLimitAndNoFurther)
{
    ProceduralMaterial* rock = Rock();
    rock->RebuildTextures();
    ComputeAndUpload();
    static SubstanceRaiseBudgetCallback s_Raise = nullptr;
    s_Raise = &SubstanceSystem::OnRaiseMemoryBudget;
    KitOverride kit;
    kit.Table().handleStart = [](SubstanceKitHandle* handle, int mode) {
        // Six requests are more than the levels left to climb, so the surplus ones show that the
        // level stops at 3.
        for (int i = 0; i < 6; ++i)
            s_Raise(handle);
        return KitOverride::Original().handleStart(handle, mode);
    };
    kit.Install();
    // Cache size 4 computes at level 0, the lowest computing level in the budget table above,
    // which leaves the most room to climb.
    rock->SetCacheSize(4);
    const float seed[4] = {2, 0, 0, 0};
    rock->SetProceduralVector("$randomseed", seed);
    rock->RebuildTextures();
    ComputeAndUpload();
    EXPECT_EQ(rock->GetComputingBudgetLevel(), 3);
}

TEST_F(SubstanceSystemTest, AnimatedMaterialsTickTimeAtTheirRate)
{
    ProceduralMaterial* rock = Rock();
    rock->SetFlag(kProceduralAnimated, true);
    rock->SetAnimationUpdateRate(250);
    System().RegisterAnimated(rock);
    rock->RebuildTextures();
    ComputeAndUpload();
    // Within the rate nothing is queued; past it "$time" and a rebuild are.
    rock->UpdateAnimation(0.2f);
    EXPECT_FALSE(rock->IsProcessing());
    rock->UpdateAnimation(0.3f);
    EXPECT_TRUE(rock->IsProcessing());
    ComputeAndUpload();
    // The argument is the current time and not a step: after calls with 0.2 and 0.3 the input
    // reads 0.3, not 0.5.
    EXPECT_FLOAT_EQ(rock->GetProceduralFloat("$time"), 0.3f);
    EXPECT_EQ(LastPixels(TextureOf(rock, "mask")), OraclePixels(m_Source, "Rock", "mask", {"$time=0.3"}));
    EXPECT_TRUE(rock->IsLoadTimeGenerated()) << "animated with behaviour 0";
}

TEST_F(SubstanceSystemTest, LoadWorkIsDoneWhenNoMaterialOfTheCurrentLoadIsQueued)
{
    // Starts a new load before the material is made, so that the material belongs to the current
    // one.
    System().IncrementLoadGeneration();
    ProceduralMaterial* rock = Rock(kProceduralLoadingGenerate);
    EXPECT_EQ(rock->GetLoadGeneration(), System().GetLoadGeneration());
    // Belonging to the load is not enough to hold it open. The material counts only once it is
    // queued.
    EXPECT_TRUE(System().AreLoadedMaterialsDone());
    System().QueueForLinking(rock);
    EXPECT_FALSE(System().AreLoadedMaterialsDone());
    // Three steps are enough to link and compute one material. Its upload still waits for the next
    // Update.
    for (int i = 0; i < 3; ++i)
        System().ProcessNextMaterial();
    EXPECT_FALSE(System().AreLoadedMaterialsDone()) << "computed, not yet uploaded";
    System().Update(false);
    EXPECT_TRUE(System().AreLoadedMaterialsDone());
    // A value waiting for a rebuild is no load work.
    rock->SetProceduralFloat("roughness", 1.0f);
    EXPECT_TRUE(System().AreLoadedMaterialsDone());
    EXPECT_TRUE(System().IsIdle());
}
