#pragma once

/// Runs the player with the command line; returns the process exit code.
int PlayerMain(int argc, char** argv);
