#pragma once
// A parse tree and its messages as text, one item a line, nested by
// indentation: the shader's name, properties, fallback and dependencies, then
// each subshader with its passes. A pass shows only the render state that
// differs from the state a text starts from, so a dump says what the text
// set; property references print as [name], tags as NAME=VALUE in name order.
// The messages come last, errors first. What tintora-dump prints, and what
// the parser's tests compare.

#include <string>

namespace Tintora
{
class ShaderErrors;
struct ParserShader;

/// shader may be null (a failed parse): the dump then says so before the messages.
std::string DumpParseTree(const ParserShader* shader, const ShaderErrors& errors);
} // namespace Tintora
