using System;

namespace RestKit
{
    /// Turns values the strategy writer does not know into plain values, and
    /// plain values into objects of a requested type.
    public interface SerializerStrategy
    {
        bool TryToPlainValue(object value, out object plainValue);

        object FromPlainValue(object value, Type type);
    }
}
