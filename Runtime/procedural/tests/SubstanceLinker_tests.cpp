// Linking: instances of one package and prototype, shared linked data, the
// package-kept binary of clones, the identifier pass, and every failure
// marking its material unusable with its message.

#include "Host/ProceduralKit/ProceduralKit.h"
#include "Runtime/procedural/linking/SubstanceLinkedData.h"
#include "Runtime/procedural/linking/SubstanceLinker.h"
#include "Runtime/procedural/tests/ProceduralTestSupport.h"

using namespace proceduraltest;

namespace
{
// Hands materials straight to the linker without the system's queues, so a test decides which
// materials share one batch.
class SubstanceLinkerTest : public RockTest
{
protected:
    void Link(std::vector<ProceduralMaterial*> materials)
    {
        // PackSubstances runs under the link mutex. The lock ends with this helper, before the
        // test reads the linked data.
        Mutex::AutoLock linking(System().GetLinkMutex());
        PackSubstances(materials);
    }
};

TEST_F(SubstanceLinkerTest, TwoMaterialsOfOnePrototypeGetTwoInstancesAndShareTheLinkedData)
{
    ProceduralMaterial* first = Rock();
    ProceduralMaterial* second = Rock();
    // Both materials go in one call. That is why a single link is counted below although two
    // instances come out of it.
    Link({first, second});
    ASSERT_NE(first->GetLinkedData(), nullptr);
    EXPECT_EQ(first->GetLinkedData(), second->GetLinkedData());
    // One reference per material. Destroying the first at the end of the test brings the count to
    // 1, and the second keeps the data.
    EXPECT_EQ(first->GetLinkedData()->referenceCount.load(), 2);
    EXPECT_EQ(ProceduralKit::GetStatistics().links, 1u);
    // Inside the shared binary the instances are told apart by their output UIDs and input
    // indices, so both must differ.
    const uint32_t a = TextureOf(first, "diffuse")->GetSubstanceTextureUID();
    const uint32_t b = TextureOf(second, "diffuse")->GetSubstanceTextureUID();
    EXPECT_NE(a, b) << "each material computes its own instance";
    EXPECT_NE(first->FindInput("tint")->internalIndex, second->FindInput("tint")->internalIndex);

    // Each instance takes its own values: the second's tint is red.
    const float red[4] = {1, 0, 0, 1};
    second->SetProceduralVector("tint", red);
    first->RebuildTextures();
    second->RebuildTextures();
    ComputeAndUpload();
    // The first is compared at its default values after the second's tint changed. A value leaking
    // through the shared data would show here.
    EXPECT_EQ(LastPixels(TextureOf(first, "diffuse")), OraclePixels(m_Source, "Rock", "diffuse"));
    EXPECT_EQ(LastPixels(TextureOf(second, "diffuse")), OraclePixels(m_Source, "Rock", "diffuse", {"tint=1,0,0,1"}));

    Destroy(first);
    EXPECT_EQ(second->GetLinkedData()->referenceCount.load(), 1);
}

TEST_F(SubstanceLinkerTest, ACloneLinkedAloneReusesTheBinaryItsPackageKept)
{
    ProceduralMaterial* rock = Rock();
    // Set before the link, so that the binary made there is the one the package keeps under the
    // prototype's name.
    rock->SetFlag(kProceduralSharedLinkedData, true);
    Link({rock});
    ASSERT_NE(rock->GetLinkedData(), nullptr);
    EXPECT_TRUE(m_Package->HasLinkedData("Rock"));
    EXPECT_TRUE(rock->GetLinkedData()->binaryKeptByPackage);
    EXPECT_EQ(ProceduralKit::GetStatistics().links, 1u);

    ProceduralMaterial* clone = rock->CloneForInstance();
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetName(), "Rock material (Instance)");
    EXPECT_TRUE(clone->HasFlag(kProceduralSharedLinkedData));
    EXPECT_EQ(clone->GetTextures(), rock->GetTextures()) << "the clone shows its source's textures until rebuilt";
    // The clone was never passed to Link. Its own rebuild request has to lead it to the kept
    // binary, so the link count stays at 1.
    clone->RebuildTextures();
    EXPECT_NE(clone->GetTextures()[0], rock->GetTextures()[0]) << "its first rebuild makes its own textures";
    ComputeAndUpload();
    EXPECT_EQ(ProceduralKit::GetStatistics().links, 1u) << "the kept binary was used, nothing linked";
    ASSERT_NE(clone->GetLinkedData(), nullptr);
    // Reusing the binary is not sharing the linked data: the clone gets an object of its own,
    // unlike two materials linked in one batch.
    EXPECT_NE(clone->GetLinkedData(), rock->GetLinkedData());
    EXPECT_TRUE(clone->GetTextures()[0]->HasBeenGenerated());
    EXPECT_EQ(LastPixels(clone->GetTextures()[0]), OraclePixels(m_Source, "Rock", "diffuse"));
}

