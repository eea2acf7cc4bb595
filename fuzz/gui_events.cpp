// The immediate-mode GUI on arbitrary bytes. The first byte picks what they
// become:
// - a style's serialized fields: read, written back, read again and written
//   again, which must give the same bytes; the style then draws the button
//   of the event runs;
// - a run of GUI events, 24 bytes each (any type, known or not; positions
//   and deltas from raw float bits, NaN and infinities included; any button,
//   modifiers, click count, character and key code), queued and dispatched
//   by the GUI manager to a listener with a button, a toggle, two keyboard
//   controls and a window, then a repaint. The queue holds every event but
//   the empty type, and a release away from everything afterwards leaves no
//   control holding the mouse.

#include "fuzz/FuzzEngineStart.h"
#include "Runtime/camera/CameraClasses.h"
#include "Runtime/gui/RegisterGUI.h"
#include "Runtime/imgui/controls/GUIContent.h"
#include "Runtime/imgui/controls/GUIControls.h"
#include "Runtime/imgui/manager/GUIManager.h"
#include "Runtime/imgui/state/GUIEventTypes.h"
#include "Runtime/imgui/windows/GUIWindows.h"
#include "Runtime/Mono/serialization/GUIStyle.h"
#include "Runtime/objects/model/BehaviourManager.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/tests/BehaviourTestSupport.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/player/input/GUIEventQueue.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/text/RegisterText.h"
#include "Runtime/textures/RegisterTextures.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr std::size_t kEventBytes = 24;

TestBehaviour* g_Behaviour = nullptr;
ListNode* g_Node = nullptr;
IDList g_IDs;
GUIStyle g_Style;

dynamic_array<UInt8> Written(GUIStyle& style)
{
    dynamic_array<UInt8> written;
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(sink);
    style.Transfer(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return written;
}

void Read(GUIStyle& style, const UInt8* data, std::size_t size)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(data, data + size);
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, buffer.size());
    style.Transfer(transfer);
    transfer.GetCachedReader().End();
}

void ReadStyle(const UInt8* data, std::size_t size)
{
    GUIStyle style;
    Read(style, data, size);
    const dynamic_array<UInt8> first = Written(style);
    GUIStyle again;
    Read(again, first.data(), first.size());
    const dynamic_array<UInt8> second = Written(again);
    if (first.size() != second.size() || std::memcmp(first.data(), second.data(), first.size()) != 0)
        std::abort();
    g_Style = again;
}

template <class T>
T Take(const UInt8*& at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    at += sizeof(T);
    return value;
}

InputEvent EventOf(const UInt8* at)
{
    InputEvent event;
    event.type = static_cast<SInt8>(Take<UInt8>(at));
    event.button = Take<UInt8>(at) % 4;
    event.modifiers = Take<UInt8>(at);
    event.clickCount = Take<UInt8>(at);
    event.mousePosition.x = Take<float>(at);
    event.mousePosition.y = Take<float>(at);
    event.delta.x = Take<float>(at);
    event.delta.y = Take<float>(at);
    event.character = Take<UInt16>(at);
    event.keyCode = Take<UInt16>(at);
    return event;
}

bool RunBody(Behaviour&, int, int)
{
    GUIState& state = *GetGUIState();
    state.clipState.BeginOnGUI(state.GetEvent());
    state.BeginOnGUI(g_IDs);
    GUIContent content;
    content.text = UTF16String("Press");
    state.GetControlID(1, kFocusKeyboard);
    DoButton(state, Rectf(10, 10, 100, 40), content, g_Style);
    static bool s_On = false;
    const int toggle = state.GetControlID(3, kFocusNative);
    s_On = DoToggle(state, Rectf(10, 60, 100, 40), toggle, s_On, content, g_Style);
    state.GetControlID(4, kFocusKeyboard);
    DoWindow(state, 1, Rectf(120, 10, 100, 100), nullptr, content, nullptr, nullptr, false, false);
    state.EndOnGUI();
    state.clipState.EndOnGUI(state.GetEvent());
    return state.GetEvent().type == kEventUsed;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    InitializeTextures();
    RegisterCameraClasses();
    RegisterRendererClasses();
    InitializeText();
    InitializeGUI();
    RegisterAllClasses();
    RegisterClass_TestBehaviour();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();

    GUIListenerCalls calls;
    calls.doGUI = &RunBody;
    calls.getIDList = [](Behaviour&) -> IDList& { return g_IDs; };
    calls.useGUILayout = [](Behaviour&) { return true; };
    calls.isListening = [](Behaviour&) { return true; };
    GUIManager::SetListenerCalls(calls);
    CreateGUIManager();
    g_Behaviour = ProduceObject<TestBehaviour>(0, kMemBaseObject);
    g_Node = new ListNode(g_Behaviour);
    GetGUIManagerPtr()->AddGUIListener(*g_Node);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || GetGUIManagerPtr() == nullptr)
        return 0;
    if (data[0] % 4 == 0)
    {
        ReadStyle(data + 1, size - 1);
        return 0;
    }
    GUIEventQueue& queue = GetGUIEventQueue();
    queue.Clear();
    std::size_t expected = 0;
    for (std::size_t at = 1; at + kEventBytes <= size; at += kEventBytes)
    {
        const InputEvent event = EventOf(data + at);
        queue.QueueEvent(event);
        expected += event.type != InputEvent::kIgnore;
    }
    if (queue.GetSize() != expected)
        std::abort();
    GetGUIManagerPtr()->ProcessQueuedEvents();
    GetGUIManagerPtr()->Repaint();
    queue.Clear();
    // Release everything for the next input: a mouse-up away from every control.
    InputEvent release;
    release.type = kEventMouseUp;
    release.mousePosition = Vector2f(-1000.0f, -1000.0f);
    GetGUIManagerPtr()->DoGUIEvent(release, true);
    if (GetGUIProcessState().hotControl != 0)
        std::abort();
    return 0;
}
