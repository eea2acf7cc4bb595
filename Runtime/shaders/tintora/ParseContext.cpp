/*
 * Builds the parse tree from the calls the grammar makes while it reads a shader text. Begin calls
 * open a working object or a copy of the render state, the calls between them fill it in, and End
 * calls move the result into its owner: sub-program to program, program to pass slot, pass to
 * subshader, subshader to shader. The calls therefore have to nest as the text does. A sub-program
 * for another platform is represented by a null m_SubProgram, which the parameter calls test
 * before they store anything.
 */
#include "Runtime/shaders/tintora/ParseContext.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/renderstate/StateValue.h"
#include "Runtime/shaders/tags/ShaderTagRegistry.h"
#include "Runtime/shaders/tintora/ProgramPrefixes.h"
#include "Runtime/shaders/tintora/ShaderErrors.h"

namespace Tintora
{
// The scanner works with m_Memory, which is declared before it and so is built first and destroyed
// last. platformName is kept as a pointer and has to stay valid for the whole parse.
ParseContext::ParseContext(const char* platformName, ShaderErrors& errors, size_t memoryBudget)
    : m_Memory(memoryBudget), m_Errors(errors), m_Scanner(m_Memory, errors), m_PlatformName(platformName),
      m_Shader(new ParserShader())
{
    // The root entry gives Top() a state to return outside all scopes.
    m_States.push_back(ParserState::Root());
}

StateValue ParseContext::PropertyValue(const TokenText& name) const
{
    // Render states hold the property's ID and not its name, so the reference is settled here,
    // whether or not the shader declares such a property.
    return StateValue::Property(GetPropertyID(name.View()));
}

VectorValue ParseContext::PropertyVector(const TokenText& name) const
{
    return VectorValue::Property(GetPropertyID(name.View()));
}

// ---- Top level ----

void ParseContext::SetShaderName(const TokenText& name)
{
    m_Shader->name = name.String();
}

void ParseContext::AddDependency(const TokenText& name, const TokenText& shader)
{
    m_Shader->dependencies.emplace_back(name.String(), shader.String());
}

// ---- Properties ----

void ParseContext::BeginProperty(const TokenText& name, const TokenText& description)
{
    // The type is known once the kind is read; the end of the declaration sets it.
    m_Property = std::make_unique<ParserProperty>(name.String(), description.String(), kPropertyFloat, m_Attributes);
    // The attributes read so far belong to this property alone; the next one starts with none.
    m_Attributes.clear();
}

void ParseContext::EndVectorProperty(int type, const VectorConstant& value)
{
    m_Property->type = type;
    for (int i = 0; i < 4; ++i)
        m_Property->defaultValue[i] = value.v[i];
    // The finished property moves into the shader and m_Property becomes null, so another End call
    // needs a new BeginProperty first.
    m_Shader->properties.push_back(std::move(*m_Property));
    m_Property.reset();
}

void ParseContext::EndFloatProperty(float value)
{
    m_Property->type = kPropertyFloat;
    m_Property->defaultValue[0] = value;
    m_Shader->properties.push_back(std::move(*m_Property));
    m_Property.reset();
}

void ParseContext::EndRangeProperty(float minimum, float maximum, float value)
{
    // The default value comes first and the limits after it: a range from 0 to 1 with default 0.5
    // is stored as 0.5, 0, 1. ParseTreeDump.cpp reads the slots in the same order.
    m_Property->type = kPropertyRange;
    m_Property->defaultValue[0] = value;
    m_Property->defaultValue[1] = minimum;
    m_Property->defaultValue[2] = maximum;
    m_Shader->properties.push_back(std::move(*m_Property));
    m_Property.reset();
}

void ParseContext::BeginTextureProperty(int dimension, const TokenText& defaultTexture)
{
    // The property stays open after this call, so that SetPropertyTexGen and SetPropertyMatrix can
    // still add to it before EndTextureProperty stores it.
    m_Property->type = kPropertyTexture;
    m_Property->textureDimension = dimension;
    m_Property->defaultTexture = defaultTexture.String();
}

void ParseContext::EndTextureProperty()
{
    m_Shader->properties.push_back(std::move(*m_Property));
    m_Property.reset();
}

// ---- Scopes ----

void ParseContext::PushState()
{
    // The new scope starts as a full copy of the enclosing one: a pass inherits what its subshader
    // has set so far, and its own changes go away with PopState. The push may move the stack's
    // storage, so a reference from Top() must not be kept across it.
    ParserState copy = m_States.back();
    m_States.push_back(std::move(copy));
}

void ParseContext::PopState()
{
    // The root stays: it belongs to the parse, not to a scope.
    if (m_States.size() > 1)
        m_States.pop_back();
}

void ParseContext::BeginSubShader()
{
    PushState();
    m_Passes.clear();
}

void ParseContext::EndSubShader()
{
    auto subShader = std::make_unique<ParserSubShader>();
    subShader->passes = std::move(m_Passes);
    // Tags and LOD live in the state that PopState drops below, so they have to be taken before
    // it.
    subShader->tags = Top().tags;
    subShader->lod = Top().lod;
    m_Passes.clear();
    PopState();
    m_Shader->subShaders.push_back(std::move(subShader));
}

void ParseContext::BeginPass()
{
    PushState();
    // A program block outside a pass belongs to no pass: it goes here.
    for (std::unique_ptr<ParserProgram>& slot : m_ProgramSlots)
        slot.reset();
    // Stages collected before the pass opened are dropped too, so the pass owns only those
    // declared inside it.
    m_Stages.clear();
}

void ParseContext::EndPass()
{
    // The pass is made from the top state while that is still the pass's own; after PopState the
    // subshader's would be on top.
    auto pass = std::make_unique<ParserPass>(Top());
    pass->textureStages = std::move(m_Stages);
    m_Stages.clear();
    // Moving the slots out leaves them null for the next pass. A kind without a program stays null
    // in the pass.
    for (int kind = 0; kind < kProgramKindCount; ++kind)
        pass->programs[kind] = std::move(m_ProgramSlots[kind]);
    PopState();
    m_Passes.push_back(std::move(pass));
}

void ParseContext::AddUsePass(const TokenText& name)
{
    m_Passes.push_back(std::make_unique<ParserUsePass>(name.String()));
}

void ParseContext::BeginGrabPass()
{
    m_GrabPass = std::make_unique<ParserGrabPass>();
}

void ParseContext::SetGrabPassName(const TokenText& name)
{
    m_GrabPass->name = ToUpper(name.View());
}

void ParseContext::EndGrabPass()
{
    m_Passes.push_back(std::move(m_GrabPass));
}

// ---- State commands ----

void ParseContext::SetPassName(const TokenText& name)
{
    // Stored in upper case, so "Base" and "BASE" give the same pass name.
    Top().name = ToUpper(name.View());
}

void ParseContext::AddTag(const TokenText& name, const TokenText& value)
{
    // Within one block the later pair wins.
    m_Tags[GetShaderTagID(name.View())] = GetShaderTagID(value.View());
}

void ParseContext::MergeTags(ParserTags& into)
{
    // A tag set by an enclosing level or an earlier block stays.
    for (const auto& [name, value] : m_Tags)
        into.emplace(name, value);
    // The pairs are used up here, so a second merge without new AddTag calls adds nothing.
    m_Tags.clear();
}

void ParseContext::AddChannelBinding(const TokenText& target, int source)
{
    // An unknown channel name arrives as -1, which validation refuses for the fixed sources such
    // as vertex or color.
    Tintora::AddChannelBinding(m_Bindings, ShaderChannelFromName(target.View()), source, true, m_Errors);
}

void ParseContext::EndChannelBindings()
{
    // Bindings of an enclosing level stay unless this block binds the same source, in which case
    // the block wins.
    MergeChannelBindings(Top().channels, m_Bindings);
}

void ParseContext::SetBlend(StateValue source, StateValue destination, StateValue sourceAlpha,
                            StateValue destinationAlpha)
{
    ParserState& state = Top();
    state.srcBlend = source;
    state.dstBlend = destination;
    state.srcBlendAlpha = sourceAlpha;
    state.dstBlendAlpha = destinationAlpha;
}

// ---- Texture stages ----

void ParseContext::BeginStage(const TokenText& texture)
{
    // Starting from a fresh stage keeps the combiners, matrix and constant color of the previous
    // stage out of this one.
    m_Stage = ParserTextureStage();
    m_Stage.textureProperty = GetPropertyID(texture.View());
}

void ParseContext::SetStageCombiners(UInt32 color, UInt32 alpha)
{
    m_Stage.colorCombiner = color;
    m_Stage.alphaCombiner = alpha;
}

// ---- Programs ----

void ParseContext::BeginProgram(const TokenText& kind)
{
    m_ProgramKindText = kind.String();
    m_ProgramKind = ProgramKindFromName(kind.View());
    // An unknown kind is reported, but reading goes on: the program made below gives the
    // sub-programs inside a place to go until EndProgram discards it.
    if (m_ProgramKind == 0)
        m_Errors.AddError("Shader program had errors", m_Scanner.GetLine(), false);
    m_Program = std::make_unique<ParserProgram>();
}

void ParseContext::EndProgram()
{
    // Taken out of m_Program before the kind is tested, so a program of unknown kind is freed on
    // return.
    std::unique_ptr<ParserProgram> program = std::move(m_Program);
    if (m_ProgramKind == 0)
        return;
    std::unique_ptr<ParserProgram>& slot = m_ProgramSlots[m_ProgramKind];
    // A second program of one kind in a pass is an error, and it still replaces the first in the
    // slot.
    if (slot != nullptr)
        m_Errors.AddError(FormatString("Shader program of type '%s' already exists", m_ProgramKindText.c_str()),
                          m_Scanner.GetLine(), false);
    slot = std::move(program);
}

void ParseContext::BeginSubProgram(const TokenText* platforms)
{
    // The sub-program is kept when no platform was asked for, when it names no platforms, or when
    // the platform name occurs in its platform text.
    const bool skip = m_PlatformName != nullptr && platforms != nullptr &&
                      platforms->View().find(m_PlatformName) == std::string_view::npos;
    m_SubProgram = skip ? nullptr : std::make_unique<ParserSubProgram>();
    m_SkippedProgramText.clear();
    // A first guess for error messages, replaced by SetProgramText once the text itself is read.
    m_ProgramTextLine = m_Scanner.GetLine();
}

void ParseContext::EndSubProgram()
{
    // This reference may point into m_SubProgram, so the message has to be formed before the reset
    // below frees the text.
    const std::string& text = m_SubProgram != nullptr ? m_SubProgram->programText : m_SkippedProgramText;
    if (!IsKnownProgramText(text))
    {
        m_Errors.AddError(FormatString("Unrecognized program string: %.10s ...", text.c_str()), m_ProgramTextLine,
                          false);
        m_SubProgram.reset();
        return;
    }
    if (m_SubProgram != nullptr)
        m_Program->subPrograms.push_back(std::move(m_SubProgram));
}

void ParseContext::SetProgramText(const TokenText& text)
{
    (m_SubProgram != nullptr ? m_SubProgram->programText : m_SkippedProgramText) = text.String();
    // Errors about the text are found only at the end of the sub-program; keeping the line lets
    // them point back at the text.
    m_ProgramTextLine = m_Scanner.GetLine();
}

void ParseContext::AddProgramBinding(const TokenText& target, int source)
{
    // Validation is off here, unlike in a bindchannels block: a fixed source may feed a channel of
    // another kind.
    if (m_SubProgram != nullptr)
        Tintora::AddChannelBinding(m_SubProgram->channels, ShaderChannelFromName(target.View()), source, false,
                                   m_Errors);
}

void ParseContext::AddValueParam(int baseType, float index, const TokenText& name, float dimension)
{
    // CurrentValueParams() picks the list that receives the parameter. Numbers come in as floats
    // and are cut to integers.
    if (m_SubProgram != nullptr)
        m_SubProgram->CurrentValueParams().push_back(
            {name.String(), baseType, TruncateToInt(index), TruncateToInt(dimension)});
}

void ParseContext::AddMatrixParam(float index, const TokenText& name, float rows)
{
    if (m_SubProgram != nullptr)
        m_SubProgram->CurrentMatrixParams().push_back({name.String(), TruncateToInt(index), TruncateToInt(rows)});
}

void ParseContext::AddTextureParam(float index, const TokenText& name, int dimension, float samplerIndex)
{
    // The stored order is index, sampler, dimension, which differs from the argument order. All
    // three are integers, so a swap would compile unnoticed.
    if (m_SubProgram != nullptr)
        m_SubProgram->textureParams.push_back(
            {name.String(), TruncateToInt(index), TruncateToInt(samplerIndex), dimension});
}

void ParseContext::AddNextTextureParam(const TokenText& name, int dimension)
{
    if (m_SubProgram == nullptr)
        return;
    // Index and sampler are both the number of textures already listed: the third texture gets 2
    // and 2.
    const int next = static_cast<int>(m_SubProgram->textureParams.size());
    m_SubProgram->textureParams.push_back({name.String(), next, next, dimension});
}

void ParseContext::EndKeywords()
{
    if (m_SubProgram != nullptr)
        SetSubProgramKeywords(*m_SubProgram, m_Keywords);
    // Cleared for a skipped sub-program as well, so its keywords cannot reach the next one.
    m_Keywords.clear();
}

void ParseContext::AddConstantBuffer(const TokenText& name, float size)
{
    // The buffer starts with empty parameter lists.
    if (m_SubProgram != nullptr)
        m_SubProgram->constantBuffers.push_back({name.String(), {}, {}, TruncateToInt(size)});
}

void ParseContext::AddConstantBufferBinding(const TokenText& name, float bindIndex)
{
    if (m_SubProgram != nullptr)
        m_SubProgram->constantBufferBindings.push_back({name.String(), TruncateToInt(bindIndex)});
}

void ParseContext::AddBufferParam(float index, const TokenText& name)
{
    if (m_SubProgram != nullptr)
        m_SubProgram->bufferParams.push_back({name.String(), TruncateToInt(index)});
}
} // namespace Tintora
