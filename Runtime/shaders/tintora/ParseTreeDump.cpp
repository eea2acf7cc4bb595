/*
 * Prints a parse tree and its messages as indented text, one item to a line. Small helpers turn
 * values, vectors, tags and bindings into strings, and the Dump class walks the tree from shader
 * to subshader, pass and sub-program, passing the depth down and appending whole lines to one
 * buffer. Render states are compared with a fresh root state, so a pass lists only what differs
 * from the defaults. The messages follow the tree, and they are printed even when there is no
 * tree.
 */
#include "Runtime/shaders/tintora/ParseTreeDump.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/tags/ShaderTagRegistry.h"
#include "Runtime/shaders/tintora/ParserShader.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Tintora
{
namespace
{
// Longer program texts show their start and their size.
constexpr size_t kFullTextLength = 60;
constexpr size_t kTextStartLength = 40;

// Prints at most six significant digits without trailing zeros: 1.0 becomes "1" and 0.5 stays
// "0.5". Values that differ only beyond that look the same.
std::string Number(float value)
{
    return FormatString("%g", value);
}

// Padded to eight digits, so 255 prints as 0x000000ff and columns of combiners line up.
std::string Hex(UInt32 value)
{
    return FormatString("0x%08x", value);
}

// Escapes line breaks, tabs, quotes and backslashes, so that a program text of many lines stays on
// one line of the dump and its end can be told from a quote inside it. Other bytes pass through
// unchanged.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        switch (c)
        {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default: out += c; break;
        }
    }
    return out + "\"";
}

// The brackets tell a property reference from a constant: [_Cutoff] against 0.5.
std::string Property(ShaderPropertyID id)
{
    return std::string("[") + GetPropertyName(id) + "]";
}

std::string Value(const StateValue& value)
{
    return value.IsConstant() ? Number(value.value) : Property(value.propertyID);
}

std::string Vector(const VectorValue& value)
{
    // One property may stand for the whole vector. Otherwise each component is a constant or a
    // property of its own, as in (1, [_Glow], 0, 1).
    if (value.vectorPropertyID != kNoProperty)
        return Property(value.vectorPropertyID);
    return "(" + Value(value.x) + ", " + Value(value.y) + ", " + Value(value.z) + ", " + Value(value.w) + ")";
}

// The form for plain numbers, such as property defaults, where no component can refer to a
// property.
std::string Vector(const float value[4])
{
    return "(" + Number(value[0]) + ", " + Number(value[1]) + ", " + Number(value[2]) + ", " + Number(value[3]) + ")";
}

// Turns the tag IDs into names and then sorts by name in any letter case, so the order of the
// output follows the spelling and not the ID numbers.
std::string Tags(const ParserTags& tags)
{
    std::vector<std::pair<std::string, std::string>> named;
    for (const auto& [name, value] : tags)
        named.emplace_back(GetShaderTagName(name), GetShaderTagName(value));
    std::sort(named.begin(), named.end(),
              [](const auto& a, const auto& b) { return StrICmp(std::string_view(a.first), b.first) < 0; });
    std::string out;
    // The separator goes in front of each pair but the first, which leaves no space at the end.
    for (const auto& [name, value] : named)
        out += (out.empty() ? "" : " ") + name + "=" + value;
    return out;
}

// Lists source:channel pairs and then both masks. Vertex on VERTEX and texcoord0 on TEXCOORD1 give
// "1:0 5:4 sources 0x22 targets 0x11". The masks also show a channel that was only marked by
// source 0, which has no pair in the map.
std::string Channels(const ChannelBindings& channels)
{
    std::string out;
    for (int source = 0; source < kSourceCount; ++source)
    {
        if (channels.sourceMap[source] != -1)
            out += FormatString("%d:%d ", source, channels.sourceMap[source]);
    }
    return out + FormatString("sources 0x%x targets 0x%x", channels.sourceMask, channels.targetMask);
}

// Any of the four may be a property reference, so they go through Value and not through a table of
// operation names.
std::string Stencil(const ParserStencilOps& ops)
{
    return "pass " + Value(ops.pass) + " fail " + Value(ops.fail) + " zfail " + Value(ops.zFail) + " comp " +
           Value(ops.comp);
}

// Collects the text of one dump. The methods follow the nesting of the tree, and each takes the
// depth at which its first line goes, with its details one level deeper.
class Dump
{
public:
    void Line(int depth, const std::string& text)
    {
        // Two spaces for each level. The depth must not be negative, since the cast would turn it
        // into a huge count.
        m_Text.append(static_cast<size_t>(depth) * 2, ' ');
        m_Text += text;
        m_Text += '\n';
    }
    // Moves the text out, so this is the last call on a Dump.
    std::string Take() { return std::move(m_Text); }

