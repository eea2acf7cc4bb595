/// What a sequence's timeline entry holds.
public enum SequenceItemKind
{
    Interval = 0,
    Tween = 1,
    Callback = 2,
}
