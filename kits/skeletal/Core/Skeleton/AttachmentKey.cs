namespace Sinew
{
    /// Where a skin files an attachment: a slot index and a name, neither checked.
    public struct AttachmentKey
    {
        public readonly int slotIndex;
        public readonly string name;

        public AttachmentKey(int slotIndex, string name)
        {
            this.slotIndex = slotIndex;
            this.name = name;
        }
    }
}
