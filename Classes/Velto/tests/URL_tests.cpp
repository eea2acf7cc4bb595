#include "Host/URLConnection/HTTPHeaderBlock.h"
#include "Host/URLConnection/URL.h"
#include "Host/URLConnection/URLRequest.h"
#include "Host/URLConnection/URLResponse.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(URL, ParsesEveryPart)
{
    struct Case
    {
        const char* text;
        const char* scheme;
        const char* user;
        const char* password;
        const char* host;
        std::optional<int> port;
        const char* path;
        const char* query;
        const char* fragment;
        const char* withoutCredentials;
    };
    const Case cases[] = {
        {"http://example.com/a/b.bundle?x=1#top", "http", "", "", "example.com", std::nullopt, "/a/b.bundle", "x=1",
         "top", "http://example.com/a/b.bundle?x=1#top"},
        {"https://bob:s%40cret@host:8443/p", "https", "bob", "s@cret", "host", 8443, "/p", "", "",
         "https://host:8443/p"},
        {"http://bob@host", "http", "bob", "", "host", std::nullopt, "", "", "", "http://host"},
        {"http://[::1]:81/v6", "http", "", "", "::1", 81, "/v6", "", "", "http://[::1]:81/v6"},
        {"file:///tmp/data.bin", "file", "", "", "", std::nullopt, "/tmp/data.bin", "", "", "file:///tmp/data.bin"},
        {"relative/path?q", "", "", "", "", std::nullopt, "relative/path", "q", "", "relative/path?q"},
        {"http://host:/empty-port", "http", "", "", "host", std::nullopt, "/empty-port", "", "",
         "http://host:/empty-port"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::optional<URL> url = URL::FromString(c.text);
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->AbsoluteString(), c.text);
        EXPECT_EQ(url->Scheme(), c.scheme);
        EXPECT_EQ(url->User(), c.user);
        EXPECT_EQ(url->Password(), c.password);
        EXPECT_EQ(url->Host(), c.host);
        EXPECT_EQ(url->Port(), c.port);
        EXPECT_EQ(url->Path(), c.path);
        EXPECT_EQ(url->Query(), c.query);
        EXPECT_EQ(url->Fragment(), c.fragment);
        EXPECT_EQ(url->StringWithoutCredentials(), c.withoutCredentials);
    }
}

TEST(URL, RefusesTextThatIsNoURL)
{
    const char* cases[] = {
        "http://exa mple.com/",     // space
        "http://host/\x01",         // control character
        "http://host/\xc3\xa9",     // not ASCII
        "http://host/%4",           // cut escape
        "http://host/%zz",          // bad escape
        "http://host:65536/",       // port out of range
        "http://host:8x/",          // port not a number
        "http://[::1/",             // IPv6 host not closed
        "http://host/a#b#c",        // second fragment
        "http://host/<script>",     // characters a URL may not hold
    };
    for (const char* text : cases)
        EXPECT_FALSE(URL::FromString(text).has_value()) << text;
}

TEST(URLRequest, HeaderNamesIgnoreCaseAndBadFieldsAreRecognised)
{
    URLRequest request;
    request.SetAllHTTPHeaderFields({{"Accept", "a"}, {"accept", "b"}, {"X-One", "1"}});
    ASSERT_EQ(request.AllHTTPHeaderFields().size(), 2u);
    EXPECT_EQ(*request.ValueForHTTPHeaderField("ACCEPT"), "b");
    EXPECT_EQ(request.ValueForHTTPHeaderField("missing"), nullptr);

    EXPECT_TRUE(IsValidHTTPHeaderField("X-Velto-Version", "1.0.0f1"));
    EXPECT_TRUE(IsValidHTTPHeaderField("Empty", ""));
    EXPECT_FALSE(IsValidHTTPHeaderField("X-Bad", "a\r\nInjected: yes"));
    EXPECT_FALSE(IsValidHTTPHeaderField("X-Bad", std::string("a\0b", 3)));
    EXPECT_FALSE(IsValidHTTPHeaderField("Bad Name", "x"));
    EXPECT_FALSE(IsValidHTTPHeaderField("Bad:Name", "x"));
    EXPECT_FALSE(IsValidHTTPHeaderField("", "x"));
}

TEST(HTTPHeaderBlock, KeepsOnlyTheFinalResponse)
{
    HTTPHeaderBlock block;
    for (const char* line : {"HTTP/1.1 100 Continue\r\n", "\r\n"})
        block.AddLine(line);
    EXPECT_TRUE(block.IsInterim());
    for (const char* line : {"HTTP/1.1 200 OK\r\n", "Content-Type: text/plain\r\n", "Set-Cookie: a=1\r\n",
                             "set-cookie: b=2\r\n", "X-Long: first\r\n", "\tsecond\r\n", "Content-Length: 12\r\n",
                             "\r\n", "X-Trailer: late\r\n"})
        block.AddLine(line);
    EXPECT_TRUE(block.IsComplete());
    EXPECT_FALSE(block.IsInterim());
    EXPECT_EQ(block.StatusCode(), 200);
    const HTTPHeaderBlock::HeaderFields expected = {
        {"Content-Type", "text/plain"}, {"Set-Cookie", "a=1, b=2"}, {"X-Long", "first second"}, {"Content-Length", "12"}};
    EXPECT_EQ(block.Fields(), expected);
    EXPECT_EQ(block.ContentLength(), 12);
}

TEST(HTTPHeaderBlock, ContentLengthIsUnknownWhenChunkedOrMalformed)
{
    struct Case
    {
        std::vector<const char*> fields;
        int64_t expected;
    };
    const Case cases[] = {
        {{}, -1},
        {{"Content-Length: 5", "Transfer-Encoding: chunked"}, -1},
        {{"Content-Length: 5x"}, -1},
        {{"Content-Length: 99999999999999999999999"}, -1},
        {{"Content-Length: 4294967296"}, 4294967296LL},
        {{"Content-Length: 9223372036854775807"}, INT64_MAX},
        {{"Content-Length: 9223372036854775808"}, -1},
    };
    for (const Case& c : cases)
    {
        HTTPHeaderBlock block;
        block.AddLine("HTTP/1.1 200 OK");
        for (const char* field : c.fields)
            block.AddLine(field);
        block.AddLine("");
        EXPECT_EQ(block.ContentLength(), c.expected);
        EXPECT_EQ(block.HasUnreadableContentLength(), c.expected < 0 && !c.fields.empty() && c.fields.size() == 1);
    }
}

TEST(HTTPHeaderBlock, ReadsTheRealmOfAChallenge)
{
    EXPECT_EQ(ChallengeRealm("Basic realm=\"velto \\\"files\\\"\""), "velto \"files\"");
    EXPECT_EQ(ChallengeRealm("Digest REALM=plain, nonce=\"x\""), "plain");
    EXPECT_EQ(ChallengeRealm("Basic"), "");
}

TEST(HTTPURLResponse, StatusTextsAreThePlatformsLowerCaseOnes)
{
    EXPECT_EQ(HTTPURLResponse::LocalizedStringForStatusCode(404), "not found");
    EXPECT_EQ(HTTPURLResponse::LocalizedStringForStatusCode(401), "unauthorized");
    EXPECT_EQ(HTTPURLResponse::LocalizedStringForStatusCode(500), "internal server error");
    EXPECT_EQ(HTTPURLResponse::LocalizedStringForStatusCode(499), "client error");
    EXPECT_EQ(HTTPURLResponse::LocalizedStringForStatusCode(599), "server error");
}
