#pragma once
// The state of one parse, which the grammar's actions fill in as the parser
// reduces: the shader being built, the stack of render states (one entry per
// open category, subshader or pass, the root at the bottom), the pass, stage,
// program and sub-program being read, and the lists a block collects before
// its closing brace applies them. One per parse: parses on different threads
// share nothing but the process-wide name tables.

#include "Runtime/shaders/tintora/ParseMemory.h"
#include "Runtime/shaders/tintora/ParserShader.h"
#include "Runtime/shaders/tintora/ShaderScanner.h"
#include "Runtime/shaders/tintora/TokenValue.h"

#include <memory>
#include <string>
#include <vector>

namespace Tintora
{
class ShaderErrors;

class ParseContext
{
public:
    /// platformName: the name sub-programs must contain to be kept, or null to
    /// keep them all.
    ParseContext(const char* platformName, ShaderErrors& errors, size_t memoryBudget);
    ParseContext(const ParseContext&) = delete;
    ParseContext& operator=(const ParseContext&) = delete;

    ShaderScanner& Scanner() { return m_Scanner; }
    ParseMemory& Memory() { return m_Memory; }
    ShaderErrors& Errors() { return m_Errors; }
    /// The shader built so far; the parse entry takes it when the parse succeeds.
    std::unique_ptr<ParserShader> TakeShader() { return std::move(m_Shader); }
    const std::string& ShaderName() const { return m_Shader->name; }

    // Top level.
    void SetShaderName(const TokenText& name);
    void SetFallback(const TokenText& name) { m_Shader->fallbackName = name.String(); }
    void SetFallbackOff() { m_Shader->fallbackOff = true; }
    void AddDependency(const TokenText& name, const TokenText& shader);
    void SetCustomEditor(const TokenText& name) { m_Shader->customEditor = name.String(); }

    // Properties.
    void AddAttribute(const TokenText& text) { m_Attributes.push_back(text.String()); }
    void BeginProperty(const TokenText& name, const TokenText& description);
    void EndVectorProperty(int type, const VectorConstant& value);
    void EndFloatProperty(float value);
    void EndRangeProperty(float minimum, float maximum, float value);
    void BeginTextureProperty(int dimension, const TokenText& defaultTexture);
    void SetPropertyTexGen(int mode) { m_Property->texGenMode = mode; }
    void SetPropertyMatrix(const TokenText& name) { m_Property->textureMatrix = name.String(); }
    void EndTextureProperty();

    // Scopes.
    void PushState();
    void PopState();
    ParserState& Top() { return m_States.back(); }
    void BeginSubShader();
    void EndSubShader();
    void BeginPass();
    void EndPass();
    void AddUsePass(const TokenText& name);
    void BeginGrabPass();
    void SetGrabPassName(const TokenText& name);
    void SetGrabPassTexture(const TokenText& name) { m_GrabPass->textureName = name.String(); }
    void MergeTagsIntoGrabPass() { MergeTags(m_GrabPass->tags); }
    void EndGrabPass();

    // State commands.
    void SetPassName(const TokenText& name);
    void BeginTags() { m_Tags.clear(); }
    void AddTag(const TokenText& name, const TokenText& value);
    void MergeTagsIntoState() { MergeTags(Top().tags); }
    void BeginChannelBindings() { m_Bindings = ChannelBindings(); }
    void AddChannelBinding(const TokenText& target, int source);
    void EndChannelBindings();
    void SetBlend(StateValue source, StateValue destination, StateValue sourceAlpha, StateValue destinationAlpha);

    // Texture stages.
    void BeginStage(const TokenText& texture);
    ParserTextureStage& Stage() { return m_Stage; }
    void SetStageCombiners(UInt32 color, UInt32 alpha);
    void EndStage() { m_Stages.push_back(m_Stage); }

    // Programs.
    void BeginProgram(const TokenText& kind);
    void EndProgram();
    void BeginSubProgram(const TokenText* platforms);
    void EndSubProgram();
    /// The sub-program being read, or null while a skipped one is read.
    ParserSubProgram* SubProgram() { return m_SubProgram.get(); }
    void SetProgramText(const TokenText& text);
    void AddProgramBinding(const TokenText& target, int source);
    void AddValueParam(int baseType, float index, const TokenText& name, float dimension);
    void AddMatrixParam(float index, const TokenText& name, float rows);
    void AddTextureParam(float index, const TokenText& name, int dimension, float samplerIndex);
    void AddNextTextureParam(const TokenText& name, int dimension);
    void BeginKeywords() { m_Keywords.clear(); }
    void AddKeyword(const TokenText& name) { m_Keywords.push_back(name.String()); }
    void EndKeywords();
    void AddConstantBuffer(const TokenText& name, float size);
    void AddConstantBufferBinding(const TokenText& name, float bindIndex);
    void AddBufferParam(float index, const TokenText& name);

    /// A property reference as a render-state value.
    StateValue PropertyValue(const TokenText& name) const;
    VectorValue PropertyVector(const TokenText& name) const;

private:
    void MergeTags(ParserTags& into);

    ParseMemory m_Memory;
    ShaderErrors& m_Errors;
    ShaderScanner m_Scanner;
    const char* m_PlatformName;

    std::unique_ptr<ParserShader> m_Shader;
    std::vector<ParserState> m_States;
    std::vector<std::string> m_Attributes;
    std::unique_ptr<ParserProperty> m_Property;
    std::vector<std::unique_ptr<ParserBasePass>> m_Passes;
    std::unique_ptr<ParserGrabPass> m_GrabPass;
    std::vector<ParserTextureStage> m_Stages;
    ParserTextureStage m_Stage;
    ParserTags m_Tags;
    ChannelBindings m_Bindings;

    std::unique_ptr<ParserProgram> m_ProgramSlots[kProgramKindCount];
    std::unique_ptr<ParserProgram> m_Program;
    std::string m_ProgramKindText;
    int m_ProgramKind = 0;
    std::unique_ptr<ParserSubProgram> m_SubProgram;
    /// The text of a sub-program for another platform: dropped, but checked
    /// like any other, so a text no device knows is refused whatever the
    /// platform it was parsed for.
    std::string m_SkippedProgramText;
    int m_ProgramTextLine = 0;
    std::vector<std::string> m_Keywords;
};
} // namespace Tintora
