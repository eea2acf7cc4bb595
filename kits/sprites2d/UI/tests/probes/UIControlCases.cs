using System.Collections;
using System.Reflection;
using VeltoEngine;

/// Direct cases of the layouts, the scrollbar, the scroll area and the text
/// input, printed as "uicase <name> ok" or "uicase <name> FAILED <detail>".
/// Swipes are driven by pressing the background item with made-up touches
/// and stepping the area's frame handler within one frame, so the
/// manager's own pass never steps it twice.
public static class UIControlCases
{
    // Off screen, yet near enough that screen points keep their precision.
    static readonly Vector3 Far = new Vector3(-40f, 30f, 0f);
    const BindingFlags Private = BindingFlags.NonPublic | BindingFlags.Instance;

    static void Report(string name, bool ok, string detail)
    {
        Debug.Log("uicase " + name + (ok ? " ok" : " FAILED " + detail));
    }

    static bool Near(float a, float b) { return Mathf.Abs(a - b) < 1e-4f; }

    static bool Near(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude < 1e-8f; }

    static void Call(object target, string method, params object[] arguments)
    {
        target.GetType().GetMethod(method, Private).Invoke(target, arguments);
    }

    static object Field(object target, string field)
    {
        return target.GetType().GetField(field, Private).GetValue(target);
    }

    /// Whether the manager's frame notification still calls the method of target.
    static bool Registered(object target, string method)
    {
        System.Delegate frame = typeof(Pix2dUIManager).GetField("FrameUpdate", Private).GetValue(Pix2dUIManager.Instance) as System.Delegate;
        if (frame == null)
            return false;
        foreach (System.Delegate d in frame.GetInvocationList())
            if (d.Target == target && d.Method.Name == method)
                return true;
        return false;
    }

    /// A touch at the screen point where the UI camera of the object shows w.
    static Pix2dUITouch TouchAt(GameObject owner, Vector3 w, TouchPhase phase)
    {
        Camera camera = Pix2dUIManager.Instance.GetUICameraForControl(owner);
        Vector3 screen = camera.WorldToScreenPoint(w);
        return new Pix2dUITouch(phase, 3, new Vector2(screen.x, screen.y), Vector2.zero, 0f);
    }

    public static IEnumerator Run()
    {
        LayoutCases();
        StackCases();
        ScrollbarCases();
        ScrollLengthCases();
        SwipeCases();
        TextInput input = new TextInput();
        input.Build();
        DropDown menu = new DropDown();
        yield return null;
        input.Cases();
        menu.Cases();
    }

    // ---- layouts ----

    static Pix2dUILayout MakeLayout(string name, Transform parent)
    {
        GameObject go = new GameObject(name);
        if (parent != null)
            go.transform.parent = parent;
        go.transform.localPosition = Vector3.zero;
        return go.AddComponent<Pix2dUILayout>();
    }

    static Pix2dUILayoutEntry Follower(Pix2dUILayout layout, string name, bool left, bool right)
    {
        GameObject go = new GameObject(name);
        go.transform.parent = layout.transform;
        go.transform.localPosition = new Vector3(0.5f, -0.5f, 0f);
        Pix2dUILayoutEntry entry = new Pix2dUILayoutEntry();
        entry.gameObj = go;
        entry.snapLeft = left;
        entry.snapRight = right;
        layout.entries.Add(entry);
        return entry;
    }

