#pragma once
// Shared pieces of the download tests: the loopback HTTP(S) server (the
// Python script beside this file, on 127.0.0.1 only), the frame loop that
// moves downloads on, and the test program's own scratch folder.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

/// The program's scratch folder (fresh, removed at exit); also the sandbox root.
const std::string& WWWTestFolder();

class LoopbackServer
{
public:
    struct Options
    {
        /// Serves files from here; default a folder of its own.
        std::string root;
        /// PEM files: the server speaks HTTPS.
        std::string certificate;
        std::string key;
    };

    LoopbackServer() = default;
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// False (with the reason in gtest's failure list) when it did not come up.
    bool Start(const Options& options = Options());
    void Stop();
    bool IsRunning() const { return m_Pid > 0; }

    int Port() const { return m_Port; }
    /// "http://127.0.0.1:PORT" + path (https with a certificate).
    std::string Url(const std::string& path) const;
    const std::string& Root() const { return m_Root; }
    /// Writes a file the server serves under /files/NAME and friends.
    void AddFile(const std::string& name, const std::string& bytes) const;
    void AddFile(const std::string& name, const std::vector<unsigned char>& bytes) const;

    /// Every request so far: {"method", "path", "headers": {...}, "body"}.
    std::vector<nlohmann::json> Requests() const;

private:
    int m_Pid = -1;
    int m_Port = 0;
    bool m_Secure = false;
    std::string m_Root;
    std::string m_Log;
};

/// Runs frames (the URL connections, the web streams' update, the preload
/// manager's update, a short sleep) until done() holds; false on time-out.
bool RunFramesUntil(const std::function<bool()>& done, double timeoutSeconds = 20.0);
/// One frame.
void RunFrame();

/// A self-signed certificate for 127.0.0.1 made with the openssl tool; false
/// when the tool is missing.
bool MakeSelfSignedCertificate(const std::string& folder, std::string& certificate, std::string& key);

/// Bytes 0, 1, 2, ... (mod 251) of the given length.
std::string PatternBytes(size_t length);
