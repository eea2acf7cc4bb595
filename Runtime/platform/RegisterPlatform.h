#pragma once
// The platform layer's registration: it gives the core its operating-system
// services, the settings managers its preference store and the player loop
// its plug-in message delivery. A static installer runs it before main(),
// so the services exist from the first instruction; the module list runs it
// again (it is idempotent) and its cleanup withdraws the offers.

void InitializePlatform();
void CleanupPlatform();
