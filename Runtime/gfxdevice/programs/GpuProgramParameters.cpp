/*
 * Keeps the list of values, textures and buffers a program needs and packs their current values
 * into one byte buffer. The Add methods fill the lists and mark them changed; MakeReady then sorts
 * the values by name and rebuilds the name index. PrepareValues calls it and writes the slots
 * without gaps, in the order plain values, constant buffers, textures, buffers. OverlayValues
 * later walks the same order to overwrite slots with a property block's values, so the two walks
 * and the slot sizes must be changed together.
 */
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"

#include "Runtime/gfxdevice/programs/ShaderPropertyIDs.h"
#include "Runtime/gfxdevice/programs/ShaderPropertyLookup.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kVectorBytes = 16;
// A word count, then 16 floats: 68 bytes.
constexpr int kMatrixBytes = 4 + 16 * 4;
constexpr int kTextureBytes = static_cast<int>(sizeof(TexEnvData));
constexpr int kBufferBytes = 4;

void SortByName(GpuProgramParameters::ValueParameterArray& list)
{
    // Stable: the elements of an array share their name and keep their order.
    std::stable_sort(list.begin(), list.end(),
                     [](const GpuProgramParameters::ValueParameter& a, const GpuProgramParameters::ValueParameter& b) {
                         return a.m_Name < b.m_Name;
                     });
}

void Record(ShaderValueSourceRecords* records, int propertyID, ShaderPropertySource source, const void* address,
            const uint8_t* at, const uint8_t* bufferStart)
{
    if (records == nullptr || source == kPropertyMissing)
        return;
    // A built-in value is recorded with a null address. The offset counts from bufferStart, which
    // may lie before the first slot of this list.
    records->push_back({propertyID, source == kPropertyFromBuiltin ? nullptr : address,
                        static_cast<int>(at - bufferStart)});
}

/// A single vector's 16 bytes. Integer and boolean uniforms are sent as
/// integers: the buffer holds the integer words, not the floats' bits.
void WriteVectorWords(const GpuProgramParameters::ValueParameter& param, const float words[4], uint8_t* at)
{
    if (param.m_Type == kShaderParamFloat)
    {
        std::memcpy(at, words, sizeof(float) * 4);
        return;
    }
    // The cast drops the fraction: 2.7 is stored as the integer 2.
    int32_t integers[4];
    for (int i = 0; i < 4; ++i)
        integers[i] = static_cast<int32_t>(words[i]);
    std::memcpy(at, integers, sizeof(integers));
}

