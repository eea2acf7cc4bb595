// What one computation of a procedural material does with the kit, on the
// worker thread: queued values written into the inputs, changed inputs and
// wanted outputs pushed, image inputs answered when the kit asks for them,
// the start, and the "$time" tick that keeps animated materials moving.

#include "Runtime/procedural/material/ProceduralMaterial.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/procedural/cache/ProceduralOutputCache.h"
#include "Runtime/procedural/linking/SubstanceLinker.h"
#include "Runtime/procedural/texture/ProceduralTexture.h"

#include <algorithm>
#include <climits>
#include <cmath>

using namespace SubstanceKitConstants;

namespace
{
// Converts with saturation, because casting a double outside the int range is undefined in C++.
// 3e9 gives INT_MAX and -3e9 gives INT_MIN.
int32_t SaturatedInt(double value)
{
    // The comparison is negated so that NaN, which fails every comparison, also ends here and
    // never reaches the cast.
    if (!(value > static_cast<double>(INT_MIN)))
        return INT_MIN;
    if (!(value < static_cast<double>(INT_MAX)))
        return INT_MAX;
    return static_cast<int32_t>(value);
}

/// value + 0.5 truncated, as the kit's integers are rounded.
float RoundedInteger(float value)
{
    // The cast truncates toward zero: 2.5 becomes 3.0 and gives 3, while -2.7 becomes -2.2 and
    // gives -2.
    return static_cast<float>(SaturatedInt(static_cast<double>(value) + 0.5));
}

// The inputs whose values linking can fix. While kProceduralFixedSizeAndSeed is set, ApplyInputs
// skips them and SetInputValue links again instead.
bool IsLinkFixedName(const std::string& name)
{
    return name == "$outputsize" || name == "$randomseed";
}

struct RequestedFormat
{
    // The 8-bit layout the source texture is converted to, even when the kit wants 16 bits per
    // channel.
    TextureFormat format;
    bool sixteenBits;
    // Used only to size and fill the 16-bit buffer.
    int channels;
};

// On false, out is left unset, so the caller must return before reading it.
bool MapRequestedFormat(int requested, RequestedFormat& out)
{
    switch (requested)
    {
    case 0: out = {TextureFormat::RGBA32, false, 4}; return true;
    case 1: out = {TextureFormat::DXT1, false, 4}; return true;
    case 8: out = {TextureFormat::RGB24, false, 3}; return true;
    case 9: out = {TextureFormat::DXT3, false, 4}; return true;
    case 12: out = {TextureFormat::Alpha8, false, 1}; return true;
    // The 16-bit requests share the 8-bit formats of cases 0 and 8; ApplyTextureInput widens the
    // converted pixels afterwards.
    case 16: out = {TextureFormat::RGBA32, true, 4}; return true;
    case 17: out = {TextureFormat::DXT5, false, 4}; return true;
    case 24: out = {TextureFormat::RGB24, true, 3}; return true;
    default: return false;
    }
}
} // namespace

void ProceduralMaterial::ClampValue(const SubstanceInput& input, SubstanceValue& value)
{
    // An enum without any items falls through and is treated as a plain number.
    if (input.type == kSubstancePropertyEnum && !input.enumValues.empty())
    {
        const int chosen = SaturatedInt(value.scalar[0]);
        const bool known = std::any_of(input.enumValues.begin(), input.enumValues.end(),
                                       [chosen](const SubstanceEnumItem& item) { return item.value == chosen; });
        // An unknown choice falls back to the first item: with items 1, 2 and 4, a 3 becomes 1. A
        // known choice leaves the scalar as given.
        if (!known)
            value.scalar[0] = static_cast<float>(input.enumValues.front().value);
        return;
    }
    const int count = SubstanceComponentCount(input.internalType);
    if (count <= 0)
        return;
    const bool integer = IsSubstanceIntegerType(input.internalType);
    for (int i = 0; i < count; ++i)
    {
        // Rounding comes before clamping, so a rounded value cannot step over the maximum.
        float v = integer ? RoundedInteger(value.scalar[i]) : value.scalar[i];
        if ((input.flags & kSubstanceInputClamp) != 0)
        {
            // Integer bounds are truncated, not rounded. With a range of 0 to 4.9, a value of 4.6
            // rounds to 5 and is then held at 4.
            const float low = integer ? static_cast<float>(SaturatedInt(input.minimum)) : input.minimum;
            const float high = integer ? static_cast<float>(SaturatedInt(input.maximum)) : input.maximum;
            // With this argument order low wins if the bounds cross, and a NaN float also ends at
            // low.
            v = std::max(low, std::min(v, high));
        }
        value.scalar[i] = v;
    }
}

