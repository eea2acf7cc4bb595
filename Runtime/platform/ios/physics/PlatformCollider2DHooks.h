#pragma once
// What the 2D colliders' context defaults read of what a game object shows:
// its renderer's or mesh's local bounds and its sprite's outline. The 2D
// physics sits beside the graphics modules, so the player layer joins them.

/// Fills the colliders' shape sources; called once at start-up by the shell.
void InstallCollider2DHooks();
/// Takes them away again (the colliders fall back to their fixed shapes).
void RemoveCollider2DHooks();
