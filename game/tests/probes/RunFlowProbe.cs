using System.Collections.Generic;
using System.Reflection;
using Cameras;
using Course;
using Enums;
using Game;
using Hud;
using Levels;
using Profile;
using Rider;
using Services;
using Signals;
using Sound;
using VeltoEngine;

namespace GameProbes
{
    /// Drives a game controller through a run by its signals, one action a
    /// frame once the step before it has shown: start-up, countdown, a death
    /// without a profile and one with, the restart, the finish and the rest,
    /// the handlers of the other signals, and a tutorial level. Logs
    /// "RunFlow NAME frame=N ..." lines; the checker holds them against the
    /// virtual clock's frame times.
    public class RunFlowProbe : MonoBehaviour
    {
        GameController m_Controller;
        Rigidbody2D m_Body;
        int m_Step;
        int m_Wait;
        GameObject m_FirstMine;
        GameObject m_Debris;

        /// Mines 8 and 7 apart set each other off; the one 15 past the last is out of reach.
        void Mines()
        {
            Hazards.Mine.explodedSignal.AddListener(GameObject.Find("Recorder"), "OnMineExploded");
            foreach (float x in new[] { 400f, 408f, 415f, 430f })
            {
                GameObject mine = new GameObject("Mine" + x);
                mine.layer = LayerMask.NameToLayer(Course.CourseNames.MineLayer);
                mine.transform.position = new Vector3(x, 50f, 0f);
                mine.AddComponent<Rigidbody2D>().gravityScale = 0f;
                mine.AddComponent<CircleCollider2D>().isTrigger = true;
                mine.AddComponent<Hazards.Mine>();
                if (m_FirstMine == null)
                    m_FirstMine = mine;
            }
            m_Debris = new GameObject("Debris");
            m_Debris.tag = Course.CourseNames.DebrisTag;
            m_Debris.transform.position = new Vector3(404f, 50f, 0f);
            Rigidbody2D loose = m_Debris.AddComponent<Rigidbody2D>();
            loose.isKinematic = true;
            loose.gravityScale = 0f;
            m_Debris.AddComponent<BoxCollider2D>();
        }

        void Log(string text)
        {
            Debug.Log("RunFlow " + text + " frame=" + Time.frameCount + " dt=" + Time.deltaTime.ToString("R") + " running=" + GameController.IsRunning +
                      " finished=" + GameController.IsFinished + " started=" + GameController.HasStarted + " alive=" +
                      GameController.IsAlive + " blocked=" + GameController.InputBlocked + " pitch=" +
                      SoundManager.GetMusicPitch().ToString("R"));
        }

        void Awake()
        {
            // The game's frame rate (the follow camera sets it in a level).
            Application.targetFrameRate = 60;
            foreach (FieldInfo field in typeof(HandlerNames).GetFields())
                Debug.Log("RunFlow handler " + field.GetValue(null) + " " +
                          (typeof(GameController).GetMethod((string)field.GetValue(null)) != null));
            GameObject recorder = new GameObject("Recorder");
            recorder.AddComponent<RunFlowRecorder>();
            GameController.RunRestart.AddListener(recorder, "OnRunRestart");
            GameController.PlayerDied.AddListener(recorder, "OnPlayerDied");
            GameController.RunReset.AddListener(recorder, "OnRunReset");
            GameController.RunResumed.AddListener(recorder, "OnRunResumed");
            GameController.FocusChanged.AddListener(recorder, "OnFocusChanged");
            GameController.PlayerAtRest.AddListener(recorder, "OnPlayerAtRest");
            GameController.RunStarted.AddListener(recorder, "OnRunStarted");
            GameController.RunFinished.AddListener(recorder, "OnRunFinished");

            LevelOrder.SetCurrent(21);
            GameObject rider = new GameObject("Rider");
            m_Body = rider.AddComponent<Rigidbody2D>();
            m_Body.gravityScale = 0f;
            // The rider only answers IsStopped here: its scripts stay disabled.
            BodyMotion motion = rider.AddComponent<BodyMotion>();
            motion.enabled = false;
            VornController player = rider.AddComponent<VornController>();
            player.motion = motion;
            player.enabled = false;
            GameObject level = new GameObject("Level");
            level.SetActive(false);
            level.AddComponent<Starter>().enabled = false;
            m_Controller = level.AddComponent<GameController>();
            m_Controller.defaultFocus = rider;
            m_Controller.player = player;
            level.SetActive(true);
            Log("awake");
        }

