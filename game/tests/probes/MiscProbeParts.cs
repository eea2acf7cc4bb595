using System.Collections;
using System.Collections.Generic;
using Course;
using Enums;
using Hud;
using Levels;
using Misc;
using Rider;
using Scenery;
using VeltoEngine;

namespace GameProbes
{
    /// The rest of the small components, after the first ones: collectibles'
    /// kind markers, the one-shot effect and its sound (heard in the mix),
    /// the puff, the renderer pair, the screen-width label beside a
    /// screenshot, the turret and its pooled shots under the scenario's
    /// mouse, the hint zone, the speed streaks and the world sprites, the
    /// idle components, and an object kept across a second load of the
    /// scene.
    public partial class MiscProbe
    {
        /// The turret's camera: a perspective eye above and behind, looking down.
        public static readonly Vector3 EyePosition = new Vector3(0f, 10f, -10f);
        public const float EyePitch = 45f, EyeFov = 60f;
        /// The frames the scenario moves the mouse and clicks at (misc.txt in the checker).
        const int TurretFrom = 150, TurretUntil = 330;

        const string StreakShader = "Shader \"MiscProbe/Streaks\" { Properties { _MainTex (\"Texture\", 2D) = \"white\" {} } SubShader { Pass { } } }";

        static bool s_Reloaded;

        int m_Hints;
        string m_HintKind = "-";

        public void OnHint(string kind)
        {
            m_Hints++;
            m_HintKind = kind;
        }

        /// A sprite animator with one clip played once at 30 a second, each
        /// frame a sprite of its own (f0, f1, ...).
        static Pix2dSpriteAnimator Animated(GameObject holder, string clipName, int frames)
        {
            string[] names = new string[frames];
            int[] sprites = new int[frames];
            for (int i = 0; i < frames; i++)
            {
                names[i] = "f" + i;
                sprites[i] = i;
            }
            Pix2dSprite look = ProbeSprites.Sprite(holder, ProbeSprites.Collection(names), names[0]);
            return ProbeSprites.Animator(holder, look.Collection, clipName, sprites, 30f, ClipPlayMode.Once);
        }

        static GameObject Effect(string name)
        {
            GameObject holder = new GameObject(name);
            holder.SetActive(false);
            Animated(holder, "effect", 3);
            holder.AddComponent<OneShotEffect>();
            holder.SetActive(true);
            return holder;
        }

        /// After a second load of the scene: what survived it.
        bool Reloaded()
        {
            if (!s_Reloaded)
                return false;
            int kept = 0;
            foreach (KeepAcrossScenes keeper in FindObjectsOfType<KeepAcrossScenes>())
                kept++;
            Put("kept " + kept + " " + (GameObject.Find("Kept") != null) + " " + (GameObject.Find("Dropped") != null));
            Debug.Log("MiscProbe done");
            return true;
        }

