#pragma once
// The screenshot a script asked for, kept until the capture takes it. Main
// thread only.

#include <string>

struct ScriptScreenshotRequest
{
    /// Where the image goes: inside the Documents folder.
    std::string path;
    /// 0 to 16.
    int superSize = 0;
};

/// The file name names a file inside the Documents folder: a name with ".."
/// or an absolute one is refused (reported) and nothing is requested.
/// The super-size factor is clamped to 0..16. True when recorded.
bool QueueScreenshot(const std::string& fileName, int superSize);
/// Hands the pending request over and forgets it; false when there is none.
bool TakeScreenshotRequest(ScriptScreenshotRequest& request);
