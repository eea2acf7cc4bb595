#pragma once
// The native entry points through which managed code holds and reads
// platform objects (errors and notifications that plug-ins hand over). Each
// takes the object as an opaque pointer; null answers 0 or a null text, and
// so does an object of another kind than the entry point reads. The texts
// are the objects' own buffers: valid while the object lives.

#include <cstdint>

extern "C"
{
/// Takes one more reference; returns the object.
void* VeltoNSObject_RetainObject(void* object);
/// Gives one reference back; the last one frees the object.
void VeltoNSObject_ReleaseObject(void* object);
int32_t VeltoNSError_Code(void* error);
/// UTF-8 texts of the error's localized description and failure reason.
const char* VeltoNSError_Description(void* error);
const char* VeltoNSError_Reason(void* error);
/// UTF-8 text of the notification's name.
const char* VeltoNSNotification_Name(void* notification);
}