    // A state field, when it differs from the root's.
    template <class T, class Format>
    void Field(int depth, const char* name, const T& value, const T& root, Format format)
    {
        // Works for any type with operator!=, which is why a struct such as ChannelBindings can be
        // passed like a number. The format runs only for a field that is printed.
        if (value != root)
            Line(depth, std::string(name) + " " + format(value));
    }

    // Compares with the root and not with the enclosing subshader: a value set in the subshader is
    // copied into its passes and so appears under every pass that keeps it. The fields are listed
    // by hand, so a new member of ParserState stays out of the dump until it gets a line here.
    void State(int depth, const ParserState& state, const ParserState& root)
    {
        auto value = [](const StateValue& v) { return Value(v); };
        // Vector is overloaded, so its bare name could not be passed as the format argument; the
        // lambda selects the form for VectorValue.
        auto vector = [](const VectorValue& v) { return Vector(v); };
        auto integer = [](int v) { return FormatString("%d", v); };
        auto boolean = [](bool v) { return std::string(v ? "on" : "off"); };
        auto stencil = [](const ParserStencilOps& v) { return Stencil(v); };
        Field(depth, "name", state.name, root.name, [](const std::string& v) { return v; });
        Field(depth, "zTest", state.zTest, root.zTest, value);
        Field(depth, "zWrite", state.zWrite, root.zWrite, value);
        Field(depth, "alphaTest", state.alphaTest, root.alphaTest, value);
        Field(depth, "alphaTestRef", state.alphaTestRef, root.alphaTestRef, value);
        Field(depth, "shininess", state.shininess, root.shininess, value);
        Field(depth, "cull", state.cull, root.cull, value);
        Field(depth, "offsetFactor", state.offsetFactor, root.offsetFactor, value);
        Field(depth, "offsetUnits", state.offsetUnits, root.offsetUnits, value);
        Field(depth, "lighting", state.lighting, root.lighting, boolean);
        Field(depth, "alphaToMask", state.alphaToMask, root.alphaToMask, value);
        Field(depth, "srcBlend", state.srcBlend, root.srcBlend, value);
        Field(depth, "dstBlend", state.dstBlend, root.dstBlend, value);
        Field(depth, "srcBlendAlpha", state.srcBlendAlpha, root.srcBlendAlpha, value);
        Field(depth, "dstBlendAlpha", state.dstBlendAlpha, root.dstBlendAlpha, value);
        Field(depth, "blendOp", state.blendOp, root.blendOp, value);
        Field(depth, "blendOpAlpha", state.blendOpAlpha, root.blendOpAlpha, value);
        Field(depth, "colorMask", state.colorMask, root.colorMask, value);
        Field(depth, "color", state.color, root.color, vector);
        Field(depth, "matDiffuse", state.matDiffuse, root.matDiffuse, vector);
        Field(depth, "matAmbient", state.matAmbient, root.matAmbient, vector);
        Field(depth, "matSpecular", state.matSpecular, root.matSpecular, vector);
        Field(depth, "matEmission", state.matEmission, root.matEmission, vector);
        Field(depth, "separateSpecular", state.separateSpecular, root.separateSpecular, boolean);
        Field(depth, "stencilOps", state.stencilOps, root.stencilOps, stencil);
        Field(depth, "stencilOpsFront", state.stencilOpsFront, root.stencilOpsFront, stencil);
        Field(depth, "stencilOpsBack", state.stencilOpsBack, root.stencilOpsBack, stencil);
        Field(depth, "stencilReadMask", state.stencilReadMask, root.stencilReadMask, value);
        Field(depth, "stencilWriteMask", state.stencilWriteMask, root.stencilWriteMask, value);
        Field(depth, "stencilRef", state.stencilRef, root.stencilRef, value);
        Field(depth, "fogStart", state.fogStart, root.fogStart, value);
        Field(depth, "fogEnd", state.fogEnd, root.fogEnd, value);
        Field(depth, "fogDensity", state.fogDensity, root.fogDensity, value);
        Field(depth, "fogColor", state.fogColor, root.fogColor, vector);
        Field(depth, "fogMode", state.fogMode, root.fogMode, integer);
        Field(depth, "gpuProgramID", state.gpuProgramID, root.gpuProgramID, integer);
        Field(depth, "colorMaterial", state.colorMaterial, root.colorMaterial, integer);
        Field(depth, "channels", state.channels, root.channels, [](const ChannelBindings& v) { return Channels(v); });
        // Includes the tags taken over from the subshader, so they are printed on the subshader's
        // line and again under its passes.
        Field(depth, "tags", state.tags, root.tags, [](const ParserTags& v) { return Tags(v); });
        Field(depth, "lod", state.lod, root.lod, integer);
    }

