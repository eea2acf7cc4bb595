/*
 * Packs texture combiner words, uses them to describe a fixed list of fixed-function states, and
 * turns such a state into a linked GL program. Each entry starts from default state and fog and is
 * changed by a small edit function, so an entry shows just what differs from the default. A caller
 * takes an entry from the catalogue, makes its key with BuildCatalogueKey and hands that to
 * BuildFFProgram. The list is built once and shared; the last step alone needs a current GL
 * context.
 */
#include "Runtime/gfxdevice/tests/probe/FFKeyCatalogue.h"

#include "Runtime/gfxdevice/gles/FFProgramGLES.h"
#include "Runtime/gfxdevice/gles/FFShaderGenerator.h"
#include "Runtime/gfxdevice/gles/GLSLCompile.h"

#include <functional>

// Fields from the top: scale at bit 24, first modifier at 18, first source at 16, operation at 8,
// second modifier at 2, second source at 0. Nothing is masked, so a value too large for its field
// would spill into the next one. Texture times vertex colour is 0x01010103.
uint32_t MakeCombiner(int operation, int first, int firstModifier, int second, int secondModifier, int scale)
{
    return static_cast<uint32_t>(scale) << 24 | static_cast<uint32_t>(firstModifier) << 18 |
           static_cast<uint32_t>(first) << 16 | static_cast<uint32_t>(operation) << 8 |
           static_cast<uint32_t>(secondModifier) << 2 | static_cast<uint32_t>(second);
}

// Bit 15 marks the three-operand form. The two-operand form leaves it clear, because its
// operations go no higher than 7 and so end at bit 10. The function sits at bit 13, the third
// operand's one-minus flag at 10 and its source at 8. The "multiply_add" entry below packs to
// 0x0101A603.
uint32_t MakeCombiner3(int function, int first, int firstModifier, int second, int secondModifier, int third,
                       int thirdOneMinus, int scale)
{
    return static_cast<uint32_t>(scale) << 24 | static_cast<uint32_t>(firstModifier) << 18 |
           static_cast<uint32_t>(first) << 16 | 0x8000u | static_cast<uint32_t>(function) << 13 |
           static_cast<uint32_t>(thirdOneMinus) << 10 | static_cast<uint32_t>(third) << 8 |
           static_cast<uint32_t>(secondModifier) << 2 | static_cast<uint32_t>(second);
}

