/*
 * Stores shader values by property ID, one container per kind, and answers lookups through a chain
 * of fallbacks: built-in IDs go to the built-in values, other IDs to this sheet, then to the
 * global sheet, and failing that to a default. Setting a texture also fills two companion vectors,
 * named after the property with _ST and _TexelSize added, and each TexEnvEntry keeps direct
 * pointers to them. The overloads at the end run the same lookups for device programs and
 * translate where the value was found.
 */
#include "Runtime/shaders/properties/PropertySheet.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/shaders/properties/BuiltinPropertyValues.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/TexEnvTexture.h"

#include <algorithm>
#include <string>

namespace Tintora
{
namespace
{
// What failed lookups point at; nobody writes them.
const float kDefaultFloat = 0.0f;
const Vector4f kDefaultVector(0.0f, 0.0f, 0.0f, 0.0f);
const Matrix4x4f kDefaultArray = Matrix4x4f::identity;

// Lookups call this on the left of a comma in their return statements, so that one statement sets
// the source and then yields the value. A null out means the caller does not ask for the source.
void Report(PropertySource* out, PropertySource source)
{
    if (out != nullptr)
        *out = source;
}

/// The sheets a lookup searches after the built-ins: the one asked, then
/// the global one (unless it is the one asked).
const PropertySheet* GlobalAfter(const PropertySheet* sheet)
{
    // The result is also null while no global sheet exists, so callers have to check it.
    const PropertySheet* global = GetGlobalProperties();
    return global != sheet ? global : nullptr;
}

// An environment without a valid texture does not count as found, even though its property is set,
// so the search moves on to the next fallback.
bool Qualifies(const TexEnv* env, int dimension)
{
    return env != nullptr && env->GetTextureID().IsValid() &&
           (dimension == kTextureDimensionAny || env->GetBoundDimension() == dimension);
}

ShaderPropertySource DeviceSource(PropertySource source)
{
    // kFoundNoProperty and kFoundNowhere both become kPropertyMissing, so the device cannot tell
    // an absent ID from an unset value.
    switch (source)
    {
        case kFoundInSheet: return kPropertyFromMaterial;
        case kFoundInGlobal: return kPropertyFromGlobal;
        case kFoundBuiltin: return kPropertyFromBuiltin;
        default: return kPropertyMissing;
    }
}

/// The address a device program may watch: only values held by a sheet.
const void* DeviceAddress(PropertySource source, const void* value)
{
    return source == kFoundInSheet || source == kFoundInGlobal ? value : nullptr;
}
} // namespace

PropertySheet::PropertySheet() : m_ArrayPool(kMemShader) {}

// Plain values are copied as they are, and array offsets stay right because the pool is copied
// whole. Texture environments are rebuilt in the body instead, since each has an owner and its
// entry points at companion vectors. The bases are default-constructed, so the copy does not take
// over the source's shared state.
PropertySheet::PropertySheet(const PropertySheet& other)
    : ThreadSharedObject(),
      ShaderPropertyLookup(),
      m_Floats(other.m_Floats),
      m_Vectors(other.m_Vectors),
      m_Arrays(other.m_Arrays),
      m_ArrayPool(other.m_ArrayPool),
      m_ColorProperties(other.m_ColorProperties),
      m_Buffers(other.m_Buffers)
{
    for (const auto& [id, source] : other.m_TexEnvs)
    {
        TexEnvEntry& entry = m_TexEnvs[id];
        entry.env.reset(new TexEnv(*source.env));
        entry.env->SetOwner(this);
        // The slots have to be looked up anew: the source's pointers may lead into its own
        // m_Vectors, and writing through them would change the other sheet and dangle once it is
        // gone.
        UpdateTextureCompanions(id, entry);
        if (source.st != nullptr && entry.st != nullptr)
            std::copy(source.st, source.st + 4, entry.st);
        if (source.texelSize != nullptr && entry.texelSize != nullptr)
            std::copy(source.texelSize, source.texelSize + 4, entry.texelSize);
        // Whatever slot the copied environment brought along, from here on it refers to this
        // sheet's entry.
        entry.env->SetSTSlot(entry.st);
    }
}

PropertySheet::~PropertySheet()
{
    // The environments go first, while the vectors their slots point at still exist, whatever
    // order the members are declared in.
    m_TexEnvs.clear();
}

void PropertySheet::SetFloat(ShaderPropertyID id, float value)
{
    m_Floats[id] = value;
}

void PropertySheet::SetVector(ShaderPropertyID id, const Vector4f& value)
{
    m_Vectors[id] = value;
}

void PropertySheet::SetVectorComponents(ShaderPropertyID id, float x, float y, float z, float w)
{
    m_Vectors[id] = Vector4f(x, y, z, w);
}

void PropertySheet::SetVectorComponent(ShaderPropertyID id, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    // emplace leaves an existing vector alone, so its other components survive; a missing one
    // starts at zero. Setting index 2 to 5 on a new property gives (0, 0, 5, 0).
    auto inserted = m_Vectors.emplace(id, kDefaultVector);
    inserted.first->second[index] = value;
}

void PropertySheet::SetArray(ShaderPropertyID id, int count, const float* values)
{
    if (count < 0)
        return;
    auto found = m_Arrays.find(id);
    // An array that is not longer than the present one reuses its range; a longer one moves to a
    // new range at the pool's end. With 4 floats at offset 0 in a pool of 4, setting 8 moves the
    // array to offset 4 and grows the pool to 12. Entries hold offsets, not pointers, because
    // growth can move the pool; for the same reason values must not point into it.
    if (found == m_Arrays.end() || found->second.count < count)
    {
        const int offset = static_cast<int>(m_ArrayPool.size());
        m_ArrayPool.resize_uninitialized(m_ArrayPool.size() + count);
        if (found == m_Arrays.end())
            found = m_Arrays.emplace(id, ArrayEntry{offset, count}).first;
        found->second.offset = offset;
    }
    found->second.count = count;
    std::copy(values, values + count, m_ArrayPool.begin() + found->second.offset);
}

void PropertySheet::SetBuffer(ShaderPropertyID id, int handle)
{
    m_Buffers[id] = handle;
}

void PropertySheet::MarkColorProperty(ShaderPropertyID id)
{
    m_ColorProperties.insert(id);
}

// Finds the four floats that belong to a texture property's companion: for _MainTex and the suffix
// _ST, the vector _MainTex_ST. If the device has a built-in vector of that name, the slot lies in
// the built-in values and is shared by the sheets that use it. Otherwise it lies in m_Vectors,
// where a value already set is kept and initial serves only a new entry.
float* PropertySheet::CompanionSlot(ShaderPropertyID id, const char* suffix, const Vector4f& initial)
{
    const std::string name = std::string(GetPropertyName(id)) + suffix;
    int builtin = -1;
    if (BuiltinShaderParamNames::FindVector(name.c_str(), &builtin))
        return GetBuiltinPropertyValues().GetWritableVectorParam(builtin).GetPtr();
    // Entries hold on to this pointer, so m_Vectors has to be a container whose elements stay in
    // place when others are inserted.
    return m_Vectors.emplace(GetPropertyID(name), initial).first->second.GetPtr();
}

void PropertySheet::UpdateTextureCompanions(ShaderPropertyID id, TexEnvEntry& entry)
{
    // Only slots that are still null are looked up, so repeated calls build no names. The first
    // two components are the scale and the last two the offset, so a new slot means scale 1 and
    // offset 0.
    if (entry.st == nullptr)
        entry.st = CompanionSlot(id, "_ST", Vector4f(1, 1, 0, 0));
    if (entry.texelSize == nullptr)
        entry.texelSize = CompanionSlot(id, "_TexelSize", Vector4f(1, 1, 1, 1));
}

PropertySheet::TexEnvEntry& PropertySheet::GetOrCreateTexEnv(ShaderPropertyID id)
{
    auto found = m_TexEnvs.find(id);
    if (found != m_TexEnvs.end())
        return found->second;
    TexEnvEntry entry;
    entry.env.reset(new TexEnv());
    entry.env->SetOwner(this);
    UpdateTextureCompanions(id, entry);
    // The entry owns its environment through a pointer, so moving the entry into the map leaves
    // the environment's address unchanged.
    return m_TexEnvs.emplace(id, std::move(entry)).first->second;
}

void PropertySheet::WriteScaleOffset(TexEnvEntry& entry)
{
    if (entry.st == nullptr)
        return;
    // The slot is only a copy of what the environment holds, so this has to run after the texture,
    // scale or offset has been changed there.
    const Vector4f st = entry.env->GetScaleOffsetVector();
    std::copy(st.GetPtr(), st.GetPtr() + 4, entry.st);
}

void PropertySheet::SetTexelSize(TexEnvEntry& entry, const Vector4f& value)
{
    if (entry.texelSize != nullptr)
        std::copy(value.GetPtr(), value.GetPtr() + 4, entry.texelSize);
}

void PropertySheet::CheckTextureDimension(ShaderPropertyID id, const TexEnvEntry& entry,
                                          const TexEnvTexture& texture) const
{
    // A mismatch is only reported: the callers have assigned the texture already and it stays
    // assigned. A property declared with the "any" dimension takes every texture without a
    // message.
    const int declared = entry.env->GetDeclaredDimension();
    if (declared != kTextureDimensionAny && declared != texture.GetDimension())
        ErrorString(FormatString("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                                 TextureDimensionName(texture.GetDimension()), TextureDimensionName(declared),
                                 GetPropertyName(id)));
}

namespace
{
Vector4f TexelSizeOf(const TexEnvTexture& texture)
{
    // The order is texel width, texel height, width, height. A 256 by 128 texture with texel sizes
    // 1/256 and 1/128 gives (0.00390625, 0.0078125, 256, 128).
    return Vector4f(texture.GetTexelSizeX(), texture.GetTexelSizeY(), static_cast<float>(texture.GetDeviceWidth()),
                    static_cast<float>(texture.GetDeviceHeight()));
}
} // namespace

void PropertySheet::SetTexture(ShaderPropertyID id, TexEnvTexture* texture)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(id);
    UpdateTextureCompanions(id, entry);
    if (texture != nullptr)
    {
        entry.env->SetTextureInfo(texture->GetTextureID(), texture->GetDimension(), texture, entry.st);
        SetTexelSize(entry, TexelSizeOf(*texture));
        CheckTextureDimension(id, entry, *texture);
    }
    else
    {
        // Clearing the texture keeps the entry, so HasProperty still says true, but with an
        // invalid ID Qualifies turns it down and lookups fall through to the next source.
        entry.env->SetTextureInfo(TextureID(), kTextureDimensionNone, nullptr, entry.st);
        SetTexelSize(entry, Vector4f(1, 1, 1, 1));
    }
    WriteScaleOffset(entry);
}

