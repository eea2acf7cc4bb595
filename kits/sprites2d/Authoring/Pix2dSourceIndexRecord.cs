using System;

/// A record of the source asset's list that holds an index taken over from
/// the legacy array.
[Serializable]
public class Pix2dSourceIndexRecord
{
    public int index;
}
