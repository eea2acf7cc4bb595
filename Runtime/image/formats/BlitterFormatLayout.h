#pragma once
// The blitter's pixel layout of each texture format.

#include "Runtime/image/blitter/BlitterPixelLayout.h"
#include "Runtime/image/formats/TextureFormat.h"

/// An all-zero layout for formats the blitter does not read.
BlitterPixelLayout GetBlitterPixelLayout(TextureFormat format);
