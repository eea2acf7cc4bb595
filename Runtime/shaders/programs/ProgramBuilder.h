#pragma once
// Turns a parsed program block into a Program: each sub-program the device
// accepts is compiled, and for each keyword set the variants that compiled
// are kept (or, when none did, the failures are offered so the program shows
// it cannot run). Main thread, with the device current.

class ChannelAssigns;
struct ShaderPropertyNameSet;

namespace Tintora
{
class Program;
class ShaderErrors;
class SubProgram;
struct ChannelBindings;
struct ParserProgram;
struct ParserSubProgram;

/// A program with one reference (the caller's; release under kMemShader). slot 1..5; usedProperties
/// (may be null) gathers the property IDs the variants read.
Program* BuildProgram(const ParserProgram& parsed, int slot, int gpuProgramID, ShaderErrors& errors,
                      ShaderPropertyNameSet* usedProperties);
/// Compiles one sub-program; errors the device reports replace errors'
/// content. Never null; without a GPU program when the device made none.
SubProgram* BuildSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors,
                            ShaderPropertyNameSet* usedProperties);
/// The parsed bindings (vertex source -> channel) as the device's assignments.
void CopyParsedChannels(const ChannelBindings& parsed, ChannelAssigns& channels);
} // namespace Tintora
