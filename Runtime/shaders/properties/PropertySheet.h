#pragma once
// The value store shader passes read when they are set up for a draw: floats,
// vectors (colours too), float arrays (matrices), texture environments and
// compute buffers, each by property ID. Each material has one, each shader one
// of its default values, and the process one global sheet that every lookup
// falls back to. Every texture property carries two companion vectors, its
// name with "_ST" (scale and offset) and "_TexelSize", kept at stable
// addresses so that texture changes reach them without lookups.
//
// No lock: changes and lookups of one sheet must not overlap. Only the
// reference count is atomic.

#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/gfxdevice/programs/ShaderPropertyLookup.h"
#include "Runtime/shaders/properties/ShaderPropertyID.h"
#include "Runtime/shaders/properties/TexEnv.h"
#include "Runtime/shaders/properties/ThreadSharedObject.h"

#include <map>
#include <memory>
#include <set>

namespace Tintora
{
class PropertySheetOwner;
class TexEnvTexture;

/// Where a lookup found its value.
enum PropertySource
{
    kFoundInSheet = 0,
    kFoundInGlobal = 1,
    kFoundBuiltin = 2,
    /// The ID was -1.
    kFoundNoProperty = 3,
    /// Found nowhere: the default came back.
    kFoundNowhere = 4,
};

class PropertySheet : public ThreadSharedObject, public ShaderPropertyLookup
{
public:
    struct ArrayEntry
    {
        /// Index of the first float in the pool, and the number of floats.
        int offset;
        int count;
    };
    struct TexEnvEntry
    {
        std::unique_ptr<TexEnv> env;
        /// The four floats of the "_ST" and "_TexelSize" companions.
        float* st = nullptr;
        float* texelSize = nullptr;
    };

    PropertySheet();
    /// Values copied; the environments are new copies in this sheet with
    /// their companions; no owner.
    PropertySheet(const PropertySheet& other);
    PropertySheet& operator=(const PropertySheet&) = delete;
    ~PropertySheet() override;

    void SetOwner(PropertySheetOwner* owner) { m_Owner = owner; }
    PropertySheetOwner* GetOwner() const { return m_Owner; }

    // Setters insert what is absent; none fails.
    void SetFloat(ShaderPropertyID id, float value);
    void SetVector(ShaderPropertyID id, const Vector4f& value);
    void SetVectorComponents(ShaderPropertyID id, float x, float y, float z, float w);
    /// index 0..3; an absent vector starts as zeros.
    void SetVectorComponent(ShaderPropertyID id, int index, float value);
    /// count floats (a matrix: 16, column-major).
    void SetArray(ShaderPropertyID id, int count, const float* values);
    void SetBuffer(ShaderPropertyID id, int handle);
    void MarkColorProperty(ShaderPropertyID id);

    /// texture may be null (no texture). A texture whose dimension differs
    /// from the property's is reported and stays assigned.
    void SetTexture(ShaderPropertyID id, TexEnvTexture* texture);
    void SetTextureWithScaleOffset(ShaderPropertyID id, TexEnvTexture* texture, float scaleX, float scaleY,
                                   float offsetX, float offsetY);
    /// A device texture without a texture object, always 2D; ID 0 clears.
    void SetTextureID(ShaderPropertyID id, TextureID texture, float width, float height, float texelWidth,
                      float texelHeight, float uvScaleX, float uvScaleY);
    void SetTextureScale(ShaderPropertyID id, float x, float y);
    void SetTextureOffset(ShaderPropertyID id, float x, float y);
    /// index 0..3: scale x, scale y, offset x, offset y.
    void SetTextureScaleOffsetComponent(ShaderPropertyID id, int index, float value);

