// The window's focus, close requests, the pointer entering and leaving, the
// horizontal wheel, the side buttons, key repeats, key positions on the
// keyboard and the content scale, from window messages as Wine delivers them
// (tools/event-printer/FINDINGS.md sections j, o and q) to callbacks; and
// the loop at rest with the window hidden or gone.
#include <algorithm>
#include <functional>

#include "fixture.h"

namespace {

std::vector<std::string> events;

void note(const std::string &line) { events.push_back(line); }
std::string xy(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
void on_key(int k, int x, int y) {
    note("key " + std::to_string(k) + " " + xy(x, y) + " repeat " + std::to_string(twKeyRepeat()) + " at 0x" +
         [] {
             char buf[8];
             snprintf(buf, sizeof buf, "%02X", twPhysicalKey());
             return std::string(buf);
         }());
}
void on_key_up(int k, int, int) { note("key up " + std::to_string(k) + " mods " + std::to_string(twModifiers())); }
void on_special(int k, int, int) { note("special " + std::to_string(k)); }
void on_focus(int f) { note("focus " + std::to_string(f) + " alive " + std::to_string(sim::current_context() != nullptr)); }
void on_enter(int e) { note("enter " + std::to_string(e)); }
void on_close() { note("close"); }
void on_hwheel(int d, int x, int y) { note("hwheel " + std::to_string(d) + " " + xy(x, y)); }
void on_side(int b, int s, int x, int y) {
    note("side " + std::to_string(b) + " " + std::to_string(s) + " " + xy(x, y) + " mods " +
         std::to_string(twModifiers()));
}
void on_button(int b, int s, int, int) { note("button " + std::to_string(b) + " " + std::to_string(s)); }
void on_hover(int x, int y) { note("hover " + xy(x, y)); }
void draw() { note("draw"); }

const LPARAM kShiftDown = 0x002A0001, kShiftUp = static_cast<LPARAM>(0xC02A0001u);
const LPARAM kADown = 0x001E0001, kARepeat = 0x401E0001, kAUp = static_cast<LPARAM>(0xC01E0001u);

class WindowInput : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        events.clear();
    }
    void open_window() {
        open();
        hwnd = tw.win32.hwnd;
        twOnDraw(draw);
        twPollEvents();  // the first frame, so that later passes only take input
        POINT o = {0, 0};
        ScreenToClient(hwnd, &o);
        ox = -o.x;
        oy = -o.y;
        sim::set_pointer(ox + 3, oy + 4);
        events.clear();
    }
    void pump() { twPollEvents(); }
    // A pass that does not wait: what is sent from outside is handled inside
    // the retrieval, and a wait would go on for a posted message.
    void drain() {
        twOnIdle([] {});
        twPollEvents();
        twOnIdle(nullptr);
    }
    size_t mark() const { return sim::api_log.size(); }
    int calls(const std::string &name, size_t from) const {
        int n = 0;
        for (size_t i = from; i < sim::api_log.size(); ++i) n += sim::api_log[i].name == name;
        return n;
    }
    int defaulted(UINT message, size_t from) const {
        int n = 0;
        for (size_t i = from; i < sim::api_log.size(); ++i)
            n += sim::api_log[i].name == "DefWindowProcA" && sim::api_log[i].args[1] == message;
        return n;
    }
    int delivered(UINT message, size_t from_delivery) const {
        int n = 0;
        for (size_t i = from_delivery; i < sim::msg_log.size(); ++i) n += sim::msg_log[i].message == message;
        return n;
    }
    HWND hwnd = nullptr;
    int ox = 0, oy = 0;  // the client area's corner on the screen
};

// --- Focus -----------------------------------------------------------------

TEST_F(WindowInput, FocusArrivesWithTheFirstShowingAndGoesAndComesWithClicksElsewhere) {
    twOnFocus(on_focus);
    open_window();
    EXPECT_EQ(tw.focused, 1);  // WM_SETFOCUS inside ShowWindow (FINDINGS.md c)
    size_t from = mark();
    sim::focus_elsewhere(hwnd);
    drain();
    sim::focus_back(hwnd);
    drain();
    EXPECT_EQ(events, (std::vector<std::string>{"focus 0 alive 1", "focus 1 alive 1"}));
    // The platform's own handling of both goes on as before.
    EXPECT_EQ(defaulted(WM_KILLFOCUS, from), 1);
    EXPECT_EQ(defaulted(WM_SETFOCUS, from), 1);
}

