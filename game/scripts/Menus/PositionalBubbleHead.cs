using Profile;
using Services;
using Skins;
using VeltoEngine;

namespace Menus
{
    /// One runner's head on the race bar: the player's dressed head, or a
    /// medal ghost's badge. The head keeps one pose and does not blink.
    public class PositionalBubbleHead : MonoBehaviour
    {
        static readonly Color OwnTint = new Color(0.4f, 0.8f, 0.25f, 1f);

        public VornSkinApplier skinApplier;
        public MedalBadge badge;
        public int playerId;

        public void SetPlayer(int id)
        {
            if (StateModel.HasCurrent && id == StateModel.GetId())
            {
                Pix2dBaseSprite marker = GetComponent<Pix2dBaseSprite>();
                if (marker != null)
                    marker.color = OwnTint;
            }
            playerId = id;
            if (id >= -3 && id <= -1)
            {
                Renderer head = skinApplier.GetComponent<Renderer>();
                if (head != null)
                    head.enabled = false;
                skinApplier.enabled = false;
                badge.Show(id + 4);
            }
            else
            {
                skinApplier.ApplyDefaults(PlayerRoster.GetWornItems(id), PlayerRoster.GetPlayerColor10(id),
                                          PlayerRoster.GetPlayerColor8(id), PlayerRoster.GetPlayerColor17(id),
                                          PlayerRoster.GetPlayerColor18(id), 1);
            }
            SkeletonAnimation skeleton = GetComponent<SkeletonAnimation>();
            if (skeleton != null)
                skeleton.skipPoseUpdate = true;
            skinApplier.SetBlinking(false);
        }

        public int GetPlayerId() { return playerId; }
    }
}