    /// In any of floats, vectors, arrays, textures, buffers.
    bool HasProperty(ShaderPropertyID id) const;
    bool IsColorProperty(ShaderPropertyID id) const { return m_ColorProperties.count(id) != 0; }
    /// Null when absent; count receives the number of floats.
    const float* FindArray(ShaderPropertyID id, int* count) const;
    const float* FindFloat(ShaderPropertyID id) const;
    const Vector4f* FindVector(ShaderPropertyID id) const;
    TexEnv* FindTexEnv(ShaderPropertyID id) const;
    TexEnvEntry* FindTexEnvEntry(ShaderPropertyID id);
    TexEnvEntry& GetOrCreateTexEnv(ShaderPropertyID id);
    int GetMemoryUsage() const;

    // Pass set-up's lookups: this sheet, then the global sheet; built-in IDs
    // read the device's values. Never null; the default when found nowhere.
    const float* GetValueProp(ShaderPropertyID id, PropertySource* source = nullptr) const;
    const Vector4f* GetVectorProp(ShaderPropertyID id, PropertySource* source = nullptr) const;
    /// An array qualifies when wanted > 16 or it holds at least wanted floats;
    /// usable receives min(its count, wanted) (min(wanted, 16) for the identity).
    const float* GetArrayProp(ShaderPropertyID id, int wanted, int* usable, PropertySource* source = nullptr) const;
    /// dimension 5 takes any; an environment qualifies when it holds a texture.
    TexEnv* GetTexEnvProp(ShaderPropertyID id, int dimension, PropertySource* source = nullptr) const;
    /// (bound dimension, texgen mode), or (-1, -1) when no sheet holds the texture.
    void GetTexEnvDimensionAndTexGen(ShaderPropertyID id, int* dimension, int* texGen) const;
    int GetBufferProp(ShaderPropertyID id, PropertySource* source = nullptr) const;

    /// destination = from + (to - from) * t for the from-sheet's floats and
    /// vectors (to's missing ones read 0); t is not clamped.
    static void Lerp(PropertySheet& destination, const PropertySheet& from, const PropertySheet& to, float t);

    const std::map<ShaderPropertyID, float>& GetFloats() const { return m_Floats; }
    const std::map<ShaderPropertyID, Vector4f>& GetVectors() const { return m_Vectors; }
    const std::map<ShaderPropertyID, ArrayEntry>& GetArrays() const { return m_Arrays; }
    const std::map<ShaderPropertyID, TexEnvEntry>& GetTexEnvs() const { return m_TexEnvs; }
    const std::map<ShaderPropertyID, int>& GetBuffers() const { return m_Buffers; }
    const std::set<ShaderPropertyID>& GetColorProperties() const { return m_ColorProperties; }
    const dynamic_array<float>& GetArrayPool() const { return m_ArrayPool; }

    // What the device's programs read through.
    float GetValueProp(int id, ShaderPropertySource& source, const void*& address) const override;
    Vector4f GetVectorProp(int id, ShaderPropertySource& source, const void*& address) const override;
    int GetArrayProp(int id, float* values, ShaderPropertySource& source, const void*& address) const override;
    TexEnvData GetTexEnvProp(int id, int dimension, ShaderPropertySource& source,
                             const void*& address) const override;
    int GetBufferProp(int id, ShaderPropertySource& source, const void*& address) const override;

private:
    void UpdateTextureCompanions(ShaderPropertyID id, TexEnvEntry& entry);
    float* CompanionSlot(ShaderPropertyID id, const char* suffix, const Vector4f& initial);
    void WriteScaleOffset(TexEnvEntry& entry);
    void SetTexelSize(TexEnvEntry& entry, const Vector4f& value);
    void CheckTextureDimension(ShaderPropertyID id, const TexEnvEntry& entry, const TexEnvTexture& texture) const;

    std::map<ShaderPropertyID, float> m_Floats;
    std::map<ShaderPropertyID, Vector4f> m_Vectors;
    std::map<ShaderPropertyID, ArrayEntry> m_Arrays;
    dynamic_array<float> m_ArrayPool;
    std::map<ShaderPropertyID, TexEnvEntry> m_TexEnvs;
    std::set<ShaderPropertyID> m_ColorProperties;
    std::map<ShaderPropertyID, int> m_Buffers;
    PropertySheetOwner* m_Owner = nullptr;
};
} // namespace Tintora
