#pragma once
// A program's uniform parameters: what the GLSL reader found in the linked
// program, turned into property IDs. Before a draw the shader-binding code
// has the list write one flat parameter buffer from a property sheet
// (PrepareValues); the program uploads from that buffer. Buffer layout, in
// order: the plain values, then each constant buffer's values (each list
// sorted by name ID): a single vector takes 16 bytes (a scalar in the first
// word, the others 0), anything else a word count N and N words (16 for a
// matrix); then one 80-byte TexEnvData per texture parameter; then one word
// per buffer parameter.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamIndices.h"

#include <cstdint>
#include <set>
#include <vector>

class ShaderPropertyLookup;

/// Value types as read from GLSL.
enum ShaderParamType
{
    kShaderParamFloat = 0,
    kShaderParamInt = 1,
    kShaderParamBool = 2,
};

/// The property IDs a shader's programs use, and the buffer bytes they need;
/// filled while parameters are added when the caller gives one.
struct ShaderPropertyNameSet
{
    std::set<int> ids;
    int valueSize = 0;
};

/// One value parameter's record of where its value came from in the buffer.
struct ShaderValueSourceRecord
{
    int propertyID;
    /// Null for built-in values.
    const void* source;
    int bufferOffset;
};
using ShaderValueSourceRecords = dynamic_array<ShaderValueSourceRecord>;

class GpuProgramParameters
{
public:
    struct ValueParameter
    {
        int32_t m_Name;
        /// Uniform location, or byte offset inside a constant buffer.
        int32_t m_Index;
        int32_t m_ArraySize;
        uint8_t m_Type;
        uint8_t m_RowCount;
        uint8_t m_ColCount;

        bool IsSingleVector() const { return m_RowCount == 1 && m_ArraySize == 1; }
    };
    using ValueParameterArray = dynamic_array<ValueParameter>;

    struct TextureParameter
    {
        int32_t m_NameID;
        int32_t m_Index;
        /// -1 when added by the GLSL reader.
        int32_t m_SamplerIndex;
        int32_t m_Dim;
    };

    struct BufferParameter
    {
        int32_t m_NameID;
        int32_t m_Index;
    };

    struct ConstantBuffer
    {
        int32_t m_Name;
        int32_t m_Size;
        int32_t m_BindIndex;
        ValueParameterArray m_ValueParams = ValueParameterArray(kMemGfxDevice);
    };

    enum Status
    {
        kStatusNew = 0,
        kStatusChanged = 1,
        kStatusReady = 2,
    };

    /// Which list a name-index entry points into: -1 the plain list, n the n-th constant buffer.
    struct NamedParameter
    {
        int32_t m_NameID;
        int16_t m_List;
        uint16_t m_Position;
    };

    GpuProgramParameters();

    /// A built-in instance vector (velto_Scale) is only recorded in the
    /// built-in indices; anything else becomes a value parameter of the plain
    /// list (cbIndex -1) or of that constant buffer.
    void AddVectorParam(int index, ShaderParamType type, int columns, const char* name, int cbIndex,
                        ShaderPropertyNameSet* names);
    /// The same for matrices and the built-in instance matrices.
    void AddMatrixParam(int index, const char* name, int rows, int columns, int cbIndex,
                        ShaderPropertyNameSet* names);
    void AddTextureParam(int index, int samplerIndex, const char* name, int dimension, ShaderPropertyNameSet* names);
    void AddBufferParam(int index, const char* name, ShaderPropertyNameSet* names);
    /// Appends a constant buffer record (its value list empty) and returns its index.
    int AddConstantBuffer(int nameID, int size, int bindIndex);
    void ClearConstantBuffers();

    /// Sorts each list by name ID and builds the name index; only when changed.
    void MakeReady();

    /// The first parameter with the name ID; list receives which list holds it.
    const ValueParameter* FindParam(int nameID, int* list = nullptr) const;
    const TextureParameter* FindTextureParam(int nameID, int dimension) const;

    /// Writes the parameter buffer at buffer (GetValuesSize bytes at the
    /// most) and returns its end. When records is given, every value that
    /// came from a material, the global sheet or the built-in values is
    /// recorded with its offset from bufferStart. A texture whose property
    /// was missing sets missingTexture.
    uint8_t* PrepareValues(const ShaderPropertyLookup& sheet, uint8_t* buffer, const uint8_t* bufferStart,
                           ShaderValueSourceRecords* records, bool* missingTexture);

    /// Lays a draw's property block over a buffer PrepareValues wrote
    /// (size bytes): each value or texture parameter named by an entry of a
    /// fitting shape takes the entry's values (the first entry of a name
    /// wins); all else stays as the material gave it. Entries pointing
    /// outside the block's values are skipped.
    void OverlayValues(const MaterialPropertyBlockData& block, uint8_t* buffer, size_t size) const;

    const ValueParameterArray& GetValueParams() const { return m_ValueParams; }
    const dynamic_array<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const dynamic_array<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    const std::vector<ConstantBuffer>& GetConstantBuffers() const { return m_ConstantBuffers; }
    const dynamic_array<NamedParameter>& GetNamedParams() const { return m_NamedParams; }
    const BuiltinShaderParamIndices& GetBuiltinParams() const { return m_BuiltinParams; }
    BuiltinShaderParamIndices& GetBuiltinParams() { return m_BuiltinParams; }
    int GetTextureParamCount() const { return static_cast<int>(m_TextureParams.size()); }
    /// Bytes of the buffer PrepareValues writes.
    int GetValuesSize() const { return m_ValuesSize; }
    Status GetStatus() const { return m_Status; }
    /// The largest uniform location among the plain values and the plain
    /// built-in instance values (-1 when none).
    int GetLargestLocation() const;

private:
    ValueParameterArray& ListFor(int cbIndex);
    void Changed(int propertyID, int bytes, ShaderPropertyNameSet* names);

    ValueParameterArray m_ValueParams;
    dynamic_array<NamedParameter> m_NamedParams;
    dynamic_array<TextureParameter> m_TextureParams;
    dynamic_array<BufferParameter> m_BufferParams;
    std::vector<ConstantBuffer> m_ConstantBuffers;
    BuiltinShaderParamIndices m_BuiltinParams;
    int m_ValuesSize;
    Status m_Status;
};
