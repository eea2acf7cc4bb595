/*
 * Writes a built shader as indented text, going from the shader to its subshaders, their passes
 * and the program variants of each pass. The helpers append to one string that is handed down, and
 * Line sets the indent, so the order of calls is the order of the output. Render state is resolved
 * against the shader's default properties, while fixed-function colors and texture stage constants
 * are passed to DumpVector unresolved. Nothing is selected or recomputed here: the queue, path
 * choices and flags are printed as they were last stored.
 */
#include "Runtime/shaders/runtime/RuntimeShaderDump.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/passes/LightModes.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/programs/Program.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/tintora/ParseTreeDump.h"

namespace Tintora
{
namespace
{
// Indexed by program slot, so the order must match the slot numbers. Slot 0 has no name because
// the loop in Pass starts at 1.
constexpr const char* kSlotNames[PassState::kProgramSlots] = {"", "vp", "fp", "gp", "hp", "dp"};
// Indexed by GetKind(), so a new pass kind needs its name at the matching position.
constexpr const char* kPassKindNames[] = {"pass", "usepass", "grabpass"};

std::string Keywords(uint64_t mask)
{
    std::string out;
    for (int bit = 0; bit < 64; ++bit)
    {
        // The 64-bit one matters: shifting a plain int by 32 or more is undefined. A mask of 5
        // gives the names of bits 0 and 2 with a space between them.
        if ((mask & (uint64_t(1) << bit)) != 0)
            out += (out.empty() ? "" : " ") + ShaderKeywords::NameOf(bit);
    }
    // The dash keeps a variant without keywords visible as a line of its own.
    return out.empty() ? "-" : out;
}

void Line(std::string& out, int depth, const std::string& text)
{
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += text;
    out += '\n';
}

void ResolvedState(std::string& out, const RuntimePass& pass, const PropertySheet& sheet)
{
    GfxBlendStateDesc blend;
    GfxDepthStateDesc depth;
    GfxRasterStateDesc raster;
    GfxStencilStateDesc stencil;
    // Fills the four descriptors from the sheet, so a state bound to a property prints as the
    // number that property's default gives.
    pass.GetState().ResolveDescriptors(sheet, blend, depth, raster, stencil);
    Line(out, 2,
         FormatString("blend %u %u, %u %u op %u %u mask %u alphatest %u", blend.srcColor, blend.dstColor,
                      blend.srcAlpha, blend.dstAlpha, blend.colorOp, blend.alphaOp, blend.colorWriteMask,
                      blend.alphaTest));
    Line(out, 2,
         FormatString("zwrite %u ztest %u cull %d offset %g %d stencil %s", depth.depthWrite, depth.depthFunc,
                      raster.cullMode, raster.slopeScaledDepthBias, raster.depthBias, stencil.enabled ? "on" : "off"));
    const PassState& state = pass.GetState();
    if (state.lighting)
        Line(out, 2, std::string("lighting on") + (state.separateSpecular ? " separatespecular" : ""));
    // A whole-vector property keeps its components as constants 0, so vectorPropertyID has to be
    // tested separately. A constant black prints no line, whatever its alpha.
    if (!state.color.x.IsConstant() || state.color.vectorPropertyID != kNoProperty || state.color.x.value != 0 ||
        state.color.y.value != 0 || state.color.z.value != 0)
        Line(out, 2, "color " + DumpVector(state.color));
}

void Pass(std::string& out, RuntimePass& pass, bool counted, const PropertySheet& sheet)
{
    const int mode = pass.GetLightMode();
    std::string line = kPassKindNames[pass.GetKind()];
    if (!pass.GetName().empty())
        line += " name " + DumpQuoted(pass.GetName());
    line += std::string(" lightmode ") + LightModeName(mode);
    if (!pass.GetTags().empty())
        line += " tags " + DumpTags(pass.GetTags());
    if (!counted)
        line += " (not drawn)";
    Line(out, 1, line);
    // A grab pass ends here, with no state, texture stages or programs listed. Its texture line
    // appears only when it names a property, as kNoProperty has no name to print.
    if (pass.GetKind() == kPassGrab)
    {
        if (pass.GetGrabTexture() != kNoProperty)
            Line(out, 2, std::string("texture [") + GetPropertyName(pass.GetGrabTexture()) + "]");
        return;
    }
    ResolvedState(out, pass, sheet);
    for (const TextureStage& stage : pass.GetTextureStages())
    {
        // The combiners are printed as eight hexadecimal digits, padded with zeros, so their
        // columns line up.
        std::string text = FormatString("settexture [%s] %08x %08x", GetPropertyName(stage.textureProperty),
                                        stage.colorCombiner, stage.alphaCombiner);
        if (stage.hasConstantColor)
            text += " constant " + DumpVector(stage.constantColor);
        Line(out, 2, text);
    }
    for (int slot = 1; slot < PassState::kProgramSlots; ++slot)
    {
        // A slot without a program is skipped, whereas an unusable program is still listed and
        // marked.
        const Program* program = pass.GetState().GetProgram(slot);
        if (program == nullptr)
            continue;
        Line(out, 2, FormatString("program %s: %d variants%s", kSlotNames[slot], program->GetSubProgramCount(),
                                  program->IsUsable() ? "" : " (unusable)"));
        for (int i = 0; i < program->GetSubProgramCount(); ++i)
            Line(out, 3, Keywords(program->GetKeywords(i)));
    }
}
} // namespace

std::string DumpRuntimeShader(const RuntimeShader* shader, const ShaderErrors& errors)
{
    std::string out;
    if (shader == nullptr)
        Line(out, 0, "no runtime shader");
    else
    {
        // The four path numbers follow the order of RenderPath: vertex-lit, lightmapped, forward,
        // deferred. -1 means that no subshader serves the path.
        Line(out, 0,
             FormatString("runtime queue %d default %d paths %d %d %d %d%s", shader->queue, shader->defaultSubShader,
                          shader->pathSubShader[0], shader->pathSubShader[1], shader->pathSubShader[2],
                          shader->pathSubShader[3], shader->ignoreProjector ? " ignoreprojector" : ""));
        for (int i = 0; i < shader->GetSubShaderCount(); ++i)
        {
            RuntimeSubShader& subShader = shader->GetSubShader(i);
            std::string line = FormatString("subshader %d lod %d paths %d", i, subShader.lod, subShader.renderPaths);
            if (!subShader.tags.empty())
                line += " tags " + DumpTags(subShader.tags);
            if (subShader.shadowCasterPass >= 0)
                line += FormatString(" caster %d", subShader.shadowCasterPass);
            if (subShader.shadowCollectorPass >= 0)
                line += FormatString(" collector %d", subShader.shadowCollectorPass);
            if (!subShader.castsShadows)
                line += " noshadows";
            if (subShader.needsDefaultPass)
                line += " needsdefaultpass";
            Line(out, 0, line);
            // Walks the whole list and not just passCount, so passes kept but not counted show up
            // as "(not drawn)".
            for (size_t p = 0; p < subShader.passes.size(); ++p)
                Pass(out, *subShader.passes[p], static_cast<int>(p) < subShader.passCount,
                     shader->GetDefaultProperties());
        }
    }
    // Appended for a null shader too, where the messages can tell why nothing was built.
    return out + DumpMessages(errors);
}
} // namespace Tintora
