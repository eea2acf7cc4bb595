/*
 * Drives the device controls, reachability, the location store and the platform services through
 * their public calls and compares the results with the host layer's state. The fixture supplies a
 * temporary folder that holds the sandbox, so files, links and extended attributes are real ones.
 * The backup tests first try a probe attribute and are skipped where the file system refuses it.
 */
#include "Host/Foundation/HostApplication.h"
#include "Host/Foundation/NetworkReachability.h"
#include "Host/Foundation/SystemSounds.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/platform/ios/device/DeviceControls.h"
#include "Runtime/platform/ios/device/InternetReachability.h"
#include "Runtime/platform/ios/input/LocationStore.h"
#include "Runtime/platform/ios/device/tests/PlatformServicesTestSupport.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>

namespace
{
using PlatformDeviceTest = PlatformServicesFixture;
using namespace HostFoundation;

struct ReachabilityCase
{
    const char* network;
    // Empty means the flags could not be read; 0 means they were read and none is set. Both must
    // end as not reachable.
    std::optional<uint32_t> flags;
    InternetReachability expected;
};

TEST_F(PlatformDeviceTest, ReachabilityFollowsTheDefaultRoute)
{
    // The two cases that require a connection differ only in the carrier bit: with it the network
    // counts, without it it does not.
    const ReachabilityCase cases[] = {
        {"Wi-Fi", kReachabilityReachable, kReachableViaLocalAreaNetwork},
        {"carrier only", kReachabilityReachable | kReachabilityIsWWAN, kReachableViaCarrierDataNetwork},
        {"carrier, connection on demand", kReachabilityReachable | kReachabilityIsWWAN | kReachabilityConnectionRequired,
         kReachableViaCarrierDataNetwork},
        {"Wi-Fi needing a connection", kReachabilityReachable | kReachabilityConnectionRequired, kNotReachable},
        {"flight mode", 0u, kNotReachable},
        {"carrier bit without reachability", kReachabilityIsWWAN, kNotReachable},
        {"flags unreadable", std::nullopt, kNotReachable},
    };
    for (const ReachabilityCase& c : cases)
    {
        // GetInternetReachability keeps nothing, so new flags take effect without a relaunch.
        SetDefaultRouteReachabilityFlags(c.flags);
        EXPECT_EQ(GetInternetReachability(), c.expected) << c.network;
    }
}

TEST_F(PlatformDeviceTest, ScreenDarkeningIsTheIdleTimerInverted)
{
    // Relies on the idle timer being enabled when the test starts.
    EXPECT_TRUE(GetScreenCanDarken());
    SetScreenCanDarken(false);
    EXPECT_TRUE(IsIdleTimerDisabled());
    EXPECT_FALSE(GetScreenCanDarken());
    SetScreenCanDarken(true);
    EXPECT_FALSE(IsIdleTimerDisabled());
    EXPECT_TRUE(GetScreenCanDarken());
}

TEST_F(PlatformDeviceTest, VibrationPlaysTheVibrateSystemSound)
{
    // Two calls, so that the count shows a repeated request playing the sound again.
    VibrateDevice();
    VibrateDevice();
    // The number is written out, so a changed value of kSystemSoundVibrate would fail here.
    EXPECT_EQ(GetSystemSoundPlayCount(4095), 2);
}

TEST_F(PlatformDeviceTest, LocationAndHeadingRecordsKeepWhatWasStored)
{
    // Before anything is stored the record reads as zeros.
    LastLocationRecord empty = GetLastLocation();
    EXPECT_EQ(empty.timestamp, 0.0);
    EXPECT_EQ(empty.latitude, 0.0F);

    // A timestamp of today needs the double: a float would lose the seconds.
    SetLastLocation(1420070400.25, 52.5F, 13.25F, 34.0F, 5.0F, 8.0F);
    LastLocationRecord location = GetLastLocation();
    // The stored values are exact in binary, so plain equality is enough here and below.
    EXPECT_EQ(location.timestamp, 1420070400.25);
    EXPECT_EQ(location.latitude, 52.5F);
    EXPECT_EQ(location.longitude, 13.25F);
    EXPECT_EQ(location.altitude, 34.0F);
    EXPECT_EQ(location.horizontalAccuracy, 5.0F);
    EXPECT_EQ(location.verticalAccuracy, 8.0F);

    // The arguments are magnetic heading, true heading, three raw axes and the timestamp. Accuracy
    // is not among them and reads 0 below.
    SetLastHeading(90.0F, 92.5F, -1.0F, 2.0F, -3.0F, 1420070401.5);
    LastHeadingRecord heading = GetLastHeading();
    EXPECT_EQ(heading.magneticHeading, 90.0F);
    EXPECT_EQ(heading.trueHeading, 92.5F);
    EXPECT_EQ(heading.headingAccuracy, 0.0F);
    EXPECT_EQ(heading.rawX, -1.0F);
    EXPECT_EQ(heading.rawY, 2.0F);
    EXPECT_EQ(heading.rawZ, -3.0F);
    EXPECT_EQ(heading.timestamp, 1420070401.5);
    EXPECT_EQ(GetLastLocation().timestamp, 1420070400.25) << "the heading leaves the location alone";
}

TEST_F(PlatformDeviceTest, UserDirectoriesByKind)
{
    struct KindCase
    {
        int kind;
        std::string expected;
    };
    // 9, 5 and 13 are the documents, library and caches kinds; 14 and -1 match no kind and give an
    // empty path.
    const KindCase cases[] = {
        {9, m_Temp / "sandbox/Documents"},
        {5, m_Temp / "sandbox/Library"},
        {13, m_Temp / "sandbox/Library/Caches"},
        {14, ""},
        {-1, ""},
    };
    for (const KindCase& c : cases)
    {
        std::string path = GetUserDirectoryPath(c.kind);
        EXPECT_EQ(path, c.expected) << c.kind;
        struct stat info;
        // A path that is given must name a folder that already exists; an empty one has nothing to
        // look up.
        if (!path.empty())
        {
            EXPECT_TRUE(stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) << path;
        }
    }
    EXPECT_EQ(GetDocumentsFolder(), GetUserDirectoryPath(kUserDocumentDirectory));
    EXPECT_EQ(GetCachesFolder(), GetUserDirectoryPath(kUserCachesDirectory));
}

TEST_F(PlatformDeviceTest, TheBackupMarkIsOneByteOfOne)
{
    std::string path = GetDocumentsFolder() + "/save.dat";
    testsupport::WriteText(path, "progress");
    const char* attribute = "user.com.apple.MobileBackup";
    unsigned char probe = 0;
    // The probe has a name of its own, so it cannot be taken for the backup mark.
    if (setxattr(path.c_str(), "user.velto.probe", &probe, 1, 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system keeps no user attributes (errno " << errno << ")";

    SetFileNoBackupAttribute(path);
    // More room than the mark needs: getxattr returns the stored size, so a longer mark would not
    // give 1.
    unsigned char value[4] = {};
    ASSERT_EQ(getxattr(path.c_str(), attribute, value, sizeof(value)), 1);
    EXPECT_EQ(value[0], 1);

    RemoveFileNoBackupAttribute(path);
    // A negative result means that the attribute can no longer be read.
    EXPECT_LT(getxattr(path.c_str(), attribute, value, sizeof(value)), 0);

    // A path that cannot carry the mark is left alone, without a report.
    testsupport::LogCapture log;
    // The missing file lies inside the sandbox, so it passes the check and the failed attribute
    // call is ignored. The empty path further down is turned away before the sandbox check, also
    // without a message.
    SetFileNoBackupAttribute(GetDocumentsFolder() + "/missing.dat");
    RemoveFileNoBackupAttribute(GetDocumentsFolder() + "/missing.dat");
    SetFileNoBackupAttribute("");
    struct stat info;
    // Trying to mark the missing file must not have created it.
    EXPECT_NE(stat((GetDocumentsFolder() + "/missing.dat").c_str(), &info), 0);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(PlatformDeviceTest, TheBackupMarkStaysInsideTheSandbox)
{
    // Beside the sandbox but still within the temporary folder.
    const std::string outside = m_Temp / "outside.dat";
    testsupport::WriteText(outside, "someone else's");
    unsigned char probe = 0;
    if (setxattr(outside.c_str(), "user.velto.probe", &probe, 1, 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system keeps no user attributes (errno " << errno << ")";
    const char* attribute = "user.com.apple.MobileBackup";
    const uint8_t one = 1;
    const std::string marked = m_Temp / "marked.dat";
    testsupport::WriteText(marked, "marked elsewhere");
    // Marked directly, because the service would refuse this path; the removal at the end then has
    // a mark to leave standing.
    ASSERT_EQ(setxattr(marked.c_str(), attribute, &one, 1, 0), 0);
    const std::string link = GetDocumentsFolder() + "/link.dat";
    // The link lies in Documents and only its target is outside, so a check of the path's text
    // alone would let it through.
    ASSERT_EQ(symlink(outside.c_str(), link.c_str()), 0);

    struct Case
    {
        std::string path;
        const char* what;
    };
    // The first three paths lead to the same file: from sandbox/Documents, "../.." climbs to the
    // temporary folder, where outside.dat lies.
    const Case cases[] = {
        {outside, "a file beside the sandbox"},
        {GetDocumentsFolder() + "/../../outside.dat", "a way out through \"..\""},
        {link, "a link in Documents to a file outside"},
        {m_Temp.Path(), "the folder that holds the sandbox"},
    };
    unsigned char value[4] = {};
    for (const Case& c : cases)
    {
        // A new capture for each case, so an earlier refusal cannot satisfy the check below.
        testsupport::LogCapture log;
        SetFileNoBackupAttribute(c.path);
        // For the folder case this shows only that the file inside stayed unmarked; the log line
        // is what shows the refusal.
        EXPECT_LT(getxattr(outside.c_str(), attribute, value, sizeof(value)), 0) << c.what;
        // The message quotes the path as it was passed in, not as resolved.
        EXPECT_TRUE(log.Contains("SetNoBackupFlag: '" + c.path + "' lies outside the application's sandbox")) << c.what;
    }
    testsupport::LogCapture log;
    RemoveFileNoBackupAttribute(marked);
    // The size is still 1, so the mark set at the start has survived the refused removal.
    EXPECT_EQ(getxattr(marked.c_str(), attribute, value, sizeof(value)), 1) << "a mark outside is not removed either";
    EXPECT_TRUE(log.Contains("ResetNoBackupFlag: '" + marked + "' lies outside the application's sandbox"));
}
} // namespace
