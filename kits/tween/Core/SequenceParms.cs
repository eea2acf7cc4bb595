/// The parameters of a sequence: the tween-level setters only.
public class SequenceParms : TweenParmsSetters<SequenceParms>
{
    internal void InitializeSequence(Sequence sequence)
    {
        InitializeOwner(sequence);
    }
}