void PropertySheet::SetTextureWithScaleOffset(ShaderPropertyID id, TexEnvTexture* texture, float scaleX,
                                              float scaleY, float offsetX, float offsetY)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(id);
    UpdateTextureCompanions(id, entry);
    if (texture != nullptr)
        entry.env->SetTextureInfo(texture->GetTextureID(), texture->GetDimension(), texture, entry.st);
    else
        entry.env->SetTextureInfo(TextureID(), kTextureDimensionNone, nullptr, entry.st);
    // The order matters: texture information first, then offset and scale, and the slot last,
    // because WriteScaleOffset reads back what the environment holds by then.
    entry.env->SetOffset(offsetX, offsetY);
    entry.env->SetScale(scaleX, scaleY);
    WriteScaleOffset(entry);
    if (texture != nullptr)
    {
        SetTexelSize(entry, TexelSizeOf(*texture));
        CheckTextureDimension(id, entry, *texture);
    }
    else
        SetTexelSize(entry, Vector4f(1, 1, 1, 1));
}

void PropertySheet::SetTextureID(ShaderPropertyID id, TextureID texture, float width, float height,
                                 float texelWidth, float texelHeight, float uvScaleX, float uvScaleY)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(id);
    UpdateTextureCompanions(id, entry);
    // With only an ID there is no texture object to ask, so the caller supplies the sizes, the
    // texture is bound as 2D and no dimension check is made.
    if (texture.IsValid())
    {
        entry.env->SetTextureInfo(texture, kTextureDimension2D, nullptr, entry.st);
        entry.env->SetUVScale(uvScaleX, uvScaleY);
        SetTexelSize(entry, Vector4f(texelWidth, texelHeight, width, height));
    }
    else
    {
        entry.env->SetTextureInfo(TextureID(), kTextureDimensionNone, nullptr, entry.st);
        SetTexelSize(entry, Vector4f(1, 1, 1, 1));
    }
    WriteScaleOffset(entry);
}

