/*
 * Keeps a procedural material's references, inputs and share of linked data, and leaves linking
 * and computing to SubstanceSystem's queues. A load turns references into pointers, matches alpha
 * sources to sibling textures and, if the loading behaviour generates, queues the material: for
 * linking off the main thread, for processing on it. Linking hands over a counted record through
 * TakeLinkedData, and ReleaseLinkedData gives it back. m_ResolvedTextures follows m_Textures slot
 * by slot, with null where a texture is missing, so its entries are tested before use.
 */
#include "Runtime/procedural/material/ProceduralMaterial.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/procedural/archive/SubstanceArchive.h"
#include "Runtime/procedural/cache/ProceduralOutputCache.h"
#include "Runtime/procedural/kit/SubstanceKit.h"
#include "Runtime/procedural/linking/SubstanceLinkedData.h"
#include "Runtime/procedural/texture/ProceduralTexture.h"
#include "Runtime/shaders/asset/Shader.h"

#include <algorithm>

IMPLEMENT_CLASS(ProceduralMaterial)
IMPLEMENT_OBJECT_SERIALIZE(ProceduralMaterial)

namespace
{
/// The object of a reference from any thread: the thread-safe lookup off the
/// main thread, the ordinary one on it; null unless it is of the class.
Object* ResolveOfClass(int instanceID, int classID, bool loadingThread)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = loadingThread ? Object::ResolveInstanceID(instanceID) : DerefInstanceID(instanceID);
    // Callers static_cast the result, so an object of another class has to come out as null.
    return IsObjectOfClass(object, classID) ? object : nullptr;
}
} // namespace

// The table is indexed by the type's value, so its order must follow the constants, and the upper
// bound must not pass its last index, 10. Type 2 gives 3; types 5 to 7 and values out of range
// give -1.
int SubstanceComponentCount(int internalType)
{
    static const int kCounts[] = {1, 2, 3, 4, 1, -1, -1, -1, 2, 3, 4};
    return internalType >= 0 && internalType <= kSubstanceInteger4 ? kCounts[internalType] : -1;
}

// kSubstanceInteger1 is tested by itself because it lies outside the range of the wider integer
// types.
bool IsSubstanceIntegerType(int internalType)
{
    return internalType == kSubstanceInteger1 || (internalType >= kSubstanceInteger2 && internalType <= kSubstanceInteger4);
}

ProceduralMaterial::ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode) : Material(label, mode)
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        m_LoadGeneration = system->GetLoadGeneration();
}

ProceduralMaterial::~ProceduralMaterial()
{
    if (SubstanceSystem* system = GetSubstanceSystem())
    {
        // The worker may need the lock to end the computation this waits for.
        ReleaseObjectCreationLock();
        system->OnMaterialDestroyed(this);
        AcquireObjectCreationLock();
    }
    // Only after the system has let go of the material, since a running computation may still use
    // the handle.
    ReleaseLinkedData();
    FreeTextureInputRecords();
    // Textures outlive their material: they must not keep its address. The
    // generated ones are looked up by ID, since a slot may have failed to
    // resolve (the creation lock is held here).
    for (ProceduralTexture* texture : m_ResolvedTextures)
        if (texture != nullptr && texture->GetCachedSubstanceMaterial() == this)
            texture->ForgetCachedMaterial();
    for (const PPtr<ProceduralTexture>& generated : m_Textures)
    {
        // The material comparison matters: a generated texture that has since been given to
        // another material must keep that one's address.
        Object* object = Object::FindObjectByInstanceIDLocked(generated.GetInstanceID());
        if (object != nullptr && object->GetCachedClassID() == ClassID(ProceduralTexture) &&
            static_cast<ProceduralTexture*>(object)->GetCachedSubstanceMaterial() == this)
            static_cast<ProceduralTexture*>(object)->ForgetCachedMaterial();
    }
}

// Counts the two arrays by capacity. The linked binary, the strings inside inputs and the texture
// input records are not included.
size_t ProceduralMaterial::GetAllocatedSize() const
{
    return Material::GetAllocatedSize() + m_Inputs.capacity() * sizeof(SubstanceInput) +
           m_Textures.capacity() * sizeof(PPtr<ProceduralTexture>);
}

