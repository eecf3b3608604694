// The in-place multi-dimensional complex FFT of the image workspace.
#pragma once

#include <cstdint>
#include <span>

namespace tarvek {

// Transforms data in place: X(k) = Σ x(n) exp(direction · 2πi Σ_d k_d n_d / N_d)
// with N_d = lengths[d], without normalisation. data[0] is not used;
// data[1..2·∏N_d] hold the elements as interleaved real and imaginary parts,
// the last dimension varying fastest (element (i, j) of an N × N grid is
// k = N·i + j, its real part at data[2k + 1]). Every length must be a power of
// two (1 allowed), data.size() must be 2·∏N_d + 1 and direction +1 or -1;
// otherwise RuntimeError is thrown before data is touched. Butterflies run in
// float, the twiddle factors are advanced in double.
void fourierTransform(std::span<float> data, std::span<const std::int32_t> lengths,
                      std::int16_t direction);

} // namespace tarvek