void PropertySheet::SetTextureScale(ShaderPropertyID id, float x, float y)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(id);
    entry.env->SetScale(x, y);
    if (entry.st != nullptr)
    {
        // The environment is given the plain scale, the slot the scale times the UV scale: a scale
        // of 2 with a UV scale of 0.5 puts 1 in the slot.
        entry.st[0] = x * entry.env->GetUVScaleX();
        entry.st[1] = y * entry.env->GetUVScaleY();
    }
}

void PropertySheet::SetTextureOffset(ShaderPropertyID id, float x, float y)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(id);
    entry.env->SetOffset(x, y);
    if (entry.st != nullptr)
    {
        // The offset goes into the slot as given; unlike the scale, it is not multiplied by the UV
        // scale.
        entry.st[2] = x;
        entry.st[3] = y;
    }
}

void PropertySheet::SetTextureScaleOffsetComponent(ShaderPropertyID id, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    TexEnvEntry& entry = GetOrCreateTexEnv(id);
    entry.env->SetScaleOffsetComponent(index, value);
    if (entry.st == nullptr)
        return;
    // Indices 0 and 1 are the scale and take the UV scale, 2 and 3 are the offset and do not.
    // Index 1 with value 3 and a UV scale of 0.5 writes 1.5.
    if (index == 0)
        entry.st[0] = value * entry.env->GetUVScaleX();
    else if (index == 1)
        entry.st[1] = value * entry.env->GetUVScaleY();
    else
        entry.st[index] = value;
}