// Works in two steps: the value is stored under the input mutex, then, if linking had fixed this
// input, the material is linked again. The input mutex is released before the link mutex is taken,
// so this method never holds both.
void ProceduralMaterial::SetInputValue(const std::string& name, const SubstanceValue& given)
{
    bool relink = false;
    {
        Mutex::AutoLock lock(GetSubstanceInputMutex());
        SubstanceInput* input = FindInput(name);
        if (input == nullptr)
            return;
        // The comparison below uses the clamped copy. With a maximum of 10 and a current value of
        // 10, a given 12 is no change.
        SubstanceValue value = given;
        ClampValue(*input, value);
        bool changed = false;
        if (input->type == kSubstancePropertyTexture)
        {
            if (value.texture != input->value.texture)
            {
                input->value.texture = value.texture;
                changed = true;
            }
        }
        else
        {
            // Text kinds have no component count: nothing of theirs is kept.
            const int count = SubstanceComponentCount(input->internalType);
            for (int i = 0; i < count; ++i)
                if (input->value.scalar[i] != value.scalar[i])
                {
                    input->value.scalar[i] = value.scalar[i];
                    changed = true;
                }
        }
        if (changed)
        {
            // ApplyInputs pushes the value because of this bit and clears it in its hint pass.
            input->flags |= kSubstanceInputChanged;
            if (UsesOutputCache())
                SetFlag(kProceduralChangedSinceLoad, true);
        }
        // Depends on the name and the flag only, so setting an equal value links again too.
        relink = HasFlag(kProceduralFixedSizeAndSeed) && IsLinkFixedName(name);
    }
    if (!relink)
        return;
    // The linked data holds the value fixed: link this material alone again.
    SetFlag(kProceduralFixedSizeAndSeed, false);
    // With the flag now cleared, ApplyInputs pushes this input like any other, unless linking sets
    // the flag again.
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr)
    {
        ReleaseLinkedData();
        return;
    }
    // Held to the end of the function, so that dropping the old record and linking the new one
    // form one step for other holders of this mutex.
    Mutex::AutoLock linking(system->GetLinkMutex());
    ReleaseLinkedData();
    std::vector<ProceduralMaterial*> alone{this};
    PackSubstances(alone);
}