    static void LayoutCases()
    {
        GameObject root = new GameObject("LayoutRoot");
        root.transform.position = Far;
        Pix2dUILayout layout = MakeLayout("Layout", root.transform);
        Vector3 seenMin = Vector3.one, seenMax = Vector3.one;
        int reshapes = 0;
        layout.Reshaped += (a, b) => { seenMin = a; seenMax = b; ++reshapes; };
        Pix2dUILayoutEntry right = Follower(layout, "Right", false, true);
        Pix2dUILayoutEntry both = Follower(layout, "Both", true, true);
        Pix2dUILayoutEntry none = Follower(layout, "None", false, false);
        layout.Refresh();
        bool refresh = reshapes == 1 && seenMin == Vector3.zero && seenMax == Vector3.zero &&
                       Near(layout.transform.position, Far);
        Report("layout-refresh", refresh, reshapes + " " + seenMin + " " + seenMax);
        layout.Reshape(Vector3.zero, new Vector3(2f, 0f, 0f), true);
        Vector3 start = Far + new Vector3(0.5f, -0.5f, 0f);
        bool widen = Near(right.gameObj.transform.position, start + new Vector3(2f, 0f, 0f)) &&
                     Near(both.gameObj.transform.position, start + new Vector3(1f, 0f, 0f)) &&
                     Near(none.gameObj.transform.position, start) && Near(layout.boundsMax, new Vector3(3f, 0f, 0f));
        Report("layout-widen", widen, right.gameObj.transform.position + " " + both.gameObj.transform.position);

        // Under a parent at scale 2 the layout's units are two world units:
        // the snapped object and the world corners move by twice the change.
        root.transform.localScale = new Vector3(2f, 2f, 1f);
        Vector3 rightBefore = right.gameObj.transform.position;
        Vector3 maxBefore = layout.GetMaxBounds();
        layout.Reshape(Vector3.zero, new Vector3(1f, 0f, 0f), true);
        bool scaled = Near(right.gameObj.transform.position, rightBefore + new Vector3(2f, 0f, 0f)) &&
                      Near(layout.GetMaxBounds(), maxBefore + new Vector3(2f, 0f, 0f));
        Report("layout-scaled-parent", scaled, (right.gameObj.transform.position - rightBefore) + " " +
               (layout.GetMaxBounds() - maxBefore));
        // A left edge moved right under scale 2 moves the origin by 2 world units.
        Vector3 origin = layout.transform.position;
        layout.Reshape(new Vector3(0.5f, 0f, 0f), Vector3.zero, true);
        Report("layout-scaled-origin", Near(layout.transform.position, origin + new Vector3(1f, 0f, 0f)) &&
               layout.boundsMin.x == 0f, (layout.transform.position - origin) + " " + layout.boundsMin);
        Object.Destroy(root);
    }

    static Pix2dUILayoutStack MakeStack(float height, Transform parent)
    {
        GameObject go = new GameObject("Stack");
        if (parent != null)
            go.transform.parent = parent;
        go.transform.localPosition = Vector3.zero;
        Pix2dUILayoutStack stack = go.AddComponent<Pix2dUILayoutStack>();
        stack.boundsMin = new Vector3(0f, -height, 0f);
        stack.boundsMax = new Vector3(2f, 0f, 0f);
        return stack;
    }

    static float Height(Pix2dUILayout layout) { return layout.boundsMax.y - layout.boundsMin.y; }

