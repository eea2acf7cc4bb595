#pragma once
// Scenario lines that act for the user on the authorization dialog:
//     service authorization revoke MODE...   (webcam, microphone)
//     service authorization allow
//     service authorization deny
// revoke takes granted modes back (the user turned them off in the
// system's settings); allow and deny answer the pending request as the
// dialog's two buttons do.

void RegisterAuthorizationScenarioService();
