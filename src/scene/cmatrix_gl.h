// Applying the view matrix, or its rotation or translation alone, to the current GL matrix.
#pragma once

namespace tarvek {

class CMatrix;
class GlApi;

// The view matrix into the current GL matrix. None of them changes the
// matrix or its save stack; each needs the context current.

// Multiplies by m.
void applyMatrix(const CMatrix& matrix, GlApi& gl);
// Multiplies by m without its translation.
void applyRotation(const CMatrix& matrix, GlApi& gl);
// Multiplies by the translation of m alone; works on a copy, so it needs no
// free stack slot.
void applyTranslation(const CMatrix& matrix, GlApi& gl);
// Translates by minus the translation of m.
void applyNegatedTranslation(const CMatrix& matrix, GlApi& gl);

} // namespace tarvek