    static void StackCases()
    {
        GameObject root = new GameObject("StackRoot");
        root.transform.position = Far;
        Pix2dUILayoutStack stack = MakeStack(10f, root.transform);
        stack.margin = new Vector2(0f, 1f);
        stack.spacing = 0.5f;
        int changes = 0;
        stack.ContentChanged += () => ++changes;
        Pix2dUILayout fixedOne = MakeLayout("Fixed", null);
        Pix2dUILayout light = MakeLayout("Light", null);
        Pix2dUILayout heavy = MakeLayout("Heavy", null);
        stack.AddLayout(fixedOne, Pix2dUILayoutEntry.CreateFixedSize());
        stack.AddLayout(heavy, new Pix2dUILayoutEntry { sizeWeight = 3f });
        stack.InsertLayout(light, new Pix2dUILayoutEntry(), 1);
        bool column = Near(Height(fixedOne), 1f) && Near(Height(light), 1.5f) && Near(Height(heavy), 4.5f) &&
                      Near(stack.InnerSize.y, 10f) && Near(fixedOne.GetMaxBounds().y, Far.y - 1f) &&
                      Near(light.GetMaxBounds().y, Far.y - 2.5f) && Near(heavy.GetMinBounds().y, Far.y - 9f) &&
                      Near(heavy.GetMaxBounds().x - heavy.GetMinBounds().x, 2f) && changes == 3 &&
                      light.transform.parent == stack.transform;
        Report("stack-column", column, Height(fixedOne) + " " + Height(light) + " " + Height(heavy) + " " + stack.InnerSize);

        // Percentages are taken of what earlier percentages left; weights
        // of 0 share what remains equally.
        Pix2dUILayoutStack parts = MakeStack(8f, root.transform);
        Pix2dUILayout half = MakeLayout("Half", null), quarter = MakeLayout("Quarter", null);
        Pix2dUILayout zeroA = MakeLayout("ZeroA", null), zeroB = MakeLayout("ZeroB", null);
        parts.AddLayout(half, new Pix2dUILayoutEntry { fillPercentage = 50f });
        parts.AddLayout(quarter, new Pix2dUILayoutEntry { fillPercentage = 50f });
        parts.AddLayout(zeroA, new Pix2dUILayoutEntry { sizeWeight = 0f });
        parts.AddLayout(zeroB, new Pix2dUILayoutEntry { sizeWeight = 0f });
        bool shares = Near(Height(half), 4f) && Near(Height(quarter), 2f) && Near(Height(zeroA), 1f) &&
                      Near(Height(zeroB), 1f);
        Report("stack-percent-zero-weights", shares, Height(half) + " " + Height(quarter) + " " + Height(zeroA));
        parts.RemoveLayout(zeroB);
        Report("stack-remove", parts.EntryCount == 3 && Near(Height(zeroA), 2f) && zeroB.transform.parent == null,
               parts.EntryCount + " " + Height(zeroA));

        // An empty stack keeps its inner size and still reports a change.
        Pix2dUILayoutStack empty = MakeStack(3f, root.transform);
        empty.innerSize = new Vector2(7f, 7f);
        int emptyChanges = 0;
        empty.ContentChanged += () => ++emptyChanges;
        empty.Refresh();
        Report("stack-empty", emptyChanges == 1 && empty.InnerSize == new Vector2(7f, 7f), emptyChanges.ToString());

        // A group under a parent at scale 2 moves its origin in world units.
        root.transform.localScale = new Vector3(2f, 2f, 1f);
        Vector3 before = empty.transform.position;
        empty.Reshape(new Vector3(0.5f, 0f, 0f), Vector3.zero, true);
        Report("stack-scaled-origin", Near(empty.transform.position, before + new Vector3(1f, 0f, 0f)),
               (empty.transform.position - before).ToString());
        Object.Destroy(root);
        Object.Destroy(zeroB.gameObject);
    }

    // ---- scrollbar ----

    static Pix2dUIScrollbar MakeScrollbar(Vector3 at, out Pix2dUIItem track, out Transform thumb)
    {
        GameObject go = new GameObject("Scrollbar");
        go.transform.position = at;
        Pix2dUIScrollbar bar = go.AddComponent<Pix2dUIScrollbar>();
        bar.enabled = false;
        track = new GameObject("Track").AddComponent<Pix2dUIItem>();
        track.transform.parent = go.transform;
        track.transform.localPosition = Vector3.zero;
        thumb = new GameObject("Thumb").transform;
        thumb.parent = go.transform;
        thumb.localPosition = Vector3.zero;
        bar.trackItem = track;
        bar.thumbTransform = thumb;
        bar.trackLength = 5f;
        bar.thumbLength = 1f;
        bar.enabled = true;
        return bar;
    }

