// Tests of the 4x4 view matrix: key turns, axis rotations, transforms, inverses, transposes.
#include "model/cmatrix.h"

#include "runtime/runtime_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

namespace tarvek {
namespace {

using Matrix = CMatrix::Matrix;
using Vector = CMatrix::Vector;
using Exact = std::array<double, 16>;

// Reads the sixteen elements out through getMatrix, so tests compare values and never reach into
// the class.
Matrix elements(const CMatrix& m)
{
  Matrix out;
  m.getMatrix(out);
  return out;
}

// Builds a matrix from arbitrary elements through copyFrom, so tests can start from states no
// setter produces.
CMatrix fromElements(const Matrix& values)
{
  CMatrix m;
  m.copyFrom(values);
  return m;
}

// Compares float bit patterns, which is stricter than ==: it tells -0 from 0 and would catch a
// NaN, so exact-equality checks rest on it.
std::array<std::uint32_t, 16> bits(const Matrix& values)
{
  std::array<std::uint32_t, 16> out;
  for (int i = 0; i < 16; ++i)
    out[i] = std::bit_cast<std::uint32_t>(values[i]);
  return out;
}

std::string show(const Matrix& values)
{
  std::string s;
  for (float v : values)
    s += std::to_string(v) + " ";
  return s;
}

// Column-major product in double, element (r, c) at 4c + r.
Exact multiply(const Exact& a, const Exact& b)
{
  Exact p{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k)
        p[4 * c + r] += a[4 * k + r] * b[4 * c + k];
  return p;
}

Exact widen(const Matrix& values)
{
  // Every float is exactly representable as a double, so widening adds no error to the reference
  // computations.
  Exact out;
  for (int i = 0; i < 16; ++i)
    out[i] = values[i];
  return out;
}

// Rotation about a unit axis in double, by Rodrigues' formula.
Exact rotation(double radians, double x, double y, double z)
{
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const double t = 1.0 - c;
  // The first four values are the first column, the image of the x axis; for 90 degrees about z (c
  // 0, s 1, t 1) that column is (0, 1, 0), so x goes to y.
  return {t * x * x + c,     t * x * y + s * z, t * x * z - s * y, 0.0,
          t * x * y - s * z, t * y * y + c,     t * y * z + s * x, 0.0,
          t * x * z + s * y, t * y * z - s * x, t * z * z + c,     0.0,
          0.0,               0.0,               0.0,               1.0};
}

// Inverse by cofactors in double, an algorithm unlike the elimination under test.
Exact cofactorInverse(const Exact& a)
{
  auto at = [&a](int r, int c) { return a[4 * c + r]; };
  // The determinant of the 3x3 matrix left after deleting row skipRow and column skipCol, expanded
  // along its first row.
  auto minor3 = [&at](int skipRow, int skipCol) {
    int rows[3];
    int cols[3];
    for (int i = 0, n = 0; i < 4; ++i)
      if (i != skipRow)
        rows[n++] = i;
    for (int i = 0, n = 0; i < 4; ++i)
      if (i != skipCol)
        cols[n++] = i;
    auto e = [&](int r, int c) { return at(rows[r], cols[c]); };
    return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1))
           - e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0))
           + e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
  };
  double det = 0.0;
  for (int c = 0; c < 4; ++c)
    det += ((c % 2) ? -1.0 : 1.0) * at(0, c) * minor3(0, c);
  Exact inverse;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      inverse[4 * c + r] = (((r + c) % 2) ? -1.0 : 1.0) * minor3(c, r) / det;
  return inverse;
}

void expectNear(const Exact& expected, const Matrix& actual, double tolerance, const std::string& what)
{
  // The tolerance is absolute and per element; the caller scales it when the values are large.
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << what << ", element " << i;
}

TEST(CMatrixTest, activeAxisIsClampedToTheSixModes)
{
  // Written values outside 0..5 are clamped to the nearer end, 7 to 5 and -2 to 0; values inside
  // are kept.
  const std::pair<int, int> cases[] = {{7, 5}, {-2, 0}, {0, 0}, {3, 3}, {5, 5}};
  for (auto [written, stored] : cases) {
    CMatrix m;
    m.setActiveAxis(written);
    EXPECT_EQ(m.activeAxis(), stored) << "written " << written;
  }
}

