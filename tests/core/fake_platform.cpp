/*
 * Stands in for a window system with one global record of scripted answers and a text log. Events
 * are closures in two deques: waiting or polling first drains the sent ones, then takes at most
 * one queued one, provided the core still calls the retrieval live. Window, GL and display calls
 * log a line before they answer from the record, so a test can compare exact call order; the
 * clock, counter, write and exit functions log nothing. Both globals keep their contents until
 * tw_fake_reset replaces them.
 */
#include "fake_platform.h"

#include <GL/gl.h>

#include "internal.h"

TwFake fake;

void tw_fake_reset() {
    // Assigning fresh objects restores every default, so closures, hooks and log lines left by an
    // earlier case cannot leak into the next.
    tw = TwState{};
    fake = TwFake{};
}

void tw_fake_queue(std::function<void()> event) { fake.queue.push_back(std::move(event)); }
void tw_fake_send(std::function<void()> event) { fake.sent.push_back(std::move(event)); }

std::string tw_fake_log() {
    std::string joined;
    // Entries that hold spaces are not quoted: "open:tarnwick test" followed by "draw" joins to
    // "open:tarnwick test draw".
    for (const std::string &line : fake.log) joined += (joined.empty() ? "" : " ") + line;
    return joined;
}

// The deque must not be empty. The closure is moved out and popped before it runs, so it may queue
// more events without disturbing itself.
static std::function<void()> tw_fake_pop(std::deque<std::function<void()>> &events) {
    std::function<void()> event = std::move(events.front());
    events.pop_front();
    return event;
}

// The sent events, then the queued one, which is dropped when the core says
// the retrieval is no longer live, as every backend asks it.
static void tw_fake_handle_sent() {
    while (!fake.sent.empty()) tw_fake_pop(fake.sent)();
}
static void tw_fake_dispatch_front() {
    std::function<void()> event = tw_fake_pop(fake.queue);
    // Asked after the pop, so a dropped event is consumed too: a sent quit ahead of a queued event
    // leaves "wait dropped" and an empty queue.
    if (!tw_retrieval_live()) {
        fake.log.push_back("dropped");
        return;
    }
    event();
}

bool tw_fake_connect() {
    fake.log.push_back("init");
    return fake.connect_result;
}

void tw_fake_open_window(const char *title) {
    fake.log.push_back(std::string("open:") + title);
    tw.scripted.opened = 1;
    // The context is reported before the hook delivers its events, so callbacks run by on_open
    // come after it.
    tw_context_made(fake.context_from_request);
    if (fake.on_open) fake.on_open();
}

void tw_fake_wait_event() {
    // Logged ahead of the sent events, while a poll logs after them.
    fake.log.push_back("wait");
    tw_fake_handle_sent();
    // Sent events alone do not end the wait, but one of them may have queued the event that does.
    if (fake.queue.empty()) throw TwFakeBlocked{};
    tw_fake_dispatch_front();
}

bool tw_fake_poll_event() {
    tw_fake_handle_sent();
    if (fake.queue.empty()) {
        fake.log.push_back("poll:empty");
        return false;
    }
    fake.log.push_back("poll");
    tw_fake_dispatch_front();
    // True means an event was taken, even if it was dropped instead of run.
    return true;
}

int tw_fake_swap_buffers() {
    fake.log.push_back("swap");
    return fake.swap_result;
}

TwGLProc tw_fake_get_proc(const char *name) {
    fake.log.push_back(std::string("get_proc:") + name);
    // Any name yields this function's own address, which is non-null and can be compared, but is
    // not meant to be called as a GL function.
    return reinterpret_cast<TwGLProc>(tw_fake_get_proc);
}

int tw_fake_swap_interval(int interval) {
    fake.log.push_back("swap_interval:" + std::to_string(interval));
    return fake.swap_interval_result;
}