        IEnumerator Components()
        {
            // Kinds 0-2 carry their marker behaviour, others none.
            List<string> kinds = new List<string>();
            for (int kind = 0; kind <= 4; kind++)
            {
                GameObject item = new GameObject("Item" + kind);
                item.SetActive(false);
                item.AddComponent<Collectible>().kind = (ItemKind)kind;
                item.SetActive(true);
                kinds.Add(kind + ":" + (item.GetComponent<CoinItem>() != null ? "C" : "") +
                          (item.GetComponent<GemItem>() != null ? "G" : "") + (item.GetComponent<StarItem>() != null ? "S" : ""));
            }
            Put("kinds " + string.Join(",", kinds.ToArray()));

            // One-shot effects: two at once and one a frame later sound once;
            // one after all are gone sounds again.
            ProbeSound.Make();
            yield return null;
            int first = Time.frameCount;
            GameObject a = Effect("EffectA"), b = Effect("EffectB");
            yield return null;
            GameObject c = Effect("EffectC");
            int gone = -1;
            for (int i = 0; i < 60 && gone < 0; i++)
            {
                yield return null;
                if (a == null && b == null && c == null)
                    gone = Time.frameCount;
            }
            for (int i = 0; i < 20; i++)
                yield return null;
            int again = Time.frameCount;
            GameObject d = Effect("EffectD");
            for (int i = 0; i < 30; i++)
                yield return null;
            Put("effects " + first + " " + gone + " " + again + " " + (d == null));

            // The puff: hidden, shown where asked, restarted, hidden at its clip's end.
            GameObject puffObject = new GameObject("Puff");
            puffObject.SetActive(false);
            puffObject.transform.position = new Vector3(0f, 0f, 6f);
            Animated(puffObject, Names.Clips.Puff, 6);
            PuffEffect puff = puffObject.AddComponent<PuffEffect>();
            puffObject.SetActive(true);
            yield return null;
            Renderer puffLook = puffObject.GetComponent<Renderer>();
            Pix2dSpriteAnimator puffClip = puffObject.GetComponent<Pix2dSpriteAnimator>();
            GameObject at = new GameObject("PuffAt");
            at.transform.position = new Vector3(-4f, 9f, 2f);
            at.transform.eulerAngles = new Vector3(0f, 0f, 40f);
            puff.JumpPuff(false, at.transform);
            string quiet = puffLook.enabled + ":" + puffClip.Playing;
            puff.JumpPuff(true, at.transform);
            Vector3 jp = puffObject.transform.position, js = puffObject.transform.localScale;
            string jump = puffLook.enabled + ":" + puffClip.Playing + ":" + B(jp.x) + ":" + B(jp.y) + ":" + B(jp.z) + ":" +
                          B(puffObject.transform.eulerAngles.z) + ":" + B(js.x) + ":" + B(js.y) + ":" + B(js.z);
            yield return null;
            yield return null;
            yield return null;
            at.transform.position = new Vector3(5f, -2f, 0f);
            puff.Puff(at.transform, 2f);
            Vector3 rp = puffObject.transform.position;
            Pix2dSprite puffSprite = puffObject.GetComponent<Pix2dSprite>();
            string restart = puffSprite.spriteId + ":" + puffClip.Playing + ":" + B(rp.x) + ":" + B(rp.y) + ":" +
                             B(puffObject.transform.localScale.x);
            int shownFrom = Time.frameCount, hiddenAt = -1;
            for (int i = 0; i < 30 && hiddenAt < 0; i++)
            {
                yield return null;
                if (!puffLook.enabled)
                    hiddenAt = Time.frameCount;
            }
            Put("puff " + quiet + " " + jump + " " + restart + " " + (hiddenAt - shownFrom) + ":" + puffClip.Playing + ":" +
                puffSprite.spriteId);

            // The renderer pair switches both renderers.
            GameObject left = new GameObject("Left"), right = new GameObject("Right");
            ProbeSprites.Sprite(left, ProbeSprites.Collection("frame"), "frame");
            ProbeSprites.Sprite(right, ProbeSprites.Collection("frame"), "frame");
            RendererPair pair = new GameObject("Pair").AddComponent<RendererPair>();
            pair.first = left.transform;
            pair.second = right.transform;
            pair.SetVisible(false);
            string off = pair.visible + ":" + left.GetComponent<Renderer>().enabled + ":" + right.GetComponent<Renderer>().enabled;
            pair.SetVisible(true);
            Put("pair " + off + " " + pair.visible + ":" + left.GetComponent<Renderer>().enabled + ":" +
                right.GetComponent<Renderer>().enabled);

            // The screen-width label, and a screenshot whose width the checker reads.
            GameObject widthObject = new GameObject("Width");
            widthObject.AddComponent<Pix2dTextMesh>();
            ScreenWidthLabel width = widthObject.AddComponent<ScreenWidthLabel>();
            yield return null;
            Application.CaptureScreenshot("misc-width.png");
            Put("width " + width.label.text);

            // The hint zone: another tag passes, the player's sends its kind
            // once and switches it off; the dismissal switches off the rest.
            HintTrigger.HintEntered.AddListener(gameObject, nameof(OnHint));
            GameObject zone = HintZone("Zone", HintKind.Spin, 50f);
            GameObject other = HintZone("Other", HintKind.Boost, 80f);
            Intruder("Stranger", null, 50f, 1.2f);
            for (int i = 0; i < 5; i++)
                yield return new WaitForFixedUpdate();
            string before = m_Hints + ":" + zone.activeSelf;
            Intruder("Rider", Names.Tags.Player, 50f, -1.2f);
            for (int i = 0; i < 5; i++)
                yield return new WaitForFixedUpdate();
            string entered = m_Hints + ":" + m_HintKind + ":" + zone.activeSelf + ":" + other.activeSelf;
            HintPanel.HintsDismissed.Send();
            Put("hint " + before + " " + entered + " " + other.activeSelf);

            // Speed streaks: the world's texture, the speed, gravity and tilt.
            Texture2D[] textures = new Texture2D[4];
            for (int i = 0; i < 4; i++)
            {
                textures[i] = new Texture2D(2, 2);
                textures[i].name = "streaks" + i;
            }
            List<string> streaks = new List<string>();
            foreach (int world in new[] { 0, 1, 2, 3, 5 })
            {
                LevelOrder.CurrentWorld = world;
                GameObject holder = new GameObject("Streaks" + world);
                holder.SetActive(false);
                GameObject system = new GameObject("System");
                system.transform.parent = holder.transform;
                ParticleSystem particles = system.AddComponent<ParticleSystem>();
                if (system.GetComponent<Renderer>() == null)
                    system.AddComponent<ParticleSystemRenderer>();
                system.GetComponent<Renderer>().sharedMaterial = new Material(StreakShader);
                SpeedParticles speed = holder.AddComponent<SpeedParticles>();
                speed.particles = particles;
                speed.valleyTexture = textures[0];
                speed.desertTexture = textures[1];
                speed.glacierTexture = textures[2];
                speed.volcanoTexture = textures[3];
                speed.euler = new Vector3(10f, 0f, 0f);
                holder.SetActive(true);
                yield return null;
                Texture shown = particles.GetComponent<Renderer>().material.mainTexture;
                streaks.Add(world + ":" + (shown == null ? "none" : shown.name));
                if (world == 1)
                {
                    BodyMotion.Tilt = 17f;
                    VornController.VelocityChanged.Send(new Vector2(13f, -4f));
                    Vector3 e = holder.transform.eulerAngles;
                    Put("speed " + B(particles.startSpeed) + " " + B(particles.gravityModifier) + " " + B(e.x) + " " + B(e.z));
                }
                Destroy(holder);
            }
            Put("streaks " + string.Join(",", streaks.ToArray()));

            // World sprites: one named by the world, a set renamed below it.
            Pix2dSpriteCollectionData skies = ProbeSprites.Collection(
                "valley-sky", "glacier-sky-dark", "desert-sky-dark", "volcano-sky-dark", "valley-tree", "glacier-tree",
                "desert-tree", "volcano-tree", "valleyrock", "glacierrock", "desertrock", "volcanorock");
            List<string> skyNames = new List<string>();
            foreach (int world in new[] { 0, 1, 2, 3 })
            {
                LevelOrder.CurrentWorld = world;
                GameObject sky = new GameObject("Sky" + world);
                sky.SetActive(false);
                ProbeSprites.Sprite(sky, skies, "valley-tree");
                sky.AddComponent<WorldSprite>();
                GameObject set = new GameObject("Set" + world);
                set.SetActive(false);
                GameObject tree = new GameObject("Tree");
                tree.transform.parent = set.transform;
                Pix2dSprite treeSprite = ProbeSprites.Sprite(tree, skies, "glacier-tree");
                GameObject rock = new GameObject("Rock");
                rock.transform.parent = set.transform;
                Pix2dSprite rockSprite = ProbeSprites.Sprite(rock, skies, "volcanorock");
                set.AddComponent<WorldSpriteSet>();
                sky.SetActive(true);
                set.SetActive(true);
                yield return null;
                skyNames.Add(world + ":" + sky.GetComponent<Pix2dSprite>().CurrentSprite.name + ":" +
                             treeSprite.CurrentSprite.name + ":" + rockSprite.CurrentSprite.name);
            }
            LevelOrder.CurrentWorld = 0;
            Put("world-sprites " + string.Join(",", skyNames.ToArray()));

            // The slot tint: the last slot given a picture takes the picker's
            // colour and keeps its alpha.
            Sinew.SkeletonData rig = new Sinew.SkeletonData();
            Sinew.BoneData bone = new Sinew.BoneData("root", null);
            rig.bones.Add(bone);
            Sinew.Skin pictures = new Sinew.Skin("default");
            foreach (string slotName in new[] { "hat", "coat" })
            {
                rig.slots.Add(new Sinew.SlotData(slotName, bone));
                pictures.AddAttachment(rig.slots.Count - 1, slotName + "-red", new Sinew.RegionAttachment(slotName + "-red"));
            }
            rig.skins.Add(pictures);
            rig.defaultSkin = pictures;
            GameObject figure = new GameObject("Tinted");
            figure.SetActive(false);
            SkeletonAnimation skeleton = figure.AddComponent<SkeletonAnimation>();
            SlotTint tint = figure.AddComponent<SlotTint>();
            tint.skeletonSource = skeleton;
            figure.SetActive(true);
            skeleton.skeleton = new Sinew.Skeleton(rig);
            yield return null;
            tint.skeleton.FindSlot("hat").a = 0.25f;
            tint.SetAttachment("coat", "coat-red");
            tint.SetAttachment("hat", "hat-red");
            Menus.ColorPicker.ColorChanged.Send(new Color(0.2f, 0.4f, 0.6f, 0.9f));
            Sinew.Slot hat = tint.skeleton.FindSlot("hat"), coat = tint.skeleton.FindSlot("coat");
            Put("tint " + B(hat.r) + ":" + B(hat.g) + ":" + B(hat.b) + ":" + B(hat.a) + " " + B(coat.r) + ":" + B(coat.g) +
                ":" + B(coat.b) + ":" + B(coat.a) + " " + tint.HasAttachment("hat", "hat-red") + ":" +
                tint.HasAttachment("hat", "coat-red") + ":" + tint.HasAttachment("nothing", "hat-red"));

            // The idle components change nothing.
            GameObject idle = new GameObject("Idle");
            idle.AddComponent<IdleBehaviour>();
            IdleTextHolder text = idle.AddComponent<IdleTextHolder>();
            idle.AddComponent<IdleSignalHolder>();
            for (int i = 0; i < 3; i++)
                yield return null;
            Put("idle " + text.text + " " + B(idle.transform.position.x) + " " + idle.activeSelf);

            yield return StartCoroutine(Turret());

            // A kept object and a dropped one across a second load of this scene.
            GameObject kept = new GameObject("Kept");
            kept.AddComponent<KeepAcrossScenes>();
            new GameObject("Dropped");
            s_Reloaded = true;
            // The reloaded probe opens misc.txt again; this writer must be
            // shut first, not left to the collector's timing.
            m_Log.Close();
            Application.LoadLevel(0);
        }

