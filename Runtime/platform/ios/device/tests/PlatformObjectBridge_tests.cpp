/*
 * Checks the bridge functions that take a pointer to a host object and answer its fields as plain
 * C values. The objects are made with new and handed back through VeltoNSObject_ReleaseObject, so
 * the retain count ends their life and a test must not delete them. Together the cases fix what
 * comes back for a matching object, for null and for an object of another kind.
 */
#include "Host/Foundation/HostObject.h"
#include "Runtime/platform/ios/device/PlatformObjectBridge.h"

#include <gtest/gtest.h>

namespace
{
using HostFoundation::HostError;
using HostFoundation::HostNotification;

TEST(PlatformObjectBridge, ErrorsAnswerCodeDescriptionAndReason)
{
    HostError* error = new HostError(-1009, "The Internet connection appears to be offline.", std::string("No route"));
    EXPECT_EQ(VeltoNSError_Code(error), -1009);
    EXPECT_STREQ(VeltoNSError_Description(error), "The Internet connection appears to be offline.");
    EXPECT_STREQ(VeltoNSError_Reason(error), "No route");
    // EXPECT_EQ on two char pointers compares addresses, so a returned copy with the same
    // characters would fail here.
    EXPECT_EQ(VeltoNSError_Description(error), error->GetLocalizedDescription().c_str())
        << "the text is the object's own buffer";
    VeltoNSObject_ReleaseObject(error);

    // A missing reason must come back as null, not as an empty text.
    HostError* withoutReason = new HostError(3, "Failed", std::nullopt);
    EXPECT_EQ(VeltoNSError_Reason(withoutReason), nullptr);
    VeltoNSObject_ReleaseObject(withoutReason);
}

TEST(PlatformObjectBridge, NilAndObjectsOfAnotherKindAnswerNothing)
{
    EXPECT_EQ(VeltoNSObject_RetainObject(nullptr), nullptr);
    VeltoNSObject_ReleaseObject(nullptr);
    EXPECT_EQ(VeltoNSError_Code(nullptr), 0);
    EXPECT_EQ(VeltoNSError_Description(nullptr), nullptr);
    EXPECT_EQ(VeltoNSError_Reason(nullptr), nullptr);
    EXPECT_EQ(VeltoNSNotification_Name(nullptr), nullptr);

    HostNotification* notification = new HostNotification("VeltoDidReceiveMemoryWarning");
    EXPECT_STREQ(VeltoNSNotification_Name(notification), "VeltoDidReceiveMemoryWarning");
    // A live object of the wrong kind gets the same answers as null, so a code of 0 alone does not
    // prove that there was an error object.
    EXPECT_EQ(VeltoNSError_Code(notification), 0);
    EXPECT_EQ(VeltoNSError_Description(notification), nullptr);

    HostError* error = new HostError(7, "Seven", std::nullopt);
    EXPECT_EQ(VeltoNSNotification_Name(error), nullptr);
    VeltoNSObject_ReleaseObject(error);
    VeltoNSObject_ReleaseObject(notification);
}

TEST(PlatformObjectBridge, RetainAndReleaseShareTheObject)
{
    HostNotification* notification = new HostNotification("Shared");
    EXPECT_EQ(VeltoNSObject_RetainObject(notification), notification);
    // The count is 1 after new and 2 after the retain; one release brings it back to 1, and the
    // name must still be readable then.
    EXPECT_EQ(notification->GetRetainCount(), 2);
    VeltoNSObject_ReleaseObject(notification);
    EXPECT_EQ(notification->GetRetainCount(), 1);
    EXPECT_STREQ(VeltoNSNotification_Name(notification), "Shared");
    // The creator's release is the last: the sanitizer build sees a leak or a
    // double free if the count is off.
    VeltoNSObject_ReleaseObject(notification);
}
} // namespace
