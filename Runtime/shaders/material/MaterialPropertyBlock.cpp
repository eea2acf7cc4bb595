/*
 * Packs property values into two arrays: one record per entry, and one float buffer holding the
 * values of all entries back to back. Appends go through AddProperty, while the in-place writes
 * meet in ReplaceShaped, which falls back on AddProperty when the ID has no record yet. Lookups
 * walk the records from the front, so the oldest matching entry answers. Records point at their
 * values by offset, which stays right when the buffer moves to grow; a pointer got from Find does
 * not survive that.
 */
#include "Runtime/shaders/material/MaterialPropertyBlock.h"

#include "Runtime/core/math/ColorSpaceConversion.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/textures/base/TextureServices.h"

#include <cstring>

namespace
{
const char* const kShapeMismatch = "The material property is different from already stored property.";

// Carries the bits of the ID in a float slot, not its numeric value: an ID of 5 is not stored as
// 5.0f. GetTexture copies the bits back out, so arithmetic or a colour conversion on the slot
// would destroy the ID.
float TextureValue(TextureID texture)
{
    float value;
    std::memcpy(&value, &texture.m_ID, sizeof(value));
    return value;
}
} // namespace

void MaterialPropertyBlock::AddProperty(ShaderPropertyID id, const float* values, int rows, int cols,
                                        int arraySize)
{
    // Capacity grows 0, 1, 2, 4, 8, so a run of appends seldom has to move the records.
    if (m_Properties.size() == m_Properties.capacity())
        m_Properties.reserve(m_Properties.capacity() == 0 ? 1 : m_Properties.capacity() * 2);
    Property& property = m_Properties.push_back();
    property.nameID = id;
    property.rows = static_cast<uint8_t>(rows);
    property.cols = static_cast<uint8_t>(cols);
    property.texDim = 0;
    property.arraySize = arraySize;
    // Read before the values are pushed, so it is the index of the first one. After a float and a
    // vector, a matrix gets offset 5 and the buffer ends at 21.
    property.offset = static_cast<int32_t>(m_Buffer.size());
    const int count = rows * cols * arraySize;
    for (int i = 0; i < count; ++i)
        m_Buffer.push_back(values[i]);
}

void MaterialPropertyBlock::AddFloat(ShaderPropertyID id, float value)
{
    AddProperty(id, &value, 1, 1, 1);
}

void MaterialPropertyBlock::AddVector(ShaderPropertyID id, const float values[4])
{
    AddProperty(id, values, 1, 4, 1);
}

void MaterialPropertyBlock::AddMatrix(ShaderPropertyID id, const float values[16])
{
    AddProperty(id, values, 4, 4, 1);
}

void MaterialPropertyBlock::AddColor(ShaderPropertyID id, const ColorRGBAf& color)
{
    float values[4] = {color.r, color.g, color.b, color.a};
    if (IsLinearColorSpace())
    {
        // Stops before index 3: alpha is not gamma encoded.
        for (int i = 0; i < 3; ++i)
            values[i] = GammaToLinearSpace(values[i]);
    }
    AddProperty(id, values, 1, 4, 1);
}

void MaterialPropertyBlock::AddTexture(ShaderPropertyID id, int dimension, TextureID texture)
{
    const float value = TextureValue(texture);
    AddProperty(id, &value, 1, 1, 1);
    // A non-zero texDim is what marks the entry as a texture for GetTexture; AddProperty has just
    // written 0.
    m_Properties.back().texDim = static_cast<uint8_t>(dimension);
}

MaterialPropertyBlock::Property* MaterialPropertyBlock::FindRecord(ShaderPropertyID id)
{
    for (Property& property : m_Properties)
    {
        if (property.nameID == id)
            return &property;
    }
    return nullptr;
}

