#pragma once
// Text assets keep only their plain bytes when the runtime refuses a text as
// UTF-8; the object model asks the runtime through this check.

/// Registration of the scripting module: installs the check.
void InstallTextAssetUTF8Check();
