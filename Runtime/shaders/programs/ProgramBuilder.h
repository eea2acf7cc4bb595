#pragma once
// Turns a parsed program block into a Program. Where the caller needs to know
// at load whether the program can run, the first keyword set's sub-programs
// the device accepts are compiled in the shader's order until one builds
// (linked then, or only checked and linked on their first draw, as the
// caller asks; when none builds, the failures are offered so the program
// shows it cannot run). The other keyword sets (and there the first too) whose texts the
// device can read the channels of without building wait as deferred variants
// for their first request; the rest are compiled the same way at once. Main
// thread, with the device current.

class ChannelAssigns;
struct ShaderPropertyNameSet;

namespace Tintora
{
class Program;
class ShaderErrors;
class SubProgram;
struct ChannelBindings;
struct DeferredVariant;
struct ParserProgram;
struct ParserSubProgram;

/// When a program's first keyword set is built.
enum class FirstSetBuild
{
    /// Built and linked at load, its parameters read then (what reads the
    /// properties its programs use at load needs them).
    kLinkedAtLoad,
    /// Compiled at load to know whether it can run (a failure makes the
    /// shader fall to another subshader or drop the pass), linked on its
    /// first draw.
    kCheckedAtLoad,
    /// Built on its first request: nothing at load depends on it.
    kOnFirstRequest,
};

/// A program with one reference (the caller's; release under kMemShader). slot 1..5; usedProperties
/// (may be null) gathers the property IDs the variants read.
Program* BuildProgram(const ParserProgram& parsed, int slot, int gpuProgramID, ShaderErrors& errors,
                      ShaderPropertyNameSet* usedProperties, FirstSetBuild firstSet = FirstSetBuild::kLinkedAtLoad);
/// Compiles one sub-program; errors the device reports replace errors'
/// content. Never null; without a GPU program when the device made none.
/// fogMode: the device's GpuProgramCreateInfo::m_FirstFogMode.
SubProgram* BuildSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors,
                            ShaderPropertyNameSet* usedProperties, int fogMode = 0);
/// The first of the texts that builds into a supported program, each
/// failure and error reported; null when none does.
SubProgram* BuildDeferredSubProgram(const DeferredVariant& deferred);
/// The parsed bindings (vertex source -> channel) as the device's assignments.
void CopyParsedChannels(const ChannelBindings& parsed, ChannelAssigns& channels);
} // namespace Tintora
