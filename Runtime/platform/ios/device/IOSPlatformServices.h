#pragma once
// The device's answers to the core's platform services, over the Foundation
// stand-in. The platform's registration installs them.

#include "Runtime/core/os/PlatformServices.h"

const PlatformServicesTable& GetIOSPlatformServices();
