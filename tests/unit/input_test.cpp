// Keys, buttons and motion from window messages to callbacks: the key codes,
// which slot each event reaches, coordinates and the modifier bits.
#include <algorithm>

#include "fixture.h"

namespace {

// Virtual-key codes the simulated headers do not name.
const int kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkEscape = 0x1B, kVkSpace = 0x20;
// Several of these sit right beside a range that the key table tests. Select, 0x29, is one past
// VK_DOWN at 0x28, so it must keep its own code rather than be taken for a navigation key.
const int kVkSelect = 0x29, kVkInsert = 0x2D, kVkDelete = 0x2E, kVkCapital = 0x14;
const int kVkNumpad0 = 0x60, kVkNumpad1 = 0x61, kVkNumpad9 = 0x69;
// The two neighbours of the function keys: 0x6F is one below VK_F1 (0x70) and 0x7C is one above
// VK_F12 (0x7B).
const int kVkDivide = 0x6F, kVkF13 = 0x7C;
const UINT kLButtonDblClk = 0x0203, kMouseWheel = 0x020A, kChar = 0x0102;
// A bit of a mouse message's wparam, not a virtual-key code.
const WPARAM kMkXButton1 = 0x0020;
// Where the pointer rests, in client coordinates, while the keys arrive.
const int kx = 12, ky = 34;

// One callback call: which slot, its arguments, and twModifiers() inside it.
struct Event {
    std::string slot;
    // Arguments in the order the callback received them, padded with zeros: key events leave d at
    // 0, motion events leave c and d at 0, and button events fill all four.
    int a, b, c, d;
    int mods;
    bool operator==(const Event &o) const {
        return slot == o.slot && a == o.a && b == o.b && c == o.c && d == o.d && mods == o.mods;
    }
};
// Lets the test framework print readable events when a comparison fails. It has to stay in the
// same namespace as Event to be found by argument-dependent lookup.
std::ostream &operator<<(std::ostream &os, const Event &e) {
    return os << e.slot << "(" << e.a << ", " << e.b << ", " << e.c << ", " << e.d << ") mods "
              << e.mods;
}
// Global because the callbacks are plain functions with no user argument to carry a destination.
// SetUp empties it, and tests that loop over cases empty it again for each case.
std::vector<Event> events;

// Each recorder calls twModifiers() while the callback is still running, so the event holds what
// an application would see at that moment, not the value after dispatch.
void on_key(int k, int x, int y) { events.push_back({"key", k, x, y, 0, twModifiers()}); }
void on_key_up(int k, int x, int y) { events.push_back({"key_up", k, x, y, 0, twModifiers()}); }
void on_special(int k, int x, int y) { events.push_back({"special", k, x, y, 0, twModifiers()}); }
void on_special_up(int k, int x, int y) {
    events.push_back({"special_up", k, x, y, 0, twModifiers()});
}
void on_button(int b, int s, int x, int y) { events.push_back({"button", b, s, x, y, twModifiers()}); }
void on_drag(int x, int y) { events.push_back({"drag", x, y, 0, 0, twModifiers()}); }
void on_hover(int x, int y) { events.push_back({"hover", x, y, 0, 0, twModifiers()}); }

// Fixture with an open window, a pointer at a known client position and an empty event list. Tests
// set the simulated key state first, then call deliver(), then compare the events recorded by the
// callbacks with the expected list.
class Input : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        events.clear();
        open();
        // The handle is read only after open(), which is what makes the window; the coordinate
        // conversion below needs it too.
        hwnd = tw.win32.hwnd;
        POINT origin = {0, 0};  // the screen's corner in client coordinates
        ScreenToClient(hwnd, &origin);
        // The simulated pointer is placed in screen coordinates, so the client position has to be
        // shifted. If the client area started at screen (100, 80), origin would become (-100, -80)
        // and the pointer would go to (112, 114), which is (12, 34) in the client area.
        sim::set_pointer(kx - origin.x, ky - origin.y);
    }
    // Every key, button and motion slot.
    void register_all() {
        twOnKey(on_key);
        twOnKeyUp(on_key_up);
        twOnSpecial(on_special);
        twOnSpecialUp(on_special_up);
        twOnButton(on_button);
        twOnDrag(on_drag);
        twOnHover(on_hover);
    }
    // Posts one message and dispatches it as the main loop would (without
    // TranslateMessage), returning its result and noting whether the default
    // procedure saw it.
    LRESULT deliver(UINT message, WPARAM wparam, LPARAM lparam = 0) {
        // Needs an otherwise empty queue: the peek takes the first message of any kind, so a
        // leftover one would be dispatched in place of this one and fail the check on msg.message.
        sim::post(hwnd, message, wparam, lparam);
        MSG msg;
        EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, message);
        // Taken after the peek and just before dispatch, so only calls made while the window
        // procedure handles this message count towards defaulted.
        size_t before = sim::api_log.size();
        LRESULT r = DispatchMessageA(&msg);
        defaulted = false;
        for (size_t i = before; i < sim::api_log.size(); ++i)
            defaulted |= sim::api_log[i].name == "DefWindowProcA";
        return r;
    }
    // Sets all three keys on each call, so nothing held earlier in a test leaks into the next
    // message.
    void set_modifiers(bool shift, bool ctrl, bool alt) {
        sim::set_key(VK_SHIFT, shift);
        sim::set_key(VK_CONTROL, ctrl);
        sim::set_key(VK_MENU, alt);
    }
    HWND hwnd = nullptr;
    // Describes the latest deliver() only; each call resets it.
    bool defaulted = false;
};