// Runs twice per computation. The value pass pushes changed inputs and collects the outputs they
// alter; the hint pass pushes hints and clears the Changed and Push bits. The value pass must come
// first, since it selects inputs by those same bits.
void ProceduralMaterial::ApplyInputs(bool& changed, InputPass pass, std::set<uint32_t>& outputsToCompute)
{
    const SubstanceKit* kit = GetSubstanceKit();
    SubstanceKitHandle* handle = GetKitHandle();
    if (kit == nullptr || handle == nullptr)
        return;
    // Scripts set the cached flag under the lock while this clears the others.
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    // Image inputs are matched to m_TextureInputs by their order among images: in float, image,
    // image, the last uses record 1. The count advances before any skip, so skipped inputs do not
    // shift it; ApplyTextureInput counts the same way.
    size_t imageNumber = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        const bool image = input.internalType == kSubstanceImage;
        const size_t thisImage = imageNumber;
        if (image)
            ++imageNumber;
        // The linked data already holds this value, so neither pass pushes it, and its flags stay
        // as they are.
        if (HasFlag(kProceduralFixedSizeAndSeed) && IsLinkFixedName(input.name))
            continue;
        if (pass == kPassValues)
        {
            if ((input.flags & (kSubstanceInputChanged | kSubstanceInputPush)) == 0)
                continue;
            const void* value = nullptr;
            float floats[4];
            int32_t integers[4];
            const int count = SubstanceComponentCount(input.internalType);
            if (image)
            {
                // Only the request is pushed here; ApplyTextureInput fills in the pixels when the
                // kit asks for them.
                if (thisImage < m_TextureInputs.size())
                    value = &m_TextureInputs[thisImage].request;
                else
                    ErrorStringObject("failed to apply substance input image", GetInstanceID());
            }
            else if (count > 0 && IsSubstanceIntegerType(input.internalType))
            {
                // All four slots are filled whatever the component count, so none is left
                // uninitialised.
                for (int i = 0; i < 4; ++i)
                    integers[i] = SaturatedInt(input.value.scalar[i]);
                value = integers;
            }
            else if (count > 0)
            {
                for (int i = 0; i < 4; ++i)
                    floats[i] = input.value.scalar[i];
                value = floats;
            }
            else
                ErrorStringObject("unsupported substance input type", GetInstanceID());
            if (value != nullptr &&
                kit->handlePushInput(handle, 0, input.internalIndex, input.internalType, value, nullptr) != 0)
                ErrorStringObject("Failed to apply substance input", GetInstanceID());
            // Collected even if the push failed or there was nothing to push. These ids are
            // compared with the textures' base UIDs in ApplyOutputs.
            outputsToCompute.insert(input.alteredTexturesUID.begin(), input.alteredTexturesUID.end());
            continue;
        }
        // A cached input gets a hint in every computation, even when its value did not change.
        if ((input.flags & (kSubstanceInputChanged | kSubstanceInputCached)) != 0)
        {
            // kSubstanceInputNoHint holds back only the push; the input still counts as a change
            // below.
            if ((input.flags & kSubstanceInputNoHint) == 0 &&
                kit->handlePushInput(handle, kPushHint, input.internalIndex, input.internalType, nullptr, nullptr) != 0)
                ErrorStringObject("Failed to apply substance input as hint", GetInstanceID());
            changed = true;
            input.flags &= ~kSubstanceInputChanged;
        }
        // An input with only the Push bit gets no hint, but it still causes a start.
        if ((input.flags & kSubstanceInputPush) != 0)
        {
            changed = true;
            input.flags &= ~kSubstanceInputPush;
        }
    }
}

// Turns the wanted base UIDs into the kit's output list and maps each output UID to its texture.
// Outputs already taken from the cache are left out.
void ProceduralMaterial::ApplyOutputs(bool& changed, InputPass pass, std::set<uint32_t>& outputsToCompute,
                                      const std::set<uint32_t>& outputsFromCache)
{
    SubstanceSystem* system = GetSubstanceSystem();
    const SubstanceKit* kit = GetSubstanceKit();
    if (system == nullptr || kit == nullptr)
        return;
    // A texture without data yet has to be computed even if no input changed.
    if (pass == kPassValues)
        for (ProceduralTexture* texture : m_ResolvedTextures)
            if (texture != nullptr && texture->GetDataWidth() == 0)
            {
                outputsToCompute.insert(texture->GetSubstanceBaseTextureUID());
                changed = true;
            }
    // Each pass builds the map afresh, so entries of an earlier material or pass do not remain.
    system->ClearOutputTextures();
    std::vector<uint32_t> uids;
    for (ProceduralTexture* texture : m_ResolvedTextures)
    {
        if (texture == nullptr)
            continue;
        // Two ids are in play: the base UID decides whether the texture is wanted, the texture UID
        // is what the kit is asked for.
        const uint32_t package = texture->GetSubstanceBaseTextureUID();
        if (outputsToCompute.count(package) == 0 || outputsFromCache.count(package) != 0)
            continue;
        system->MapOutputTexture(texture->GetSubstanceTextureUID(), texture);
        uids.push_back(texture->GetSubstanceTextureUID());
    }
    // With no output left to compute, changed is reset as well. After the hint pass this is what
    // prevents a start, although ApplyInputs may have just set it.
    if (uids.empty())
    {
        outputsToCompute.clear();
        changed = false;
        return;
    }
    const unsigned flags = pass == kPassValues ? kPushOutputsByUID : (kPushOutputsByUID | kPushHint);
    if (kit->handlePushOutputs(GetKitHandle(), flags, uids.data(), static_cast<unsigned>(uids.size()), nullptr) != 0)
        ErrorStringObject("Failed to apply substance texture outputs", GetInstanceID());
}

