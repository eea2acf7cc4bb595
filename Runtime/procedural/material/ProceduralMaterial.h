#pragma once
// A material whose textures one graph of a package computes: the graph's
// inputs with their values, its generated textures, its loading behaviour
// and its place in SubstanceSystem's queues. The class and its script-side
// operations are here and in ProceduralMaterial.cpp and
// ProceduralMaterialInputs.cpp; what one computation does with the kit is in
// ProceduralMaterialComputation.cpp, linking in SubstanceLinker.cpp, the
// output cache and presets in their own folders.
//
// Every material's m_Inputs are guarded by GetSubstanceInputMutex(); the
// flags word is atomic, since the worker and the main thread both set bits.

#include "Runtime/image/formats/Image.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/procedural/kit/SubstanceKit.h"
#include "Runtime/procedural/material/SubstanceInput.h"
#include "Runtime/procedural/system/SubstanceSystem.h"
#include "Runtime/shaders/material/Material.h"

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

class ProceduralTexture;
class SubstanceArchive;
struct SubstanceLinkedData;

/// m_Flags bits.
enum ProceduralMaterialFlags : uint32_t
{
    kProceduralAnimated = 0x4,
    kProceduralRecreateTextures = 0x8,
    kProceduralFixedSizeAndSeed = 0x20,
    kProceduralGenerateWhenLinked = 0x40,
    kProceduralSharedLinkedData = 0x80,
    kProceduralUnusable = 0x800,
    kProceduralReadable = 0x1000,
    kProceduralTrimCaches = 0x2000,
    kProceduralRemovedFromSystem = 0x4000,
    kProceduralWrittenToCache = 0x8000,
    kProceduralChangedSinceLoad = 0x10000,
};

/// m_LoadingBehavior.
enum ProceduralLoadingBehavior
{
    kProceduralLoadingNothing = 0,
    kProceduralLoadingGenerate = 1,
    kProceduralLoadingBakeAndKeep = 2,
    kProceduralLoadingBakeAndDiscard = 3,
    kProceduralLoadingCache = 4,
    kProceduralLoadingDoNothingAndCache = 5,
};

/// An image input's converted texture and the kit's request for it.
struct SubstanceTextureInput
{
    PPtr<Texture2D> texture;
    /// The texture resolved on the main or loading thread, for the worker.
    Texture2D* resolved = nullptr;
    Image* image = nullptr;
    SubstanceImageRequest request;
    /// The 16-bit widening of the image (Substance label), or null.
    uint16_t* buffer = nullptr;
};

