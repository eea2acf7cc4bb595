#pragma once
// Writes the animation runtime's constants as blob images through the
// blob writer: each structure becomes one block of the image, each offset
// pointer an 8-byte offset to the block of its data, so the image can be
// loaded anywhere and read in place. The root structure opens the image.

#include "Runtime/animation/sarvel/validate/BlobValidation.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"

namespace sarvelimages
{
void WriteAvatarImage(const sarvel::AvatarConstant& avatar, dynamic_array<UInt8>& image);
void WriteBlendTreeImage(const sarvel::BlendTreeConstant& tree, dynamic_array<UInt8>& image);
void WriteControllerImage(const sarvel::ControllerConstant& controller, dynamic_array<UInt8>& image);
void WriteClipImage(const sarvel::ClipMuscleConstant& clip, dynamic_array<UInt8>& image);
/// An animator's memory as one block, for the recorder's frames.
void WriteAvatarMemoryImage(const sarvel::AvatarMemory& memory, dynamic_array<UInt8>& image);
} // namespace sarvelimages
