// What a retrieval brought is dispatched only while the window exists and
// quit is as it was when the pass began retrieving: the rule the core keeps
// for every backend (tw_retrieval_live), which the scripted backend asks as
// the real ones do; and twInit's connect, which may find no window system.
#include "core_fixture.h"

using Retrieval = Core;

// The quit that counts is one made during the retrieval: a program that quit
// earlier and goes on with passes of its own still gets its events, a sent
// event that quits or destroys drops the one retrieved behind it.
TEST_F(Retrieval, TheRetrievedEventFlowsOnlyWhileQuitIsAsThePassBeganAndTheWindowExists) {
    struct Case {
        const char *name;
        bool quit_before;  // the program quit before this pass
        int sent;          // 0 none, 1 a sent event quits, 2 a sent event destroys
        const char *log;
    } cases[] = {
        {"nothing happens", false, 0, "wait posted poll:empty draw"},
        {"the program quit before the pass", true, 0, "wait posted"},
        {"a sent event quits", false, 1, "wait dropped"},
        {"a sent event destroys", false, 2, "wait dropped"},
        {"a sent event destroys after an earlier quit", true, 2, "wait dropped"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tw_fake_reset();
        open_settled();
        tw.redraw_pending = 1;
        tw.visible = 0;  // a frame owed to a hidden window: the pass waits
        if (c.quit_before) twQuit();
        if (c.sent) tw_fake_send(c.sent == 1 ? twQuit : tw_event_destroyed);
        tw_fake_queue([] {
            log_line("posted");
            tw.visible = 1;
        });
        twPollEvents();
        EXPECT_EQ(tw_fake_log(), c.log);
    }
}

// Outside any pass (a backend's own wait inside twOpenWindow or a resize
// called from the program's main code) nothing is dispatched after a quit,
// also once a pass that began after that quit has ended.
TEST_F(Retrieval, OutsideAPassNothingFlowsAfterAQuitOrADestroy) {
    open_settled();
    EXPECT_TRUE(tw_retrieval_live());
    twQuit();
    EXPECT_FALSE(tw_retrieval_live());
    twOnIdle(on_idle);
    tw_fake_queue([] { log_line("inside:" + std::to_string(tw_retrieval_live())); });
    twPollEvents();
    EXPECT_EQ(tw_fake_log(), "poll inside:1");
    EXPECT_FALSE(tw_retrieval_live());

    tw_fake_reset();
    open_settled();
    tw_event_destroyed();
    EXPECT_FALSE(tw_retrieval_live());
}

// A pass nested in a callback keeps its own record and gives the outer one
// back: a sent event that quits and then runs a pass of its own still drops
// what the outer retrieval took behind it.
TEST_F(Retrieval, APassNestedInASentEventGivesTheOuterRecordBack) {
    open_shown();
    tw_fake_send([] {
        twQuit();
        twPollEvents();
    });
    tw_fake_queue([] { log_line("nested"); });
    tw_fake_queue([] { log_line("outer"); });
    twPollEvents();
    EXPECT_EQ(tw_fake_log(), "poll nested poll dropped");
}

// A window system that cannot be reached ends the process with the table's
// own message, before anything else is asked of the platform.
using Connect = Core;
TEST_F(Connect, AnUnreachableWindowSystemIsFatalWithTheTablesMessage) {
    fake.connect_result = false;
    try {
        twInit(nullptr, nullptr);
        FAIL() << "returned";
    } catch (const TwFakeExit &e) {
        EXPECT_EQ(e.status, 1);
    }
    EXPECT_EQ(fake.standard_error, tw_fake_platform.unreachable);
    EXPECT_EQ(fake.standard_error, "fake: unreachable\n");
    EXPECT_EQ(tw_fake_log(), "init");
}
