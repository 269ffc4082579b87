// TWQ_CONTENT_SCALE on X servers of the test's own: the resolution the
// resource string's Xft.dpi gives (set with xrdb -merge, as desktop settings
// do), else the one the screen's millimetre size gives (Xvfb -dpi), in
// percent of 96 dpi, rounded; values that are no resolution are passed over.
#include "clients.h"

// The child reports the scale on its standard error.
static void report_scale() {
    twInit(nullptr, nullptr);
    fprintf(stderr, "%d", twQuery(TWQ_CONTENT_SCALE));
    _exit(0);
}

static void before_init() {
    fprintf(stderr, "%d", twQuery(TWQ_CONTENT_SCALE));
    _exit(0);
}

int main() {
    struct Case {
        const char *dpi;        // Xvfb -dpi
        const char *resources;  // for xrdb -merge, or null
        int scale;
    } cases[] = {
        {"96", nullptr, 100},
        {"144", nullptr, 150},  // 1280 px in 226 mm: 143.9 dpi
        {"192", nullptr, 200},
        {"120", nullptr, 125},
        {"144", "Xft.dpi: 192\n", 200},
        {"96", "Xft.dpi: 120\n", 125},
        {"96", "Xft.dpi: 96\n", 100},
        {"96", "Xft.dpi: 143.5\n", 149},
        {"96", "*dpi: 144\n", 150},  // a resource of any class named dpi
        {"144", "Xft.dpi: 0\n", 150},
        {"144", "Xft.dpi: -96\n", 150},
        {"144", "Xft.dpi: 1e300\n", 150},
        {"144", "Xft.dpi: nan\n", 150},
        {"144", "Xft.dpi: ninety-six\n", 150},
        {"144", "Xft.antialias: 1\n", 150},
    };
    for (const Case &c : cases) {
        Server server = start_xvfb("-dpi", c.dpi);
        CHECK(server.pid != 0);
        if (!server.pid) continue;
        setenv("DISPLAY", server.display.c_str(), 1);
        if (c.resources) {
            FILE *xrdb = popen("xrdb -merge", "w");
            CHECK(xrdb != nullptr);
            if (xrdb) {
                fputs(c.resources, xrdb);
                CHECK_EQ(pclose(xrdb), 0);
            }
        }
        ChildResult r = run_child(report_scale);
        stop_process(server.pid);
        int before = check_failures;
        CHECK_EQ(r.status, 0);
        CHECK(r.err == std::to_string(c.scale));
        if (check_failures != before)
            printf("  -dpi %s, resources \"%s\": scale \"%s\", expected %d\n", c.dpi,
                   c.resources ? c.resources : "", r.err.c_str(), c.scale);
    }
    ChildResult r = run_child(before_init);
    CHECK(r.err == "100");
    return check_failures ? 1 : 0;
}
