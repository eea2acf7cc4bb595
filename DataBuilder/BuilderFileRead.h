#pragma once
// Every file the data builder reads comes through here: the JSON sources,
// the images and cube faces, the shader texts, the bundle's information, the
// compiled assemblies and the files it reads back. Only a regular file of at
// most kMaxBuilderFileBytes is read, through the descriptor it was opened
// with, so a folder, a pipe (which would wait for a writer) or a device
// (/dev/zero never ends) gets a clear refusal. Files a source names stay in
// the source folder once links are resolved.

#include <cstdint>
#include <string>

/// The most bytes of any one file the builder reads.
constexpr int64_t kMaxBuilderFileBytes = int64_t(256) << 20;

/// The whole file at path; false with error as "'shown': reason".
bool ReadBuilderFile(const std::string& path, const std::string& shown, std::string& bytes, std::string& error,
                     int64_t limit = kMaxBuilderFileBytes);

/// The file a source names, relative to the source folder: refused when the
/// name leaves the folder (absolute, "..") or resolves outside it through a
/// link; then read as ReadBuilderFile reads, the name shown in error.
bool ReadSourceFolderFile(const std::string& folder, const std::string& name, std::string& bytes,
                          std::string& error, int64_t limit = kMaxBuilderFileBytes);