// The two GL queries the core reads a context with.
const GLubyte *glGetString(GLenum name) {
    fake.log.push_back("gl_string:" + std::to_string(name));
    return name == GL_VERSION ? reinterpret_cast<const GLubyte *>(fake.gl_version) : nullptr;
}

void glGetIntegerv(GLenum name, GLint *value) {
    fake.log.push_back("gl_integer:" + std::to_string(name));
    // Using find keeps an unknown name from being inserted as a zero, which would then overwrite
    // the caller's value.
    auto it = fake.gl_integers.find(name);
    if (it != fake.gl_integers.end()) *value = it->second;
}

void tw_fake_fullscreen() {
    fake.log.push_back("fullscreen:" + std::to_string(tw.fullscreen));
    // Saved before the hook, which may resize the window and so leave fullscreen inside this very
    // call.
    tw.saved_x = fake.window_x;
    tw.saved_y = fake.window_y;
    if (fake.on_fullscreen) fake.on_fullscreen();
}

int tw_fake_resize_window(int width, int height, int leaving_fullscreen) {
    // The last field is the core's flag at the time of the call: "1024x768:1:0" is a resize that
    // leaves fullscreen with the flag already cleared.
    fake.log.push_back("resize_window:" + std::to_string(width) + "x" + std::to_string(height) +
                       ":" + std::to_string(leaving_fullscreen) + ":" +
                       std::to_string(tw.fullscreen));
    return 7;
}

void tw_fake_client_size(int *width, int *height) {
    fake.log.push_back("client_size");
    *width = fake.client_width;
    *height = fake.client_height;
}

void tw_fake_screen_size(int *width, int *height) {
    fake.log.push_back("screen_size");
    *width = fake.screen_width;
    *height = fake.screen_height;
}

void tw_fake_window_pos(int *x, int *y) {
    fake.log.push_back("window_pos");
    *x = fake.window_x;
    *y = fake.window_y;
}

unsigned int tw_platform_ticks_ms() { return fake.ticks; }

unsigned long long tw_platform_counter(unsigned long long *frequency) {
    *frequency = fake.counter_frequency;
    return fake.counter;
}

int tw_fake_content_scale() {
    fake.log.push_back("content_scale");
    return fake.content_scale;
}

int tw_platform_write(int descriptor, const void *bytes, int length) {
    // Descriptor 1 is standard output; any other number lands in standard_error.
    std::string &out = descriptor == 1 ? fake.standard_output : fake.standard_error;
    out.append(static_cast<const char *>(bytes), static_cast<size_t>(length));
    return length;
}

void tw_platform_exit(int status) { throw TwFakeExit{status}; }

int tw_fake_refresh_rate() {
    fake.log.push_back("refresh_rate");
    return fake.refresh_rate;
}

void tw_fake_pointer(int *x, int *y) {
    fake.log.push_back("pointer");
    *x = fake.pointer_x;
    *y = fake.pointer_y;
}

void tw_fake_cursor(int mode) { fake.log.push_back("cursor:" + std::to_string(mode)); }
void tw_fake_set_title(const char *title) { fake.log.push_back(std::string("title:") + title); }
void tw_fake_show(int shown) { fake.log.push_back("show:" + std::to_string(shown)); }

void tw_fake_move_window(int x, int y) {
    fake.log.push_back("move:" + std::to_string(x) + "," + std::to_string(y));
}

void tw_fake_size_rules() {
    // Reads the rules from the core's record, so they must be stored before the call. Resizable,
    // 100x50 to 800x600 at 4:3 logs "size_rules:1:100,50,800,600:4/3".
    fake.log.push_back("size_rules:" + std::to_string(tw.resizable) + ":" + std::to_string(tw.min_width) + "," +
                       std::to_string(tw.min_height) + "," + std::to_string(tw.max_width) + "," +
                       std::to_string(tw.max_height) + ":" + std::to_string(tw.aspect_numerator) + "/" +
                       std::to_string(tw.aspect_denominator));
}
