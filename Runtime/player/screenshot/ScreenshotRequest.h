#pragma once
// The screenshot a script asked for, kept until the present step captures
// it. Main thread only.

#include <string>

struct ScreenshotRequest
{
    /// Where the image goes: inside the Documents folder.
    std::string path;
    /// 0 to 16; below 2 the image has the window's size.
    int superSize = 0;
};

/// The largest size factor a request keeps.
constexpr int kMaxScreenshotSuperSize = 16;

/// The file name names a file inside the Documents folder: a name with ".."
/// or an absolute one is refused (reported) and nothing is requested. The
/// factor is clamped to 0..16. A second request before the capture replaces
/// the first. True when recorded.
bool RequestScreenshot(const std::string& fileName, int superSize);
bool IsScreenshotPending();
/// The pending request, left pending; null when there is none.
const ScreenshotRequest* PendingScreenshotRequest();
/// Hands the pending request over and forgets it; false when there is none.
bool TakeScreenshotRequest(ScreenshotRequest& request);
