// Stereo mode names, wrapping list steps, the status panel under a point, and the link table's reading.
#include "shell/view_rules.h"

#include "runtime/file_util.h"

#include <sstream>

namespace tarvek {

std::string stereoModeName(StereoMode mode)
{
  // Any mode not listed above, including StereoMode::None, falls through the switch to the empty
  // return below.
  switch (mode) {
  case StereoMode::RelaxedEyePair:
    return "Stereo-Pair (Relaxed-Eye)";
  case StereoMode::CrossEyePair:
    return "Stereo-Pair (Cross-Eye)";
  case StereoMode::ColourAnaglyph:
    return "Color Anaglyph";
  case StereoMode::GreyscaleAnaglyph:
    return "Greyscale Anaglyph";
  case StereoMode::None:
    break;
  }
  return "";
}

int stepListIndex(int index, int step, int count)
{
  // The wrap jumps to an end rather than carrying on: with count 4, index 3 and step 2 give next
  // 5, which returns 0 rather than 1, and index 0 with step -1 gives 3.
  const int next = index + step;
  if (next >= count)
    return 0;
  if (next < 0)
    return count - 1;
  return next;
}

int statusPanelAt(int x, int panel2Left, int panel4Left)
{
  // With panel2Left 100 and panel4Left 250: x 99 gives 1, 100 gives 0, 180 gives 2, 250 gives 0
  // and 300 gives 4.
  if (x < panel2Left)
    return 1;
  if (x > panel2Left && x < panel4Left)
    return 2;
  if (x > panel4Left)
    return 4;
  return 0;
}

LinkTable parseLinkTable(const std::string& text)
{
  LinkTable links;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // The CR is stripped before the blank and "#" tests, so a line holding only a CR counts as
    // blank.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.empty() || line.front() == '#')
      continue;
    const auto tab1 = line.find('\t');
    if (tab1 == std::string::npos)
      continue;
    const auto tab2 = line.find('\t', tab1 + 1);
    // tab1 == 0 drops a row whose key is empty. A caption may be empty, and the address keeps
    // everything after the second tab, including further tabs.
    if (tab2 == std::string::npos || tab1 == 0)
      continue;
    // A key given twice keeps the later row.
    links[line.substr(0, tab1)] = {line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)};
  }
  return links;
}

LinkTable loadLinkTable(const std::string& path)
{
  return parseLinkTable(readFileText(path));
}

std::string linkAddress(const LinkTable& links, const std::string& key)
{
  const auto it = links.find(key);
  // find rather than operator[], so an unknown key adds no row to the const table.
  return it == links.end() ? std::string() : it->second.address;
}

} // namespace tarvek
