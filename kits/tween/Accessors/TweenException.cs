using System;

/// The library's own exception; nothing in the library raises it.
public class TweenException : Exception
{
    public TweenException(string message) : base(message)
    {
    }
}