// Looks in this sheet alone, not in the built-in values or the global sheet. Being marked as a
// colour does not make an ID count as present.
bool PropertySheet::HasProperty(ShaderPropertyID id) const
{
    return m_Floats.count(id) != 0 || m_Vectors.count(id) != 0 || m_Arrays.count(id) != 0 ||
           m_TexEnvs.count(id) != 0 || m_Buffers.count(id) != 0;
}

// On a miss count is left untouched, which is why GetArrayProp starts it at 0. The result points
// into the pool, so it holds only until SetArray next grows the pool.
const float* PropertySheet::FindArray(ShaderPropertyID id, int* count) const
{
    auto found = m_Arrays.find(id);
    if (found == m_Arrays.end())
        return nullptr;
    if (count != nullptr)
        *count = found->second.count;
    return m_ArrayPool.begin() + found->second.offset;
}

const float* PropertySheet::FindFloat(ShaderPropertyID id) const
{
    auto found = m_Floats.find(id);
    return found != m_Floats.end() ? &found->second : nullptr;
}

const Vector4f* PropertySheet::FindVector(ShaderPropertyID id) const
{
    auto found = m_Vectors.find(id);
    return found != m_Vectors.end() ? &found->second : nullptr;
}

TexEnv* PropertySheet::FindTexEnv(ShaderPropertyID id) const
{
    auto found = m_TexEnvs.find(id);
    return found != m_TexEnvs.end() ? found->second.env.get() : nullptr;
}

