#pragma once
// Camera capture: the video textures over the AVFoundation stand-in's
// cameras, and the loop step that hands the playing ones their frames.

void InitializeWebCamCapture();
void CleanupWebCamCapture();