class ProceduralMaterial : public Material
{
    REGISTER_DERIVED_CLASS(ProceduralMaterial, Material)
    DECLARE_OBJECT_SERIALIZE()

    ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode);
    /// Leaves the system (the creation lock released), then drops its linked data.
    ~ProceduralMaterial() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AwakeAfterLoadThreaded() override;
    size_t GetAllocatedSize() const override;

    // Flags and state.

    uint32_t GetFlags() const { return m_Flags.load(); }
    bool HasFlag(uint32_t flag) const { return (m_Flags.load() & flag) != 0; }
    void SetFlag(uint32_t flag, bool on)
    {
        if (on)
            m_Flags.fetch_or(flag);
        else
            m_Flags.fetch_and(~flag);
    }
    int GetLoadingBehavior() const { return m_LoadingBehavior; }
    void SetLoadingBehavior(int behavior) { m_LoadingBehavior = behavior; }
    /// Behaviours 4 and 5 keep their outputs in the output cache.
    bool UsesOutputCache() const { return m_LoadingBehavior == 4 || m_LoadingBehavior == 5; }
    uint32_t GetLoadGeneration() const { return m_LoadGeneration; }
    const Hash128& GetHash() const { return m_Hash; }
    void SetHash(const Hash128& hash) { m_Hash = hash; }
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }
    /// What a material made in code is computed from; ResolveTextures binds them.
    void SetPackage(SubstanceArchive* archive);
    void SetTextures(const std::vector<ProceduralTexture*>& textures);
    void SetInputs(const std::vector<SubstanceInput>& inputs);
    int GetWidthLog2() const { return m_Width; }
    int GetHeightLog2() const { return m_Height; }

    // Textures, package and linking.

    /// The resolved textures, in m_Textures order (entries may be null).
    const std::vector<ProceduralTexture*>& GetTextures() const { return m_ResolvedTextures; }
    SubstanceArchive* GetPackage() const { return m_ResolvedPackage; }
    const PPtr<SubstanceArchive>& GetPackagePPtr() const { return m_SubstancePackage; }
    /// Binds package, image inputs and textures; false and unusable (0x800)
    /// when the textures or the package are missing.
    bool ResolveTextures(bool loadingThread);
    void LinkAlphaSources();
    /// A destroyed texture leaves the resolved list (its slot becomes null).
    void ForgetTexture(ProceduralTexture* texture);
    /// A destroyed package is no longer this material's (it cannot be linked again).
    void ForgetPackage(SubstanceArchive* archive);
    SubstanceLinkedData* GetLinkedData() const { return m_LinkedData.load(); }
    /// Takes a reference of the record.
    void TakeLinkedData(SubstanceLinkedData* data);
    void ReleaseLinkedData();
    SubstanceKitHandle* GetKitHandle() const;
    /// m_Inputs; the caller holds the input mutex or is the linking pass.
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    SubstanceInput* FindInput(const std::string& name);

    // Rebuilds.

    void RebuildTextures();
    void RebuildTexturesImmediately();
    void RecreateTextures();
    /// A renderer's own copy, named with " (Instance)"; shares the textures
    /// until its first rebuild and the package's kept linked data.
    ProceduralMaterial* CloneForInstance();
    static void ReloadAll(bool unload, bool load);

    // Inputs by name (the input mutex inside). Unknown names do nothing and
    // read as zero values.

    bool HasProceduralProperty(const std::string& name);
    bool GetProceduralBoolean(const std::string& name);
    void SetProceduralBoolean(const std::string& name, bool value);
    float GetProceduralFloat(const std::string& name);
    void SetProceduralFloat(const std::string& name, float value);
    /// Vectors and colours: the four scalars.
    void GetProceduralVector(const std::string& name, float out[4]);
    void SetProceduralVector(const std::string& name, const float value[4]);
    int GetProceduralEnum(const std::string& name);
    void SetProceduralEnum(const std::string& name, int index);
    Texture2D* GetProceduralTexture(const std::string& name);
    void SetProceduralTexture(const std::string& name, Texture2D* texture);
    bool IsProceduralPropertyCached(const std::string& name);
    void CacheProceduralProperty(const std::string& name, bool cached);
    void ClearCache();
    /// Queues a value when the input exists (the script setters' common step).
    void QueueInputValue(const std::string& name, const SubstanceValue& value);

    // Properties.

    /// The computing budget level (raised by the kit's requests).
    int GetCacheSize() const { return m_ComputingBudgetLevel; }
    void SetCacheSize(int size);
    int GetCacheSizeValue() const { return m_CacheSize; }
    int GetComputingBudgetLevel() const { return m_ComputingBudgetLevel; }
    void SetComputingBudgetLevel(int level) { m_ComputingBudgetLevel = level; }
    int GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int milliseconds) { m_AnimationUpdateRate = milliseconds; }
    bool IsProcessing();
    /// Every output has a valid file in the output cache.
    bool IsCachedDataAvailable();
    /// The inputs' values as preset text, and a preset's values queued.
    std::string GetPreset();
    /// False, changing nothing, unless the text starts with the version line.
    bool SetPreset(const std::string& text);
    bool IsLoadTimeGenerated() const;
    void SetLoadTimeGenerated(bool generated);
    bool IsReadable() const { return HasFlag(kProceduralReadable); }
    void SetReadable(bool readable) { SetFlag(kProceduralReadable, readable); }
    static void StopRebuilds();
    const std::vector<PPtr<ProceduralTexture>>& GetGeneratedTextures() const { return m_Textures; }
    ProceduralTexture* GetGeneratedTexture(const std::string& name);

    // One computation (worker thread; ProceduralMaterialComputation.cpp).

    /// Writes a value into the named input (clamped); a change of a fixed
    /// "$outputsize" or "$randomseed" links the material again at once.
    void SetInputValue(const std::string& name, const SubstanceValue& value);
    /// True when the entry has work for the main thread.
    bool StartComputation(SubstanceOutputs& outputs);
    /// The kit's image request for the image input of that kit index.
    void ApplyTextureInput(unsigned inputIndex, SubstanceImageRequest& request);
    void FreeTextureInputs();
    void UpdateAnimation(float time);
    std::vector<SubstanceTextureInput>& GetTextureInputs() { return m_TextureInputs; }

    /// The clamp rule of SetInputValue, in place.
    static void ClampValue(const SubstanceInput& input, SubstanceValue& value);