PropertySheet::TexEnvEntry* PropertySheet::FindTexEnvEntry(ShaderPropertyID id)
{
    auto found = m_TexEnvs.find(id);
    return found != m_TexEnvs.end() ? &found->second : nullptr;
}

int PropertySheet::GetMemoryUsage() const
{
    return 172 + 20 * static_cast<int>(m_Vectors.size()) + 12 * static_cast<int>(m_Arrays.size()) +
           static_cast<int>(m_ArrayPool.size()) + 16 * static_cast<int>(m_TexEnvs.size()) +
           8 * static_cast<int>(m_Floats.size() + m_ColorProperties.size() + m_Buffers.size());
}

const float* PropertySheet::GetValueProp(ShaderPropertyID id, PropertySource* source) const
{
    if (id == kNoProperty)
        return Report(source, kFoundNoProperty), &kDefaultFloat;
    // A built-in ID is settled here and never reaches the sheets, so a float stored in a sheet
    // under such an ID is not seen. Only built-in vectors can answer, with their x component; a
    // matrix or texture ID gets the default 0.
    if (IsBuiltinPropertyID(id))
    {
        const Vector4f* builtin = BuiltinKindOf(id) == kBuiltinVector ? FindBuiltinVector(BuiltinIndexOf(id)) : nullptr;
        if (builtin == nullptr)
            return Report(source, kFoundNowhere), &kDefaultFloat;
        return Report(source, kFoundBuiltin), &builtin->x;
    }
    if (const float* own = FindFloat(id))
        return Report(source, kFoundInSheet), own;
    if (const PropertySheet* global = GlobalAfter(this))
        if (const float* value = global->FindFloat(id))
            return Report(source, kFoundInGlobal), value;
    return Report(source, kFoundNowhere), &kDefaultFloat;
}

// Searches in the same order as GetValueProp. Texture companions are found here too, since
// CompanionSlot keeps them in m_Vectors or in the built-in values.
const Vector4f* PropertySheet::GetVectorProp(ShaderPropertyID id, PropertySource* source) const
{
    if (id == kNoProperty)
        return Report(source, kFoundNoProperty), &kDefaultVector;
    if (IsBuiltinPropertyID(id))
    {
        const Vector4f* builtin = BuiltinKindOf(id) == kBuiltinVector ? FindBuiltinVector(BuiltinIndexOf(id)) : nullptr;
        if (builtin == nullptr)
            return Report(source, kFoundNowhere), &kDefaultVector;
        return Report(source, kFoundBuiltin), builtin;
    }
    if (const Vector4f* own = FindVector(id))
        return Report(source, kFoundInSheet), own;
    if (const PropertySheet* global = GlobalAfter(this))
        if (const Vector4f* value = global->FindVector(id))
            return Report(source, kFoundInGlobal), value;
    return Report(source, kFoundNowhere), &kDefaultVector;
}

