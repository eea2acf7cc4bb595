/*
 * Sends a report about the device's hardware as a form in a web request, and not again while the
 * done preference is set. The installed hooks start the request and release it, sharing one holder
 * that keeps the running request. Starting it checks the settings, the session, the player's own
 * switch and the address, then gathers the values, builds the form with its digest and creates the
 * request. The settings come from the bundle or from a direct call, and the graphics values from a
 * replaceable provider.
 */
#include "Runtime/platform/ios/media/HardwareStatistics.h"

#include "Host/UIKit/BundleInfo.h"
#include "Host/URLConnection/URL.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/CommandLine.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/objects/serialize/SerializedFile.h"
#include "Runtime/objects/streaming/PlayerPlatform.h"
#include "Runtime/objects/streaming/WWW.h"
#include "Runtime/platform/ScreenManager.h"
#include "Runtime/platform/ios/device/DeviceIdentification.h"
#include "Runtime/platform/ios/media/PlatformURLServices.h"
#include "Runtime/platform/ios/prefs/PlayerPrefs.h"
#include "Runtime/platform/ios/device/SystemInformation.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/managers/BuildSettings.h"
#include "Runtime/player/managers/PlayerSettings.h"

#include <GLES2/gl2.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>
#include <optional>
#include <strings.h>

namespace
{
constexpr const char* kStatsDoneKey = "StatsDone";

HardwareStatisticsSettings& Settings()
{
    static HardwareStatisticsSettings settings;
    return settings;
}

// Finds whole names in a space-separated list. Looking for "GL_OES_depth_texture" in
// "GL_OES_depth_texture_cube_map" matches the start, but the following '_' rejects it and the
// search goes on one character later. A null list has no extensions.
bool HasExtension(const char* extensions, const char* name)
{
    if (extensions == nullptr)
        return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(extensions, name); at != nullptr; at = std::strstr(at + 1, name))
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

std::string GLText(GLenum name)
{
    // glGetString returns null when it fails, and a std::string must not be built from null.
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : std::string();
}

void DescribeCurrentGLContext(HardwareReportGraphics& graphics)
{
    graphics.renderer = GLText(GL_RENDERER);
    graphics.vendor = GLText(GL_VENDOR);
    graphics.version = GLText(GL_VERSION);
    const std::string extensions = GLText(GL_EXTENSIONS);
    graphics.hasDepthTexture = HasExtension(extensions.c_str(), "GL_OES_depth_texture");
    graphics.hasShadowComparison = HasExtension(extensions.c_str(), "GL_EXT_shadow_samplers");
    // Takes away an error that a failed query may have left, so that a later check does not blame
    // other GL code for it.
    glGetError();
}

// Never null, as the setter puts the default back when given null; the gathering code calls it
// without a check.
HardwareReportGraphicsProvider g_GraphicsProvider = &DescribeCurrentGLContext;
WWW* g_ReportHolder = nullptr;

// The boolean preferences of the engine: "yes" or "no"; anything else is false.
bool GetBoolPreference(const std::string& key)
{
    // A key that was never written reads as "no", so the report counts as not yet sent.
    return PlayerPrefs::GetString(key, "no") == "yes";
}

void SetBoolPreference(const std::string& key, bool value)
{
    PlayerPrefs::SetString(key, value ? "yes" : "no");
}

bool IsReservedFormCharacter(unsigned char c)
{
    return std::strchr("@&;:<>=?\"'/\\!#%+", c) != nullptr;
}
} // namespace

void SetHardwareStatisticsSettings(const HardwareStatisticsSettings& settings)
{
    Settings() = settings;
}

const HardwareStatisticsSettings& GetHardwareStatisticsSettings()
{
    return Settings();
}

void LoadHardwareStatisticsSettingsFromBundle()
{
    const nlohmann::json entry = HostUIKit::ObjectForInfoDictionaryKey("VeltoHardwareStatistics");
    // Without the entry the settings stay as they were, including those set by an earlier call.
    if (entry.is_null())
        return;
    if (!entry.is_object())
    {
        ErrorString("The bundle's \"VeltoHardwareStatistics\" is not a dictionary; the hardware report stays off");
        return;
    }
    // Starts from a copy of the current settings, so a key that is absent or of the wrong type
    // keeps its present value.
    HardwareStatisticsSettings settings = Settings();
    auto read = [&entry](const char* key, auto& value, bool isRightType) {
        if (!entry.contains(key))
            return;
        // Checked before the conversion below, because the JSON library throws when the stored
        // type does not fit.
        if (!isRightType)
        {
            ErrorString(std::string("The bundle's \"VeltoHardwareStatistics\" has a \"") + key +
                        "\" of the wrong type; it is ignored");
            return;
        }
        value = entry[key].get<std::remove_reference_t<decltype(value)>>();
    };
    read("enabled", settings.enabled, entry.contains("enabled") && entry["enabled"].is_boolean());
    read("url", settings.url, entry.contains("url") && entry["url"].is_string());
    read("salt", settings.salt, entry.contains("salt") && entry["salt"].is_string());
    Settings() = settings;
}