// --- Key codes -------------------------------------------------------------

struct KeyCase {
    const char *what;
    int vk;
    // shift is a key held down, caps is a lock state toggled on, and system selects the WM_SYSKEY
    // pair of messages instead of the WM_KEY pair.
    bool shift, caps, system;
    // Also decides the expected slot: 256 and above means the special callbacks, anything lower
    // the key callbacks.
    int code;
    int mods;
};

// Rows with literal codes pin the numbers themselves, which a row using only the TW_KEY names
// would not. F1 is 0xFFBE, so F10 is nine higher at 0xFFC7 and F12 eleven higher at 0xFFC9.
const KeyCase kKeyCases[] = {
    // Navigation: X keysyms, not in virtual-key order (Home is the lowest).
    {"Page Up", VK_PRIOR, false, false, false, TW_KEY_PAGE_UP, 0},
    {"Page Down", VK_NEXT, false, false, false, TW_KEY_PAGE_DOWN, 0},
    {"End", VK_END, false, false, false, TW_KEY_END, 0},
    {"Home", VK_HOME, false, false, false, TW_KEY_HOME, 0},
    {"Left", VK_LEFT, false, false, false, TW_KEY_LEFT, 0},
    {"Up", VK_UP, false, false, false, TW_KEY_UP, 0},
    {"Right", VK_RIGHT, false, false, false, TW_KEY_RIGHT, 0},
    {"Down", VK_DOWN, false, false, false, TW_KEY_DOWN, 0},
    {"Page Up by value", VK_PRIOR, false, false, false, 0xFF55, 0},
    {"Home by value", VK_HOME, false, false, false, 0xFF50, 0},
    // Just outside the navigation range.
    {"space below Page Up", kVkSpace, false, false, false, ' ', 0},
    {"Select above Down", kVkSelect, false, false, false, 0x29, 0},
    // F1..F12 consecutively; F10 arrives as a system key.
    {"F1", VK_F1, false, false, false, 0xFFBE, 0},
    {"F10 as a system key", VK_F10, false, false, true, 0xFFC7, 0},
    {"F12", VK_F12, false, false, false, 0xFFC9, 0},
    {"keypad divide below F1", kVkDivide, false, false, false, 0x6F, 0},
    {"F13 above F12", kVkF13, false, false, false, 0x7C, 0},
    // Letters always in lower case, whatever Shift and Caps Lock say.
    {"A", 'A', false, false, false, 'a', 0},
    {"Shift+A", 'A', true, false, false, 'a', TW_MOD_SHIFT},
    {"Caps Lock A", 'A', false, true, false, 'a', 0},
    {"Shift+Caps Lock Z", 'Z', true, true, false, 'z', TW_MOD_SHIFT},
    {"Q", 'Q', false, false, false, 'q', 0},
    {"@ below A", 0x40, false, false, false, 0x40, 0},
    // The left Windows key above Z (91, TW_MOD_SUPER while held): control_test.cpp.
    // Everything else keeps its virtual-key code.
    {"0", '0', false, false, false, '0', 0},
    {"9", '9', false, false, false, '9', 0},
    {"Shift+1", '1', true, false, false, '1', TW_MOD_SHIFT},
    {"keypad 0", kVkNumpad0, false, false, false, 96, 0},
    {"keypad 1, the code of the A key", kVkNumpad1, false, false, false, 97, 0},
    {"keypad 9", kVkNumpad9, false, false, false, 105, 0},
    {"Insert", kVkInsert, false, false, false, 45, 0},
    {"Delete", kVkDelete, false, false, false, 46, 0},
    {"Enter", kVkReturn, false, false, false, 13, 0},
    {"Esc", kVkEscape, false, false, false, 27, 0},
    {"Backspace", kVkBack, false, false, false, 8, 0},
    {"Tab", kVkTab, false, false, false, 9, 0},
    // The modifier keys themselves, each seen down while its own press arrives.
    {"Shift", VK_SHIFT, true, false, false, 16, TW_MOD_SHIFT},
    {"Alt", VK_MENU, false, false, true, 18, TW_MOD_ALT},
};

