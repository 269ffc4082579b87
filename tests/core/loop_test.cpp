// The main loop's promises, whatever the backend: its pass order, when it
// blocks, coalescing, quitting and the draw's conditions.
#include "core_fixture.h"

using Loop = Core;

TEST_F(Loop, OnePassRunsSizeThenEveryQueuedEventThenIdleThenOneDraw) {
    open_shown();
    twOnResize(on_resize);
    twOnIdle(on_idle);
    fake.client_width = 800;
    fake.client_height = 600;
    tw_fake_queue([] { log_line("event1"); });
    tw_fake_queue([] { log_line("event2"); });
    twPollEvents();
    EXPECT_EQ(tw_fake_log(),
              "client_size resize:800x600 poll event1 poll event2 poll:empty idle draw");
    EXPECT_EQ(tw.win_width, 800);
    EXPECT_EQ(tw.win_height, 600);
    EXPECT_EQ(tw.reshape_pending, 0);
    EXPECT_EQ(tw.redraw_pending, 0);
}

// The loop may wait for an event only with no frame owed and no idle work;
// otherwise it only polls, so a spinning program never stalls.
TEST_F(Loop, BlocksForOneEventOnlyWhenNothingIsPending) {
    struct Case {
        int redraw;
        bool idle;
        const char *log;
    } cases[] = {
        {0, false, "wait event poll:empty"},
        {1, false, "poll event poll:empty draw"},
        {0, true, "poll event poll:empty idle"},
        {1, true, "poll event poll:empty idle draw"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("redraw ") + std::to_string(c.redraw) + " idle " + std::to_string(c.idle));
        tw_fake_reset();
        open_settled();
        tw.redraw_pending = c.redraw;
        twOnIdle(c.idle ? on_idle : nullptr);
        tw_fake_queue([] { log_line("event"); });
        twPollEvents();
        EXPECT_EQ(tw_fake_log(), c.log);
    }
}

TEST_F(Loop, AnEventThatArrivesWhileWaitingIsFollowedByTheQueuedOnes) {
    open_settled();
    tw_fake_queue([] { tw_event_paint(); });
    tw_fake_queue([] { log_line("second"); });
    twPollEvents();
    EXPECT_EQ(tw_fake_log(), "wait poll second poll:empty draw");
}

TEST_F(Loop, ManyRedrawRequestsBeforeAPassGiveOneFrame) {
    open_settled();
    twRequestRedraw();
    for (int i = 0; i < 3; ++i) tw_fake_queue([] { tw_event_paint(); });
    tw_fake_queue([] { twRequestRedraw(); });
    twPollEvents();
    EXPECT_EQ(tw_fake_log(), "poll poll poll poll poll:empty draw");
    // Nothing is owed now, so the next pass waits.
    tw_fake_queue([] { log_line("later"); });
    twPollEvents();
    EXPECT_EQ(fake.log.back(), "poll:empty");
    EXPECT_EQ(fake.log[fake.log.size() - 3], "wait");
}

TEST_F(Loop, QuitDuringAQueuedEventEndsThePassRightAfterIt) {
    open_shown();
    twOnIdle(on_idle);
    tw_fake_queue([] { log_line("first"); });
    tw_fake_queue([] { twQuit(); });
    tw_fake_queue([] { log_line("never"); });
    twPollEvents();
    EXPECT_EQ(tw_fake_log(), "poll first poll");
    EXPECT_EQ(fake.queue.size(), 1u);
    EXPECT_EQ(tw.redraw_pending, 1);  // the frame was skipped, not drawn
}

TEST_F(Loop, QuitDuringTheWaitedEventSkipsTheQueue) {
    open_settled();
    tw_fake_queue([] { tw_event_destroyed(); });
    tw_fake_queue([] { log_line("never"); });
    twPollEvents();
    EXPECT_EQ(tw_fake_log(), "wait");
    EXPECT_EQ(tw.quit, 1);
}

TEST_F(Loop, RunPassesUntilAnEventQuits) {
    open_shown();
    twOnDraw([] {
        log_line("draw");
        tw_fake_queue([] { twQuit(); });
    });
    tw_fake_queue([] { log_line("one"); });
    twRun();
    // Pass 1 owes the opening frame; pass 2 has nothing owed and waits for
    // the event that quits.
    EXPECT_EQ(tw_fake_log(), "poll one poll:empty draw wait");
    EXPECT_EQ(tw.quit, 1);
}

TEST_F(Loop, RunWithQuitAlreadySetReturnsWithoutAPass) {
    tw.quit = 1;  // not even the missing draw callback is noticed
    twRun();
    EXPECT_EQ(tw_fake_log(), "");
}

