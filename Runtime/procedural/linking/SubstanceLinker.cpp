/*
 * Turns a batch of materials into one linked binary and one kit handle, which they share through a
 * counted record. PackSubstances drives the pass: it pushes packages, lets ShuffleOutputs reformat
 * the texture outputs, selects these outputs, links, then finds each input's index in the new
 * handle. Renamed UIDs come back through OnLinkerRenamedUID, which learns its target from
 * g_LinkingMaterial, so materials are handled strictly one after the other. A material that fails
 * a step of its own is flagged unusable and drops out, while a failed shared step flags those
 * still in the pass.
 */
#include "Runtime/procedural/linking/SubstanceLinker.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/image/formats/TextureFormat.h"
#include "Runtime/procedural/archive/SubstanceArchive.h"
#include "Runtime/procedural/kit/SubstanceKit.h"
#include "Runtime/procedural/linking/SubstanceLinkedData.h"
#include "Runtime/procedural/material/ProceduralMaterial.h"
#include "Runtime/procedural/system/SubstanceSystem.h"
#include "Runtime/procedural/texture/ProceduralTexture.h"

#include <climits>
#include <cstring>
#include <new>

using namespace SubstanceKitConstants;

namespace
{
// Set before a material's linker calls and null again after the loop over the batch, so a renaming
// reported later, during the link itself, is ignored.
ProceduralMaterial* g_LinkingMaterial = nullptr;

/// One linker context and handle, released on every way out.
class LinkerSession
{
public:
    // Only stores the kit, so a session that is never opened has nothing to release.
    explicit LinkerSession(const SubstanceKit& kit) : m_Kit(kit) {}
    // The handle goes first because it was made from the context. The null tests cover an Open
    // that stopped halfway.
    ~LinkerSession()
    {
        if (m_Handle != nullptr)
            m_Kit.linkerHandleRelease(m_Handle);
        if (m_Context != nullptr)
            m_Kit.linkerContextRelease(m_Context);
    }
    // A copy would release the same context and handle a second time.
    LinkerSession(const LinkerSession&) = delete;
    LinkerSession& operator=(const LinkerSession&) = delete;