        GameObject HintZone(string name, HintKind kind, float x)
        {
            GameObject zone = new GameObject(name);
            zone.transform.position = new Vector3(x, 0f, 0f);
            BoxCollider2D box = zone.AddComponent<BoxCollider2D>();
            box.size = new Vector2(4f, 4f);
            box.isTrigger = true;
            zone.AddComponent<HintTrigger>().kind = kind;
            return zone;
        }

        static void Intruder(string name, string tag, float x, float y)
        {
            GameObject body = new GameObject(name);
            if (tag != null)
                body.tag = tag;
            body.transform.position = new Vector3(x, y, 0f);
            body.AddComponent<Rigidbody2D>().gravityScale = 0f;
            body.AddComponent<CircleCollider2D>().radius = 0.5f;
        }

        /// A shot template, kept inactive.
        static PooledProjectile Shot(string name, Marker impact, float range, float speed)
        {
            GameObject shot = new GameObject(name);
            shot.SetActive(false);
            PooledProjectile projectile = shot.AddComponent<PooledProjectile>();
            projectile.impactPrefab = impact;
            projectile.range = range;
            projectile.speed = speed;
            return projectile;
        }

        /// The turret turns to the point under the mouse on its level and
        /// fires on the click; a shot of speed 0 stays in flight.
        IEnumerator Turret()
        {
            GameObject eye = new GameObject("Eye");
            eye.tag = "MainCamera";
            Camera camera = eye.AddComponent<Camera>();
            camera.orthographic = false;
            camera.fieldOfView = EyeFov;
            camera.nearClipPlane = 0.3f;
            camera.farClipPlane = 100f;
            eye.transform.position = EyePosition;
            eye.transform.eulerAngles = new Vector3(EyePitch, 0f, 0f);

            GameObject impact = new GameObject("Impact");
            impact.SetActive(false);
            Marker impactMark = impact.AddComponent<Marker>();
            PooledProjectile projectile = Shot("Shot", impactMark, 6f, 30f);
            GameObject turretObject = new GameObject("Turret");
            turretObject.SetActive(false);
            GameObject muzzle = new GameObject("Muzzle");
            muzzle.transform.parent = turretObject.transform;
            muzzle.transform.localPosition = new Vector3(0f, 0f, 1f);
            PoolTestTurret turret = turretObject.AddComponent<PoolTestTurret>();
            turret.projectilePrefab = projectile;
            turret.muzzle = muzzle.transform;
            turretObject.SetActive(true);

            // A stalled shot of its own pool.
            PooledProjectile stalled = Shot("Stall", impactMark, 1f, 0f);
            ObjectPool.CreatePool(stalled);
            PooledProjectile stuck = ObjectPool.Spawn(stalled, Vector3.zero);
            stuck.gameObject.SetActive(true);

            // Copies of kept-inactive templates start inactive, so each pool
            // gets one copy back first, which a spawn then wakes.
            yield return null;
            ObjectPool.Recycle(ObjectPool.Spawn(projectile));
            ObjectPool.Recycle(ObjectPool.Spawn(impactMark));
            while (Time.frameCount < TurretFrom)
                yield return null;
            List<string> flight = new List<string>();
            PooledProjectile flying = null;
            int fired = -1, landed = -1;
            Vector3 landedAt = Vector3.zero;
            while (Time.frameCount < TurretUntil)
            {
                yield return null;
                if (flying == null)
                {
                    foreach (PooledProjectile p in FindObjectsOfType<PooledProjectile>())
                        if (p != stuck && p.gameObject.activeInHierarchy)
                            flying = p;
                    if (flying != null)
                    {
                        fired = Time.frameCount;
                        Vector3 f = flying.transform.forward, s = flying.transform.position;
                        Put("fired " + fired + " " + B(s.x) + " " + B(s.y) + " " + B(s.z) + " " + B(f.x) + " " + B(f.y) +
                            " " + B(f.z) + " " + B(muzzle.transform.position.x) + " " + B(muzzle.transform.position.y) +
                            " " + B(muzzle.transform.position.z));
                    }
                }
                else if (landed < 0)
                {
                    flight.Add(B(Time.deltaTime));
                    if (!flying.gameObject.activeSelf)
                    {
                        landed = Time.frameCount;
                        foreach (Marker m in FindObjectsOfType<Marker>())
                            if (m.gameObject.activeInHierarchy && m.name.StartsWith("Impact"))
                                landedAt = m.transform.position;
                    }
                }
            }
            Vector3 mouse = Input.mousePosition, forward = turretObject.transform.forward;
            Put("turret " + B(mouse.x) + " " + B(mouse.y) + " " + Screen.width + " " + Screen.height + " " + B(forward.x) +
                " " + B(forward.y) + " " + B(forward.z) + " " + B(turretObject.transform.position.y));
            Put("shot " + landed + " " + B(landedAt.x) + " " + B(landedAt.y) + " " + B(landedAt.z) + " " +
                ObjectPool.CountPooled(projectile) + " " + string.Join(",", flight.ToArray()));
            Put("stalled " + stuck.gameObject.activeSelf + " " + B(stuck.transform.position.z));
        }
    }
}