// PackSubstances and the package's kept binaries go by the prototype name, so an empty one falls
// back to the object's name.
void ProceduralMaterial::FillEmptyPrototypeName()
{
    if (m_PrototypeName.empty())
        m_PrototypeName = GetName();
}

// The two pointers need different releases: image by delete, which accepts null, and buffer
// through the Substance label.
void ProceduralMaterial::FreeTextureInputRecords()
{
    for (SubstanceTextureInput& record : m_TextureInputs)
    {
        delete record.image;
        record.image = nullptr;
        if (record.buffer != nullptr)
            VELTO_FREE(kMemSubstance, record.buffer);
        record.buffer = nullptr;
    }
    m_TextureInputs.clear();
}

// Sets the stored reference and the pointer together, so linking can follow without a resolve.
void ProceduralMaterial::SetPackage(SubstanceArchive* archive)
{
    m_SubstancePackage = archive;
    m_ResolvedPackage = archive;
}

// Both lists get the same length, null entries included, which keeps their slots aligned.
void ProceduralMaterial::SetTextures(const std::vector<ProceduralTexture*>& textures)
{
    m_Textures.assign(textures.begin(), textures.end());
    m_ResolvedTextures = textures;
    for (ProceduralTexture* texture : m_ResolvedTextures)
        if (texture != nullptr)
            texture->NoteResolvedBy(*this);
}

void ProceduralMaterial::SetInputs(const std::vector<SubstanceInput>& inputs)
{
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    m_Inputs = inputs;
}

// Returns a pointer into m_Inputs, valid only until the list is replaced, for instance by
// SetInputs. It takes no lock itself.
SubstanceInput* ProceduralMaterial::FindInput(const std::string& name)
{
    for (SubstanceInput& input : m_Inputs)
        if (input.name == name)
            return &input;
    return nullptr;
}

// Loads the pointer once, so the test and the use see the same record. It adds no holder: the
// handle lasts only while some material keeps the record. Null before linking.
SubstanceKitHandle* ProceduralMaterial::GetKitHandle() const
{
    SubstanceLinkedData* data = m_LinkedData.load();
    return data != nullptr ? data->handle : nullptr;
}

// Overwrites the pointer without releasing an earlier record, so ReleaseLinkedData must have run
// before, as PackSubstances sees to.
void ProceduralMaterial::TakeLinkedData(SubstanceLinkedData* data)
{
    ++data->referenceCount;
    m_LinkedData.store(data);
}

void ProceduralMaterial::ReleaseLinkedData()
{
    // The exchange lets just one caller take the pointer, so a hold is not dropped twice.
    // fetch_sub returns the count before the step: with three holders they see 3, 2 and 1, and the
    // one that sees 1 frees the record.
    SubstanceLinkedData* data = m_LinkedData.exchange(nullptr);
    if (data != nullptr && data->referenceCount.fetch_sub(1) == 1)
    {
        // The handle goes before the binary, because it was made from it.
        if (data->handle != nullptr && GetSubstanceKit() != nullptr)
            GetSubstanceKit()->handleRelease(data->handle);
        if (!data->binaryKeptByPackage && data->binary != nullptr)
            VELTO_FREE(kMemSubstance, data->binary);
        data->~SubstanceLinkedData();
        VELTO_FREE(kMemSubstance, data);
    }
    // Runs even when no record was held. The next handle knows nothing of earlier pushes, so every
    // input is marked to be sent again.
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    for (SubstanceInput& input : m_Inputs)
        input.flags |= kSubstanceInputPush;
}

// Loading.

