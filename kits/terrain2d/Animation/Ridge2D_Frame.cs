using System;

/// One flip-book frame: a sheet cell and how long it shows, in seconds.
[Serializable]
public class Ridge2D_Frame
{
    public int cell;
    public float duration;
}
