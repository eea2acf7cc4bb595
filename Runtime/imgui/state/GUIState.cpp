/*
 * Holds the single GUIState and hands out control IDs. BeginOnGUI attaches an IDList and rewinds
 * it, GetControlID then takes the next matching entry or appends one, and EndOnGUI detaches the
 * list. On key-down events the same calls record the neighbours of the focused control, which
 * CycleKeyboardFocus reads afterwards. The ID counter outlives the state, so numbers go on rising
 * after CleanupGUIState and a new InitializeGUIState.
 */
#include "Runtime/imgui/state/GUIState.h"

#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/imgui/state/GUIEventTypes.h"
#include "Runtime/imgui/state/GUIScripting.h"
#include "Runtime/imgui/windows/GUIWindows.h"

namespace
{
GUIState* g_State = nullptr;
const ColorRGBAf kWhite(1, 1, 1, 1);
} // namespace

GUIProcessState& GetGUIProcessState()
{
    static GUIProcessState* state = VELTO_NEW(GUIProcessState, kMemDefault)();
    return *state;
}

void IDList::BeginOnGUI()
{
    position = 0;
    firstKeyboardControl = lastKeyboardControl = previousKeyboardControl = nextKeyboardControl = -1;
    hasKeyboardFocus = false;
    tabState = kLookingForFocus;
}

// Searches forward from the last match, so entries passed over are not offered again in this pass.
// With entries A=5 and B=6, asking for C appends C=7 and moves the position to the end, so A then
// gets a new 8. The next pass asking for C and A finds 7 and 8 again.
int IDList::GetNext(GUIState& state, int hint, int focusType)
{
    if (state.GetEvent().type == kEventUsed)
        return -1;
    int id = 0;
    for (size_t i = position; i < entries.size(); ++i)
    {
        if (entries[i].hint == hint)
        {
            position = i + 1;
            id = entries[i].id;
            break;
        }
    }
    // 0 can stand for "not found" because the counter starts at 1.
    if (id == 0)
    {
        GUIProcessState& process = *state.processState;
        entries.push_back(IDListEntry{hint, process.nextControlID});
        id = process.nextControlID++;
        position = entries.size();
    }
    // With focusable IDs 3, 4, 5 and keyboardControl 4, this records first 3, previous 3, next 5
    // and last 5. When the focused control is the first one, previous stays -1 and
    // CycleKeyboardFocus searches the lists instead.
    if (state.GetEvent().type == kEventKeyDown && state.enabled && focusType != kFocusNative &&
        focusType != kFocusPassive)
    {
        if (tabState == kFoundFocus)
        {
            nextKeyboardControl = id;
            tabState = kRecordedNext;
        }
        else if (tabState == kLookingForFocus)
        {
            if (firstKeyboardControl == -1)
                firstKeyboardControl = id;
            if (id == state.keyboardControl)
            {
                tabState = kFoundFocus;
                hasKeyboardFocus = true;
            }
            else
                previousKeyboardControl = id;
        }
        lastKeyboardControl = id;
    }
    return id;
}

GUIState::GUIState() : processState(&GetGUIProcessState()), event(&m_OwnEvent)
{
}

GUIState::~GUIState()
{
    VELTO_DELETE(namedControls, kMemDefault);
    DestroyGUIWindowList(windows);
}

void GUIState::BeginOnGUI(IDList& idList)
{
    currentIDList = &idList;
    color = backgroundColor = contentColor = kWhite;
    enabled = true;
    changed = false;
    depth = 1;
    idList.BeginOnGUI();
    ++onGUIDepth;
}

void GUIState::EndOnGUI()
{
    hasNextControlName = false;
    nextControlName.clear();
    mouseTooltip.reset();
    keyboardTooltip.reset();
    currentIDList = nullptr;
    --onGUIDepth;
}

void GUIState::SetEvent(const InputEvent& source)
{
    // The master event's Internal_SetNativeEvent points the state at its record.
    const CommonScriptingClasses* common = GetGUIScriptingClasses();
    if (common != nullptr && common->makeMasterEventCurrent != nullptr)
    {
        ScriptingInvocation makeCurrent(common->makeMasterEventCurrent);
        makeCurrent.Invoke();
    }
    // Compared after the call above, which may have changed event; a source that already is the
    // current record needs no copy.
    if (event != &source)
        *event = source;
}

void GUIState::SetNativeEvent(InputEvent* record)
{
    event = record != nullptr ? record : &m_OwnEvent;
}

void GUIState::ForgetEventRecord(const InputEvent* record)
{
    if (event == record)
        event = &m_OwnEvent;
}