bool ProceduralMaterial::StartComputation(SubstanceOutputs& outputs)
{
    // Returns true so that the entry still reaches the main thread.
    if (HasFlag(kProceduralUnusable))
        return true;
    std::set<uint32_t> fromCache;
    if (LoadFromCache(*this, fromCache))
    {
        // Only the Push bits are dropped. An input marked Changed keeps its mark and is pushed by
        // a later computation.
        Mutex::AutoLock lock(GetSubstanceInputMutex());
        for (SubstanceInput& input : m_Inputs)
            input.flags &= ~kSubstanceInputPush;
        return true;
    }
    SubstanceSystem* system = GetSubstanceSystem();
    const SubstanceKit* kit = GetSubstanceKit();
    // Nothing can be computed, but outputs the cache did supply are still reported.
    if (system == nullptr || kit == nullptr || GetKitHandle() == nullptr)
        return !fromCache.empty();
    system->SwitchBudgetToCurrent();
    bool changed = false;
    std::set<uint32_t> toCompute;
    // The order matters: inputs fill toCompute before outputs read it, and values precede hints
    // because the hint pass clears the input flags.
    ApplyInputs(changed, kPassValues, toCompute);
    // A readable material requests all its textures each time, whatever changed, and starts even
    // when changed is false.
    if (IsReadable())
        for (ProceduralTexture* texture : m_ResolvedTextures)
            if (texture != nullptr)
                toCompute.insert(texture->GetSubstanceBaseTextureUID());
    ApplyOutputs(changed, kPassValues, toCompute, fromCache);
    ApplyInputs(changed, kPassHints, toCompute);
    ApplyOutputs(changed, kPassHints, toCompute, fromCache);
    SubstanceKitHandle* handle = GetKitHandle();
    if (IsReadable() || changed)
    {
        if (kit->handleStart(handle, 0) != 0)
            ErrorStringObject("Failed to start substance computation", GetInstanceID());
        kit->handleFlush(handle);
        SaveToCache(*this, outputs, fromCache);
        return true;
    }
    kit->handleFlush(handle);
    // Outputs the cache gave still go to the main thread.
    return !fromCache.empty();
}

