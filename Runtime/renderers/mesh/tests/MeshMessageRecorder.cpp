/*
 * Registers a component class whose handlers count the mesh messages sent to it and, while
 * keepNames is set, also store their names in order of arrival.
 */
#include "Runtime/renderers/mesh/tests/MeshTestSupport.h"

#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS_WITH_CALLBACKS(MeshMessageRecorder, &MeshMessageRecorder::InitializeClass, nullptr, nullptr)

namespace
{
// The handler's arguments are not used to tell messages apart, so the descriptor is a template
// argument and each message gets its own instantiation.
template <const MessageDescriptor* Message>
void Record(Object& receiver, int, MessageData&)
{
    MeshMessageRecorder& recorder = static_cast<MeshMessageRecorder&>(receiver);
    ++recorder.heard;
    if (recorder.keepNames)
        recorder.messages.push_back(Message->name);
}
} // namespace

void MeshMessageRecorder::InitializeClass()
{
    RegisterMessageHandler(ClassID_MeshMessageRecorder, kOnDidModifyMesh, &Record<&kOnDidModifyMesh>, 0);
    RegisterMessageHandler(ClassID_MeshMessageRecorder, kOnDidModifyMeshBounds, &Record<&kOnDidModifyMeshBounds>, 0);
    RegisterMessageHandler(ClassID_MeshMessageRecorder, kOnDidModifyMeshDelete, &Record<&kOnDidModifyMeshDelete>,
                           ClassID_Mesh);
}