bool ProceduralMaterial::ResolveTextures(bool loadingThread)
{
    if (m_Textures.empty())
    {
        SetFlag(kProceduralUnusable, true);
        return false;
    }
    // Falls to null for a missing object or one of another class; the stored reference is then
    // cleared too.
    m_ResolvedPackage = static_cast<SubstanceArchive*>(
        ResolveOfClass(m_SubstancePackage.GetInstanceID(), ClassID(SubstanceArchive), loadingThread));
    if (m_ResolvedPackage == nullptr)
        m_SubstancePackage = nullptr;
    // Without a package nothing can be generated, so only the bake-and-discard behaviour, which
    // lives on its baked pixels, may go on.
    if (m_ResolvedPackage == nullptr && m_LoadingBehavior != kProceduralLoadingBakeAndDiscard)
    {
        SetFlag(kProceduralUnusable, true);
        return false;
    }
    // Counts image inputs alone, as the records are packed. For inputs float, image, image the
    // images use records 0 and 1. The record list grows here but never shrinks.
    size_t imageInputs = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        if (input.internalType != kSubstanceImage)
            continue;
        if (m_TextureInputs.size() <= imageInputs)
            m_TextureInputs.resize(imageInputs + 1);
        SubstanceTextureInput& record = m_TextureInputs[imageInputs++];
        Object* texture = ResolveOfClass(input.value.texture.GetInstanceID(), ClassID(Texture2D), loadingThread);
        if (texture == nullptr)
            input.value.texture = nullptr;
        record.texture = static_cast<Texture2D*>(texture);
        record.resolved = static_cast<Texture2D*>(texture);
    }
    // Every slot, even past a missing one: no slot may keep a texture of
    // an earlier resolve.
    m_ResolvedTextures.assign(m_Textures.size(), nullptr);
    bool allResolved = true;
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* texture = static_cast<ProceduralTexture*>(
            ResolveOfClass(m_Textures[i].GetInstanceID(), ClassID(ProceduralTexture), loadingThread));
        m_ResolvedTextures[i] = texture;
        if (texture == nullptr)
        {
            allResolved = false;
            continue;
        }
        // The texture learns of each material that holds its pointer, but its owner is set only
        // when it has none, so a clone that still shares textures does not take them over.
        texture->NoteResolvedBy(*this);
        // Not resolved here: off the main thread the material may still be loading.
        if (texture->GetCachedSubstanceMaterial() == nullptr)
            texture->SetSubstanceMaterial(this);
    }
    if (!allResolved)
        SetFlag(kProceduralUnusable, true);
    return allResolved;
}

// Needs resolved textures, so it follows ResolveTextures in both awake methods. A texture with
// alpha source 4 and no base alpha UID takes the base UID of the first sibling of type 4. A UID
// already present is kept; with no such sibling it stays 0 and ShuffleOutputs uses the texture's
// own alpha.
void ProceduralMaterial::LinkAlphaSources()
{
    for (ProceduralTexture* texture : m_ResolvedTextures)
    {
        if (texture == nullptr || texture->GetAlphaSource() == 0 || texture->GetSubstanceBaseAlphaTextureUID() != 0)
            continue;
        for (ProceduralTexture* sibling : m_ResolvedTextures)
            if (sibling != nullptr && sibling->GetType() == texture->GetAlphaSource())
            {
                texture->SetSubstanceBaseAlphaTextureUID(sibling->GetSubstanceBaseTextureUID());
                break;
            }
    }
}

void ProceduralMaterial::ForgetTexture(ProceduralTexture* texture)
{
    // Slots are nulled and not erased, so the indices still match m_Textures.
    std::replace(m_ResolvedTextures.begin(), m_ResolvedTextures.end(), texture, static_cast<ProceduralTexture*>(nullptr));
}

void ProceduralMaterial::ForgetPackage(SubstanceArchive* archive)
{
    // Another archive may have been set meanwhile; only a pointer to this one is dropped. The
    // stored reference stays.
    if (m_ResolvedPackage == archive)
        m_ResolvedPackage = nullptr;
}

void ProceduralMaterial::AwakeAfterLoadThreaded()
{
    Material::AwakeAfterLoadThreaded();
    // The result is not needed: a failure sets the unusable flag, and PackSubstances skips flagged
    // materials.
    ResolveTextures(true);
    LinkAlphaSources();
    // Every behaviour a load generates: the main thread's part queues
    // nothing after a threaded load, and the link pass queues the computation.
    if (m_LoadingBehavior != kProceduralLoadingNothing && m_LoadingBehavior != kProceduralLoadingDoNothingAndCache)
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->QueueForLinking(this);
}

