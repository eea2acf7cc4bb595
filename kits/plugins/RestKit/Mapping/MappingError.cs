using System;
using System.Reflection;

namespace RestKit
{
    /// The log text of a member that could not be filled.
    static class MappingError
    {
        public static string Describe(string member, Exception error)
        {
            if (error is TargetInvocationException && error.InnerException != null)
                error = error.InnerException;
            return "The member " + member + " could not be filled: " + error.GetType().Name + ": " + error.Message;
        }
    }
}
