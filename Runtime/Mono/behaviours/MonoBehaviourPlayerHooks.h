#pragma once
// What script behaviours need of the player loop: the disable notifications
// of script assets being unloaded, and a drain of the releases that managed
// finalizers queued, once per frame and at the runtime's end. Filled when
// the scripting runtime is installed; the entries already set by others are
// kept and called after ours.

void InstallMonoBehaviourPlayerHooks();
