#pragma once
// Between a script's property block and a renderer's own: the same records
// and value words, copied entry by entry (textures keep their ID bits).

class MaterialPropertyBlock;
class RendererPropertyBlock;

void CopyScriptBlockToRenderer(const MaterialPropertyBlock& source, RendererPropertyBlock& destination);
/// destination is emptied first.
void CopyRendererBlockToScript(const RendererPropertyBlock& source, MaterialPropertyBlock& destination);
