#pragma once
// The platform's web request: one URL connection on the main loop through a
// VeltoWWWConnectionDelegate, which reports back into this object. Every
// download that WWW::Create makes is one of these once RegisterPlatformWWW
// has run.

#include "Runtime/objects/streaming/WWW.h"

class VeltoWWWConnectionDelegate;

class iPhoneWWW final : public WWW
{
public:
    /// Starts the request: a POST when there is post data of length above 0,
    /// else a GET.
    iPhoneWWW(const char* url, const UInt8* postData, int postLength, const RequestHeaders& headers,
              bool cacheContent, int cacheVersion, UInt32 expectedCRC);
    /// Cancels the connection and frees the body.
    ~iPhoneWWW() override;

    const UInt8* GetData() override;
    const UInt8* GetPartialData() override;
    size_t GetSize() override;
    size_t GetPartialSize() override;
    double GetEstimatedTimeRemaining() override;
    /// All work is on the main thread: nothing to lock.
    void BeginPartialRead() override {}
    void EndPartialRead() override {}
    /// When not done: the connection stops at its next data chunk.
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override;
    std::string GetUrl() override;
    /// The download is done (the bundle may still be decoding).
    bool IsReadyForData() override;
    /// Runs the connections until the download is done (unless it was
    /// cancelled, or this is called from inside a connection callback), then
    /// waits for its web stream to finish decoding.
    void WaitUntilDone() override;
    int GetKind() override { return kPlatformDownload; }
    bool IsDownloadDone() override { return m_Done; }

    /// Slot 24.
    virtual void FeedWebStream(bool isFinal) final { WWW::FeedWebStream(isFinal); }
    /// Slot 25: the response's content length, else the web stream's
    /// complete file size once its header is parsed, else 0.
    virtual UInt32 GetExpectedSize();

    // What the connection delegate reports.
    /// Completion, failure or an HTTP error status; never undone.
    void MarkDone() { m_Done = true; }
    /// headers is empty when the response had none (not HTTP).
    void MarkResponseReceived(UInt32 expectedLength, const std::string& headers);
    void SetRemainingTime(double seconds) { m_RemainingTime = seconds; }
    void SetUploadProgress(double progress) { m_UploadProgress = progress; }
    double GetStartTime() const { return m_StartTime; }

private:
    VeltoWWWConnectionDelegate* m_Delegate = nullptr;
    double m_StartTime;
    double m_RemainingTime = 0.0;
    double m_UploadProgress = 0.0;
    UInt32 m_ExpectedLength = 0;
    bool m_Done = false;
    bool m_ResponseReceived = false;
};

/// Installs iPhoneWWW as the platform download of WWW::Create.
void RegisterPlatformWWW();
