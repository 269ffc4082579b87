// Other X clients for the native test programs, as a user's desktop has
// them: a connection of its own that sends the toolkit's window what a
// window manager or another program would, a window manager started with a
// configuration of the test's, an X server of the test's own, and the
// processor time of a child.
#ifndef TARNWICK_TESTS_X11_CLIENTS_H
#define TARNWICK_TESTS_X11_CLIENTS_H

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>

#include <string>

#include "harness.h"

// A connection of another client on the test's display.
inline Display *other_client() {
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        printf("cannot open a second connection to the display\n");
        exit(1);
    }
    return d;
}

// What a window manager's close box sends: WM_DELETE_WINDOW of the
// WM_PROTOCOLS protocol.
inline void send_close(Window window) {
    Display *d = other_client();
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, window, False, NoEventMask, &event);
    XSync(d, False);
    XCloseDisplay(d);
}

// A child running `body` with its standard error in a file, to be waited
// for later: the parent acts on its window meanwhile.
struct RunningChild {
    pid_t pid;
    int err;  // the file its standard error goes to
    int pipe;  // read end of the child's notes to the parent (note_parent)
};

static int child_note_fd = -1;

// One byte from the child to the parent, to say it has reached a point.
inline void note_parent(char c) { (void)!write(child_note_fd, &c, 1); }

inline RunningChild start_child(void (*body)()) {
    fflush(stdout);
    fflush(stderr);
    char path[] = "/tmp/tarnwick-x11-err.XXXXXX";
    int err = mkstemp(path);
    unlink(path);
    int fds[2];
    if (pipe(fds) != 0) exit(1);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        check_failures = 0;  // the child's own
        child_note_fd = fds[1];
        dup2(err, 2);
        body();
        fflush(stdout);
        _exit(check_failures ? 3 : 0);
    }
    close(fds[1]);
    return RunningChild{pid, err, fds[0]};
}

// Waits for the child's note `c` for at most `limit_ms`; false if it never
// came (the child ended or is late).
inline bool await_note(const RunningChild &child, char c, int limit_ms) {
    long long end = now_ms() + limit_ms;
    for (;;) {
        long long left = end - now_ms();
        if (left <= 0) return false;
        pollfd p = {child.pipe, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) return false;
        char got = 0;
        if (read(child.pipe, &got, 1) != 1) return false;
        if (got == c) return true;
    }
}

// Its status and standard error once it ends, within `limit_ms`: killed and
// reported as status -SIGKILL if it has not ended by then.
inline ChildResult finish_child(const RunningChild &child, int limit_ms) {
    long long end = now_ms() + limit_ms;
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(child.pid, &status, WNOHANG)) == 0 && now_ms() < end) usleep(5000);
    if (done == 0) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, &status, 0);
    }
    ChildResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    lseek(child.err, 0, SEEK_SET);
    char buffer[512];
    ssize_t n;
    while ((n = read(child.err, buffer, sizeof buffer)) > 0)
        result.err.append(buffer, static_cast<size_t>(n));
    close(child.err);
    close(child.pipe);
    return result;
}

// The toolkit's window as another client finds it: the top-level window
// named `title` (under a window manager, inside its frame).
inline Window find_window(Display *d, Window w, const char *title) {
    char *name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        bool match = strcmp(name, title) == 0;
        XFree(name);
        if (match) return w;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) found = find_window(d, children[i], title);
        if (children) XFree(children);
    }
    return found;
}

inline Window await_window(Display *d, const char *title, int limit_ms) {
    long long end = now_ms() + limit_ms;
    Window w = 0;
    while (!(w = find_window(d, DefaultRootWindow(d), title)) && now_ms() < end) usleep(10000);
    return w;
}

// Starts openbox on the display with `rc_xml` as its whole configuration
// (in a directory of its own, so nothing of the user's is read) and waits
// until it manages the screen; its process id, or 0 when it did not get
// there within 10 s.
inline pid_t start_openbox(const std::string &rc_xml) {
    char dir[] = "/tmp/tarnwick-openbox.XXXXXX";
    if (!mkdtemp(dir)) return 0;
    std::string config = std::string(dir) + "/rc.xml";
    FILE *f = fopen(config.c_str(), "w");
    if (!f) return 0;
    fputs(rc_xml.c_str(), f);
    fclose(f);
    Display *d = other_client();
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    XDeleteProperty(d, DefaultRootWindow(d), check);  // a manager before leaves it behind
    XSync(d, False);
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        setenv("XDG_CONFIG_HOME", dir, 1);
        setenv("XDG_CACHE_HOME", dir, 1);
        execlp("openbox", "openbox", "--sm-disable", "--config-file", config.c_str(),
               static_cast<char *>(nullptr));
        _exit(127);
    }
    long long end = now_ms() + 10000;
    bool managing = false;
    while (!managing && now_ms() < end) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &after, &data);
        managing = data && count == 1;
        if (data) XFree(data);
        if (!managing) usleep(20000);
    }
    XCloseDisplay(d);
    if (!managing) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 0;
    }
    return pid;
}

// An X server of the test's own, 1280x1024 as the session's, with the extra
// arguments given (such as "-dpi", "144"); its process id and display name
// (":N"), or pid 0 when it did not start.
struct Server {
    pid_t pid;
    std::string display;
};

inline Server start_xvfb(const char *arg1, const char *arg2) {
    int fds[2];
    if (pipe(fds) != 0) return Server{0, ""};
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-nolisten", "tcp", "-screen",
               "0", "1280x1024x24", arg1, arg2, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    pollfd p = {fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return Server{0, ""};
    }
    return Server{pid, ":" + number};
}

inline void stop_process(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    long long end = now_ms() + 5000;
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (now_ms() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        usleep(10000);
    }
}

#endif
