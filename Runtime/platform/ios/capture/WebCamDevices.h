#pragma once
// The camera list as scripts and textures see it, enumerated afresh on
// every call in the platform's order, each name made unique by suffixes.

#include <string>
#include <vector>

class BaseWebCamTexture;

/// One camera: its name and flags (bit 0: it faces the user).
struct WebCamDeviceRecord
{
    std::string name;
    int flags = 0;
};

/// The capture devices; a second camera of a name gets " 1", a third " 1 2".
/// Reports and leaves the list empty where capture is unavailable.
void EnumerateWebCamDevices(std::vector<WebCamDeviceRecord>& devices);
/// The index of the camera of that name in a fresh enumeration (0 for an
/// empty name); -1 with the reason reported.
int GetWebCamDeviceIndex(const std::string& name);
/// The texture's device name when set, else the first camera's, else
/// "no camera available.".
std::string GetWebCamDeviceName(const BaseWebCamTexture& texture);