    static void ScrollbarCases()
    {
        Pix2dUIItem track;
        Transform thumb;
        Pix2dUIScrollbar bar = MakeScrollbar(Far, out track, out thumb);
        int scrolled = 0;
        bar.Scrolled += b => ++scrolled;
        bar.Value = 1.7f;
        bool end = bar.Value == 1f && scrolled == 1 && Near(thumb.localPosition.y, -4f);
        bar.Value = 1f;
        Report("scrollbar-clamp-and-repeat", end && scrolled == 2, bar.Value + " " + scrolled + " " + thumb.localPosition);

        // A press 30 % along the room the thumb has jumps the value there.
        track.Press(TouchAt(bar.gameObject, Far + new Vector3(0f, -1.2f, 0f), TouchPhase.Began));
        Report("scrollbar-track-press", Near(bar.Value, 0.3f) && Near(thumb.localPosition.y, -1.2f), bar.Value.ToString());
        track.Release();

        bar.scrollAxis = Pix2dUIScrollbar.Axis.Horizontal;
        bar.stepScale = 2f;
        bar.Value = 0.5f;
        bar.StepUp();
        float up = bar.Value;
        bar.StepDown();
        Report("scrollbar-horizontal-steps", Near(up, 0.7f) && Near(bar.Value, 0.5f) && Near(thumb.localPosition.x, 2f),
               up + " " + bar.Value);

        // No room for the thumb: track presses change nothing.
        bar.thumbLength = 5f;
        int before = scrolled;
        track.Press(TouchAt(bar.gameObject, Far + new Vector3(2f, 0f, 0f), TouchPhase.Began));
        track.Release();
        Report("scrollbar-no-room", scrolled == before && bar.Value == 0.5f, bar.Value + " " + (scrolled - before));
        Object.Destroy(bar.gameObject);
    }

    // ---- scroll area ----

    sealed class Area
    {
        public Pix2dUIScrollableArea area;
        public Pix2dUIItem background;
        public Transform content;
        public int scrolled;

        public Area(float contentLength, float visibleLength, bool withScrollbar)
        {
            GameObject go = new GameObject("ScrollArea");
            go.transform.position = Far;
            area = go.AddComponent<Pix2dUIScrollableArea>();
            area.enabled = false;
            background = go.AddComponent<Pix2dUIItem>();
            content = new GameObject("Content").transform;
            content.parent = go.transform;
            content.localPosition = Vector3.zero;
            area.contentRoot = content.gameObject;
            area.backgroundItem = background;
            area.contentLength = contentLength;
            area.visibleLength = visibleLength;
            if (withScrollbar)
            {
                Pix2dUIItem track;
                Transform thumb;
                area.scrollbar = MakeScrollbar(Far + new Vector3(5f, 0f, 0f), out track, out thumb);
            }
            area.enabled = true;
            area.Scrolled += a => ++scrolled;
        }

        public Vector3 World(float y) { return area.transform.position + new Vector3(0f, y, 0f); }

        public void Press(float y) { background.Press(TouchAt(area.gameObject, World(y), TouchPhase.Began)); }

        public void Move(float y)
        {
            background.UpdateTouch(TouchAt(area.gameObject, World(y), TouchPhase.Moved));
            Call(area, "UpdateScrolling");
        }

        /// Steps the area until it rests; returns the frames taken, or -1.
        public int Settle()
        {
            for (int frame = 1; frame <= 2000; ++frame)
            {
                Call(area, "UpdateScrolling");
                if (!Registered(area, "UpdateScrolling"))
                    return frame;
            }
            return -1;
        }

        public void Destroy()
        {
            if (area.scrollbar != null)
                Object.Destroy(area.scrollbar.gameObject);
            Object.Destroy(area.gameObject);
        }
    }

    static void ScrollLengthCases()
    {
        Area fits = new Area(1f, 1f, true);
        fits.area.ContentLength = 1f;
        fits.Press(0f);
        Report("scroll-fits", fits.area.Value == 0f && !fits.area.scrollbar.gameObject.activeSelf &&
               !Registered(fits.area, "UpdateScrolling"), fits.area.Value.ToString());
        fits.background.Release();
        fits.Destroy();

        Area keep = new Area(10f, 5f, true);
        keep.area.Value = 1f;
        keep.area.ContentLength = 20f;
        bool kept = Near(keep.area.Value, 1f / 3f) && Near(keep.content.localPosition.y, 5f) &&
                    keep.area.scrollbar.gameObject.activeSelf && Near(keep.area.scrollbar.Value, 1f / 3f);
        // Content no longer than the window: value 0, nothing divided by zero.
        keep.area.VisibleLength = 20f;
        bool zero = keep.area.Value == 0f && keep.content.localPosition.y == 0f && !keep.area.scrollbar.gameObject.activeSelf;
        Report("scroll-change-lengths", kept && zero, keep.area.Value + " " + keep.content.localPosition);

        // The wheel: with a scrollbar the bar steps, without one 0.1 at a time.
        keep.area.ContentLength = 30f;
        keep.area.Value = 0.5f;
        Call(keep.area, "OnWheel", 1f);
        float barStep = keep.area.Value;
        keep.Destroy();
        Area plain = new Area(10f, 1f, false);
        plain.area.Value = 0.05f;
        Call(plain.area, "OnWheel", 1f);
        float up = plain.area.Value;
        Call(plain.area, "OnWheel", -1f);
        Report("scroll-wheel", Near(barStep, 0.4f) && up == 0f && Near(plain.area.Value, 0.1f),
               barStep + " " + up + " " + plain.area.Value);
        plain.Destroy();

        Area measured = new Area(1f, 2f, false);
        GameObject mesh = GameObject.CreatePrimitive(PrimitiveType.Cube);
        mesh.transform.parent = measured.content;
        mesh.transform.localPosition = new Vector3(0f, -3f, 0f);
        mesh.transform.localScale = new Vector3(1f, 2f, 1f);
        float length = measured.area.MeasureContentLength();
        Report("scroll-measure", Near(length, 4f), length.ToString());
        measured.Destroy();
    }

