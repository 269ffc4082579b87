// Keys and typed text on a real X server, pressed as raw keycodes through
// the server, on the layouts us, de, fr and ru: the codes, the characters
// and the control characters the Windows build gives (docs/api.md has the
// tables), the position codes, modifiers with two keys of a kind, repeats,
// releases whatever the keymap says by then, and no text after the key
// callback quit.
//
// The same table runs three ways, each a program run of its own:
//   keys_test local    the program's locale C, XMODIFIERS naming a server
//                      that does not run: Xlib's local input method, which
//                      composes dead keys, and a compose file of long
//                      commits;
//   keys_test none     a locale Xlib does not know: no input method, text
//                      from the keysyms alone;
//   keys_test server   an input method server (uim-xim, through XMODIFIERS),
//                      which takes every key and hands back a copy.
#include <fcntl.h>
#include <locale.h>
#include <signal.h>

#include "keyboard.h"

enum Mode { LOCAL = 1, NONE = 2, SERVER = 4, ALL = 7, COMPOSING = LOCAL | SERVER };
static Mode mode = LOCAL;

// A frame as any program draws one: the input method comes after the first.
static void draw() {
    glClear(GL_COLOR_BUFFER_BIT);
    twSwapBuffers();
}

struct Case {
    int modes;
    const char *layout;
    const char *keys;
    const char *want;
};