TEST_F(WindowInput, KeysHeldWhenTheFocusGoesAreReleasedThenAndTheirLateReleasesReachNothing) {
    open_window();
    twOnKey(on_key);
    twOnKeyUp(on_key_up);
    twOnFocus(on_focus);
    sim::set_key(VK_SHIFT, true);
    sim::post(hwnd, WM_KEYDOWN, VK_SHIFT, kShiftDown);
    sim::post(hwnd, WM_KEYDOWN, 'A', kADown);
    pump();
    EXPECT_EQ(twModifiers(), TW_MOD_SHIFT);
    events.clear();
    // Shift down, another window clicked, Shift up there, this one clicked
    // again (the openbox case): this window never hears the releases.
    sim::focus_elsewhere(hwnd);
    drain();
    EXPECT_EQ(events, (std::vector<std::string>{"key up 97 mods 1", "key up 16 mods 0", "focus 0 alive 1"}));
    EXPECT_EQ(twModifiers(), 0);
    events.clear();
    sim::set_key(VK_SHIFT, false);
    sim::focus_back(hwnd);
    sim::post(hwnd, WM_KEYUP, VK_SHIFT, kShiftUp);  // had it come after all: no second release
    pump();
    EXPECT_EQ(events, (std::vector<std::string>{"focus 1 alive 1"}));
}

TEST_F(WindowInput, MinimisingAndClosingTakeTheFocusWithTheKeysWhileTheContextLives) {
    open_window();
    twOnKeyUp(on_key_up);
    twOnFocus(on_focus);
    sim::post(hwnd, WM_KEYDOWN, 'A', kADown);
    pump();
    sim::user_minimise(hwnd);  // WM_KILLFOCUS inside SC_MINIMIZE (FINDINGS.md o)
    EXPECT_EQ(events, (std::vector<std::string>{"key up 97 mods 0", "focus 0 alive 1"}));
    events.clear();
    sim::user_restore(hwnd);  // WM_SETFOCUS inside SC_RESTORE
    EXPECT_EQ(events, (std::vector<std::string>{"focus 1 alive 1"}));
    events.clear();
    sim::post(hwnd, WM_KEYDOWN, 'A', kADown);
    sim::post(hwnd, WM_CLOSE);
    pump();
    // Inside DestroyWindow, before WM_DESTROY releases the context (FINDINGS.md h).
    EXPECT_EQ(events, (std::vector<std::string>{"key up 97 mods 0", "focus 0 alive 1"}));
    EXPECT_EQ(tw.window_open, 0);
}

// --- Close requests ----------------------------------------------------------

TEST_F(WindowInput, ACloseCallbackKeepsTheWindowAndTheLoopGoesOn) {
    open_window();
    twOnClose(on_close);
    size_t from = mark();
    sim::post(hwnd, WM_CLOSE);                           // another process (post_close)
    sim::post(hwnd, WM_SYSCOMMAND, SC_CLOSE);            // the close box or Alt+F4 under a manager
    pump();
    EXPECT_EQ(events, (std::vector<std::string>{"close", "close"}));
    EXPECT_EQ(calls("DestroyWindow", from), 0);
    EXPECT_FALSE(sim::info(hwnd)->destroyed);
    EXPECT_EQ(tw.quit, 0);
    EXPECT_EQ(twQuery(TWQ_WINDOW_OPEN), 1);
    // The callback decides: quitting ends twRun with the window still there.
    twOnClose([] { twQuit(); });
    sim::post(hwnd, WM_CLOSE);
    twRun();
    EXPECT_FALSE(sim::info(hwnd)->destroyed);
    // Without one the window goes, as it always did.
    twOnClose(nullptr);
    sim::post(hwnd, WM_CLOSE);
    pump();
    EXPECT_TRUE(sim::info(hwnd)->destroyed);
    EXPECT_EQ(twQuery(TWQ_WINDOW_OPEN), 0);
}

// --- Entering and leaving ----------------------------------------------------

TEST_F(WindowInput, WithoutAnEnterCallbackMotionAsksForNoTracking) {
    open_window();
    twOnHover(on_hover);
    size_t from = mark();
    sim::post(hwnd, WM_MOUSEMOVE, 0, sim::pack(5, 6));
    pump();
    EXPECT_EQ(calls("TrackMouseEvent", from), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"hover 5,6"}));
}