// One unit of rotateBySteps is five degrees, and the sine and cosine are rounded to float.
TEST(CMatrixTest, rotateByStepsTurnsByFiveDegreeSteps)
{
  CMatrix m;
  m.setActiveAxis(2);
  m.rotateBySteps(1);
  const Matrix a = elements(m);
  // Axis 2 turns about z: a[0] and a[5] hold cos 5°, a[1] holds sin 5° and a[4] holds -sin 5° in
  // column-major order, and the z row and column stay as in the identity.
  EXPECT_EQ(a[0], 0.99619472f);
  EXPECT_EQ(a[5], 0.99619472f);
  EXPECT_EQ(a[1], 0.087155737f);
  EXPECT_EQ(a[4], -0.087155737f);
  EXPECT_EQ(a[10], 1.0f);
  EXPECT_EQ(a[15], 1.0f);

  // 900 and -450 degrees: the factor five holds for every angle.
  m.setIdentity();
  m.rotateBySteps(180);
  // 180 steps are 900 degrees, two and a half turns, so the cosine is exactly -1 while the sine
  // only rounds near zero.
  EXPECT_EQ(elements(m)[0], -1.0f);
  EXPECT_NEAR(elements(m)[1], 0.0, 1e-6);
  m.setIdentity();
  // -90 steps are -450 degrees, the same as -90, so element 1 (the sine) is -1.
  m.rotateBySteps(-90);
  EXPECT_EQ(elements(m)[1], -1.0f);
  EXPECT_NEAR(elements(m)[0], 0.0, 1e-6);
}

// Viewer modes turn the translation with the model; object modes leave it.
TEST(CMatrixTest, rotateByStepsAboutTheViewerAxisMovesTheTranslation)
{
  CMatrix m;
  m.setTranslation(1, 0, 0);
  // Mode 5 is a viewer turn about z, and 18 steps are 90 degrees, so the translation (1, 0, 0)
  // turns to (0, 1, 0).
  m.setActiveAxis(5);
  m.rotateBySteps(18);
  Matrix a = elements(m);
  EXPECT_NEAR(a[12], 0.0, 1e-6);
  EXPECT_NEAR(a[13], 1.0, 1e-6);
  EXPECT_NEAR(a[14], 0.0, 1e-6);

  m.setTranslation(1, 0, 0);
  m.setActiveAxis(2);
  // Mode 2, the object turn about z, rotates only the upper 3x3: element 1 becomes sin 90° = 1,
  // while the translation stays exactly (1, 0, 0).
  m.rotateBySteps(18);
  a = elements(m);
  EXPECT_EQ(a[12], 1.0f);
  EXPECT_EQ(a[13], 0.0f);
  EXPECT_EQ(a[14], 0.0f);
  EXPECT_NEAR(a[0], 0.0, 1e-6);
  EXPECT_NEAR(a[1], 1.0, 1e-6);
}

// Each mode turns about its own axis, on the right side of the product.
TEST(CMatrixTest, rotateByStepsModesMatchADoublePrecisionProduct)
{
  // The start is a rotation by 0.4 rad about the unit axis (0, 0.6, 0.8) times a scale of (2, 1,
  // 0.5) with translation (1, -2, 3), so it is neither orthogonal nor free of translation.
  const Exact start = multiply(rotation(0.4, 0.0, 0.6, 0.8), Exact{2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5, 0, 1, -2, 3, 1});
  Matrix startValues;
  for (int i = 0; i < 16; ++i)
    startValues[i] = static_cast<float>(start[i]);
  // Three steps of five degrees, 15 degrees in radians.
  const double step = 3 * 5 * std::numbers::pi / 180;
  const double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

  for (int mode = 0; mode < 6; ++mode) {
    CMatrix m = fromElements(startValues);
    m.setActiveAxis(mode);
    m.rotateBySteps(3);
    const double* axis = axes[mode % 3];
    const Exact r = rotation(step, axis[0], axis[1], axis[2]);
    // The expected product is built from the float-rounded start, so only the rotation's own
    // rounding counts against the 1e-6 tolerance; modes below 3 multiply on the right, modes 3 to
    // 5 on the left.
    const Exact expected = mode < 3 ? multiply(widen(startValues), r) : multiply(r, widen(startValues));
    expectNear(expected, elements(m), 1e-6, "mode " + std::to_string(mode));
  }
}

