#pragma once
// The Game Center stand-in's scenario lines: `service gamecenter VERB ...`
// (verbs in README.md). Registering twice is harmless.

namespace HostGameKit
{
void RegisterGameCenterScenarioService();
} // namespace HostGameKit
