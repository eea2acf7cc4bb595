#pragma once
// Path-name helpers. The separator is "/". These work on the text only (except
// CreateDirectoryRecursive) and trust their input: they are for paths the
// engine makes itself. A path built from data or a download (a name read from
// a file, a URL, a bundle entry) goes through JoinPathSafe instead.

#include <string>
#include <string_view>
#include <vector>

/// a and b with exactly one "/" between them; a when b is empty, b when a is.
std::string JoinPath(std::string_view a, std::string_view b);

/// Joins a trusted base folder and a relative path from untrusted data. The
/// relative path must be non-empty, not absolute, free of ".." components and
/// of NUL characters (neither may the base hold a NUL); empty and "."
/// components are dropped. On failure the reason is reported, result is left
/// alone and the call returns false.
bool JoinPathSafe(std::string_view base, std::string_view relative, std::string& result);

/// name + "." + extension, or name when the extension is empty.
std::string JoinExtension(std::string_view name, std::string_view extension);
/// The text after the last "." of the last path component; empty when none.
std::string GetExtension(std::string_view path);
/// The path without the last component's extension (and its ".").
std::string StripExtension(std::string_view path);
/// The text before the last "/", or empty.
std::string GetDirectoryPart(std::string_view path);
/// The text after the last "/", or the whole path.
std::string GetFileNamePart(std::string_view path);
/// The same over the characters [begin, end): a pointer into that range.
const char* GetFileNamePart(const char* begin, const char* end);

/// The pieces of text between separators; empty pieces are skipped.
std::vector<std::string> FindSeparatedPathComponents(const char* text, size_t length, char separator);

/// True when path begins (ignoring ASCII case) with the whole components of prefix.
bool StartsWithPath(std::string_view path, std::string_view prefix);

/// Makes the folder and every missing parent; true when it exists afterwards
/// as a folder. Relative paths resolve against the engine's current directory.
bool CreateDirectoryRecursive(const std::string& path);
