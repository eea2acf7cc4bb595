#pragma once
// Which extensions the current context offers. Features are decided from the
// extension string alone, never from GL_VERSION: Mesa answers an ES 2 request
// with an ES 3.2 context and lists the ES 2 extensions in it. Tests hide
// named extensions so that the paths for drivers without them run.

#include <string>
#include <vector>

namespace GLES
{
/// Whether the current context's extension string lists the name as a whole
/// word, and no test hid it. False without a context or for an empty name.
bool QueryExtension(const char* name);

/// Whether the space-separated list holds the word whole (at the start or
/// after a space, and followed by the end or a space). False for a null
/// list, and for a null or empty word or one with a space, which would
/// otherwise match across two listed names.
bool HasWholeWord(const char* list, const char* word);

/// The extension string as the context gives it, without hidden names; empty
/// without a context.
std::string GetExtensionString();

/// Names that QueryExtension answers false for from now on (tests); an empty
/// list shows everything again.
void SetHiddenExtensions(const std::vector<std::string>& names);
const std::vector<std::string>& GetHiddenExtensions();

/// The extension string of another driver in place of the context's (tests
/// of vendor extensions this one lacks); null gives back the context's.
void SetExtensionStringOverride(const char* extensions);
} // namespace GLES