TEST_F(WindowInput, TheFirstMotionEntersAndAsksForTheLeavingWhichTheTimerFinds) {
    open_window();
    twOnEnter(on_enter);
    twOnHover(on_hover);
    size_t from = mark();
    sim::set_pointer(ox + 5, oy + 6);
    sim::post(hwnd, WM_MOUSEMOVE, 0, sim::pack(5, 6));
    sim::post(hwnd, WM_MOUSEMOVE, 0, sim::pack(7, 8));
    pump();
    EXPECT_EQ(events, (std::vector<std::string>{"enter 1", "hover 5,6", "hover 7,8"}));
    ASSERT_EQ(calls("TrackMouseEvent", from), 1);
    const std::vector<intptr_t> asked = {static_cast<intptr_t>(sizeof(TRACKMOUSEEVENT)), TME_LEAVE,
                                         reinterpret_cast<intptr_t>(hwnd)};
    for (auto &c : sim::api_log) {
        if (c.name != "TrackMouseEvent") continue;
        EXPECT_EQ(c.args, asked);
    }
    // At rest inside, each wait is woken by the tracking timer, once.
    events.clear();
    int ticks = sim::tracking_ticks();
    pump();
    EXPECT_EQ(sim::tracking_ticks(), ticks + 1);
    EXPECT_TRUE(events.empty());
    // The pointer leaves: the next tick posts WM_MOUSELEAVE, which the same
    // pass takes.
    sim::set_pointer(ox - 50, oy + 6);
    pump();
    EXPECT_EQ(events, (std::vector<std::string>{"enter 0"}));
    EXPECT_EQ(sim::tracking_ticks(), ticks + 2);
    // Tracking is over: a wait is no longer woken, and coming back asks again.
    events.clear();
    sim::set_pointer(ox + 9, oy + 9);
    sim::post(hwnd, WM_MOUSEMOVE, 0, sim::pack(9, 9));
    pump();
    EXPECT_EQ(events, (std::vector<std::string>{"enter 1", "hover 9,9"}));
    EXPECT_EQ(calls("TrackMouseEvent", from), 2);
}

// --- Horizontal wheel ------------------------------------------------------------

TEST_F(WindowInput, TheHorizontalWheelIsPositiveToTheRightAtTheMessagesPoint) {
    open_window();
    twOnHWheel(on_hwheel);
    // Wine's lParam holds client coordinates (X buttons 6 and 7 at client
    // (100,50): FINDINGS.md u), the platform's documentation says screen ones:
    // the point is taken from the message itself, here (30,40) on the client.
    sim::set_pointer(ox + 30, oy + 40);
    size_t from = mark();
    sim::post(hwnd, WM_MOUSEHWHEEL, 0x00780000, sim::pack(100, 50));  // button 7: right
    sim::post(hwnd, WM_MOUSEHWHEEL, 0xFF880000, sim::pack(100, 50));  // button 6: left
    sim::post(hwnd, WM_MOUSEHWHEEL, 0x00F00000 | MK_SHIFT, sim::pack(100, 50));
    pump();
    EXPECT_EQ(events, (std::vector<std::string>{"hwheel 120 30,40", "hwheel -120 30,40", "hwheel 240 30,40"}));
    EXPECT_EQ(defaulted(WM_MOUSEHWHEEL, from), 0);
    // With no callback the default procedure has it, as before.
    twOnHWheel(nullptr);
    size_t again = mark();
    sim::post(hwnd, WM_MOUSEHWHEEL, 0x00780000, sim::pack(100, 50));
    pump();
    EXPECT_EQ(defaulted(WM_MOUSEHWHEEL, again), 1);
    EXPECT_EQ(calls("GetMessagePos", again), 0);
}

// --- Side buttons ------------------------------------------------------------------

