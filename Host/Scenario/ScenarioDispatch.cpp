#include "Host/Scenario/ScenarioDispatch.h"

#include "Host/CoreLocation/LocationInput.h"
#include "Host/CoreMotion/MotionInput.h"
#include "Host/GameController/ControllerInput.h"
#include "Host/Scenario/ScenarioServices.h"
#include "Host/UIKit/Application.h"
#include "Host/UIKit/Device.h"
#include "Host/UIKit/HardwareInput.h"
#include "Host/UIKit/PointerInput.h"
#include "Host/UIKit/Screen.h"
#include "Host/UIKit/TouchInjector.h"
#include "Runtime/core/utilities/LogReport.h"

namespace HostScenario
{
namespace
{
using HostUIKit::Application;

// A finger or button sits in integers and does not shift the index: `touch-begin 1 100 200` gives
// {100, 200}.
HostUIKit::Point PointOf(const ScenarioEvent& event)
{
    return {static_cast<float>(event.numbers[0]), static_cast<float>(event.numbers[1])};
}

// Narrowing stays finite for parsed events, since the parser refuses magnitudes above FLT_MAX;
// digits beyond float precision are rounded away.
float FloatAt(const ScenarioEvent& event, size_t index)
{
    return static_cast<float>(event.numbers[index]);
}

void WarnAbout(const ScenarioEvent& event, const std::string& sourceName, const std::string& what)
{
    WarningString(sourceName + ":" + std::to_string(event.line) + ": " + what);
}

// The main screen is passed over even when its name matches, so a scenario cannot disconnect it.
// Where several external screens share the name, one event drops just the first in the list.
void DisconnectScreenNamed(const ScenarioEvent& event, const std::string& sourceName)
{
    const std::string& name = event.texts[0];
    for (HostUIKit::Screen* screen : HostUIKit::Screen::Screens())
    {
        if (screen != &HostUIKit::Screen::MainScreen() && screen->GetName() == name)
        {
            // Returning straight after this call keeps the loop from walking on through a list
            // that a screen has just left.
            HostUIKit::Screen::Disconnect(screen);
            return;
        }
    }
    WarnAbout(event, sourceName, "screen-disconnect finds no external screen named '" + name + "'");
}

// A wheel event carries a single number, its steps, so PointOf must not run for it: numbers[1]
// would lie past the end. Its location keeps PointerEvent's default, as does the button of a move,
// whose integers list is empty.
void FirePointer(const ScenarioEvent& event)
{
    HostUIKit::PointerEvent pointer;
    switch (event.kind)
    {
        case ScenarioEventKind::MouseDown: pointer.kind = HostUIKit::PointerEventKind::ButtonDown; break;
        case ScenarioEventKind::MouseUp: pointer.kind = HostUIKit::PointerEventKind::ButtonUp; break;
        case ScenarioEventKind::Wheel: pointer.kind = HostUIKit::PointerEventKind::Wheel; break;
        // MouseMove lands here. So would any kind that is not a pointer kind, which is why
        // FireScenarioEvent passes on just the four pointer kinds.
        default: pointer.kind = HostUIKit::PointerEventKind::Move; break;
    }
    if (pointer.kind == HostUIKit::PointerEventKind::Wheel)
    {
        pointer.wheel = FloatAt(event, 0);
    }
    else
    {
        pointer.location = PointOf(event);
        if (!event.integers.empty())
            pointer.button = static_cast<int>(event.integers[0]);
    }
    HostUIKit::DispatchPointerEvent(pointer);
}

/// The file name with every "{refresh}" replaced by the event's refresh, so
/// that an `every` line writes one file a refresh.
std::string ScreenshotPath(const ScenarioEvent& event)
{
    static const std::string kRefresh = "{refresh}";
    std::string path = event.texts[0];
    // Each search resumes where the last replacement ended. For "frame-{refresh}.png" at refresh
    // 12, the match at 6 becomes "12", `at` moves to 8, and the path ends as "frame-12.png".
    for (size_t at = path.find(kRefresh); at != std::string::npos; at = path.find(kRefresh, at))
    {
        const std::string number = std::to_string(event.refresh);
        path.replace(at, kRefresh.size(), number);
        at += number.size();
    }
    return path;
}

// Kinds outside the life cycle fall to the default and do nothing. A new life-cycle kind needs a
// case here and another in FireScenarioEvent's list.
void FireLifeCycle(const ScenarioEvent& event)
{
    Application& application = Application::Shared();
    switch (event.kind)
    {
        case ScenarioEventKind::Activate: application.Activate(); break;
        case ScenarioEventKind::Resign: application.ResignActive(); break;
        case ScenarioEventKind::Background: application.EnterBackground(); break;
        case ScenarioEventKind::Foreground: application.EnterForeground(); break;
        case ScenarioEventKind::MemoryWarning: application.ReceiveMemoryWarning(); break;
        case ScenarioEventKind::Terminate: application.Terminate(); break;
        // texts[1] exists even when the line gives no source, because the parser adds an empty
        // text for it.
        case ScenarioEventKind::OpenURL: application.OpenURL(event.texts[0], event.texts[1]); break;
        case ScenarioEventKind::Quit:
            // The system quits a running application by sending it to the
            // background first; the application skips the steps it is past.
            application.ResignActive();
            application.EnterBackground();
            application.Terminate();
            break;
        default: break;
    }
}
} // namespace

// The switch has no default: a kind added to the enum without a case here would fire nothing and
// give no warning at run time.
void FireScenarioEvent(const ScenarioEvent& event, const std::string& sourceName)
{
    HostUIKit::TouchInjector& touches = HostUIKit::TouchInjector::Shared();
    switch (event.kind)
    {
        case ScenarioEventKind::Activate:
        case ScenarioEventKind::Resign:
        case ScenarioEventKind::Background:
        case ScenarioEventKind::Foreground:
        case ScenarioEventKind::MemoryWarning:
        case ScenarioEventKind::Terminate:
        case ScenarioEventKind::OpenURL:
        case ScenarioEventKind::Quit: FireLifeCycle(event); break;

        // A `tap` line arrives as two separate events, a begin and then an end at the same point,
        // so it needs no case of its own.
        case ScenarioEventKind::TouchBegin: touches.Begin(event.integers[0], PointOf(event)); break;
        case ScenarioEventKind::TouchMove: touches.Move(event.integers[0], PointOf(event)); break;
        case ScenarioEventKind::TouchEnd: touches.End(event.integers[0], PointOf(event)); break;
        case ScenarioEventKind::TouchCancel: touches.Cancel(event.integers[0]); break;

        case ScenarioEventKind::MouseMove:
        case ScenarioEventKind::MouseDown:
        case ScenarioEventKind::MouseUp:
        case ScenarioEventKind::Wheel: FirePointer(event); break;

        case ScenarioEventKind::Rotate:
            // Names are already numbers by now: `rotate landscape-left` arrives as 3, so the cast
            // loses nothing.
            HostUIKit::Device::Current().SetOrientation(static_cast<int>(event.integers[0]));
            break;

        case ScenarioEventKind::KeyDown: HostUIKit::DispatchHardwareKey(event.texts[0], true); break;
        case ScenarioEventKind::KeyUp: HostUIKit::DispatchHardwareKey(event.texts[0], false); break;
        case ScenarioEventKind::Text: HostUIKit::DispatchTextInput(event.texts[0]); break;
        case ScenarioEventKind::Backspace: HostUIKit::DispatchTextBackspace(); break;
        case ScenarioEventKind::Return: HostUIKit::DispatchTextReturn(); break;

        case ScenarioEventKind::Accel:
            HostCoreMotion::InjectAccelerometerSample(FloatAt(event, 0), FloatAt(event, 1), FloatAt(event, 2));
            break;
        case ScenarioEventKind::Gyro:
            HostCoreMotion::InjectRotationRate(FloatAt(event, 0), FloatAt(event, 1), FloatAt(event, 2));
            break;
        case ScenarioEventKind::Motion:
        {
            // The ten numbers are cut by position: 0..3 attitude (x, y, z, w), 4..6 gravity, 7..9
            // user acceleration. Reordering the arguments in the syntax table would silently mix
            // them up.
            const float attitude[4] = {FloatAt(event, 0), FloatAt(event, 1), FloatAt(event, 2), FloatAt(event, 3)};
            const float gravity[3] = {FloatAt(event, 4), FloatAt(event, 5), FloatAt(event, 6)};
            const float user[3] = {FloatAt(event, 7), FloatAt(event, 8), FloatAt(event, 9)};
            HostCoreMotion::InjectDeviceMotion(attitude, gravity, user);
            break;
        }
        case ScenarioEventKind::Sensors:
            HostCoreMotion::SetSensorsAvailable(event.integers[0] != 0, event.integers[1] != 0);
            break;

        case ScenarioEventKind::Location:
            // Coordinates stay doubles. Near 100 degrees neighbouring floats lie about 0.000008
            // degrees apart, close to a metre on the ground.
            HostCoreLocation::InjectLocation(event.numbers[0], event.numbers[1], event.numbers[2], event.numbers[3],
                                             event.numbers[4]);
            break;
        case ScenarioEventKind::Heading:
            // The two headings and the accuracy go on as doubles, the three raw values as floats.
            HostCoreLocation::InjectHeading(event.numbers[0], event.numbers[1], event.numbers[2], FloatAt(event, 3),
                                            FloatAt(event, 4), FloatAt(event, 5));
            break;
        case ScenarioEventKind::LocationFail:
            HostCoreLocation::InjectLocationFailure(static_cast<int>(event.integers[0]));
            break;
        case ScenarioEventKind::LocationServices:
            HostCoreLocation::SetLocationServicesEnabled(event.integers[0] != 0);
            break;

        case ScenarioEventKind::PadConnect:
            // integers[1] is there even when the line omits `extended`; the parser then stores 0.
            HostGameController::ConnectController(static_cast<int>(event.integers[0]), event.texts[0],
                                                  event.integers[1] != 0);
            break;
        case ScenarioEventKind::PadDisconnect:
            HostGameController::DisconnectController(static_cast<int>(event.integers[0]));
            break;
        case ScenarioEventKind::Pad:
            // The line reads `pad ELEMENT SLOT VALUE`, but each list counts from 0 on its own, so
            // slot, element and value all sit at index 0.
            if (!HostGameController::SetControllerElement(static_cast<int>(event.integers[0]), event.texts[0],
                                                          FloatAt(event, 0)))
                WarnAbout(event, sourceName,
                          "pad " + event.texts[0] + ": no controller in slot " + std::to_string(event.integers[0]) +
                              " takes that element");
            break;

        case ScenarioEventKind::ScreenConnect:
            // Numbers 0 and 1 form the size and 2 is the scale; parsing has already refused any
            // that is not above 0.
            HostUIKit::Screen::Connect({FloatAt(event, 0), FloatAt(event, 1)}, FloatAt(event, 2), event.texts[0]);
            break;
        case ScenarioEventKind::ScreenDisconnect: DisconnectScreenNamed(event, sourceName); break;

        case ScenarioEventKind::Service:
        {
            std::string error;
            // The handler gets the verb and what follows it, without the service name. The
            // subtraction needs at least one text and the warning below reads texts[1]; the parser
            // requires both words. The span only views the event's strings, so it must not outlive
            // the event.
            const std::span<const std::string> words(event.texts.data() + 1, event.texts.size() - 1);
            if (!FireScenarioService(event.texts[0], words, error))
                WarnAbout(event, sourceName, "service " + event.texts[0] + " " + event.texts[1] + ": " + error);
            break;
        }
        case ScenarioEventKind::Screenshot:
        {
            std::string error;
            // Expanded once, so the warning names the very file that was tried and not the pattern
            // with its placeholder.
            const std::string path = ScreenshotPath(event);
            if (!TakeScenarioScreenshot(path, error))
                WarnAbout(event, sourceName, "screenshot " + path + ": " + error);
            break;
        }
    }
}
} // namespace HostScenario
