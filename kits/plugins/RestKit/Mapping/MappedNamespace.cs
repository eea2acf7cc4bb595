using System;

namespace RestKit
{
    /// The namespace whose member types the plain mappers fill: the
    /// runtime's own, which holds strings, numbers and booleans.
    static class MappedNamespace
    {
        const string kPrefix = "System";

        public static bool Admits(Type type)
        {
            return type.Namespace != null && type.Namespace.StartsWith(kPrefix, StringComparison.Ordinal);
        }
    }
}
