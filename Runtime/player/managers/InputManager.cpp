/*
 * Translates between key names and key codes, supplies the default axes and connects the input
 * manager to the player loop. The name tables are one shared instance, built on first use or at
 * class initialisation and released at class cleanup. Default axes and stored axes both name their
 * keys, so both pass through these tables to become codes. The loop reaches the manager through
 * hooks that look it up at each call, so they do nothing while there is none.
 */
#include "Runtime/player/managers/InputManager.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"

#include <initializer_list>
#include <map>

namespace
{
// Both directions of the same mapping: an array indexed by code and a map for lookup by name.
// FillKeyNames derives the map from the array, so names are added to the array first.
struct KeyNameTables
{
    std::string codeToName[kKeyCodeCount];
    std::map<std::string, int> nameToCode;
};

KeyNameTables* g_KeyNames;

// Gives consecutive codes to the names in order, starting at firstCode. Inserting a name in the
// middle of a list shifts the codes of all names after it. There is no bounds check, so a run must
// end below kKeyCodeCount.
void NameRun(KeyNameTables& tables, int firstCode, std::initializer_list<const char*> names)
{
    int code = firstCode;
    for (const char* name : names)
        tables.codeToName[code++] = name;
}

void FillKeyNames(KeyNameTables& tables)
{
    NameRun(tables, 8, {"backspace", "tab"});
    NameRun(tables, 12, {"clear", "return"});
    NameRun(tables, 19, {"pause"});
    NameRun(tables, 27, {"escape"});
    NameRun(tables, 32, {"space"});
    // Printable keys are named by their own character; there are no
    // upper-case letter keys, and '%' has no key.
    for (int code = 33; code <= 122; ++code)
    {
        if (code == 37 || (code >= 65 && code <= 90))
            continue;
        tables.codeToName[code] = std::string(1, static_cast<char>(code));
    }
    NameRun(tables, 127, {"delete"});
    // World keys fill 160 to 255 and end right before the keypad digits at 256.
    for (int world = 0; world < 96; ++world)
        tables.codeToName[160 + world] = FormatString("world %d", world);
    for (int digit = 0; digit < 10; ++digit)
        tables.codeToName[256 + digit] = FormatString("[%d]", digit);
    // Sixteen names, from 266 to 281, so "up" is 273 and the function keys follow from 282.
    NameRun(tables, 266, {"[.]", "[/]", "[*]", "[-]", "[+]", "enter", "equals", "up", "down", "right", "left",
                          "insert", "home", "end", "page up", "page down"});
    for (int function = 1; function <= 15; ++function)
        tables.codeToName[281 + function] = FormatString("f%d", function);
    // These 23 names take 300 to 322 and stop just below the first mouse button at 323.
    NameRun(tables, 300, {"numlock",     "caps lock", "scroll lock", "right shift", "left shift",   "right ctrl",
                          "left ctrl",   "right alt", "left alt",    "right cmd",   "left cmd",     "left super",
                          "right super", "alt gr",    "compose",     "help",        "print screen", "sys req",
                          "break",       "menu",      "power",       "euro",        "undo"});
    for (int button = 0; button < 7; ++button)
        tables.codeToName[kFirstMouseButtonKeyCode + button] = FormatString("mouse %d", button);
    // Buttons of no particular joystick, 330 to 349; the loop below gives each numbered joystick
    // its own block of 20.
    for (int button = 0; button < 20; ++button)
        tables.codeToName[330 + button] = FormatString("joystick button %d", button);
    for (int joystick = 1; joystick < kJoystickCount; ++joystick)
    {
        // Joystick 1 starts at 350 and joystick 11 ends at 330 + 220 + 19 = 569, the last valid
        // code. More joysticks or buttons need a larger kKeyCodeCount.
        for (int button = 0; button < 20; ++button)
            tables.codeToName[330 + 20 * joystick + button] = FormatString("joystick %d button %d", joystick, button);
    }

    // Built in ascending code order, so a name given twice keeps its lowest code.
    for (int code = 0; code < kKeyCodeCount; ++code)
    {
        // Codes without a name stay out of the map, so a search by name cannot return one of them.
        if (!tables.codeToName[code].empty())
            tables.nameToCode.emplace(tables.codeToName[code], code);
    }
}

void CreateKeyNameTables()
{
    // Class initialisation and every lookup come through here, so a second call must keep the
    // existing tables.
    if (g_KeyNames != nullptr)
        return;
    g_KeyNames = VELTO_NEW(KeyNameTables, kMemManager)();
    if (g_KeyNames != nullptr)
        FillKeyNames(*g_KeyNames);
}

void DestroyKeyNameTables()
{
    VELTO_DELETE(g_KeyNames, kMemManager);
    // Back to null, so that a lookup after cleanup builds new tables instead of reading freed
    // ones.
    g_KeyNames = nullptr;
}

// Axes may be read or written before the class is initialised (by tools that
// build data), and a missing table would silently drop every key.
const KeyNameTables* GetKeyNameTables()
{
    CreateKeyNameTables();
    return g_KeyNames;
}

// The player loop's input steps, for the manager while there is one.
void UpdateFrameInputStep()
{
    if (InputManager* input = GetInputManagerPtr())
        input->UpdateFrameInput();
}

void EndInputFrameStep()
{
    if (InputManager* input = GetInputManagerPtr())
        input->EndFrame();
}

void ClearAllInputStep()
{
    if (InputManager* input = GetInputManagerPtr())
        input->ClearAllInput();
}

bool InputFocusFlag()
{
    const InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->GetFocusFlag();
}

void InitializeInputManagerClass()
{
    CreateKeyNameTables();
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    hooks.updateFrameInput = &UpdateFrameInputStep;
    hooks.endInputFrame = &EndInputFrameStep;
    hooks.clearAllInput = &ClearAllInputStep;
    hooks.hasInputFocus = &InputFocusFlag;
}

void CleanupInputManagerClass()
{
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    // Each hook is removed only if it is still the one installed here; a replacement set by other
    // code stays in place.
    if (hooks.updateFrameInput == &UpdateFrameInputStep)
        hooks.updateFrameInput = nullptr;
    if (hooks.endInputFrame == &EndInputFrameStep)
        hooks.endInputFrame = nullptr;
    if (hooks.clearAllInput == &ClearAllInputStep)
        hooks.clearAllInput = nullptr;
    if (hooks.hasInputFocus == &InputFocusFlag)
        hooks.hasInputFocus = nullptr;
    DestroyKeyNameTables();
}

// A preset in the shape of InputAxis, but with key names where the axis holds codes.
// AddDefaultAxes translates them.
struct DefaultAxis
{
    const char* name;
    int type;
    const char* positive;
    const char* negative;
    const char* altPositive;
    const char* altNegative;
    float gravity;
    float dead;
    float sensitivity;
    bool snap;
    bool invert;
    int axis;
};

// Names repeat on purpose of the queries: "Horizontal" has a key axis and a joystick axis, and
// GetAxis returns the stronger of the two. With a sensitivity of 1000, a frame of 0.02 seconds
// adds 20, which is clamped to 1, so the fire and jump axes reach full value in one frame.
const DefaultAxis kDefaultAxes[] = {
    {"Horizontal", kAxisKeyOrMouseButton, "right", "left", "d", "a", 3.0f, 0.001f, 3.0f, true, false, 0},
    {"Vertical", kAxisKeyOrMouseButton, "up", "down", "w", "s", 3.0f, 0.001f, 3.0f, true, false, 0},
    {"Fire1", kAxisKeyOrMouseButton, "left ctrl", "", "mouse 0", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
    {"Fire2", kAxisKeyOrMouseButton, "left alt", "", "mouse 1", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
    {"Fire3", kAxisKeyOrMouseButton, "left cmd", "", "mouse 2", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
    {"Jump", kAxisKeyOrMouseButton, "space", "", "", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
    {"Mouse X", kAxisMouseMovement, "", "", "", "", 0.0f, 0.0f, 0.1f, false, false, 0},
    {"Mouse Y", kAxisMouseMovement, "", "", "", "", 0.0f, 0.0f, 0.1f, false, false, 1},
    {"Mouse ScrollWheel", kAxisMouseMovement, "", "", "", "", 0.0f, 0.0f, 0.1f, false, false, 2},
    {"Horizontal", kAxisJoystick, "", "", "", "", 0.0f, 0.19f, 1.0f, false, false, 0},
    {"Vertical", kAxisJoystick, "", "", "", "", 0.0f, 0.19f, 1.0f, false, true, 1},
    {"Fire1", kAxisKeyOrMouseButton, "joystick button 0", "", "", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
    {"Fire2", kAxisKeyOrMouseButton, "joystick button 1", "", "", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
    {"Fire3", kAxisKeyOrMouseButton, "joystick button 2", "", "", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
    {"Jump", kAxisKeyOrMouseButton, "joystick button 3", "", "", "", 1000.0f, 0.001f, 1000.0f, false, false, 0},
};
} // namespace

IMPLEMENT_CLASS_WITH_CALLBACKS(InputManager, &InitializeInputManagerClass, nullptr, &CleanupInputManagerClass)
IMPLEMENT_OBJECT_SERIALIZE(InputManager)

int KeyNameToKeyCode(const std::string& name)
{
    const KeyNameTables* tables = GetKeyNameTables();
    // The tables can be null if their allocation failed; every name then reads as no key.
    if (tables == nullptr)
        return 0;
    const auto found = tables->nameToCode.find(name);
    return found != tables->nameToCode.end() ? found->second : 0;
}

std::string KeyCodeToKeyName(int code)
{
    const KeyNameTables* tables = GetKeyNameTables();
    if (tables == nullptr || code < 0 || code >= kKeyCodeCount)
        return std::string();
    return tables->codeToName[code];
}

InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // SetJoystickAxis never grows these lists and drops values beyond their end, so they get their
    // full size here.
    for (std::vector<float>& joystick : m_JoystickAxes)
        joystick.assign(kJoystickAxisCount, 0.0f);
    AddDefaultAxes();
}

void InputManager::Reset()
{
    Super::Reset();
    // AddDefaultAxes appends, so without this a reset of a new manager would leave 30 axes instead
    // of 15.
    m_Axes.clear();
    m_CompositionString.clear();
    AddDefaultAxes();
}

void InputManager::AddDefaultAxes()
{
    for (const DefaultAxis& preset : kDefaultAxes)
    {
        // The reference is good only until the next emplace_back, which may move the axes. Fields
        // not set below keep their defaults; joyNum stays 0, so the joystick presets read the
        // merged values.
        InputAxis& axis = m_Axes.emplace_back();
        axis.m_Name = preset.name;
        axis.type = preset.type;
        axis.positiveButton = KeyNameToKeyCode(preset.positive);
        axis.negativeButton = KeyNameToKeyCode(preset.negative);
        axis.altPositiveButton = KeyNameToKeyCode(preset.altPositive);
        axis.altNegativeButton = KeyNameToKeyCode(preset.altNegative);
        axis.gravity = preset.gravity;
        axis.dead = preset.dead;
        axis.sensitivity = preset.sensitivity;
        axis.snap = preset.snap;
        axis.invert = preset.invert;
        axis.axis = preset.axis;
    }
}

InputManager& GetInputManager()
{
    return *GetInputManagerPtr();
}

InputManager* GetInputManagerPtr()
{
    // The cast is unchecked and relies on this slot holding no other type of manager.
    return static_cast<InputManager*>(GetManagerFromSlot(kInputManagerSlot));
}
