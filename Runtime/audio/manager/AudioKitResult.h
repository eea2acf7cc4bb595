#pragma once
// How the audio classes report a failed kit call: the operation's message
// followed by the kit's text for the result, as an error.

#include "Host/AudioKit/AudioKit.h"

#include <string>

/// True for success; otherwise logs "message" + the kit's text against the object.
bool CheckKit(AudioKit::Result result, const char* message, int instanceID = 0);
/// The kit's text for a result ("Unknown error." past 95).
std::string KitErrorText(AudioKit::Result result);
