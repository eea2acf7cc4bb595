#pragma once
// The built-in table of the system's font files, one list per band of
// system versions: for every face of every file its family, style name,
// style flags and face flags, so the system font index never opens the
// files it lists. Rows point at constant texts of the program. The shell
// picks the band at start-up from its version flags; the catalogue is filled
// from that band's list on first use. Main thread.

#include <map>
#include <string>

struct SystemFontFaceInfo
{
    const char* familyName = nullptr;
    const char* styleName = nullptr;
    /// FreeType's: bit 0 italic, bit 1 bold.
    int styleFlags = 0;
    /// FreeType's; every row has bit 0 (scalable).
    int faceFlags = 0;
};

/// File name (no folder, no extension; byte order) -> face index -> face.
using SystemFontCatalogue = std::map<std::string, std::map<int, SystemFontFaceInfo>>;

/// Which list the running system's fonts follow.
enum SystemFontBand
{
    kSystemFontBandNone = 0,
    kSystemFontBand42,
    kSystemFontBand50,
    kSystemFontBand60,
    kSystemFontBand70,
    kSystemFontBand80,
};

/// From the shell's version flags; 4.3 takes the 4.2 list, older systems none.
SystemFontBand SystemFontBandForVersionFlags(bool atLeast42, bool atLeast50, bool atLeast60, bool atLeast70,
                                             bool atLeast80);
/// Set by the shell before the first lookup; the 8.0 list until then.
void SetSystemFontBand(SystemFontBand band);
SystemFontBand GetSystemFontBand();

/// Fills an empty catalogue with the band's list; one that holds a file is
/// left alone.
void FillSystemFontCatalogue(SystemFontCatalogue& catalogue);

/// One row of a list (SystemFontCatalogueRows.cpp).
struct SystemFontCatalogueRow
{
    const char* fileKey;
    int faceIndex;
    SystemFontFaceInfo face;
};
/// The rows of a band's list; count 0 for kSystemFontBandNone.
const SystemFontCatalogueRow* GetSystemFontCatalogueRows(SystemFontBand band, int& count);
