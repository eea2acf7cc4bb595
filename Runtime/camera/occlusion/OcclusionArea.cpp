/*
 * Registers the component for serialization and restores the default unit box, marked as a view
 * volume, on Reset.
 */
#include "Runtime/camera/occlusion/OcclusionArea.h"

#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(OcclusionArea)
IMPLEMENT_OBJECT_SERIALIZE(OcclusionArea)

void OcclusionArea::Reset()
{
    Component::Reset();
    m_Size = Vector3f(1, 1, 1);
    m_Center = Vector3f(0, 0, 0);
    m_IsViewVolume = true;
}