TEST_F(WindowInput, SideButtonsAreBackAndForwardAnsweredTrueAndMakeNoAppCommand) {
    open_window();
    twOnSideButton(on_side);
    twOnButton(on_button);
    sim::set_key(VK_SHIFT, true);
    size_t from = mark(), from_delivery = sim::msg_log.size();
    struct {
        UINT message;
        WPARAM wparam;
        LPARAM lparam;
    } messages[] = {
        {WM_XBUTTONDOWN, 0x00010020 | MK_SHIFT, sim::pack(100, 50)},  // X button 8
        {WM_XBUTTONUP, 0x00010000 | MK_SHIFT, sim::pack(100, 50)},
        {WM_XBUTTONDOWN, 0x00020040, sim::pack(0xFFFB, 7)},  // X button 9, left of the client area
        {WM_XBUTTONUP, 0x00020000, sim::pack(0xFFFB, 7)},
    };
    for (auto &m : messages) {
        sim::post(hwnd, m.message, m.wparam, m.lparam);
        MSG msg;
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(DispatchMessageA(&msg), TRUE);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"side 3 1 100,50 mods 1", "side 3 0 100,50 mods 1",
                                                "side 4 1 -5,7 mods 1", "side 4 0 -5,7 mods 1"}));
    EXPECT_EQ(defaulted(WM_XBUTTONUP, from), 0);
    EXPECT_EQ(delivered(WM_APPCOMMAND, from_delivery), 0);
    // With no callback: the default procedure, which makes WM_APPCOMMAND of
    // the release, as before; the ordinary button callback never hears them.
    twOnSideButton(nullptr);
    events.clear();
    from = mark();
    from_delivery = sim::msg_log.size();
    sim::post(hwnd, WM_XBUTTONDOWN, 0x00010020, sim::pack(1, 1));
    sim::post(hwnd, WM_XBUTTONUP, 0x00010000, sim::pack(1, 1));
    pump();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(defaulted(WM_XBUTTONUP, from), 1);
    EXPECT_EQ(delivered(WM_APPCOMMAND, from_delivery), 1);
    EXPECT_EQ(calls("GetKeyState", from), 0);
}

// --- Keys: repeats, ids, positions on the keyboard ---------------------------------

TEST_F(WindowInput, RepeatsAreTheCoresAndAgreeWithThePreviousStateBitOfAPressSeenDown) {
    open_window();
    twOnKey(on_key);
    twOnKeyUp(on_key_up);
    // Held 'a' under Wine: the press, repeats with bit 30 set, one release
    // (FINDINGS.md j).
    for (LPARAM l : {kADown, kARepeat, kARepeat}) sim::post(hwnd, WM_KEYDOWN, 'A', l);
    sim::post(hwnd, WM_KEYUP, 'A', kAUp);
    // A key already held when the focus came: its first message here has
    // bit 30 set (the other window's repeats, FINDINGS.md u), yet it is the
    // first press this window sees.
    sim::post(hwnd, WM_KEYDOWN, 'A', kARepeat);
    sim::post(hwnd, WM_KEYDOWN, 'A', kARepeat);
    pump();
    EXPECT_EQ(events, (std::vector<std::string>{
                          "key 97 3,4 repeat 0 at 0x04", "key 97 3,4 repeat 1 at 0x04", "key 97 3,4 repeat 1 at 0x04",
                          "key up 97 mods 0", "key 97 3,4 repeat 0 at 0x04", "key 97 3,4 repeat 1 at 0x04"}));
}

TEST_F(WindowInput, MultimediaKeysWithoutScanCodesAreKeysOfTheirOwnAndCodeZeroReachesNothing) {
    open_window();
    twOnKey(on_key);
    twOnKeyUp(on_key_up);
    // Under Wine: scan code 0 with the extended bit for every one of them
    // (FINDINGS.md u). Mute held while the volume goes up is two keys.
    const LPARAM kExtDown = 0x01000001, kExtUp = static_cast<LPARAM>(0xC1000001u);
    sim::post(hwnd, WM_KEYDOWN, 173, kExtDown);  // VK_VOLUME_MUTE
    sim::post(hwnd, WM_KEYDOWN, 175, kExtDown);  // VK_VOLUME_UP
    sim::post(hwnd, WM_KEYUP, 175, kExtUp);
    sim::post(hwnd, WM_KEYUP, 173, kExtUp);
    sim::post(hwnd, WM_KEYDOWN, 0, kExtDown);  // a key Wine has no code for
    sim::post(hwnd, WM_KEYUP, 0, kExtUp);
    pump();
    EXPECT_EQ(events, (std::vector<std::string>{"key 173 3,4 repeat 0 at 0x00", "key 175 3,4 repeat 0 at 0x00",
                                                "key up 175 mods 0", "key up 173 mods 0"}));
}

