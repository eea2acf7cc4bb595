#pragma once
// The scripting bridge's engine classes, handed to the object model's class
// registration (which cannot name them). Call before RegisterAllClasses:
// the player's start-up does through InitializeMono, the data builder
// and test programs directly.

void RegisterMonoClasses();
