#pragma once
// One thing a scenario makes a user or the system do, at one display
// refresh of the main run loop. The arguments sit in three lists, in the
// order the line gives them; each kind's list below says which.

#include <cstdint>
#include <string>
#include <vector>

namespace HostScenario
{
enum class ScenarioEventKind
{
    // Life cycle; OpenURL: texts {url, source}, source empty when absent.
    Activate,
    Resign,
    Background,
    Foreground,
    MemoryWarning,
    Terminate,
    OpenURL,
    /// Resign, background and terminate, as the system quits an application.
    Quit,
    // Touches: integers {finger}, numbers {x, y} in key-window points;
    // TouchCancel has no numbers. `tap` parses into a begin and an end.
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchCancel,
    // An attached pointing device, in key-window points. MouseMove: numbers
    // {x, y}. MouseDown, MouseUp: integers {button 0..6}, numbers {x, y}.
    // Wheel: numbers {steps}, positive away from the user.
    MouseMove,
    MouseDown,
    MouseUp,
    Wheel,
    /// integers {orientation 1..4}.
    Rotate,
    // Hardware keys: texts {engine key name}.
    KeyDown,
    KeyUp,
    // Typed text: Text has texts {utf8}.
    Text,
    Backspace,
    Return,
    // Sensors. Accel, Gyro: numbers {x, y, z}. Motion: numbers {qx, qy, qz,
    // qw, gx, gy, gz, ux, uy, uz}. Sensors: integers {accelerometer on,
    // gyroscope on} as 0 or 1.
    Accel,
    Gyro,
    Motion,
    Sensors,
    // Location. Location: numbers {lat, lon, alt, hacc, vacc}. Heading:
    // numbers {magnetic, true, accuracy, rawX, rawY, rawZ}. LocationFail:
    // integers {code}. LocationServices: integers {on}.
    Location,
    Heading,
    LocationFail,
    LocationServices,
    // Controllers. PadConnect: integers {slot, extended 0 or 1}, texts
    // {vendor name}. PadDisconnect: integers {slot}. Pad: integers {slot},
    // numbers {value}, texts {element}.
    PadConnect,
    PadDisconnect,
    Pad,
    // Screens. ScreenConnect: texts {name}, numbers {width, height, scale}.
    // ScreenDisconnect: texts {name}.
    ScreenConnect,
    ScreenDisconnect,
    // A platform service's stand-in (notifications, Game Center, ads...):
    // texts {service, verb, arguments...}, handed to the handler the
    // service registered (ScenarioServices.h).
    Service,
    /// texts {file}: the frame last presented, as PNG, through the handler
    /// the player set (ScenarioServices.h).
    Screenshot,
};

struct ScenarioEvent
{
    uint64_t refresh = 0;
    ScenarioEventKind kind = ScenarioEventKind::Activate;
    /// The line of the scenario file it came from, for reports.
    int line = 0;
    std::vector<int64_t> integers;
    std::vector<double> numbers;
    std::vector<std::string> texts;

    bool operator==(const ScenarioEvent& other) const = default;
};

/// "12 touch-begin 1 100 200" style, for reports and test failures.
std::string DescribeScenarioEvent(const ScenarioEvent& event);
} // namespace HostScenario