private:
    enum InputPass
    {
        kPassValues = 0,
        kPassHints = 1,
    };
    void ApplyInputs(bool& changed, InputPass pass, std::set<uint32_t>& outputsToCompute);
    void ApplyOutputs(bool& changed, InputPass pass, std::set<uint32_t>& outputsToCompute,
                      const std::set<uint32_t>& outputsFromCache);
    void FreeTextureInputRecords();

    int m_ComputingBudgetLevel = 0;
    int m_CacheSize = 4;
    PPtr<SubstanceArchive> m_SubstancePackage;
    SubstanceArchive* m_ResolvedPackage = nullptr;
    /// Set by the linking pass (worker), read by the main thread's queueing.
    std::atomic<SubstanceLinkedData*> m_LinkedData{nullptr};
    std::string m_PrototypeName;
    int m_Width = 9;
    int m_Height = 9;
    bool m_GenerateMipmaps = true;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    std::vector<ProceduralTexture*> m_ResolvedTextures;
    std::vector<SubstanceInput> m_Inputs;
    Hash128 m_Hash;
    std::vector<SubstanceTextureInput> m_TextureInputs;
    int m_AnimationUpdateRate = 42;
    float m_LastAnimationTime = 0.0f;
    std::atomic<uint32_t> m_Flags{0};
    int m_LoadingBehavior = kProceduralLoadingGenerate;
    uint32_t m_LoadGeneration = 0;

    template <class TransferFunction>
    void TransferFlags(TransferFunction& transfer);
    void FillEmptyPrototypeName();
};

template <class TransferFunction>
void ProceduralMaterial::TransferFlags(TransferFunction& transfer)
{
    uint32_t flags = m_Flags.load();
    transfer.Transfer(flags, "m_Flags");
    if constexpr (TransferFunction::IsReading())
    {
        // Bit 0x1 was a loading flag before the loading behaviour; 0x10000
        // belongs to one load only.
        if ((flags & 0x1) != 0)
            m_LoadingBehavior = kProceduralLoadingGenerate;
        flags &= ~(0x1u | kProceduralChangedSinceLoad);
    }
    m_Flags.store(flags);
}

template <class TransferFunction>
void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
    transfer.Align();
    transfer.Transfer(m_Textures, "m_Textures");
    TransferFlags(transfer);
    transfer.Transfer(m_LoadingBehavior, "m_LoadingBehavior");
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    transfer.Transfer(m_Inputs, "m_Inputs");
    transfer.Transfer(m_PrototypeName, "m_PrototypeName");
    transfer.Align();
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    transfer.Transfer(m_Hash, "m_Hash");
    if constexpr (TransferFunction::IsReading())
    {
        for (SubstanceInput& input : m_Inputs)
            input.flags = (input.flags & ~(kSubstanceInputCached | kSubstanceInputPush)) | kSubstanceInputPush;
    }
    // Every write and remap too: the change since load is not kept.
    SetFlag(kProceduralChangedSinceLoad, false);
    FillEmptyPrototypeName();
}

void RegisterClass_ProceduralMaterial();
