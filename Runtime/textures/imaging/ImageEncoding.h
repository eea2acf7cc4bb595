#pragma once
// Texture pixels to PNG and JPEG files in memory (rows bottom to top in
// memory, top to bottom in the files). Any thread.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/image/formats/ImageReference.h"

#include <string>

/// Appends a PNG of the image (RGB for RGB24, RGB565 and BGR24, else RGBA) at
/// compression level 1. True when bytes were produced.
bool EncodeImageToPNG(const ImageReference& image, dynamic_array<UInt8>& bytes);
/// Appends a baseline JPEG of the image at quality 0..100.
bool EncodeImageToJPG(const ImageReference& image, dynamic_array<UInt8>& bytes, int quality);
/// EncodeImageToPNG into a file; false when encoding or writing failed.
bool WriteImageToPNGFile(const ImageReference& image, const std::string& path);