// Each key's position from its scan code, as Wine reports them (FINDINGS.md
// q; the same numbers as the platform's scan code table for these).
struct Position {
    const char *what;
    int vk;
    LPARAM lparam;
    int usage;
};
const Position kPositions[] = {
    {"a", 'A', 0x001E0001, 0x04},
    {"q", 'Q', 0x00100001, 0x14},
    {"French a, where US has q", 'A', 0x00100001, 0x14},
    {"German z, where US has y", 'Z', 0x00150001, 0x1C},
    {"Escape", 0x1B, 0x00010001, 0x29},
    {"Enter", 0x0D, 0x001C0001, 0x28},
    {"keypad Enter", 0x0D, 0x011C0001, 0x58},
    {"left Ctrl", VK_CONTROL, 0x001D0001, 0xE0},
    {"left Shift", VK_SHIFT, 0x002A0001, 0xE1},
    {"left Alt", VK_MENU, 0x20380001, 0xE2},
    {"left Windows", 0x5B, 0x015B0001, 0xE3},
    {"right Ctrl", VK_CONTROL, 0x011D0001, 0xE4},
    {"right Shift", VK_SHIFT, 0x00360001, 0xE5},
    {"right Alt", VK_MENU, 0x21380001, 0xE6},
    {"right Windows", 0x5C, 0x015C0001, 0xE7},
    {"Menu", 0x5D, 0x015D0001, 0x65},
    {"Num Lock, reported extended", 0x90, 0x01450001, 0x53},
    {"Pause, reported plain", 0x13, 0x00450001, 0x48},
    {"Print Screen", 0x2C, 0x01370001, 0x46},
    {"keypad /", 0x6F, 0x01350001, 0x54},
    {"keypad *", 0x6A, 0x00370001, 0x55},
    {"keypad 7 (Home with Num Lock off)", 0x24, 0x00470001, 0x5F},
    {"Home", 0x24, 0x01470001, 0x4A},
    {"keypad 0", 0x60, 0x00520001, 0x62},
    {"keypad .", 0x6E, 0x00530001, 0x63},
    {"Delete", 0x2E, 0x01530001, 0x4C},
    {"F1", VK_F1, 0x003B0001, 0x3A},
    {"F10", VK_F10, 0x00440001, 0x43},
    {"F11", 0x7A, 0x00570001, 0x44},
    {"F12", VK_F12, 0x00580001, 0x45},
    {"the ISO key beside left Shift", 0xE2, 0x00560001, 0x64},
    {"German a-umlaut under Wine (0x64: not trusted)", 0xDE, 0x00640001, 0x00},
    {"Calculator under Wine (no scan code)", 0x7C, 0x00000001, 0x00},
};

TEST_F(WindowInput, PhysicalKeysAreTheUsbUsagesOfTheKeysPositions) {
    open_window();
    twOnKey(on_key);
    twOnSpecial(on_special);
    for (const Position &p : kPositions) {
        SCOPED_TRACE(p.what);
        tw.key_physical = -1;
        sim::post(hwnd, WM_KEYDOWN, static_cast<WPARAM>(p.vk), p.lparam);
        sim::post(hwnd, WM_KEYUP, static_cast<WPARAM>(p.vk), p.lparam | static_cast<LPARAM>(0xC0000000u));
        pump();
        EXPECT_EQ(twPhysicalKey(), p.usage);
    }
}

// The whole block of letters, digits and function keys, by the rows of the
// keyboard: the usages run a to z, 1 to 0 and F1 to F12 in order.
TEST_F(WindowInput, LettersDigitsAndFunctionKeysFollowTheRowsOfTheKeyboard) {
    const char *rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    const int starts[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i]; ++i) {
            SCOPED_TRACE(rows[r][i]);
            EXPECT_EQ(tw_scan_code_usage(starts[r] + i), 0x04 + (rows[r][i] - 'a'));
        }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(tw_scan_code_usage(0x02 + i), 0x1E + i);  // 1..9, 0
    for (int i = 0; i < 10; ++i) EXPECT_EQ(tw_scan_code_usage(0x3B + i), 0x3A + i);  // F1..F10
    // The keypad: 7 8 9 / 4 5 6 / 1 2 3 / 0 . by their scan codes.
    const int pad_scan[] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x52};
    for (int digit = 1; digit <= 9; ++digit) EXPECT_EQ(tw_scan_code_usage(pad_scan[digit - 1]), 0x58 + digit);
    EXPECT_EQ(tw_scan_code_usage(pad_scan[9]), 0x62);
    // Nothing outside the table, whatever the number.
    for (int code : {-1, 0, 0x55, 0x5A, 0x60, 0x6F, 0x76, 0x80, 0x100, 0x11E, 0x1FF, 0x10000}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(tw_scan_code_usage(code), 0);
    }
}

