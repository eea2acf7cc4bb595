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
/// Paced (refreshes > 0): a request's news (response, data, end) arrives
/// whole at the refresh that many refreshes after the one it started in,
/// that refresh waiting up to 5 s for the server when it must, so a headless
/// run on the virtual clock sees it at the same refresh every time. A server
/// still silent then is left to the network (a held server, a script's
/// time-out on the virtual clock). 0: news arrives
/// whenever the network brings it (a window's real clock). A request someone
/// waits for is released at once.
void SetWWWRequestPacing(int refreshes);
/// The headless pacing a setting asks for: unset or empty, 6 refreshes (a
/// tenth of a second); "clock", none (news when the network brings it: not
/// repeatable); a whole number from 1 to 3600, that many. Anything else is
/// reported and gives the default.
int WebRequestPacingFromSetting(const char* setting);
/// At quit: runs the URL connections until none is active or a second has
/// passed. A device's loading thread carries a started request on by itself;
/// here a connection moves only when it is run.
void FinishWWWConnectionsAtQuit();
