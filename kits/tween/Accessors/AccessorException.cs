using System;

/// A member read or written that cannot be, or an accessor that cannot be
/// built here.
public class AccessorException : Exception
{
    public AccessorException(string message) : base(message)
    {
    }
}
