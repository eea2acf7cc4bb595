/*
 * Holds a fixed table of font files and builds a folder of symbolic links from it.
 * MakeSystemFontFolder works through the table row by row, naming a link by the first column and
 * pointing it at the second under a given root. GetSystemFontFiles hands out the same table, so
 * its readers and the link maker agree on the names. GetSystemFontFolder only picks a path; it
 * neither makes nor checks the folder.
 */
#include "Host/SystemFonts/HostSystemFonts.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifndef VELTO_SYSTEM_FONT_FOLDER
// A definition given on the compiler's command line wins; the guard lets the file compile without
// one.
#define VELTO_SYSTEM_FONT_FOLDER ""
#endif

namespace HostSystemFonts
{
namespace
{
// The phone's file names; each stands in with a Debian face of the same role.
const SystemFontFile kFiles[] = {
    {"Arial.ttf", "truetype/liberation2/LiberationSans-Regular.ttf", "Liberation Sans"},
    {"ArialBold.ttf", "truetype/liberation2/LiberationSans-Bold.ttf", "Liberation Sans"},
    {"ArialItalic.ttf", "truetype/liberation2/LiberationSans-Italic.ttf", "Liberation Sans"},
    {"ArialBoldItalic.ttf", "truetype/liberation2/LiberationSans-BoldItalic.ttf", "Liberation Sans"},
    {"TimesNewRoman.ttf", "truetype/liberation2/LiberationSerif-Regular.ttf", "Liberation Serif"},
    {"TimesNewRomanBold.ttf", "truetype/liberation2/LiberationSerif-Bold.ttf", "Liberation Serif"},
    {"TimesNewRomanItalic.ttf", "truetype/liberation2/LiberationSerif-Italic.ttf", "Liberation Serif"},
    {"TimesNewRomanBoldItalic.ttf", "truetype/liberation2/LiberationSerif-BoldItalic.ttf", "Liberation Serif"},
    {"CourierNew.ttf", "truetype/liberation2/LiberationMono-Regular.ttf", "Liberation Mono"},
    {"CourierNewBold.ttf", "truetype/liberation2/LiberationMono-Bold.ttf", "Liberation Mono"},
    {"CourierNewItalic.ttf", "truetype/liberation2/LiberationMono-Italic.ttf", "Liberation Mono"},
    {"CourierNewBoldItalic.ttf", "truetype/liberation2/LiberationMono-BoldItalic.ttf", "Liberation Mono"},
    {"Verdana.ttf", "truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans"},
    {"VerdanaBold.ttf", "truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVu Sans"},
    {"VerdanaItalic.ttf", "truetype/dejavu/DejaVuSans-Oblique.ttf", "DejaVu Sans"},
    {"VerdanaBoldItalic.ttf", "truetype/dejavu/DejaVuSans-BoldOblique.ttf", "DejaVu Sans"},
    {"Georgia.ttf", "truetype/dejavu/DejaVuSerif.ttf", "DejaVu Serif"},
    {"GeorgiaBold.ttf", "truetype/dejavu/DejaVuSerif-Bold.ttf", "DejaVu Serif"},
    {"GeorgiaItalic.ttf", "truetype/dejavu/DejaVuSerif-Italic.ttf", "DejaVu Serif"},
    {"GeorgiaBoldItalic.ttf", "truetype/dejavu/DejaVuSerif-BoldItalic.ttf", "DejaVu Serif"},
    {"TrebuchetMS.ttf", "truetype/dejavu/DejaVuSansCondensed.ttf", "DejaVu Sans"},
    {"TrebuchetMSBold.ttf", "truetype/dejavu/DejaVuSansCondensed-Bold.ttf", "DejaVu Sans"},
    {"TrebuchetMSItalic.ttf", "truetype/dejavu/DejaVuSansCondensed-Oblique.ttf", "DejaVu Sans"},
    {"TrebuchetMSBoldItalic.ttf", "truetype/dejavu/DejaVuSansCondensed-BoldOblique.ttf", "DejaVu Sans"},
    {"Fallback.ttf", "truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans"},
    {"LastResort.ttf", "truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans"},
};
} // namespace

std::string GetSystemFontFolder()
{
    // A variable that is set but empty counts as unset. It is read on each call, so the answer can
    // change during a run.
    if (const char* folder = std::getenv("VELTO_SYSTEM_FONTS"); folder != nullptr && *folder != 0)
        return folder;
    return VELTO_SYSTEM_FONT_FOLDER;
}

const SystemFontFile* GetSystemFontFiles(int& count)
{
    count = static_cast<int>(sizeof(kFiles) / sizeof(kFiles[0]));
    // The table is static, so the pointer stays valid for the whole run and must not be freed.
    return kFiles;
}

bool MakeSystemFontFolder(const std::string& folder, const std::string& fontRoot)
{
    if (!CreateDirectoryRecursive(folder))
    {
        ErrorString("Cannot make the system font folder " + folder);
        return false;
    }
    for (const SystemFontFile& file : kFiles)
    {
        const std::string target = JoinPath(fontRoot, file.debianFile);
        // The old link goes first, because symlink fails with EEXIST on a name already in use. Its
        // removal comes before the target check, so a font that has since been uninstalled leaves
        // no stale link. On a first run there is nothing to remove, hence the ignored result.
        const std::string link = JoinPath(folder, file.name);
        (void)unlink(link.c_str());
        // symlink does not look at its target and would create a dangling link without complaint.
        if (!FileExists(target))
        {
            WarningString("The system font " + std::string(file.name) + " has no file: " + target +
                          " is missing; it is skipped");
            continue;
        }
        // The system resolves a relative target from the link's own folder, so fontRoot should be
        // absolute, as kDebianFontRoot is.
        if (symlink(target.c_str(), link.c_str()) != 0)
            ErrorString("Cannot link " + link + ": " + std::strerror(errno));
    }
    // True says that the folder exists, not that every link was made.
    return true;
}
} // namespace HostSystemFonts