    void Property(const ParserProperty& property)
    {
        // The whole declaration goes on one line, with the optional parts added at the end only
        // when they are set.
        std::string line = "property " + property.name + " " + Quoted(property.description) + " ";
        switch (property.type)
        {
        case kPropertyColor: line += "color " + Vector(property.defaultValue); break;
        case kPropertyVector: line += "vector " + Vector(property.defaultValue); break;
        case kPropertyFloat: line += "float " + Number(property.defaultValue[0]); break;
        case kPropertyRange:
            // Slot 0 holds the default and slots 1 and 2 the limits, as EndRangeProperty stores
            // them: 0.5, 0, 1 prints as "range 0.5 (0, 1)".
            line += "range " + Number(property.defaultValue[0]) + " (" + Number(property.defaultValue[1]) + ", " +
                    Number(property.defaultValue[2]) + ")";
            break;
        // Every type without a case above is printed as a texture, so a new property type needs a
        // case of its own.
        default:
            line += FormatString("texture %d ", property.textureDimension) + Quoted(property.defaultTexture);
            if (property.texGenMode != 0)
                line += FormatString(" texgen %d", property.texGenMode);
            if (!property.textureMatrix.empty())
                line += " matrix " + property.textureMatrix;
            break;
        }
        if (property.flags != 0)
            line += FormatString(" flags %d", property.flags);
        // Attributes keep the order in which they were declared.
        for (const std::string& attribute : property.attributes)
            line += " [" + attribute + "]";
        Line(0, line);
    }

    void Stage(int depth, const ParserTextureStage& stage)
    {
        // Needs the Tintora:: prefix: inside this class the plain name Property means the member
        // function above, which hides the helper.
        std::string line = "stage " + Tintora::Property(stage.textureProperty) + " color " + Hex(stage.colorCombiner) +
                           " alpha " + Hex(stage.alphaCombiner);
        if (stage.matrixProperty != kNoProperty)
            line += " matrix " + Tintora::Property(stage.matrixProperty);
        // The flag decides and not the color's value, so a constant color of all zeros is still
        // shown.
        if (stage.hasConstantColor)
            line += " constant " + Vector(stage.constantColor);
        Line(depth, line);
    }

    // Serves both the sub-program's own list and the lists inside constant buffers; only the depth
    // differs.
    void Values(int depth, const std::vector<ParserValueParam>& values)
    {
        static constexpr const char* kTypes[] = {"float", "int", "bool"};
        for (const ParserValueParam& param : values)
            Line(depth, FormatString("value %s %s index %d dimension %d", param.name.c_str(),
                                     param.baseType >= 0 && param.baseType < 3 ? kTypes[param.baseType] : "?",
                                     param.index, param.dimension));
    }

    void Matrices(int depth, const std::vector<ParserMatrixParam>& matrices)
    {
        for (const ParserMatrixParam& param : matrices)
            Line(depth, FormatString("matrix %s index %d rows %d", param.name.c_str(), param.index, param.rowCount));
    }

    void SubProgram(int depth, const ParserSubProgram& sub)
    {
        Line(depth, "subprogram");
        const std::string& text = sub.programText;
        // A text of 60 bytes is shown whole. One of 61 prints as "text 61 bytes", its first 40
        // bytes in quotes and "...". The size counts raw bytes, before Quoted adds its escapes.
        if (text.size() <= kFullTextLength)
            Line(depth + 1, "text " + Quoted(text));
        else
            Line(depth + 1, FormatString("text %zu bytes ", text.size()) + Quoted(text.substr(0, kTextStartLength)) +
                                "...");
        if (!sub.keywords.IsEmpty())
        {
            std::string line = "keywords";
            // The set stores keywords by index, so they appear in index order, whatever order the
            // shader text had.
            for (int index = 0; index < ShaderKeywordSet::kMaxKeywords; ++index)
            {
                if (sub.keywords.IsEnabled(index))
                    line += " " + ShaderKeywords::NameOf(index);
            }
            Line(depth + 1, line);
        }
        // A default-built object has nothing bound, so this skips the line for a sub-program
        // without bindings. The masks take part in the comparison, so a channel marked by source 0
        // alone still gets a line.
        if (sub.channels != ChannelBindings())
            Line(depth + 1, "channels " + Channels(sub.channels));
        Values(depth + 1, sub.valueParams);
        Matrices(depth + 1, sub.matrixParams);
        for (const ParserTextureParam& param : sub.textureParams)
            Line(depth + 1, FormatString("texture %s index %d sampler %d dimension %d", param.name.c_str(),
                                         param.index, param.samplerIndex, param.dimension));
        for (const ParserBufferParam& param : sub.bufferParams)
            Line(depth + 1, FormatString("buffer %s index %d", param.name.c_str(), param.index));
        for (const ParserConstantBuffer& buffer : sub.constantBuffers)
        {
            Line(depth + 1, FormatString("constbuffer %s size %d", buffer.name.c_str(), buffer.size));
            // One level deeper than the buffer's own line, which tells these parameters from those
            // the sub-program holds directly.
            Values(depth + 2, buffer.valueParams);
            Matrices(depth + 2, buffer.matrixParams);
        }
        for (const ParserConstantBufferBinding& binding : sub.constantBufferBindings)
            Line(depth + 1, FormatString("bindcb %s %d", binding.name.c_str(), binding.bindIndex));
    }

