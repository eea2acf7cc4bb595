using System.Collections.Generic;
using Enums;
using VeltoEngine;

namespace Worlds
{
    /// A medal ghost's outfit: the attachment per slot (null shows nothing)
    /// and the colour per colour class.
    public class FlagbearerSkin
    {
        public Dictionary<string, string> Attachments;
        public Dictionary<VornSkinItemClass, Color> Colours;

        public FlagbearerSkin(Dictionary<string, string> attachments, Dictionary<VornSkinItemClass, Color> colours)
        {
            Attachments = attachments;
            Colours = colours;
        }

        public Dictionary<string, string> GetAttachments() { return Attachments; }
        public Dictionary<VornSkinItemClass, Color> GetColours() { return Colours; }
    }
}