TEST_F(Input, KeyCodesReachTheirSlotsOnPressAndRelease) {
    register_all();
    for (const KeyCase &k : kKeyCases) {
        SCOPED_TRACE(k.what);
        // Shift, Alt and Caps Lock are set afresh for each row, so rows do not depend on their
        // order. Alt is down only for its own row; F10 comes as a system key with no modifier.
        sim::set_key(VK_SHIFT, k.shift);
        sim::set_key(VK_MENU, k.vk == VK_MENU);
        sim::set_key_toggled(kVkCapital, k.caps);
        events.clear();
        deliver(k.system ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(k.vk));
        // The simulated keys stay as they were for the press, so the release is expected to carry
        // the same modifiers, even for Shift and Alt themselves.
        deliver(k.system ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(k.vk));
        // Virtual-key codes fit in eight bits, so the two kinds cannot overlap: Page Up at 0xFF55
        // is special, while F13 keeps 0x7C and goes to the key slot.
        bool special = k.code >= 256;
        EXPECT_EQ(events, (std::vector<Event>{{special ? "special" : "key", k.code, kx, ky, 0, k.mods},
                                              {special ? "special_up" : "key_up", k.code, kx, ky, 0, k.mods}}));
        EXPECT_EQ(tw_win32_translate_key(k.vk), k.code);
    }
}

TEST_F(Input, CtrlKeyItselfAndAllThreeModifiersTogether) {
    register_all();
    set_modifiers(false, true, false);
    deliver(WM_KEYDOWN, VK_CONTROL);
    set_modifiers(true, true, true);
    // With Alt held, Windows sends the system form of the message. The expected modifiers are
    // written as bare bits, 1 | 4 | 8 = 13, to pin their values; that this equals Enter's code is
    // a coincidence.
    deliver(WM_SYSKEYDOWN, kVkReturn);  // Ctrl+Alt+Shift+Enter
    EXPECT_EQ(events, (std::vector<Event>{{"key", 17, kx, ky, 0, TW_MOD_CTRL},
                                          {"key", 13, kx, ky, 0, 1 | 4 | 8}}));
    // Shift, then Ctrl, then Alt, once each per message.
    std::vector<intptr_t> asked;
    // Two messages give six queries. The exact list would also expose a repeated query or one for
    // another key.
    for (auto &c : sim::api_log)
        if (c.name == "GetKeyState") asked.push_back(c.args[0]);
    EXPECT_EQ(asked, (std::vector<intptr_t>{VK_SHIFT, VK_CONTROL, VK_MENU, VK_SHIFT, VK_CONTROL, VK_MENU}));
}

TEST_F(Input, AltEnterArrivesAsSystemKeyWithAlt) {
    register_all();
    sim::set_key(VK_MENU, true);
    deliver(WM_SYSKEYDOWN, kVkReturn);
    deliver(WM_SYSKEYUP, kVkReturn);
    EXPECT_EQ(events, (std::vector<Event>{{"key", 13, kx, ky, 0, TW_MOD_ALT},
                                          {"key_up", 13, kx, ky, 0, TW_MOD_ALT}}));
}

