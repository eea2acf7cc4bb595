/*
 * Probe and Open both forward to the function table from GetVideoDecoder, so the first call to
 * either loads the decoder library; the two URL helpers below work without it.
 */
#include "Host/AVFoundation/VideoFile.h"

#include "Host/AVFoundation/VideoDecoderLibrary.h"
#include "Host/URLConnection/URL.h"

#include <cctype>
#include <cstring>

namespace HostAVFoundation
{
bool VideoFile::Probe(const std::string& path, MediaFileInfo& info, std::string& error)
{
    const VideoDecoderTable* decoder = GetVideoDecoder(error);
    if (decoder == nullptr)
    {
        // `error` already holds the loader's reason; the right side is built whole before the
        // assignment replaces it.
        error = "cannot open " + path + ": " + error;
        return false;
    }
    return decoder->probe(path, info, error);
}

std::unique_ptr<VideoFile> VideoFile::Open(const std::string& path, std::string& error)
{
    const VideoDecoderTable* decoder = GetVideoDecoder(error);
    if (decoder == nullptr)
    {
        error = "cannot open " + path + ": " + error;
        return nullptr;
    }
    // Takes ownership of the raw pointer; a null from the decoder becomes an empty result.
    return std::unique_ptr<VideoFile>(decoder->open(path, error));
}

std::string FilePathOfURL(const std::string& text)
{
    const std::optional<URL> url = URL::FromString(text);
    return url ? url->FilePath() : std::string();
}

std::string FileURLForPath(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : path)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        // strchr also matches the terminating zero, so a NUL byte is ruled out first and becomes
        // %00; '%' is not listed and becomes %25.
        if (std::isalnum(byte) || (c != '\0' && std::strchr("/-._~!$&'()*+,;=:@", c) != nullptr))
            url += c;
        else
        {
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 15];
        }
    }
    return url;
}
} // namespace HostAVFoundation
