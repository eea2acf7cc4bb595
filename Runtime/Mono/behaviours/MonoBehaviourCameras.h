#pragma once
// What script behaviours are to the cameras. A script with "OnRenderObject"
// is in the render manager's list of render-object scripts while it is in
// its managers; an enabled script with "OnRenderImage" on a game object with
// a camera is one of that camera's image filters, flagged by the attributes
// "ImageEffectOpaque" and "ImageEffectTransformsToLDR" on its class or on
// the method. The bridge's registration installs this, so the bridge's own
// tests (which stand in for the cameras) never reach it. Main thread.

/// Fills the behaviours' camera hooks.
void InstallMonoBehaviourCameraHooks();
