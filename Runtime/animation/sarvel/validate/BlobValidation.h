#pragma once
// Checks a constant read from a file before anything follows its pointers:
// every offset pointer's target, count x element size and alignment must
// lie inside [image, image + size), and then the invariants the evaluation
// relies on must hold. Each returns the root structure at the image's
// start, or null with error naming what failed. The image must be 16-byte
// aligned.

#include "Runtime/animation/sarvel/clip/Clip.h"
#include "Runtime/animation/sarvel/statemachine/StateMachine.h"

#include <cstddef>
#include <string>

namespace sarvel
{
const Skeleton* ValidateSkeleton(const void* image, size_t size, std::string& error);
const Human* ValidateHuman(const void* image, size_t size, std::string& error);
const AvatarConstant* ValidateAvatar(const void* image, size_t size, std::string& error);
const BlendTreeConstant* ValidateBlendTree(const void* image, size_t size, std::string& error);
const ControllerConstant* ValidateController(const void* image, size_t size, std::string& error);
const ClipMuscleConstant* ValidateClip(const void* image, size_t size, std::string& error);

/// Deepest blend tree the validator accepts.
constexpr uint32_t kMaxBlendTreeDepth = 64;
} // namespace sarvel
