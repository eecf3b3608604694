// The view's model rotation: 4 x 4 float matrices, each element summed in double and rounded once.
#include "model/cmatrix.h"

#include "model/vector_helpers.h"

#include "runtime/math_util.h"
#include "runtime/runtime_error.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace tarvek {
namespace {

using Matrix = CMatrix::Matrix;
using Rows = std::array<std::array<float, 4>, 4>;

// Doubles from here on round to a float value other than infinity: FLT_MAX
// plus half its last place.
constexpr double kFloatLimit = static_cast<double>(FLT_MAX) + 0x1p103;

// The one rounding of a computed element to float. An overflow is an error
// rather than an infinity stored in the view's transform.
float toSingle(double x)
{
  // A finite value at or beyond kFloatLimit throws; an infinity or NaN passes this test and
  // converts as it is. Every caller writes its result only after all its toSingle calls, so a
  // throw leaves the matrix as it was.
  if (std::fabs(x) >= kFloatLimit && std::isfinite(x))
    throw RuntimeError("The result is too large for a 32-bit float.");
  return static_cast<float>(x);
}

// P = B * A in the row and column sense of the storage order, each element
// summed in double and rounded once.
Matrix product(const Matrix& b, const Matrix& a)
{
  // Element p[4i + j] is the sum over k of a[4i + k] * b[4k + j]. In column-major storage this is
  // row j, column i of B * A, so product(m, r) gives m * R.
  Matrix p;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      p[4 * i + j] = toSingle(static_cast<double>(a[4 * i]) * b[j]
                              + static_cast<double>(a[4 * i + 1]) * b[4 + j]
                              + static_cast<double>(a[4 * i + 2]) * b[8 + j]
                              + static_cast<double>(a[4 * i + 3]) * b[12 + j]);
    }
  }
  return p;
}

// Rotation about x (0), y (1) or z (2), angle in radians.
Matrix axisRotation(int axis, float angle)
{
  // Sine and cosine are rounded to float before they go into the matrix, so each entry is exactly
  // a float.
  const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
  const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
  Matrix r{};
  r[15] = 1.0f;
  // Entries are column-major: for x, r[6] = s is row 2, column 1, which turns +y toward +z. Any
  // axis other than 0 or 1 falls to z.
  switch (axis) {
  case 0:
    r[0] = 1.0f;
    r[5] = c;
    r[6] = s;
    r[9] = -s;
    r[10] = c;
    break;
  case 1:
    r[0] = c;
    r[2] = -s;
    r[5] = 1.0f;
    r[8] = s;
    r[10] = c;
    break;
  default:
    r[0] = c;
    r[1] = s;
    r[4] = -s;
    r[5] = c;
    r[10] = 1.0f;
    break;
  }
  return r;
}

void requireArcArgument(float x)
{
  // Written as a negated comparison so that NaN, which fails every comparison, also throws.
  if (!(std::fabs(x) <= 1.0f))
    throw std::domain_error("The argument of an arc function must lie between -1 and 1.");
}

} // namespace

CMatrix::CMatrix()
{
  setIdentity();
}

std::int32_t CMatrix::activeAxis() const
{
  return m_activeAxis;
}

void CMatrix::setActiveAxis(std::int32_t value)
{
  // Out-of-range modes are clamped rather than refused: 7 becomes 5 and -1 becomes 0.
  m_activeAxis = std::clamp(value, 0, 5);
}

double CMatrix::arcCos(float x)
{
  requireArcArgument(x);
  // The ends are returned directly because sqrt(1 - x²) is 0 there. Elsewhere the result is
  // atan(-x / sqrt(1 - x²)) + π/2; x = 0 gives π/2.
  if (x == 1.0f)
    return 0.0;
  if (x == -1.0f)
    return std::numbers::pi;
  const double xd = x;
  return std::atan(-xd / std::sqrt(1.0 - xd * xd)) + 2.0 * std::atan(1.0);
}

double CMatrix::arcSin(float x)
{
  requireArcArgument(x);
  // At ±1 the sign of x picks +π/2 or -π/2.
  if (x == 1.0f || x == -1.0f)
    return x * (std::numbers::pi / 2.0);
  const double xd = x;
  return std::atan(xd / std::sqrt(1.0 - xd * xd));
}

float CMatrix::degreesToRadians(float degrees)
{
  // The product is formed in double and rounded once, so a huge input throws instead of giving
  // infinity.
  return toSingle(static_cast<double>(degrees) * kPi * 0.005555555555555556);
}

float CMatrix::radiansToDegrees(float radians)
{
  return toSingle(static_cast<double>(radians) * 180.0 * 0.31830988614222805);
}

void CMatrix::rotateBySteps(float angle)
{
  // A step count of 3 gives 15 degrees. The axis is the mode modulo 3, so mode 4 turns about y.
  // Modes 0 to 2 multiply R on the right and modes 3 to 5 on the left.
  const float degrees = toSingle(static_cast<double>(angle) * 5.0);
  const Matrix r = axisRotation(m_activeAxis % 3, degreesToRadians(degrees));
  m_matrix = m_activeAxis < 3 ? product(m_matrix, r) : product(r, m_matrix);
}

void CMatrix::push()
{
  // m_depth is both the number of saved matrices and the next free slot.
  if (m_depth == kStackSize)
    throw std::out_of_range("The matrix stack is full.");
  m_stack[m_depth] = m_matrix;
  ++m_depth;
}

void CMatrix::pop()
{
  if (m_depth == 0)
    throw std::out_of_range("The matrix stack is empty.");
  --m_depth;
  m_matrix = m_stack[m_depth];
}

void CMatrix::getMatrix(Matrix& out) const
{
  out = m_matrix;
}