    // The type field says which class the pass really is, and the static_casts rely on it.
    // Anything that is neither a use pass nor a grab pass is read as ParserPass, so a new kind of
    // pass has to be handled before that cast.
    void Pass(int depth, const ParserBasePass& base, const ParserState& root)
    {
        if (base.type == kParserUsePass)
        {
            Line(depth, "usepass " + Quoted(static_cast<const ParserUsePass&>(base).name));
            return;
        }
        if (base.type == kParserGrabPass)
        {
            const auto& grab = static_cast<const ParserGrabPass&>(base);
            std::string line = "grabpass";
            if (!grab.name.empty())
                line += " name " + grab.name;
            if (!grab.textureName.empty())
                line += " texture " + Quoted(grab.textureName);
            if (!grab.tags.empty())
                line += " tags " + Tags(grab.tags);
            Line(depth, line);
            return;
        }
        const auto& pass = static_cast<const ParserPass&>(base);
        Line(depth, "pass");
        State(depth + 1, pass.state, root);
        for (const ParserTextureStage& stage : pass.textureStages)
            Stage(depth + 1, stage);
        for (int kind = kProgramVertex; kind < kProgramKindCount; ++kind)
        {
            // A null slot means that the pass declares no program of this kind. A program whose
            // sub-programs were all skipped for the platform is not null: its heading is printed
            // with nothing below it.
            if (pass.programs[kind] == nullptr)
                continue;
            Line(depth + 1, std::string("program ") + ProgramKindName(kind));
            for (const auto& sub : pass.programs[kind]->subPrograms)
                SubProgram(depth + 2, *sub);
        }
    }

    void Shader(const ParserShader& shader)
    {
        // Made once here and handed down, so all passes are measured against the same defaults.
        const ParserState root = ParserState::Root();
        Line(0, "shader " + Quoted(shader.name));
        for (const ParserProperty& property : shader.properties)
            Property(property);
        if (!shader.customEditor.empty())
            Line(0, "customeditor " + Quoted(shader.customEditor));
        if (!shader.fallbackName.empty())
            Line(0, "fallback " + Quoted(shader.fallbackName));
        if (shader.fallbackOff)
            Line(0, "fallback off");
        for (const auto& [name, target] : shader.dependencies)
            Line(0, "dependency " + Quoted(name) + " " + Quoted(target));
        for (const auto& subShader : shader.subShaders)
        {
            std::string line = "subshader";
            // LOD 0 is left out of the line, so a missing "lod" reads as 0.
            if (subShader->lod != 0)
                line += FormatString(" lod %d", subShader->lod);
            if (!subShader->tags.empty())
                line += " tags " + Tags(subShader->tags);
            Line(0, line);
            // Passes are printed in the order the text declares them, with use and grab passes in
            // their places among the ordinary ones.
            for (const auto& pass : subShader->passes)
                Pass(1, *pass, root);
        }
    }

    void Messages(const ShaderErrors& errors)
    {
        for (const ShaderError& error : errors.GetErrors())
        {
            const char* kind = error.warning ? "warning" : "error";
            if (error.line >= 0)
                Line(0, FormatString("%s %d: %s", kind, error.line, error.message.c_str()));
            else
                Line(0, FormatString("%s: %s", kind, error.message.c_str()));
        }
    }

private:
    std::string m_Text;
};
} // namespace

// A null shader is allowed and gives "no shader", followed by the messages that tell why. The
// result ends with a line break, so a caller can write it out as it is.
std::string DumpParseTree(const ParserShader* shader, const ShaderErrors& errors)
{
    Dump dump;
    if (shader != nullptr)
        dump.Shader(*shader);
    else
        dump.Line(0, "no shader");
    dump.Messages(errors);
    return dump.Take();
}
} // namespace Tintora
