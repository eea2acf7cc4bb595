#pragma once
// The fonts installed on the device, for characters no font of the project
// has: the font files of the platform's system font folder, what each of
// their faces is (from the built-in catalogue, or read through FreeType for
// files it does not list), and the family names tried last. Main thread.

#include <string>
#include <vector>

struct FontFaceInfo
{
    std::string familyName;
    std::string styleName;
    /// FreeType's bits: 1 italic, 2 bold.
    int styleFlags = 0;
    /// FreeType's face flags (1 scalable).
    int faceFlags = 0;
    /// Faces of the file.
    int faceCount = 0;
    bool found = false;
};

/// Made by the font module's start and destroyed by its end.
void CreateSystemFontLists();
void DestroySystemFontLists();

/// "Arial", "Arial Unicode MS", ... ".LastResort", "LastResort".
const std::vector<std::string>& GetFallbackFontNames();
/// Full paths of the font files (ttf, ttc, otf, dfont in any case) of the
/// system font folder, in ascending order; none when it cannot be read.
void GetFontPaths(std::vector<std::string>& paths);
/// The face of the file: from the catalogue when it lists the file,
/// otherwise read through FreeType.
FontFaceInfo GetFontFaceInfo(const std::string& path, int faceIndex);