namespace
{
using Edit = std::function<void(FixedFunctionStateGLES&, GfxFogParams&)>;

// The edit receives the entry's own state and fog by reference, so what it leaves alone keeps its
// default value.
FFCatalogueEntry Entry(const char* name, const Edit& edit)
{
    FFCatalogueEntry entry;
    entry.name = name;
    edit(entry.state, entry.fog);
    return entry;
}

// Replaces the unit count and gives each unit one word for both colour and alpha. An edit that
// wants a different alpha word must therefore set it after this call. Other unit fields, such as
// texGen or dimension, are not touched. The list must fit the state's units array, as there is no
// check.
void Units(FixedFunctionStateGLES& state, std::initializer_list<uint32_t> combiners)
{
    state.textureUnitCount = 0;
    for (uint32_t combiner : combiners)
    {
        FixedFunctionStateGLES::TextureUnit& unit = state.units[state.textureUnitCount++];
        unit.colorCombiner = combiner;
        unit.alphaCombiner = combiner;
    }
}

// Lighting is turned on even for an empty list, which is how "lit_no_lights" gets a lit state
// without lights. Like Units, it starts counting again from 0 and does not check the array's size.
void Lights(FixedFunctionStateGLES& state, std::initializer_list<int> types)
{
    state.lighting = true;
    state.lightCount = 0;
    for (int type : types)
        state.lightTypes[state.lightCount++] = type;
}

// Meant for unit 0, where the vertex colour enters the chain; the next constant carries the result
// on through later units.
const uint32_t kTextureTimesVertex =
    MakeCombiner(kFFModulate, kFFSourceTexture, kFFModifierValue, kFFSourceVertexColor, kFFModifierValue);
const uint32_t kPreviousTimesTexture =
    MakeCombiner(kFFModulate, kFFSourcePrevious, kFFModifierValue, kFFSourceTexture, kFFModifierValue);

std::vector<FFCatalogueEntry> MakeCatalogue()
{
    using State = FixedFunctionStateGLES;
    using Fog = GfxFogParams;
    std::vector<FFCatalogueEntry> entries = {
        Entry("bare", [](State&, Fog&) {}),
        Entry("constant_color", [](State& s, Fog&) { s.SetFFHasVertexColor(false); }),
        Entry("texture", [](State& s, Fog&) { Units(s, {kTextureTimesVertex}); }),
        Entry("two_textures", [](State& s, Fog&) { Units(s, {kTextureTimesVertex, kPreviousTimesTexture}); }),
        Entry("split_alpha", [](State& s, Fog&) {
            // Units has just written the same word to both channels, so the alpha word is replaced
            // afterwards.
            Units(s, {kTextureTimesVertex});
            s.units[0].alphaCombiner =
                MakeCombiner(kFFReplace, kFFSourceConstant, kFFModifierAlpha, kFFSourcePrevious, kFFModifierValue);
        }),
        Entry("add", [](State& s, Fog&) {
            Units(s, {MakeCombiner(kFFAdd, kFFSourceTexture, kFFModifierValue, kFFSourcePrevious, kFFModifierValue)});
        }),
        Entry("add_signed_times_two", [](State& s, Fog&) {
            // The last argument is the scale: 2 in the top byte makes the word 0x02010302.
            Units(s, {MakeCombiner(kFFAddSigned, kFFSourceTexture, kFFModifierValue, kFFSourceConstant,
                                   kFFModifierValue, 2)});
        }),
        Entry("subtract_one_minus", [](State& s, Fog&) {
            // Both operands carry a modifier, one minus the colour and one minus the alpha, so
            // both modifier fields are non-zero: 0x0108040D.
            Units(s, {MakeCombiner(kFFSubtract, kFFSourcePrevious, kFFModifierOneMinus, kFFSourceTexture,
                                   kFFModifierOneMinusAlpha)});
        }),
        Entry("lerp", [](State& s, Fog&) {
            // The lerp sits in unit 1, so its previous operand is the result of unit 0. Its word
            // is 0x01018100, with bit 15 set.
            Units(s, {kTextureTimesVertex,
                      MakeCombiner3(kFFLerp, kFFSourceTexture, kFFModifierValue, kFFSourcePrevious, kFFModifierValue,
                                    kFFSourceTexture, 0)});
        }),
        Entry("multiply_add", [](State& s, Fog&) {
            Units(s, {MakeCombiner3(kFFMultiplyAdd, kFFSourceTexture, kFFModifierValue, kFFSourceVertexColor,
                                    kFFModifierValue, kFFSourceConstant, 1)});
        }),
        Entry("multiply_subtract_times_four", [](State& s, Fog&) {
            // Function 3 fills both bits of its field, and with scale 4 and the alpha modifier on
            // the first operand the word is 0x0405E100.
            Units(s, {MakeCombiner3(kFFMultiplySubtract, kFFSourceTexture, kFFModifierAlpha, kFFSourcePrevious,
                                    kFFModifierValue, kFFSourceTexture, 0, 4)});
        }),
        Entry("dot3", [](State& s, Fog&) {
            Units(s, {MakeCombiner(kFFDot3, kFFSourceTexture, kFFModifierValue, kFFSourcePrevious, kFFModifierValue)});
        }),
        Entry("dot3_rgba", [](State& s, Fog&) {
            // In OpenGL's definition this dot product also yields alpha, yet the unit gets a
            // different alpha word, so the key holds both at once.
            Units(s, {MakeCombiner(kFFDot3RGBA, kFFSourceTexture, kFFModifierValue, kFFSourceConstant,
                                   kFFModifierValue)});
            s.units[0].alphaCombiner =
                MakeCombiner(kFFModulate, kFFSourceTexture, kFFModifierValue, kFFSourcePrevious, kFFModifierValue);
        }),
        Entry("lit_no_lights", [](State& s, Fog&) { Lights(s, {}); }),
        Entry("lit_directional", [](State& s, Fog&) { Lights(s, {kLightDirectional}); }),
        Entry("lit_two_points", [](State& s, Fog&) { Lights(s, {kLightPoint, kLightPoint}); }),
        Entry("lit_spot", [](State& s, Fog&) { Lights(s, {kLightSpot}); }),
        Entry("lit_four_specular", [](State& s, Fog&) {
            // Directional appears at index 0 and again at 3, so equal types are not neighbours in
            // the list.
            Lights(s, {kLightDirectional, kLightPoint, kLightSpot, kLightDirectional});
            s.specular = true;
        }),
        Entry("lit_emission_material", [](State& s, Fog&) {
            // Lights and Units write separate fields, so their order does not matter here.
            Lights(s, {kLightDirectional});
            s.colorMaterial = kFFColorMaterialModeEmission;
            Units(s, {kTextureTimesVertex});
        }),
        Entry("lit_ambient_diffuse_material", [](State& s, Fog&) {
            Lights(s, {kLightPoint, kLightDirectional});
            s.colorMaterial = kFFColorMaterialModeAmbientDiffuse;
            s.specular = true;
        }),
        Entry("fog_linear", [](State& s, Fog& f) {
            f.mode = kFogLinear;
            Units(s, {kTextureTimesVertex});
        }),
        Entry("fog_exp", [](State&, Fog& f) { f.mode = kFogExp; }),
        Entry("fog_exp2_lit", [](State& s, Fog& f) {
            f.mode = kFogExp2;
            Lights(s, {kLightDirectional});
        }),
        Entry("alpha_greater", [](State& s, Fog&) {
            Units(s, {kTextureTimesVertex});
            s.alphaTest = kCompareGreater;
        }),
        Entry("alpha_never", [](State& s, Fog&) { s.alphaTest = kCompareNever; }),
        Entry("alpha_less_equal_fog", [](State& s, Fog& f) {
            // No unit is set, so the alpha being tested does not come from a texture.
            s.alphaTest = kCompareLessEqual;
            f.mode = kFogLinear;
        }),
        Entry("texture_matrix", [](State& s, Fog&) {
            Units(s, {kTextureTimesVertex});
            s.units[0].identityMatrix = false;
        }),
        Entry("projected", [](State& s, Fog&) {
            // Unit 0 keeps its plain coordinates while unit 1 has a matrix and a projective
            // lookup, so one program mixes the two.
            Units(s, {kTextureTimesVertex, kPreviousTimesTexture});
            s.units[1].identityMatrix = false;
            s.units[1].projected = true;
        }),
        Entry("texgen_object", [](State& s, Fog&) {
            Units(s, {kTextureTimesVertex});
            s.units[0].texGen = kTexGenObject;
        }),
        Entry("texgen_sphere", [](State& s, Fog&) {
            Units(s, {kTextureTimesVertex});
            s.units[0].texGen = kTexGenSphereMap;
        }),
        Entry("cube_reflect_lit", [](State& s, Fog&) {
            // Both lighting and reflection depend on the normal, so this program needs it for two
            // purposes.
            Lights(s, {kLightDirectional});
            Units(s, {kTextureTimesVertex});
            s.units[0].dimension = kTextureDimensionCube;
            s.units[0].texGen = kTexGenCubeReflect;
        }),
        Entry("cube_plain", [](State& s, Fog&) {
            Units(s, {kTextureTimesVertex});
            s.units[0].dimension = kTextureDimensionCube;
        }),
        Entry("points", [](State& s, Fog&) { s.SetFFPrimitiveType(kPrimitivePoints); }),
        Entry("eight_units", [](State& s, Fog&) {
            // The longest chain in the catalogue: one texture times vertex colour, then seven more
            // textures multiplied in.
            Units(s, {kTextureTimesVertex, kPreviousTimesTexture, kPreviousTimesTexture, kPreviousTimesTexture,
                      kPreviousTimesTexture, kPreviousTimesTexture, kPreviousTimesTexture, kPreviousTimesTexture});
        }),
    };
    return entries;
}
} // namespace

