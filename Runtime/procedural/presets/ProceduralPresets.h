#pragma once
// Presets: the text in which scripts read and write a procedural material's
// input values (its "preset" property), an XML-like list under the root
// "sbspresets" at format version "1.0", one "presetinput" line per input.

#include "Runtime/procedural/material/SubstanceInput.h"

#include <string>
#include <vector>

/// The whole preset text of the inputs, in input order.
std::string BuildProceduralPreset(const std::vector<SubstanceInput>& inputs);

struct ProceduralPresetValue
{
    std::string name;
    SubstanceValue value;
};

/// The values of a preset text that pass every check against the inputs, in
/// text order; lines that fail one are skipped. False, with nothing read,
/// when the first line does not carry the format version.
bool ParseProceduralPreset(const std::string& text, const std::vector<SubstanceInput>& inputs,
                           std::vector<ProceduralPresetValue>& values);

/// The attribute's values in a line: the text between `name="` and the next
/// quote, split at every ",", an empty last value dropped. False when the
/// attribute is missing or not followed by `="`.
bool ReadPresetAttribute(const std::string& line, const char* name, std::vector<std::string>& values);
