// Shortening a line that ends in a file path to a width, the file name kept whole.
#include "platform/path_elision.h"

#include <optional>

namespace tarvek {

namespace {

// head with all but kept characters of its middle replaced by the mark,
// followed by tail.
std::u32string shortened(std::u32string_view head, std::size_t kept, std::u32string_view tail)
{
  const std::size_t left = (kept + 1) / 2;
  const std::size_t right = kept / 2;
  std::u32string out(head.substr(0, left));
  out += kElisionMark;
  out += head.substr(head.size() - right);
  out += tail;
  return out;
}

// The longest shortening of head that fits room, or nothing when even the
// mark and tail alone do not.
std::optional<std::u32string> fitted(std::u32string_view head, std::u32string_view tail, int room,
                                     const TextWidth& width)
{
  std::u32string best = shortened(head, 0, tail);
  if (width(best) > room)
    return std::nullopt;
  // Keeping fewer characters never makes the text wider, so the number kept
  // can be searched by halves.
  std::size_t lo = 0;
  std::size_t hi = head.empty() ? 0 : head.size() - 1;
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    std::u32string candidate = shortened(head, mid, tail);
    if (width(candidate) <= room) {
      lo = mid;
      best = std::move(candidate);
    } else {
      hi = mid - 1;
    }
  }
  return best;
}

} // namespace

std::u32string elideKeepingFileName(std::u32string_view text, int room, const TextWidth& width)
{
  if (width(text) <= room)
    return std::u32string(text);
  const std::size_t slash = text.rfind(U'/');
  if (slash != std::u32string_view::npos) {
    if (auto kept = fitted(text.substr(0, slash), text.substr(slash), room, width))
      return std::move(*kept);
  }
  if (auto kept = fitted(text, {}, room, width))
    return std::move(*kept);
  return {};
}

} // namespace tarvek
