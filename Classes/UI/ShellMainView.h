#pragma once
// The game view as the keyboard and the activity indicator reach it: the
// application delegate's VeltoView. Main thread only.

namespace HostUIKit
{
class View;
}

/// Null while there is no application delegate or it has no game view yet.
HostUIKit::View* ShellMainView();
