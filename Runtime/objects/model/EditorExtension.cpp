/*
 * Holds only the class's IMPLEMENT_CLASS line; its constructor is inline.
 */
#include "Runtime/objects/model/EditorExtension.h"

IMPLEMENT_CLASS(EditorExtension)
