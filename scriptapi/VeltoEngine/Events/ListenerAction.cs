namespace VeltoEngine.Events
{
    /// The delegates event listeners are held as: no parameters, or one to four.
    public delegate void ListenerAction();
    public delegate void ListenerAction<T0>(T0 arg0);
    public delegate void ListenerAction<T0, T1>(T0 arg0, T1 arg1);
    public delegate void ListenerAction<T0, T1, T2>(T0 arg0, T1 arg1, T2 arg2);
    public delegate void ListenerAction<T0, T1, T2, T3>(T0 arg0, T1 arg1, T2 arg2, T3 arg3);
}
