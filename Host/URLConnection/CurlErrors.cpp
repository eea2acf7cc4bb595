/*
 * Turns a libcurl result code into the error a connection hands its delegate. A switch pairs the
 * codes it knows with a fixed error number and text, and several codes may share one pair. Other
 * codes become the unknown error.
 */
#include "Host/URLConnection/CurlErrors.h"

#include "Host/URLConnection/CurlLibrary.h"

URLError CurlErrorToURLError(CURLcode code)
{
    switch (code)
    {
    case CURLE_UNSUPPORTED_PROTOCOL:
        return {kURLErrorUnsupportedURL, "unsupported URL"};
    case CURLE_URL_MALFORMAT:
        return {kURLErrorBadURL, "bad URL"};
    case CURLE_COULDNT_RESOLVE_HOST:
        return {kURLErrorCannotFindHost, "A server with the specified hostname could not be found."};
    case CURLE_COULDNT_CONNECT:
        return {kURLErrorCannotConnectToHost, "Could not connect to the server."};
    case CURLE_OPERATION_TIMEDOUT:
        return {kURLErrorTimedOut, "The request timed out."};
    case CURLE_PEER_FAILED_VERIFICATION:
        return {kURLErrorServerCertificateUntrusted, "The certificate for this server is invalid."};
    case CURLE_SSL_CONNECT_ERROR:
        return {kURLErrorSecureConnectionFailed,
                "An SSL error has occurred and a secure connection to the server cannot be made."};
    // A local file that cannot be read and a missing remote one give the caller the same error.
    case CURLE_FILE_COULDNT_READ_FILE:
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return {kURLErrorFileDoesNotExist, "The requested URL was not found on this server."};
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return {kURLErrorNetworkConnectionLost, "The network connection was lost."};
    case CURLE_WEIRD_SERVER_REPLY:
        return {kURLErrorBadServerResponse, "cannot parse response"};
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_ACCESS_DENIED:
        return {kURLErrorResourceUnavailable, "The requested resource is not available."};
    // The text for the code comes from the loaded function table, so this branch needs a curl load
    // that succeeded before. The cases above do without it.
    default:
        return {kURLErrorUnknown, std::string("The operation couldn't be completed. (") + LoadedCurl().easy_strerror(code) +
                                      ")"};
    }
}
