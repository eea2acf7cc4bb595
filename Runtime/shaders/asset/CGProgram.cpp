/*
 * Supplies the class implementation of CGProgram, whose few members are defined inline.
 */
#include "Runtime/shaders/asset/CGProgram.h"

IMPLEMENT_CLASS(CGProgram)