// Keycodes of the evdev keymap: 9 Esc, 10..21 the top row (1 .. =), 22
// Backspace, 23 Tab, 24.. the Q row, 36 Return, 37 left Ctrl, 38.. the A row,
// 49 the key left of 1, 50 left Shift, 51 the key left of Return on the A row
// (\ on us), 52.. the Z row, 62 right Shift, 64 left Alt, 65 space, 66 Caps
// Lock, 67 F1, 77 Num Lock, 78 Scroll Lock, 79..91 the keypad, 94 the key
// left of Z, 96 F12, 104 KP Enter, 105 right Ctrl, 106 KP /, 107 Print, 108
// right Alt, 110 Home, 118 Insert, 119 Delete, 125 KP =, 127 Pause, 133 134
// the Windows keys, 135 Menu.
static const Case cases[] = {
    {ALL, "us", "=38", "key 97;char 97;up 97"},
    {ALL, "us", "+50 =38 -50", "key 16;key 97;char 65;up 97;up 16"},
    {ALL, "us", "+64 =38 -64", "key 18;key 97;up 97;up 18"},  // Alt: no text
    // Ctrl: the Windows build's control characters.
    {ALL, "us", "+37 =38 -37", "key 17;key 97;char 1;up 97;up 17"},
    {ALL, "us", "+37 =52 -37", "key 17;key 122;char 26;up 122;up 17"},
    {ALL, "us", "+37 =34 -37", "key 17;key 219;char 27;up 219;up 17"},
    {ALL, "us", "+37 =51 -37", "key 17;key 220;char 28;up 220;up 17"},
    {ALL, "us", "+37 =35 -37", "key 17;key 221;char 29;up 221;up 17"},
    {ALL, "us", "+37 =49 -37", "key 17;key 192;up 192;up 17"},
    {ALL, "us", "+37 =65 -37", "key 17;key 32;char 32;up 32;up 17"},
    {ALL, "us", "+37 =10 -37", "key 17;key 49;up 49;up 17"},
    {ALL, "us", "+37 =11 -37", "key 17;key 50;up 50;up 17"},
    {ALL, "us", "+37 =12 -37", "key 17;key 51;up 51;up 17"},
    {ALL, "us", "+37 =17 -37", "key 17;key 56;up 56;up 17"},
    {ALL, "us", "+37 =20 -37", "key 17;key 189;up 189;up 17"},
    {ALL, "us", "+37 =21 -37", "key 17;key 187;up 187;up 17"},
    {ALL, "us", "+37 =47 -37", "key 17;key 186;up 186;up 17"},
    {ALL, "us", "+37 =61 -37", "key 17;key 191;up 191;up 17"},
    {ALL, "us", "+37 =36 -37", "key 17;key 13;char 10;up 13;up 17"},
    {ALL, "us", "+37 =22 -37", "key 17;key 8;char 8;up 8;up 17"},
    {ALL, "us", "+37 =23 -37", "key 17;key 9;up 9;up 17"},
    {ALL, "us", "+37 =119 -37", "key 17;key 46;up 46;up 17"},
    {ALL, "us", "+37 +50 =15 -50 -37", "key 17;key 16;key 54;char 30;up 54;up 16;up 17"},
    {ALL, "us", "+37 +50 =20 -50 -37", "key 17;key 16;key 189;char 31;up 189;up 16;up 17"},
    {ALL, "us", "+37 +50 =49 -50 -37", "key 17;key 16;key 192;char 30;up 192;up 16;up 17"},
    {ALL, "us", "+37 +50 =11 -50 -37", "key 17;key 16;key 50;up 50;up 16;up 17"},
    {ALL, "us", "+37 +50 =65 -50 -37", "key 17;key 16;key 32;up 32;up 16;up 17"},
    {ALL, "us", "+37 +50 =36 -50 -37", "key 17;key 16;key 13;up 13;up 16;up 17"},
    {ALL, "us", "+37 +50 =38 -50 -37", "key 17;key 16;key 97;char 1;up 97;up 16;up 17"},
    {ALL, "us", "+37 +50 =34 -50 -37", "key 17;key 16;key 219;char 27;up 219;up 16;up 17"},
    {ALL, "us", "+37 +50 =22 -50 -37", "key 17;key 16;key 8;char 8;up 8;up 16;up 17"},
    // The keyboard's control keys; Shift+Tab types a tab, Delete nothing.
    {ALL, "us", "+50 =23 -50", "key 16;key 9;char 9;up 9;up 16"},
    {ALL, "us", "=23 =22 =36 =104 =119", "key 9;char 9;up 9;key 8;char 8;up 8;key 13;char 13;up 13;key 13;char 13;up 13;key 46;up 46"},
    {ALL, "us", "=9", "key 27;char 27;up 27"},
    // The keypad: Num Lock off, then on; KP = has a code.
    {ALL, "us", "=79 =80 =81 =83 =84 =85 =87 =88 =89 =90 =91",
     "key 65360;up 65360;key 65362;up 65362;key 65365;up 65365;key 65361;up 65361;key 12;up 12;"
     "key 65363;up 65363;key 65367;up 65367;key 65364;up 65364;key 65366;up 65366;key 45;up 45;key 46;up 46"},
    {ALL, "us", "=106 =63 =82 =86 =125",
     "key 111;char 47;up 111;key 106;char 42;up 106;key 109;char 45;up 109;key 107;char 43;up 107;key 146;char 61;up 146"},
    {ALL, "us", "=77 =79 =87 =84 =90 =91 +37 =87 -37 =77",
     "key 144;up 144;key 103;char 55;up 103;key 97;char 49;up 97;key 101;char 53;up 101;key 96;char 48;up 96;"
     "key 110;char 46;up 110;key 17;key 97;char 49;up 97;up 17;key 144;up 144"},
    // Keys without a character.
    {ALL, "us", "=67 =96 =110 =118 =107 =133 =134 =135 =92",
     "key 65470;up 65470;key 65481;up 65481;key 65360;up 65360;key 45;up 45;key 44;up 44;key 91;up 91;"
     "key 92;up 92;key 93;up 93;key 18;up 18"},
    {ALL, "us", "=66 =66 =78 =78", "key 20;up 20;key 20;up 20;key 145;up 145;key 145;up 145"},
    {ALL, "us", "+37 =127 -37 +64 =107 -64", "key 17;key 3;up 3;up 17;key 18;key 44;up 44;up 18"},
    {ALL, "us", "=121 =122 =123 =171 =173 =172 =174 =148 =163",
     "key 173;up 173;key 174;up 174;key 175;up 175;key 176;up 176;key 177;up 177;key 179;up 179;key 178;up 178;"
     "key 183;up 183;key 180;up 180"},
    {ALL, "us", "=166 =167 =181 =225 =164 =180 =152 =150 =191",
     "key 166;up 166;key 167;up 167;key 168;up 168;key 170;up 170;key 171;up 171;key 172;up 172;key 182;up 182;"
     "key 95;up 95;key 124;up 124"},
    // German: the characters without a code of their own take their key's
    // US code; AltGr is 18 and types its characters.
    {ALL, "de", "=47 =48 =34 =20", "key 186;char 246;up 186;key 222;char 228;up 222;key 219;char 252;up 219;key 189;char 223;up 189"},
    {ALL, "de", "=51 =94 =29 =52 =35 =61",
     "key 220;char 35;up 220;key 226;char 60;up 226;key 122;char 122;up 122;key 121;char 121;up 121;"
     "key 187;char 43;up 187;key 189;char 45;up 189"},
    {ALL, "de", "+108 =24 -108 +108 =26 -108", "key 18;key 113;char 64;up 113;up 18;key 18;key 101;char 8364;up 101;up 18"},
    {ALL, "de", "+37 =29 -37 +37 =47 -37 +37 =35 -37",
     "key 17;key 122;char 26;up 122;up 17;key 17;key 186;char 246;up 186;up 17;key 17;key 187;up 187;up 17"},
    // Dead keys: an input method composes (the local one and uim alike); the
    // keys go down and up all the same.
    {COMPOSING, "de", "=49 =26", "key 192;up 192;key 101;char 234;up 101"},
    {COMPOSING, "de", "=21 =26", "key 187;up 187;key 101;char 233;up 101"},
    {COMPOSING, "de", "=49 =65", "key 192;up 192;key 32;char 94;up 32"},
    {NONE, "de", "=49 =26", "key 192;up 192;key 101;char 101;up 101"},
    // French: the top row gives the digits' codes, as Windows layouts do.
    {ALL, "fr", "=10 =11 =20 =21", "key 49;char 38;up 49;key 50;char 233;up 50;key 189;char 41;up 189;key 187;char 61;up 187"},
    {ALL, "fr", "=24 =38 =47 =51", "key 97;char 97;up 97;key 113;char 113;up 113;key 109;char 109;up 109;key 220;char 42;up 220"},
    // AZERTY moves the punctuation of the bottom row by one key: ',' keeps
    // its code on every layout, ';' ':' '!' take their keys' US codes (the
    // Windows layout has its own, docs/api.md).
    {ALL, "fr", "=58 =59 =60 =61 =49 =94",
     "key 188;char 44;up 188;key 188;char 59;up 188;key 190;char 58;up 190;key 191;char 33;up 191;"
     "key 192;char 178;up 192;key 226;char 60;up 226"},
    {COMPOSING, "fr", "=34 =24", "key 219;up 219;key 97;char 226;up 97"},
    // Russian: a Cyrillic letter's key is its Latin letter; Ctrl keeps the letter.
    {ALL, "ru", "=38 =47 =24", "key 97;char 1092;up 97;key 186;char 1078;up 186;key 113;char 1081;up 113"},
    {ALL, "ru", "+37 =38 -37", "key 17;key 97;char 1092;up 97;up 17"},
};

