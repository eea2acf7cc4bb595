// The bundle's Info.json on arbitrary bytes: read from the bundle folder as
// the shell reads it, and looked up by the keys the shell asks for.

#include "Host/Foundation/HostFoundation.h"
#include "Host/UIKit/BundleInfo.h"

#include "fuzz/FuzzInputFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    HostFoundation::SetBundlePath(FuzzInputFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzInputFile("Info.json", data, size);
    HostUIKit::ReloadBundleInfo();
    for (const char* key : {"UISupportedInterfaceOrientations", "UIStatusBarHidden", "VeltoHardwareStatistics",
                            "UIStatusBarStyle", "Velto_LoadingActivityIndicatorStyle", ""})
        HostUIKit::ObjectForInfoDictionaryKey(key).dump();
    return 0;
}