// A negative component writes all cols values; otherwise only values[0] is read and lands in that
// component. cols may be at most 4, the size of the local array, and component must be below cols.
// A texDim of 0 leaves the dimension of a stored entry alone.
void MaterialPropertyBlock::ReplaceShaped(ShaderPropertyID id, const float* values, int cols, int component,
                                          int texDim)
{
    Property* found = FindRecord(id);
    if (found == nullptr)
    {
        float fresh[4] = {0, 0, 0, 0};
        if (component < 0)
            std::memcpy(fresh, values, sizeof(float) * cols);
        else
            fresh[component] = values[0];
        AddProperty(id, fresh, 1, cols, 1);
        m_Properties.back().texDim = static_cast<uint8_t>(texDim);
        return;
    }
    // An entry cannot change size in place, because the next entry's values follow directly: four
    // floats written over a single one would overwrite three that belong to others.
    if (found->rows != 1 || found->cols != cols || found->arraySize != 1)
    {
        ErrorString(kShapeMismatch);
        return;
    }
    float* stored = &m_Buffer[found->offset];
    if (component < 0)
        std::memcpy(stored, values, sizeof(float) * cols);
    else
        stored[component] = values[0];
    if (texDim != 0)
        found->texDim = static_cast<uint8_t>(texDim);
}

void MaterialPropertyBlock::ReplaceTexture(ShaderPropertyID id, int dimension, TextureID texture)
{
    const float value = TextureValue(texture);
    ReplaceShaped(id, &value, 1, -1, dimension);
}

void MaterialPropertyBlock::ReplaceVector(ShaderPropertyID id, const float values[4])
{
    ReplaceShaped(id, values, 4, -1, 0);
}

void MaterialPropertyBlock::ReplaceFloat(ShaderPropertyID id, float value)
{
    ReplaceComponent(id, value, 1, 0);
}

void MaterialPropertyBlock::ReplaceComponent(ShaderPropertyID id, float value, int cols, int component)
{
    // Keeps the indexed write in ReplaceShaped inside the entry. Component 2 of 2 columns, for
    // instance, is dropped silently, without the message a shape mismatch gives.
    if (cols < 1 || cols > 4 || component < 0 || component >= cols)
        return;
    ReplaceShaped(id, &value, cols, component, 0);
}

void MaterialPropertyBlock::ReplaceColorComponent(ShaderPropertyID id, float value, int cols, int component)
{
    ReplaceComponent(id, IsLinearColorSpace() ? GammaToLinearSpace(value) : value, cols, component);
}

const float* MaterialPropertyBlock::Find(ShaderPropertyID id, int rows, int cols) const
{
    for (const Property& property : m_Properties)
    {
        // The shape is part of the match, so a vector does not hide a later matrix of the same ID.
        // arraySize is not compared; an array answers with a pointer to its first element.
        if (property.nameID == id && property.rows == rows && property.cols == cols)
            return &m_Buffer[property.offset];
    }
    return nullptr;
}

bool MaterialPropertyBlock::GetColor(ShaderPropertyID id, ColorRGBAf& color) const
{
    const float* values = Find(id, 1, 4);
    if (values == nullptr)
        return false;
    color = ColorRGBAf(values[0], values[1], values[2], values[3]);
    if (IsLinearColorSpace())
        color = ColorRGBAf(LinearToGammaSpace(color.r), LinearToGammaSpace(color.g), LinearToGammaSpace(color.b),
                           color.a);
    return true;
}

TextureID MaterialPropertyBlock::GetTexture(ShaderPropertyID id) const
{
    for (const Property& property : m_Properties)
    {
        if (property.nameID == id && property.texDim != 0)
        {
            TextureID texture;
            std::memcpy(&texture.m_ID, &m_Buffer[property.offset], sizeof(texture.m_ID));
            return texture;
        }
    }
    return TextureID();
}

void MaterialPropertyBlock::Clear()
{
    // Both arrays must empty together, since the offsets in the records only make sense for the
    // buffer they were filled with.
    m_Properties.resize_uninitialized(0);
    m_Buffer.resize_uninitialized(0);
}

MaterialPropertyBlockData MaterialPropertyBlock::GetDeviceData() const
{
    return MaterialPropertyBlockData::Borrow(m_Properties, m_Buffer);
}
