/*
 * Translates property blocks in both directions by walking the source's records and reading each
 * record's value words at its offset in one shared float buffer. A nonzero texDim marks a texture
 * record, whose words hold an ID's bits and not numbers. Both directions empty the destination
 * first, so nothing from an earlier block survives the copy.
 */
#include "Runtime/bindings/rendering/renderer/ScriptPropertyBlockCopy.h"

#include "Runtime/renderers/base/RendererPropertyBlock.h"
#include "Runtime/shaders/material/MaterialPropertyBlock.h"

#include <cstring>

namespace
{
// The ID's bits lie in float storage, so they are copied as bytes; converting the float to a
// number would yield a different ID.
TextureID TextureOf(const float* value)
{
    TextureID texture;
    std::memcpy(&texture.m_ID, value, sizeof(texture.m_ID));
    return texture;
}
} // namespace

void CopyScriptBlockToRenderer(const MaterialPropertyBlock& source, RendererPropertyBlock& destination)
{
    destination.Clear();
    const float* values = source.GetBuffer().data();
    for (const MaterialPropertyRecord& record : source.GetProperties())
    {
        const float* value = values + record.offset;
        if (record.texDim != 0)
        {
            // The first texture of a name wins, as the script block's getters see it.
            TextureID existing;
            if (!destination.GetTexture(record.nameID, existing))
                destination.SetTexture(record.nameID, record.texDim, TextureOf(value));
        }
        else
            destination.AddFloats(record.nameID, record.rows, record.cols, value);
    }
}

void CopyRendererBlockToScript(const RendererPropertyBlock& source, MaterialPropertyBlock& destination)
{
    destination.Clear();
    const float* values = source.GetValues().data();
    for (const RendererPropertyRecord& record : source.GetRecords())
    {
        const float* value = values + record.offset;
        if (record.texDim != 0)
            destination.AddTexture(record.nameID, record.texDim, TextureOf(value));
        else
            destination.AddProperty(record.nameID, value, record.rows, record.cols, 1);
    }
}