    static void SwipeCases()
    {
        // Small moves never start a swipe; 4 units past the start show 2.
        Area pull = new Area(10f, 1f, false);
        pull.Press(0f);
        bool registered = Registered(pull.area, "UpdateScrolling");
        pull.Move(-0.015f);
        bool still = pull.content.localPosition.y == 0f && pull.scrolled == 0;
        pull.Move(-4f);
        bool band = Near(pull.content.localPosition.y, -2f) && Near(pull.area.value, -2f / 9f) && pull.area.Value == 0f;
        pull.background.Release();
        int frames = pull.Settle();
        bool back = pull.content.localPosition.y == 0f && pull.area.value == 0f && frames > 2;
        Report("swipe-rubber-band-bounce", registered && still && band && back,
               registered + " " + still + " " + band + " " + frames + " " + pull.content.localPosition.y);
        pull.Destroy();

        // A fling keeps moving after release and slows to rest.
        Area fling = new Area(100f, 1f, true);
        fling.Press(0f);
        fling.Move(0.5f);
        fling.Move(0.6f);
        float released = fling.content.localPosition.y;
        float speed = fling.area.SwipeVelocity;
        fling.background.Release();
        int flingFrames = fling.Settle();
        float rest = fling.content.localPosition.y;
        bool inertia = Near(speed, 0.1f) && rest > released + 0.1f && flingFrames > 2 && fling.area.SwipeVelocity == 0f &&
                       Near(fling.area.scrollbar.Value, rest / 99f);
        Report("swipe-inertia", inertia, speed + " " + released + " " + rest + " " + flingFrames);

        // Writing the value mid-swipe stops the swipe at once.
        fling.Press(0f);
        fling.Move(0.5f);
        fling.area.Value = 0.25f;
        Report("swipe-value-write-stops", !Registered(fling.area, "UpdateScrolling") &&
               Near(fling.content.localPosition.y, 24.75f), fling.content.localPosition.ToString());
        fling.background.Release();
        fling.Destroy();
    }

    // ---- text input ----

    sealed class TextInput
    {
        Pix2dUITextInput input, password, empty;
        Pix2dFontData font;

        Pix2dTextMesh Label(string name, Transform parent)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = parent;
            go.transform.localPosition = Vector3.zero;
            go.AddComponent<MeshFilter>();
            go.AddComponent<MeshRenderer>();
            Pix2dTextMesh label = go.AddComponent<Pix2dTextMesh>();
            label.Font = font;
            return label;
        }

        Pix2dUITextInput Make(string name, float x)
        {
            GameObject go = new GameObject(name);
            go.transform.position = Far + new Vector3(x, -20f, 0f);
            Pix2dUITextInput made = go.AddComponent<Pix2dUITextInput>();
            made.enabled = false;
            made.selectionItem = go.AddComponent<Pix2dUIItem>();
            made.inputLabel = Label("Label", go.transform);
            made.placeholderLabel = Label("Placeholder", go.transform);
            made.placeholderText = "name";
            made.cursorObject = new GameObject("Caret");
            made.cursorObject.transform.parent = go.transform;
            made.enabled = true;
            return made;
        }

