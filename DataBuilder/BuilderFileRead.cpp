/*
 * Reads files whole up to a size limit, with errors that show the name the user knows; a name from
 * a source is first checked as text, then with links resolved, to stay in its folder.
 */
#include "DataBuilder/BuilderFileRead.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"

bool ReadBuilderFile(const std::string& path, const std::string& shown, std::string& bytes, std::string& error,
                     int64_t limit)
{
    std::string reason;
    if (ReadRegularFile(path, limit, bytes, reason))
        return true;
    error = "'" + shown + "': " + reason;
    return false;
}

bool ReadSourceFolderFile(const std::string& folder, const std::string& name, std::string& bytes,
                          std::string& error, int64_t limit)
{
    // A refused name thus leaves no bytes from an earlier read.
    bytes.clear();
    std::string path;
    if (!JoinPathSafe(folder, name, path))
    {
        error = "'" + name + "' is not a path inside the source's folder";
        return false;
    }
    if (!ResolvesInsideFolder(path, folder))
    {
        error = "'" + name + "' leads out of the source's folder through a link";
        return false;
    }
    return ReadBuilderFile(path, name, bytes, error, limit);
}