// --- Content scale ---------------------------------------------------------------

TEST_F(WindowInput, ContentScaleIsTheWindowsDpiInPercentOf96) {
    struct {
        int dpi;
        bool per_window;
        int percent;
    } cases[] = {{96, true, 100}, {144, true, 150}, {120, true, 125}, {192, true, 200},
                 {144, false, 150}, {110, true, 115}, {72, false, 75}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.dpi);
        reset(sim::wine_like_driver());
        sim::set_dpi(c.dpi, c.per_window);
        open();
        size_t from = mark();
        EXPECT_EQ(twQuery(TWQ_CONTENT_SCALE), c.percent);
        EXPECT_EQ(twQuery(TWQ_CONTENT_SCALE), c.percent);
        // Looked up once; where user32 lacks it the window's DC answers.
        EXPECT_EQ(calls("GetProcAddress", from), 1);
        EXPECT_EQ(calls("GetDpiForWindow", from), c.per_window ? 2 : 0);
        EXPECT_EQ(calls("GetDeviceCaps", from), c.per_window ? 0 : 2);
        EXPECT_EQ(calls("GetDC", from), 0);
    }
}

TEST_F(WindowInput, ContentScaleBeforeTheWindowAsksTheScreen) {
    sim::set_dpi(144);
    twInit(nullptr, nullptr);
    size_t from = mark();
    EXPECT_EQ(twQuery(TWQ_CONTENT_SCALE), 150);
    EXPECT_EQ(calls("GetDC", from), 1);
    EXPECT_EQ(calls("ReleaseDC", from), 1);
}

// --- The loop at rest -------------------------------------------------------------

// Another process hides the window, then a WM_PAINT is posted: the loop
// takes the paint and waits again instead of passing on and on without a
// frame to draw (it spun at 42% of a core under Wine).
TEST_F(WindowInput, AHiddenWindowsOwedFrameDoesNotKeepTheLoopAwake) {
    open_window();
    ShowWindow(hwnd, SW_HIDE);
    sim::post(hwnd, WM_PAINT);
    int blocks = 0;
    sim::on_block = [&] {  // the wait after the paint: closed from outside
        ++blocks;
        sim::post(hwnd, WM_CLOSE);
    };
    int passes = 0;
    while (twQuery(TWQ_WINDOW_OPEN) && passes < 100) {
        twPollEvents();
        ++passes;
    }
    sim::on_block = nullptr;
    EXPECT_EQ(passes, 2);  // the paint, then the wait that the close ends
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(tw.redraw_pending, 1);  // owed, not drawn
    EXPECT_EQ(std::count(events.begin(), events.end(), "draw"), 0);
}

// A program's own loop ends once another process closed the window, and a
// pass after that makes no platform call at all.
TEST_F(WindowInput, AProgramsOwnLoopEndsWhenTheWindowIsClosedFromOutside) {
    open_window();
    sim::on_block = [&] { sim::post(hwnd, WM_CLOSE); };  // post_close, while the loop waits
    int passes = 0;
    while (twQuery(TWQ_WINDOW_OPEN) && passes < 100) {
        twPollEvents();
        ++passes;
    }
    sim::on_block = nullptr;
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(sim::info(hwnd)->destroyed);
    size_t from = mark();
    twPollEvents();
    twRun();
    EXPECT_EQ(sim::api_log.size(), from);
}

// --- Fullscreen and a resize nested in it ------------------------------------------

TEST_F(WindowInput, AResizeFromTheResizeCallbackInsideFullscreenLeavesFullscreen) {
    open_window();
    static int nested = 0;
    nested = 0;
    twOnResize([](int w, int h) {
        if (w == 1280 && h == 1024 && !nested++) twResizeWindow(640, 480);
    });
    twFullscreen();
    EXPECT_EQ(tw.fullscreen, 0);
    RECT c = {};
    GetClientRect(hwnd, &c);
    EXPECT_EQ(c.right, 640);
    EXPECT_EQ(c.bottom, 480);
    EXPECT_EQ(sim::info(hwnd)->style, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    EXPECT_FALSE(sim::info(hwnd)->topmost);
    // And the next fullscreen is one.
    twFullscreen();
    EXPECT_EQ(tw.fullscreen, 1);
    GetClientRect(hwnd, &c);
    EXPECT_EQ(c.right, 1280);
    EXPECT_EQ(c.bottom, 1024);
}

}  // namespace
