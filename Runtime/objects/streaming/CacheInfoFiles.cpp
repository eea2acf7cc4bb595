/*
 * Converts the cache's bookkeeping between values and line-based text, and moves that text to and
 * from disk. Both parsers go through the same line splitter, so blank lines never shift a field.
 * The folder format is handled purely as text, while ReadCacheInfo opens its file itself and
 * WriteCacheTextFile stores whatever text it is given.
 */
#include "Runtime/objects/streaming/CacheInfoFiles.h"

#include "Runtime/core/utilities/File.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/core/utilities/WordUtility.h"

#include <cstdlib>

namespace
{
constexpr int kCacheInfoFormat = 1;

/// The lines of the text, empty ones skipped.
std::vector<std::string> SplitNonEmptyLines(const std::string& text)
{
    // "a\n\nb" gives "a" and "b": the second break is found at begin itself, so nothing is added.
    // A last line without a break still counts.
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size())
    {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        if (end > begin)
            lines.emplace_back(text, begin, end - begin);
        begin = end + 1;
    }
    return lines;
}

/// A value written with "%llu" from a sign-extended 32-bit time.
int32_t ParseStoredTime(const std::string& line)
{
    // A time of -1 is stored as 18446744073709551615; narrowing to 32 bits gives -1 again.
    return static_cast<int32_t>(std::strtoull(line.c_str(), nullptr, 10));
}
} // namespace

bool FormatFolderInfo(const std::vector<std::string>& names, int32_t time, std::string& text)
{
    // Time 100 with files a and b gives the lines -1, 100, 2, a, b. ParseFolderInfo requires the
    // negative first line.
    std::string built = FormatString("-1\n%d\n%d\n", time, static_cast<int>(names.size()));
    for (const std::string& name : names)
    {
        if (name.empty() || name.find('\n') != std::string::npos)
            return false;
        built += name;
        built += '\n';
    }
    text.swap(built);
    return true;
}

bool ParseFolderInfo(const std::string& text, const std::string& folder, int32_t* time,
                     std::vector<std::string>* names)
{
    const std::vector<std::string> lines = SplitNonEmptyLines(text);
    if (lines.size() < 3 || StringToInt(lines[0].c_str()) >= 0)
        return false;
    // The sign is tested before the cast, which would turn a negative count into a huge one. Five
    // lines leave room for two names, so a count of 3 is refused.
    const int count = StringToInt(lines[2].c_str());
    if (count < 0 || static_cast<size_t>(count) > lines.size() - 3)
        return false;
    // All names are checked before either output is written, so a refused text changes neither.
    for (int i = 0; i < count; ++i)
    {
        std::string joined;
        if (!JoinPathSafe(folder, lines[3 + i], joined))
            return false;
    }
    if (time)
        *time = StringToInt(lines[1].c_str());
    if (names)
        names->assign(lines.begin() + 3, lines.begin() + 3 + count);
    return true;
}

std::string FormatCacheInfo(int32_t expirationTime, int32_t oldestTime)
{
    // Sign extension first, as the stored format has always been written.
    return FormatString("%llu\n%d\n%llu\n", static_cast<unsigned long long>(static_cast<int64_t>(expirationTime)),
                        kCacheInfoFormat, static_cast<unsigned long long>(static_cast<int64_t>(oldestTime)));
}

void ReadCacheInfo(const std::string& folder, int32_t& expirationTime, int32_t& oldestTime)
{
    std::string text;
    if (!ReadFileToString(JoinPath(folder, kCacheInfoFileName), text))
        return;
    const std::vector<std::string> lines = SplitNonEmptyLines(text);
    if (lines.empty())
        return;
    expirationTime = ParseStoredTime(lines[0]);
    // A file holding only the first line still supplies the expiration time.
    if (lines.size() >= 3 && StringToInt(lines[1].c_str()) > 0)
        oldestTime = ParseStoredTime(lines[2]);
}

size_t WriteCacheTextFile(const std::string& path, const std::string& text)
{
    File file;
    if (!file.Open(path, kFileModeWrite, kFileOpenSilent | kFileOpenRetry))
        return 0;
    // The result is kept until after Close, so a failed write closes the file too.
    const bool written = file.Write(text.data(), text.size());
    file.Close();
    // An empty text also gives 0, the same as a failure.
    return written ? text.size() : 0;
}