static const char *mode_name() { return mode == LOCAL ? "local" : mode == NONE ? "none" : "server"; }

static void run_table() {
    const char *current = "";
    for (const Case &c : cases) {
        if (!(c.modes & mode)) continue;
        if (strcmp(c.layout, current) != 0) set_layout(current = c.layout);
        expect_lines(std::string(mode_name()) + " " + c.layout + " " + c.keys, play(c.keys), c.want);
    }
    set_layout("us");
}

// xdotool types a symbol the layout lacks on a spare keycode, which it binds
// only while it presses that key: the key has no position, so it is 223
// (VK_OEM_8, as under Wine), and its release still comes.
static void typed_on_a_spare_key() {
    const struct {
        const char *keysym, *want;
    } rows[] = {
        {"eacute", "key 223;char 233;up 223"},
        {"Cyrillic_zhe", "key 223;char 1078;up 223"},
        {"EuroSign", "key 223;char 8364;up 223"},
        {"Greek_lamda", "key 223;char 955;up 223"},
    };
    for (const auto &row : rows) {
        key_events.clear();
        std::string command = std::string("xdotool key ") + row.keysym + " >/dev/null 2>&1";
        FILE *typing = popen(command.c_str(), "r");
        fcntl(fileno(typing), F_SETFL, O_NONBLOCK);
        char c;
        pump_until([&] { return read(fileno(typing), &c, 1) == 0; }, 5000);
        pclose(typing);
        std::vector<std::string> got = key_events;
        std::vector<std::string> rest = play("");
        got.insert(got.end(), rest.begin(), rest.end());
        expect_lines(std::string(mode_name()) + " xdotool " + row.keysym, got, row.want);
    }
}

