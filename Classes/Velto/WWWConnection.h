#pragma once
// The connection functions of web requests: the plain interface between
// iPhoneWWW and the URL connection with its delegate.

#include "Host/URLConnection/URLRequest.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <cstddef>
#include <string>

class iPhoneWWW;
class VeltoWWWConnectionDelegate;

/// Starts a GET of url with the header fields; the returned delegate is the
/// caller's (free it with WWWConnectionDestroy).
VeltoWWWConnectionDelegate* WWWConnectionStartGet(iPhoneWWW* udata, const URLRequest::HeaderFields& headers,
                                                  const char* url);
/// Starts a POST with a copy of the body and "Content-Length" set to its length.
VeltoWWWConnectionDelegate* WWWConnectionStartPost(iPhoneWWW* udata, const URLRequest::HeaderFields& headers,
                                                   const char* url, const void* body, int bodyLength);
/// Cancels the connection, releases the body and frees the delegate.
void WWWConnectionDestroy(VeltoWWWConnectionDelegate* delegate);
/// The body received so far (null while empty) and its length.
const UInt8* WWWConnectionGetData(VeltoWWWConnectionDelegate* delegate);
size_t WWWConnectionGetDataLength(VeltoWWWConnectionDelegate* delegate);
/// The URL without user and password; empty for a URL that did not parse.
std::string WWWConnectionGetURL(VeltoWWWConnectionDelegate* delegate);
/// Marks the delegate: the connection stops at its next data chunk.
void WWWConnectionAbort(VeltoWWWConnectionDelegate* delegate);
/// Runs the URL connections once, waiting up to timeoutSeconds. False when
/// the delegate's connection is over (finished, failed or cancelled) or when
/// called from inside a connection callback, where waiting cannot help.
bool WWWConnectionWaitForActivity(VeltoWWWConnectionDelegate* delegate, double timeoutSeconds);
/// At quit: runs the URL connections until none is active or a second has
/// passed. A device's loading thread carries a started request on by itself;
/// here a connection moves only when it is run.
void FinishWWWConnectionsAtQuit();
