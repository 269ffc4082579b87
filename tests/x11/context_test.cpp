// GL contexts on a real X server: every request of tests/context_cases.h in
// a child process, whose answers are read back inside it, and the refused
// requests, which must end their child with status 1 and the message byte
// for byte, whatever X error GLX raised on the way. Then what loading and
// the swap interval give for GLX's own functions on a server without swap
// control (Xvfb).
#include "harness.h"
#include "../context_cases.h"

// GLX hands out a stub for any gl name; Xvfb advertises no swap control.
static const int xvfb_swaps[][2] = {{0, 0}, {1, 0}, {-1, 0}};
static const BackendFacts xvfb_facts = {false, xvfb_swaps, 3};

static int glx_case;

// A child counts its own failures, not the parent's so far.
static void context_child() {
    check_failures = 0;
    _exit(context_run(context_cases[glx_case], xvfb_facts));
}
static void refused_child() { _exit(context_refused_run(refused_cases[glx_case])); }

// The glX functions: those of GLX itself and of advertised extensions are
// handed out, GLX_EXT_swap_control's is not (the stub glXGetProcAddressARB
// gives for it crashes when called), nor a glX name nobody defines.
static void glx_functions_child() {
    check_failures = 0;
    context_open(3, 3, TW_CONTEXT_CORE);
    CHECK(twGetProcAddress("glXChooseFBConfig") != nullptr);
    CHECK(twGetProcAddress("glXCreateContextAttribsARB") != nullptr);
    CHECK(twGetProcAddress("glXQueryCurrentRendererIntegerMESA") != nullptr);
    CHECK(twGetProcAddress("glXSwapIntervalEXT") == nullptr);
    CHECK(twGetProcAddress("glXSwapIntervalMESA") == nullptr);
    CHECK(twGetProcAddress("glXSwapIntervalSGI") == nullptr);
    CHECK(twGetProcAddress("glXNoSuchFunctionTarnwick") == nullptr);
    CHECK(twGetProcAddress("glX") == nullptr);
    _exit(check_failures);
}

int main() {
    setvbuf(stdout, nullptr, _IONBF, 0);
    for (glx_case = 0; glx_case < static_cast<int>(sizeof context_cases / sizeof *context_cases); ++glx_case) {
        ChildResult r = run_child(context_child);
        if (r.status != 0) printf("[%s] status %d, stderr \"%s\"\n", context_cases[glx_case].name, r.status, r.err.c_str());
        CHECK_EQ(r.status, 0);
    }
    for (glx_case = 0; glx_case < static_cast<int>(sizeof refused_cases / sizeof *refused_cases); ++glx_case) {
        ChildResult r = run_child(refused_child);
        if (r.status != 1 || r.err != refused_message)
            printf("[%s] status %d, stderr \"%s\"\n", refused_cases[glx_case].name, r.status, r.err.c_str());
        CHECK_EQ(r.status, 1);
        CHECK(r.err == refused_message);
    }
    ChildResult r = run_child(glx_functions_child);
    CHECK_EQ(r.status, 0);
    return check_failures;
}
