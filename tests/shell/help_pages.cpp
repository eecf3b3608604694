// Reading the manual's pages for tests: the page list, their plain text and their attribute values.
#include "help_pages.h"

#include <algorithm>
#include <regex>

namespace tarvek::test {

// directory_iterator does not recurse, so only top-level .html files count. Sorting gives a fixed
// order whatever the file system returns.
std::vector<std::filesystem::path> manualPages()
{
  std::vector<std::filesystem::path> pages;
  for (const auto& entry : std::filesystem::directory_iterator(manualFolder()))
    if (entry.path().extension() == ".html")
      pages.push_back(entry.path());
  std::sort(pages.begin(), pages.end());
  return pages;
}

std::string pageText(const std::string& html)
{
  // Tags become spaces, not nothing, so words on either side of a tag stay apart.
  std::string text = std::regex_replace(html, std::regex("<[^>]*>"), " ");
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  // "&amp;" is decoded last. That way "&amp;lt;" becomes the literal "&lt;" and is not decoded
  // twice into "<".
  for (const auto& [entity, plain] : entities)
    text = std::regex_replace(text, std::regex(entity), plain);
  text = std::regex_replace(text, std::regex("\\s+"), " ");
  return text;
}

std::vector<std::string> attributeValues(const std::string& html, const std::string& name)
{
  std::vector<std::string> values;
  // The name goes into the pattern as written. Only double-quoted values preceded by whitespace
  // match, so ` href="a.html"` gives "a.html".
  const std::regex attribute("\\s" + name + "=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), attribute);
       it != std::sregex_iterator(); ++it)
    values.push_back((*it)[1].str());
  return values;
}

} // namespace tarvek::test
