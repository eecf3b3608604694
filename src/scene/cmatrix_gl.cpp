// Multiplying the current GL matrix by the view matrix, whole or by its rotation or translation alone.
#include "scene/cmatrix_gl.h"

#include "model/cmatrix.h"
#include "scene/gl_api.h"

namespace tarvek {

void applyMatrix(const CMatrix& matrix, GlApi& gl)
{
  CMatrix::Matrix m;
  matrix.getMatrix(m);
  gl.multMatrixf(m.data());
}

void applyRotation(const CMatrix& matrix, GlApi& gl)
{
  CMatrix::Matrix m;
  matrix.getMatrix(m);
  m[12] = m[13] = m[14] = 0.0f;
  gl.multMatrixf(m.data());
}

void applyTranslation(const CMatrix& matrix, GlApi& gl)
{
  CMatrix::Matrix m;
  matrix.getMatrix(m);
  const CMatrix::Matrix translation{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, m[12], m[13], m[14], 1};
  gl.multMatrixf(translation.data());
}

void applyNegatedTranslation(const CMatrix& matrix, GlApi& gl)
{
  CMatrix::Matrix m;
  matrix.getMatrix(m);
  gl.translatef(-m[12], -m[13], -m[14]);
}

} // namespace tarvek
