using System.Collections.Generic;

namespace Sinew
{
    /// Hashes a key by its slot index alone, so one slot's attachments share a
    /// bucket and only their names are compared.
    public class AttachmentKeyComparer : IEqualityComparer<AttachmentKey>
    {
        public static readonly AttachmentKeyComparer Instance = new AttachmentKeyComparer();

        public bool Equals(AttachmentKey k1, AttachmentKey k2)
        {
            return k1.slotIndex == k2.slotIndex && string.CompareOrdinal(k1.name, k2.name) == 0;
        }

        public int GetHashCode(AttachmentKey k) { return k.slotIndex; }
    }
}
