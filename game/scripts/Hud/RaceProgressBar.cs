using System.Collections.Generic;
using Course;
using Game;
using Ghosts;
using Levels;
using Menus;
using Misc;
using Profile;
using Signals;
using VeltoEngine;

namespace Hud
{
    /// The race's progress bar: a head marker per runner moving along the
    /// bar as the runners advance, and the player's place out of all
    /// runners, flashing green or red and pulsing when it changes. The last
    /// place goes out on finalPlace when the run finishes. Without a finish
    /// line past x 0 there is no scale for the markers: they stay put and
    /// one warning says so. The course, finish line and all, may be built
    /// after the bar starts: the scale is then taken when the level is built.
    public class RaceProgressBar : MonoBehaviour
    {
        public static readonly Signal finalPlace = new Signal(typeof(int));
        public static readonly Vector3 pulseScaleLarge = new Vector3(1.24f, 1.24f, 1f);
        public static readonly Vector3 pulseScaleSmall = new Vector3(0.8f, 0.8f, 1f);

        public Pix2dTextMesh placeText;
        public Component barSprite;
        public GameObject bar;
        public Object markerPrefab;
        public List<PositionalBubbleHead> markers = new List<PositionalBubbleHead>();
        public Vector3 markerPosition;
        public float barLength;
        public float unitsPerWorldX;
        public int lastPlace = -1;
        bool placeable;

        void Awake()
        {
            GhostRace.FollowersReady.AddOneShotListener(gameObject, nameof(OnGhostsReady));
            GameController.RunFinished.AddListener(gameObject, nameof(OnFinished));
            LevelBuilder.LevelBuilt.AddListener(gameObject, nameof(OnLevelBuilt));
        }

        void Start()
        {
            barLength = barSprite.GetComponent<Renderer>().bounds.size.x - 1f;
            if (FinishLine.current != null)
                TakeScale();
        }

        public void OnLevelBuilt() { TakeScale(); }

        void TakeScale()
        {
            float end = FinishLine.current != null ? FinishLine.GetPosition().x : 0f;
            placeable = end > 0f;
            if (placeable)
                unitsPerWorldX = barLength / end;
            else
                Debug.LogWarning(Literals.NoFinishLine + end.ToString(System.Globalization.CultureInfo.InvariantCulture));
        }

        void Update()
        {
            if (!GameController.IsFinished)
            {
                UpdatePlace();
                UpdateMarkers();
            }
            if (GameController.HasStarted && !GameController.IsFinished)
                SortMarkers();
        }

        static int PlayerId() { return StateModel.HasCurrent ? StateModel.GetId() : 0; }

        PositionalBubbleHead AddMarker(int id)
        {
            GameObject clone = (GameObject)Instantiate(markerPrefab);
            PositionalBubbleHead head = clone.GetComponent<PositionalBubbleHead>();
            head.SetPlayer(id);
            markers.Add(head);
            return head;
        }

        public void OnGhostsReady(List<GhostFollower> ghosts)
        {
            if (!(markerPrefab is GameObject))
            {
                Debug.LogError(Literals.MarkerNotObject + name);
                return;
            }
            AddMarker(PlayerId());
            foreach (GhostFollower ghost in ghosts)
                AddMarker(ghost.PlayerId());
            foreach (PositionalBubbleHead marker in markers)
            {
                marker.transform.parent = bar.transform;
                marker.transform.position = bar.transform.position;
            }
            SortMarkers();
        }

        public void OnFinished() { finalPlace.Send(lastPlace); }

        public PositionalBubbleHead FindMarker(int id)
        {
            foreach (PositionalBubbleHead marker in markers)
                if (marker.GetPlayerId() == id)
                    return marker;
            return null;
        }

        void UpdatePlace()
        {
            float x = GhostRace.PlayerX;
            int place = 1;
            foreach (GhostFollower follower in GhostRace.Followers)
                if (x < follower.GetPositionX())
                    place += 1;
            if (place != lastPlace)
            {
                PulsePlace(place < lastPlace ? 1 : -1);
                lastPlace = place;
            }
            System.Globalization.CultureInfo invariant = System.Globalization.CultureInfo.InvariantCulture;
            placeText.text = place.ToString(invariant) + Literals.PlaceSeparator +
                             (GhostRace.Followers.Count + 1).ToString(invariant);
        }

        void PulsePlace(int direction)
        {
            if (direction == 1)
                placeText.color = Palette.Green;
            else if (direction == -1)
                placeText.color = Palette.Red;
            Transform text = placeText.transform;
            text.localScale = pulseScaleSmall;
            Twine.Kill(text);
            Twine.To(text, 0.25f, new TweenParms().Prop(Literals.ScaleMember, pulseScaleLarge)
                .Loops(2, LoopKind.PingPong).OnComplete(ResetPlaceColour));
        }

        void ResetPlaceColour() { placeText.color = Palette.Orange; }

        void Place(PositionalBubbleHead marker, float x)
        {
            if (marker == null || !placeable || x >= FinishLine.GetPosition().x)
                return;
            Vector3 now = marker.transform.position;
            markerPosition = new Vector3(bar.transform.position.x + x * unitsPerWorldX, now.y, now.z);
            marker.transform.position = markerPosition;
        }

        void UpdateMarkers()
        {
            foreach (GhostFollower follower in GhostRace.Followers)
                Place(FindMarker(follower.PlayerId()), follower.GetPositionX());
            Place(FindMarker(PlayerId()), GhostRace.PlayerX);
        }

        void SortMarkers()
        {
            markers.Sort((a, b) =>
            {
                float ax = a.transform.position.x, bx = b.transform.position.x;
                return ax > bx ? 1 : ax < bx ? -1 : 0;
            });
            for (int i = 0; i < markers.Count; i++)
            {
                Transform t = markers[i].transform;
                Vector3 p = t.position;
                float parentZ = t.parent != null ? t.parent.position.z : 0f;
                t.position = new Vector3(p.x, p.y, parentZ + 0.1f * i);
            }
            PositionalBubbleHead own = FindMarker(PlayerId());
            if (own != null)
            {
                Transform t = own.transform;
                Vector3 p = t.position;
                float parentZ = t.parent != null ? t.parent.position.z : 0f;
                t.position = new Vector3(p.x, p.y, parentZ - 0.1f);
            }
        }
    }
}
