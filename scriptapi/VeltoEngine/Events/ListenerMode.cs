namespace VeltoEngine.Events
{
    /// How the method of a persistent call receives its argument. Values are
    /// stored in scene data; any value not listed binds no call.
    public enum ListenerMode
    {
        /// The arguments the event passes when invoked.
        FromEvent = 0,
        NoArgument = 1,
        /// The stored engine-object argument.
        ObjectArgument = 2,
        IntArgument = 3,
        FloatArgument = 4,
        StringArgument = 5,
    }
}
