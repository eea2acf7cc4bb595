/*
 * Connects the immediate-mode GUI to the player and to script behaviours through tables of
 * function pointers. InitializeIMGUI fills three tables: the calls GUIManager makes on its
 * listeners, the hooks behaviours use around their GUI code, and the player's subsystem hooks. The
 * functions above it are thin adapters that look up the current GUI state or manager on each call.
 * CleanupIMGUI takes most of the hooks out again but leaves behaviours a way to free their state.
 */
#include "Runtime/imgui/RegisterIMGUI.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/imgui/clip/GUIClipTexture.h"
#include "Runtime/imgui/controls/GUIContent.h"
#include "Runtime/imgui/manager/GUIManager.h"
#include "Runtime/imgui/state/GUIEventTypes.h"
#include "Runtime/imgui/state/ObjectGUIState.h"
#include "Runtime/imgui/style/GUIStyleFont.h"
#include "Runtime/platform/ios/app/UserAuthorizationManager.h"
#include "Runtime/player/input/GUIEventQueue.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/text/font/Font.h"

namespace
{
// The default-font hook that was installed before this module's; SetDefaultFonts passes the font
// on to it. Null when there was none.
void (*g_TextDefaultFont)(Object* font) = nullptr;

// An unchecked cast: every listener handed to these adapters must be a MonoBehaviour.
MonoBehaviour& ScriptOf(Behaviour& listener)
{
    return static_cast<MonoBehaviour&>(listener);
}

bool RunListenerGUI(Behaviour& listener, int layoutType, int skinMode)
{
    return ScriptOf(listener).RunOnGUI(layoutType, skinMode);
}

IDList& ListenerIDList(Behaviour& listener)
{
    // One list shared by all listeners without an object state, so that a reference can be
    // returned in every case.
    static IDList none;
    ObjectGUIState* state = ScriptOf(listener).GetGUIObjectState();
    return state != nullptr ? state->idList : none;
}

// The authorization dialog of a pending request, made on first need; a
// dialog left from an answered request goes.
Behaviour* AuthorizationDialog()
{
    Component* dialog = GetUserAuthorizationManager().GetAuthorizationDialog();
    // The class test is what makes the unchecked cast in ScriptOf valid for this listener; a
    // dialog of another class counts as none.
    return dialog != nullptr && dialog->IsDerivedFromClassID(ClassID(MonoBehaviour)) ? static_cast<Behaviour*>(dialog)
                                                                                        : nullptr;
}

bool ListenerUsesLayout(Behaviour& listener)
{
    return ScriptOf(listener).GetUseGUILayout();
}

bool ListenerIsListening(Behaviour& listener)
{
    return ScriptOf(listener).GetGUINode().IsInList();
}

void JoinGUIListeners(MonoBehaviour& behaviour)
{
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->AddGUIListener(behaviour.GetGUINode());
}

ObjectGUIState* CreateObjectState()
{
    // Allocated under kMemDefault, the same label DestroyObjectState frees it with.
    return VELTO_NEW(ObjectGUIState, kMemDefault)();
}

void DestroyObjectState(ObjectGUIState* objectState)
{
    // A behaviour destroyed from its own GUI code: the rest of the body asks
    // for IDs outside any list.
    if (GUIState* state = GetGUIState(); state != nullptr && state->currentIDList == &objectState->idList)
        state->currentIDList = nullptr;
    VELTO_DELETE(objectState, kMemDefault);
}

void BeginBehaviourGUI(ObjectGUIState& objectState)
{
    // Dereferenced without a test, so a GUI state must exist by now. The clip stack is begun
    // first, and a checked end closes the two in the reverse order.
    GUIState& state = *GetGUIState();
    state.clipState.BeginOnGUI(state.GetEvent());
    state.BeginOnGUI(objectState.idList);
}

void EndBehaviourGUI(bool checked)
{
    GUIState& state = *GetGUIState();
    // A checked end lets the clip state report unbalanced pushes and put the event's mouse
    // position back. The unchecked one clears the clip stack instead, without that balance report.
    if (checked)
    {
        state.EndOnGUI();
        state.clipState.EndOnGUI(state.GetEvent());
        return;
    }
    state.clipState.Clear();
    state.EndOnGUI();
}

bool CurrentEventUsed()
{
    const GUIState* state = GetGUIState();
    return state != nullptr && state->GetEvent().type == kEventUsed;
}

bool GUIMouseUsed()
{
    const GUIManager* manager = GetGUIManagerPtr();
    return manager != nullptr && manager->GetMouseUsed();
}

void ProcessGUIInputEvents()
{
    // Does nothing while there is no manager, as before the player's createGUIState hook has run.
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->ProcessQueuedEvents();
}

void RepaintGUI()
{
    if (GUIManager* manager = GetGUIManagerPtr())
        manager->Repaint();
}

void DropProcessedGUIEvents()
{
    GetGUIEventQueue().Clear();
}

bool IsKeyboardControlActive()
{
    const GUIState* state = GetGUIState();
    // A keyboardControl of 0 means that no control has the keyboard.
    return state != nullptr && state->keyboardControl != 0;
}

void SetDefaultFonts(Object* font)
{
    // The earlier hook gets the object as it came, whatever its class. GUI styles accept only a
    // Font, so another class resets their default to null.
    if (g_TextDefaultFont != nullptr)
        g_TextDefaultFont(font);
    SetGUIStyleDefaultFont(font != nullptr && font->IsDerivedFromClassID(ClassID(Font)) ? static_cast<Font*>(font)
                                                                                       : nullptr);
}
} // namespace

