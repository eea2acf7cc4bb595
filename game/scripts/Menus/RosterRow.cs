using System.Collections.Generic;
using Profile;
using Screens;
using Services;
using Signals;
using Skins;
using VeltoEngine;

namespace Menus
{
    /// One roster player: name, number, dressed figure and a marker; the
    /// current player's row cannot be pressed.
    public class RosterRow : MonoBehaviour
    {
        public Pix2dTextMesh nameLabel;
        public NumberSprite numberDisplay;
        public VornSkinApplier figure;
        public MenuButton button;
        public Pix2dBaseSprite marker;
        public List<int> spare;
        public Signal clicked;
        public int playerId;

        public RosterRow()
        {
            spare = new List<int>();
            clicked = new Signal(typeof(int));
        }

        void Awake()
        {
            marker = GetComponent<Pix2dBaseSprite>();
            button = GetComponent<MenuButton>();
            if (button != null)
                button.Clicked.AddListener(gameObject, nameof(OnPressed));
        }

        public void Setup(int id)
        {
            bool other = !StateModel.HasCurrent || id != StateModel.GetId();
            SetMarker(other ? 1 : 0);
            if (button != null)
                button.SetInteractable(other);
            playerId = id;
            if (nameLabel != null)
                View.TextFit.Show(nameLabel, PlayerRoster.GetPlayerName(id) + Literals.NameSeparator +
                                              PlayerRoster.GetPlayerText2(id));
            if (numberDisplay != null)
                numberDisplay.Show(PlayerRoster.GetPlayerNumber(id));
            if (figure != null)
                figure.ApplyDefaults(PlayerRoster.GetWornItems(id), PlayerRoster.GetPlayerColor10(id),
                                     PlayerRoster.GetPlayerColor8(id), PlayerRoster.GetPlayerColor17(id),
                                     PlayerRoster.GetPlayerColor18(id), 1);
        }

        public void OnPressed()
        {
            clicked.Send(playerId);
        }

        public void SetMarker(int kind)
        {
            if (marker == null)
                return;
            if (kind == 0)
                marker.SetSprite(Literals.MarkerCurrent);
            else if (kind == 2)
                marker.SetSprite(Literals.MarkerChosen);
            else if (kind == 1)
                marker.SetSprite(Literals.MarkerOther);
        }
    }
}
