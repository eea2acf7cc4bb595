#pragma once
// The utility plug-in's image resizing: a PNG or JPEG file scaled in place.

#include <string>

/// Scales the PNG or JPEG at path to width x height pixels (bilinear) and
/// writes it back in its own format, through a temporary file beside it, so
/// a failure leaves the file as it was. False with the reason.
bool ResizeImageFile(const std::string& path, int width, int height, std::string& error);
