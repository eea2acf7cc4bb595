/// A callback of no arguments.
public delegate void TweenCallback();

/// A callback that gets the event record of its delivery.
public delegate void TweenEventCallback(TweenEvent tweenEvent);
