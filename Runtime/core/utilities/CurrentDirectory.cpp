#include "Runtime/core/utilities/CurrentDirectory.h"

#include "Runtime/core/utilities/PathNameUtility.h"

#include <new>

namespace
{
// Built on first use and never destroyed: paths are resolved from static
// constructors and from exit handlers, on either side of the static
// destructors, so the text must not depend on their order.
alignas(std::string) unsigned char g_Storage[sizeof(std::string)];

std::string& CurrentDirectoryText()
{
    static std::string* text = new (g_Storage) std::string();
    return *text;
}
} // namespace

void SetCurrentDirectory(const std::string& path)
{
    CurrentDirectoryText() = path;
}

void ResetCurrentDirectory()
{
    std::string().swap(CurrentDirectoryText());
}

std::string GetCurrentDirectory()
{
    return CurrentDirectoryText();
}

bool IsAbsolutePath(std::string_view path)
{
    return !path.empty() && path.front() == '/';
}

std::string MakeAbsolutePath(std::string_view path)
{
    if (IsAbsolutePath(path))
        return std::string(path);
    return JoinPath(CurrentDirectoryText(), path);
}
