namespace Signals
{
    /// The signal bus's log texts.
    static class Literals
    {
        public const string MismatchA = "Signal: expects an argument of type ";
        public const string MismatchB = " but was sent one of type ";
        public const string MismatchC = "; not delivered";
        public const string NullArgumentBefore = "Signal: expects an argument of type ";
        public const string NullArgumentAfter = " but was sent null; not delivered";
    }
}