uint8_t* WriteValue(const GpuProgramParameters::ValueParameter& param, const ShaderPropertyLookup& sheet, uint8_t* at,
                    const uint8_t* bufferStart, ShaderValueSourceRecords* records)
{
    ShaderPropertySource source = kPropertyMissing;
    const void* address = nullptr;
    if (param.IsSingleVector())
    {
        float words[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (param.m_ColCount == 1)
        {
            words[0] = sheet.GetValueProp(param.m_Name, source, address);
        }
        else
        {
            const Vector4f vector = sheet.GetVectorProp(param.m_Name, source, address);
            std::memcpy(words, vector.GetPtr(), sizeof(words));
        }
        Record(records, param.m_Name, source, address, at, bufferStart);
        WriteVectorWords(param, words, at);
        return at + kVectorBytes;
    }
    // Other values are a word count followed by that many floats, so an array's slot depends on
    // what the sheet answers: 8 floats take 4 + 32 = 36 bytes. The clamp keeps the count within
    // the 16 floats held here.
    float values[16] = {};
    int count = sheet.GetArrayProp(param.m_Name, values, source, address);
    // A matrix always takes its 16 words, whatever the sheet had.
    count = param.m_RowCount > 1 ? 16 : std::clamp(count, 0, 16);
    Record(records, param.m_Name, source, address, at, bufferStart);
    const int32_t wordCount = count;
    std::memcpy(at, &wordCount, sizeof(wordCount));
    std::memcpy(at + sizeof(wordCount), values, sizeof(float) * static_cast<size_t>(count));
    return at + sizeof(wordCount) + sizeof(float) * static_cast<size_t>(count);
}
/// The first entry of the name whose values lie inside the block, or null.
const MaterialPropertyRecord* FindBlockEntry(const MaterialPropertyBlockData& block, int nameID, bool texture)
{
    for (int i = 0; i < block.propertyCount; ++i)
    {
        const MaterialPropertyRecord& entry = block.properties[i];
        // A non-zero texDim marks a texture entry, so a value and a texture of the same name are
        // not confused.
        if (entry.nameID != nameID || (entry.texDim != 0) != texture)
            continue;
        // Computed in 64 bits so that large sizes do not overflow before the range check.
        const int64_t count = int64_t(entry.rows) * entry.cols * entry.arraySize;
        // An entry out of range ends the search: a later entry of the same name is not tried. With
        // valueCount 20, offset 8 and a 4 x 4 entry, 8 + 16 = 24 is refused.
        if (entry.offset < 0 || count <= 0 || entry.offset + count > block.valueCount)
            return nullptr;
        return &entry;
    }
    return nullptr;
}

/// One value parameter's slot of the buffer from the entry; the slot's size.
size_t OverlayValue(const GpuProgramParameters::ValueParameter& param, const MaterialPropertyBlockData& block,
                    uint8_t* at, size_t room)
{
    if (param.IsSingleVector())
    {
        // Returning the whole room moves the caller to the buffer's end, so nothing after a slot
        // that does not fit is touched.
        if (room < static_cast<size_t>(kVectorBytes))
            return room;
        const MaterialPropertyRecord* entry = FindBlockEntry(block, param.m_Name, false);
        // A float takes a 1 x 1 entry, a vector a 1 x 4 one, as the sheet answers them.
        const int wanted = param.m_ColCount == 1 ? 1 : 4;
        if (entry != nullptr && entry->rows == 1 && entry->cols == wanted)
        {
            float words[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            std::memcpy(words, block.values + entry->offset, sizeof(float) * static_cast<size_t>(wanted));
            WriteVectorWords(param, words, at);
        }
        return kVectorBytes;
    }
    int32_t wordCount = 0;
    if (room < sizeof(wordCount))
        return room;
    // The size comes from the count that WriteValue stored, because the parameter alone does not
    // tell how many words the sheet gave.
    std::memcpy(&wordCount, at, sizeof(wordCount));
    const size_t bytes = sizeof(wordCount) + sizeof(float) * static_cast<size_t>(std::max(wordCount, 0));
    if (bytes > room)
        return room;
    const MaterialPropertyRecord* entry = FindBlockEntry(block, param.m_Name, false);
    // A matrix is replaced only by a 4 x 4 entry, but its slot is stepped over either way.
    if (entry == nullptr || (param.m_RowCount > 1 && (entry->rows != 4 || entry->cols != 4)))
        return bytes;
    // The slot keeps its size: the entry fills as many words as it has.
    const int count = std::min<int>(wordCount, entry->rows * entry->cols * entry->arraySize);
    // For an array slot of 16 words and an entry of 8, the first 8 change and the other 8 keep the
    // sheet's values.
    std::memcpy(at + sizeof(wordCount), block.values + entry->offset, sizeof(float) * static_cast<size_t>(count));
    return bytes;
}
} // namespace

void GpuProgramParameters::OverlayValues(const MaterialPropertyBlockData& block, uint8_t* buffer, size_t size) const
{
    if (block.properties == nullptr || block.propertyCount <= 0 || block.values == nullptr || buffer == nullptr)
        return;
    // OverlayValue returns at most the room it was given, so size - at cannot wrap below zero.
    size_t at = 0;
    auto overlayList = [&](const ValueParameterArray& list) {
        for (const ValueParameter& param : list)
            at += OverlayValue(param, block, buffer + at, size - at);
    };
    overlayList(m_ValueParams);
    for (const ConstantBuffer& cb : m_ConstantBuffers)
        overlayList(cb.m_ValueParams);
    // The buffer slots come after the textures and are not overlaid, so the walk ends with this
    // loop.
    for (const TextureParameter& texture : m_TextureParams)
    {
        if (size - at < static_cast<size_t>(kTextureBytes))
            return;
        const MaterialPropertyRecord* entry = FindBlockEntry(block, texture.m_NameID, true);
        if (entry != nullptr && entry->rows == 1 && entry->cols == 1)
        {
            // The entry's one value carries the TextureID's bits; the
            // material's sampling and transform stay.
            TexEnvData record;
            std::memcpy(&record, buffer + at, sizeof(record));
            std::memcpy(&record.textureID.m_ID, block.values + entry->offset, sizeof(record.textureID.m_ID));
            std::memcpy(buffer + at, &record, sizeof(record));
        }
        at += kTextureBytes;
    }
}

GpuProgramParameters::GpuProgramParameters()
    : m_ValueParams(kMemGfxDevice), m_NamedParams(kMemGfxDevice), m_TextureParams(kMemGfxDevice),
      m_BufferParams(kMemGfxDevice), m_ValuesSize(0), m_Status(kStatusNew)
{
}

// A negative index means the values outside constant buffers; any other must come from
// AddConstantBuffer.
GpuProgramParameters::ValueParameterArray& GpuProgramParameters::ListFor(int cbIndex)
{
    return cbIndex < 0 ? m_ValueParams : m_ConstantBuffers[static_cast<size_t>(cbIndex)].m_ValueParams;
}

// Bytes add up for each parameter added, and valueSize grows even when the name set already has
// the ID. Built-in properties stay out of the set.
void GpuProgramParameters::Changed(int propertyID, int bytes, ShaderPropertyNameSet* names)
{
    m_ValuesSize += bytes;
    m_Status = kStatusChanged;
    if (names != nullptr && !IsBuiltinPropertyID(propertyID))
    {
        names->ids.insert(propertyID);
        names->valueSize += bytes;
    }
}

void GpuProgramParameters::AddVectorParam(int index, ShaderParamType type, int columns, const char* name, int cbIndex,
                                          ShaderPropertyNameSet* names)
{
    const int cbID = cbIndex < 0 ? -1 : m_ConstantBuffers[static_cast<size_t>(cbIndex)].m_Name;
    // A name the built-in set takes is kept there alone: it gets no slot in the value buffer and
    // adds no bytes.
    if (m_BuiltinParams.SetVector(name, index, columns, cbID))
        return;
    const int id = GetShaderPropertyID(name);
    ListFor(cbIndex).push_back({id, index, 1, static_cast<uint8_t>(type), 1, static_cast<uint8_t>(columns)});
    Changed(id, kVectorBytes, names);
}

void GpuProgramParameters::AddMatrixParam(int index, const char* name, int rows, int columns, int cbIndex,
                                          ShaderPropertyNameSet* names)
{
    const int cbID = cbIndex < 0 ? -1 : m_ConstantBuffers[static_cast<size_t>(cbIndex)].m_Name;
    if (m_BuiltinParams.SetMatrix(name, index, rows, columns, cbID))
        return;
    const int id = GetShaderPropertyID(name);
    ListFor(cbIndex).push_back(
        {id, index, 1, kShaderParamFloat, static_cast<uint8_t>(rows), static_cast<uint8_t>(columns)});
    // The full matrix size counts even for fewer columns, as WriteValue writes 16 words for a
    // parameter of several rows.
    Changed(id, kMatrixBytes, names);
}

void GpuProgramParameters::AddTextureParam(int index, int samplerIndex, const char* name, int dimension,
                                           ShaderPropertyNameSet* names)
{
    const int id = GetShaderPropertyID(name);
    m_TextureParams.push_back({id, index, samplerIndex, dimension});
    Changed(id, kTextureBytes, names);
}

void GpuProgramParameters::AddBufferParam(int index, const char* name, ShaderPropertyNameSet* names)
{
    const int id = GetShaderPropertyID(name);
    m_BufferParams.push_back({id, index});
    Changed(id, kBufferBytes, names);
}

int GpuProgramParameters::AddConstantBuffer(int nameID, int size, int bindIndex)
{
    m_ConstantBuffers.push_back(ConstantBuffer{nameID, size, bindIndex});
    m_Status = kStatusChanged;
    // The result is the cbIndex for the Add methods: 0 for the first buffer, 1 for the second.
    return static_cast<int>(m_ConstantBuffers.size()) - 1;
}

void GpuProgramParameters::ClearConstantBuffers()
{
    m_ConstantBuffers.clear();
    // The name index refers to the removed lists until MakeReady rebuilds it.
    m_Status = kStatusChanged;
}

void GpuProgramParameters::MakeReady()
{
    // Sorting can move the slots, so a buffer packed before parameters were added need not match
    // the list after this.
    if (m_Status != kStatusChanged)
        return;
    m_NamedParams.clear();
    auto index = [this](ValueParameterArray& list, int listIndex) {
        SortByName(list);
        for (size_t i = 0; i < list.size(); ++i)
            m_NamedParams.push_back({list[i].m_Name, static_cast<int16_t>(listIndex), static_cast<uint16_t>(i)});
    };
    index(m_ValueParams, -1);
    for (size_t cb = 0; cb < m_ConstantBuffers.size(); ++cb)
        index(m_ConstantBuffers[cb].m_ValueParams, static_cast<int>(cb));
    // Stable, so for a name found in several lists the plain list (-1) comes before the constant
    // buffers, and FindParam answers with the first.
    std::stable_sort(m_NamedParams.begin(), m_NamedParams.end(),
                     [](const NamedParameter& a, const NamedParameter& b) { return a.m_NameID < b.m_NameID; });
    m_Status = kStatusReady;
}

// Needs MakeReady after the last change, as only the name index is searched. The pointer refers
// into the list and holds until that list changes; for an array it is the first element. When
// nothing is found, the list argument is left as it was.
const GpuProgramParameters::ValueParameter* GpuProgramParameters::FindParam(int nameID, int* list) const
{
    for (const NamedParameter& named : m_NamedParams)
    {
        if (named.m_NameID != nameID)
            continue;
        if (list != nullptr)
            *list = named.m_List;
        const ValueParameterArray& values =
            named.m_List < 0 ? m_ValueParams : m_ConstantBuffers[static_cast<size_t>(named.m_List)].m_ValueParams;
        return &values[named.m_Position];
    }
    return nullptr;
}

const GpuProgramParameters::TextureParameter* GpuProgramParameters::FindTextureParam(int nameID, int dimension) const
{
    for (const TextureParameter& texture : m_TextureParams)
    {
        if (texture.m_NameID == nameID && texture.m_Dim == dimension)
            return &texture;
    }
    return nullptr;
}

int GpuProgramParameters::GetLargestLocation() const
{
    // Stays -1 for a program without locations outside constant buffers; values inside them and
    // textures are not counted.
    int largest = -1;
    for (const ValueParameter& param : m_ValueParams)
        largest = std::max(largest, param.m_Index);
    // The instance matrices and scale are sent through the same cache: a
    // program of no other value still has them.
    for (const BuiltinShaderParamIndices::MatrixParamData& matrix : m_BuiltinParams.mat)
        if (matrix.cbID == -1)
            largest = std::max(largest, matrix.gpuIndex);
    if (m_BuiltinParams.vec.cbID == -1)
        largest = std::max(largest, m_BuiltinParams.vec.gpuIndex);
    return largest;
}

uint8_t* GpuProgramParameters::PrepareValues(const ShaderPropertyLookup& sheet, uint8_t* buffer,
                                             const uint8_t* bufferStart, ShaderValueSourceRecords* records,
                                             bool* missingTexture)
{
    MakeReady();
    uint8_t* at = buffer;
    // If a list holds a float, a matrix and a texture, and the float's name sorts first, they
    // start at 0, 16 and 84.
    for (const ValueParameter& param : m_ValueParams)
        at = WriteValue(param, sheet, at, bufferStart, records);
    for (const ConstantBuffer& cb : m_ConstantBuffers)
    {
        for (const ValueParameter& param : cb.m_ValueParams)
            at = WriteValue(param, sheet, at, bufferStart, records);
    }
    for (const TextureParameter& texture : m_TextureParams)
    {
        ShaderPropertySource source = kPropertyMissing;
        const void* address = nullptr;
        const TexEnvData record = sheet.GetTexEnvProp(texture.m_NameID, texture.m_Dim, source, address);
        // Only ever set to true, so the caller clears it beforehand and can share it between
        // several lists. The slot is written all the same, which keeps the later offsets in place.
        if (source == kPropertyMissing && missingTexture != nullptr)
            *missingTexture = true;
        Record(records, texture.m_NameID, source, address, at, bufferStart);
        std::memcpy(at, &record, sizeof(record));
        at += sizeof(record);
    }
    for (const BufferParameter& bufferParam : m_BufferParams)
    {
        ShaderPropertySource source = kPropertyMissing;
        const void* address = nullptr;
        const int32_t value = sheet.GetBufferProp(bufferParam.m_NameID, source, address);
        Record(records, bufferParam.m_NameID, source, address, at, bufferStart);
        std::memcpy(at, &value, sizeof(value));
        at += sizeof(value);
    }
    // The first byte after the last slot, where a further list can go on while bufferStart stays
    // the same.
    return at;
}