const std::vector<FFCatalogueEntry>& GetFFKeyCatalogue()
{
    // Built on the first call; C++ makes other threads wait until it is done. The list is const
    // and lives until exit, so references and pointers into it stay valid.
    static const std::vector<FFCatalogueEntry> catalogue = MakeCatalogue();
    return catalogue;
}

const FFCatalogueEntry* FindFFCatalogueEntry(const std::string& name)
{
    // The match is exact and case-sensitive, and the first hit wins, so a new entry needs a name
    // of its own.
    for (const FFCatalogueEntry& entry : GetFFKeyCatalogue())
    {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

FFProgramKeyGLES BuildCatalogueKey(const FFCatalogueEntry& entry)
{
    FFProgramKeyGLES key;
    BuildFFProgramKey(entry.state, entry.fog, key);
    return key;
}

std::unique_ptr<FFProgramGLES> BuildFFProgram(const FFProgramKeyGLES& key, int glslVersion, std::string* failure)
{
    std::string vertexText;
    std::string fragmentText;
    GenerateFFVertexShader(vertexText, key, glslVersion);
    GenerateFFFragmentShader(fragmentText, key, glslVersion);
    const GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    const GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
    // The vertex result is kept and tested last, so the fragment shader is compiled even when the
    // vertex shader failed.
    const bool vertexCompiled = CompileShader(vertex, GL_VERTEX_SHADER, vertexText);
    const bool compiled = CompileShader(fragment, GL_FRAGMENT_SHADER, fragmentText) && vertexCompiled;
    std::unique_ptr<FFProgramGLES> program;
    if (compiled)
        program = std::make_unique<FFProgramGLES>(vertex, fragment);
    // A linked program keeps what it needs of its shaders.
    glDeleteShader(vertex);
    // Both shaders are deleted on the failing paths too, so nothing is left behind when no program
    // was made.
    glDeleteShader(fragment);
    // A program object can exist and still have failed to link; dropping it makes null the one
    // sign of failure.
    if (program != nullptr && !program->IsValid())
        program.reset();
    // If compilation succeeded, the missing program must be due to linking. On success failure is
    // left as it was.
    if (program == nullptr && failure != nullptr)
        *failure = compiled ? "link" : "compile";
    return program;
}