// Details: the position code (the French 'a' key is the US 'q' key's
// position, 0x14), the modifier bits while one of two keys of a kind is
// released, AltGr's Alt, a release after the layout changed, and repeats.
static void details() {
    key_detail = true;
    expect_lines("position us q", play("=24"), "key 113 p0x14 m0 r0;char 113;up 113 p0x14 m0 r0");
    set_layout("fr");
    expect_lines("position fr a", play("=24"), "key 97 p0x14 m0 r0;char 97;up 97 p0x14 m0 r0");
    set_layout("us");
    expect_lines("two Shift keys", play("+50 +62 -62 =38 -50"),
                 "key 16 p0xE1 m1 r0;key 16 p0xE5 m1 r0;up 16 p0xE5 m1 r0;key 97 p0x04 m1 r0;char 65;"
                 "up 97 p0x04 m1 r0;up 16 p0xE1 m0 r0");
    expect_lines("two Ctrl keys", play("+37 +105 -105 =38 -37"),
                 "key 17 p0xE0 m4 r0;key 17 p0xE4 m4 r0;up 17 p0xE4 m4 r0;key 97 p0x04 m4 r0;char 1;"
                 "up 97 p0x04 m4 r0;up 17 p0xE0 m0 r0");
    expect_lines("two Alt keys", play("+64 +108 -108 =38 -64"),
                 "key 18 p0xE2 m8 r0;key 18 p0xE6 m8 r0;up 18 p0xE6 m8 r0;key 97 p0x04 m8 r0;"
                 "up 97 p0x04 m8 r0;up 18 p0xE2 m0 r0");
    set_layout("de");
    expect_lines("AltGr", play("+108 =24 -108"),
                 "key 18 p0xE6 m8 r0;key 113 p0x14 m8 r0;char 64;up 113 p0x14 m8 r0;up 18 p0xE6 m0 r0");
    set_layout("us");
    // The release is the press's key, whatever the new layout calls it: the
    // US z key is the German y key.
    expect_lines("press before the layout changes", play("+52"), "key 122 p0x1D m0 r0;char 122");
    set_layout("de");
    expect_lines("release after it changed", play("-52"), "up 122 p0x1D m0 r0");
    set_layout("us");
    key_detail = false;

    // A held key: detectable auto-repeat makes repeated presses, the first
    // not a repeat, the others repeats, each with its text, and one release.
    key_events.clear();
    Display *d = xtest_display();
    XTestFakeKeyEvent(d, 38, True, 0);
    XSync(d, False);
    key_detail = true;
    pump_until([] { return key_events.size() >= 8; }, 5000);  // four presses with their text
    std::vector<std::string> held = key_events;
    std::vector<std::string> released = play("-38");
    held.insert(held.end(), released.begin(), released.end());
    key_detail = false;
    int presses = 0, repeats = 0, releases = 0;
    for (const std::string &e : held) {
        if (e == "key 97 p0x04 m0 r0") ++presses;
        if (e == "key 97 p0x04 m0 r1") ++repeats;
        if (e == "up 97 p0x04 m0 r0") ++releases;
    }
    CHECK(held.size() >= 8);
    CHECK(!held.empty() && held.front() == "key 97 p0x04 m0 r0");
    CHECK_EQ(presses, 1);
    CHECK(repeats >= 3);
    CHECK_EQ(releases, 1);
    CHECK(!held.empty() && held.back() == "up 97 p0x04 m0 r0");
    if (presses != 1 || repeats < 3 || releases != 1) expect_lines("held a", held, "(one press, repeats, one release)");
}

