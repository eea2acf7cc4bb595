#pragma once
// The base of game objects, components and named assets. It adds nothing to
// Object.

#include "Runtime/objects/model/Object.h"

class EditorExtension : public Object
{
    REGISTER_DERIVED_CLASS(EditorExtension, Object)

    EditorExtension(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
};

void RegisterClass_EditorExtension();
