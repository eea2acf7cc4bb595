/*
 * Runs URL requests on one shared curl multi handle, driven by repeated calls of
 * RunURLConnections. Each connection owns a Transfer, which makes one curl request, a hop, at a
 * time and starts another for a redirect or an accepted credential. curl's callbacks only store
 * header lines, body bytes and counts, and Dispatch later turns that record into delegate calls. A
 * delegate may cancel from inside a call, so ended is checked before the work goes on. The shared
 * list keeps a connection alive until it has ended or everything is shut down.
 */
#include "Host/URLConnection/URLConnection.h"

#include "Host/Foundation/HostFoundation.h"

#include "Host/URLConnection/CurlErrors.h"
#include "Host/URLConnection/CurlLibrary.h"
#include "Host/URLConnection/HTTPHeaderBlock.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/LogReport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace
{
// The 17th redirect fails the connection. The count covers the whole connection, and answering a
// challenge does not reset it.
constexpr int kMaximumRedirects = 16;
constexpr const char* kAllowedProtocols = "http,https,ftp,file";
constexpr const char* kRedirectProtocols = "http,https";
/// The setting naming a PEM bundle of the certificate authorities to trust.
constexpr const char* kCABundleSetting = "VELTO_CA_FILE";

bool SchemeIs(const URL& url, const char* scheme)
{
    return strcasecmp(url.Scheme().c_str(), scheme) == 0;
}

bool IsHTTPScheme(const URL& url)
{
    return SchemeIs(url, "http") || SchemeIs(url, "https");
}

/// A file URL reaches only what the application's own sandbox would let it
/// read: the bundle (with the Data folder) and the sandbox's folders, after
/// links and ".." are resolved.
bool IsReadableFileURL(const URL& url)
{
    return HostFoundation::IsInsideApplicationFolders(url.FilePath());
}

/// What a file URL names is read on the main thread: only a regular file
/// ends. A pipe would block the loop in the read until a writer came, a
/// device such as /dev/zero would never end.
bool IsRegularFileURL(const URL& url)
{
    struct stat info;
    // A path stat cannot reach passes here, so that curl tries to open it and reports the file
    // error itself. stat follows links, so a link is judged by its target.
    return stat(url.FilePath().c_str(), &info) != 0 || S_ISREG(info.st_mode);
}

bool IsSupportedScheme(const URL& url)
{
    return IsHTTPScheme(url) || SchemeIs(url, "ftp") || SchemeIs(url, "file");
}

std::string LowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string ServerKey(const URL& url)
{
    return LowerCase(url.Scheme()) + "://" + LowerCase(url.HostForAuthority()) + ":" +
           std::to_string(url.EffectivePort());
}

// The one multi handle all connections share, with the cookie and DNS share.
struct RunLoop
{
    CURLM* multi = nullptr;
    CURLSH* share = nullptr;
    // Holds a share of each running connection, so one whose caller dropped its pointer still runs
    // to its end.
    std::vector<std::shared_ptr<URLConnection>> connections;
    // True while RunURLConnections is at work, to turn away a nested call from a delegate.
    bool dispatching = false;

    // A program that never shut the connections down still leaves curl tidy.
    ~RunLoop()
    {
        // Cancelling takes the easy handles off the multi handle and frees them. That has to come
        // before the two cleanups, since curl refuses to free a share that a handle still uses.
        for (const auto& connection : connections)
            connection->Cancel();
        connections.clear();
        if (multi)
            LoadedCurl().multi_cleanup(multi);
        if (share)
            LoadedCurl().share_cleanup(share);
    }

    bool Start()
    {
        // Later calls return here, so curl is set up once until ShutdownURLConnections clears the
        // handle.
        if (multi)
            return true;
        std::string error;
        if (GetCurl(error) == nullptr)
        {
            ErrorString("URL connections cannot start: " + error);
            return false;
        }
        if (LoadedCurl().global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return false;
        multi = LoadedCurl().multi_init();
        share = LoadedCurl().share_init();
        // The share is optional. Without it StartHop skips the option and the connections work
        // without common cookies and DNS entries.
        if (share)
        {
            LoadedCurl().share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
            LoadedCurl().share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        }
        return multi != nullptr;
    }
};

RunLoop& GetRunLoop()
{
    static RunLoop runLoop;
    return runLoop;
}
} // namespace

struct URLConnection::Transfer final : URLAuthenticationChallengeSender
{
    // The delegate's reply to the open challenge. None means no reply yet and is the one state in
    // which an answer is taken, so the first answer wins.
    enum class Answer
    {
        None,
        Credential,
        Cancel,
        Continue,
    };

    // A plain back pointer: the connection owns this object and so outlives it.
    URLConnection* owner = nullptr;
    URLRequest request;
    URLConnectionDelegate* delegate = nullptr;
    // Set once by End and not cleared again. After it no further event is dispatched, and the next
    // RunURLConnections pass drops the connection.
    bool ended = false;
    bool held = false;
    // A failure found while starting is kept here and reported by Dispatch, so the delegate never
    // hears of it before the caller holds the connection.
    std::optional<URLError> startError;

    // The current hop: one request of the redirect and authentication chain.
    CURL* easy = nullptr;
    // The multi handle easy was added to.
    CURLM* multi = nullptr;
    // curl keeps a pointer to this list and does not copy it, so it is freed only after the easy
    // handle.
    curl_slist* headerList = nullptr;
    URL hopURL;
    std::string hopMethod;
    bool hopSendsBody = false;
    URLRequest::HeaderFields hopHeaders;
    std::string hopUser;
    std::string hopPassword;
    // The curl authentication methods allowed for this hop; 0 means no user or password is set.
    long hopAuthMask = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    HTTPHeaderBlock block;
    bool hopIsHTTP = false;
    // Body bytes received but not yet handed to the delegate.
    std::vector<uint8_t> pending;
    bool responseDelivered = false;
    // The first is curl's running total of sent bytes, the second what the delegate was last told.
    // Their difference is the next report.
    curl_off_t uploadedNow = 0;
    curl_off_t uploadedReported = 0;
    bool hopDone = false;
    CURLcode hopResult = CURLE_OK;
    int redirectCount = 0;

    // Authentication.
    std::set<std::string> trustedServers;
    // Credentials already tried per server, realm and method. The count becomes the challenge's
    // previous failure count.
    std::map<std::string, int> credentialsSent;
    std::unique_ptr<URLAuthenticationChallenge> challenge;
    std::string challengeKey;
    Answer answer = Answer::None;
    std::optional<URLCredential> answerCredential;

    // The handle goes first, while the buffers and callback data it points to still exist.
    ~Transfer() override { ReleaseEasy(); }

    // --- challenge sender ---
    void UseCredential(const URLCredential& credential, const URLAuthenticationChallenge& asked) override
    {
        // Only the challenge now open can be answered; a late answer to an earlier one is ignored.
        // The answer is merely stored, because acting on it would destroy the challenge while the
        // delegate still uses it.
        if (challenge && &asked == challenge.get() && answer == Answer::None)
        {
            answer = Answer::Credential;
            answerCredential = credential;
        }
    }
    void CancelAuthenticationChallenge(const URLAuthenticationChallenge& asked) override
    {
        if (challenge && &asked == challenge.get() && answer == Answer::None)
            answer = Answer::Cancel;
    }
    void ContinueWithoutCredential(const URLAuthenticationChallenge& asked) override
    {
        if (challenge && &asked == challenge.get() && answer == Answer::None)
            answer = Answer::Continue;
    }

    // --- curl callbacks: they only record; the delegate hears of it in Dispatch ---
    static size_t OnHeader(char* data, size_t size, size_t count, void* user)
    {
        Transfer& transfer = *static_cast<Transfer*>(user);
        // curl also sends header lines for FTP and file transfers. They are no HTTP block and are
        // dropped.
        if (transfer.hopIsHTTP)
            transfer.block.AddLine(std::string(data, size * count));
        return size * count;
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user)
    {
        Transfer& transfer = *static_cast<Transfer*>(user);
        // Bodies of redirects and of challenges are not wanted by anyone.
        if (!transfer.hopIsHTTP || transfer.BlockIsFinal())
            transfer.pending.insert(transfer.pending.end(), data, data + size * count);
        // Returning any other number would make curl abort the transfer, so unwanted bytes are
        // reported as taken too.
        return size * count;
    }

    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploadedNow)
    {
        static_cast<Transfer*>(user)->uploadedNow = uploadedNow;
        // Zero lets the transfer go on.
        return 0;
    }

    // --- hop state ---
    bool IsRedirect() const
    {
        const int status = block.StatusCode();
        // A redirect status without a Location is an ordinary answer and is delivered with its
        // body.
        return (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) &&
               block.Value("Location") != nullptr;
    }

    // A 401 that names no method cannot be answered, so it too goes to the delegate as a normal
    // response.
    bool IsChallenge() const { return block.StatusCode() == 401 && block.Value("WWW-Authenticate") != nullptr; }

    bool BlockIsFinal() const
    {
        return block.IsComplete() && !block.IsInterim() && !IsRedirect() && !IsChallenge();
    }

    bool CanDeliverResponse() const
    {
        if (responseDelivered)
            return false;
        if (hopIsHTTP)
            return BlockIsFinal();
        // Without HTTP there is no header block to wait for. The first byte releases the response,
        // or the end of the transfer when the file is empty.
        return !pending.empty() || hopDone;
    }

    bool HasWork() const
    {
        // Tells RunURLConnections whether it may wait for the network. It has to match what
        // Dispatch would act on: true too often makes the loop spin, false too often delays events
        // until the wait ends.
        if (ended || held)
            return false;
        if (startError || hopDone || !pending.empty() || uploadedNow > uploadedReported)
            return true;
        if (challenge)
            return answer != Answer::None;
        return CanDeliverResponse();
    }

    void ReleaseEasy()
    {
        if (easy)
        {
            // An easy handle must leave the multi handle before it is cleaned up. multi is null
            // when adding it failed.
            if (multi)
                LoadedCurl().multi_remove_handle(multi, easy);
            LoadedCurl().easy_cleanup(easy);
            easy = nullptr;
            multi = nullptr;
        }
        if (headerList)
        {
            LoadedCurl().slist_free_all(headerList);
            headerList = nullptr;
        }
    }

    const std::vector<uint8_t>& Body() const { return request.GetHTTPBody(); }

    void StartHop(const URL& url)
    {
        // The old handle is gone before the state it writes to is cleared. redirectCount,
        // trustedServers and credentialsSent stay, as they belong to the whole connection.
        ReleaseEasy();
        hopURL = url;
        hopIsHTTP = IsHTTPScheme(url);
        block = HTTPHeaderBlock();
        pending.clear();
        hopDone = false;
        hopResult = CURLE_OK;
        uploadedNow = uploadedReported = 0;
        errorBuffer[0] = '\0';

        RunLoop& runLoop = GetRunLoop();
        easy = runLoop.Start() ? LoadedCurl().easy_init() : nullptr;
        if (!easy)
        {
            startError = URLError{kURLErrorUnknown, "The URL connection could not be started."};
            return;
        }
        // Credentials written in the URL are never sent by the transfer itself.
        const std::string target = url.StringWithoutCredentials();
        LoadedCurl().easy_setopt(easy, CURLOPT_URL, target.c_str());
        // CollectFinishedTransfers reads this pointer back to find the transfer a curl message
        // belongs to.
        LoadedCurl().easy_setopt(easy, CURLOPT_PRIVATE, this);
        LoadedCurl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        LoadedCurl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
        LoadedCurl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kRedirectProtocols);
        // Redirects are followed by FollowRedirect instead, which applies its own checks and
        // starts a fresh hop.
        LoadedCurl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        LoadedCurl().easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        LoadedCurl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        LoadedCurl().easy_setopt(easy, CURLOPT_HEADERDATA, this);
        LoadedCurl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        LoadedCurl().easy_setopt(easy, CURLOPT_WRITEDATA, this);
        LoadedCurl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
        LoadedCurl().easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        // Progress is needed only to report sent bytes, so it stays off for a hop without a body.
        LoadedCurl().easy_setopt(easy, CURLOPT_NOPROGRESS, hopSendsBody ? 0L : 1L);
        // Loopback addresses bypass any proxy set in the environment.
        LoadedCurl().easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        if (runLoop.share)
            LoadedCurl().easy_setopt(easy, CURLOPT_SHARE, runLoop.share);
        LoadedCurl().easy_setopt(easy, CURLOPT_COOKIEFILE, "");

        // The interval limits the connecting phase and then silence, not the whole download: less
        // than one byte a second for that long ends it. An interval of 2.5 gives 2500 ms to
        // connect and 3 s of silence. Rounding up matters, as 0.4 cut to 0 would switch the second
        // limit off.
        const double timeout = request.GetTimeoutInterval() > 0 ? request.GetTimeoutInterval() : 60.0;
        LoadedCurl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout * 1000.0));
        LoadedCurl().easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        LoadedCurl().easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::ceil(timeout)));

        // The certificate checks are left out only for a server whose certificate the delegate
        // accepted on this connection. Accepting port 443 of a host does not cover its port 8443.
        const bool trusted = trustedServers.count(ServerKey(url)) != 0;
        LoadedCurl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, trusted ? 0L : 1L);
        LoadedCurl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, trusted ? 0L : 2L);
        // A bundle named by the setting replaces the system store; the checks stay on.
        if (const char* bundle = std::getenv(kCABundleSetting); bundle && *bundle)
        {
            LoadedCurl().easy_setopt(easy, CURLOPT_CAINFO, bundle);
            LoadedCurl().easy_setopt(easy, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
        }

        bool hasExpect = false;
        for (const auto& [name, value] : hopHeaders)
        {
            hasExpect = hasExpect || strcasecmp(name.c_str(), "Expect") == 0;
            // curl sends "Name;" as a header with an empty value.
            const std::string line = value.empty() ? name + ";" : name + ": " + value;
            headerList = LoadedCurl().slist_append(headerList, line.c_str());
        }
        // An empty "Expect:" stops curl from adding its own "100-continue", which would hold back
        // a larger body while waiting for the server's go-ahead. A header set by the caller is
        // left alone.
        if (!hasExpect)
            headerList = LoadedCurl().slist_append(headerList, "Expect:");
        LoadedCurl().easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);

        if (strcasecmp(hopMethod.c_str(), "GET") == 0)
            LoadedCurl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        else if (strcasecmp(hopMethod.c_str(), "HEAD") == 0)
            LoadedCurl().easy_setopt(easy, CURLOPT_NOBODY, 1L);
        else
        {
            if (strcasecmp(hopMethod.c_str(), "POST") == 0)
                LoadedCurl().easy_setopt(easy, CURLOPT_POST, 1L);
            else
                LoadedCurl().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, hopMethod.c_str());
            if (hopSendsBody)
            {
                LoadedCurl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Body().size()));
                // curl does not copy these bytes. They belong to request, which lives as long as
                // the transfer.
                LoadedCurl().easy_setopt(easy, CURLOPT_POSTFIELDS, Body().data());
            }
        }

        if (hopAuthMask != 0)
        {
            LoadedCurl().easy_setopt(easy, CURLOPT_USERNAME, hopUser.c_str());
            LoadedCurl().easy_setopt(easy, CURLOPT_PASSWORD, hopPassword.c_str());
            LoadedCurl().easy_setopt(easy, CURLOPT_HTTPAUTH, hopAuthMask);
        }

        // multi is set only on success, so ReleaseEasy will not try to remove a handle that was
        // never added.
        if (LoadedCurl().multi_add_handle(runLoop.multi, easy) == CURLM_OK)
            multi = runLoop.multi;
        else
        {
            ReleaseEasy();
            startError = URLError{kURLErrorUnknown, "The URL connection could not be started."};
        }
    }

    void Start()
    {
        const std::optional<URL>& url = request.GetURL();
        if (!url || url->AbsoluteString().empty())
        {
            startError = URLError{kURLErrorBadURL, "bad URL"};
            return;
        }
        if (!IsSupportedScheme(*url))
        {
            startError = URLError{kURLErrorUnsupportedURL, "unsupported URL"};
            return;
        }
        // This check comes before the next one, so a path outside the folders is refused without
        // asking what kind of file it is.
        if (SchemeIs(*url, "file") && !IsReadableFileURL(*url))
        {
            startError = URLError{kURLErrorNoPermissionsToReadFile,
                                  "The file lies outside the application's bundle and sandbox."};
            return;
        }
        if (SchemeIs(*url, "file") && !IsRegularFileURL(*url))
        {
            startError = URLError{kURLErrorNoPermissionsToReadFile, "The URL names a folder, a pipe or a device, "
                                                                    "not a file."};
            return;
        }
        // Checked before the fields become raw header lines in StartHop.
        for (const auto& [name, value] : request.AllHTTPHeaderFields())
        {
            if (!IsValidHTTPHeaderField(name, value))
            {
                startError = URLError{kURLErrorBadURL, "The request has an invalid header field."};
                return;
            }
        }
        hopMethod = request.GetHTTPMethod().empty() ? "GET" : request.GetHTTPMethod();
        // A body given with GET or HEAD is not sent.
        hopSendsBody = !Body().empty() && strcasecmp(hopMethod.c_str(), "GET") != 0 &&
                       strcasecmp(hopMethod.c_str(), "HEAD") != 0;
        hopHeaders = request.AllHTTPHeaderFields();
        StartHop(*url);
    }

    // --- delegate side ---
    void End()
    {
        // May run twice, for instance when a delegate cancels from its final call; each step
        // tolerates that.
        ended = true;
        ReleaseEasy();
        challenge.reset();
    }

    void Fail(const URLError& error)
    {
        // The pointer is taken and cleared and the transfer ended before the call, so the delegate
        // sees an inactive connection and gets nothing after this.
        URLConnectionDelegate* target = delegate;
        End();
        delegate = nullptr;
        if (target)
            target->DidFailWithError(*owner, error);
    }

    void Finish()
    {
        URLConnectionDelegate* target = delegate;
        End();
        delegate = nullptr;
        if (target)
            target->DidFinishLoading(*owner);
    }

    int64_t ExpectedContentLength() const
    {
        if (hopIsHTTP)
            return block.ContentLength();
        curl_off_t length = -1;
        // Needs the easy handle, so Dispatch delivers the response before CompleteHop releases it.
        // -1 stands for an unknown length.
        if (easy && LoadedCurl().easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
            length = -1;
        return length;
    }

    void DeliverResponse()
    {
        // Set before the call, so the response cannot be delivered twice.
        responseDelivered = true;
        if (hopIsHTTP)
        {
            HTTPURLResponse response(hopURL, block.StatusCode(), block.Fields(), ExpectedContentLength());
            delegate->DidReceiveResponse(*owner, response);
        }
        else
        {
            URLResponse response(hopURL, ExpectedContentLength());
            delegate->DidReceiveResponse(*owner, response);
        }
    }

    bool DeliverPendingData()
    {
        if (pending.empty())
            return !ended;
        std::vector<uint8_t> chunk;
        // Taking the bytes out first leaves pending empty for what arrives next and keeps the
        // chunk valid during the call, even if the delegate cancels.
        chunk.swap(pending);
        delegate->DidReceiveData(*owner, chunk.data(), chunk.size());
        return !ended;
    }

    void FollowRedirect()
    {
        if (++redirectCount > kMaximumRedirects)
        {
            Fail(URLError{kURLErrorHTTPTooManyRedirects, "too many HTTP redirects"});
            return;
        }
        std::optional<URL> target;
        if (CURLU* resolver = LoadedCurl().url())
        {
            char* resolved = nullptr;
            const std::string base = hopURL.StringWithoutCredentials();
            if (LoadedCurl().url_set(resolver, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
                LoadedCurl().url_set(resolver, CURLUPART_URL, block.Value("Location")->c_str(), CURLU_URLENCODE) ==
                    CURLUE_OK &&
                LoadedCurl().url_get(resolver, CURLUPART_URL, &resolved, 0) == CURLUE_OK)
                target = URL::FromString(resolved);
            LoadedCurl().free(resolved);
            LoadedCurl().url_cleanup(resolver);
        }
        if (!target)
        {
            Fail(URLError{kURLErrorBadServerResponse, "The server sent an invalid redirect."});
            return;
        }
        // A server cannot lead a request to a file or FTP address, though both are allowed as a
        // first URL.
        if (!IsHTTPScheme(*target))
        {
            Fail(URLError{kURLErrorUnsupportedURL, "unsupported URL"});
            return;
        }
        // What was asked for over TLS is never fetched in the clear.
        if (SchemeIs(hopURL, "https") && !SchemeIs(*target, "https"))
        {
            Fail(URLError{kURLErrorSecureConnectionFailed, "a secure request was redirected to an insecure address"});
            return;
        }
        const int status = block.StatusCode();
        // A 303 turns every method but HEAD into GET, and 301 and 302 do so only for POST. A PUT
        // answered with 302 stays a PUT, and 307 and 308 keep method and body.
        const bool toGet = (status == 303 && strcasecmp(hopMethod.c_str(), "HEAD") != 0) ||
                           ((status == 301 || status == 302) && strcasecmp(hopMethod.c_str(), "POST") == 0);
        if (toGet)
        {
            hopMethod = "GET";
            hopSendsBody = false;
        }
        // Headers that identify the caller stay with the origin they were meant for.
        if (ServerKey(*target) != ServerKey(hopURL))
        {
            std::erase_if(hopHeaders, [](const auto& field) {
                return strcasecmp(field.first.c_str(), "Authorization") == 0 ||
                       strcasecmp(field.first.c_str(), "Proxy-Authorization") == 0 ||
                       strcasecmp(field.first.c_str(), "Cookie") == 0;
            });
        }
        // Credentials given for a challenge are not carried to the new address, even on the same
        // server. If it asks, the delegate is asked again.
        hopAuthMask = 0;
        hopUser.clear();
        hopPassword.clear();
        StartHop(*target);
    }

    void AskDelegate(URLProtectionSpace space, const std::string& key)
    {
        challengeKey = key;
        // Cleared before the call below, because the delegate may answer from inside it. An answer
        // given later is picked up by Dispatch.
        answer = Answer::None;
        answerCredential.reset();
        // For a new key the map yields 0, so the first challenge reports no earlier failure.
        challenge = std::make_unique<URLAuthenticationChallenge>(std::move(space), credentialsSent[key], *this);
        delegate->DidReceiveAuthenticationChallenge(*owner, *challenge);
        if (!ended && answer != Answer::None)
            ApplyAnswer();
    }

    void RaiseServerTrustChallenge()
    {
        auto trust = std::make_shared<URLServerTrust>();
        trust->host = hopURL.Host();
        trust->port = hopURL.EffectivePort();
        // curl's error text is copied now, since the next hop clears the buffer.
        trust->verificationError = errorBuffer;
        URLProtectionSpace space{hopURL.Host(), hopURL.EffectivePort(), "https", "",
                                 kURLAuthenticationMethodServerTrust, trust};
        // A delegate that does not want to judge the certificate gets the normal certificate
        // error, unless it cancelled during the question.
        if (!delegate->CanAuthenticateAgainstProtectionSpace(*owner, space))
        {
            if (!ended)
                Fail(CurlErrorToURLError(CURLE_PEER_FAILED_VERIFICATION));
            return;
        }
        if (!ended)
            AskDelegate(std::move(space), "trust " + ServerKey(hopURL));
    }

    void RaiseHTTPChallenge()
    {
        const std::string& header = *block.Value("WWW-Authenticate");
        URLProtectionSpace space;
        space.host = hopURL.Host();
        space.port = hopURL.EffectivePort();
        space.protocol = LowerCase(hopURL.Scheme());
        space.realm = ChallengeRealm(header);
        // Takes the first word: "Digest realm=..." gives "digest". A header without a space is
        // used whole.
        const std::string scheme = LowerCase(header.substr(0, header.find(' ')));
        space.authenticationMethod = scheme == "basic"    ? kURLAuthenticationMethodHTTPBasic
                                     : scheme == "digest" ? kURLAuthenticationMethodHTTPDigest
                                                          : kURLAuthenticationMethodDefault;
        // The realm and method are part of the key, so a refusal in one realm does not count in
        // another.
        const std::string key = ServerKey(hopURL) + " " + space.realm + " " + space.authenticationMethod;
        if (!delegate->CanAuthenticateAgainstProtectionSpace(*owner, space))
        {
            if (!ended)
                DeclineHTTPChallenge();
            return;
        }
        if (!ended)
            AskDelegate(std::move(space), key);
    }

    // The response that asked for credentials is the answer, without its body.
    void DeclineHTTPChallenge()
    {
        DeliverResponse();
        if (!ended)
            Finish();
    }

    void ApplyAnswer()
    {
        // Everything needed is copied out first, because the reset destroys the challenge. The
        // header block is still intact and goes only when StartHop clears it.
        const Answer given = answer;
        const std::optional<URLCredential> credential = answerCredential;
        const bool serverTrust =
            challenge->ProtectionSpace().authenticationMethod == kURLAuthenticationMethodServerTrust;
        challenge.reset();
        answer = Answer::None;

        // The same URL is requested again, now with the server in the trusted set.
        if (given == Answer::Credential && credential && serverTrust && credential->IsServerTrust())
        {
            trustedServers.insert(ServerKey(hopURL));
            StartHop(hopURL);
            return;
        }
        // The credential has to fit the question. A password for a certificate challenge, or the
        // reverse, falls through to the end and counts as giving up.
        if (given == Answer::Credential && credential && !serverTrust && !credential->IsServerTrust())
        {
            ++credentialsSent[challengeKey];
            hopUser = credential->User();
            hopPassword = credential->Password();
            const std::string& header = *block.Value("WWW-Authenticate");
            // The method follows the first one the header names. For others curl may choose among
            // those it supports.
            hopAuthMask = strncasecmp(header.c_str(), "digest", 6) == 0 ? CURLAUTH_DIGEST
                          : strncasecmp(header.c_str(), "basic", 5) == 0 ? CURLAUTH_BASIC
                                                                          : CURLAUTH_ANY;
            StartHop(hopURL);
            return;
        }
        // Cancelling and continuing without a credential both end here.
        if (serverTrust)
            Fail(CurlErrorToURLError(CURLE_PEER_FAILED_VERIFICATION));
        else
            DeclineHTTPChallenge();
    }

    void CompleteHop()
    {
        // Kept aside and hopDone cleared first, since the calls below may start a new hop, which
        // resets both.
        const CURLcode result = hopResult;
        ReleaseEasy();
        hopDone = false;
        if (result != CURLE_OK)
        {
            // A server already trusted is not asked about again, so a certificate failure that
            // persists ends the connection instead of looping.
            if (result == CURLE_PEER_FAILED_VERIFICATION && SchemeIs(hopURL, "https") &&
                trustedServers.count(ServerKey(hopURL)) == 0)
                RaiseServerTrustChallenge();
            else
                Fail(CurlErrorToURLError(result));
            return;
        }
        // curl reported success, but no empty line closed the headers, so there is no usable
        // response.
        if (hopIsHTTP && !block.IsComplete())
        {
            Fail(URLError{kURLErrorBadServerResponse, "cannot parse response"});
            return;
        }
        if (hopIsHTTP && IsRedirect())
        {
            FollowRedirect();
            return;
        }
        if (hopIsHTTP && IsChallenge())
        {
            RaiseHTTPChallenge();
            return;
        }
        Finish();
    }

    void Dispatch()
    {
        if (ended || held)
            return;
        if (startError)
        {
            // A copy, because the reset destroys the stored error before Fail passes it on.
            const URLError error = *startError;
            startError.reset();
            Fail(error);
            return;
        }
        // While a question is open the connection stands still; its hop is already released.
        if (challenge)
        {
            if (answer != Answer::None)
                ApplyAnswer();
            return;
        }
        // Events go out in a fixed order: bytes sent, response, data, end. With 300 bytes reported
        // and 500 sent, the delegate hears of 200 new ones and a total of 500.
        if (uploadedNow > uploadedReported)
        {
            const curl_off_t written = uploadedNow - uploadedReported;
            uploadedReported = uploadedNow;
            delegate->DidSendBodyData(*owner, written, uploadedNow, static_cast<int64_t>(Body().size()));
            if (ended)
                return;
        }
        // A file or FTP transfer that failed before any byte has no response.
        if (CanDeliverResponse() && hopIsHTTP && block.HasUnreadableContentLength())
        {
            Fail(URLError{kURLErrorBadServerResponse, "The server sent a Content-Length that is no length: \"" +
                                                          *block.Value("Content-Length") + "\"."});
            return;
        }
        if (CanDeliverResponse() && (hopIsHTTP || !hopDone || hopResult == CURLE_OK || !pending.empty()))
        {
            DeliverResponse();
            if (ended)
                return;
        }
        // Data waits for the response, and what is left is handed over before the hop completes.
        if (responseDelivered && !DeliverPendingData())
            return;
        if (hopDone)
            CompleteHop();
    }
};

std::shared_ptr<URLConnection> URLConnection::ConnectionWithRequest(const URLRequest& request,
                                                                    URLConnectionDelegate* delegate)
{
    std::shared_ptr<URLConnection> connection(new URLConnection());
    Transfer& transfer = *connection->m_Transfer;
    transfer.owner = connection.get();
    transfer.request = request;
    // Without a delegate the connection still runs, telling no one.
    static URLConnectionDelegate s_Nobody;
    transfer.delegate = delegate ? delegate : &s_Nobody;
    // Start calls no delegate, so the connection may join the list afterwards and first reports on
    // a later run.
    transfer.Start();
    GetRunLoop().connections.push_back(connection);
    return connection;
}

URLConnection::URLConnection() : m_Transfer(std::make_unique<Transfer>())
{
}

URLConnection::~URLConnection() = default;

void URLConnection::Cancel()
{
    // No final call is made to the delegate. The list entry stays until the next run removes it,
    // so cancelling from a callback does not disturb a loop over the list.
    m_Transfer->End();
    m_Transfer->delegate = nullptr;
}

bool URLConnection::IsActive() const
{
    return !m_Transfer->ended;
}

void URLConnection::SetHeld(bool held)
{
    // Only the delivery stops. curl goes on receiving, so body bytes gather in pending until the
    // hold is lifted.
    m_Transfer->held = held;
}

bool URLConnection::IsWaitingForAnswer() const
{
    // False again as soon as an answer is stored, even before Dispatch has applied it.
    return m_Transfer->challenge != nullptr && m_Transfer->answer == Transfer::Answer::None;
}

const URLRequest& URLConnection::OriginalRequest() const
{
    return m_Transfer->request;
}

namespace
{
void CollectFinishedTransfers(RunLoop& runLoop)
{
    int left = 0;
    while (CURLMsg* message = LoadedCurl().multi_info_read(runLoop.multi, &left))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        void* user = nullptr;
        LoadedCurl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
        if (auto* transfer = static_cast<URLConnection::Transfer*>(user))
        {
            // Only noted here. The handle is removed later in CompleteHop, after the message has
            // been read.
            transfer->hopDone = true;
            transfer->hopResult = message->data.result;
        }
    }
}

void PerformTransfers(RunLoop& runLoop)
{
    if (!runLoop.multi)
        return;
    int running = 0;
    // Finished transfers are collected right after each step, so that HasWork and Dispatch see
    // them in the same run.
    LoadedCurl().multi_perform(runLoop.multi, &running);
    CollectFinishedTransfers(runLoop);
}
} // namespace

