#pragma once
// The rendering resolution the player starts with, chosen by the player
// setting "targetResolution" for the device generation and the main screen.

/// The table alone: 3 scales the screen by 0.6 on generation 8, 0.5 on
/// generation 7, 0.75 otherwise; 4 by 0.8, 0.75 and 1; 5, 6 and 7 are
/// 320 x 480, 640 x 960 and 768 x 1024; anything else the full screen.
/// Scaled sizes are truncated.
void TargetResolutionForSetting(int setting, int generation, int screenWidth, int screenHeight, int& width,
                                int& height);
/// The start-up resolution of this device from the stored player setting.
void QueryTargetResolution(int& width, int& height);