// Holding a key is played as three presses with no release between them. Each must reach the
// callback; none is merged or dropped as a duplicate.
TEST_F(Input, HeldKeyRepeatsItsPressAndReleasesOnce) {
    register_all();
    for (int i = 0; i < 3; ++i) deliver(WM_KEYDOWN, VK_LEFT);
    deliver(WM_KEYUP, VK_LEFT);
    EXPECT_EQ(events, (std::vector<Event>{{"special", TW_KEY_LEFT, kx, ky, 0, 0},
                                          {"special", TW_KEY_LEFT, kx, ky, 0, 0},
                                          {"special", TW_KEY_LEFT, kx, ky, 0, 0},
                                          {"special_up", TW_KEY_LEFT, kx, ky, 0, 0}}));
}

TEST_F(Input, EachKeySlotAloneGetsOnlyItsOwnEvents) {
    // A mixed-up slot shows as an event in the wrong slot or a missing one.
    struct Only {
        // A pointer to member lets the loop install a callback in a different field of tw each
        // round.
        TwKeyFn TwState::*slot;
        const char *name;
    } slots[] = {{&TwState::key_cb, "key"},
                 {&TwState::key_up_cb, "key_up"},
                 {&TwState::special_cb, "special"},
                 {&TwState::special_up_cb, "special_up"}};
    // Must stay in the same order as slots, since one index picks from both.
    TwKeyFn fns[] = {on_key, on_key_up, on_special, on_special_up};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(slots[i].name);
        tw.key_cb = tw.key_up_cb = tw.special_cb = tw.special_up_cb = nullptr;
        tw.*slots[i].slot = fns[i];
        events.clear();
        // Eight deliveries per round, of which two match. With only key_cb set, these are X
        // through WM_KEYDOWN and X through WM_SYSKEYDOWN; F4 belongs to the special slots and the
        // releases to the up slots. The other six must still return 0.
        for (UINT m : {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP})
            for (int vk : {int('X'), VK_F4}) EXPECT_EQ(deliver(m, vk), 0);
        ASSERT_EQ(events.size(), 2u);
        for (auto &e : events) EXPECT_EQ(e.slot, slots[i].name);
    }
}

// --- Messages consumed ------------------------------------------------------

TEST_F(Input, InputMessagesAreConsumedEvenWithNoCallback) {
    const UINT consumed[] = {WM_KEYDOWN,     WM_KEYUP,       WM_SYSKEYDOWN,  WM_SYSKEYUP,
                             WM_MOUSEMOVE,   WM_LBUTTONDOWN, WM_LBUTTONUP,   WM_RBUTTONDOWN,
                             WM_RBUTTONUP,   WM_MBUTTONDOWN, WM_MBUTTONUP};
    // The round without callbacks has to come first, because register_all() fills the slots for
    // the rest of the test.
    for (bool with_callbacks : {false, true}) {
        if (with_callbacks) register_all();
        for (UINT m : consumed) {
            SCOPED_TRACE(m);
            // The same wparam serves both kinds of message: 0x41 is the A key for keyboard
            // messages, and for WM_MOUSEMOVE it includes MK_LBUTTON (0x01), making the motion a
            // drag.
            EXPECT_EQ(deliver(m, 0x41, sim::pack(5, 6)), 0);
            EXPECT_FALSE(defaulted);
        }
    }
    // Messages with no row go to the default procedure and reach no callback.
    events.clear();
    for (UINT m : {kLButtonDblClk, kMouseWheel, kChar}) {
        SCOPED_TRACE(m);
        deliver(m, 0x41, sim::pack(5, 6));
        EXPECT_TRUE(defaulted);
    }
    // The callbacks are still registered from the second round, so an empty list shows that these
    // messages were not routed to them.
    EXPECT_TRUE(events.empty());
}