const float* PropertySheet::GetArrayProp(ShaderPropertyID id, int wanted, int* usable, PropertySource* source) const
{
    // The fallback is a single 4x4 matrix, so no more than 16 floats of it may be read: 4 wanted
    // gives 4 usable, 64 wanted gives 16. The same limit holds for a built-in matrix.
    const int identityCount = std::min(wanted, 16);
    auto identity = [&](PropertySource code) {
        if (usable != nullptr)
            *usable = identityCount;
        Report(source, code);
        return kDefaultArray.GetPtr();
    };
    if (id == kNoProperty)
        return identity(kFoundNoProperty);
    if (IsBuiltinPropertyID(id))
    {
        const Matrix4x4f* builtin = BuiltinKindOf(id) == kBuiltinMatrix ? FindBuiltinMatrix(BuiltinIndexOf(id)) : nullptr;
        if (builtin == nullptr)
            return identity(kFoundNowhere);
        if (usable != nullptr)
            *usable = identityCount;
        Report(source, kFoundBuiltin);
        return builtin->GetPtr();
    }
    const PropertySheet* sheets[2] = {this, GlobalAfter(this)};
    for (int i = 0; i < 2; ++i)
    {
        if (sheets[i] == nullptr)
            continue;
        int count = 0;
        const float* values = sheets[i]->FindArray(id, &count);
        // Up to 16 floats, a stored array has to be complete: with 12 stored and 16 wanted the
        // search goes on to the global sheet and then to identity. Above 16 any stored length is
        // accepted and usable tells how much there is: 20 stored and 64 wanted gives 20.
        if (values != nullptr && (wanted > 16 || count >= wanted))
        {
            if (usable != nullptr)
                *usable = std::min(count, wanted);
            Report(source, i == 0 ? kFoundInSheet : kFoundInGlobal);
            return values;
        }
    }
    return identity(kFoundNowhere);
}

// For an ordinary ID the order is the sheet's own environment, the default texture property that
// environment names, the global environment of the same ID, and last the default of the dimension.
// Each candidate before the last has to pass Qualifies.
TexEnv* PropertySheet::GetTexEnvProp(ShaderPropertyID id, int dimension, PropertySource* source) const
{
    if (IsBuiltinPropertyID(id))
    {
        TexEnv* builtin = BuiltinKindOf(id) == kBuiltinTexEnv ? FindBuiltinTexEnv(BuiltinIndexOf(id)) : nullptr;
        // A built-in that does not qualify goes straight to the default environment; the sheets
        // are not asked.
        if (Qualifies(builtin, dimension))
            return Report(source, kFoundBuiltin), builtin;
    }
    else
    {
        const PropertySheet* global = GlobalAfter(this);
        if (TexEnv* own = FindTexEnv(id))
        {
            if (Qualifies(own, dimension))
                return Report(source, kFoundInSheet), own;
            // The property exists here but has no fitting texture, so its default texture property
            // stands in. That one is sought only among the built-ins or in the global sheet, and
            // its own default is not followed, so the search cannot loop.
            const ShaderPropertyID stand = own->GetDefaultTextureProperty();
            if (IsBuiltinPropertyID(stand))
            {
                TexEnv* builtin =
                    BuiltinKindOf(stand) == kBuiltinTexEnv ? FindBuiltinTexEnv(BuiltinIndexOf(stand)) : nullptr;
                if (Qualifies(builtin, dimension))
                    return Report(source, kFoundBuiltin), builtin;
            }
            else if (global != nullptr)
            {
                TexEnv* standEnv = global->FindTexEnv(stand);
                if (Qualifies(standEnv, dimension))
                    return Report(source, kFoundInGlobal), standEnv;
            }
        }
        if (global != nullptr)
        {
            TexEnv* value = global->FindTexEnv(id);
            if (Qualifies(value, dimension))
                return Report(source, kFoundInGlobal), value;
        }
    }
    // Even a failed search yields an environment. It is shared by all properties that fall back to
    // that dimension, so writing to it would change them all.
    return Report(source, kFoundNowhere), &GetDefaultTexEnv(dimension);
}

void PropertySheet::GetTexEnvDimensionAndTexGen(ShaderPropertyID id, int* dimension, int* texGen) const
{
    const TexEnv* env = nullptr;
    if (IsBuiltinPropertyID(id))
        env = BuiltinKindOf(id) == kBuiltinTexEnv ? FindBuiltinTexEnv(BuiltinIndexOf(id)) : nullptr;
    else
    {
        env = FindTexEnv(id);
        const PropertySheet* global = GlobalAfter(this);
        if (env == nullptr && global != nullptr)
            env = global->FindTexEnv(id);
    }
    *dimension = env != nullptr ? env->GetBoundDimension() : -1;
    *texGen = env != nullptr ? env->GetTexGenMode() : -1;
}