void InitializeIMGUI()
{
    GUIListenerCalls calls;
    calls.doGUI = &RunListenerGUI;
    calls.getIDList = &ListenerIDList;
    calls.useGUILayout = &ListenerUsesLayout;
    calls.isListening = &ListenerIsListening;
    calls.findExclusiveListener = &AuthorizationDialog;
    GUIManager::SetListenerCalls(calls);

    MonoBehaviourGUIHooks gui;
    gui.joinGUIListeners = &JoinGUIListeners;
    gui.createObjectState = &CreateObjectState;
    gui.destroyObjectState = &DestroyObjectState;
    gui.beginOnGUI = &BeginBehaviourGUI;
    gui.endOnGUI = &EndBehaviourGUI;
    gui.eventUsed = &CurrentEventUsed;
    gui.mouseUsed = &GUIMouseUsed;
    SetMonoBehaviourGUIHooks(gui);

    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    hooks.createGUIState = &CreateGUIManager;
    hooks.destroyGUIState = &DestroyGUIManager;
    hooks.processGUIInputEvents = &ProcessGUIInputEvents;
    hooks.dropProcessedGUIEvents = &DropProcessedGUIEvents;
    hooks.isKeyboardControlActive = &IsKeyboardControlActive;
    hooks.repaintGUI = &RepaintGUI;
    // Guards against a second call: saving SetDefaultFonts as its own predecessor would make it
    // call itself without end.
    if (hooks.setDefaultFont != &SetDefaultFonts)
    {
        g_TextDefaultFont = hooks.setDefaultFont;
        hooks.setDefaultFont = &SetDefaultFonts;
    }
}

void CleanupIMGUI()
{
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    hooks.createGUIState = nullptr;
    hooks.processGUIInputEvents = nullptr;
    hooks.isKeyboardControlActive = nullptr;
    hooks.repaintGUI = nullptr;
    // Puts the earlier hook back only if this module's is still the installed one, so a hook set
    // by others since then stays. The saved pointer must be cleared after this, not before.
    if (hooks.setDefaultFont == &SetDefaultFonts)
        hooks.setDefaultFont = g_TextDefaultFont;
    g_TextDefaultFont = nullptr;
    // Behaviours still alive free their object states through the hooks.
    MonoBehaviourGUIHooks gui;
    // The new table replaces the whole set, so this one hook is all that behaviours keep.
    gui.destroyObjectState = &DestroyObjectState;
    SetMonoBehaviourGUIHooks(gui);
    CleanupGUIClipResources();
    CleanupGUIContentTemporary();
    ResetGUIStyleFonts();
}
