/*
 * Writes a material's inputs as preset text and reads such text back into values that fit the
 * inputs the material has. Writing takes no decisions, while reading checks each line by name,
 * type and number of components and passes over a line that fails. GetPreset and SetPreset wrap
 * the two for a material and hold the input mutex while m_Inputs is in use. Values that were read
 * go through the same queue as single setters, and a rebuild is requested after them.
 */
#include "Runtime/procedural/presets/ProceduralPresets.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/procedural/material/ProceduralMaterial.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace
{
// Matched as exact text, quotes included, so a version written as "1" is refused.
// BuildProceduralPreset spells out the same attribute, and the two must change together for a
// written preset to be readable.
constexpr char kVersionAttribute[] = "formatversion=\"1.0\"";

const SubstanceInput* FindInputNamed(const std::vector<SubstanceInput>& inputs, const std::string& name)
{
    for (const SubstanceInput& input : inputs)
        if (input.name == name)
            return &input;
    return nullptr;
}

/// The integer a value prints as: truncated, saturated to 32 bits.
int PrintedInteger(float value)
{
    // The negated test also catches NaN, which therefore prints as INT_MIN. Both bounds must be
    // handled before the cast, which is undefined for a float outside the range of int.
    if (!(value > static_cast<float>(INT_MIN)))
        return INT_MIN;
    // INT_MAX becomes 2147483648.0 as a float, so the largest value that gets past this test is
    // 2147483520.
    if (!(value < static_cast<float>(INT_MAX)))
        return INT_MAX;
    return static_cast<int>(value);
}

std::string FormatValue(const SubstanceInput& input)
{
    // Images and texts have a count of -1, so the loop doesn't run and their value is written
    // empty. A two-component float of 0.5 and 1 gives "0.500000,1.000000".
    const int count = SubstanceComponentCount(input.internalType);
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            text += ',';
        if (IsSubstanceIntegerType(input.internalType))
            text += FormatString("%d", PrintedInteger(input.value.scalar[i]));
        else
            text += FormatString("%f", input.value.scalar[i]);
    }
    return text;
}

/// A whole decimal integer (an optional sign and digits only).
bool ParseWholeInteger(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size())
        return false;
    for (size_t j = i; j < text.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(text[j])))
            return false;
    // A number too long for long long is clamped by strtoll to its limits, which still lie outside
    // the range of int and are refused below. Text such as "4.0" or " 4" has already failed the
    // digit test.
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (parsed < INT_MIN || parsed > INT_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ReadPresetLine(const std::string& line, const std::vector<SubstanceInput>& inputs, ProceduralPresetValue& out)
{
    std::vector<std::string> identifier;
    // An empty identifier gives no values and one with a comma gives several; neither names an
    // input.
    if (!ReadPresetAttribute(line, "identifier", identifier) || identifier.size() != 1)
        return false;
    const std::string& name = identifier[0];
    // BuildProceduralPreset writes these two like other inputs, but a preset can't set them.
    if (name == "$normalformat" || name == "$outputsize")
        return false;
    const SubstanceInput* input = FindInputNamed(inputs, name);
    if (input == nullptr)
        return false;
    std::vector<std::string> type;
    int typeValue = 0;
    if (!ReadPresetAttribute(line, "type", type) || type.size() != 1 || !ParseWholeInteger(type[0], typeValue) ||
        typeValue != input->internalType || typeValue == kSubstanceImage)
        return false;
    const int count = SubstanceComponentCount(input->internalType);
    std::vector<std::string> values;
    // The count must match exactly: a three-component input given "1,2" is skipped and not filled
    // up with zeros. A count of -1 rules out the text types.
    if (count <= 0 || !ReadPresetAttribute(line, "value", values) || values.size() != static_cast<size_t>(count))
        return false;
    // The result is written only after the last check, so a refused line leaves out untouched.
    out.name = name;
    out.value = SubstanceValue();
    for (int i = 0; i < count; ++i)
        out.value.scalar[i] = StringToFloat(values[static_cast<size_t>(i)].c_str());
    return true;
}
} // namespace

