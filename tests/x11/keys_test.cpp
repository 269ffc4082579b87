// Keys and typed text as the Windows build gives them: no text for a key
// pressed with Alt (WM_SYSCHAR reaches no callback there) while AltGr's
// characters still come; no text after the key callback quit; a key that
// types a character with no Windows code still calls the key callbacks
// (223, VK_OEM_8) and its character reaches the text callback; the French
// layout's top row gives the digit codes, as on Windows.
#include <fcntl.h>

#include <vector>

#include "harness.h"

static std::vector<std::string> events;

static void draw() {}
static void record(const char *what, int code) { events.push_back(std::string(what) + " " + std::to_string(code)); }
static void key(int code, int, int) {
    record("key", code);
    if (code == 27) twQuit();
}
static void key_up(int code, int, int) { record("up", code); }
static void text(unsigned int codepoint) { record("char", static_cast<int>(codepoint)); }
static int alt_at_a = -1;
static void key_alt(int code, int x, int y) {
    if (code == 'a') alt_at_a = twModifiers() & TW_MOD_ALT;
    key(code, x, y);
}

// Types through the server (XTest), to the window that has the focus, and
// returns what the toolkit delivered for it. xdotool runs beside the loop,
// as a user's typing would: for a symbol the layout lacks it binds a spare
// keycode only while it presses that key.
static std::vector<std::string> type(const std::string &keys) {
    events.clear();
    std::string command = "xdotool key --delay 100 " + keys + " >/dev/null 2>&1";
    FILE *typing = popen(command.c_str(), "r");
    int fd = fileno(typing);
    fcntl(fd, F_SETFL, O_NONBLOCK);
    char c;
    // The pipe ends when xdotool does.
    pump_until([&] { return read(fd, &c, 1) == 0; }, 5000);
    pclose(typing);
    pump_for(300);
    return events;
}

static void layout(const char *name) {
    std::string command = std::string("setxkbmap ") + name;
    CHECK_EQ(system(command.c_str()), 0);
    pump_for(200);  // the new mapping reaches the toolkit's connection
}

static void expect(const char *what, const std::vector<std::string> &got,
                   const std::vector<std::string> &want) {
    if (got == want) return;
    ++check_failures;
    printf("%s: got", what);
    for (const std::string &e : got) printf(" [%s]", e.c_str());
    printf(", want");
    for (const std::string &e : want) printf(" [%s]", e.c_str());
    printf("\n");
}

int main() {
    twInit(nullptr, nullptr);
    twSetWindowSize(200, 150);
    twOpenWindow("tarnwick keys");
    twOnDraw(draw);
    twOnKey(key_alt);
    twOnKeyUp(key_up);
    twOnChar(text);
    xdo("mousemove --window " + std::to_string(tw.x11.window) + " 50 50");
    layout("us");

    expect("a", type("a"), {"key 97", "char 97", "up 97"});
    expect("alt+a", type("alt+a"), {"key 18", "key 97", "up 18", "up 97"});
    CHECK_EQ(alt_at_a, TW_MOD_ALT);
    expect("ctrl+a", type("ctrl+a"), {"key 17", "key 97", "char 1", "up 17", "up 97"});
    // A symbol the layout lacks: xdotool binds a spare keycode for it.
    expect("eacute", type("eacute"), {"key 223", "char 233", "up 223"});
    expect("Cyrillic_zhe", type("Cyrillic_zhe"), {"key 223", "char 1078", "up 223"});

    layout("de");
    // AltGr+q is '@' on the German layout; AltGr itself is 18 like Alt.
    expect("AltGr+q", type("ISO_Level3_Shift+q"), {"key 18", "key 113", "char 64", "up 18", "up 113"});
    expect("adiaeresis", type("adiaeresis"), {"key 222", "char 228", "up 222"});

    layout("fr");
    // The top row types é unshifted; Windows gives the key the code '2'.
    expect("eacute (fr)", type("eacute"), {"key 50", "char 233", "up 50"});
    expect("ampersand (fr)", type("ampersand"), {"key 49", "char 38", "up 49"});
    layout("us");

    // Esc's key callback quits: its text does not come after.
    expect("Escape", type("Escape"), {"key 27"});
    return check_failures;
}