// A frame owed to a hidden window is no reason to stay awake: the pass
// blocks until something happens, and the frame comes once it is shown.
TEST_F(Loop, AHiddenWindowIsNotDrawnAndWaitsWithItsFrameOwed) {
    open_shown();
    tw_event_visibility(0);
    EXPECT_THROW(twPollEvents(), TwFakeBlocked);
    EXPECT_EQ(tw.redraw_pending, 1);
    fake.log.clear();
    tw_fake_queue([] { tw_event_visibility(1); });
    twPollEvents();
    EXPECT_EQ(tw_fake_log(), "wait poll:empty draw");
}

// Without a window nothing can arrive: a pass neither waits nor polls, and
// twRun returns, before the window opens and after it is gone.
TEST_F(Loop, WithoutAWindowAPassReturnsAndRunEnds) {
    twOnDraw(on_draw);
    twOnIdle(on_idle);
    twPollEvents();
    twRun();
    EXPECT_EQ(tw_fake_log(), "");
    EXPECT_EQ(twQuery(TWQ_WINDOW_OPEN), 0);
    open_shown();
    EXPECT_EQ(twQuery(TWQ_WINDOW_OPEN), 1);
    tw_fake_queue([] { tw_event_destroyed(); });
    twPollEvents();
    fake.log.clear();
    tw.quit = 0;  // a program that goes on polling after the window went
    twPollEvents();
    twRun();
    EXPECT_EQ(tw_fake_log(), "");
}

TEST_F(Loop, AMissingDrawCallbackIsFatalEvenWithoutAWindow) {
    EXPECT_THROW(twPollEvents(), TwFakeExit);
    EXPECT_EQ(fake.standard_error, "display callback not set");
}

TEST_F(Loop, TheIdleSlotIsReadAfterTheEvents) {
    open_settled();
    tw.redraw_pending = 1;
    tw_fake_queue([] { twOnIdle(on_idle); });
    twPollEvents();
    EXPECT_EQ(tw_fake_log(), "poll poll:empty idle draw");

    tw_fake_reset();
    open_settled();
    twOnIdle(on_idle);
    tw_fake_queue([] { twOnIdle(nullptr); });
    twPollEvents();
    EXPECT_EQ(tw_fake_log(), "poll poll:empty");
}

TEST_F(Loop, ARequestFromInsideTheDrawAsksForTheNextFrame) {
    open_shown();
    twOnDraw([] {
        log_line("draw");
        twRequestRedraw();
    });
    twPollEvents();
    twPollEvents();
    EXPECT_EQ(tw_fake_log(), "poll:empty draw poll:empty draw");
}

TEST_F(Loop, AMissingDrawCallbackIsFatalBeforeAnyEvent) {
    open_shown();
    twOnResize(on_resize);  // a size is owed too, and must not be told
    twOnDraw(nullptr);
    tw_fake_queue([] { log_line("never"); });
    try {
        twPollEvents();
        FAIL() << "returned";
    } catch (const TwFakeExit &e) {
        EXPECT_EQ(e.status, 1);
    }
    EXPECT_EQ(fake.standard_error, "display callback not set");
    EXPECT_EQ(fake.standard_output, "");
    EXPECT_EQ(tw_fake_log(), "");
}

// A resize callback registered late still learns the size once.
TEST_F(Loop, AReshapeWaitsForAResizeCallback) {
    open_shown();
    twPollEvents();
    EXPECT_EQ(tw.reshape_pending, 1);
    EXPECT_EQ(tw.win_width, 0);
    fake.log.clear();
    twOnResize(on_resize);
    twRequestRedraw();
    twPollEvents();
    twRequestRedraw();
    twPollEvents();
    EXPECT_EQ(tw_fake_log(), "client_size resize:640x480 poll:empty draw poll:empty draw");
}

TEST_F(Loop, OpeningLeavesASizeAndAFrameOwedAfterThePlatformsOwnEvents) {
    twOnResize(on_resize);
    fake.on_open = [] {
        tw_event_size(300, 200);  // settles the reshape for now...
        tw_event_visibility(1);
    };
    twOpenWindow("tarnwick test");
    EXPECT_EQ(tw_fake_log(), "open:tarnwick test resize:300x200");
    EXPECT_EQ(tw.reshape_pending, 1);  // ...but the open owes one anyway
    EXPECT_EQ(tw.redraw_pending, 1);
}

TEST_F(Loop, SwapPassesThePlatformsResultOn) {
    fake.swap_result = 0;
    EXPECT_EQ(twSwapBuffers(), 0);
    fake.swap_result = 1;
    EXPECT_EQ(twSwapBuffers(), 1);
}

TEST_F(Loop, FullscreenOnceUntilAResizeLeavesIt) {
    open_settled();
    twFullscreen();
    twFullscreen();
    EXPECT_EQ(tw.fullscreen, 1);
    EXPECT_EQ(twResizeWindow(1024, 768), 7);
    EXPECT_EQ(twResizeWindow(800, 600), 7);
    // The flag is set before the platform goes fullscreen and cleared before
    // it moves the window back, whose events may run callbacks that ask for
    // the other one.
    EXPECT_EQ(tw_fake_log(), "fullscreen:1 resize_window:1024x768:1:0 resize_window:800x600:0:0");
    EXPECT_EQ(tw.saved_x, 30);
    EXPECT_EQ(tw.saved_y, 40);
}

