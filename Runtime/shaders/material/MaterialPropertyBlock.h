#pragma once
// A short list of property values a renderer or a script keeps per object and
// lays over its material's sheet at draw time. Append-only and searched
// linearly: cheap to fill and clear every frame. Colours are given in gamma
// space. Main thread.

#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/shaders/properties/ShaderPropertyID.h"

#include <cstdint>

class MaterialPropertyBlock
{
public:
    /// The device's entry record: name, rows, cols, texDim, arraySize and
    /// the offset of the first value in the buffer.
    using Property = MaterialPropertyRecord;

    /// Appends rows * cols * arraySize values; an entry of the same ID stays.
    void AddProperty(ShaderPropertyID id, const float* values, int rows, int cols, int arraySize);
    void AddFloat(ShaderPropertyID id, float value);
    void AddVector(ShaderPropertyID id, const float values[4]);
    void AddMatrix(ShaderPropertyID id, const float values[16]);
    /// Red, green and blue go to linear space when the project renders there.
    void AddColor(ShaderPropertyID id, const ColorRGBAf& color);
    void AddTexture(ShaderPropertyID id, int dimension, TextureID texture);

    // Overwrite the first entry of the ID in place, or append one. An entry
    // of another shape is reported and left as it is.
    void ReplaceTexture(ShaderPropertyID id, int dimension, TextureID texture);
    void ReplaceVector(ShaderPropertyID id, const float values[4]);
    void ReplaceFloat(ShaderPropertyID id, float value);
    /// A new entry is cols values of 0 but the component.
    void ReplaceComponent(ShaderPropertyID id, float value, int cols, int component);
    void ReplaceColorComponent(ShaderPropertyID id, float value, int cols, int component);

    /// The values of the first entry of that ID and shape, or null.
    const float* Find(ShaderPropertyID id, int rows, int cols) const;
    const float* GetFloat(ShaderPropertyID id) const { return Find(id, 1, 1); }
    const float* GetVector(ShaderPropertyID id) const { return Find(id, 1, 4); }
    const float* GetMatrix(ShaderPropertyID id) const { return Find(id, 4, 4); }
    /// False without a 1 x 4 entry; gamma space out.
    bool GetColor(ShaderPropertyID id, ColorRGBAf& color) const;
    /// The texture of the first texture entry of the ID, or no texture.
    TextureID GetTexture(ShaderPropertyID id) const;

    /// Empties both arrays, keeping their memory.
    void Clear();
    bool IsEmpty() const { return m_Properties.empty(); }
    const dynamic_array<Property>& GetProperties() const { return m_Properties; }
    const dynamic_array<float>& GetBuffer() const { return m_Buffer; }
    /// Both arrays as GfxDevice::SetMaterialProperties takes them, borrowed.
    MaterialPropertyBlockData GetDeviceData() const;

private:
    Property* FindRecord(ShaderPropertyID id);
    void ReplaceShaped(ShaderPropertyID id, const float* values, int cols, int component, int texDim);

    dynamic_array<Property> m_Properties;
    dynamic_array<float> m_Buffer;
};