// Creates a locale from glibc's sources in `dir` (the machine may have none
// but C and C.UTF-8); the tests point LOCPATH there.
static void make_locale(const char *dir, const char *name) {
    std::string command = std::string("localedef -i en_US -f UTF-8 ") + dir + "/" + name + " >/dev/null 2>&1";
    system(command.c_str());
    std::string check = std::string(dir) + "/" + name + "/LC_CTYPE";
    if (access(check.c_str(), R_OK) != 0) {
        printf("localedef could not make %s (the locales package has the sources)\n", name);
        exit(1);
    }
}

static pid_t start_uim_xim() {
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        setenv("LC_ALL", "en_US.UTF-8", 1);
        execlp("uim-xim", "uim-xim", static_cast<char *>(nullptr));
        _exit(127);
    }
    // Ready once it names itself among the root's input method servers.
    bool ready = false;
    for (int i = 0; i < 200 && !ready; ++i) {
        FILE *p = popen("xprop -root XIM_SERVERS 2>/dev/null", "r");
        char line[256] = "";
        if (p && fgets(line, sizeof line, p)) ready = strstr(line, "@server=uim") != nullptr;
        if (p) pclose(p);
        if (!ready) usleep(50000);
    }
    if (!ready) {
        printf("uim-xim did not register within 10 s\n");
        kill(pid, SIGKILL);
        exit(1);
    }
    return pid;
}

// Long commits: the local method plays the compose file's sequences, up to
// the 255 bytes its parser keeps of a result; the toolkit's first lookup
// buffer holds 64.
static std::string letters(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}
static const int commit_lengths[] = {63, 64, 65, 200, 255};

static void write_compose_file(const char *path) {
    FILE *f = fopen(path, "w");
    fprintf(f, "include \"%%L\"\n");
    for (int i = 0; i < 5; ++i)
        fprintf(f, "<dead_circumflex> <%d> : \"%s\"\n", i + 1, letters(commit_lengths[i]).c_str());
    fclose(f);
}

static void long_commits() {
    set_layout("de");
    for (int i = 0; i < 5; ++i) {
        std::string want = "key 192;up 192;key " + std::to_string('1' + i);
        for (char c : letters(commit_lengths[i])) want += ";char " + std::to_string(static_cast<int>(c));
        want += ";up " + std::to_string('1' + i);
        expect_lines("a commit of " + std::to_string(commit_lengths[i]) + " bytes",
                     play("=49 =" + std::to_string(10 + i)), want);
    }
    set_layout("us");
}

// A program that never swaps gets its input method and the keys' positions
// at its first key instead: that key still composes and has its position.
static void no_frame() {}
static void first_key_without_a_frame() {
    twInit(nullptr, nullptr);
    twSetWindowSize(200, 150);
    twOpenWindow("tarnwick keys");
    twOnDraw(no_frame);
    listen_to_keys();
    xdo("mousemove --window " + std::to_string(tw.x11.window) + " 50 50");
    key_detail = true;
    expect_lines(std::string(mode_name()) + " first key, no frame drawn", play("=49 =26"),
                 mode == NONE ? "key 192 p0x35 m0 r0;up 192 p0x35 m0 r0;key 101 p0x08 m0 r0;char 101;up 101 p0x08 m0 r0"
                              : "key 192 p0x35 m0 r0;up 192 p0x35 m0 r0;key 101 p0x08 m0 r0;char 234;up 101 p0x08 m0 r0");
    _exit(check_status());
}

