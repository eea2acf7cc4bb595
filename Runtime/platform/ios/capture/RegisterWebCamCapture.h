#pragma once
// Camera capture: the WebCamTexture class over the AVFoundation stand-in's cameras.

void InitializeWebCamCapture();
void CleanupWebCamCapture();