int GUIState::GetControlID(int hint, int focusType)
{
    if (currentIDList == nullptr)
        return processState->nextControlID++;
    const int id = currentIDList->GetNext(*this, hint, focusType);
    // A pending name waits for the next control that is not passive.
    if (focusType == kFocusPassive)
        return id;
    if (hasNextControlName)
        RegisterName(id);
    return id;
}

void GUIState::RegisterName(int controlID)
{
    if (namedControls == nullptr)
        namedControls = VELTO_NEW(NamedControlMap, kMemDefault)();
    // The window is stored with the name so that FocusControl can focus it too. A name used again
    // takes the newer control.
    const GUIWindow* current = windows != nullptr ? windows->current : nullptr;
    (*namedControls)[nextControlName] = NamedControl{controlID, current != nullptr ? current->id : -1};
    hasNextControlName = false;
    nextControlName.clear();
}

void GUIState::SetNextControlName(const std::string& name)
{
    nextControlName = name;
    hasNextControlName = true;
}

std::string GUIState::GetNameOfFocusedControl() const
{
    if (namedControls == nullptr)
        return std::string();
    // When two names share one ID, the first in the map's order wins.
    for (const auto& [name, control] : *namedControls)
    {
        if (control.controlID == keyboardControl)
            return name;
    }
    return std::string();
}

void GUIState::FocusControl(const std::string& name)
{
    if (namedControls != nullptr)
    {
        const auto found = namedControls->find(name);
        if (found != namedControls->end())
        {
            keyboardControl = found->second.controlID;
            FocusWindow(*this, found->second.windowID);
            return;
        }
    }
    // An unknown name drops the keyboard focus and passes -1, the value for no window.
    keyboardControl = 0;
    FocusWindow(*this, -1);
}

// Needs lists that have been through a key-down pass, as it reads what GetNext recorded there. It
// first tries the neighbour inside the focused list, then the other lists in order, wrapping
// around, with the focused list itself last.
void GUIState::CycleKeyboardFocus(const std::vector<IDList*>& lists, bool forward)
{
    const int count = static_cast<int>(lists.size());
    int focused = -1;
    for (int i = 0; i < count; ++i)
    {
        if (lists[i]->hasKeyboardFocus)
        {
            focused = i;
            break;
        }
    }
    int result = 0;
    if (forward)
    {
        if (focused >= 0 && lists[focused]->nextKeyboardControl != -1)
            result = lists[focused]->nextKeyboardControl;
        else
        {
            // With three lists and focus in list 2, start is 3 and the steps visit 0, 1, 2.
            const int start = focused >= 0 ? focused + 1 : 0;
            for (int step = 0; step < count; ++step)
            {
                const IDList& list = *lists[(start + step) % count];
                if (list.firstKeyboardControl != -1)
                {
                    result = list.firstKeyboardControl;
                    break;
                }
            }
        }
    }
    else
    {
        if (focused >= 0 && lists[focused]->previousKeyboardControl != -1)
            result = lists[focused]->previousKeyboardControl;
        else
        {
            // Adding count keeps the index from going negative: focus in list 0 of three gives
            // start 2, visiting 2, 1, 0.
            const int start = focused >= 0 ? focused - 1 + count : count - 1;
            for (int step = 0; step < count; ++step)
            {
                const IDList& list = *lists[(start - step + count) % count];
                if (list.lastKeyboardControl != -1)
                {
                    result = list.lastKeyboardControl;
                    break;
                }
            }
        }
    }
    keyboardControl = result;
}

void GUIState::SetMouseTooltip(const UTF16String& tooltip)
{
    // Keeps its own copy and replaces an earlier tooltip, so the last control to set one wins.
    mouseTooltip = std::make_unique<UTF16String>(tooltip);
}

void GUIState::SetKeyboardTooltip(const UTF16String& tooltip)
{
    keyboardTooltip = std::make_unique<UTF16String>(tooltip);
}

void GUIState::SetTooltips(const UTF16String& tooltip)
{
    SetMouseTooltip(tooltip);
    SetKeyboardTooltip(tooltip);
}

GUIState* GetGUIState()
{
    return g_State;
}

void InitializeGUIState()
{
    if (g_State == nullptr)
        g_State = VELTO_NEW(GUIState, kMemDefault)();
}

void CleanupGUIState()
{
    VELTO_DELETE(g_State, kMemDefault);
    g_State = nullptr;
}

int GetPermanentControlID()
{
    return GetGUIProcessState().nextControlID++;
}