int main(int argc, char **argv) {
    if (argc > 1 && strcmp(argv[1], "none") == 0) mode = NONE;
    if (argc > 1 && strcmp(argv[1], "server") == 0) mode = SERVER;
    char dir[] = "/tmp/tarnwick-locales.XXXXXX";
    pid_t uim = 0;
    if (mode != LOCAL) {
        mkdtemp(dir);
        setenv("LOCPATH", dir, 1);
    }
    char compose[] = "/tmp/tarnwick-compose.XXXXXX";
    if (mode == LOCAL) {
        close(mkstemp(compose));
        write_compose_file(compose);
        setenv("XCOMPOSEFILE", compose, 1);
        // A server that is not running: XOpenIM fails for it, and the local
        // method must be opened instead.
        setenv("XMODIFIERS", "@im=nowhere", 1);
    }
    if (mode == NONE) {
        make_locale(dir, "qq_QQ.UTF-8");  // a locale Xlib has never heard of
        CHECK(setlocale(LC_CTYPE, "qq_QQ.UTF-8") != nullptr);
    }
    if (mode == SERVER) {
        make_locale(dir, "en_US.UTF-8");
        CHECK(setlocale(LC_CTYPE, "en_US.UTF-8") != nullptr);
        setenv("XMODIFIERS", "@im=uim", 1);
        uim = start_uim_xim();
    }

    // The program's first key starts a composition: German from the start.
    CHECK_EQ(system("setxkbmap de"), 0);
    ChildResult without_frame = run_child(first_key_without_a_frame);
    CHECK_EQ(without_frame.status, 0);
    twInit(nullptr, nullptr);
    twSetWindowSize(200, 150);
    twOpenWindow("tarnwick keys");
    twOnDraw(draw);
    listen_to_keys();
    // The input method is opened once the first frame is out, before any key.
    pump_until([] { return tw.x11.input_ready != 0; }, 5000);
    CHECK_EQ(tw.x11.im == nullptr, mode == NONE);
    CHECK_EQ(tw.x11.ic == nullptr, mode == NONE);
    xdo("mousemove --window " + std::to_string(tw.x11.window) + " 50 50");
    expect_lines(std::string(mode_name()) + " first key: a dead key", play("=49 =26"),
                 mode == NONE ? "key 192;up 192;key 101;char 101;up 101" : "key 192;up 192;key 101;char 234;up 101");
    set_layout("us");

    run_table();
    if (mode == SERVER) CHECK(tw.x11.im_composing);  // the server took the keys: the copies were its
    if (mode == LOCAL) long_commits();
    typed_on_a_spare_key();
    details();

    if (mode == SERVER) {
        // The server goes away: the method and its context with it, and
        // text comes from the keysyms from then on.
        kill(uim, SIGTERM);
        waitpid(uim, nullptr, 0);
        pump_until([] { return tw.x11.ic == nullptr; }, 5000);
        CHECK(tw.x11.ic == nullptr);
        expect_lines("after the server ended", play("=38 +50 =38 -50"), "key 97;char 97;up 97;key 16;key 97;char 65;up 97;up 16");
    }

    // Esc's key callback quits: its text does not come after.
    quit_on_escape = true;
    key_events.clear();
    XTestFakeKeyEvent(xtest_display(), 9, True, 0);
    XTestFakeKeyEvent(xtest_display(), 9, False, 0);
    XSync(xtest_display(), False);
    pump_until([] { return tw.quit != 0; }, 5000);
    expect_lines("Escape quits", key_events, "key 27");
    if (mode != LOCAL) system((std::string("rm -rf ") + dir).c_str());
    if (mode == LOCAL) unlink(compose);
    printf("%s: %d failures\n", mode_name(), check_failures);
    return check_failures != 0;
}