void CMatrix::copyTo(Matrix& out) const
{
  out = m_matrix;
}

void CMatrix::copyFrom(const Matrix& in)
{
  m_matrix = in;
}

void CMatrix::transposeTo(Matrix& out) const
{
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      out[4 * r + c] = m_matrix[4 * c + r];
}

void CMatrix::setIdentity()
{
  m_matrix = {};
  m_matrix[0] = m_matrix[5] = m_matrix[10] = m_matrix[15] = 1.0f;
}

void CMatrix::setTranslation(float x, float y, float z)
{
  setIdentity();
  // The identity is set first, so any earlier rotation or scale is discarded.
  setTranslationOnly(x, y, z);
}

void CMatrix::setTranslationOnly(float x, float y, float z)
{
  m_matrix[12] = x;
  m_matrix[13] = y;
  m_matrix[14] = z;
}

void CMatrix::setScale(float x, float y, float z)
{
  setIdentity();
  setScaleOnly(x, y, z);
}

void CMatrix::setScaleOnly(float x, float y, float z)
{
  m_matrix[0] = x;
  m_matrix[5] = y;
  m_matrix[10] = z;
}

void CMatrix::setRotationX(float angle)
{
  m_matrix = axisRotation(0, angle);
}

void CMatrix::setRotationY(float angle)
{
  m_matrix = axisRotation(1, angle);
}

void CMatrix::setRotationZ(float angle)
{
  m_matrix = axisRotation(2, angle);
}

void CMatrix::setRotation(float angle, float& x, float& y, float& z)
{
  float nx = x;
  float ny = y;
  float nz = z;
  scaleToUnitLength(nx, ny, nz);
  // Example: 90 degrees about (0, 0, 1) gives c near 0 and s = 1, so r[1] = 1 and r[4] = -1, and
  // the x axis maps to y.
  const double a = degreesToRadians(angle);
  const double c = static_cast<float>(std::cos(a));
  const double s = static_cast<float>(std::sin(a));
  const double xd = nx;
  const double yd = ny;
  const double zd = nz;

  Matrix r{};
  r[15] = 1.0f;
  // The diagonal is c + axis² · (1 - c). With a zero axis this is just c.
  r[0] = toSingle((1.0 - xd * xd) * c + xd * xd);
  r[5] = toSingle((1.0 - yd * yd) * c + yd * yd);
  r[10] = toSingle((1.0 - zd * zd) * c + zd * zd);
  r[4] = toSingle(-(xd * yd) * c + xd * yd - zd * s);
  r[1] = toSingle(-(xd * yd) * c + xd * yd + zd * s);
  r[8] = toSingle(-(xd * zd) * c + xd * zd + yd * s);
  r[2] = toSingle(-(xd * zd) * c + xd * zd - yd * s);
  r[9] = toSingle(-(yd * zd) * c + yd * zd - xd * s);
  r[6] = toSingle(-(yd * zd) * c + yd * zd + xd * s);

  m_matrix = r;
  x = nx;
  y = ny;
  z = nz;
}

void CMatrix::rotateByTranspose(Vector& result, const Vector& v) const
{
  Vector out;
  for (int i = 0; i < 3; ++i) {
    // Output i is column i of the rotation dotted with v, which gives Rᵀ v. It is built in a local
    // array so that result may alias v.
    out[i] = toSingle(static_cast<double>(v[0]) * m_matrix[4 * i] + static_cast<double>(v[1]) * m_matrix[4 * i + 1]
                      + static_cast<double>(v[2]) * m_matrix[4 * i + 2]);
  }
  result = out;
}

void CMatrix::transformPoint(Vector& result, const Vector& p) const
{
  Vector out;
  for (int i = 0; i < 3; ++i) {
    // Row i of the rotation applied to p, plus translation element m[12 + i].
    out[i] = toSingle(static_cast<double>(m_matrix[i]) * p[0] + static_cast<double>(m_matrix[4 + i]) * p[1]
                      + static_cast<double>(m_matrix[8 + i]) * p[2] + m_matrix[12 + i]);
  }
  result = out;
}

bool CMatrix::invert()
{
  // Working on the groups of four (the rows of the transpose) gives the
  // inverse in m's own storage order, since inverse and transpose commute.
  Rows a;
  // b starts as the identity and receives every row operation done on a, so when a becomes the
  // identity b holds the inverse.
  Rows b{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j)
      a[i][j] = m_matrix[4 * i + j];
    b[i][i] = 1.0f;
  }

  for (int c = 0; c < 4; ++c) {
    // Each candidate is measured against the diagonal, not the best so far:
    // the last row that beats the diagonal wins.
    int pivot = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[c][c]))
        pivot = r;
    if (pivot != c) {
      std::swap(a[pivot], a[c]);
      std::swap(b[pivot], b[c]);
    }
    // A zero pivot after the swap means the matrix is singular. Only the copies a and b have been
    // changed, so m is left untouched.
    if (a[c][c] == 0.0f)
      return false;

    const double t = a[c][c];
    for (int k = 0; k < 4; ++k) {
      a[c][k] = toSingle(a[c][k] / t);
      b[c][k] = toSingle(b[c][k] / t);
    }
    for (int r = 0; r < 4; ++r) {
      if (r == c)
        continue;
      // f is read before the loop because the k = c step overwrites a[r][c].
      const double f = a[r][c];
      for (int k = 0; k < 4; ++k) {
        a[r][k] = toSingle(a[r][k] - f * a[c][k]);
        b[r][k] = toSingle(b[r][k] - f * b[c][k]);
      }
    }
  }

  // m is written only here, after every step has succeeded.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      m_matrix[4 * i + j] = b[i][j];
  return true;
}

} // namespace tarvek