void SetHardwareReportGraphicsProvider(HardwareReportGraphicsProvider provider)
{
    g_GraphicsProvider = provider != nullptr ? provider : &DescribeCurrentGLContext;
}

// Works byte by byte, so text in UTF-8 needs no special case: "a b&c" becomes "a+b%26c", and an e
// with an acute accent becomes "%c3%a9". A plus sign in the text is itself escaped to "%2b", which
// keeps it apart from an encoded space.
std::string EncodeFormValue(const std::string& text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string encoded;
    for (const char character : text)
    {
        // As a signed char, a byte above 0x7F would be negative and the shift below would give a
        // wrong index into the digits.
        const unsigned char c = static_cast<unsigned char>(character);
        if (c == ' ')
            encoded += '+';
        else if (c < 0x20 || c > 0x7E || IsReservedFormCharacter(c))
        {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
        else
            encoded += character;
    }
    return encoded;
}

// Cuts the driver's text out of the version together with the one character before it: "4.1 drv
// 12" with driver "drv" gives "4.1 12". The version stays whole when the driver is empty, absent
// from it, or found at position 0 or 1.
std::string CleanGraphicsVersion(const std::string& version, const std::string& driver)
{
    if (driver.empty())
        return version;
    const size_t at = version.find(driver);
    if (at == std::string::npos || at <= 1)
        return version;
    std::string cleaned = version;
    cleaned.erase(at - 1, driver.size() + 1);
    return cleaned;
}

int HardwareReportFlags(const HardwareReportGraphics& graphics)
{
    // The three fixed bits make 0x8C0, or 2240. With both capabilities present the result is
    // 0x30008C0, sent as the decimal 50333888.
    int flags = 0x40 | 0x80 | 0x800;
    if (graphics.hasDepthTexture)
        flags |= 0x1000000;
    if (graphics.hasShadowComparison)
        flags |= 0x2000000;
    return flags;
}

std::string BuildHardwareStatisticsForm(const HardwareReportValues& values, const std::string& salt)
{
    const HardwareReportGraphics& gfx = values.graphics;
    const std::string version = CleanGraphicsVersion(gfx.version, gfx.driver);
    // The digest covers the raw values, not their encoded forms, with the salt in front and the
    // version already cleaned. Changing the order, or encoding first, would change the hash field
    // for the same device.
    const std::string hashed = salt + values.uuid + values.os + values.cpu + gfx.renderer + gfx.vendor + version;
    uint8_t digest[16] = {};
    ComputeMD5(reinterpret_cast<const uint8_t*>(hashed.data()), hashed.size(), digest);

    std::string form;
    form += "os=" + EncodeFormValue(values.os);
    form += "&cpu=" + EncodeFormValue(values.cpu);
    form += "&gfxname=" + EncodeFormValue(gfx.renderer);
    form += "&gfxvendor=" + EncodeFormValue(gfx.vendor);
    form += "&gfxversion=" + EncodeFormValue(version);
    form += "&gfxdriver=" + EncodeFormValue(gfx.driver);
    form += "&cpucount=" + IntToString(values.cpuCount);
    form += "&ram=" + IntToString(values.ram);
    form += "&vram=" + IntToString(gfx.videoMemoryMB);
    form += "&screen=" + EncodeFormValue(values.screen);
    form += "&platform=" + IntToString(values.platform);
    form += "&flags=" + IntToString(HardwareReportFlags(gfx));
    form += "&hash=" + BytesToHex(digest, sizeof(digest));
    form += "&appId=" + EncodeFormValue(values.appId);
    form += "&uuid=" + values.uuid;
    form += "&model=" + values.model;
    form += "&velto=" + values.engineVersion;
    form += "&build=" + values.build;
    return form;
}

HardwareReportValues GatherHardwareReportValues()
{
    HardwareReportValues values;
    GetOperatingSystem(values.os);
    GetProcessorType(values.cpu);
    // The default provider queries GL, so a context must be current on the calling thread or its
    // texts come back empty.
    g_GraphicsProvider(values.graphics);
    values.cpuCount = GetProcessorCount();
    values.ram = GetPhysicalMemoryMB();
    // Without a screen manager the report says "0 x 0" rather than leaving the field out.
    unsigned width = 0, height = 0;
    if (const ScreenManager* screen = GetScreenManagerPtr())
    {
        width = static_cast<unsigned>(screen->GetWidth());
        height = static_cast<unsigned>(screen->GetHeight());
    }
    values.screen = FormatString("%u x %u", width, height);
    values.platform = GetRuntimePlatform();
    if (const PlayerSettings* player = GetPlayerSettingsPtr())
        values.appId = player->iPhoneBundleIdentifier;
    const char* uuid = GetDeviceUniqueIdentifier();
    values.uuid = uuid != nullptr ? uuid : "";
    const char* model = GetDeviceModel();
    values.model = model != nullptr ? model : "";
    values.engineVersion = SerializedFile::GetEngineVersionString();
    // Stands when there are no build settings to take the version from.
    values.build = "0.0.0";
    if (const BuildSettings* build = GetBuildSettingsPtr())
        values.build = build->m_Version;
    return values;
}

namespace
{
/// The host is a loopback address as written: 127.0.0.0/8, ::1, or an IPv4
/// loopback mapped into IPv6. A name is never taken on trust, not even
/// "localhost": what it resolves to is not the report's to decide, and a name
/// such as "127.example.com" is anyone's.
bool IsLoopbackAddress(std::string host)
{
    // An IPv6 host is written in brackets within a URL, and inet_pton does not accept them:
    // "[::1]" must become "::1".
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    in_addr v4;
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6;
    if (inet_pton(AF_INET6, host.c_str(), &v6) != 1)
        return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6))
        return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

/// The report carries the device's identifier: it goes only over TLS, but
/// for the machine itself (a loopback address), where there is no wire.
bool IsSecureReportAddress(const std::string& address)
{
    const std::optional<URL> url = URL::FromString(address);
    if (!url)
        return false;
    // URL schemes do not depend on case, so "HTTPS" is accepted as well.
    if (strcasecmp(url->Scheme().c_str(), "https") == 0)
        return true;
    return strcasecmp(url->Scheme().c_str(), "http") == 0 && IsLoopbackAddress(url->Host());
}
} // namespace