void ProceduralMaterial::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Material::AwakeAfterLoad(mode);
    SubstanceSystem* system = GetSubstanceSystem();
    if ((mode & kDidLoadThreaded) == 0)
    {
        // The main thread can use the ordinary lookup, and the material goes to the processing
        // queue rather than straight to linking.
        ResolveTextures(false);
        LinkAlphaSources();
        if (system != nullptr && m_LoadingBehavior != kProceduralLoadingNothing &&
            m_LoadingBehavior != kProceduralLoadingDoNothingAndCache)
            system->QueueForProcessing(this);
    }
    // Outside the test above, so that materials loaded either way are registered.
    if (system != nullptr)
        system->RegisterAnimated(this);
}

// Rebuilds.

void ProceduralMaterial::RebuildTextures()
{
    // Set on instances made by CloneForInstance: their first rebuild gives them textures of their
    // own, and later ones take the normal path.
    if (HasFlag(kProceduralRecreateTextures))
    {
        RecreateTextures();
        return;
    }
    // In a running game such a material keeps its baked pixels.
    if (IsGameRunning() && m_LoadingBehavior == kProceduralLoadingBakeAndDiscard)
        return;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueForProcessing(this);
}

// Queues the rebuild and then blocks until the system is done with this material.
void ProceduralMaterial::RebuildTexturesImmediately()
{
    RebuildTextures();
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->WaitForMaterial(this);
}

void ProceduralMaterial::RecreateTextures()
{
    // Cleared before the early return, so the request is used up even when nothing is recreated.
    SetFlag(kProceduralRecreateTextures, false);
    if (IsGameRunning() && m_LoadingBehavior == kProceduralLoadingBakeAndDiscard)
        return;
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        // Takes the resolved pointer if there is one, else tries the stored reference. A slot that
        // gives neither is left for ResolveTextures to flag.
        ProceduralTexture* source = i < m_ResolvedTextures.size() ? m_ResolvedTextures[i] : nullptr;
        if (source == nullptr)
            source = m_Textures[i].Resolve();
        if (source == nullptr)
            continue;
        // If cloning fails, the slot goes on pointing at the source texture.
        if (ProceduralTexture* clone = ProceduralTexture::CloneForMaterial(*source, *this))
            m_Textures[i] = clone;
    }
    {
        Mutex::AutoLock lock(GetSubstanceInputMutex());
        for (SubstanceInput& input : m_Inputs)
            input.flags |= kSubstanceInputPush;
    }
    // The slots now name the clones, so the pointers must be renewed before the link pass reads
    // them.
    ResolveTextures(false);
    // These two behaviours do not generate on load, so the flag asks for it once linking is done.
    if (m_LoadingBehavior == kProceduralLoadingNothing || m_LoadingBehavior == kProceduralLoadingDoNothingAndCache)
        SetFlag(kProceduralGenerateWhenLinked, true);
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueForLinking(this);
}

// The clone starts without linked data and gets its own by linking. Its textures are at first
// those of the source; the recreate flag postpones the cloning to the first RebuildTextures.
ProceduralMaterial* ProceduralMaterial::CloneForInstance()
{
    ProceduralMaterial* clone = ProduceObject<ProceduralMaterial>();
    if (clone == nullptr)
        return nullptr;
    // Awakened while its texture list is still empty, which makes ResolveTextures flag it
    // unusable. The store to m_Flags further down replaces that, so it has to come later.
    clone->Reset();
    clone->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    clone->SetShader(GetShader());
    clone->CopyPropertiesFromMaterial(*this);
    clone->SetName((std::string(GetName()) + " (Instance)").c_str());
    clone->m_SubstancePackage = m_SubstancePackage;
    clone->m_PrototypeName = m_PrototypeName;
    clone->m_Width = m_Width;
    clone->m_Height = m_Height;
    clone->m_Textures = m_Textures;
    clone->m_AnimationUpdateRate = m_AnimationUpdateRate;
    {
        // Guards the read of the source's inputs, which another thread may be changing.
        Mutex::AutoLock lock(GetSubstanceInputMutex());
        clone->m_Inputs = m_Inputs;
    }
    clone->m_LoadingBehavior = m_LoadingBehavior;
    clone->m_Hash = m_Hash;
    // Dropping the fixed flag leaves size and seed open to change on the instance. The shared-data
    // flag lets a pass with this material alone use the binary kept by the package. Stored before
    // the resolve below, which may add the unusable flag.
    clone->m_Flags.store((GetFlags() & ~kProceduralFixedSizeAndSeed) | kProceduralSharedLinkedData |
                         kProceduralRecreateTextures);
    clone->ResolveTextures(false);
    return clone;
}