// Counter-clockwise seen from the positive end: x takes y to z, y takes z to x, z takes x to y.
TEST(CMatrixTest, axisRotationsTurnCounterClockwise)
{
  // A quarter turn in radians through the class's own conversion, so the expected points need only
  // the 1e-6 tolerance.
  const float quarter = CMatrix::degreesToRadians(90);
  struct Case {
    void (CMatrix::*set)(float);
    Vector from;
    Vector to;
  };
  const Case cases[] = {{&CMatrix::setRotationX, {0, 1, 0}, {0, 0, 1}},
                        {&CMatrix::setRotationY, {0, 0, 1}, {1, 0, 0}},
                        {&CMatrix::setRotationZ, {1, 0, 0}, {0, 1, 0}}};
  for (int k = 0; k < 3; ++k) {
    CMatrix m;
    // The translation is set first; the expected points carry none of it, so each axis rotation
    // replaces the whole matrix.
    m.setTranslation(5, 6, 7);
    (m.*cases[k].set)(quarter);
    Vector p;
    m.transformPoint(p, cases[k].from);
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(p[i], cases[k].to[i], 1e-6) << "axis " << k << ", component " << i;
  }
}

TEST(CMatrixTest, setRotationNormalisesTheCallersAxisAndMatchesTheAxisRotations)
{
  float x = 0;
  float y = 0;
  float z = 2;
  CMatrix m;
  // The axis is passed by reference and comes back normalised: (0, 0, 2) becomes (0, 0, 1);
  // setRotation takes degrees, whereas setRotationZ takes radians.
  m.setRotation(90, x, y, z);
  EXPECT_EQ(z, 1.0f);
  CMatrix reference;
  reference.setRotationZ(CMatrix::degreesToRadians(90));
  EXPECT_EQ(bits(elements(m)), bits(elements(reference)));

  struct Case {
    float axis[3];
    void (CMatrix::*set)(float);
  };
  // Axes of length 3 and 0.5 must normalise to the unit axes, and the angles include a negative
  // one and one beyond a full turn, all bit for bit equal to the axis rotations.
  const Case cases[] = {{{3, 0, 0}, &CMatrix::setRotationX},
                        {{0, 0.5f, 0}, &CMatrix::setRotationY},
                        {{0, 0, 1}, &CMatrix::setRotationZ}};
  for (float angle : {30.0f, -135.0f, 450.0f, 200.0f}) {
    for (const Case& c : cases) {
      // Fresh copies each time, because setRotation overwrites the axis it is given.
      float ax = c.axis[0];
      float ay = c.axis[1];
      float az = c.axis[2];
      m.setRotation(angle, ax, ay, az);
      (reference.*c.set)(CMatrix::degreesToRadians(angle));
      EXPECT_EQ(bits(elements(m)), bits(elements(reference)))
        << "angle " << angle << ", axis " << c.axis[0] << " " << c.axis[1] << " " << c.axis[2] << "\n"
        << show(elements(m)) << "\n"
        << show(elements(reference));
    }
  }
}

TEST(CMatrixTest, setRotationAboutAGeneralAxis)
{
  // 120 degrees about the diagonal permutes the axes: x goes to y.
  float x = 1;
  float y = 1;
  float z = 1;
  CMatrix m;
  m.setRotation(120, x, y, z);
  // The unit diagonal axis, 1/sqrt(3), rounded to float.
  EXPECT_EQ(x, 0.57735026f);
  EXPECT_EQ(y, 0.57735026f);
  EXPECT_EQ(z, 0.57735026f);
  Vector p;
  m.transformPoint(p, {1, 0, 0});
  EXPECT_NEAR(p[0], 0.0, 1e-6);
  EXPECT_NEAR(p[1], 1.0, 1e-6);
  EXPECT_NEAR(p[2], 0.0, 1e-6);

  // A zero axis stays zero and leaves only the cosine on the diagonal.
  x = y = z = 0;
  // The translation set here is absent from the expected matrix, so setRotation also rebuilds the
  // whole matrix.
  m.setTranslation(1, 2, 3);
  m.setRotation(30, x, y, z);
  // With x = y = z = 0 every term of the formula except c on the diagonal vanishes; c is the
  // double cosine of the float radians, rounded once to float.
  const float c = static_cast<float>(std::cos(static_cast<double>(CMatrix::degreesToRadians(30))));
  Matrix expected{};
  expected[0] = expected[5] = expected[10] = c;
  expected[15] = 1;
  EXPECT_EQ(elements(m), expected) << show(elements(m));
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(z, 0.0f);
}