void SendHardwareStatisticsReport(WWW** holder)
{
    const HardwareStatisticsSettings& settings = Settings();
    const PlayerSettings* player = GetPlayerSettingsPtr();
    // The null test on the player must stay ahead of the read of its switch; the order of the
    // conditions matters.
    if (holder == nullptr || !settings.enabled || !IsInteractiveSession() || player == nullptr ||
        !player->enableHWStatistics || GetBoolPreference(kStatsDoneKey))
        return;
    // Returns before the done mark is set, as does the address check below, so a later start with
    // a proper address can still send.
    if (settings.url.empty())
    {
        WarningString("The hardware report is on but has no address; nothing is sent");
        return;
    }
    if (!IsSecureReportAddress(settings.url))
    {
        ErrorString("The hardware report's address \"" + settings.url + "\" is not an https address; nothing is sent");
        return;
    }
    // Set first: a report that fails is not sent again.
    SetBoolPreference(kStatsDoneKey, true);

    const std::string form = BuildHardwareStatisticsForm(GatherHardwareReportValues(), settings.salt);
    WWW::RequestHeaders headers;
    // Names the encoding that EncodeFormValue follows, where a plus stands for a space.
    headers["Content-Type"] = "application/x-www-form-urlencoded";
    // Frees a request still in the holder, whose pointer the next assignment would otherwise lose.
    ReleaseHardwareStatisticsReport(holder);
    *holder = WWW::Create(settings.url.c_str(), reinterpret_cast<const UInt8*>(form.data()),
                          static_cast<int>(form.size()), headers, false, 0, 0);
}

// Clearing the holder makes a second release harmless, and an empty or null holder is accepted, so
// the release hook may run even when no report was started.
void ReleaseHardwareStatisticsReport(WWW** holder)
{
    if (holder == nullptr || *holder == nullptr)
        return;
    (*holder)->Release();
    *holder = nullptr;
}

void InstallHardwareStatisticsHooks()
{
    // Read before the hooks are set, so a start through them finds the bundle's values.
    LoadHardwareStatisticsSettingsFromBundle();
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    hooks.startHardwareStatistics = [] { SendHardwareStatisticsReport(&g_ReportHolder); };
    hooks.releaseHardwareStatistics = [] { ReleaseHardwareStatisticsReport(&g_ReportHolder); };
}