    // Makes the context, sets the callback on it, then makes the handle, stopping at the first
    // failure; what exists by then is left to the destructor. FillInputIdentifiers passes false:
    // its private link runs while g_LinkingMaterial is set, and a callback would write that link's
    // UIDs into the material.
    bool Open(bool renamingCallback)
    {
        if (m_Kit.linkerContextInit(&m_Context, kLinkerVersion, kLinkerEngine) != 0 || m_Context == nullptr)
            return false;
        if (renamingCallback && m_Kit.linkerContextSetCallback(m_Context, kCallbackLinkerRenamedUID,
                                                               reinterpret_cast<SubstanceAnyCallback>(&OnLinkerRenamedUID)) != 0)
            return false;
        return m_Kit.linkerHandleInit(&m_Handle, m_Context) == 0 && m_Handle != nullptr;
    }
    SubstanceLinkerHandle* Handle() const { return m_Handle; }

private:
    const SubstanceKit& m_Kit;
    SubstanceLinkerContext* m_Context = nullptr;
    SubstanceLinkerHandle* m_Handle = nullptr;
};

void MarkUnusable(const std::vector<ProceduralMaterial*>& materials)
{
    for (ProceduralMaterial* material : materials)
        material->SetFlag(kProceduralUnusable, true);
}

// Used twice, and both uses must agree: it picks the inputs whose value is fixed in the linker,
// and later excuses the same inputs when they are not found in the linked handle.
bool IsFixedByLinking(const ProceduralMaterial& material, const SubstanceInput& input)
{
    return material.HasFlag(kProceduralFixedSizeAndSeed) &&
           (input.IsNamed("$outputsize") || input.IsNamed("$randomseed"));
}

// Converting a float outside the int range is undefined, so such values clamp: 3e9 gives INT_MAX,
// 2.9 gives 2 and -2.9 gives -2. The negated tests also catch NaN, which fails every comparison
// and so returns INT_MIN. INT_MAX rounds up to 2147483648 as a float, hence a strict less-than.
int32_t TruncateToInt(float value)
{
    if (!(value > static_cast<float>(INT_MIN)))
        return INT_MIN;
    if (!(value < static_cast<float>(INT_MAX)))
        return INT_MAX;
    return static_cast<int32_t>(value);
}

// Callers must test for null. The memory goes back through VELTO_FREE with the same Substance
// label.
void* AllocateAligned32(size_t size)
{
    return AllocateLabelled(size, 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

/// The package UID of each input from a link of its package alone, for
/// materials made before inputs carried them.
bool FillInputIdentifiers(const SubstanceKit& kit, ProceduralMaterial& material, SubstanceArchive& package)
{
    // The handle below is made in the system's kit context, so without one the link would be
    // useless.
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr || system->GetKitContext() == nullptr)
        return false;
    // A session of its own keeps this link apart from the batch's session, which is already open.
    LinkerSession session(kit);
    if (!session.Open(false) ||
        kit.linkerPushAssemblyMemory(session.Handle(), package.GetPackageData(), package.GetPackageSize()) != 0)
        return false;
    const void* binary = nullptr;
    size_t size = 0;
    if (kit.linkerLink(session.Handle(), &binary, &size) != 0 || binary == nullptr)
        return false;
    SubstanceKitHandle* handle = nullptr;
    if (kit.handleInit(&handle, system->GetKitContext(), binary, size) != 0 || handle == nullptr)
        return false;
    // Here internalIndex still means the position in a handle of the package alone; PackSubstances
    // later overwrites it with the position in the batch's handle. An input without a description
    // keeps its old identifier and does not fail the call.
    for (SubstanceInput& input : material.GetInputs())
    {
        SubstanceInputDescription description;
        if (kit.handleGetInputDescription(handle, input.internalIndex, &description) == 0)
            input.internalIdentifier = description.uid;
    }
    // Released before the session ends, since the handle was made from the binary that the
    // session's linker returned.
    kit.handleRelease(handle);
    return true;
}
} // namespace

int SubstanceOutputFormatOf(int textureFormat)
{
    switch (static_cast<TextureFormat>(textureFormat))
    {
    // A value that is not listed, ARGB32 among them, falls through to raw. Both PVRTC formats
    // share one code.
    case TextureFormat::DXT1: return 1;
    case TextureFormat::DXT5: return 17;
    case TextureFormat::PVRTC_RGB4:
    case TextureFormat::PVRTC_RGBA4: return 7;
    case TextureFormat::ETC_RGB4: return 11;
    default: return 0;
    }
}

// Matches on the UIDs stored from the package, which no pass changes, and writes only the current
// ones, so a material can be linked again and again. If output 10 becomes 25, a texture with base
// UID 10 gets texture UID 25, and one whose base alpha UID is 10 gets alpha UID 25.
void OnLinkerRenamedUID(int kind, uint32_t oldUID, uint32_t newUID)
{
    ProceduralMaterial* material = g_LinkingMaterial;
    if (material == nullptr)
        return;
    if (kind == kRenamedOutput)
    {
        // No stop at the first match: one output can be a texture's own and also the alpha source
        // of several others.
        for (ProceduralTexture* texture : material->GetTextures())
        {
            if (texture == nullptr)
                continue;
            if (texture->GetSubstanceBaseTextureUID() == oldUID)
                texture->SetSubstanceTextureUID(newUID);
            if (texture->GetSubstanceBaseAlphaTextureUID() == oldUID)
                texture->SetSubstanceAlphaTextureUID(newUID);
        }
        return;
    }
    if (kind != kRenamedInput)
        return;
    // An input has one entry, so the first match ends the search.
    for (SubstanceInput& input : material->GetInputs())
        if (input.internalIdentifier == oldUID)
        {
            input.currentUID = newUID;
            return;
        }
}

// Expects the texture and alpha UIDs to be those of the current push, as PackSubstances resets
// them and the callback updates them. It stops at the first output the linker refuses; textures
// before it have their new UIDs by then, and the caller drops the whole material.
int ShuffleOutputs(SubstanceLinkerHandle* handle, const std::vector<ProceduralTexture*>& textures,
                   std::vector<SubstanceInput>& inputs)
{
    const SubstanceKit& kit = *GetSubstanceKit();
    for (ProceduralTexture* texture : textures)
    {
        if (texture == nullptr)
            continue;
        // Saved before newUID replaces the texture UID further down. PackSubstances selects the
        // outputs by this saved value.
        texture->SetSubstanceFormatUID(texture->GetSubstanceTextureUID());
        // Destination slots of R, G, B, A; ARGB32 keeps alpha first.
        int slot[4] = {0, 1, 2, 3};
        // For this format entry[0], red, lands in table slot 1 and entry[3], alpha, in slot 0. The
        // entries below are written in R, G, B, A order, and only the copy into the table applies
        // the shift.
        if (texture->GetTextureFormatInUse() == TextureFormat::ARGB32)
        {
            slot[0] = 1;
            slot[1] = 2;
            slot[2] = 3;
            slot[3] = 0;
        }
        const uint32_t own = texture->GetSubstanceTextureUID();
        SubstanceChannelEntry entry[4];
        uint32_t useLevels = 0;
        const int usage = texture->GetLightmapFormat();
        // Red, green and blue all read channel 1 and alpha reads channel 0. useLevels is set in
        // the two branches that hold a turned-round pair 1, 0; in the last branch the pairs are
        // all 0, 1 and it stays 0.
        if (usage == 3)
        {
            useLevels = 1;
            for (int c = 0; c < 3; ++c)
                entry[c] = SubstanceChannelEntry{own, 1, 1.0f, 0.0f};
            entry[3] = SubstanceChannelEntry{own, 0, 0.0f, 1.0f};
        }
        else if (usage == 4)
        {
            // Channels stay in their places and only green has its pair turned round.
            useLevels = 1;
            entry[0] = SubstanceChannelEntry{own, 0, 0.0f, 1.0f};
            entry[1] = SubstanceChannelEntry{own, 1, 1.0f, 0.0f};
            entry[2] = SubstanceChannelEntry{own, 2, 0.0f, 1.0f};
            entry[3] = SubstanceChannelEntry{own, 3, 0.0f, 1.0f};
        }
        else
        {
            for (uint32_t c = 0; c < 3; ++c)
                entry[c] = SubstanceChannelEntry{own, c, 0.0f, 1.0f};
            // The grayscale switch tells how to read an alpha source; without
            // one the texture keeps its own alpha.
            const bool fromAlphaSource = texture->GetAlphaSource() != 0 && texture->GetSubstanceAlphaTextureUID() != 0;
            // With alpha source UID 40 the entry reads channel 0 of output 40 when the source is
            // grayscale, else channel 3. Both the source type and its UID must be set, so a source
            // that LinkAlphaSources could not find falls back to the texture's own alpha.
            entry[3] = fromAlphaSource ? SubstanceChannelEntry{texture->GetSubstanceAlphaTextureUID(),
                                                               texture->GetAlphaSourceIsGrayscale() ? 0u : 3u, 0.0f,
                                                               1.0f}
                                       : SubstanceChannelEntry{own, 3, 0.0f, 1.0f};
        }
        SubstanceChannelTable table;
        for (int c = 0; c < 4; ++c)
            table.entries[slot[c]] = entry[c];
        table.useLevels = useLevels;
        uint32_t newUID = 0;
        const int result =
            kit.linkerSetOutputFormat(handle, &newUID, SubstanceOutputFormatOf(static_cast<int>(texture->GetTextureFormatInUse())),
                                      texture->GetMipmaps(), 2, &table);
        if (result != 0)
            return result;
        // From here the texture UID names the reformatted output.
        texture->SetSubstanceTextureUID(newUID);
        // The texture now contains another output's pixels, so an input that alters that output
        // alters this texture too. With texture 5 taking alpha from 7, each input that lists 7
        // also gets 5. The sets hold package UIDs, not the renamed ones.
        if (texture->GetAlphaSource() != 0)
        {
            const uint32_t alphaPackageUID = texture->GetSubstanceBaseAlphaTextureUID();
            for (SubstanceInput& input : inputs)
                if (input.alteredTexturesUID.count(alphaPackageUID) != 0)
                    input.alteredTexturesUID.insert(texture->GetSubstanceBaseTextureUID());
        }
    }
    return 0;
}

// Returns nothing: the outcome for a material is its unusable flag and whether it holds linked
// data afterwards. The vector itself is left as it was.
void PackSubstances(std::vector<ProceduralMaterial*>& materials)
{
    if (materials.empty())
        return;
    const SubstanceKit* kit = GetSubstanceKit();
    SubstanceSystem* system = GetSubstanceSystem();
    for (ProceduralMaterial* material : materials)
    {
        // A package is needed; a behaviour-3 material that was kept without one stays with its baked pixels.
        if (material->GetPackage() == nullptr)
            material->SetFlag(kProceduralUnusable, true);
        // Done before anything can fail, so no material of the batch is left with a handle from an
        // earlier pass. It also marks the inputs for pushing again.
        if (material->GetLinkedData() != nullptr)
            material->ReleaseLinkedData();
    }
    if (kit == nullptr || system == nullptr)
    {
        ErrorString("Failed to initialize substance linker");
        MarkUnusable(materials);
        return;
    }
    LinkerSession session(*kit);
    if (!session.Open(true))
    {
        ErrorString("Failed to initialize substance linker");
        MarkUnusable(materials);
        return;
    }
    // Every way out of the pass forgets its pushes.
    struct PassEnd
    {
        // Refers to the full batch rather than the linked list, so the packages of materials that
        // dropped out are cleared as well.
        std::vector<ProceduralMaterial*>& materials;
        ~PassEnd()
        {
            g_LinkingMaterial = nullptr;
            for (ProceduralMaterial* material : materials)
                if (SubstanceArchive* package = material->GetPackage())
                    package->ClearPass();
        }
    } passEnd{materials};

    std::vector<ProceduralMaterial*> linked;
    for (ProceduralMaterial* material : materials)
    {
        // Also guards the dereference of the package below, as materials without one were flagged
        // above.
        if (material->HasFlag(kProceduralUnusable))
            continue;
        // Must come before the push, or the callback would have no material to write to.
        g_LinkingMaterial = material;
        SubstanceArchive& package = *material->GetPackage();
        const std::vector<ProceduralTexture*>& textures = material->GetTextures();
        std::vector<SubstanceInput>& inputs = material->GetInputs();
        // The callback writes only what gets renamed, so UIDs left from an earlier pass are first
        // put back to the package's own.
        for (ProceduralTexture* texture : textures)
            if (texture != nullptr)
                texture->SetSubstanceTextureUID(texture->GetSubstanceBaseTextureUID());
        // The first input speaks for the whole list, because the identifiers are filled in
        // together.
        if (!inputs.empty() && inputs.front().internalIdentifier == 0 && !FillInputIdentifiers(*kit, *material, package))
        {
            ErrorStringObject("Failed to initialize substance linker", material->GetInstanceID());
            material->SetFlag(kProceduralUnusable, true);
            continue;
        }
        // Comes after the identifiers are filled and before the push, whose renamings overwrite
        // it.
        for (SubstanceInput& input : inputs)
            input.currentUID = input.internalIdentifier;
        for (ProceduralTexture* texture : textures)
            if (texture != nullptr)
                texture->SetSubstanceAlphaTextureUID(texture->GetSubstanceBaseAlphaTextureUID());
        // Two materials of one prototype get two instances of the graph.
        const std::string& prototype = material->GetPrototypeName();
        // With materials of prototypes A, B and A from one package, the first pushes it, the
        // second uses the same push, and the third pushes again because A is taken.
        if (!package.IsPushed() || package.UsesPrototypeName(prototype))
        {
            if (kit->linkerPushAssemblyMemory(session.Handle(), package.GetPackageData(), package.GetPackageSize()) != 0)
            {
                ErrorStringObject("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)",
                                  material->GetInstanceID());
                material->SetFlag(kProceduralUnusable, true);
                continue;
            }
            package.SetPushed(true);
        }
        package.AddPrototypeName(prototype);
        // Outputs already reformatted for a material that fails here stay in the linker, but are
        // not selected below since the material never enters the linked list.
        if (const int result = ShuffleOutputs(session.Handle(), textures, inputs); result != 0)
        {
            ErrorStringObject(FormatString("Failed to pack substance (ShuffleOutputs, %d)", result),
                              material->GetInstanceID());
            material->SetFlag(kProceduralUnusable, true);
            continue;
        }
        if (material->HasFlag(kProceduralFixedSizeAndSeed))
        {
            for (SubstanceInput& input : inputs)
            {
                if (!IsFixedByLinking(*material, input))
                    continue;
                // Addressed by currentUID, because a second instance of a graph can have renamed
                // inputs. Four ints are passed whatever the width of the input.
                const int32_t values[4] = {TruncateToInt(input.value.scalar[0]), TruncateToInt(input.value.scalar[1]),
                                           TruncateToInt(input.value.scalar[2]), TruncateToInt(input.value.scalar[3])};
                if (kit->linkerFixInputValue(session.Handle(), input.currentUID, values) != 0)
                    break;
            }
        }
        linked.push_back(material);
    }
    g_LinkingMaterial = nullptr;
    if (linked.empty())
        return;

    // Clears the selection first, so that just the outputs of linked materials are chosen.
    if (kit->linkerSelectOutputs(session.Handle(), kSelectUnselectAll, 0) != 0)
    {
        ErrorString("Failed to pack substances (substanceLinkerHandleSelectOutputs)");
        MarkUnusable(linked);
        return;
    }
    // Runs backwards because a failing material is erased: taking out index 1 of 3 shifts only
    // index 2, which has been handled.
    for (size_t i = linked.size(); i-- > 0;)
    {
        ProceduralMaterial* material = linked[i];
        for (ProceduralTexture* texture : material->GetTextures())
        {
            if (texture == nullptr)
                continue;
            if (const int result = kit->linkerSelectOutputs(session.Handle(), kSelectOne, texture->GetSubstanceFormatUID());
                result != 0)
            {
                ErrorStringObject(FormatString("Failed to pack substance (Substance_Linker_Select_Select, %d)", result),
                                  material->GetInstanceID());
                material->SetFlag(kProceduralUnusable, true);
                linked.erase(linked.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    if (linked.empty())
        return;

    void* recordMemory = AllocateAligned32(sizeof(SubstanceLinkedData));
    if (recordMemory == nullptr)
    {
        ErrorString("Could not allocate memory for Substance data (PackSubstances)");
        MarkUnusable(linked);
        return;
    }
    SubstanceLinkedData* data = new (recordMemory) SubstanceLinkedData();
    // The record was built with placement new in labelled memory, so its destructor is called by
    // hand before the memory is freed.
    auto freeRecord = [data]() {
        data->~SubstanceLinkedData();
        VELTO_FREE(kMemSubstance, data);
    };

    ProceduralMaterial& first = *linked.front();
    SubstanceArchive& firstPackage = *first.GetPackage();
    // A kept binary is filed under one prototype name, so only a pass with a single material can
    // use or save one.
    const bool sharedAlone = linked.size() == 1 && first.HasFlag(kProceduralSharedLinkedData);
    const void* binary = nullptr;
    size_t size = 0;
    // The link is skipped, but the pushes above were still needed: they gave the current UIDs that
    // the input search below compares.
    if (sharedAlone && firstPackage.HasLinkedData(first.GetPrototypeName()))
    {
        binary = firstPackage.GetLinkedData(first.GetPrototypeName(), &size);
        data->binaryKeptByPackage = true;
    }
    else if (kit->linkerLink(session.Handle(), &binary, &size) != 0 || binary == nullptr)
    {
        ErrorStringObject("Failed to pack substances (substanceLinkerHandleLink)", first.GetInstanceID());
        MarkUnusable(linked);
        freeRecord();
        return;
    }
    if (!data->binaryKeptByPackage && sharedAlone)
    {
        // After saving, the pointer is read again from the package, so the record refers to the
        // kept data and not to the linker's memory. A failed save only warns, and the binary is
        // then copied as for a batch.
        if (firstPackage.SaveLinkedData(first.GetPrototypeName(), binary, size))
        {
            binary = firstPackage.GetLinkedData(first.GetPrototypeName(), &size);
            data->binaryKeptByPackage = true;
        }
        else
            WarningStringObject(FormatString("Failed to save SBSBIN data for material %s", first.GetName()),
                                first.GetInstanceID());
    }
    if (!data->binaryKeptByPackage)
    {
        // The linker's memory ends with the session, while the record lives as long as a material
        // holds it.
        void* copy = AllocateAligned32(size);
        if (copy == nullptr)
        {
            ErrorString("Could not allocate memory for Substance linked data");
            MarkUnusable(linked);
            freeRecord();
            return;
        }
        std::memcpy(copy, binary, size);
        binary = copy;
    }
    data->binary = const_cast<void*>(binary);
    data->size = size;
    auto freeBinary = [data]() {
        if (!data->binaryKeptByPackage)
            VELTO_FREE(kMemSubstance, data->binary);
        data->binary = nullptr;
    };
    // The linker's binary was copied; the pass is over.
    for (ProceduralMaterial* material : materials)
        if (SubstanceArchive* package = material->GetPackage())
            package->ClearPass();

    SubstanceKitHandle* handle = nullptr;
    // Made from the record's binary, not the linker's, as the handle outlives the session.
    if (kit->handleInit(&handle, system->GetKitContext(), data->binary, data->size) != 0 || handle == nullptr)
    {
        ErrorStringObject("Failed to pack substances (substanceHandleInit)", first.GetInstanceID());
        MarkUnusable(linked);
        freeBinary();
        freeRecord();
        return;
    }
    data->handle = handle;

    for (ProceduralMaterial* material : linked)
    {
        bool complete = true;
        for (SubstanceInput& input : material->GetInputs())
        {
            // Reset first, so an index from an earlier handle cannot pass for a match.
            input.internalIndex = kSubstanceNoIndex;
            SubstanceInputDescription description;
            // The walk ends when the kit has no description for an index. A UID found at the third
            // position gives internalIndex 2.
            for (unsigned index = 0; kit->handleGetInputDescription(handle, index, &description) == 0; ++index)
                if (description.uid == input.currentUID)
                {
                    input.internalIndex = index;
                    break;
                }
            // Inputs fixed above may be absent from the handle; a missing input of another kind
            // makes the material unusable.
            if (input.internalIndex == kSubstanceNoIndex && !IsFixedByLinking(*material, input))
                complete = false;
        }
        if (!complete)
        {
            ErrorStringObject("Failed to pack substances (SubstanceInputDesc)", material->GetInstanceID());
            material->SetFlag(kProceduralUnusable, true);
            continue;
        }
        // Each material that gets here adds one to the count; the last one to let go frees the
        // record.
        material->TakeLinkedData(data);
    }
    // If no material took the record, nobody else would free it. The handle goes before the binary
    // it was made from.
    if (data->referenceCount.load() == 0)
    {
        kit->handleRelease(handle);
        freeBinary();
        freeRecord();
    }
}
