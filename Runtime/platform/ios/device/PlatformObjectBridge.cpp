/*
 * Lets managed code hold host objects by reference count and read errors and notifications through
 * opaque pointers. The readers check the object's kind with a runtime cast first, while retain and
 * release work on the base class and test only for null. Returned texts are not copied, so a
 * caller must hold a reference for as long as it reads them.
 */
#include "Runtime/platform/ios/device/PlatformObjectBridge.h"

#include "Host/Foundation/HostObject.h"

using HostFoundation::HostError;
using HostFoundation::HostNotification;
using HostFoundation::HostObject;

namespace
{
// The pointer must have been a HostObject pointer when it became void. The cast cannot check this,
// and the dynamic_cast that follows relies on it.
HostObject* AsObject(void* object)
{
    return static_cast<HostObject*>(object);
}

// The platform would raise on a message the object does not answer; a
// wrong kind is answered like a missing object instead.
const HostError* AsError(void* object)
{
    return object ? dynamic_cast<const HostError*>(AsObject(object)) : nullptr;
}
} // namespace

void* VeltoNSObject_RetainObject(void* object)
{
    return object ? AsObject(object)->Retain() : nullptr;
}

void VeltoNSObject_ReleaseObject(void* object)
{
    if (object)
        AsObject(object)->Release();
}

int32_t VeltoNSError_Code(void* error)
{
    const HostError* hostError = AsError(error);
    return hostError ? hostError->GetCode() : 0;
}

const char* VeltoNSError_Description(void* error)
{
    const HostError* hostError = AsError(error);
    return hostError ? hostError->GetLocalizedDescription().c_str() : nullptr;
}

const char* VeltoNSError_Reason(void* error)
{
    const HostError* hostError = AsError(error);
    // Even a real error may carry no reason, so that is tested before the text is taken.
    return hostError && hostError->GetLocalizedFailureReason() ? hostError->GetLocalizedFailureReason()->c_str()
                                                               : nullptr;
}

const char* VeltoNSNotification_Name(void* notification)
{
    const HostNotification* hostNotification =
        notification ? dynamic_cast<const HostNotification*>(AsObject(notification)) : nullptr;
    return hostNotification ? hostNotification->GetName().c_str() : nullptr;
}