// transformPoint is the transform (rotation, then translation); rotateByTranspose the transposed rotation alone.
TEST(CMatrixTest, transformPointAppliesTheTransformAndRotateByTransposeItsTransposedRotation)
{
  CMatrix m;
  m.setTranslation(1, 2, 3);
  Vector p{1, 1, 1};
  // Input and output may be the same vector.
  m.transformPoint(p, p);
  EXPECT_EQ(p, (Vector{2, 3, 4}));
  Vector q;
  m.transformPoint(q, {1, 1, 1});
  EXPECT_EQ(q, (Vector{2, 3, 4}));

  m.setRotationZ(CMatrix::degreesToRadians(90));
  // setTranslationOnly keeps the 90° z rotation, so (1, 0, 0) turns to (0, 1, 0) and then moves by
  // (10, 20, 30) to (10, 21, 30).
  m.setTranslationOnly(10, 20, 30);
  m.transformPoint(q, {1, 0, 0});
  EXPECT_NEAR(q[0], 10.0, 1e-6);
  EXPECT_NEAR(q[1], 21.0, 1e-6);
  EXPECT_NEAR(q[2], 30.0, 1e-6);

  Vector v{1, 0, 0};
  // The transposed 90° z rotation is a -90° turn, taking (1, 0, 0) to (0, -1, 0); the translation
  // (10, 20, 30) is ignored.
  m.rotateByTranspose(v, v);
  EXPECT_NEAR(v[0], 0.0, 1e-6);
  EXPECT_NEAR(v[1], -1.0, 1e-6);
  EXPECT_NEAR(v[2], 0.0, 1e-6);
}