        void Update()
        {
            if (m_Wait > 0 && m_Wait-- > 0)
                return;
            switch (m_Step)
            {
                case 0:
                    if (RunFlowRecorder.LastHeard != "RunReset")
                        return;
                    CountdownSprite.frameReachedSignal.Send();
                    Log("countdown");
                    break;
                case 1:
                    FollowCamera.nearSignal.Send(true);
                    GameController.PlayerDied.Send(Death.Fallen);
                    Log("died-without-profile");
                    break;
                case 2:
                    PlayerPrefs.DeleteKey("77");
                    new StateModel(new PlayerObj(77, "Runner", "", 0, new List<VornSkinItem>(), new List<VornSkinItem>(),
                                                 Color.black, Color.black, Color.black, Color.black));
                    GameController.PlayerDied.Send(Death.Fallen);
                    GameController.PlayerDied.Send(Death.Fallen);
                    GameController.PlayerDied.Send(Death.Blown);
                    Log("died counters=" + StateModel.GetCounter(2) + "," + StateModel.GetCounter(1) + "," +
                        StateModel.GetCounter(0));
                    FollowCamera.nearSignal.Send(true);
                    Log("near-while-running");
                    break;
                case 3:
                    GameController.RunRestart.Send();
                    Log("stopped");
                    m_Wait = 5;
                    break;
                case 4:
                    FollowCamera.nearSignal.Send(false);
                    Log("near-false");
                    break;
                case 5:
                    FollowCamera.nearSignal.Send(true);
                    FollowCamera.nearSignal.Send(true);
                    Log("restart-requested");
                    break;
                case 6:
                    if (RunFlowRecorder.LastHeard != "RunResumed")
                        return;
                    Log("resumed");
                    FollowCamera.nearSignal.Send(true);
                    break;
                case 7:
                    m_Body.velocity = new Vector2(5f, 0f);
                    FinishLine.finishedSignal.Send();
                    Log("finished");
                    m_Wait = 3;
                    break;
                case 8:
                    m_Body.velocity = new Vector2(-1f, 0f);
                    Log("slowed");
                    m_Wait = 2;
                    break;
                case 9:
                    LevelBuilder.LevelBuilt.Send();
                    PauseButton.PauseChanged.Send(true);
                    Checkpoint.touchedSignal.Send(new Vector3(200f, 1.5f, 0f));
                    GhostService.UploadResult.Send(true);
                    Log("others checkpoint=" + GameController.CheckpointPosition.x.ToString("R") + "," +
                        GameController.CheckpointPosition.y.ToString("R"));
                    break;
                case 10:
                    LevelOrder.SetCurrent(GameController.TutorialMountain);
                    GameObject tutorial = new GameObject("Tutorial");
                    Starter starter = tutorial.AddComponent<Starter>();
                    starter.enabled = false;
                    tutorial.AddComponent<GameController>();
                    Log("tutorial starter=" + starter.enabled);
                    break;
                case 11:
                    Mines();
                    Log("mines-laid");
                    m_Wait = 3;
                    break;
                case 12:
                    // Boxed: a literal 0 would pick the overload that takes the options.
                    m_FirstMine.SendMessage("Detonate", (object)1);
                    Log("detonated debris-layer=" + LayerMask.LayerToName(m_Debris.layer) + " debris-kinematic=" +
                        m_Debris.GetComponent<Rigidbody2D>().isKinematic);
                    break;
                case 13:
                    Log("done");
                    break;
                default:
                    return;
            }
            m_Step++;
        }
    }
}
