// A scripted backend for testing the neutral core apart from any window
// system: events are queued closures that report to the core as a real
// backend's dispatch would, and every platform operation leaves a line in a
// log.
#ifndef TARNWICK_FAKE_PLATFORM_H
#define TARNWICK_FAKE_PLATFORM_H

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform.h"

// The fake keeps its own state in `fake`; the record needs a member only.
struct TwScripted {
    int opened = 0;
};
#define TW_PLATFORM_STATE TwScripted scripted

struct TwFake {
    std::deque<std::function<void()>> queue;  // events not yet dispatched
    // Events sent from elsewhere: the next retrieval handles them all before
    // it takes a queued one, as Win32's message calls do.
    std::deque<std::function<void()>> sent;
    std::vector<std::string> log;             // platform calls and callbacks, in order
    std::function<void()> on_open;            // what the platform delivers while the window opens
    std::function<void()> on_fullscreen;      // what it delivers inside the fullscreen call
    int client_width = 640, client_height = 480;
    int screen_width = 1280, screen_height = 1024;
    int window_x = 30, window_y = 40;
    unsigned int ticks = 1;  // the next clock reading
    std::string standard_output, standard_error;
    int swap_result = 1;
    int content_scale = 150;
    int refresh_rate = 75;
    int pointer_x = -7, pointer_y = 900;
    unsigned long long counter = 0, counter_frequency = 1000000000ull;
    // The context the window opens with, as GL reports it: GL_VERSION, and
    // what glGetIntegerv answers by name (a name not here leaves the value).
    const char *gl_version = nullptr;
    std::map<unsigned, int> gl_integers;
    bool context_from_request = true;  // what open tells tw_context_made
    int swap_interval_result = 1;
    bool connect_result = true;  // false: the window system cannot be reached
};
extern TwFake fake;

// tw_platform_exit unwinds to the test with the status instead of ending the process.
struct TwFakeExit {
    int status;
};
// The loop waited with nothing queued: a real platform would block forever.
struct TwFakeBlocked {};

void tw_fake_reset();  // the record and the fake as at process start
void tw_fake_queue(std::function<void()> event);
void tw_fake_send(std::function<void()> event);
std::string tw_fake_log();  // the log joined with spaces

// The scripted backend's operations (fake_platform.cpp) and its table.
bool tw_fake_connect();
void tw_fake_open_window(const char *title);
void tw_fake_wait_event();
bool tw_fake_poll_event();
int tw_fake_swap_buffers();
TwGLProc tw_fake_get_proc(const char *name);
int tw_fake_swap_interval(int interval);
void tw_fake_fullscreen();
int tw_fake_resize_window(int width, int height, int leaving_fullscreen);
void tw_fake_client_size(int *width, int *height);
void tw_fake_screen_size(int *width, int *height);
void tw_fake_window_pos(int *x, int *y);
int tw_fake_content_scale();
int tw_fake_refresh_rate();
void tw_fake_pointer(int *x, int *y);
void tw_fake_cursor(int mode);
void tw_fake_set_title(const char *title);
void tw_fake_show(int shown);
void tw_fake_move_window(int x, int y);
void tw_fake_size_rules();

inline constexpr TwPlatform tw_fake_platform = {
    "fake: unreachable\n",
    tw_fake_connect,
    tw_fake_open_window,
    tw_fake_wait_event,
    tw_fake_poll_event,
    tw_fake_swap_buffers,
    tw_fake_get_proc,
    tw_fake_swap_interval,
    tw_fake_fullscreen,
    tw_fake_resize_window,
    tw_fake_client_size,
    tw_fake_screen_size,
    tw_fake_window_pos,
    tw_fake_content_scale,
    tw_fake_refresh_rate,
    tw_fake_pointer,
    tw_fake_cursor,
    tw_fake_set_title,
    tw_fake_show,
    tw_fake_move_window,
    tw_fake_size_rules,
};
#define TW_PLATFORM tw_fake_platform

#endif
