// Shortening a line that ends in a file path to a width, the file name kept whole.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tarvek {

// The mark put where characters were left out.
inline constexpr char32_t kElisionMark = U'\u2026';

// A text's width in the unit of room (pixels of a font, or characters).
using TextWidth = std::function<int(std::u32string_view)>;

// text itself when it fits room. Otherwise characters are left out of the
// middle of the part before the file name (the text after the last '/') and
// "…" stands in their place: as many kept as fit, the left side one longer
// than the right when the number is odd, so "Saved /home/…/Export/a.xyz"
// keeps its start and its file name. When even "…" and the file name do not
// fit, the whole text loses its middle the same way, keeping the name's end;
// when not even "…" fits, the result is empty.
std::u32string elideKeepingFileName(std::u32string_view text, int room, const TextWidth& width);

} // namespace tarvek
