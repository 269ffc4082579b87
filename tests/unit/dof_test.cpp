// The six-degree-of-freedom handlers and the vector and quaternion arithmetic
// behind the cube's placement.
#include <climits>
#include <cmath>
#include <cstring>

#include "fixture.h"

namespace {

// The rotation angle of a unit quaternion, in [0, 2 pi].
double angle_of(const Quat &q) {
    double v = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    return 2 * std::atan2(v, double(q.w));
}

double length_of(const Quat &q) {
    return std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
}

void expect_quat_near(const Quat &got, const Quat &want, double tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
    EXPECT_NEAR(got.w, want.w, tolerance);
}

bool bitwise_equal(const Quat &a, const Quat &b) { return memcmp(&a, &b, sizeof a) == 0; }

// v turned by the unit quaternion q, as q v q*, through quat_mul alone.
Vec3 turn_by_product(const Quat &q, Vec3 v) {
    Quat r = q;
    Quat p = {v.x, v.y, v.z, 0};
    Quat conj = {-q.x, -q.y, -q.z, q.w};
    quat_mul(&r, &p);
    quat_mul(&r, &conj);
    return Vec3{r.x, r.y, r.z};
}

Vec3 turn_by_matrix(const float m[16], Vec3 v) {
    return Vec3{m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

void expect_vec_near(Vec3 got, Vec3 want, double tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(InvSqrt, TwoRefinementStepsKeepTheErrorBelowFiveMillionths) {
    for (float x : {1e-30f, 1e-6f, 0.01f, 0.5f, 1.0f, 2.0f, 3.0f, 4.0f, 1e6f, 2.5e9f, 1.4e19f, 3e38f}) {
        double exact = 1 / std::sqrt(double(x));
        EXPECT_LT(std::fabs(inv_sqrt(x) / exact - 1), 5e-6) << x;
    }
    // The refinement approaches from below: a few millionths short, where a
    // single step would stop about two thousandths short.
    EXPECT_GT(1.0 - inv_sqrt(1.0f), 1e-6);
    EXPECT_LT(1.0 - inv_sqrt(1.0f), 1e-5);
    EXPECT_GT(0.5 - inv_sqrt(4.0f), 0.5e-6);
    EXPECT_LT(0.5 - inv_sqrt(4.0f), 0.5e-5);
}

TEST(Quaternion, CrossProductOfTheVectorParts) {
    Quat u = {1, 2, 3, 99}, v = {-4, 5, 0.5f, -99};
    Vec3 c;
    vec3_cross(&c, &u, &v);
    expect_vec_near(c, Vec3{2 * 0.5f - 3 * 5, 3 * -4 - 1 * 0.5f, 1 * 5 - 2 * -4}, 0);
}

TEST(Quaternion, HamiltonProductOfTheUnitAxes) {
    // i j = k, j i = -k, i i = -1, and a scalar part multiplies through.
    struct Case {
        Quat a, b, want;
    } cases[] = {
        {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}},
        {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, -1, 0}},
        {{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}},
        {{1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, -1}},
        {{1, 2, 3, 4}, {0, 0, 0, 2}, {2, 4, 6, 8}},
        {{1, 2, 3, 4}, {5, 6, 7, 8}, {24, 48, 48, -6}},
    };
    for (auto &c : cases) {
        Quat a = c.a, b = c.b;
        quat_mul(&a, &b);
        expect_quat_near(a, c.want, 0);
        EXPECT_TRUE(bitwise_equal(b, c.b));  // b is only read
    }
}

TEST(Quaternion, IdentityOnEitherSideOfTheProductChangesNothing) {
    const Quat identity = {0, 0, 0, 1};
    for (Quat q : {Quat{0.1f, -0.7f, 0.3f, 0.6f}, Quat{1, 0, 0, 0}, Quat{-0.5f, 0.5f, 0.5f, -0.5f}}) {
        Quat left = identity;
        quat_mul(&left, &q);
        EXPECT_TRUE(bitwise_equal(left, q));
        Quat right = q;
        quat_mul(&right, &identity);
        EXPECT_TRUE(bitwise_equal(right, q));
    }
}

TEST(Quaternion, AxisAngleHalvesTheAngle) {
    Quat q;
    quat_from_axis_angle(&q, 3.14159265f, 0, 0, 1);
    expect_quat_near(q, Quat{0, 0, 1, 0}, 1e-7);
    quat_from_axis_angle(&q, 1.0f, 0.6f, 0, 0.8f);
    expect_quat_near(q, Quat{float(0.6 * std::sin(0.5)), 0, float(0.8 * std::sin(0.5)), float(std::cos(0.5))}, 1e-7);
}

TEST(Quaternion, MatrixOfTheIdentityAndOfAQuarterTurnAboutZ) {
    float m[16];
    Quat identity = {0, 0, 0, 1};
    quat_to_matrix(m, &identity);
    const float unit[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], unit[i]) << i;

    Quat quarter = {0, 0, float(std::sin(M_PI / 4)), float(std::cos(M_PI / 4))};
    quat_to_matrix(m, &quarter);
    expect_vec_near(turn_by_matrix(m, Vec3{1, 0, 0}), Vec3{0, 1, 0}, 1e-6);  // X to Y
    expect_vec_near(turn_by_matrix(m, Vec3{0, 1, 0}), Vec3{-1, 0, 0}, 1e-6);
    expect_vec_near(turn_by_matrix(m, Vec3{0, 0, 1}), Vec3{0, 0, 1}, 1e-6);
    for (int i : {3, 7, 11, 12, 13, 14}) EXPECT_EQ(m[i], 0) << i;
    EXPECT_EQ(m[15], 1);
}

TEST(Quaternion, MatrixTurnsVectorsAsTheProductDoes) {
    // Every entry of the matrix against q v q*, for turns with all four
    // components nonzero.
    for (Quat q : {Quat{0.1f, -0.7f, 0.3f, 0.6403124f}, Quat{-0.5f, 0.5f, 0.5f, -0.5f},
                   Quat{0.8f, 0.0f, -0.36f, 0.48f}}) {
        float m[16];
        quat_to_matrix(m, &q);
        for (Vec3 v : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
            expect_vec_near(turn_by_matrix(m, v), turn_by_product(q, v), 1e-6);
    }
}

TEST(Quaternion, RotateComposesOnTheLeftAboutFixedAxes) {
    // A quarter turn about X, then one about Z: Y goes to Z and stays (Z
    // about Z). Composed on the right, Y would end at -X.
    Quat q = {0, 0, 0, 1};
    const float quarter = 1.5707964f;
    quat_rotate(&q, quarter, 1, 0, 0);
    quat_rotate(&q, quarter, 0, 0, 1);
    float m[16];
    quat_to_matrix(m, &q);
    expect_vec_near(turn_by_matrix(m, Vec3{0, 1, 0}), Vec3{0, 0, 1}, 1e-6);
    expect_vec_near(turn_by_matrix(m, Vec3{1, 0, 0}), Vec3{0, 1, 0}, 1e-6);
}

class DofHandlers : public Fresh {};

TEST_F(DofHandlers, MoveAddsThousandthsWithTheDeviceZMirrored) {
    demo_dof_move(100, -200, 300);
    EXPECT_NEAR(dof_pos.x, 0.1, 1e-7);
    EXPECT_NEAR(dof_pos.y, -0.2, 1e-7);
    EXPECT_NEAR(dof_pos.z, -0.3, 1e-7);
    EXPECT_EQ(tw.redraw_pending, 1);

    // Readings accumulate; a null reading changes nothing but still redraws.
    demo_dof_move(-100, 200, -300);
    EXPECT_NEAR(dof_pos.x, 0, 1e-7);
    tw.redraw_pending = 0;
    Vec3 before = dof_pos;
    demo_dof_move(0, 0, 0);
    EXPECT_EQ(memcmp(&before, &dof_pos, sizeof before), 0);
    EXPECT_EQ(tw.redraw_pending, 1);
    EXPECT_TRUE(dof_rot.x == 0 && dof_rot.y == 0 && dof_rot.z == 0 && dof_rot.w == 1);
}

// The factor is the float nearest 0.001, 0.0010000000474974513; from the
// origin each axis is that product rounded once, to the bit. A factor of
// exactly 0.001 would give other floats for these readings.
TEST_F(DofHandlers, MoveUsesTheSinglePrecisionFactor) {
    const double factor = 0.0010000000474974513;
    demo_dof_move(30001, -6789, 1234);
    EXPECT_EQ(dof_pos.x, float(30001 * factor));
    EXPECT_EQ(dof_pos.y, float(-6789 * factor));
    EXPECT_EQ(dof_pos.z, float(-1234 * factor));
}

TEST_F(DofHandlers, NullTurnDoesNothingAtAll) {
    dof_rot = Quat{0.6f, 0, 0, 0.8f};
    demo_dof_turn(0, 0, 0);
    EXPECT_TRUE(bitwise_equal(dof_rot, Quat{0.6f, 0, 0, 0.8f}));
    EXPECT_EQ(tw.redraw_pending, 0);
}

TEST_F(DofHandlers, TurnIsOneThousandthRadianPerUnitAboutTheReadingsDirection) {
    demo_dof_turn(1000, 0, 0);
    EXPECT_EQ(tw.redraw_pending, 1);
    double angle = angle_of(dof_rot);
    EXPECT_GT(angle, 1.0);  // inv_sqrt falls short, so the angle comes out long
    EXPECT_LT(angle, 1.0 + 1e-5);
    EXPECT_GT(dof_rot.x, 0);
    EXPECT_EQ(dof_rot.y, 0);
    EXPECT_EQ(dof_rot.z, 0);

    // The device's z is the scene's -Z.
    dof_rot = Quat{0, 0, 0, 1};
    demo_dof_turn(0, 0, 100);
    EXPECT_NEAR(angle_of(dof_rot), 0.1, 1e-6);
    EXPECT_EQ(dof_rot.x, 0);
    EXPECT_EQ(dof_rot.y, 0);
    EXPECT_LT(dof_rot.z, 0);

    dof_rot = Quat{0, 0, 0, 1};
    demo_dof_turn(0, -300, 400);  // length 500, axis (0, -0.6, -0.8)
    expect_quat_near(dof_rot, Quat{0, float(-0.6 * std::sin(0.25)), float(-0.8 * std::sin(0.25)),
                                   float(std::cos(0.25))}, 2e-6);
}

TEST_F(DofHandlers, TwoHalfTurnsMakeOneWholeTurn) {
    demo_dof_turn(300, -400, 1200);
    demo_dof_turn(300, -400, 1200);
    Quat twice = dof_rot;
    dof_rot = Quat{0, 0, 0, 1};
    demo_dof_turn(600, -800, 2400);
    // inv_sqrt's error differs between the two lengths: a few millionths of
    // the 2.6 radians.
    expect_quat_near(twice, dof_rot, 1e-5);
}

TEST_F(DofHandlers, ButtonPressResetsWhateverTheButtonAndReleaseDoesNot) {
    for (int button : {0, 1, 7, 31, -1}) {
        dof_pos = Vec3{1, 2, 3};
        dof_rot = Quat{0.6f, 0, 0, 0.8f};
        tw.redraw_pending = 0;
        demo_dof_button(button, 0);
        EXPECT_EQ(dof_pos.x, 1);
        EXPECT_TRUE(bitwise_equal(dof_rot, Quat{0.6f, 0, 0, 0.8f}));
        EXPECT_EQ(tw.redraw_pending, 0);

        demo_dof_button(button, 1);
        EXPECT_TRUE(dof_pos.x == 0 && dof_pos.y == 0 && dof_pos.z == 0) << button;
        EXPECT_TRUE(bitwise_equal(dof_rot, Quat{0, 0, 0, 1})) << button;
        EXPECT_EQ(tw.redraw_pending, 1);
    }
}

// The turn as a 32-bit sum of squares gives it, for readings where that sum
// holds.
Quat turn_with_32_bit_sum(int rx, int ry, int rz) {
    int n = rx * rx + ry * ry + rz * rz;
    float s = inv_sqrt(static_cast<float>(n));
    Quat q = {0, 0, 0, 1};
    quat_rotate(&q, 0.001f / s, rx * s, ry * s, -(rz * s));
    return q;
}

TEST_F(DofHandlers, ReadingsWhoseSquaresFitIn32BitsTurnExactlyAsBefore) {
    struct Reading {
        int x, y, z;
    } readings[] = {{1, 0, 0},           {-7, 0, 12},         {3, -4, 12},        {26000, -26000, 26000},
                    {46340, 0, 0},       {0, -46340, 0},      {26754, 26754, -26754}, {1, 46339, 400}};
    for (auto &r : readings) {
        ASSERT_LT(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z, 2147483648.0);
        dof_rot = Quat{0, 0, 0, 1};
        demo_dof_turn(r.x, r.y, r.z);
        EXPECT_TRUE(bitwise_equal(dof_rot, turn_with_32_bit_sum(r.x, r.y, r.z))) << r.x << " " << r.y << " " << r.z;
    }
}

TEST_F(DofHandlers, ReadingsBeyond32BitSquaresStillTurnByTheirLength) {
    // 30000 on each axis: the squares sum to 2.7e9, past 2^31, yet this is
    // a turn of sqrt(2.7e9) thousandths of a radian about (1, 1, -1).
    struct Reading {
        int x, y, z;
    } readings[] = {{30000, 30000, 30000}, {50000, 0, 0}, {0, -46341, 0}, {-40000, 20000, -30000}};
    for (auto &r : readings) {
        dof_rot = Quat{0, 0, 0, 1};
        demo_dof_turn(r.x, r.y, r.z);
        double len = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
        double half = len * 0.001 / 2;
        Quat want = {float(std::sin(half) * r.x / len), float(std::sin(half) * r.y / len),
                     float(-std::sin(half) * r.z / len), float(std::cos(half))};
        // inv_sqrt's few millionths of a length of tens of thousands.
        expect_quat_near(dof_rot, want, 5e-4);
    }

    // The extreme readings: finite, unit length, about the reading's axis.
    struct Extreme {
        int x, y, z;
        Vec3 axis;
    } extremes[] = {{INT_MIN, INT_MIN, INT_MIN, {-1, -1, 1}},
                    {INT_MAX, INT_MAX, INT_MAX, {1, 1, -1}},
                    {INT_MIN, 0, INT_MAX, {-1, 0, -1}},
                    {0, 0, INT_MIN, {0, 0, 1}}};
    for (auto &e : extremes) {
        dof_rot = Quat{0, 0, 0, 1};
        demo_dof_turn(e.x, e.y, e.z);
        ASSERT_TRUE(std::isfinite(dof_rot.x) && std::isfinite(dof_rot.y) && std::isfinite(dof_rot.z) &&
                    std::isfinite(dof_rot.w));
        EXPECT_NEAR(length_of(dof_rot), 1, 1e-5);
        // The vector part is parallel to the axis: their cross product vanishes.
        Quat axis = {e.axis.x, e.axis.y, e.axis.z, 0};
        Vec3 c;
        vec3_cross(&c, &dof_rot, &axis);
        expect_vec_near(c, Vec3{0, 0, 0}, 1e-5);
    }
}

}  // namespace