        /// A font of 0.1 by 0.1 glyphs, each advancing 0.1.
        public void Build()
        {
            GameObject holder = new GameObject("CaseFont");
            font = holder.AddComponent<Pix2dFontData>();
            font.characters = new Pix2dFontChar[128];
            for (int i = 0; i < font.characters.Length; ++i)
            {
                Pix2dFontChar c = new Pix2dFontChar();
                c.cornerA = new Vector3(0f, 0f, 0f);
                c.cornerB = new Vector3(0.1f, 0.1f, 0f);
                c.advance = 0.1f;
                font.characters[i] = c;
            }
            font.lineHeight = 0.1f;
            input = Make("Input", 0f);
            input.fieldLength = 0.45f;
            password = Make("Password", 10f);
            password.isPassword = true;
            password.maskCharacter = "";
            empty = Make("NoRoom", 20f);
            empty.fieldLength = -1f;
        }

        public void Cases()
        {
            bool placeholder = input.placeholderLabel.gameObject.activeSelf && !input.inputLabel.gameObject.activeSelf &&
                               input.placeholderLabel.text == "name" && input.inputLabel.MaxCharacters == 30;
            input.SetFocus(true);
            bool focused = input.IsFocused && !input.placeholderLabel.gameObject.activeSelf &&
                           input.inputLabel.gameObject.activeSelf && input.cursorObject.activeSelf;
            Report("text-placeholder-and-focus", placeholder && focused, placeholder + " " + focused);

            input.Text = "abcdefghij";
            Report("text-keeps-the-end", input.inputLabel.text == "ghij" && input.Text == "abcdefghij",
                   input.inputLabel.text);
            // Left-anchored label: the caret sits 2 x 0.002 right of the text.
            float caret = input.cursorObject.transform.localPosition.x;
            input.Text = "abc ";
            float spaced = input.cursorObject.transform.localPosition.x;
            Report("text-caret", Near(caret, (0.2f + 0.002f) * 2f) && Near(spaced, (0.2f + 0.002f + 0.05f) * 2f),
                   caret + " " + spaced);
            input.Text = new string('x', 31);
            Report("text-max-characters", input.Text.Length == 30, input.Text.Length.ToString());

            password.Text = "ab";
            Report("text-password-mask", password.inputLabel.text == "**" && password.Text == "ab", password.inputLabel.text);
            password.SetFocus(true);
            TouchScreenKeyboard keyboard = password.Keyboard;
            Report("text-keyboard-opened", keyboard != null, "no keyboard");

            empty.Text = "abc";
            Report("text-no-field-length", empty.inputLabel.text == "" && empty.Text == "abc", empty.inputLabel.text);

            input.SetFocus(false);
            input.Text = "";
            Report("text-unfocus", !input.IsFocused && !input.cursorObject.activeSelf &&
                   input.placeholderLabel.gameObject.activeSelf, input.IsFocused.ToString());
            password.SetFocus(false);
            // Close the keyboards the cases opened, as a screen leaving its field does.
            foreach (TouchScreenKeyboard opened in new[] { input.Keyboard, password.Keyboard })
                if (opened != null)
                    opened.active = false;
            input.Keyboard = null;
            password.Keyboard = null;
            Object.Destroy(input.gameObject);
            Object.Destroy(password.gameObject);
            Object.Destroy(empty.gameObject);
            Object.Destroy(font.gameObject);
        }
    }

    // ---- drop-down ----

    sealed class DropDown
    {
        Pix2dUIDropDownMenu menu;
        int changes;

        public DropDown()
        {
            GameObject go = new GameObject("Menu");
            go.transform.position = Far + new Vector3(0f, -30f, 0f);
            menu = go.AddComponent<Pix2dUIDropDownMenu>();
            menu.enabled = false;
            menu.dropDownButton = go.AddComponent<Pix2dUIItem>();
            GameObject label = new GameObject("Selected");
            label.transform.parent = go.transform;
            menu.selectedLabel = label.AddComponent<Pix2dTextMesh>();
            GameObject template = new GameObject("Template");
            template.transform.parent = go.transform;
            template.transform.localPosition = new Vector3(0.25f, 0f, -0.5f);
            Pix2dUIItem entryItem = template.AddComponent<Pix2dUIItem>();
            Pix2dUIDropDownItem entry = template.AddComponent<Pix2dUIDropDownItem>();
            entry.uiItem = entryItem;
            entry.height = 0.5f;
            GameObject entryLabel = new GameObject("EntryLabel");
            entryLabel.transform.parent = template.transform;
            entry.label = entryLabel.AddComponent<Pix2dTextMesh>();
            template.AddComponent<Pix2dUIUpDownHoverButton>().uiItem = entryItem;
            menu.itemTemplate = entry;
            menu.startingItems = new[] { "zero", "one", "two", "three", "four" };
            menu.startIndex = 7;
            menu.headerHeight = 1f;
            menu.SelectedItemChanged += () => ++changes;
            menu.enabled = true;
        }

        bool ActiveCount(int expected)
        {
            int active = 0;
            foreach (Pix2dUIDropDownItem entry in menu.itemControls)
                if (entry.gameObject.activeSelf)
                    ++active;
            return active == expected;
        }

        public void Cases()
        {
            Pix2dUIDropDownItem second = menu.itemControls.Count > 2 ? menu.itemControls[2] : null;
            bool started = menu.Index == 0 && menu.selectedLabel.text == "zero" && changes == 1 &&
                           menu.itemControls.Count == 5 && ActiveCount(0) && second != null &&
                           second.name == Pix2dUIDropDownMenu.EntryName && second.LabelText == "two" &&
                           Near(second.transform.localPosition, new Vector3(0.25f, -2f, -0.5f));
            Report("dropdown-start", started, menu.Index + " " + changes + " " + menu.itemControls.Count +
                   (second != null ? " " + second.transform.localPosition : ""));

            menu.dropDownButton.SimulateClick();
            bool open = menu.IsExpanded && ActiveCount(5) && menu.itemControls[0].hoverButton.IsOver;
            menu.itemControls[3].hoverButton.IsOver = true;
            bool exclusive = !menu.itemControls[0].hoverButton.IsOver && menu.itemControls[3].hoverButton.IsOver;
            menu.itemControls[2].uiItem.SimulateClick();
            bool picked = !menu.IsExpanded && ActiveCount(0) && menu.Index == 2 && menu.SelectedItem == "two" &&
                          menu.selectedLabel.text == "two" && changes == 2;
            menu.dropDownButton.SimulateClick();
            menu.itemControls[2].uiItem.SimulateClick();
            bool again = !menu.IsExpanded && menu.Index == 2 && changes == 3;
            Report("dropdown-open-pick", open && exclusive && picked && again, open + " " + exclusive + " " + picked + " " + again);

            menu.ItemList = new System.Collections.Generic.List<string> { "a", "b" };
            bool untouched = menu.selectedLabel.text == "two" && menu.itemControls[2].LabelText == "two";
            menu.RefreshList();
            bool shrunk = menu.itemControls.Count == 5 && menu.Index == 0 && menu.selectedLabel.text == "a";
            menu.dropDownButton.SimulateClick();
            bool two = ActiveCount(2);
            menu.dropDownButton.SimulateClick();
            menu.ItemList.AddRange(new[] { "c", "d" });
            menu.RefreshList();
            Report("dropdown-shrink-grow", untouched && shrunk && two && menu.itemControls.Count == 5 &&
                   menu.itemControls[3].LabelText == "d", untouched + " " + shrunk + " " + two);

            // Layouts set: rows step by the template layout's height below the menu's bottom.
            menu.menuLayout = menu.gameObject.AddComponent<Pix2dUILayout>();
            menu.templateLayout = menu.itemTemplate.gameObject.AddComponent<Pix2dUILayout>();
            menu.templateLayout.boundsMin = new Vector3(0f, -0.5f, 0f);
            menu.RefreshList();
            Report("dropdown-layout-rows", Near(menu.itemControls[2].transform.localPosition.y, -2f),
                   menu.itemControls[2].transform.localPosition.ToString());
            Object.Destroy(menu.gameObject);
        }
    }
}
