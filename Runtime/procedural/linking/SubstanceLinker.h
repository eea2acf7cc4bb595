#pragma once
// Linking: the packages of a batch of materials pushed into the kit's
// linker, each material's outputs given the pixel format and channel layout
// the engine uploads, the outputs selected, one binary linked and one kit
// handle made from it for the whole batch. Failures mark the material
// unusable (0x800) and the others of the batch go on.
//
// The material being linked is one global for the linker's renaming
// callback: callers hold SubstanceSystem's link mutex.

#include <cstdint>
#include <vector>

class ProceduralMaterial;
class ProceduralTexture;
struct SubstanceInput;
struct SubstanceLinkerHandle;

/// Links every usable material of the batch; materials without a package
/// are kept out (unusable). A material that holds linked data lets it go first.
void PackSubstances(std::vector<ProceduralMaterial*>& materials);

/// Sets every texture's output format and channel table; 0 or the linker's code.
int ShuffleOutputs(SubstanceLinkerHandle* handle, const std::vector<ProceduralTexture*>& textures,
                   std::vector<SubstanceInput>& inputs);

/// The linker's renaming callback, for the material being linked.
void OnLinkerRenamedUID(int kind, uint32_t oldUID, uint32_t newUID);

/// The kit's output format of a texture format: DXT1 1, DXT5 17, PVRTC 7, ETC 11, else raw 0.
int SubstanceOutputFormatOf(int textureFormat);