TEST_F(Input, AltF4AndF10DoNotCloseOrOpenTheMenu) {
    register_all();
    twOnDraw([] {});
    sim::set_key(VK_MENU, true);
    // Posted directly instead of through deliver(), so the whole sequence waits in the queue for
    // the real event loop. Default handling would turn Alt+F4 into WM_SYSCOMMAND and then
    // WM_CLOSE, and F10 or a lone Alt into a menu command.
    sim::post(hwnd, WM_SYSKEYDOWN, VK_MENU);
    sim::post(hwnd, WM_SYSKEYDOWN, VK_F4);
    sim::post(hwnd, WM_SYSKEYUP, VK_F4);
    sim::post(hwnd, WM_SYSKEYUP, VK_MENU);
    sim::post(hwnd, WM_SYSKEYDOWN, VK_F10);
    sim::post(hwnd, WM_SYSKEYUP, VK_F10);
    twPollEvents();  // one pass empties the queue, including anything the default handling posts
    EXPECT_FALSE(sim::info(hwnd)->destroyed);
    EXPECT_EQ(tw.quit, 0);
    auto delivered = sim::messages_to(hwnd);
    EXPECT_EQ(std::count(delivered.begin(), delivered.end(), WM_CLOSE), 0);
    EXPECT_EQ(std::count(delivered.begin(), delivered.end(), WM_SYSCOMMAND), 0);
    // Index 0 is the press of Alt itself, so index 1 is F4: the application still gets the key
    // although the window stays open.
    EXPECT_EQ(events.at(1), (Event{"special", TW_KEY_F4, kx, ky, 0, TW_MOD_ALT}));
}

// --- Modifiers ----------------------------------------------------------------

TEST_F(Input, ModifiersFollowKeysAndButtonsButNotMotion) {
    // Modifiers are a remembered value, refreshed by key and button messages and merely reported
    // during motion. The five events below should therefore see none, Shift, Shift, Ctrl and none.
    register_all();
    sim::set_key(VK_SHIFT, true);
    deliver(WM_MOUSEMOVE, MK_SHIFT, sim::pack(1, 1));  // hover: stale
    deliver(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, sim::pack(2, 2));
    // Swapping the held key before the drag makes the remembered value differ from both the live
    // keys and the message's own MK_CONTROL bit, so the drag shows which one is used.
    sim::set_key(VK_SHIFT, false);
    sim::set_key(VK_CONTROL, true);
    deliver(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, sim::pack(3, 3));  // drag: still Shift
    deliver(WM_LBUTTONUP, MK_CONTROL, sim::pack(4, 4));
    sim::set_key(VK_CONTROL, false);
    deliver(WM_KEYDOWN, 'K');
    EXPECT_EQ(events, (std::vector<Event>{{"hover", 1, 1, 0, 0, 0},
                                          {"button", TW_LEFT_BUTTON, TW_DOWN, 2, 2, TW_MOD_SHIFT},
                                          {"drag", 3, 3, 0, 0, TW_MOD_SHIFT},
                                          {"button", TW_LEFT_BUTTON, TW_UP, 4, 4, TW_MOD_CTRL},
                                          {"key", 'k', kx, ky, 0, 0}}));
    EXPECT_EQ(twModifiers(), 0);
}

// Leaves the callbacks unregistered, so the refresh must happen in the message handling itself and
// not depend on a slot being filled.
TEST_F(Input, ModifiersRefreshWithNoCallbackAndMotionNeverAsks) {
    sim::set_key(VK_CONTROL, true);
    deliver(WM_KEYDOWN, 'A');
    EXPECT_EQ(twModifiers(), TW_MOD_CTRL);
    sim::set_key(VK_CONTROL, false);
    sim::set_key(VK_MENU, true);
    // Mouse messages have no wparam bit for Alt, so this value can only come from asking for the
    // key state.
    deliver(WM_RBUTTONDOWN, MK_RBUTTON);
    EXPECT_EQ(twModifiers(), TW_MOD_ALT);
    sim::set_key(VK_MENU, false);
    size_t before = static_cast<size_t>(sim::count("GetKeyState"));
    // One motion with a button and one without, covering both the drag and the hover path. Alt is
    // already up, yet it must still be reported afterwards.
    deliver(WM_MOUSEMOVE, MK_RBUTTON);
    deliver(WM_MOUSEMOVE, 0);
    EXPECT_EQ(static_cast<size_t>(sim::count("GetKeyState")), before);
    EXPECT_EQ(twModifiers(), TW_MOD_ALT);
}