std::string BuildProceduralPreset(const std::vector<SubstanceInput>& inputs)
{
    std::string text = "<sbspresets formatversion=\"1.0\" count=\"1\">\n";
    text += " <sbspreset pkgurl=\"\" description=\"\" label=\"\">\n";
    for (const SubstanceInput& input : inputs)
    {
        text += " <presetinput identifier=\"";
        text += input.name;
        text += "\" uid=\"";
        // The identifier is printed as signed: 4294967295 appears as -1.
        text += FormatString("%d", static_cast<int>(input.internalIdentifier));
        text += "\" type=\"";
        text += FormatString("%d", input.internalType);
        text += "\" value=\"";
        text += FormatValue(input);
        text += "\"/>\n";
    }
    text += " </sbspreset>\n";
    text += "</sbspresets>\n";
    return text;
}

bool ReadPresetAttribute(const std::string& line, const char* name, std::vector<std::string>& values)
{
    values.clear();
    // The attribute as a whole word: a value that holds the name (an input
    // named "type", say) is not the attribute.
    const std::string key = name;
    size_t at = 0;
    for (;; ++at)
    {
        at = line.find(key, at);
        if (at == std::string::npos)
            return false;
        // In identifier="type" type="4" the first match follows a quote and is passed over; the
        // second follows a space and is followed by the equals sign and quote, so it is taken.
        const bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(line[at - 1]));
        if (wordStart && line.compare(at + key.size(), 2, "=\"") == 0)
            break;
    }
    const size_t begin = at + key.size() + 2;
    const size_t end = line.find('"', begin);
    if (end == std::string::npos)
        return false;
    const std::string text = line.substr(begin, end - begin);
    size_t start = 0;
    // "1,2," gives "1" and "2", while "1,,2" keeps its empty middle value. An empty attribute
    // returns true with no values.
    while (start <= text.size())
    {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos)
        {
            if (start < text.size())
                values.push_back(text.substr(start));
            break;
        }
        values.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return true;
}

bool ParseProceduralPreset(const std::string& text, const std::vector<SubstanceInput>& inputs,
                           std::vector<ProceduralPresetValue>& values)
{
    values.clear();
    size_t lineStart = 0;
    size_t lineEnd = text.find('\n');
    const std::string first = text.substr(0, lineEnd);
    if (first.find(kVersionAttribute) == std::string::npos)
        return false;
    while (lineEnd != std::string::npos)
    {
        lineStart = lineEnd + 1;
        lineEnd = text.find('\n', lineStart);
        const std::string line =
            text.substr(lineStart, lineEnd == std::string::npos ? std::string::npos : lineEnd - lineStart);
        // Matches the closing tag of the preset as well as that of the root, so reading ends at
        // the first of them and a second preset in the text is not read.
        if (line.find("/sbspreset") != std::string::npos)
            break;
        ProceduralPresetValue value;
        if (line.find("presetinput") != std::string::npos && ReadPresetLine(line, inputs, value))
            values.push_back(value);
    }
    return true;
}

std::string ProceduralMaterial::GetPreset()
{
    Mutex::AutoLock lock(GetSubstanceInputMutex());
    return BuildProceduralPreset(m_Inputs);
}

// The mutex is released before the values are queued, because QueueInputValue takes it again for
// each name. The rebuild must come last: it is what moves the queued values on to a computation.
// When one name occurs twice, the later line wins.
bool ProceduralMaterial::SetPreset(const std::string& text)
{
    std::vector<ProceduralPresetValue> values;
    {
        Mutex::AutoLock lock(GetSubstanceInputMutex());
        if (!ParseProceduralPreset(text, m_Inputs, values))
            return false;
    }
    for (const ProceduralPresetValue& value : values)
        QueueInputValue(value.name, value.value);
    RebuildTextures();
    return true;
}
