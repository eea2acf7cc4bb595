using System;

/// The flag bits of a raw tile value (bits 24-31; bits 0-23 hold the
/// sprite id, and -1 is an empty cell). The turn applies before the mirrors.
[Flags]
public enum Pix2dTileFlags
{
    None = 0,
    FlipX = 0x01000000,
    FlipY = 0x02000000,
    Rot90 = 0x04000000,
}
