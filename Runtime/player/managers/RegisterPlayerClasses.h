#pragma once
// The player module's classes, handed to the object model's class
// registration, which cannot name them itself.

/// Engine start and tests call it before RegisterAllClasses, so the player's
/// managers take their places in the registration order with their own types.
void RegisterPlayerClasses();