// A resize callback that runs nested in twFullscreen and asks for a size
// there leaves fullscreen at once; the next twFullscreen goes fullscreen again.
TEST_F(Loop, AResizeFromInsideFullscreenLeavesItAndTheNextFullscreenWorks) {
    open_settled();
    fake.on_fullscreen = [] { twResizeWindow(320, 200); };
    twFullscreen();
    EXPECT_EQ(tw.fullscreen, 0);
    fake.on_fullscreen = nullptr;
    twFullscreen();
    EXPECT_EQ(tw.fullscreen, 1);
    EXPECT_EQ(tw_fake_log(), "fullscreen:1 resize_window:320x200:1:0 fullscreen:1");
}

// A quit from a callback that runs outside dispatch leaves the rest of the
// pass to run; twRun returns after it.
TEST_F(Loop, QuitFromResizeIdleOrDrawFinishesThePass) {
    struct Case {
        const char *name;
        void (*setup)();
        const char *log;
    } cases[] = {
        {"resize",
         [] {
             twOnResize([](int w, int h) {
                 on_resize(w, h);
                 twQuit();
             });
             tw.reshape_pending = 1;
         },
         "client_size resize:640x480 poll:empty idle draw"},
        {"idle",
         [] {
             twOnIdle([] {
                 on_idle();
                 twQuit();
             });
         },
         "poll:empty idle draw"},
        {"draw",
         [] {
             twOnDraw([] {
                 on_draw();
                 twQuit();
             });
         },
         "poll:empty idle draw"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tw_fake_reset();
        open_settled();
        twOnIdle(on_idle);
        tw.redraw_pending = 1;
        c.setup();
        twRun();
        EXPECT_EQ(tw_fake_log(), c.log);
        EXPECT_EQ(tw.quit, 1);
    }
}

// The quit was there before the retrieval, so the event it took is still
// dispatched, and the pass ends after it.
TEST_F(Loop, AQuitFromTheResizeCallbackStillTakesAndDispatchesOneEvent) {
    for (bool waits : {true, false}) {
        SCOPED_TRACE(waits ? "waiting" : "polling");
        tw_fake_reset();
        open_settled();
        tw.reshape_pending = 1;
        twOnResize([](int, int) { twQuit(); });
        if (!waits) twOnIdle(on_idle);
        tw_fake_queue([] { log_line("first"); });
        tw_fake_queue([] { log_line("second"); });
        twPollEvents();
        EXPECT_EQ(tw_fake_log(), std::string("client_size ") + (waits ? "wait" : "poll") + " first");
        EXPECT_EQ(fake.queue.size(), 1u);
    }
}

// An event sent from elsewhere runs inside the retrieval. When it destroys
// the window or changes quit, the pass ends there: no further event, no
// idle, no frame, even when the retrieval found nothing else.
TEST_F(Loop, AnEventSentDuringARetrievalThatDestroysOrQuitsEndsThePass) {
    struct Case {
        const char *name;
        bool waits;           // nothing pending: the retrieval is the wait
        bool quit_in_resize;  // quit already set when the retrieval begins
        bool destroys;        // the sent event destroys the window, else it quits
        bool posted;          // an event is queued behind it
        const char *log;
    } cases[] = {
        {"destroy during the wait", true, false, true, true, "wait dropped"},
        {"quit during the wait", true, false, false, true, "wait dropped"},
        {"destroy while polling", false, false, true, true, "poll dropped"},
        {"quit while polling, nothing queued", false, false, false, false, "poll:empty"},
        {"destroy after a quit from resize", false, true, true, true, "client_size poll dropped"},
        {"destroy after a quit from resize, nothing queued", false, true, true, false,
         "client_size poll:empty"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tw_fake_reset();
        open_shown();
        if (c.waits) tw.redraw_pending = 0;
        if (!c.waits) twOnIdle(on_idle);
        tw.reshape_pending = c.quit_in_resize;
        twOnResize([](int, int) { twQuit(); });
        tw_fake_send(c.destroys ? tw_event_destroyed : twQuit);
        if (c.posted) tw_fake_queue([] { log_line("posted"); });
        twPollEvents();
        EXPECT_EQ(tw_fake_log(), c.log);
        EXPECT_EQ(tw.quit, 1);
        EXPECT_EQ(tw.destroyed, c.destroys ? 1 : 0);
    }
}

TEST_F(Loop, AnEventSentDuringARetrievalThatNeitherDestroysNorQuitsComesFirst) {
    open_shown();
    tw_fake_send([] { log_line("sent"); });
    tw_fake_queue([] { log_line("posted"); });
    twPollEvents();
    EXPECT_EQ(tw_fake_log(), "sent poll posted poll:empty draw");
}
