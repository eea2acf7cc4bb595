#pragma once
// The internal calls of VeltoEngine.ADBannerView and
// VeltoEngine.ADInterstitialAd over the shell's ad objects
// (ScriptShellServices). Handles are the shell's objects, opaque here; until
// the shell installs its ads no banner or interstitial is ever made.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterADBannerViewInternalCalls(InternalCallRegistrar registrar);
void RegisterADInterstitialAdInternalCalls(InternalCallRegistrar registrar);
