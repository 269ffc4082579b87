// The context's read-back from what GL answers, the classic context's
// judgement of a request, and the public halves of loading and the swap
// interval, against the scripted backend and its scripted GL.
#include <climits>

#include "core_fixture.h"

namespace {

enum : unsigned {
    VERSION = 0x1F02, MAJOR = 0x821B, MINOR = 0x821C, FLAGS = 0x821E, PROFILE_MASK = 0x9126,
};
const std::string kString = "gl_string:" + std::to_string(VERSION);
const std::string kMajor = "gl_integer:" + std::to_string(MAJOR);
const std::string kMinor = "gl_integer:" + std::to_string(MINOR);
const std::string kFlags = "gl_integer:" + std::to_string(FLAGS);
const std::string kProfile = "gl_integer:" + std::to_string(PROFILE_MASK);

struct ReadCase {
    const char *what;
    const char *version;                 // GL_VERSION
    std::map<unsigned, int> integers;    // what glGetIntegerv answers
    std::vector<std::string> asked;      // the GL calls, in order
    int major, minor, profile, flags, immediate;
};

struct Read : Core, ::testing::WithParamInterface<ReadCase> {};

// Read as a request's context is made; no key asks GL again.
TEST_P(Read, AsksOnlyWhatTheVersionHasAndReportsIt) {
    const ReadCase &c = GetParam();
    fake.gl_version = c.version;
    fake.gl_integers = c.integers;
    twSetContextFlags(TW_CONTEXT_COMPAT);
    twOpenWindow("t");
    std::vector<std::string> asked(fake.log.begin() + 1, fake.log.end());  // after "open:t"
    EXPECT_EQ(asked, c.asked);
    fake.log.clear();
    EXPECT_EQ(twQuery(TWQ_CONTEXT_MAJOR), c.major);
    EXPECT_EQ(twQuery(TWQ_CONTEXT_MINOR), c.minor);
    EXPECT_EQ(twQuery(TWQ_CONTEXT_PROFILE), c.profile);
    EXPECT_EQ(twQuery(TWQ_CONTEXT_FLAGS), c.flags);
    EXPECT_EQ(tw_immediate_mode(), c.immediate);
    EXPECT_EQ(tw_fake_log(), "");
}

const std::vector<std::string> kFour = {kString, kMajor, kMinor, kProfile, kFlags};

INSTANTIATE_TEST_SUITE_P(
    Strings, Read,
    ::testing::Values(
        ReadCase{"core", "4.5 (Core Profile) Mesa 22.3.6", {{MAJOR, 4}, {MINOR, 5}, {PROFILE_MASK, 1}, {FLAGS, 0}},
                 kFour, 4, 5, TW_CONTEXT_CORE, 0, 0},
        ReadCase{"compatibility", "4.5 (Compatibility Profile) Mesa 22.3.6",
                 {{MAJOR, 4}, {MINOR, 5}, {PROFILE_MASK, 2}, {FLAGS, 0}}, kFour, 4, 5, TW_CONTEXT_COMPAT, 0, 1},
        // The integers win over the string, and robust access (0x4) is no
        // flag of the toolkit's.
        ReadCase{"integers_win", "4.1 whatever", {{MAJOR, 4}, {MINOR, 6}, {PROFILE_MASK, 1}, {FLAGS, 0xF}}, kFour, 4,
                 6, TW_CONTEXT_CORE, TW_CONTEXT_FORWARD | TW_CONTEXT_DEBUG | TW_CONTEXT_NO_ERROR, 0},
        // Forward-compatible alone takes immediate mode away.
        ReadCase{"forward_compat", "3.0 Mesa", {{MAJOR, 3}, {MINOR, 0}, {FLAGS, 1}},
                 {kString, kMajor, kMinor, kFlags}, 3, 0, TW_CONTEXT_COMPAT, TW_CONTEXT_FORWARD, 0},
        // A profile mask without the core bit counts as compatibility.
        ReadCase{"mask_without_bits", "3.2", {{MAJOR, 3}, {MINOR, 2}, {PROFILE_MASK, 0}, {FLAGS, 0}}, kFour, 3, 2,
                 TW_CONTEXT_COMPAT, 0, 1},
        ReadCase{"gl_3_1", "3.1 Mesa", {{MAJOR, 3}, {MINOR, 1}, {FLAGS, 2}}, {kString, kMajor, kMinor, kFlags}, 3,
                 1, TW_CONTEXT_COMPAT, TW_CONTEXT_DEBUG, 1},
        ReadCase{"gl_2_1", "2.1 Mesa 7.0", {}, {kString}, 2, 1, TW_CONTEXT_COMPAT, 0, 1},
        ReadCase{"gl_1_1", "1.1.0", {}, {kString}, 1, 1, TW_CONTEXT_COMPAT, 0, 1},
        ReadCase{"es_1_1", "OpenGL ES-CM 1.1 Mesa 22.3.6", {}, {kString}, 1, 1, TW_CONTEXT_ES, 0, 0},
        // ES 3.0 and 3.1 have the version integers but not the flags; no
        // ES has the profile mask.
        ReadCase{"es_3_1", "OpenGL ES 3.1 Mesa", {{MAJOR, 3}, {MINOR, 1}}, {kString, kMajor, kMinor}, 3, 1,
                 TW_CONTEXT_ES, 0, 0},
        ReadCase{"es_3_2", "OpenGL ES 3.2 Mesa 22.3.6", {{MAJOR, 3}, {MINOR, 2}, {FLAGS, 2}},
                 {kString, kMajor, kMinor, kFlags}, 3, 2, TW_CONTEXT_ES, TW_CONTEXT_DEBUG, 0},
        ReadCase{"no_string", nullptr, {}, {kString}, 0, 0, 0, 0, 1},
        ReadCase{"no_digits", "unknown", {}, {kString}, 0, 0, TW_CONTEXT_COMPAT, 0, 1},
        ReadCase{"major_alone", "2 Mesa", {}, {kString}, 2, 0, TW_CONTEXT_COMPAT, 0, 1},
        // Digits without end stop growing instead of overflowing; a major
        // that large reads the integers, and goes by their answers (none
        // here, so 0.0, which has neither mask nor flags).
        ReadCase{"huge", "99999999999999999999.9", {}, {kString, kMajor, kMinor}, 0, 0, TW_CONTEXT_COMPAT, 0, 1}),
    [](const ::testing::TestParamInfo<ReadCase> &info) { return std::string(info.param.what); });

// Without a request nothing is read until a key needs it, and then once.
TEST_F(Core, TheClassicContextIsReadAtTheFirstKeyThatNeedsIt) {
    fake.gl_version = "2.1 Mesa";
    twOpenWindow("t");
    EXPECT_EQ(tw_fake_log(), "open:t");
    fake.log.clear();
    EXPECT_EQ(twQuery(TWQ_CONTEXT_FLAGS), 0);
    EXPECT_EQ(tw_fake_log(), kString);
    EXPECT_EQ(twQuery(TWQ_CONTEXT_MAJOR), 2);
    EXPECT_EQ(tw_fake_log(), kString);
}

struct Judgement {
    const char *what;
    int major, minor, flags;
    const char *version;
    bool meets;
};

struct Classic : Core, ::testing::WithParamInterface<Judgement> {};

// The classic context made for a request: the window opens when it meets
// it, and the process ends with the message otherwise.
TEST_P(Classic, MeetsTheRequestOrEndsTheProcess) {
    const Judgement &c = GetParam();
    fake.gl_version = c.version;
    fake.gl_integers = {{MAJOR, 4}, {MINOR, 5}, {PROFILE_MASK, 2}};
    fake.context_from_request = false;
    twSetContextVersion(c.major, c.minor);
    twSetContextFlags(c.flags);
    if (c.meets) {
        twOpenWindow("t");
        EXPECT_EQ(fake.standard_error, "");
    } else {
        try {
            twOpenWindow("t");
            ADD_FAILURE() << "returned";
        } catch (const TwFakeExit &e) {
            EXPECT_EQ(e.status, 1);
        }
        EXPECT_EQ(fake.standard_error, "Failed to create the requested GL context\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, Classic,
    ::testing::Values(Judgement{"older", 2, 1, 0, "2.1 Mesa", true},
                      Judgement{"same", 2, 1, TW_CONTEXT_COMPAT, "2.1 Mesa", true},
                      Judgement{"newer_minor", 2, 2, 0, "2.1 Mesa", false},
                      Judgement{"newer_major", 3, 0, 0, "2.1 Mesa", false},
                      Judgement{"older_major", 1, 9, 0, "2.1 Mesa", true},
                      Judgement{"unknown_bits", 0, 0, 0x80 | 0x04, "2.1 Mesa", true},
                      Judgement{"from_4_5", 4, 5, TW_CONTEXT_COMPAT, "4.5 (Compatibility Profile)", true},
                      Judgement{"core", 3, 2, TW_CONTEXT_CORE, "4.5 (Compatibility Profile)", false},
                      Judgement{"es", 2, 0, TW_CONTEXT_ES, "4.5 (Compatibility Profile)", false},
                      Judgement{"forward", 3, 0, TW_CONTEXT_FORWARD, "4.5 (Compatibility Profile)", false},
                      Judgement{"debug", 0, 0, TW_CONTEXT_DEBUG, "4.5 (Compatibility Profile)", false},
                      Judgement{"no_error", 0, 0, TW_CONTEXT_NO_ERROR, "4.5 (Compatibility Profile)", false},
                      // A classic context that is ES after all is no classic one.
                      Judgement{"es_classic", 2, 0, 0, "OpenGL ES 3.2", false},
                      Judgement{"no_answer", 1, 0, 0, nullptr, false}),
    [](const ::testing::TestParamInfo<Judgement> &info) { return std::string(info.param.what); });

TEST_F(Core, TheRequestIsTheAttributePairsOfWhatWasAsked) {
    int list[TW_CONTEXT_ATTRIBUTE_INTS] = {};
    EXPECT_EQ(tw_context_attributes(list), 0);
    twSetContextVersion(4, 6);
    twSetContextFlags(TW_CONTEXT_FORWARD | TW_CONTEXT_DEBUG | TW_CONTEXT_NO_ERROR | TW_CONTEXT_CORE |
                      TW_CONTEXT_COMPAT | TW_CONTEXT_ES);
    ASSERT_EQ(tw_context_attributes(list), TW_CONTEXT_ATTRIBUTE_INTS);
    EXPECT_EQ(std::vector<int>(list, list + TW_CONTEXT_ATTRIBUTE_INTS),
              (std::vector<int>{0x2091, 4, 0x2092, 6, 0x2094, 3, 0x9126, 7, 0x31B3, 1}));
    // Each flag to its own bit.
    const std::pair<int, std::vector<int>> one[] = {
        {TW_CONTEXT_FORWARD, {0x2094, 2}}, {TW_CONTEXT_DEBUG, {0x2094, 1}}, {TW_CONTEXT_CORE, {0x9126, 1}},
        {TW_CONTEXT_COMPAT, {0x9126, 2}},  {TW_CONTEXT_ES, {0x9126, 4}},    {TW_CONTEXT_NO_ERROR, {0x31B3, 1}}};
    twSetContextVersion(0, 0);
    for (auto &[flag, pairs] : one) {
        twSetContextFlags(flag);
        int n = tw_context_attributes(list);
        EXPECT_EQ(std::vector<int>(list, list + n), pairs) << flag;
    }
}

TEST_F(Core, LoadingAndTheSwapIntervalNeedALiveContextAndANameToAskFor) {
    EXPECT_EQ(twGetProcAddress("glClear"), nullptr);
    EXPECT_EQ(twSwapInterval(1), 0);
    EXPECT_EQ(tw_fake_log(), "");
    twOpenWindow("t");
    fake.log.clear();
    fake.swap_interval_result = 5;
    EXPECT_NE(twGetProcAddress("glClear"), nullptr);
    EXPECT_EQ(twGetProcAddress(nullptr), nullptr);
    EXPECT_EQ(twSwapInterval(-3), 5);
    EXPECT_EQ(tw_fake_log(), "get_proc:glClear swap_interval:-3");
    tw_event_destroyed();
    fake.log.clear();
    EXPECT_EQ(twGetProcAddress("glClear"), nullptr);
    EXPECT_EQ(twSwapInterval(1), 0);
    EXPECT_EQ(twQuery(TWQ_CONTEXT_MAJOR), 0);
    EXPECT_EQ(tw_fake_log(), "");
}

TEST_F(Core, ExtensionNamesAreWholeWords) {
    const char *list = "GL_A_b GL_A_bc GL_X";
    EXPECT_TRUE(tw_extension_listed(list, "GL_A_b"));
    EXPECT_TRUE(tw_extension_listed(list, "GL_A_bc"));
    EXPECT_TRUE(tw_extension_listed(list, "GL_X"));
    EXPECT_FALSE(tw_extension_listed(list, "GL_A"));
    EXPECT_FALSE(tw_extension_listed(list, "A_b"));
    EXPECT_FALSE(tw_extension_listed("GL_A_bcd", "GL_A_bc"));
    EXPECT_FALSE(tw_extension_listed(nullptr, "GL_X"));
    EXPECT_FALSE(tw_extension_listed("", "GL_X"));
}

}  // namespace
