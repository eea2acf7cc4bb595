#include "Classes/Velto/iPhoneWWW.h"

#include "Classes/Velto/WWWConnection.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/objects/streaming/VeltoWebStream.h"

#include <algorithm>

namespace
{
constexpr double kWaitSliceSeconds = 0.05;

WWW* CreateIPhoneWWW(const char* url, const UInt8* postData, int postLength, const WWW::RequestHeaders& headers,
                     bool cacheContent, int cacheVersion, UInt32 expectedCRC)
{
    return new iPhoneWWW(url, postData, postLength, headers, cacheContent, cacheVersion, expectedCRC);
}
} // namespace

iPhoneWWW::iPhoneWWW(const char* url, const UInt8* postData, int postLength, const RequestHeaders& headers,
                     bool cacheContent, int cacheVersion, UInt32 expectedCRC)
    : WWW(cacheContent, cacheVersion, expectedCRC), m_StartTime(GetTimeSinceStartup())
{
    URLRequest::HeaderFields fields(headers.begin(), headers.end());
    if (postData != nullptr && postLength > 0)
        m_Delegate = WWWConnectionStartPost(this, fields, url, postData, postLength);
    else
        m_Delegate = WWWConnectionStartGet(this, fields, url);
}

iPhoneWWW::~iPhoneWWW()
{
    WWWConnectionDestroy(m_Delegate);
}

const UInt8* iPhoneWWW::GetData()
{
    return WWWConnectionGetData(m_Delegate);
}

const UInt8* iPhoneWWW::GetPartialData()
{
    return WWWConnectionGetData(m_Delegate);
}

size_t iPhoneWWW::GetSize()
{
    return WWWConnectionGetDataLength(m_Delegate);
}

size_t iPhoneWWW::GetPartialSize()
{
    return WWWConnectionGetDataLength(m_Delegate);
}

double iPhoneWWW::GetEstimatedTimeRemaining()
{
    return m_Done ? 0.0 : m_RemainingTime;
}

void iPhoneWWW::Cancel()
{
    if (!m_Done)
        WWWConnectionAbort(m_Delegate);
}

float iPhoneWWW::GetProgress()
{
    if (m_Done)
        return 1.0F;
    if (m_ExpectedLength == 0)
        return 0.0F;
    // A server that sends more than it announced does not pass 1.
    return std::min(static_cast<float>(GetSize()) / static_cast<float>(m_ExpectedLength), 1.0F);
}

float iPhoneWWW::GetUploadProgress()
{
    return m_ResponseReceived ? 1.0F : static_cast<float>(m_UploadProgress);
}

std::string iPhoneWWW::GetUrl()
{
    return WWWConnectionGetURL(m_Delegate);
}

bool iPhoneWWW::IsReadyForData()
{
    return m_Done;
}

void iPhoneWWW::WaitUntilDone()
{
    // The connection reports on this thread, so waiting means running it.
    while (!m_Done && WWWConnectionWaitForActivity(m_Delegate, kWaitSliceSeconds))
    {
    }
    // All bytes were fed only once the download is done.
    if (m_Done && GetWebStream() != nullptr)
        GetWebStream()->WaitForCompletion();
}

UInt32 iPhoneWWW::GetExpectedSize()
{
    return m_ExpectedLength != 0 ? m_ExpectedLength : GetWebStreamTotalSize();
}

void iPhoneWWW::MarkResponseReceived(UInt32 expectedLength, const std::string& headers)
{
    m_ResponseReceived = true;
    m_ExpectedLength = expectedLength;
    if (!headers.empty())
        SetResponseHeaders(headers);
}

void RegisterPlatformWWW()
{
    WWW::SetPlatformFactory(&CreateIPhoneWWW);
}