// Finds the record of the asked image input, prepares its image and buffer for the requested size
// and format, then fills in the pixels.
void ProceduralMaterial::ApplyTextureInput(unsigned inputIndex, SubstanceImageRequest& request)
{
    size_t number = 0;
    bool found = false;
    for (const SubstanceInput& input : m_Inputs)
    {
        if (input.internalIndex == inputIndex && input.internalType == kSubstanceImage)
        {
            found = true;
            break;
        }
        if (input.internalType == kSubstanceImage)
            ++number;
    }
    if (!found || number >= m_TextureInputs.size())
    {
        ErrorStringObject("Failed to push Substance texture input", GetInstanceID());
        return;
    }
    RequestedFormat requested;
    if (!MapRequestedFormat(request.pixelFormat, requested))
    {
        ErrorStringObject("Failed to push Substance texture input : unsupported format", GetInstanceID());
        return;
    }
    SubstanceTextureInput& record = m_TextureInputs[number];
    // A matching record keeps its image and buffer; the pixels are still written again below.
    const bool same = record.request.width == request.width && record.request.height == request.height &&
                      record.request.pixelFormat == request.pixelFormat && record.image != nullptr;
    if (!same)
    {
        record.request = request;
        record.request.image.level0Width = static_cast<uint16_t>(request.width);
        record.request.image.level0Height = static_cast<uint16_t>(request.height);
        record.request.image.pixelFormat = request.pixelFormat;
        record.request.image.channelOrder = 0;
        record.request.image.mipmapCount = request.mipmapCount;
        if (record.image == nullptr)
            record.image = new Image();
        record.image->SetImage(static_cast<int>(request.width), static_cast<int>(request.height), requested.format,
                               true);
        // A buffer can remain from an earlier computation, since FreeTextureInputs deletes only
        // the image.
        if (record.buffer != nullptr)
            VELTO_FREE(kMemSubstance, record.buffer);
        record.buffer = nullptr;
        const size_t pixels = static_cast<size_t>(request.width) * static_cast<size_t>(request.height);
        if (requested.sixteenBits)
        {
            // Two bytes per channel: 256 x 256 pixels with 4 channels take 524288 bytes. The
            // option makes failure return null, which is handled below.
            record.buffer = static_cast<uint16_t*>(
                AllocateLabelled(pixels * 2 * static_cast<size_t>(requested.channels), 16, kMemSubstance,
                                 kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
            if (record.buffer == nullptr)
            {
                ErrorString("Could not allocate memory for textureInput.buffer (ApplyTextureInput)");
                record.request.image.buffer = nullptr;
                return;
            }
            record.request.image.buffer = record.buffer;
        }
        else
            record.request.image.buffer = record.image->GetImageData();
    }
    Image& image = *record.image;
    Texture2D* texture = record.resolved;
    // An input without a texture reads as opaque white; one whose pixels cannot be extracted
    // becomes red below.
    if (texture == nullptr)
        image.ClearImage(ColorRGBA32(255, 255, 255, 255), 3);
    else if (texture->ExtractImage(image, 0))
        image.FlipImageY();
    else
    {
        ErrorStringObject("Incorrect ProceduralMaterial input", GetInstanceID());
        if (texture->GetRawImageData() != nullptr)
            ErrorStringObject("ProceduralMaterial: Texture input is compressed in undecompressable format, you should "
                              "switch it to RAW, then reimport the material",
                              texture->GetInstanceID());
        else
            ErrorStringObject("ProceduralMaterial: Unexpected error (Texture input is not in RAM), try a reimport",
                              texture->GetInstanceID());
        image.ClearImage(ColorRGBA32(255, 0, 0, 255), 3);
    }
    if (requested.sixteenBits && record.buffer != nullptr && image.GetImageData() != nullptr)
    {
        const size_t values = static_cast<size_t>(request.width) * static_cast<size_t>(request.height) *
                              static_cast<size_t>(requested.channels);
        const UInt8* bytes = image.GetImageData();
        // Multiplying by 257 maps the full 8-bit range onto the full 16-bit one: 0 stays 0, 128
        // gives 32896 and 255 gives 65535.
        for (size_t i = 0; i < values; ++i)
            record.buffer[i] = static_cast<uint16_t>(bytes[i] * 257);
    }
}

void ProceduralMaterial::FreeTextureInputs()
{
    for (SubstanceTextureInput& record : m_TextureInputs)
    {
        // An 8-bit request points straight into the image's pixels, so the pointer is cleared
        // before the image goes. A 16-bit request points to the record's own buffer, which stays
        // allocated here.
        if (record.image != nullptr && record.request.image.buffer == record.image->GetImageData())
            record.request.image.buffer = nullptr;
        delete record.image;
        record.image = nullptr;
    }
}

void ProceduralMaterial::UpdateAnimation(float time)
{
    // A rate of zero or less turns the tick off.
    if (m_AnimationUpdateRate <= 0)
        return;
    const float last = m_LastAnimationTime;
    // The rate is in milliseconds, the time in seconds. With a rate of 42 and a last tick at 10.0,
    // 10.03 is too early and 10.05 ticks. A time before the last tick also ticks, so animation
    // goes on after the clock is set back.
    if (last <= time && time <= last + static_cast<float>(m_AnimationUpdateRate) / 1000.0f)
        return;
    // Takes the current time rather than adding one interval, so a long pause leads to one tick,
    // not a series.
    m_LastAnimationTime = time;
    SubstanceValue value;
    value.scalar[0] = time;
    QueueInputValue("$time", value);
    RebuildTextures();
}