TEST_F(SubstanceLinkerTest, InputsWithoutPackageUIDsAreFilledByALinkOfThePackageAlone)
{
    ProceduralMaterial* known = Rock();
    Link({known});
    EXPECT_EQ(ProceduralKit::GetStatistics().links, 1u) << "the first input has its UID: no separate pass";

    ProceduralMaterial* rock = Rock();
    std::vector<SubstanceInput> inputs = rock->GetInputs();
    // An identifier of 0 stands for an input whose package UID is not known yet.
    for (SubstanceInput& input : inputs)
        input.internalIdentifier = 0;
    rock->SetInputs(inputs);
    Link({rock});
    // One link came from the known material above, one reads the package alone to find the
    // identifiers, and one links the batch: 1 + 1 + 1 = 3.
    EXPECT_EQ(ProceduralKit::GetStatistics().links, 3u);
    ASSERT_NE(rock->GetLinkedData(), nullptr);
    EXPECT_EQ(rock->FindInput("tint")->internalIdentifier, 3u);
    EXPECT_EQ(rock->FindInput("pattern")->internalIdentifier, 6u);
}

TEST_F(SubstanceLinkerTest, EveryKitFailureMarksTheMaterialUnusableWithItsMessage)
{
    struct Case
    {
        ProceduralKit::Call call;
        const char* message;
    };
    // Each row pairs a failing kit call with a part of the message it must leave. The 77 in the
    // third row is the injected result code coming back in the text.
    const Case cases[] = {
        {ProceduralKit::Call::LinkerContextInit, "Failed to initialize substance linker"},
        {ProceduralKit::Call::PushAssembly, "Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)"},
        {ProceduralKit::Call::SetOutputFormat, "Failed to pack substance (ShuffleOutputs, 77)"},
        {ProceduralKit::Call::SelectOutputs, "Failed to pack substances (substanceLinkerHandleSelectOutputs)"},
        {ProceduralKit::Call::Link, "Failed to pack substances (substanceLinkerHandleLink)"},
        {ProceduralKit::Call::HandleInit, "Failed to pack substances (substanceHandleInit)"},
    };
    for (const Case& c : cases)
    {
        // A fresh material for each row, because the unusable mark of the previous one stays on
        // it.
        ProceduralMaterial* rock = Rock();
        ProceduralKit::InjectFailure(c.call, 77);
        // Cleared per row, so a message left by an earlier failure cannot satisfy the check.
        m_Log->Clear();
        Link({rock});
        EXPECT_TRUE(rock->HasFlag(kProceduralUnusable)) << c.message;
        EXPECT_EQ(rock->GetLinkedData(), nullptr) << c.message;
        EXPECT_TRUE(m_Log->Contains(c.message)) << c.message;
        // All rows use the same package, so a push mark surviving a failed pass would carry over
        // into the next row.
        EXPECT_FALSE(m_Package->IsPushed()) << "the pass forgets its pushes";
        // Removed before the rebuild request, so the material's refusal comes from its mark and
        // not from a kit call that still fails.
        ProceduralKit::ClearInjectedFailures();
        // An unusable material ignores every later request.
        rock->RebuildTextures();
        EXPECT_FALSE(rock->IsProcessing()) << c.message;
    }
}

TEST_F(SubstanceLinkerTest, ASelectionFailureDropsOneMaterialAndTheBatchGoesOn)
{
    ProceduralMaterial* first = Rock();
    ProceduralMaterial* second = Rock();
    // Selection goes from the last material to the first: the second's fails.
    ProceduralKit::InjectFailure(ProceduralKit::Call::SelectOutputs, 0, 1);
    // The injected results are used up in order: the 0 lets an earlier selection call pass, and
    // the 5 then meets the call made for the second material. Failing the earlier call instead
    // gives the other selection message, the one in the table of the test above.
    ProceduralKit::InjectFailure(ProceduralKit::Call::SelectOutputs, 5, 1);
    m_Log->Clear();
    Link({first, second});
    EXPECT_TRUE(second->HasFlag(kProceduralUnusable));
    EXPECT_TRUE(m_Log->Contains("Failed to pack substance (Substance_Linker_Select_Select, 5)"));
    EXPECT_FALSE(first->HasFlag(kProceduralUnusable));
    ASSERT_NE(first->GetLinkedData(), nullptr);
    // A count of 1 shows that the dropped material took no reference to the data the batch
    // produced.
    EXPECT_EQ(first->GetLinkedData()->referenceCount.load(), 1);
}

