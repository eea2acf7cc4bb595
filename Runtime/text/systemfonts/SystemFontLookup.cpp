/*
 * Keeps one set of lists behind a global pointer and answers from it which font files exist and
 * what a face is. A face query fills the catalogue, looks up the file's bare name and goes to
 * FreeType only when that name is not listed. The fallback names are filled in when first asked
 * for. Destroying the lists ends every reference to those names.
 */
#include "Runtime/text/systemfonts/SystemFontLookup.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/text/freetype/FontFileInfo.h"
#include "Runtime/text/systemfonts/SystemFontCatalogue.h"

#include <memory>
#include <set>

namespace
{
struct SystemFontLists
{
    std::vector<std::string> fontDirectories;
    SystemFontCatalogue catalogue;
    std::vector<std::string> fallbackFamilies;
};

std::unique_ptr<SystemFontLists> g_Lists;

SystemFontLists& Lists()
{
    // A lookup before the module's start, or after its end, makes the lists anew.
    if (g_Lists == nullptr)
        CreateSystemFontLists();
    return *g_Lists;
}

bool IsFontFileExtension(const std::string& extension)
{
    const std::string lowered = ToLower(extension);
    return lowered == "ttf" || lowered == "ttc" || lowered == "otf" || lowered == "dfont";
}
} // namespace

void CreateSystemFontLists()
{
    if (g_Lists == nullptr)
        g_Lists = std::make_unique<SystemFontLists>();
}

void DestroySystemFontLists()
{
    g_Lists.reset();
}

const std::vector<std::string>& GetFallbackFontNames()
{
    std::vector<std::string>& families = Lists().fallbackFamilies;
    if (families.empty())
        families = {"Arial",      "Arial Unicode MS", "Microsoft Sans Serif", "Microsoft YaHei",
                    "Gulim",      "MS Gothic",        "Hiragino Kaku Gothic ProN", "Heiti TC",
                    "AppleGothic", ".LastResort",     "LastResort"};
    return families;
}

void GetFontPaths(std::vector<std::string>& paths)
{
    paths.clear();
    SystemFontLists& lists = Lists();
    // Assigned rather than appended, so repeated calls still leave one folder in the list.
    lists.fontDirectories.assign(1, GetSystemFontDirectory());
    for (const std::string& directory : lists.fontDirectories)
    {
        // The set is what gives the ascending order within a folder.
        std::set<std::string> entries;
        if (directory.empty() || !ListDirectory(directory, entries))
            continue;
        for (const std::string& entry : entries)
        {
            if (IsFontFileExtension(GetExtension(entry)))
                paths.push_back(entry);
        }
    }
}

FontFaceInfo GetFontFaceInfo(const std::string& path, int faceIndex)
{
    SystemFontCatalogue& catalogue = Lists().catalogue;
    FillSystemFontCatalogue(catalogue);
    const auto file = catalogue.find(StripExtension(GetFileNamePart(path)));
    if (file != catalogue.end() && !file->second.empty())
    {
        FontFaceInfo info;
        // The map's keys are ordered, so the last is the highest index: rows for faces 0 and 2
        // give a count of 3.
        info.faceCount = file->second.rbegin()->first + 1;
        const auto face = file->second.find(faceIndex);
        if (face != file->second.end())
        {
            info.found = true;
            info.familyName = face->second.familyName;
            info.styleName = face->second.styleName;
            info.styleFlags = face->second.styleFlags;
            info.faceFlags = face->second.faceFlags;
        }
        // A listed file without this face returns here with found false but the count set;
        // FreeType is not asked.
        return info;
    }
    return ReadFontFileFaceInfo(path, faceIndex);
}