TEST(CMatrixTest, invertGivesExactInversesOfSimpleMatrices)
{
  // Permutations put a zero on the first pivot; their inverse is the transpose.
  const Matrix cycle{0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
  const Matrix reversal{0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0};
  // Each column holds one power of two: e0 goes to 4e1, e1 to 2e0, e2 to -8e3 and e3 to 0.5e2, so
  // the exact inverse is representable and can be demanded with EXPECT_EQ.
  const Matrix swapAndScale{0, 4, 0, 0, 2, 0, 0, 0, 0, 0, 0, -8, 0, 0, 0.5f, 0};
  const struct {
    const char* name;
    Matrix in;
    Matrix out;
  } cases[] = {
    {"diagonal", {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1},
     {0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, 0, 0, 0, 1}},
    {"cycle", cycle, {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
    {"reversal", reversal, reversal},
    {"swap and scale", swapAndScale, {0, 0.5f, 0, 0, 0.25f, 0, 0, 0, 0, 0, 0, 2, 0, 0, -0.125f, 0}},
  };
  for (const auto& c : cases) {
    CMatrix m = fromElements(c.in);
    EXPECT_TRUE(m.invert()) << c.name;
    EXPECT_EQ(elements(m), c.out) << c.name << ": " << show(elements(m));
  }

  // The pivot search swaps rows here, so the rotation part picks up rounding
  // of a few 1e-8; the translation itself comes out exact.
  CMatrix m;
  m.setTranslation(1, 2, 3);
  EXPECT_TRUE(m.invert());
  const Matrix inverse = elements(m);
  // Negating the translation involves no rounding, so its three elements are compared exactly.
  EXPECT_EQ(inverse[12], -1.0f);
  EXPECT_EQ(inverse[13], -2.0f);
  EXPECT_EQ(inverse[14], -3.0f);
  expectNear(Exact{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1}, inverse, 1e-6, "translation");
}

TEST(CMatrixTest, invertOfASingularMatrixFailsAndChangesNothing)
{
  const struct {
    const char* name;
    Matrix in;
  } cases[] = {
    {"last diagonal zero", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
    // The elimination has changed rows before it meets the zero pivot.
    {"dependent column", {4, 1, 2, 1, 2, 0.5f, 1, 0.5f, 0, 1, 1, 0, 0, 0, 1, 1}},
    {"zero", {}},
  };
  // In the dependent-column case column 1 is half of column 0, so the matrix is singular.
  for (const auto& c : cases) {
    CMatrix m = fromElements(c.in);
    EXPECT_FALSE(m.invert()) << c.name;
    // The bit comparison shows that rows swapped or reduced before the zero pivot was met are put
    // back exactly.
    EXPECT_EQ(bits(elements(m)), bits(c.in)) << c.name << ": " << show(elements(m));
  }
}

// Float elimination stays within 1e-6 of the double inverse, relative to its largest element.
TEST(CMatrixTest, invertMatchesADoublePrecisionInverse)
{
  // A fixed seed makes the 200 random matrices the same on every run.
  std::mt19937 random(20240611);
  std::uniform_real_distribution<float> entry(-1.0f, 1.0f);
  for (int run = 0; run < 200; ++run) {
    Matrix values;
    for (int i = 0; i < 16; ++i)
      values[i] = entry(random);
    // Index 5i walks the diagonal, and alternating +3 and -3 pushes each diagonal element to a
    // magnitude of at least 2.
    for (int i = 0; i < 4; ++i)
      values[5 * i] += (i % 2 ? -3.0f : 3.0f);
    const Exact expected = cofactorInverse(widen(values));
    // The tolerance scales with the largest element of the exact inverse, so larger inverses are
    // allowed proportionally larger float error.
    double largest = 0.0;
    for (double v : expected)
      largest = std::max(largest, std::fabs(v));

    CMatrix m = fromElements(values);
    ASSERT_TRUE(m.invert());
    expectNear(expected, elements(m), 1e-6 * largest, "run " + std::to_string(run) + ": " + show(values));
  }
}

TEST(CMatrixTest, transposeWritesTheTransposeAndTwiceRestoresTheMatrix)
{
  const Matrix start{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  CMatrix m = fromElements(start);
  Matrix t;
  // transposeTo writes only its output; the matrix itself is left unchanged.
  m.transposeTo(t);
  EXPECT_EQ(elements(m), start);
  EXPECT_EQ(t, (Matrix{1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}));
  // Loading the transpose and transposing again must give back the start exactly; copyTo reads the
  // same elements as getMatrix.
  m.copyFrom(t);
  m.transposeTo(t);
  m.copyFrom(t);
  Matrix back;
  m.copyTo(back);
  EXPECT_EQ(back, start);
}

TEST(CMatrixTest, setTranslationAndScaleStartFromIdentityTheirOnlyFormsKeepTheRest)
{
  const Matrix start{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  CMatrix m = fromElements(start);
  // The Only forms write just their three elements (12 to 14, or the diagonal 0, 5, 10), so
  // element 15 keeps 16; the plain forms reset to the identity first.
  m.setTranslationOnly(-1, -2, -3);
  EXPECT_EQ(elements(m), (Matrix{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -2, -3, 16}));
  m.copyFrom(start);
  m.setScaleOnly(-1, -2, -3);
  EXPECT_EQ(elements(m), (Matrix{-1, 2, 3, 4, 5, -2, 7, 8, 9, 10, -3, 12, 13, 14, 15, 16}));
  m.copyFrom(start);
  m.setTranslation(-1, -2, -3);
  EXPECT_EQ(elements(m), (Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1}));
  m.copyFrom(start);
  m.setScale(-1, -2, -3);
  EXPECT_EQ(elements(m), (Matrix{-1, 0, 0, 0, 0, -2, 0, 0, 0, 0, -3, 0, 0, 0, 0, 1}));
}

TEST(CMatrixTest, stackRestoresInReverseOrderAndRefusesBeyondItsBounds)
{
  CMatrix m;
  // Popping an empty stack throws and leaves the identity in place.
  EXPECT_THROW(m.pop(), std::out_of_range);
  EXPECT_EQ(elements(m), elements(CMatrix{}));

  // Each of the kStackSize slots saves a translation equal to its index, so each pop can be
  // checked by element 12.
  for (int i = 0; i < CMatrix::kStackSize; ++i) {
    m.setTranslation(static_cast<float>(i), 0, 0);
    m.push();
  }
  m.setTranslation(99, 0, 0);
  // A push beyond capacity throws and keeps the current matrix, translation 99.
  EXPECT_THROW(m.push(), std::out_of_range);
  EXPECT_EQ(elements(m)[12], 99.0f);

  for (int i = CMatrix::kStackSize - 1; i >= 0; --i) {
    m.pop();
    EXPECT_EQ(elements(m)[12], static_cast<float>(i)) << "slot " << i;
  }
  // After the last pop restores translation 0, one more pop throws and changes nothing.
  EXPECT_THROW(m.pop(), std::out_of_range);
  EXPECT_EQ(elements(m)[12], 0.0f);
}

TEST(CMatrixTest, arcFunctionsAreExactAtTheEndsAndRefuseBeyond)
{
  const double pi = std::numbers::pi;
  const struct {
    float x;
    double arcCos;
    double arcSin;
  } cases[] = {{1.0f, 0.0, pi / 2}, {-1.0f, pi, -pi / 2}, {0.0f, pi / 2, 0.0}, {0.5f, pi / 3, pi / 6}};
  for (const auto& c : cases) {
    EXPECT_NEAR(CMatrix::arcCos(c.x), c.arcCos, 1e-15) << c.x;
    EXPECT_NEAR(CMatrix::arcSin(c.x), c.arcSin, 1e-15) << c.x;
  }
  // At the ends of the domain the results must equal 0, π and -π/2 exactly, not just within 1e-15.
  EXPECT_EQ(CMatrix::arcCos(1.0f), 0.0);
  EXPECT_EQ(CMatrix::arcCos(-1.0f), pi);
  EXPECT_EQ(CMatrix::arcSin(-1.0f), -pi / 2);

  // 1.0000001f is the float just above 1, so even the smallest step outside [-1, 1] throws, and so
  // does NaN.
  for (float x : {1.0000001f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_THROW(CMatrix::arcCos(x), std::domain_error) << x;
    EXPECT_THROW(CMatrix::arcSin(x), std::domain_error) << x;
  }
}

// The decimal π and one rounding to float: degreesToRadians(90) is the float 1.5707964.
TEST(CMatrixTest, degreesAndRadiansUseTheDecimalPi)
{
  EXPECT_EQ(CMatrix::degreesToRadians(90), 1.5707964f);
  // The decimal 3.141592654 is used rather than std::numbers::pi, computed in double and rounded
  // to float once.
  EXPECT_EQ(CMatrix::degreesToRadians(90), static_cast<float>(90.0 * 3.141592654 / 180.0));
  EXPECT_EQ(CMatrix::radiansToDegrees(CMatrix::degreesToRadians(90)), 90.0f);
  EXPECT_EQ(CMatrix::radiansToDegrees(1.0f), static_cast<float>(180.0 / 3.141592654));
}

// A result beyond the float range throws and leaves the matrix, the output and the axis as they were.
TEST(CMatrixTest, overflowThrowsAndChangesNothing)
{
  // 3e38 is close to the float maximum of about 3.4e38, so adding two such values overflows.
  const float big = 3e38f;
  const Matrix huge{big, big, 0, 0, big, big, 0, 0, 0, 0, 1, 0, big, big, 0, 1};
  // 1e-45f rounds to the smallest subnormal, about 1.4e-45, whose reciprocal, about 7e44, lies
  // beyond the float range.
  const Matrix tinyPivot{1e-45f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const struct {
    const char* name;
    Matrix start;
    std::function<void(CMatrix&)> call;
  } cases[] = {
    {"step on a huge matrix", huge, [](CMatrix& m) { m.setActiveAxis(2); m.rotateBySteps(9); }},
    {"huge step", Matrix{}, [](CMatrix& m) { m.rotateBySteps(1e38f); }},
    {"inverse through a tiny pivot", tinyPivot, [](CMatrix& m) { m.invert(); }},
  };
  for (const auto& c : cases) {
    CMatrix m = fromElements(c.start);
    EXPECT_THROW(c.call(m), RuntimeError) << c.name;
    EXPECT_EQ(bits(elements(m)), bits(c.start)) << c.name;
  }

  CMatrix m = fromElements(huge);
  Vector p{1, 1, 1};
  // Each output component sums three entries of about 3e38 times 1, so both calls overflow, and p,
  // used as both input and output, keeps (1, 1, 1).
  EXPECT_THROW(m.transformPoint(p, p), RuntimeError);
  EXPECT_THROW(m.rotateByTranspose(p, p), RuntimeError);
  EXPECT_EQ(p, (Vector{1, 1, 1}));

  float x = 1e-45f;
  float y = 0;
  float z = 0;
  // setRotation writes its normalised axis back on success, but when it throws the tiny axis
  // component keeps the value passed in.
  EXPECT_THROW(m.setRotation(30, x, y, z), RuntimeError);
  EXPECT_EQ(x, 1e-45f);
  EXPECT_EQ(bits(elements(m)), bits(huge));
}

} // namespace
} // namespace tarvek