void ProceduralMaterial::ReloadAll(bool unload, bool load)
{
    std::vector<Object*> objects;
    Object::FindObjectsOfClass(ClassID(ProceduralMaterial), &objects, false);
    if (objects.empty())
        return;
    SubstanceSystem* system = GetSubstanceSystem();
    // Waits first so that no computation is touching the textures changed below; the wait at the
    // end covers the rebuilds queued here.
    if (system != nullptr)
        system->WaitForLoadedMaterials(nullptr);
    for (Object* object : objects)
    {
        ProceduralMaterial& material = *static_cast<ProceduralMaterial*>(object);
        bool regenerate = false;
        // Only textures that had reached the device count, so a material that never uploaded
        // anything is not rebuilt.
        for (ProceduralTexture* texture : material.m_ResolvedTextures)
            if (texture != nullptr && (texture->GetUploadState() == kProceduralBakedUploaded ||
                                       texture->GetUploadState() == kProceduralGeneratedUploaded))
            {
                texture->ForgetUploadedDescription();
                regenerate = true;
            }
        // Baked pixels can be uploaded again as they are, and a plain unload needs no new pixels,
        // so both work on the textures directly. With unload and load both set, a generating
        // material goes to the other branch and is rebuilt instead.
        if (material.m_LoadingBehavior == kProceduralLoadingBakeAndDiscard || (unload && !load))
        {
            for (ProceduralTexture* texture : material.m_ResolvedTextures)
            {
                if (texture == nullptr)
                    continue;
                if (unload)
                    texture->UnloadFromGfxDevice(false);
                if (load)
                    texture->UploadToGfxDevice();
            }
        }
        else if (regenerate)
            material.RebuildTextures();
    }
    if (system != nullptr)
        system->WaitForLoadedMaterials(nullptr);
}

// Properties.

void ProceduralMaterial::SetCacheSize(int size)
{
    m_CacheSize = size;
    // The level does not simply rise with the size: 0 gives 1, 1 gives 2, 2 and 3 both give 3, and
    // other values, such as 4, give 0.
    switch (size)
    {
    case 0: m_ComputingBudgetLevel = 1; break;
    case 1: m_ComputingBudgetLevel = 2; break;
    case 2:
    case 3: m_ComputingBudgetLevel = 3; break;
    default: m_ComputingBudgetLevel = 0; break;
    }
}

bool ProceduralMaterial::IsProcessing()
{
    SubstanceSystem* system = GetSubstanceSystem();
    return system != nullptr && system->IsProcessing(this);
}

bool ProceduralMaterial::IsLoadTimeGenerated() const
{
    // An animated material counts as generated whatever its loading behaviour.
    return HasFlag(kProceduralAnimated) ||
           (m_LoadingBehavior != kProceduralLoadingNothing && m_LoadingBehavior != kProceduralLoadingDoNothingAndCache);
}

void ProceduralMaterial::SetLoadTimeGenerated(bool generated)
{
    // Replaces the behaviour outright: true turns bake-and-discard into plain generate. After
    // false, an animated material still reports true above.
    m_LoadingBehavior = generated ? kProceduralLoadingGenerate : kProceduralLoadingNothing;
}

void ProceduralMaterial::StopRebuilds()
{
    // The material is not passed on, so the stop is not limited to it.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->StopRebuilds(false);
}

ProceduralTexture* ProceduralMaterial::GetGeneratedTexture(const std::string& name)
{
    // Goes through the stored references, so a texture whose resolved slot is null can still be
    // found. The first match wins.
    for (const PPtr<ProceduralTexture>& reference : m_Textures)
        if (ProceduralTexture* texture = reference.Resolve(); texture != nullptr && name == texture->GetName())
            return texture;
    return nullptr;
}

bool ProceduralMaterial::IsCachedDataAvailable()
{
    return IsProceduralCachedDataAvailable(*this);
}
