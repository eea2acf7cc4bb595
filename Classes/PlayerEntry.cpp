/*
 * Hands the process's arguments to PlayerMain and returns its exit code.
 */
#include "Classes/PlayerMain.h"

int main(int argc, char** argv)
{
    return PlayerMain(argc, argv);
}
