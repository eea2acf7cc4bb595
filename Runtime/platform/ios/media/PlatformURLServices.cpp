/*
 * Passes a URL text to the shared opener and logs the outcome, and wraps nettle's MD5 behind a
 * check of its pointers.
 */
#include "Runtime/platform/ios/media/PlatformURLServices.h"

#include "Host/WebView/URLOpener.h"
#include "Runtime/core/utilities/LogReport.h"

#include <nettle/md5.h>

#include <string>

void OpenURL(const char* url)
{
    const std::string text = url != nullptr ? url : "";
    if (HostWebView::URLOpener::Shared().Open(text))
        LogString("Opening URL with the system: " + text);
    else
        WarningString("OpenURL: \"" + text + "\" is not a URL; nothing was opened");
}

bool ComputeMD5(const uint8_t* data, size_t length, uint8_t digest[16])
{
    if (digest == nullptr || (data == nullptr && length != 0))
    {
        ErrorString("ComputeMD5: no data or no place for the digest");
        return false;
    }
    md5_ctx context;
    md5_init(&context);
    // Null data with length 0 is accepted; the update is then skipped and the digest is that of
    // empty input.
    if (length != 0)
        md5_update(&context, length, data);
    md5_digest(&context, MD5_DIGEST_SIZE, digest);
    return true;
}
