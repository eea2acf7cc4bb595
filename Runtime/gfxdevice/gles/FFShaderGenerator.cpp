/*
 * Writes the GLSL text of the vertex and fragment shader for a fixed-function key. The vertex
 * shader transforms the position, makes the texture coordinates, and computes lighting and fog per
 * vertex; the fragment shader runs the texture combiners unit by unit, then blends the fog and
 * tests alpha. The two are generated by separate calls but have to link, so both must get the same
 * key and GLSL version, and the varyings of both come from TexCoordVarying and the same fog test.
 * Helpers append to one string, and the order of their calls is the order of the GLSL statements.
 */
#include "Runtime/gfxdevice/gles/FFShaderGenerator.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/gfxdevice/gles/FFProgramKeyGLES.h"

#include <string>

namespace
{
// The words every text is written with, by the GLSL version.
struct Words
{
    // Selects in and out over attribute and varying, the texture function name and the declared
    // fragment output.
    bool es3;
    /// Uniform blocks for the matrices.
    bool blocks;
    const char* in;
    const char* vertexOut;
    const char* fragmentIn;
    /// "uniform " before a matrix, or a space inside a block.
    const char* uniform;
};

Words WordsFor(int glslVersion)
{
    Words words;
    words.es3 = glslVersion > 299;
    // Taken from the device and not from the version. Uniform blocks exist from GLSL ES 3.00 on,
    // so the capability may be set only where such a version is asked for.
    words.blocks = GetGraphicsCaps().gles.useUniformBuffers;
    words.in = words.es3 ? "in " : "attribute ";
    words.vertexOut = words.es3 ? "out " : "varying ";
    words.fragmentIn = words.es3 ? "in " : "varying ";
    words.uniform = words.blocks ? " " : "uniform ";
    return words;
}

std::string Num(int value)
{
    return std::to_string(value);
}

const char* MVP()
{
    return GetInstanceMatrixName(kInstanceMatrixMVP);
}

const char* MV()
{
    return GetInstanceMatrixName(kInstanceMatrixMV);
}

std::string TextureMatrix(int unit)
{
    // Relies on the texture matrices having consecutive numbers from kInstanceMatrixTexture0, one
    // per unit.
    return GetInstanceMatrixName(kInstanceMatrixTexture0 + unit);
}

std::string LightVector(int first, int light)
{
    // first is the number of light 0's vector; those of the following lights have to come right
    // after it.
    return GetVectorName(first + light);
}

/// The eye position is needed: positional lights, or a unit reflecting in a cube.
bool NeedsEyePosition(const FFProgramKeyGLES& key)
{
    // This has to be true wherever the text written later names eyePosition, which the vertex
    // shader declares only then. Point and spot lights take it as an argument; directional ones do
    // not.
    if (key.HasFlag(kFFLighting) && key.lightCount > 0 && !key.HasFlag(kFFAllLightsDirectional))
        return true;
    for (int unit = 0; unit < key.unitCount; ++unit)
    {
        if (key.texGen[unit] == kTexGenCubeReflect)
            return true;
    }
    return false;
}

/// The type and name (without the unit number) of a unit's coordinate varying.
std::string TexCoordVarying(const FFProgramKeyGLES& key, int unit)
{
    // The cube test comes first here and in WriteTexCoords, so a cube unit keeps its vec3 whatever
    // its generation mode. The vertex and fragment shaders both take the declaration from here,
    // because a varying whose types differ between them does not link.
    if (key.IsCubeUnit(unit))
        return "highp vec3 v_texCoord";
    // All four components are passed on, since the division by w is left to the fragment shader.
    if (key.texGen[unit] == kTexGenObject)
        return "highp vec4 v_texGenObjCoord";
    return "mediump vec2 v_texCoord";
}

// Asked before the matrix block is opened, because GLSL does not allow a uniform block without
// members.
bool AnyTextureMatrix(const FFProgramKeyGLES& key)
{
    for (int unit = 0; unit < key.unitCount; ++unit)
    {
        if (key.UsesTextureMatrix(unit))
            return true;
    }
    return false;
}

void WriteLightingDeclarations(std::string& out, const FFProgramKeyGLES& key)
{
    // The name vertexColor in this text is the parameter of computeLighting, not the local of
    // main, which is why the lighting functions hand it down.
    const char* diffuse = key.HasFlag(kFFColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.diffuse";
    out += "struct LightModelParameters {\n"
           "    vec4 ambient;\n"
           "};\n"
           "struct MaterialParameters {\n"
           "    vec4 emission;\n"
           "    vec4 ambient;\n"
           "    vec4 diffuse;\n"
           "    vec4 specular;\n"
           "    float shininess;\n"
           "};\n"
           "uniform LightModelParameters _glesLightModel;\n"
           "uniform MaterialParameters _glesFrontMaterial;\n";
    // Without lights WriteLighting uses just the emission, ambient and diffuse terms declared
    // above, and calls none of the functions below.
    if (key.lightCount == 0)
        return;
    out += "struct LightSourceParameters {\n"
           "    vec4 diffuse;\n"
           "    vec4 position;\n"
           "    vec3 spotDirection;\n"
           "    vec4 atten;\n"
           "};\n";
    out += std::string("uniform vec4 ") + GetVectorName(kBuiltinLightModelAmbient) + ";\n";
    // All four lights are declared, whatever the count.
    for (int light = 0; light < 4; ++light)
    {
        for (int first : {kBuiltinLightColor0, kBuiltinLightPosition0, kBuiltinSpotDirection0, kBuiltinLightAtten0})
            out += "uniform vec4 " + LightVector(first, light) + ";\n";
    }
    out += "uniform mat3 _glesNormalMatrix;\n";
    // Works on homogeneous points. From (1, 2, 3, 1) to (4, 6, 3, 1) it gives (3, 4, 0); a target
    // with w 0 gives its own xyz times from.w, a plain direction. The result is not normalised.
    out += "\nvec3 direction(vec4 from, vec4 to)\n"
           "{\n"
           "    return (to.xyz * from.w - from.xyz * to.w);\n"
           "}\n";
    // GLSL needs a function declared before it is called, so this shared part is written ahead of
    // the three functions for the light kinds.
    out += "\nvec3 computeLighting(LightSourceParameters light, vec3 dirToLight, vec3 eyeNormal, vec4 vertexColor)\n"
           "{\n"
           "    float NdotL = max(dot(eyeNormal, dirToLight), 0.0);\n";
    out += std::string("    vec3 color = NdotL * ") + diffuse + ".rgb * light.diffuse.rgb;\n";
    if (key.HasFlag(kFFSpecular))
    {
        // The half vector uses the fixed direction (0, 0, 1) towards the viewer instead of one per
        // vertex. A surface turned away from the light gets no highlight.
        out += "    if (NdotL > 0.0)\n"
               "    {\n"
               "        vec3 h = normalize(dirToLight + vec3(0.0, 0.0, 1.0));\n"
               "\t\tfloat HdotN = max(dot(eyeNormal, h), 0.0);\n"
               "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * "
               "light.diffuse.rgb;\n"
               "    }\n";
    }
    out += "    return color;\n"
           "}\n";
    // A directional light keeps its direction in position.xyz, and it is used as it comes: the
    // uniform has to hold a unit vector pointing towards the light.
    out += "\nvec3 computeDirLight(LightSourceParameters light, vec3 eyeNormal, vec4 vertexColor)\n"
           "{\n"
           "    vec3 dirToLight = light.position.xyz;\n"
           "    return clamp(computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
           "}\n";
    // For a distance vector of (3, 4, 0) distSqr is 25; with atten.z at 0.04 att is 1 / (1 + 1) =
    // 0.5, and the vector becomes (0.6, 0.8, 0). The attenuation is computed before the scaling,
    // while the text still has the true distance at hand.
    const char* positionalStart = "    vec3 dirToLight = direction(eyePosition, light.position);\n"
                                  "    float distSqr = dot(dirToLight, dirToLight);\n"
                                  "    float att = 1.0 / (1.0 + light.atten.z * distSqr);\n"
                                  "    dirToLight *= inversesqrt(distSqr);\n";
    out += "\nvec3 computePointLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n"
           "{\n";
    out += positionalStart;
    out += "    return clamp(att * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
           "}\n";
    out += "\nvec3 computeSpotLight(LightSourceParameters light, vec4 eyePosition, vec3 eyeNormal, vec4 vertexColor)\n"
           "{\n";
    out += positionalStart;
    // rho is compared with the direction to the light, so spotDirection has to point back along
    // the beam. With atten.x at 0.5 and atten.y at 4, a rho of 0.5 gives 0, 0.625 gives 0.5, and
    // 0.75 or more gives full light.
    out += "    float rho = max(dot(dirToLight, light.spotDirection), 0.0);\n"
           "    float spotAtt = (rho - light.atten.x) * light.atten.y;\n"
           "    spotAtt = clamp(spotAtt, 0.0, 1.0);\n"
           "    return clamp(att * spotAtt * computeLighting(light, dirToLight, eyeNormal, vertexColor), 0.0, 1.0);\n"
           "}\n";
}

void WriteTexCoords(std::string& out, const FFProgramKeyGLES& key)
{
    for (int unit = 0; unit < key.unitCount; ++unit)
    {
        const std::string j = Num(unit);
        const std::string attribute = "_glesMultiTexCoord" + j;
        if (key.IsCubeUnit(unit))
        {
            // Without a texture matrix (none is declared then) the coordinates
            // are the attribute's own.
            if (key.UsesTextureMatrix(unit))
                out += "    v_texCoord" + j + " = vec3(" + TextureMatrix(unit) + " * " + attribute + ");\n";
            else
                out += "    v_texCoord" + j + " = " + attribute + ".xyz;\n";
            // v_texCoord first holds the normal made by the lines above and is then overwritten
            // with the reflection. The braces in the text keep n local, so several reflecting
            // units can each declare one.
            if (key.texGen[unit] == kTexGenCubeReflect)
                out += "{\n"
                       "    vec3 n = v_texCoord" + j + ".xyz;\n"
                       "    v_texCoord" + j + " = reflect(eyePosition.xyz * eyePosition.w, n);\n"
                       "}\n";
        }
        else if (key.texGen[unit] == kTexGenObject)
            out += "    v_texGenObjCoord" + j + " = (" + TextureMatrix(unit) + " * " + attribute + ").xyzw;\n";
        else if (key.UsesTextureMatrix(unit))
        {
            // The product goes through a temporary because the projected form needs its w as well
            // as its xy. A projected result of (2, 4, 0, 2) becomes (1, 2), divided here once per
            // vertex.
            out += "    vec4 tmpTexCoord" + j + " = (" + TextureMatrix(unit) + " * " + attribute + ").xyzw;\n";
            out += "    v_texCoord" + j + " = tmpTexCoord" + j +
                   (key.IsProjected(unit) ? ".xy / tmpTexCoord" + j + ".w;\n" : std::string(".xy;\n"));
        }
        else
            out += "    v_texCoord" + j + " = " + attribute + ".xy;\n";
    }
}

// Reads gl_Position.z, so it has to be called after the position is written. Nothing is written
// for a mode it does not know, and main declares the fog varyings only for modes above 0.
void WriteFog(std::string& out, int fogMode)
{
    // The fragment shader computes color * _glesFogVar + _glesFogColorPreMul. The alpha of
    // _glesFogVar is set to 1 before this line, so the fog colour's alpha is multiplied by 0 and
    // the fragment's own alpha stays as it was.
    const char* premultiplied = "    _glesFogColorPreMul = _glesFogColor * (vec4(1.0)-_glesFogVar);\n";
    const char* exponential = "    _glesFogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _glesFogVar.a = 1.0;\n";
    switch (fogMode)
    {
    case kFogExp2:
        // With the parameter at 0.5 and z at 4 the product is 2, squared 4, and exp2(-4) leaves
        // 1/16 of the fragment's colour. The plain exponential mode skips the square and leaves
        // 1/4. Each mode reads its own component of _glesFogParams.
        out += "    float _patchFog = _glesFogParams.x * gl_Position.z;\n"
               "    _patchFog = _patchFog * _patchFog;\n";
        out += exponential;
        out += premultiplied;
        break;
    case kFogExp:
        out += "    float _patchFog = _glesFogParams.y * gl_Position.z;\n";
        out += exponential;
        out += premultiplied;
        break;
    case kFogLinear:
        out += "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); "
               "_glesFogVar.a = 1.0;\n";
        out += premultiplied;
        break;
    default: break;
    }
}

// Expects vertexColor, and eyePosition when a light is not directional, to be declared in main
// already.
void WriteLighting(std::string& out, const FFProgramKeyGLES& key)
{
    if (!key.HasFlag(kFFLighting))
    {
        out += "    v_color = vertexColor;\n";
        return;
    }
    const char* emission = key.HasFlag(kFFColorMaterialEmission) ? "vertexColor" : "_glesFrontMaterial.emission";
    const char* ambient = key.HasFlag(kFFColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.ambient";
    const char* diffuse = key.HasFlag(kFFColorMaterialAmbientDiffuse) ? "vertexColor" : "_glesFrontMaterial.diffuse";
    // The sum starts from the light that needs no source, so a vertex with no lights still gets
    // its emission and ambient colour.
    out += std::string("    vec3 color        = ") + emission + ".rgb + " + ambient + ".rgb * _glesLightModel.ambient.rgb;\n";
    if (key.lightCount > 0)
    {
        out += "    vec3 eyeNormal    = normalize(_glesNormalMatrix * _glesNormal);\n";
        // The declarations hold uniforms for four lights, so a higher count in the key adds no
        // further ones.
        for (int light = 0; light < key.lightCount && light < 4; ++light)
        {
            const std::string j = Num(light);
            out += "    LightSourceParameters light" + j + ";\n";
            out += "    light" + j + ".diffuse = " + LightVector(kBuiltinLightColor0, light) + ";\n";
            out += "    light" + j + ".position = " + LightVector(kBuiltinLightPosition0, light) + ";\n";
            out += "    light" + j + ".spotDirection = " + LightVector(kBuiltinSpotDirection0, light) + ".xyz;\n";
            out += "    light" + j + ".atten = " + LightVector(kBuiltinLightAtten0, light) + ";\n";
            switch (key.GetLightType(light))
            {
            case kLightDirectional: out += "    color += computeDirLight(light" + j + ", eyeNormal, vertexColor);\n"; break;
            case kLightSpot:
                out += "    color += computeSpotLight(light" + j + ", eyePosition, eyeNormal, vertexColor);\n";
                break;
            // A type that is neither directional nor spot is lit as a point light.
            default: out += "    color += computePointLight(light" + j + ", eyePosition, eyeNormal, vertexColor);\n"; break;
            }
        }
    }
    // Lights do not touch alpha: it comes from the same source as the diffuse colour.
    out += std::string("    float alpha = ") + diffuse + ".a;\n";
    out += "    v_color = vec4(color, alpha);\n";
}

// Combiner words: bits 0-1 second source, 2-7 its modifier; 8-15 the
// operation, or with bit 15 set the third source (8-9), its modifier (10-11)
// and the three-operand function (13-14); 16-17 first source, 18-23 its
// modifier; 24-31 the scale.
enum
{
    // The values are compared with the operation byte as it is stored. A word with three operands
    // has no such byte and is given the lerp, multiply-add or multiply-subtract value from its
    // function bits instead.
    kCombinerReplace = 0,
    kCombinerModulate = 1,
    kCombinerAdd = 2,
    kCombinerAddSigned = 3,
    kCombinerSubtract = 4,
    kCombinerLerp = 5,
    kCombinerDot3 = 6,
    kCombinerDot3RGBA = 7,
    kCombinerMultiplyAdd = 8,
    kCombinerMultiplySubtract = 9,
};

struct Operand
{
    int source;
    // 0 takes the source as it is, 1 its alpha, 2 one minus it, 3 one minus its alpha.
    int modifier;
};

/// The source with its modifier, its channels selected for the statement's channels.
std::string OperandText(const Operand& operand, int unit, int channels)
{
    std::string text = "(";
    if (operand.modifier == 2 || operand.modifier == 3)
        text += "vec4(1.0) - ";
    switch (operand.source)
    {
    // prev is declared by the fragment shader for each unit: the vertex colour in unit 0, the
    // result of the unit before in later ones.
    case 0: text += "prev"; break;
    case 1: text += "texture"; break;
    case 2: text += "_glesTextureEnvColor" + Num(unit); break;
    case 3: text += "v_color"; break;
    default:
        PrintConsole("Error: Unsupported combiner source %d\n", operand.source);
        text += "vec4(1.0)";
        break;
    }
    text += ")";
    if (operand.modifier <= 3)
    {
        // channels picks the width, so that both sides of a statement have the same type. Source 1
        // with modifier 3 in an RGB statement gives (vec4(1.0) - texture).aaa.
        const bool alpha = operand.modifier == 1 || operand.modifier == 3;
        static const char* const kValue[3] = {".rgba", ".rgb", ".a"};
        static const char* const kAlpha[3] = {".aaaa", ".aaa", ".a"};
        text += alpha ? kAlpha[channels] : kValue[channels];
    }
    return text;
}
} // namespace

// Decodes one combiner word and appends one assignment to color. The word 0x01010100 has source 1
// first, source 0 second, operation 1 and scale 1; for all channels it gives color =
// (texture).rgba * (prev).rgba.
void WriteCombinerStatement(std::string& out, int unit, uint32_t combiner, int channels)
{
    const bool threeOperands = (combiner & 0x8000u) != 0;
    int operation = static_cast<int>((combiner >> 8) & 0xFF);
    if (!threeOperands && (operation == kCombinerDot3 || operation == kCombinerDot3RGBA))
    {
        // A dot product writes all four channels or, as an alpha statement, nothing.
        if (channels == kFFCombinerAlpha)
            return;
        // The colour statement is widened to fill alpha too, which is why the alpha statement of a
        // dot product can be left out.
        channels = kFFCombinerAll;
    }
    if (threeOperands)
    {
        // Bits 8 to 14 hold the third operand and the function here, so the operation read above
        // means nothing and is replaced.
        switch ((combiner >> 13) & 3)
        {
        case 0: operation = kCombinerLerp; break;
        case 1: operation = kCombinerMultiplyAdd; break;
        case 3: operation = kCombinerMultiplySubtract; break;
        default:
            ErrorString("Combiner function not supported by OpenGLES, defaulting to LERP!");
            operation = kCombinerLerp;
            break;
        }
    }

    static const char* const kTypes[3] = {"vec4", "vec3", "float"};
    static const char* const kTargets[3] = {"", ".rgb", ".a"};
    const std::string type = kTypes[channels];
    const Operand first = {static_cast<int>((combiner >> 16) & 3), static_cast<int>((combiner >> 18) & 0x3F)};
    const Operand second = {static_cast<int>(combiner & 3), static_cast<int>((combiner >> 2) & 0x3F)};
    // The two stored bits are mapped to the modifiers that read alpha: 0 becomes 1, alpha, and 1
    // becomes 3, one minus alpha.
    const Operand third = {static_cast<int>((combiner >> 8) & 3), static_cast<int>((combiner >> 10) & 3) * 2 + 1};
    const std::string s1 = OperandText(first, unit, channels);
    const std::string s2 = OperandText(second, unit, channels);

    out += std::string("        color") + kTargets[channels] + " = ";
    switch (operation)
    {
    case kCombinerReplace: out += s1; break;
    case kCombinerModulate: out += s1 + " * " + s2; break;
    // Sums and differences are put in parentheses because the scale may be appended as a factor; a
    // bare product needs none.
    case kCombinerAdd: out += "(" + s1 + " + " + s2 + ")"; break;
    // The constant takes the statement's type. Inputs of 0.7 and 0.6 give 0.8.
    case kCombinerAddSigned: out += "(" + s1 + " + " + s2 + " - " + type + "(0.5)" + ")"; break;
    case kCombinerSubtract: out += "(" + s1 + " - " + s2 + ")"; break;
    // mix takes the second source at weight 0 and the first at weight 1, hence the swapped order.
    // With first 0.8, second 0.4 and a weight of 0.25 the result is 0.5. The weight is a single
    // float, whatever the statement's width.
    case kCombinerLerp: out += "mix(" + s2 + ", " + s1 + ", " + OperandText(third, unit, kFFCombinerAlpha) + ")"; break;
    case kCombinerDot3:
    {
        // Both operands hold vectors packed into 0 to 1, so 0.5 is subtracted and the product is
        // scaled by 4. (1, 0.5, 0.5) with itself gives 4 * 0.25 = 1. Alpha comes from the first
        // operand.
        const std::string a = OperandText(first, unit, kFFCombinerRGB);
        const std::string b = OperandText(second, unit, kFFCombinerRGB);
        if (channels == kFFCombinerRGB)
            out += type + "(4.0* dot(" + a + " - vec3(0.5), " + b + " - vec3(0.5)))";
        else
            out += type + "(vec3(4.0 * dot(" + a + " - vec3(0.5), " + b + " - vec3(0.5))), " +
                   OperandText(first, unit, kFFCombinerAlpha) + ")";
        break;
    }
    case kCombinerDot3RGBA:
        // Unlike the case above, the dot product goes into alpha as well.
        out += type + "(4.0 * dot(" + OperandText(first, unit, kFFCombinerRGB) + " - vec3(0.5), " +
               OperandText(second, unit, kFFCombinerRGB) + " - vec3(0.5)))";
        break;
    case kCombinerMultiplyAdd: out += "(" + s1 + " * " + OperandText(third, unit, channels) + " + " + s2 + ")"; break;
    case kCombinerMultiplySubtract:
        out += "(" + s1 + " * " + OperandText(third, unit, channels) + " - " + s2 + ")";
        break;
    default:
        ErrorString(FormatString("Error: Unsupported combiner operation %d\n", operation));
        out += type + "(1.0)";
        break;
    }
    const int scale = static_cast<int>(combiner >> 24);
    // A scale of 1 would change nothing and is left out; 2 appends a factor of float(2.0). A scale
    // byte of 0 is written like the others and makes the result zero.
    if (scale != 1)
        out += " * float(" + Num(scale) + ".0)";
    out += ";\n";
}

// Replaces what out held. Declarations come first, then the lighting functions, then main, since
// GLSL needs names declared before their use.
void GenerateFFVertexShader(std::string& out, const FFProgramKeyGLES& key, int glslVersion)
{
    const Words w = WordsFor(glslVersion);
    const bool eye = NeedsEyePosition(key);
    out.clear();
    // The version directive has to be the first thing in the text. Without one the shader is taken
    // as GLSL ES 1.00, which suits the attribute and varying words used then.
    if (w.es3)
        out += "#version " + Num(glslVersion) + " es\n";

    if (w.blocks)
        out += "uniform _ffTransform {\n";
    out += std::string("    ") + w.uniform + "highp mat4 " + MVP() + ";\n";
    if (eye)
        out += std::string("    ") + w.uniform + "highp mat4 " + MV() + ";\n";
    if (w.blocks)
        out += "};\n";

    out += std::string(w.in) + "highp vec4 _glesVertex;\n";
    out += std::string(w.in) + "mediump vec3 _glesNormal;\n";
    // A mesh without a colour channel takes one colour for the whole draw from a uniform.
    if (key.HasFlag(kFFNoVertexColor))
        out += "uniform lowp vec4 _glesFFColor;\n";
    else
        out += std::string(w.in) + "lowp vec4 _glesColor;\n";
    out += std::string(w.vertexOut) + "lowp vec4 v_color;\n";

    if (key.fogMode > 0)
    {
        out += "uniform highp vec4 _glesFogParams;\n"
               "uniform lowp vec4 _glesFogColor;\n";
        out += std::string(w.vertexOut) + "lowp vec4 _glesFogColorPreMul;\n";
        out += std::string(w.vertexOut) + "lowp vec4 _glesFogVar;\n";
    }

    for (int unit = 0; unit < key.unitCount; ++unit)
    {
        const std::string j = Num(unit);
        // The attribute gets the higher precision where it is multiplied by a matrix.
        out += std::string(w.in) + (key.UsesTextureMatrix(unit) ? "highp" : "mediump") + " vec4 _glesMultiTexCoord" + j +
               ";\n";
        out += w.vertexOut + TexCoordVarying(key, unit) + j + ";\n";
    }
    if (AnyTextureMatrix(key))
    {
        if (w.blocks)
            out += "uniform _ffUVTransform {\n";
        for (int unit = 0; unit < key.unitCount; ++unit)
        {
            // The same test guards the uses in WriteTexCoords, except for object coordinates,
            // which rely on the key setting this bit whenever coordinates are generated.
            if (key.UsesTextureMatrix(unit))
                out += std::string(w.uniform) + "highp mat4 " + TextureMatrix(unit) + ";\n";
        }
        if (w.blocks)
            out += "};\n";
    }

    if (key.HasFlag(kFFLighting))
        WriteLightingDeclarations(out, key);

    out += "\nvoid main()\n"
           "{\n";
    out += std::string("    gl_Position = ") + MVP() + " * _glesVertex;\n";
    // GL leaves the size of a point undefined when the shader does not write it.
    if (key.HasFlag(kFFPoints))
        out += "    gl_PointSize = 1.0;\n";
    // The rest of main reads the local vertexColor, so it need not know whether the colour is an
    // attribute or a uniform.
    out += key.HasFlag(kFFNoVertexColor) ? "    vec4 vertexColor = _glesFFColor;\n" : "    vec4 vertexColor = _glesColor;\n";
    if (eye)
        out += std::string("    highp vec4 eyePosition  = ") + MV() + " * _glesVertex;\n";
    // The position and eyePosition are already written, and these three read them: reflection
    // needs the eye position, fog the clip-space z, and lighting the eye position again.
    WriteTexCoords(out, key);
    WriteFog(out, key.fogMode);
    WriteLighting(out, key);
    out += "}\n";
}

// Must be given the key and version used for the vertex shader. No default float precision is
// declared, so each float variable in this text states its own.
void GenerateFFFragmentShader(std::string& out, const FFProgramKeyGLES& key, int glslVersion)
{
    const Words w = WordsFor(glslVersion);
    out.clear();
    if (w.es3)
        out += "#version " + Num(glslVersion) + " es\n";
    out += std::string(w.fragmentIn) + "lowp vec4 v_color;\n";
    if (key.alphaTest != 0)
        out += "uniform lowp float _glesAlphaTestReference;\n";
    if (key.fogMode > 0)
    {
        out += std::string(w.fragmentIn) + "lowp vec4 _glesFogColorPreMul;\n";
        out += std::string(w.fragmentIn) + "lowp vec4 _glesFogVar;\n";
    }
    for (int unit = 0; unit < key.unitCount; ++unit)
    {
        const std::string i = Num(unit);
        // Declared for each unit even if its combiners do not read the texture, to match what the
        // vertex shader writes.
        out += w.fragmentIn + TexCoordVarying(key, unit) + i + ";\n";
        out += std::string(key.IsCubeUnit(unit) ? "uniform samplerCube u_sampler" : "uniform sampler2D u_sampler") + i +
               ";\n";
        out += "uniform lowp vec4 _glesTextureEnvColor" + i + ";\n";
    }
    // GLSL ES 3.00 has no gl_FragColor, so the output is declared by name.
    if (w.es3)
        out += "out lowp vec4 _glesFragColor;\n";

    out += "\nvoid main()\n"
           "{\n"
           "    lowp vec4 color = v_color;\n";
    for (int unit = 0; unit < key.unitCount; ++unit)
    {
        const std::string i = Num(unit);
        // Object coordinates are divided by w here, per fragment, and stored in a local with the
        // name other units have as a varying. The sampling line below can then use v_texCoord for
        // either.
        if (!key.IsCubeUnit(unit) && key.texGen[unit] == kTexGenObject)
            out += "\thighp vec2 v_texCoord" + i + " = v_texGenObjCoord" + i + ".xy / v_texGenObjCoord" + i + ".w;\n";
    }
    for (int unit = 0; unit < key.unitCount; ++unit)
    {
        const std::string j = Num(unit);
        // Each unit gets its own braces, since they all declare texture and prev. In GLSL ES 3.00
        // the variable texture also hides the function of that name once declared; after the
        // closing brace the next unit can call it again.
        out += "    {\n        /* Combiner " + j + " */\n";
        out += "        lowp vec4 texture = ";
        out += w.es3 ? "texture" : (key.IsCubeUnit(unit) ? "textureCube" : "texture2D");
        out += "(u_sampler" + j + ", v_texCoord" + j + ");\n";
        // A copy, so the alpha statement still reads the earlier unit's result after the colour
        // statement has changed color.
        out += std::string("        lowp vec4 prev = ") + (unit == 0 ? "v_color" : "color") + ";\n";
        // Equal words mean one operation for all four channels, written as a single statement.
        // Otherwise colour and alpha are assigned one after the other.
        if (key.colorCombiners[unit] != key.alphaCombiners[unit])
        {
            WriteCombinerStatement(out, unit, key.colorCombiners[unit], kFFCombinerRGB);
            WriteCombinerStatement(out, unit, key.alphaCombiners[unit], kFFCombinerAlpha);
        }
        else
            WriteCombinerStatement(out, unit, key.colorCombiners[unit], kFFCombinerAll);
        out += "    }\n";
    }
    out += std::string("    ") + (w.es3 ? "_glesFragColor" : "gl_FragColor") +
           (key.fogMode > 0 ? " = color * _glesFogVar + _glesFogColorPreMul;\n" : " = color;\n");

    // Here no comparison is needed and the reference value is not read. The output is already
    // written at this point, but discard drops the fragment with it.
    if (key.alphaTest == kCompareNever)
        out += "        discard;\n";
    else if (key.alphaTest != 0)
    {
        // The operator that fails the test, so failing fragments are discarded.
        const char* failing = "";
        switch (key.alphaTest)
        {
        case kCompareLess: failing = ">="; break;
        case kCompareEqual: failing = "!="; break;
        case kCompareLessEqual: failing = ">"; break;
        case kCompareGreater: failing = "<="; break;
        case kCompareNotEqual: failing = "=="; break;
        case kCompareGreaterEqual: failing = "<"; break;
        default: break;
        }
        // For greater-or-equal with a reference of 0.5 the text tests color.a < 0.5, so an alpha
        // of 0.3 is discarded and 0.5 is kept. Fog leaves alpha alone, so testing color after the
        // blend gives the same answer.
        out += std::string("    if (color.a ") + failing + "_glesAlphaTestReference)\n";
        out += "        discard;\n";
    }
    out += "}\n";
}
