using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// A preference the store did not take.
    public sealed class PlayerPrefsException : Exception
    {
        public PlayerPrefsException(string error) : base(error)
        {
        }
    }
}
