#include "Runtime/renderers/base/RendererPropertyBlock.h"

void RendererPropertyBlock::AddFloats(int nameID, int rows, int columns, const float* values)
{
    RendererPropertyRecord record;
    record.nameID = nameID;
    record.rows = static_cast<UInt8>(rows);
    record.cols = static_cast<UInt8>(columns);
    record.arraySize = 1;
    record.offset = static_cast<int>(m_Values.size());
    m_Records.push_back(record);
    for (int i = 0; i < rows * columns; ++i)
        m_Values.push_back(values[i]);
}

MaterialPropertyBlockData RendererPropertyBlock::GetDeviceData() const
{
    return MaterialPropertyBlockData::Borrow(m_Records, m_Values);
}
