#pragma once
// Reading a store or settings file whole (preferences, the Game Center store,
// the bundle's Info.json). Only a regular file is read: a folder, a device or
// a pipe at the path (a link planted there, say to /dev/zero or to a pipe no
// one writes) is refused before a byte is read, so it can neither block the
// reader nor feed it without end.

#include <string>

namespace HostFoundation
{
/// The whole regular file at path into text (links followed): 0, or the errno
/// of the failure: ENOENT when nothing is there, EINVAL when what is there is
/// not a regular file.
int ReadWholeFile(const std::string& path, std::string& text);

/// The failure ReadWholeFile returned, in words.
std::string DescribeReadFailure(int error);
} // namespace HostFoundation
