using System;

/// A table-of-contents line of the toolkit system: which resource holds the
/// asset of an identifier.
[Serializable]
public class Pix2dResourceTocEntry
{
    public string assetName = "";
    public string assetId = "";
    public string resourceName = "";
}
