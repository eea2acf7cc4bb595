#pragma once
// Text edits on a GLSL ES program text before it is compiled: cutting the
// VERTEX and FRAGMENT blocks out of the one text both stages share, the
// fragment stage's default precision, and the rename that works around
// drivers whose cube-LOD extension functions do not compile.

#include <string>

/// Takes the block "#ifdef <name>" ... matching "#endif" out of text and
/// returns its body (from the end of the opening directive up to the
/// "#endif"). The text keeps what was before the "#ifdef" and what follows
/// the "#endif" and the one character after it. Nested #if, #ifdef and
/// #ifndef blocks stay in the body. Without the directive or its matching
/// "#endif" the body is empty and the text unchanged.
std::string ExtractDefineBlock(const std::string& name, std::string& text);

/// The fragment source with "precision highp float;\n" (or mediump) put after
/// its leading white space and preprocessor lines.
std::string InsertFragmentPrecision(const std::string& source, bool highp);

/// Whether the source calls textureCubeLodEXT or textureCubeGradEXT.
bool UsesCubeLodExtension(const std::string& source);
/// textureCubeLodEXT becomes "textureCubeLod   " and textureCubeGradEXT
/// becomes textureCubeGradARB (the same length, so positions stay).
void ReplaceCubeLodExtension(std::string& source);
