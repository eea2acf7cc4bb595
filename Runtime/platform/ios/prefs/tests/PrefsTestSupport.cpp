/*
 * Looks at and prepares the sandbox's files directly, without the store, so tests can compare what
 * is really on disk.
 */
#include "Runtime/platform/ios/prefs/tests/PrefsTestSupport.h"

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

std::set<std::string> PrefsFixture::FolderNames() const
{
    std::set<std::string> names;
    // A folder that does not exist gives the empty set.
    if (DIR* folder = opendir(PreferencesFolder().c_str()))
    {
        while (dirent* entry = readdir(folder))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.insert(name);
        }
        closedir(folder);
    }
    return names;
}

std::string PrefsFixture::ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void PrefsFixture::PlantPreferencesFile(const std::string& bytes)
{
    // mkdir makes one level at a time, so parents come first; for a folder already there it just
    // fails, and planting again works.
    mkdir((m_Temp / "sandbox").c_str(), 0755);
    mkdir((m_Temp / "sandbox/Library").c_str(), 0755);
    mkdir(PreferencesFolder().c_str(), 0755);
    testsupport::WriteText(PreferencesFile(), bytes);
}
