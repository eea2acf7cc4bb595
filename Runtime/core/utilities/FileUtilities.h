#pragma once
// Whole-file helpers and file-system operations. Every path is resolved with
// MakeAbsolutePath. Missing files are an ordinary answer here (callers probe
// with these), so only real faults are reported: a folder where a file was
// expected, a file that yields fewer bytes than it measured.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

/// The file's size in bytes; 0 when it cannot be opened.
int64_t FileSizeOf(const std::string& path);
/// Reads the first length bytes; false when the file is shorter or unreadable.
bool ReadFileIntoBuffer(const std::string& path, void* buffer, size_t length);
/// The whole file; on failure the text is emptied and the result is false.
bool ReadFileToString(const std::string& path, std::string& text);
/// The whole file, read through the descriptor it was opened with: false,
/// with the reason in error and nothing reported, when that is not a regular
/// file (a folder, a pipe, a device, a socket; a pipe is opened without
/// waiting for a writer), when it holds more than limit bytes, or when it
/// cannot be read. What the checks see is what is read.
bool ReadRegularFile(const std::string& path, int64_t limit, std::string& bytes, std::string& error);
/// Once links and ".." are resolved, the path is the folder or lies inside
/// it. Parts that do not exist yet are taken as they are written.
bool ResolvesInsideFolder(const std::string& path, const std::string& folder);
/// Creates or truncates the file and writes the bytes.
bool WriteBytesToFile(const void* bytes, size_t length, const std::string& path);
/// Writes the bytes into a temporary file of a name no one else holds beside
/// the path, then renames it over the path: a reader meets the old file or
/// the whole new one, and writers racing for one path never share a file.
/// False, with the reason reported and nothing left behind, on failure.
bool WriteBytesToFileReplacing(const void* bytes, size_t length, const std::string& path);

/// A regular file exists at the path (links are followed).
bool FileExists(const std::string& path);
/// A folder exists at the path (links are followed).
bool DirectoryExists(const std::string& path);
/// Makes one folder (mode 0755), not its parents. True when it exists
/// afterwards; false when a regular file has the name.
bool MakeDirectory(const std::string& path);

/// Inserts JoinPath (path, name) for every entry of the folder but ".", ".."
/// and the ignored names. Not recursive. False when the folder cannot be opened.
bool ListDirectory(const std::string& path, std::set<std::string>& entries);
/// Names a listing skips: empty, hidden (".x"), "cvs" in any case, backups
/// ending in "~", and names of at least 4 characters ending in ".tmp" in any case.
bool IsIgnoredDirectoryEntry(const char* name, size_t length);

/// Removes the path and, for a folder, everything in it; a final symbolic
/// link is removed, not followed. 0 on success, else the first failure's
/// non-zero result. The path is taken as given (not made absolute).
int RemovePathRecursive(const std::string& path);
/// RemovePathRecursive on the absolute path; true on success. An empty path
/// is refused (it would name the current directory).
bool RemovePath(const std::string& path);
/// Renames or moves; true on success.
bool RenamePath(const std::string& from, const std::string& to);

/// True when someone holds an exclusive advisory lock (flock) on the file,
/// or on any file below the folder. A file that cannot be opened counts as
/// locked. The probe takes and drops the lock at once.
bool IsPathLocked(const std::string& path);
