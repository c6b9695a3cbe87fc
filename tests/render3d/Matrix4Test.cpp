#include "render3d/Matrix4.h"

#include <gtest/gtest.h>

#include <numbers>

namespace veltrane {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRounding = 1e-15; // sin and cos of pi/2 are not exactly 1 and 0

void ExpectNear(Vector3D actual, Vector3D expected, double tolerance = kRounding) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Matrix4Test, IdentityAndTranslation) {
    Matrix4 m;
    m.SetTranslation(9.0, 9.0, 9.0);
    m.SetIdentity();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(m.m[r][c], r == c ? 1.0 : 0.0);
        }
    }
    const Matrix4 t = Matrix4::Translation(1.0, -2.0, 3.0);
    EXPECT_EQ(t.m[0][3], 1.0);
    EXPECT_EQ(t.m[1][3], -2.0);
    EXPECT_EQ(t.m[2][3], 3.0);
    const Vector3D p = t.TransformPoint({0.5, 0.5, 0.5});
    EXPECT_EQ(p.x, 1.5);
    EXPECT_EQ(p.y, -1.5);
    EXPECT_EQ(p.z, 3.5);
    m.SetZero();
    EXPECT_EQ(m.m[3][3], 0.0);
}

struct RotationCase {
    const char* name;
    void (Matrix4::*set)(double);
    double angle;
    Vector3D in;
    Vector3D out;
};

TEST(Matrix4Test, RotationsTurnTheWayTheViewSpaceConventionSays) {
    const RotationCase cases[] = {
        // About Y the right edge comes towards the viewer.
        {"Y", &Matrix4::SetRotationY, kPi / 2, {1.0, 0.0, 0.0}, {0.0, 0.0, 1.0}},
        {"Y", &Matrix4::SetRotationY, -kPi / 2, {1.0, 0.0, 0.0}, {0.0, 0.0, -1.0}},
        {"Y", &Matrix4::SetRotationY, kPi / 2, {0.0, 0.0, 1.0}, {-1.0, 0.0, 0.0}},
        {"Y", &Matrix4::SetRotationY, kPi / 2, {0.0, 5.0, 0.0}, {0.0, 5.0, 0.0}},
        // About X the upper edge goes away from the viewer.
        {"X", &Matrix4::SetRotationX, kPi / 2, {0.0, 1.0, 0.0}, {0.0, 0.0, -1.0}},
        {"X", &Matrix4::SetRotationX, kPi / 2, {0.0, 0.0, 1.0}, {0.0, 1.0, 0.0}},
        {"X", &Matrix4::SetRotationX, kPi, {2.0, 1.0, 0.0}, {2.0, -1.0, 0.0}},
        // About Z the picture turns clockwise.
        {"Z", &Matrix4::SetRotationZ, kPi / 2, {1.0, 0.0, 0.0}, {0.0, -1.0, 0.0}},
        {"Z", &Matrix4::SetRotationZ, kPi / 2, {0.0, 1.0, 0.0}, {1.0, 0.0, 0.0}},
        {"Z", &Matrix4::SetRotationZ, kPi / 2, {0.0, 0.0, 3.0}, {0.0, 0.0, 3.0}},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix4 m;
        (m.*c.set)(c.angle);
        ExpectNear(m.TransformPoint(c.in), c.out);
    }
}

TEST(Matrix4Test, TheFactoriesMakeWhatTheSetCallsMakeOnAnyMatrix) {
    struct Case {
        const char* name;
        void (Matrix4::*set)(double);
        Matrix4 (*make)(double);
    };
    const Case cases[] = {{"X", &Matrix4::SetRotationX, &Matrix4::RotationX},
                          {"Y", &Matrix4::SetRotationY, &Matrix4::RotationY},
                          {"Z", &Matrix4::SetRotationZ, &Matrix4::RotationZ}};
    for (const Case& c : cases) {
        for (double angle : {0.0, 0.3, -2.0, kPi}) {
            Matrix4 set;
            set.SetTranslation(4.0, 5.0, 6.0); // a stale matrix the Set call starts over
            (set.*c.set)(angle);
            const Matrix4 made = c.make(angle);
            for (int r = 0; r < 4; ++r) {
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(made.m[r][k], set.m[r][k]) << c.name << " " << angle;
                }
            }
        }
    }
    const Matrix4 moved = Matrix4::Translation(1.0, -2.0, 3.0);
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) {
            const double expected = k == 3 && r < 3 ? (r == 0   ? 1.0
                                                       : r == 1 ? -2.0
                                                                : 3.0)
                                                    : (r == k ? 1.0 : 0.0);
            EXPECT_EQ(moved.m[r][k], expected) << r << k;
        }
    }
}

TEST(Matrix4Test, RotationsStartFromTheIdentity) {
    Matrix4 m;
    m.SetTranslation(5.0, 5.0, 5.0);
    m.SetRotationX(0.0);
    const Vector3D p = m.TransformPoint({1.0, 2.0, 3.0});
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, 2.0);
    EXPECT_EQ(p.z, 3.0);
}

struct PerspectiveCase {
    double eyeDistance;
    Vector3D in;
    Vector3D out;
};