TEST_F(Input, OnlyTheHighBitMeansHeld) {
    // The low bit flips with every press of any key, Shift and Alt included.
    register_all();
    // Leaves each key up but with a nonzero state. Testing for nonzero instead of the high bit
    // would report all three as held, 13 instead of 0, on the next key press.
    for (int vk : {VK_SHIFT, VK_CONTROL, VK_MENU}) sim::set_key_toggled(vk, true);
    deliver(WM_KEYDOWN, 'A');
    sim::set_key(VK_CONTROL, true);
    // The lparam defaults to 0, so the button event is at (0, 0): buttons take their position from
    // the message, while key events use the resting pointer at (12, 34).
    deliver(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ(events, (std::vector<Event>{{"key", 'a', kx, ky, 0, 0},
                                          {"button", TW_LEFT_BUTTON, TW_DOWN, 0, 0, TW_MOD_CTRL}}));
}

// --- Motion and buttons -------------------------------------------------------

TEST_F(Input, MotionIsADragOnlyWithAButtonHeld) {
    register_all();
    struct {
        WPARAM mask;
        const char *slot;
    } cases[] = {
        {0, "hover"},
        {MK_SHIFT, "hover"},
        {MK_CONTROL, "hover"},
        {MK_SHIFT | MK_CONTROL, "hover"},
        {kMkXButton1, "hover"},  // the extra buttons do not drag
        {MK_LBUTTON, "drag"},
        {MK_RBUTTON, "drag"},
        {MK_MBUTTON, "drag"},
        {MK_LBUTTON | MK_SHIFT | MK_CONTROL, "drag"},
        {MK_LBUTTON | MK_RBUTTON | MK_MBUTTON, "drag"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.mask);
        events.clear();
        // The expected modifiers are 0 even for masks with MK_SHIFT or MK_CONTROL, because no key
        // or button message has refreshed them.
        deliver(WM_MOUSEMOVE, c.mask, sim::pack(7, 9));
        EXPECT_EQ(events, (std::vector<Event>{{c.slot, 7, 9, 0, 0, 0}}));
    }
    // An empty slot drops the event; the other slot does not stand in.
    tw.drag_cb = nullptr;
    events.clear();
    deliver(WM_MOUSEMOVE, MK_LBUTTON, sim::pack(1, 1));
    // Put back before hover is emptied, so the second motion again has a filled slot it could
    // wrongly fall into.
    tw.drag_cb = on_drag;
    tw.hover_cb = nullptr;
    deliver(WM_MOUSEMOVE, 0, sim::pack(1, 1));
    EXPECT_TRUE(events.empty());
}

TEST_F(Input, ButtonsAndCoordinates) {
    register_all();
    struct {
        UINT message;
        int button, state;
    } buttons[] = {
        {WM_LBUTTONDOWN, TW_LEFT_BUTTON, TW_DOWN},   {WM_LBUTTONUP, TW_LEFT_BUTTON, TW_UP},
        {WM_RBUTTONDOWN, TW_RIGHT_BUTTON, TW_DOWN},  {WM_RBUTTONUP, TW_RIGHT_BUTTON, TW_UP},
        {WM_MBUTTONDOWN, TW_MIDDLE_BUTTON, TW_DOWN}, {WM_MBUTTONUP, TW_MIDDLE_BUTTON, TW_UP},
    };
    // Both words sign-extended: left of or above the client area is negative.
    struct {
        // The raw 16-bit halves of lparam, x in the low one. 0xFFFB is 65531, which read as signed
        // is 65531 - 65536 = -5. The rows with one negative half check that its sign does not
        // spill into the other coordinate.
        int low, high;
        int x, y;
    } points[] = {
        {10, 20, 10, 20},           {0, 0, 0, 0},
        {1023, 767, 1023, 767},     {0xFFFB, 0xFFFB, -5, -5},
        {0xFFFB, 20, -5, 20},       {10, 0xFFFB, 10, -5},
        {0x7FFF, 0x7FFF, 32767, 32767}, {0x8000, 0x8000, -32768, -32768},
    };
    for (auto &p : points) {
        SCOPED_TRACE(p.y);
        events.clear();
        std::vector<Event> want;
        // Eight events per point in delivery order: six from the buttons, then a drag and a hover,
        // so all three kinds of callback must decode coordinates alike.
        for (auto &b : buttons) {
            deliver(b.message, 0, sim::pack(p.low, p.high));
            want.push_back({"button", b.button, b.state, p.x, p.y, 0});
        }
        deliver(WM_MOUSEMOVE, MK_LBUTTON, sim::pack(p.low, p.high));
        deliver(WM_MOUSEMOVE, 0, sim::pack(p.low, p.high));
        want.push_back({"drag", p.x, p.y, 0, 0, 0});
        want.push_back({"hover", p.x, p.y, 0, 0, 0});
        EXPECT_EQ(events, want);
    }
}

}  // namespace