int PropertySheet::GetBufferProp(ShaderPropertyID id, PropertySource* source) const
{
    if (id == kNoProperty)
        return Report(source, kFoundNoProperty), 0;
    const PropertySheet* sheets[2] = {this, GlobalAfter(this)};
    for (int i = 0; i < 2; ++i)
    {
        if (sheets[i] == nullptr)
            continue;
        auto found = sheets[i]->m_Buffers.find(id);
        // A handle of 0 counts as unset, so a sheet that stores 0 lets the global sheet's buffer
        // through.
        if (found != sheets[i]->m_Buffers.end() && found->second != 0)
            return Report(source, i == 0 ? kFoundInSheet : kFoundInGlobal), found->second;
    }
    return Report(source, kFoundNowhere), 0;
}

// Only floats and vectors present in from are written. One that to lacks blends towards zero: 4 at
// t = 0.25 gives 3. Properties found only in to, and all arrays, textures and buffers, leave
// destination as it was.
void PropertySheet::Lerp(PropertySheet& destination, const PropertySheet& from, const PropertySheet& to, float t)
{
    for (const auto& [id, value] : from.m_Floats)
    {
        const float* target = to.FindFloat(id);
        destination.SetFloat(id, (1.0f - t) * value + t * (target != nullptr ? *target : 0.0f));
    }
    for (const auto& [id, value] : from.m_Vectors)
    {
        const Vector4f* found = to.FindVector(id);
        const Vector4f target = found != nullptr ? *found : kDefaultVector;
        destination.SetVector(id, value * (1.0f - t) + target * t);
    }
}

float PropertySheet::GetValueProp(int id, ShaderPropertySource& source, const void*& address) const
{
    // found has no initial value, so the lookup has to report a source on every path; the other
    // device overloads below rely on the same.
    PropertySource found;
    const float* value = GetValueProp(static_cast<ShaderPropertyID>(id), &found);
    source = DeviceSource(found);
    address = DeviceAddress(found, value);
    return *value;
}

Vector4f PropertySheet::GetVectorProp(int id, ShaderPropertySource& source, const void*& address) const
{
    PropertySource found;
    const Vector4f* value = GetVectorProp(static_cast<ShaderPropertyID>(id), &found);
    source = DeviceSource(found);
    address = DeviceAddress(found, value);
    return *value;
}

int PropertySheet::GetArrayProp(int id, float* values, ShaderPropertySource& source, const void*& address) const
{
    PropertySource found;
    int usable = 0;
    // values needs room for 16 floats. With 16 wanted every path gives exactly 16: shorter stored
    // arrays are passed over and longer ones are cut.
    const float* array = GetArrayProp(static_cast<ShaderPropertyID>(id), 16, &usable, &found);
    std::copy(array, array + usable, values);
    source = DeviceSource(found);
    address = DeviceAddress(found, array);
    return usable;
}

TexEnvData PropertySheet::GetTexEnvProp(int id, int dimension, ShaderPropertySource& source,
                                        const void*& address) const
{
    PropertySource found;
    TexEnv* env = GetTexEnvProp(static_cast<ShaderPropertyID>(id), dimension, &found);
    TexEnvData record;
    env->MakeTextureBinding(id, kNoProperty, *this, record);
    source = DeviceSource(found);
    // The address is that of the environment in the sheet, not of record, which is a local copy.
    address = DeviceAddress(found, env);
    return record;
}

int PropertySheet::GetBufferProp(int id, ShaderPropertySource& source, const void*& address) const
{
    PropertySource found;
    const int value = GetBufferProp(static_cast<ShaderPropertyID>(id), &found);
    source = DeviceSource(found);
    // Buffers give no address to watch, even when the handle comes from a sheet.
    address = nullptr;
    return value;
}
} // namespace Tintora
