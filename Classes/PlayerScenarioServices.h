#pragma once
// The platform services' stand-ins that take `service` lines of a scenario
// register here, once, before the scenario starts.

void RegisterPlayerScenarioServices();
