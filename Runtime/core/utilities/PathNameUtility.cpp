/*
 * Joins, splits and compares path texts, and creates chains of folders. The splitting helpers cut
 * at the last "/" or "." and return new strings. JoinPathSafe checks and normalises its relative
 * part before it hands over to JoinPath, and reports each refusal. CreateDirectoryRecursive climbs
 * through GetDirectoryPart until it meets a folder that exists, then makes the missing ones on the
 * way back; its failures show only in the return value.
 */
#include "Runtime/core/utilities/PathNameUtility.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/WordUtility.h"

namespace
{
// The text up to a NUL, for messages about paths that hold one.
std::string Printable(std::string_view text)
{
    return std::string(text.substr(0, text.find('\0')));
}
} // namespace

std::string JoinPath(std::string_view a, std::string_view b)
{
    if (a.empty())
        return std::string(b);
    if (b.empty())
        return std::string(a);
    // Both texts are non-empty from here on, which back() and front() require. Just the one pair
    // of slashes at the seam is merged: "a/" and "/b" give "a/b", while "a//" and "b" stay "a//b".
    bool aHasSlash = a.back() == '/';
    bool bHasSlash = b.front() == '/';
    std::string result;
    result.reserve(a.size() + b.size() + 1);
    result.append(a);
    if (aHasSlash && bHasSlash)
        result.append(b.substr(1));
    else if (aHasSlash || bHasSlash)
        result.append(b);
    else
        result.append("/").append(b);
    return result;
}

bool JoinPathSafe(std::string_view base, std::string_view relative, std::string& result)
{
    // File calls that take C strings stop at a NUL, so the path opened would be shorter than the
    // path checked here.
    if (base.find('\0') != std::string_view::npos || relative.find('\0') != std::string_view::npos)
    {
        ErrorString("Refusing a path that holds a NUL character: " + JoinPath(Printable(base), Printable(relative)));
        return false;
    }
    if (!relative.empty() && relative.front() == '/')
    {
        ErrorString("Refusing an absolute path where a relative one belongs: " + std::string(relative));
        return false;
    }
    std::string cleaned;
    cleaned.reserve(relative.size());
    size_t start = 0;
    // The bound is inclusive so that the last component is handled too; with start equal to the
    // size the component is empty and gets dropped. "a/./b//c/" comes out as "a/b/c".
    while (start <= relative.size())
    {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos)
            end = relative.size();
        std::string_view component = relative.substr(start, end - start);
        // The whole component is compared, so "..a" and "a..b" pass. "a/../b" is refused even
        // though it would end up inside the base.
        if (component == "..")
        {
            ErrorString("Refusing a path that leaves its folder: " + std::string(relative));
            return false;
        }
        if (!component.empty() && component != ".")
        {
            if (!cleaned.empty())
                cleaned += '/';
            cleaned.append(component);
        }
        start = end + 1;
    }
    // An empty part would name the base folder itself, which is never what
    // data means to address (and removing it would remove everything).
    if (cleaned.empty())
    {
        ErrorString("Refusing an empty path part below " + std::string(base));
        return false;
    }
    // JoinPath finishes a new string before the assignment, so base may be a view of result's own
    // text.
    result = JoinPath(base, cleaned);
    return true;
}

std::string JoinExtension(std::string_view name, std::string_view extension)
{
    std::string result(name);
    if (!extension.empty())
        result.append(".").append(extension);
    return result;
}

std::string GetExtension(std::string_view path)
{
    // i stays one past the character examined, so the unsigned index cannot drop below zero and
    // substr(i) starts just after the dot. "x.tar.gz" gives "gz"; "a.b/c" stops at the slash and
    // gives nothing.
    for (size_t i = path.size(); i > 0; --i)
    {
        char c = path[i - 1];
        if (c == '/')
            break;
        if (c == '.')
            return std::string(path.substr(i));
    }
    return std::string();
}

std::string StripExtension(std::string_view path)
{
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot in front of the last slash belongs to a folder name, so "a.b/c" comes back whole. A
    // leading dot counts as an extension: ".cfg" becomes empty.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot))
        return std::string(path);
    return std::string(path.substr(0, dot));
}

std::string GetDirectoryPart(std::string_view path)
{
    size_t slash = path.rfind('/');
    // "/a" and "a" both give an empty text here; CreateDirectoryRecursive has to tell them apart
    // itself.
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string GetFileNamePart(std::string_view path)
{
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string(path) : std::string(path.substr(slash + 1));
}

const char* GetFileNamePart(const char* begin, const char* end)
{
    // The scan looks at the character before the pointer, so a path that ends in "/" returns end,
    // an empty name.
    for (const char* at = end; at > begin; --at)
    {
        if (at[-1] == '/')
            return at;
    }
    return begin;
}

std::vector<std::string> FindSeparatedPathComponents(const char* text, size_t length, char separator)
{
    std::vector<std::string> components;
    if (!text)
        return components;
    size_t start = 0;
    for (size_t i = 0; i <= length; ++i)
    {
        // The end test comes first, so text[length] is not read; that extra turn closes the last
        // piece.
        if (i == length || text[i] == separator)
        {
            if (i > start)
                components.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    return components;
}

bool StartsWithPath(std::string_view path, std::string_view prefix)
{
    if (path.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
    {
        if (ToLowerASCII(path[i]) != ToLowerASCII(prefix[i]))
            return false;
    }
    // The prefix must end at a component boundary: "Assets/Foo" begins with "assets", but
    // "AssetsOld" does not. The index is in range because the path is longer than the prefix once
    // the size test has failed.
    return prefix.empty() || path.size() == prefix.size() || path[prefix.size()] == '/' || prefix.back() == '/';
}

bool CreateDirectoryRecursive(const std::string& path)
{
    std::string parent = GetDirectoryPart(path);
    // The parent of "/a" is the root, not the current directory.
    if (parent.empty() && !path.empty() && path.front() == '/')
        parent = "/";
    if (DirectoryExists(parent))
    {
        if (DirectoryExists(path))
            return true;
        if (FileExists(path))
            return false;
        return MakeDirectory(path);
    }
    // Ends the recursion. Without a slash the parent is empty, and the parent of an empty path is
    // empty again, so the calls would never stop.
    if (path.find('/') == std::string::npos)
        return false;
    if (!CreateDirectoryRecursive(parent))
        return false;
    // The parent exists now, so this second call takes the branch above and makes just the last
    // folder.
    return CreateDirectoryRecursive(path);
}
