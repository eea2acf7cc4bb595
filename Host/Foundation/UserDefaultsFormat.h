#pragma once
// The preferences file's text: one JSON object
//   {"format": 1, "values": {"<key>": {"type": "<type>", "value": <value>}, ...}}
// with the types "integer", "float", "double", "boolean", "string" and "data"
// (bytes as lower-case hex). Non-finite numbers are the strings "nan", "inf"
// and "-inf", which JSON numbers cannot hold.

#include "Host/Foundation/DefaultsValue.h"

#include <map>
#include <string>
#include <vector>

namespace HostFoundation
{
using DefaultsDictionary = std::map<std::string, DefaultsValue>;

constexpr int kDefaultsFormatVersion = 1;

/// The file text of the values; keys and strings must be valid UTF-8.
std::string EncodeDefaults(const DefaultsDictionary& values);
/// The same text in place of text's content, in its room: a buffer kept
/// across saves takes no heap call once it has grown to the file's size.
void EncodeDefaults(const DefaultsDictionary& values, std::string& text);
/// Parses a whole file. False, with the reason, when the text is not one
/// complete file of this format; values is then left empty. An entry whose
/// value does not read as its type (or of no known type) is left out, the
/// others kept; its key goes to leftOut when that is given.
bool DecodeDefaults(const std::string& text, DefaultsDictionary& values, std::string& error,
                    std::vector<std::string>* leftOut = nullptr);

/// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates
/// or values above U+10FFFF).
bool IsValidUTF8(const std::string& bytes);
} // namespace HostFoundation
