#pragma once
// The text module's registration in the module list: the Font class, the
// FreeType library, the TextMesh builder and the player's text hooks (the
// default font, the text mesh cache's ageing and flush).

void InitializeText();
void CleanupText();
