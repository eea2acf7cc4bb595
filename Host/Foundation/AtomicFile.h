#pragma once
// Replacing a file in one step, for every store the stand-ins keep in the
// sandbox (preferences, the Game Center store, screenshots). The new content
// goes to a hidden temporary file beside the target, made exclusively under a
// fresh unique name (never an existing file or a planted link), flushed, then
// renamed over the target, so an interrupted write leaves the previous file
// whole and nothing outside the folder is ever written through a link.

#include <functional>
#include <string>

namespace HostFoundation
{
/// Writes bytes as the whole new content of path, making its folder when it is
/// missing. False, with the reason in error, and the previous file untouched,
/// when any step fails. beforeReplace, when set, runs with the complete
/// temporary file's path right before the rename (tests interrupt there).
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error,
                         const std::function<void(const std::string& temporaryPath)>& beforeReplace = {});

/// Replaces one file again and again the way WriteFileAtomically does; its
/// folder and temporary name are made once, so a write takes no heap call
/// (a save every few frames).
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const std::string& path);

    bool Write(const std::string& bytes, std::string& error,
               const std::function<void(const std::string& temporaryPath)>& beforeReplace = {});
    const std::string& GetPath() const { return m_Path; }

private:
    std::string m_Path;
    std::string m_Folder;
    // The folder, the hidden prefix and mkstemp's six characters, set again before each write.
    std::string m_Temporary;
};

/// Removes the temporary files that writes of path killed midway left beside
/// it (regular files only; a link of that name is removed, never followed).
/// Returns how many were removed.
int RemoveStaleAtomicTemporaries(const std::string& path);
} // namespace HostFoundation
