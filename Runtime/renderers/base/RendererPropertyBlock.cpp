/*
 * Packs shader values into one float buffer, with a record per entry that holds its name, its
 * shape and the offset of its first float. Setting a vector or a texture runs through one path
 * that overwrites the name's entry or appends a new one, while AddFloats appends without looking
 * for the name. Lookups walk the records in order, so the earliest match wins. Offsets are indices
 * rather than pointers, so they stay right when the buffer moves.
 */
#include "Runtime/renderers/base/RendererPropertyBlock.h"

#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>
#include <cstring>

void RendererPropertyBlock::AddFloats(int nameID, int rows, int columns, const float* values)
{
    RendererPropertyRecord record;
    record.nameID = nameID;
    record.rows = static_cast<UInt8>(rows);
    record.cols = static_cast<UInt8>(columns);
    record.arraySize = 1;
    // Taken before the buffer grows: with 4 floats stored, a matrix gets offset 4 and the buffer
    // ends at 20.
    record.offset = static_cast<int>(m_Values.size());
    m_Records.push_back(record);
    const size_t count = size_t(rows * columns);
    const size_t needed = m_Values.size() + count;
    // Grown by doubling, as element by element.
    if (needed > m_Values.capacity())
        m_Values.reserve(std::max(needed, 2 * m_Values.capacity()));
    m_Values.resize_uninitialized(needed);
    std::memcpy(m_Values.data() + record.offset, values, count * sizeof(float));
}

MaterialPropertyBlockData RendererPropertyBlock::GetDeviceData() const
{
    return MaterialPropertyBlockData::Borrow(m_Records, m_Values);
}

void RendererPropertyBlock::SetRow(int nameID, int columns, const float* values, int textureDimension)
{
    for (RendererPropertyRecord& record : m_Records)
    {
        if (record.nameID != nameID)
            continue;
        // A float and a texture are both 1 by 1, so the texture dimension has to tell them apart.
        // The first entry of the name decides, even if a later one would fit.
        if (record.rows != 1 || record.cols != columns || record.arraySize != 1 ||
            (record.texDim != 0) != (textureDimension != 0))
        {
            ErrorString("The property block already holds this property with another type");
            return;
        }
        std::memcpy(&m_Values[static_cast<size_t>(record.offset)], values,
                    sizeof(float) * static_cast<size_t>(columns));
        // May differ from the old one: the check above compares just zero against non-zero.
        record.texDim = static_cast<UInt8>(textureDimension);
        return;
    }
    AddFloats(nameID, 1, columns, values);
    m_Records.back().texDim = static_cast<UInt8>(textureDimension);
}

void RendererPropertyBlock::SetVector(int nameID, const float values[4])
{
    SetRow(nameID, 4, values, 0);
}

void RendererPropertyBlock::SetTexture(int nameID, int dimension, TextureID texture)
{
    // The ID's bits are copied, not converted, so the float has no numeric meaning.
    float value;
    static_assert(sizeof(value) == sizeof(texture.m_ID), "a texture ID fits one value");
    std::memcpy(&value, &texture.m_ID, sizeof(value));
    SetRow(nameID, 1, &value, dimension);
}

bool RendererPropertyBlock::GetTexture(int nameID, TextureID& texture) const
{
    for (const RendererPropertyRecord& record : m_Records)
    {
        if (record.nameID == nameID && record.texDim != 0)
        {
            std::memcpy(&texture.m_ID, &m_Values[static_cast<size_t>(record.offset)], sizeof(texture.m_ID));
            return true;
        }
    }
    return false;
}

// The pointer leads into the value buffer, so an append or Clear can invalidate it.
const float* RendererPropertyBlock::Find(int nameID, int rows, int columns) const
{
    for (const RendererPropertyRecord& record : m_Records)
    {
        if (record.nameID == nameID && record.rows == rows && record.cols == columns)
            return &m_Values[static_cast<size_t>(record.offset)];
    }
    return nullptr;
}
