#include "DataBuilder/FontSource.h"

#include "Host/SystemFonts/HostSystemFonts.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/freetype/FontFileInfo.h"

bool FillFontFromSource(Font& font, const nlohmann::json& entry, std::string& error)
{
    for (auto key = entry.begin(); key != entry.end(); ++key)
    {
        if (key.key() != "file" && key.key() != "family")
        {
            error = "\"font\": unknown key \"" + key.key() + "\" (expected \"file\" and \"family\")";
            return false;
        }
    }
    const auto file = entry.find("file");
    const auto family = entry.find("family");
    if (file == entry.end() || !file->is_string() || file->get<std::string>().empty())
    {
        error = "\"font\": \"file\" must name a file under " + std::string(HostSystemFonts::kDebianFontRoot);
        return false;
    }
    const std::string relative = file->get<std::string>();
    if (relative[0] == '/' || relative.find("..") != std::string::npos)
    {
        error = "\"font\": \"file\" must be a path inside " + std::string(HostSystemFonts::kDebianFontRoot);
        return false;
    }
    if (family == entry.end() || !family->is_string())
    {
        error = "\"font\": \"family\" must give the family FreeType reads from the file";
        return false;
    }
    const std::string path = JoinPath(HostSystemFonts::kDebianFontRoot, relative);
    std::string bytes;
    if (!ReadFileToString(path, bytes) || bytes.empty())
    {
        error = "\"font\": cannot read " + path + " (is its Debian package installed?)";
        return false;
    }
    FontFaceInfo info;
    if (!ReadFontMemoryFaceInfo(bytes.data(), bytes.size(), info) || !info.found)
    {
        error = "\"font\": FreeType cannot read " + path;
        return false;
    }
    if (info.familyName != family->get<std::string>())
    {
        error = "\"font\": " + path + " is of the family \"" + info.familyName + "\", not \"" +
                family->get<std::string>() + "\"";
        return false;
    }
    float ascent = 0.0f, lineSpacing = 0.0f;
    if (font.GetFontSize() <= 0 ||
        !ReadFontMemoryMetrics(bytes.data(), bytes.size(), font.GetFontSize(), ascent, lineSpacing))
    {
        error = "\"font\": the font needs an m_FontSize above 0 to read its metrics";
        return false;
    }
    font.GetFontData().assign(bytes.begin(), bytes.end());
    font.SetAscent(ascent);
    font.SetRawLineSpacing(lineSpacing);
    font.SetConvertCase(kDynamicFontConvertCase);
    return true;
}