TEST_F(SubstanceLinkerTest, AnInputTheBinaryLacksMakesTheMaterialUnusable)
{
    ProceduralMaterial* rock = Rock();
    std::vector<SubstanceInput> inputs = rock->GetInputs();
    // Copied from a real input, so only the name and the identifier are foreign to the package.
    SubstanceInput stray = inputs.back();
    stray.name = "stray";
    stray.internalIdentifier = 4242;
    inputs.push_back(stray);
    rock->SetInputs(inputs);
    m_Log->Clear();
    Link({rock});
    EXPECT_TRUE(rock->HasFlag(kProceduralUnusable));
    EXPECT_TRUE(m_Log->Contains("Failed to pack substances (SubstanceInputDesc)"));
    // The failure shows up while the inputs are matched to the binary, and the material must not
    // be left with linked data at that point.
    EXPECT_EQ(rock->GetLinkedData(), nullptr);
}

TEST_F(SubstanceLinkerTest, AFixedSizeAndSeedLeaveTheBinaryAndAChangeLinksAgainAtOnce)
{
    ProceduralMaterial* rock = Rock();
    rock->SetFlag(kProceduralFixedSizeAndSeed, true);
    rock->RebuildTextures();
    ComputeAndUpload();
    ASSERT_NE(rock->GetLinkedData(), nullptr);
    // With the flag set the seed is no input of the binary, so it has no index through which a
    // value could be pushed.
    EXPECT_EQ(rock->FindInput("$randomseed")->internalIndex, kSubstanceNoIndex) << "the seed is fixed in the binary";
    EXPECT_EQ(LastPixels(TextureOf(rock, "diffuse")), OraclePixels(m_Source, "Rock", "diffuse"));
    // Taken after the first build, so the check below counts only what the seed change causes.
    const uint64_t links = ProceduralKit::GetStatistics().links;

    const float seed[4] = {11, 0, 0, 0};
    rock->SetProceduralVector("$randomseed", seed);
    rock->RebuildTextures();
    ComputeAndUpload();
    // A fixed seed cannot be pushed into the existing binary, so the change costs exactly one new
    // link. The flag is dropped with it, and the seed becomes an ordinary input with an index.
    EXPECT_EQ(ProceduralKit::GetStatistics().links, links + 1);
    EXPECT_FALSE(rock->HasFlag(kProceduralFixedSizeAndSeed));
    EXPECT_NE(rock->FindInput("$randomseed")->internalIndex, kSubstanceNoIndex);
    EXPECT_EQ(LastPixels(TextureOf(rock, "diffuse")), OraclePixels(m_Source, "Rock", "diffuse", {"$randomseed=11"}));
}

TEST_F(SubstanceLinkerTest, AMaterialWithoutAPackageIsKeptOutOfTheBatch)
{
    ProceduralMaterial* orphan = Rock();
    orphan->SetPackage(nullptr);
    ProceduralMaterial* rock = Rock();
    // The orphan stands first in the batch, so its removal must not disturb the material after it.
    Link({orphan, rock});
    EXPECT_TRUE(orphan->HasFlag(kProceduralUnusable));
    EXPECT_NE(rock->GetLinkedData(), nullptr);
}

TEST_F(SubstanceLinkerTest, DestroyedPackagesAndMaterialsLeaveNoAddressBehind)
{
    ProceduralMaterial* rock = Rock();
    ProceduralMaterial* queued = Rock();
    Link({rock});
    // Requested but not processed, so the package is destroyed while this material's work is still
    // waiting.
    queued->RebuildTextures();
    ASSERT_TRUE(queued->IsProcessing());
    Destroy(m_Package);
    EXPECT_FALSE(queued->IsProcessing()) << "the package's queued work went with it";
    EXPECT_EQ(queued->GetPackage(), nullptr);
    queued->RebuildTextures();
    ComputeAndUpload();
    EXPECT_TRUE(queued->HasFlag(kProceduralUnusable)) << "nothing left to link it from";

    // A linked material computes on without its package; its textures forget it when it goes.
    const float seed[4] = {4, 0, 0, 0};
    // This material was linked before the package went, so a new value needs only a computation
    // and no package.
    rock->SetProceduralVector("$randomseed", seed);
    rock->RebuildTextures();
    ComputeAndUpload();
    ProceduralTexture* diffuse = TextureOf(rock, "diffuse");
    EXPECT_TRUE(diffuse->HasBeenGenerated());
    // The texture outlives its material here. Both its cached pointer and its stored reference
    // must come back null.
    Destroy(rock);
    EXPECT_EQ(diffuse->GetCachedSubstanceMaterial(), nullptr);
    EXPECT_EQ(diffuse->GetSubstanceMaterial(), nullptr);
    // The package was destroyed above, so the fixture's pointer to it is dropped as well.
    m_Package = nullptr;
}

} // namespace
