#pragma once
// The screenshot writer thread: turns a captured image into a PNG file off
// the main thread, so a frame never waits for encoding and file output. One
// file at a time; a new one waits for the previous to be written.

#include <memory>
#include <string>

class Image;

/// Joins the previous run, then writes image (8-bit RGBA) to path as an RGB
/// PNG on the writer thread, which frees the image when done. "Failed to
/// store screen shot" is reported from there when encoding or writing
/// fails. Main thread.
void StartScreenshotWriter(const std::string& path, std::unique_ptr<Image> image);
/// Waits until the last screenshot is written; at player shutdown, and by
/// anything that reads the file. Main thread.
void WaitForScreenshotWriter();
