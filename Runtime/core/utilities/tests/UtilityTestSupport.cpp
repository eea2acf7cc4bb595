/*
 * Removes a TempFolder's directory tree from its destructor, using plain POSIX calls.
 */
#include "UtilityTestSupport.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport
{
namespace
{
void RemoveTree(const std::string& path)
{
    struct stat info;
    // lstat does not follow links, so a link to a folder is unlinked itself and the folder it
    // points to keeps its content.
    if (lstat(path.c_str(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode))
    {
        // Restore search rights a test may have taken away.
        chmod(path.c_str(), 0755);
        if (DIR* directory = opendir(path.c_str()))
        {
            while (dirent* entry = readdir(directory))
            {
                std::string name = entry->d_name;
                if (name != "." && name != "..")
                    RemoveTree(path + "/" + name);
            }
            closedir(directory);
        }
        // rmdir takes only an empty folder, so it has to come after the entries are gone.
        rmdir(path.c_str());
    }
    else
    {
        unlink(path.c_str());
    }
}
} // namespace

TempFolder::~TempFolder()
{
    if (!m_Path.empty())
        RemoveTree(m_Path);
}
} // namespace testsupport
