#pragma once
// A catalogue of fixed-function states that covers what the generator
// writes: combiner operations and modifiers, lights of each type with and
// without specular and colour material, fog modes, alpha tests, texture
// matrices, coordinate generation, cube maps and points. The probe, the
// tests and the benchmarks generate and compile the programs of these keys.

#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/gfxdevice/gles/FFProgramKeyGLES.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FFProgramGLES;

/// Combiner word sources and modifiers.
enum FFCombinerSource
{
    kFFSourcePrevious = 0,
    kFFSourceTexture = 1,
    kFFSourceConstant = 2,
    kFFSourceVertexColor = 3,
};
enum FFCombinerModifier
{
    kFFModifierValue = 0,
    kFFModifierAlpha = 1,
    kFFModifierOneMinus = 2,
    kFFModifierOneMinusAlpha = 3,
};
/// Two-operand operations.
enum FFCombinerOperation
{
    kFFReplace = 0,
    kFFModulate = 1,
    kFFAdd = 2,
    kFFAddSigned = 3,
    kFFSubtract = 4,
    kFFDot3 = 6,
    kFFDot3RGBA = 7,
};
/// Three-operand functions.
enum FFCombinerFunction
{
    kFFLerp = 0,
    kFFMultiplyAdd = 1,
    kFFMultiplySubtract = 3,
};

/// A two-operand combiner word: first op second, times scale.
uint32_t MakeCombiner(int operation, int first, int firstModifier, int second, int secondModifier, int scale = 1);
/// A three-operand word: function of first, second and third (its modifier
/// is the alpha one, 0 or 1 for alpha or one minus alpha).
uint32_t MakeCombiner3(int function, int first, int firstModifier, int second, int secondModifier, int third,
                       int thirdOneMinus, int scale = 1);

struct FFCatalogueEntry
{
    std::string name;
    FixedFunctionStateGLES state;
    GfxFogParams fog;
};

/// About thirty states, each with a name.
const std::vector<FFCatalogueEntry>& GetFFKeyCatalogue();
/// The catalogue entry of that name; null when there is none.
const FFCatalogueEntry* FindFFCatalogueEntry(const std::string& name);
/// The entry's key.
FFProgramKeyGLES BuildCatalogueKey(const FFCatalogueEntry& entry);

/// The key's two texts at the GLSL version, compiled by the driver and
/// linked; null when the driver refuses, with the step that failed
/// ("compile" or "link") in failure when it is given. A context must be current.
std::unique_ptr<FFProgramGLES> BuildFFProgram(const FFProgramKeyGLES& key, int glslVersion,
                                              std::string* failure = nullptr);
