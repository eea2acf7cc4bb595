using System;

/// One frame of a clip: the sprite it shows and the event it raises.
[Serializable]
public class Pix2dSpriteAnimationFrame
{
    public Pix2dSpriteCollectionData collection;
    public string eventText = "";
    public int spriteId;
    public bool hasEvent;
    public int eventInteger;
    public float eventValue;

    public void CopyFrom(Pix2dSpriteAnimationFrame source)
    {
        CopyFrom(source, true);
    }

    public void CopyFrom(Pix2dSpriteAnimationFrame source, bool copyEvent)
    {
        collection = source.collection;
        spriteId = source.spriteId;
        if (copyEvent)
            CopyEventFrom(source);
    }

    public void CopyEventFrom(Pix2dSpriteAnimationFrame source)
    {
        hasEvent = source.hasEvent;
        eventText = source.eventText;
        eventInteger = source.eventInteger;
        eventValue = source.eventValue;
    }

    public void ClearEvent()
    {
        hasEvent = false;
        eventInteger = 0;
        eventValue = 0f;
        eventText = "";
    }
}
