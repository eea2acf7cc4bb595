#pragma once
// The connection errors that stand for libcurl's result codes, with the
// platform's descriptions.

#include "Host/URLConnection/URLConnection.h"

#include <curl/curl.h>

/// curl's own error text is left out: it may name more of the request than
/// an error shown to scripts should.
URLError CurlErrorToURLError(CURLcode code);
