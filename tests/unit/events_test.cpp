// The events a program reaches through the setters beyond the demo's: key
// releases and special keys, hover, the wheel, typed characters and
// visibility, with the pointer positions they carry.
#include <algorithm>
#include <cstring>
#include <functional>

#include "fixture.h"

namespace {

std::vector<std::string> events;

std::string hex(unsigned int v) {
    char buf[16];
    snprintf(buf, sizeof buf, "U+%04X", v);
    return buf;
}
void on_key(int k, int x, int y) {
    events.push_back("key " + std::to_string(k) + " " + std::to_string(x) + "," + std::to_string(y));
}
void on_special(int k, int x, int y) {
    events.push_back("special " + std::to_string(k) + " " + std::to_string(x) + "," + std::to_string(y));
}
void on_wheel(int d, int x, int y) {
    events.push_back("wheel " + std::to_string(d) + " " + std::to_string(x) + "," + std::to_string(y));
}
void on_char(unsigned int c) { events.push_back("char " + hex(c)); }
void on_visibility(int v) { events.push_back("visibility " + std::to_string(v)); }
void on_resize(int w, int h) { events.push_back("resize " + std::to_string(w) + "x" + std::to_string(h)); }
void draw() {}

class Events : public Fresh {
protected:
    void SetUp() override {
        Fresh::SetUp();
        events.clear();
        open();
        hwnd = tw.win32.hwnd;
        twOnDraw(draw);
        twPollEvents();  // the first frame, so that later passes only take input
        POINT o = {0, 0};
        ScreenToClient(hwnd, &o);
        ox = -o.x;
        oy = -o.y;
        events.clear();
    }
    // Runs passes of the loop until the queue is empty.
    void pump() { twPollEvents(); }
    bool any_call(const std::string &name, size_t from = 0) {
        for (size_t i = from; i < sim::api_log.size(); ++i)
            if (sim::api_log[i].name == name) return true;
        return false;
    }
    size_t defaulted(UINT message, size_t from = 0) {
        size_t n = 0;
        for (size_t i = from; i < sim::api_log.size(); ++i)
            n += sim::api_log[i].name == "DefWindowProcA" && sim::api_log[i].args[1] == message;
        return n;
    }
    HWND hwnd = nullptr;
    int ox = 0, oy = 0;  // the client area's corner on the screen
};

// --- Setters -----------------------------------------------------------------

TEST_F(Events, EachSetterStoresItsPointerAloneAndNullEmptiesIt) {
    TwKeyFn k = [](int, int, int) {};
    TwMotionFn m = [](int, int) {};
    TwVisibilityFn v = [](int) {};
    TwWheelFn w = [](int, int, int) {};
    TwCharFn c = [](unsigned int) {};
    struct Row {
        const char *name;
        std::function<void(bool)> set;  // true: the pointer, false: null
        std::function<bool()> stored;
    } rows[] = {
        {"twOnKeyUp", [&](bool on) { twOnKeyUp(on ? k : nullptr); }, [&] { return tw.key_up_cb == k; }},
        {"twOnSpecial", [&](bool on) { twOnSpecial(on ? k : nullptr); }, [&] { return tw.special_cb == k; }},
        {"twOnSpecialUp", [&](bool on) { twOnSpecialUp(on ? k : nullptr); },
         [&] { return tw.special_up_cb == k; }},
        {"twOnHover", [&](bool on) { twOnHover(on ? m : nullptr); }, [&] { return tw.hover_cb == m; }},
        {"twOnVisibility", [&](bool on) { twOnVisibility(on ? v : nullptr); },
         [&] { return tw.visibility_cb == v; }},
        {"twOnWheel", [&](bool on) { twOnWheel(on ? w : nullptr); }, [&] { return tw.wheel_cb == w; }},
        {"twOnChar", [&](bool on) { twOnChar(on ? c : nullptr); }, [&] { return tw.char_cb == c; }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        unsigned char before[sizeof tw];
        memcpy(before, &tw, sizeof tw);
        size_t calls = sim::api_log.size();
        r.set(true);
        EXPECT_TRUE(r.stored());
        r.set(false);
        // Null empties it, and nothing else in the record moved either way.
        EXPECT_EQ(memcmp(before, &tw, sizeof tw), 0);
        EXPECT_EQ(sim::api_log.size(), calls);  // storing makes no platform call
    }
}

// --- Key positions -------------------------------------------------------------

TEST_F(Events, KeysCarryThePointerWhereItWasWhenTheKeyWasMade) {
    twOnKey(on_key);
    twOnSpecial(on_special);
    // Posted with the pointer at one place, taken from the queue after it
    // moved on: the callback gets the first place, as GetMessagePos tells.
    sim::set_pointer(ox + 30, oy + 40);
    sim::post(hwnd, WM_KEYDOWN, 'S');
    sim::set_pointer(ox + 61, oy + 72);
    sim::post(hwnd, WM_KEYDOWN, VK_LEFT);
    sim::set_pointer(ox + 500, oy + 500);
    pump();
    EXPECT_EQ(events, (std::vector<std::string>{"key 115 30,40", "special " + std::to_string(TW_KEY_LEFT) + " 61,72"}));
}

// Wine sees no motion outside its windows, so a key made with the pointer
// outside carries the last point seen inside; the pointer's place now stands
// in for it whenever the pointer is outside the client area by then.
TEST_F(Events, KeyWithThePointerOutsideCarriesWhereThePointerIsNow) {
    twOnKey(on_key);
    twOnSpecial(on_special);
    struct {
        const char *what;
        int made_x, made_y;  // where the pointer is when the key is made
        int now_x, now_y;    // where it is when the key is handled
        const char *want;
    } cases[] = {
        {"made outside, still outside", -5, -7, -40, -30, "key 97 -40,-30"},
        {"made outside on the right, still there", 1500, 300, 1500, 300, "key 97 1500,300"},
        {"made inside, gone when handled", 10, 20, 2000, 20, "key 97 2000,20"},
        {"made inside, still inside", 10, 20, 11, 22, "key 97 10,20"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        sim::set_pointer(ox + 61, oy + 72);  // seen inside last
        sim::set_pointer(ox + c.made_x, oy + c.made_y);
        sim::post(hwnd, WM_KEYDOWN, 'A', 0x001E0001);
        sim::post(hwnd, WM_KEYUP, 'A', static_cast<LPARAM>(0xC01E0001u));
        sim::set_pointer(ox + c.now_x, oy + c.now_y);
        pump();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0], c.want);
    }
}

TEST_F(Events, KeyPositionIsAskedOnlyForACallback) {
    size_t from = sim::api_log.size();
    sim::post(hwnd, WM_KEYDOWN, 'A');
    sim::post(hwnd, WM_KEYUP, 'A');
    pump();
    EXPECT_FALSE(any_call("GetMessagePos", from));
    EXPECT_FALSE(any_call("ScreenToClient", from));
    twOnKeyUp(on_key);
    sim::post(hwnd, WM_KEYDOWN, 'A');  // no press callback: still not asked
    pump();
    EXPECT_FALSE(any_call("GetMessagePos", from));
    sim::post(hwnd, WM_KEYUP, 'A');
    pump();
    EXPECT_TRUE(any_call("GetMessagePos", from));
    EXPECT_EQ(events.size(), 1u);
}

// --- Wheel -------------------------------------------------------------------------

TEST_F(Events, WheelDeltaIsSignedAndItsPointIsInTheClientArea) {
    twOnWheel(on_wheel);
    struct {
        WPARAM wparam;
        int screen_x, screen_y;
        const char *want;
    } cases[] = {
        {0x00780000, 404, 373, "wheel 120 %d,%d"},            // away from the user, as xdotool's button 4
        {0xFF880000, 404, 373, "wheel -120 %d,%d"},           // towards the user, button 5
        {0x00F00000 | MK_SHIFT, 10, 20, "wheel 240 %d,%d"},   // two notches at once; the key bits do not leak
        {0xFFFF0000, 0, 0, "wheel -1 %d,%d"},                 // a fine-grained wheel's smallest step
        {0x80000000, 0, 0, "wheel -32768 %d,%d"},
        {0x7FFF0000, 0, 0, "wheel 32767 %d,%d"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.want);
        events.clear();
        sim::post(hwnd, WM_MOUSEWHEEL, c.wparam, sim::pack(c.screen_x, c.screen_y));
        size_t from = sim::api_log.size();
        pump();
        char want[64];
        snprintf(want, sizeof want, c.want, c.screen_x - ox, c.screen_y - oy);
        EXPECT_EQ(events, (std::vector<std::string>{want}));
        EXPECT_EQ(defaulted(WM_MOUSEWHEEL, from), 0u);  // consumed
    }
}

TEST_F(Events, WheelPointLeftOfTheScreenIsSigned) {
    // A screen to the left of the primary one has negative coordinates: the
    // low word is a signed 16-bit number, not 65531.
    twOnWheel(on_wheel);
    sim::post(hwnd, WM_MOUSEWHEEL, 0x00780000, sim::pack(-5, -9));
    pump();
    EXPECT_EQ(events, (std::vector<std::string>{"wheel 120 " + std::to_string(-5 - ox) + "," +
                                                std::to_string(-9 - oy)}));
}

TEST_F(Events, WithoutAWheelCallbackTheDefaultProcedureGetsTheWheel) {
    size_t from = sim::api_log.size();
    sim::post(hwnd, WM_MOUSEWHEEL, 0x00780000, sim::pack(404, 373));
    pump();
    EXPECT_EQ(defaulted(WM_MOUSEWHEEL, from), 1u);
    EXPECT_FALSE(any_call("ScreenToClient", from));
    twOnWheel(on_wheel);
    twOnWheel(nullptr);  // emptied again
    sim::post(hwnd, WM_MOUSEWHEEL, 0x00780000, sim::pack(404, 373));
    pump();
    EXPECT_EQ(defaulted(WM_MOUSEWHEEL, from), 2u);
    EXPECT_TRUE(events.empty());
}

// --- Characters ----------------------------------------------------------------------

// Keys as a layout types them: TranslateMessage posts these UTF-16 units.
const int kVkE = 0xDF, kVkZhe = 0xBA, kVkLambda = 0xBB, kVkGrin = 0xBC, kVkEuro = 0xBD;

class Chars : public Events {
protected:
    void SetUp() override {
        Events::SetUp();
        sim::map_key(kVkE, u"\u00E9");
        sim::map_key(kVkZhe, u"\u0436");
        sim::map_key(kVkLambda, u"\u03BB");
        sim::map_key(kVkGrin, u"\U0001F600");  // two units: a surrogate pair
        sim::map_key(kVkEuro, u"\u20AC");
        sim::set_pointer(ox, oy);  // key positions (0, 0)
    }
    void type(std::initializer_list<int> vks) {
        // One key per pass: the simulated queue keeps the character that
        // TranslateMessage posts behind any input already queued.
        for (int vk : vks) {
            sim::post(hwnd, WM_KEYDOWN, static_cast<WPARAM>(vk));
            sim::post(hwnd, WM_KEYUP, static_cast<WPARAM>(vk));
            pump();
        }
    }
};

TEST_F(Chars, TypedTextArrivesAsCodePointsOnAnyLayout) {
    twOnChar(on_char);
    sim::set_key(VK_SHIFT, true);
    type({'A'});
    sim::set_key(VK_SHIFT, false);
    type({'A', kVkE, kVkZhe, kVkLambda, kVkEuro, kVkGrin, '1', ' '});
    EXPECT_EQ(events, (std::vector<std::string>{"char U+0041", "char U+0061", "char U+00E9", "char U+0436",
                                                "char U+03BB", "char U+20AC", "char U+1F600",
                                                "char U+0031", "char U+0020"}));
}

TEST_F(Chars, ControlCharactersComeAndAltCombinationsDoNot) {
    twOnChar(on_char);
    type({0x0D, 0x1B, 0x08, 0x09});
    sim::set_key(VK_MENU, true);
    sim::post(hwnd, WM_SYSKEYDOWN, 'X');  // WM_SYSCHAR: the window menu's, not text
    pump();
    EXPECT_EQ(events, (std::vector<std::string>{"char U+000D", "char U+001B", "char U+0008", "char U+0009"}));
}

TEST_F(Chars, SurrogateHalvesWithoutPartnersAreDropped) {
    twOnChar(on_char);
    struct {
        const char *what;
        std::vector<WPARAM> units;
        std::vector<std::string> want;
    } cases[] = {
        {"pair", {0xD83D, 0xDE00}, {"char U+1F600"}},
        {"lowest pair", {0xD800, 0xDC00}, {"char U+10000"}},
        {"highest pair", {0xDBFF, 0xDFFF}, {"char U+10FFFF"}},
        {"lone high before a letter", {0xD83D, 'a'}, {"char U+0061"}},
        {"lone low", {0xDE00, 'b'}, {"char U+0062"}},
        {"high replaced by a later high", {0xD83D, 0xD83E, 0xDD14}, {"char U+1F914"}},
        {"two lows after one high", {0xD83D, 0xDE00, 0xDE01}, {"char U+1F600"}},
        {"high left waiting, then a BMP letter", {0xD800, 0x0436}, {"char U+0436"}},
        {"a unit beyond 16 bits is no character", {0x1F600, 'c'}, {"char U+0063"}},
        {"NUL", {0, 'd'}, {"char U+0064"}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        tw.win32.char_high = 0;
        for (WPARAM u : c.units) sim::post(hwnd, WM_CHAR, u);
        pump();
        EXPECT_EQ(events, c.want);
    }
    // A high half still waiting at the end is not delivered by itself.
    events.clear();
    sim::post(hwnd, WM_CHAR, 0xD83D);
    pump();
    EXPECT_TRUE(events.empty());
}

TEST_F(Chars, WithACharCallbackTheLoopTakesTheUnicodeFormsAndKeysStayTheSame) {
    twOnKey(on_key);
    type({'A', kVkZhe});
    std::vector<std::string> keys_alone = events;
    size_t from = sim::api_log.size();
    events.clear();
    twOnChar(on_char);
    type({'A', kVkZhe});
    EXPECT_EQ(events, (std::vector<std::string>{"key 97 0,0", "char U+0061", "key 186 0,0", "char U+0436"}));
    events.erase(std::remove_if(events.begin(), events.end(),
                                [](const std::string &e) { return e.rfind("char", 0) == 0; }),
                 events.end());
    EXPECT_EQ(events, keys_alone);
    EXPECT_TRUE(any_call("PeekMessageW", from));
    EXPECT_FALSE(any_call("PeekMessageA", from));
    EXPECT_FALSE(any_call("DispatchMessageA", from));
    EXPECT_EQ(defaulted(WM_CHAR, from), 0u);  // consumed in the loop, never dispatched
    // Emptied again, the loop is back on the A forms, and the window
    // procedure sees the character narrowed, as before.
    twOnChar(nullptr);
    from = sim::api_log.size();
    type({kVkE, kVkZhe});
    EXPECT_FALSE(any_call("PeekMessageW", from));
    EXPECT_TRUE(any_call("PeekMessageA", from));
    std::vector<intptr_t> narrowed;
    for (size_t i = from; i < sim::api_log.size(); ++i)
        if (sim::api_log[i].name == "DefWindowProcA" && sim::api_log[i].args[1] == WM_CHAR)
            narrowed.push_back(sim::api_log[i].args[2]);
    EXPECT_EQ(narrowed, (std::vector<intptr_t>{0xE9, '?'}));
}

TEST_F(Chars, TheWaitingPassUsesTheUnicodeFormToo) {
    twOnChar(on_char);
    size_t from = sim::api_log.size();
    sim::on_block = [&] {
        if (events.empty()) sim::post(hwnd, WM_CHAR, 0x03BB);
    };
    pump();  // nothing pending: this pass waits in GetMessageW
    sim::on_block = nullptr;
    EXPECT_TRUE(any_call("GetMessageW", from));
    EXPECT_FALSE(any_call("GetMessageA", from));
    EXPECT_EQ(events, (std::vector<std::string>{"char U+03BB"}));
}

// --- Visibility ----------------------------------------------------------------------

TEST_F(Events, MinimiseAndRestoreReachTheVisibilityCallback) {
    twOnVisibility(on_visibility);
    twOnResize(on_resize);
    sim::user_minimise(hwnd);
    EXPECT_EQ(tw.visible, 1);  // drawing is not stopped by minimising
    sim::user_minimise(hwnd);  // already minimised: nothing new
    sim::user_restore(hwnd);
    ShowWindow(hwnd, SW_HIDE);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    EXPECT_EQ(events, (std::vector<std::string>{"resize 0x0", "visibility 0", "resize 1024x768", "visibility 1",
                                                "visibility 0", "visibility 1"}));
}

TEST_F(Events, MinimisingWithoutAVisibilityCallbackMakesNoOtherCalls) {
    // The same minimise and restore with and without a callback: the same
    // platform calls and messages, the callbacks aside.
    std::vector<std::vector<std::string>> runs;
    for (bool with : {false, true}) {
        reset(sim::wine_like_driver());
        open();
        twOnVisibility(with ? on_visibility : nullptr);
        size_t from = sim::api_log.size();
        sim::user_minimise(tw.win32.hwnd);
        sim::user_restore(tw.win32.hwnd);
        std::vector<std::string> calls;
        for (size_t i = from; i < sim::api_log.size(); ++i) calls.push_back(sim::api_log[i].name);
        runs.push_back(calls);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
