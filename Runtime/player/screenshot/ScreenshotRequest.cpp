/*
 * Keeps at most one screenshot request in file-level state: it is recorded here, can be looked at
 * without being used up, and is handed over once. The pending flag alone decides whether the
 * stored request counts, since taking it leaves the old path behind.
 */
#include "Runtime/player/screenshot/ScreenshotRequest.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"

#include <algorithm>

namespace
{
bool g_Pending = false;
ScreenshotRequest g_Request;
} // namespace

bool RequestScreenshot(const std::string& fileName, int superSize)
{
    const std::string documents = GetDocumentsFolder();
    if (documents.empty())
    {
        ErrorString("CaptureScreenshot: there is no Documents folder to write the screenshot into");
        return false;
    }
    std::string path;
    // A refused name returns before any state is touched, so an earlier pending request survives
    // it.
    if (!JoinPathSafe(documents, fileName, path))
        return false;
    g_Request.path = path;
    g_Request.superSize = std::clamp(superSize, 0, kMaxScreenshotSuperSize);
    g_Pending = true;
    return true;
}

bool IsScreenshotPending()
{
    return g_Pending;
}

const ScreenshotRequest* PendingScreenshotRequest()
{
    return g_Pending ? &g_Request : nullptr;
}

bool TakeScreenshotRequest(ScreenshotRequest& request)
{
    if (!g_Pending)
        return false;
    request = g_Request;
    g_Pending = false;
    return true;
}