bool RunURLConnections(double timeoutSeconds)
{
    RunLoop& runLoop = GetRunLoop();
    // False is returned only to a delegate that calls this from one of its own callbacks.
    if (runLoop.dispatching)
        return false;
    if (runLoop.connections.empty())
        return true;
    runLoop.dispatching = true;

    PerformTransfers(runLoop);
    // Callbacks may start connections, which appends to the shared list, or shut everything down,
    // which empties it. The copy keeps the loop valid and its connections alive; new ones wait for
    // the next run.
    std::vector<std::shared_ptr<URLConnection>> snapshot = runLoop.connections;
    const bool ready = std::any_of(snapshot.begin(), snapshot.end(),
                                   [](const auto& connection) { return connection->m_Transfer->HasWork(); });
    // Waiting is skipped when an event is ready, with a zero timeout, or when no multi handle
    // exists because curl never started. A timeout of 0.5 polls for at most 500 ms and returns
    // earlier on network activity.
    if (!ready && runLoop.multi && timeoutSeconds > 0)
    {
        LoadedCurl().multi_poll(runLoop.multi, nullptr, 0, static_cast<int>(timeoutSeconds * 1000.0), nullptr);
        PerformTransfers(runLoop);
    }
    for (const auto& connection : snapshot)
        connection->m_Transfer->Dispatch();

    // Drops ended connections only after the loop, including those cancelled since the last run.
    std::erase_if(runLoop.connections, [](const auto& connection) { return !connection->IsActive(); });
    runLoop.dispatching = false;
    return true;
}

int GetActiveURLConnectionCount()
{
    const auto& connections = GetRunLoop().connections;
    // Counts rather than taking the size, because cancelled connections stay listed until the next
    // run.
    return static_cast<int>(std::count_if(connections.begin(), connections.end(),
                                          [](const auto& connection) { return connection->IsActive(); }));
}

void ShutdownURLConnections()
{
    RunLoop& runLoop = GetRunLoop();
    std::vector<std::shared_ptr<URLConnection>> connections;
    // The list is emptied first and its connections ended one by one; no delegate is told.
    connections.swap(runLoop.connections);
    for (const auto& connection : connections)
        connection->Cancel();
    connections.clear();
    if (runLoop.multi)
    {
        LoadedCurl().multi_cleanup(runLoop.multi);
        // With the handle null, a connection made later sets curl up again through RunLoop::Start.
        runLoop.multi = nullptr;
        if (runLoop.share)
            LoadedCurl().share_cleanup(runLoop.share);
        runLoop.share = nullptr;
        LoadedCurl().global_cleanup();
    }
}
