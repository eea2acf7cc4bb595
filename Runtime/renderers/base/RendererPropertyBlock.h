#pragma once
// A renderer's own shader values: property records and the float buffer
// they point into. The renderer base only stores, copies and hashes them;
// the draw hands them to the device as they stand.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"

/// One value of the block: the device's 16-byte entry record, as the device
/// and the materials read it.
using RendererPropertyRecord = MaterialPropertyRecord;

class RendererPropertyBlock
{
public:
    RendererPropertyBlock() : m_Records(kMemDynamicArray), m_Values(kMemDynamicArray) {}

    /// A vector (rows 1, columns 4), a float (1, 1) or a matrix (4, 4).
    void AddFloats(int nameID, int rows, int columns, const float* values);
    /// Overwrite the first entry of the name in place, or append one. An
    /// entry of another shape is reported and left as it is.
    void SetVector(int nameID, const float values[4]);
    /// The texture's ID is stored in the value's bits; dimension as the device numbers it.
    void SetTexture(int nameID, int dimension, TextureID texture);
    /// False when the name has no texture entry.
    bool GetTexture(int nameID, TextureID& texture) const;
    /// The values of the first entry of that name and shape, or null.
    const float* Find(int nameID, int rows, int columns) const;
    void Clear()
    {
        m_Records.clear();
        m_Values.clear();
    }
    void CopyFrom(const RendererPropertyBlock& other)
    {
        m_Records.assign(other.m_Records.begin(), other.m_Records.end());
        m_Values.assign(other.m_Values.begin(), other.m_Values.end());
    }
    bool IsEmpty() const { return m_Records.empty(); }

    const dynamic_array<RendererPropertyRecord>& GetRecords() const { return m_Records; }
    const dynamic_array<float>& GetValues() const { return m_Values; }
    /// The device's view: the entries and the float buffer as they stand.
    MaterialPropertyBlockData GetDeviceData() const;

private:
    /// One row of columns values (a texture is one float), set or replaced.
    void SetRow(int nameID, int columns, const float* values, int textureDimension);

    dynamic_array<RendererPropertyRecord> m_Records;
    dynamic_array<float> m_Values;
};
