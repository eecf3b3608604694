// Conversion of "desc|pattern" filters to the dialog's name filters, and their extensions.
#include "platform/file_filter.h"

#include "runtime/split.h"

#include <algorithm>
#include <cctype>

namespace tarvek {

namespace {

// Every piece is kept, empty ones included, so n delimiters give n + 1 parts: "a||b" on '|' gives
// "a", "", "b", and "" gives one empty part. On the last piece at is npos, and substr clamps the
// length to the rest of s.
std::vector<std::string_view> splitOn(std::string_view s, char delimiter)
{
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    auto at = s.find(delimiter, start);
    parts.push_back(s.substr(start, at - start));
    if (at == std::string_view::npos)
      return parts;
    start = at + 1;
  }
}

// Joins the ';'-separated patterns with blanks and drops blank ones, so " *.xyz ; ;*.pdb" gives
// "*.xyz *.pdb". When nothing is left, the result is "*".
std::string patternList(std::string_view patterns)
{
  std::string out;
  for (auto p : splitOn(patterns, ';')) {
    p = trimBlanks(p);
    if (p.empty())
      continue;
    if (!out.empty())
      out += ' ';
    out += p == "*.*" ? std::string_view("*") : p;
  }
  return out.empty() ? "*" : out;
}

// The description without a parenthesised list at its end.
std::string_view withoutPatternList(std::string_view desc)
{
  desc = trimBlanks(desc);
  if (desc.empty() || desc.back() != ')')
    return desc;
  // rfind takes the last '(', so "Images (old) (*.png)" keeps "Images (old)".
  auto open = desc.rfind('(');
  if (open == std::string_view::npos)
    return desc;
  return trimBlanks(desc.substr(0, open));
}

} // namespace

std::vector<std::string> toNameFilters(std::string_view filter)
{
  std::vector<std::string> filters;
  if (filter.empty())
    return filters;
  auto parts = splitOn(filter, '|');
  // Only complete description/pattern pairs are read. In "A|*.a|B" the trailing "B" has no pattern
  // and is skipped.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string name(withoutPatternList(parts[i]));
    // The blank goes in only after a non-empty name, so an empty description gives "(*.a)" with no
    // leading space.
    if (!name.empty())
      name += ' ';
    filters.push_back(name + "(" + patternList(parts[i + 1]) + ")");
  }
  return filters;
}

std::string nameFilterAt(const std::vector<std::string>& filters, int index)
{
  if (filters.empty())
    return {};
  // Both 0 and an index past the end fall back to the first filter.
  if (index < 1 || static_cast<std::size_t>(index) > filters.size())
    index = 1;
  return filters[static_cast<std::size_t>(index) - 1];
}

int nameFilterIndex(const std::vector<std::string>& filters, const std::string& selected)
{
  auto it = std::find(filters.begin(), filters.end(), selected);
  // Converts back to the 1-based index that nameFilterAt takes.
  return it == filters.end() ? 1 : static_cast<int>(it - filters.begin()) + 1;
}

std::vector<std::string> filterExtensions(std::string_view filter, int index)
{
  const auto parts = splitOn(filter, '|');
  // A trailing description without a pattern is not counted. An empty filter splits into one part,
  // which makes zero pairs.
  const std::size_t pairs = parts.size() / 2;
  std::vector<std::string> extensions;
  if (pairs == 0)
    return extensions;
  const std::size_t pair = index >= 1 && static_cast<std::size_t>(index) <= pairs
                               ? static_cast<std::size_t>(index) - 1
                               : 0;
  for (auto p : splitOn(parts[2 * pair + 1], ';')) {
    p = trimBlanks(p);
    // Skips "*", "*" + "." alone, and patterns such as "data*". "*.*" passes here but is dropped
    // below.
    if (!p.starts_with("*.") || p.size() == 2)
      continue;
    const std::string_view ext = p.substr(1);
    // An extension that still holds a wildcard, such as ".*" or ".tx?", cannot be appended, so it
    // is left out.
    if (ext.find_first_of("*?") == std::string_view::npos)
      extensions.emplace_back(ext);
  }
  return extensions;
}

std::string withFilterExtension(const std::string& path, std::string_view filter, int index,
                                const std::vector<std::string>& replaced)
{
  const std::vector<std::string> extensions = filterExtensions(filter, index);
  if (path.empty() || extensions.empty())
    return path;
  // Without a '/', find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
  // name.
  const std::string_view name = std::string_view(path).substr(path.find_last_of('/') + 1);
  const auto endsIn = [&](const std::string& ext) {
    // The name must be strictly longer than the extension, so a file named just ".txt" does not
    // count as ending in ".txt".
    return name.size() > ext.size()
           && std::equal(ext.rbegin(), ext.rend(), name.rbegin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a))
                       == std::tolower(static_cast<unsigned char>(b));
              });
  };
  if (std::any_of(extensions.begin(), extensions.end(), endsIn))
    return path;
  const auto other = std::find_if(replaced.begin(), replaced.end(), endsIn);
  // Only the first matching ending in replaced is cut. For example, "shot.jpg" with extensions
  // {".bmp"} and replaced {".jpg"} keeps "shot" and becomes "shot.bmp".
  const std::size_t kept = other == replaced.end() ? path.size() : path.size() - other->size();
  return path.substr(0, kept) + extensions.front();
}

} // namespace tarvek
