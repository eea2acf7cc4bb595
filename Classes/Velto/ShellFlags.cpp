/*
 * Holds the switch that gates gyroscope and device-motion starts and polls.
 */
#include "Classes/Velto/ShellFlags.h"

bool GyroscopeAllowed = false;
