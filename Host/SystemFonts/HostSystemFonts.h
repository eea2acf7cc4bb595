#pragma once
// The stand-in for the device's system font folder. A phone keeps its fonts
// in a folder of the system; here that folder is made by the build
// (build/SystemFonts/Cache): links named like the phone's files, pointing at
// files of the installed Debian font packages, resolved when they are read.
// $VELTO_SYSTEM_FONTS names another folder (test fixtures).

#include <string>

namespace HostSystemFonts
{
/// Where the Debian font packages keep their files.
constexpr const char* kDebianFontRoot = "/usr/share/fonts";

/// $VELTO_SYSTEM_FONTS, else the build's folder.
std::string GetSystemFontFolder();

/// One file of the folder: the phone's name and what stands for it.
struct SystemFontFile
{
    /// The catalogue key with its extension ("Arial.ttf").
    const char* name;
    /// Relative to the Debian font root.
    const char* debianFile;
    /// The family FreeType reads from that file.
    const char* family;
};
/// Every file of the folder.
const SystemFontFile* GetSystemFontFiles(int& count);

/// Makes the folder's links under folder (made when missing) to the files
/// under fontRoot; a missing target is reported once and skipped. False
/// when the folder cannot be made.
bool MakeSystemFontFolder(const std::string& folder, const std::string& fontRoot);
} // namespace HostSystemFonts