TEST(Matrix4Test, PerspectiveDividesByOneMinusZOverD) {
    const PerspectiveCase cases[] = {
        {6.0, {1.0, 1.0, 3.0}, {2.0, 2.0, 6.0}},     // w = 0.5: nearer, larger
        {6.0, {1.0, 1.0, 0.0}, {1.0, 1.0, 0.0}},     // the screen plane keeps its place
        {6.0, {3.0, -3.0, -6.0}, {1.5, -1.5, -3.0}}, // w = 2: farther, smaller
        {6.0, {1.0, 1.0, 6.0}, {1.0, 1.0, 6.0}},     // w = 0 at the eye: undivided
        {0.0, {1.0, 1.0, 3.0}, {1.0, 1.0, 3.0}},     // no eye distance: identity
        {1e-7, {1.0, 1.0, 3.0}, {1.0, 1.0, 3.0}},
    };
    for (const PerspectiveCase& c : cases) {
        Matrix4 m;
        m.SetPerspective(c.eyeDistance);
        const Vector3D p = m.TransformPoint(c.in);
        EXPECT_DOUBLE_EQ(p.x, c.out.x) << "d = " << c.eyeDistance;
        EXPECT_DOUBLE_EQ(p.y, c.out.y) << "d = " << c.eyeDistance;
        EXPECT_DOUBLE_EQ(p.z, c.out.z) << "d = " << c.eyeDistance;
    }
    Matrix4 none;
    none.SetPerspective(0.0);
    EXPECT_EQ(none.m[3][2], 0.0);
    Matrix4 six;
    six.SetPerspective(6.0);
    EXPECT_DOUBLE_EQ(six.m[3][2], -1.0 / 6.0);
}

TEST(Matrix4Test, TinyWLeavesThePointUndivided) {
    struct Case {
        double w;
        Vector3D out;
    };
    const Case cases[] = {
        {1e-7, {2.0, 4.0, 6.0}},    {-1e-7, {2.0, 4.0, 6.0}},
        {1e-6, {2.0, 4.0, 6.0}}, // the limit itself is not beyond it
        {0.0, {2.0, 4.0, 6.0}},     {2e-6, {1e6, 2e6, 3e6}},
        {-2.0, {-1.0, -2.0, -3.0}},
    };
    for (const Case& c : cases) {
        Matrix4 m;
        m.SetIdentity();
        m.m[3][3] = c.w;
        const Vector3D p = m.TransformPoint({2.0, 4.0, 6.0});
        EXPECT_DOUBLE_EQ(p.x, c.out.x) << "w = " << c.w;
        EXPECT_DOUBLE_EQ(p.y, c.out.y) << "w = " << c.w;
        EXPECT_DOUBLE_EQ(p.z, c.out.z) << "w = " << c.w;
    }
}

TEST(Matrix4Test, PreMultiplyPutsTheArgumentOnTheLeft) {
    // Two shears that do not commute: A adds 2y to x, B adds 3x to y.
    Matrix4 a;
    a.SetIdentity();
    a.m[0][1] = 2.0;
    Matrix4 b;
    b.SetIdentity();
    b.m[1][0] = 3.0;
    const Matrix4 ba = a.PreMultiply(b); // B x A
    EXPECT_EQ(ba.m[0][0], 1.0);
    EXPECT_EQ(ba.m[0][1], 2.0);
    EXPECT_EQ(ba.m[1][0], 3.0);
    EXPECT_EQ(ba.m[1][1], 7.0);
    const Matrix4 ab = b.PreMultiply(a); // A x B
    EXPECT_EQ(ab.m[0][0], 7.0);
    EXPECT_EQ(ab.m[0][1], 2.0);
    EXPECT_EQ(ab.m[1][0], 3.0);
    EXPECT_EQ(ab.m[1][1], 1.0);
    // Neither operand changes.
    EXPECT_EQ(a.m[0][1], 2.0);
    EXPECT_EQ(a.m[1][0], 0.0);
    EXPECT_EQ(b.m[1][0], 3.0);
    EXPECT_EQ(b.m[0][1], 0.0);
}

TEST(Matrix4Test, ThePreMultipliedMatrixActsAfterTheReceiver) {
    Matrix4 turn;
    turn.SetRotationZ(kPi / 2);
    // Moved first, then turned.
    ExpectNear(Matrix4::Translation(1.0, 0.0, 0.0).PreMultiply(turn).TransformPoint({}),
               {0.0, -1.0, 0.0});
    // Turned first (the origin stays), then moved.
    ExpectNear(turn.PreMultiply(Matrix4::Translation(1.0, 0.0, 0.0)).TransformPoint({}),
               {1.0, 0.0, 0.0});
}

TEST(Matrix4Test, TurningAboutACentreKeepsTheCentre) {
    // T(c) x R x T(-c), built from the right-most factor.
    const Vector3D c{1.0, 2.0, -3.0};
    Matrix4 turn;
    turn.SetRotationY(kPi);
    const Matrix4 aboutCentre = Matrix4::Translation(-c.x, -c.y, -c.z)
                                    .PreMultiply(turn)
                                    .PreMultiply(Matrix4::Translation(c.x, c.y, c.z));
    ExpectNear(aboutCentre.TransformPoint(c), c);
    // Half a turn about the vertical through c: x and z mirror about c.
    ExpectNear(aboutCentre.TransformPoint({2.0, 5.0, -3.0}), {0.0, 5.0, -3.0}, 1e-14);
    ExpectNear(aboutCentre.TransformPoint({1.0, 0.0, -1.0}), {1.0, 0.0, -5.0}, 1e-14);
}

TEST(Matrix4Test, PerspectiveAfterAWorldMove) {
    // A point moved 3 towards the viewer, then seen from 6: twice as far from the centre.
    Matrix4 view;
    view.SetPerspective(6.0);
    const Matrix4 combined = Matrix4::Translation(0.0, 0.0, 3.0).PreMultiply(view);
    ExpectNear(combined.TransformPoint({0.5, -0.25, 0.0}), {1.0, -0.5, 6.0});
}

} // namespace
} // namespace veltrane
