#pragma once
// The probe's commands, for the oracles beside it.

#include <string>

class AnimationClip;

/// The clip of a built object's bytes, awake; null (and a message) when
/// the file cannot be read.
AnimationClip* ReadProbeClip(const std::string& path);

/// The set bindings and the animator bindings of the clip lists a
/// description names, as JSON on stdout.
int ProbeAnimationSets(const std::string& descriptionPath);

/// The human model's tables and the avatar's axis conversions over one
/// avatar image for the cases of a JSON table, as JSON on stdout.
int ProbeAvatarAxes(const std::string& imagePath, const std::string& casesPath);

/// Writes the stored form of the avatar (".avatar") or controller image's
/// asset, as a serialized file holds the object's bytes.
int ProbeStoreAsset(const std::string& imagePath, const std::string& outPath);
