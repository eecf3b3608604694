// The per-user class file in place of the system's class registry: sections read, replaced, written.
#include "pdfwriter/class_file.h"

#include "runtime/pending_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

// One "[key]" block and its value lines, kept in file order.
struct Section {
  std::string key;
  std::vector<std::string> lines;
};

// Lines before the first section are kept under an empty key.
bool readSections(const std::string& path, std::vector<Section>& sections)
{
  // The empty-key section comes first to hold lines before any header. A missing file reads as an
  // empty one, so a first registration succeeds.
  sections.assign(1, Section{});
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file)
    return errno == ENOENT;
  std::string text;
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    text.append(chunk, n);
  // On a read error, what was read is still parsed, but false is returned.
  const bool ok = !std::ferror(file);
  std::fclose(file);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    std::string line = text.substr(start, end - start);
    // Carriage returns are stripped so CRLF files parse alike. Empty lines are dropped, so a
    // rewrite loses blank lines.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
      sections.push_back({line.substr(1, line.size() - 2), {}});
    else if (!line.empty())
      sections.back().lines.push_back(line);
    start = end + 1;
  }
  return ok;
}

bool makeFolders(const std::string& path)
{
  // Makes each parent folder of the file, starting after index 0 so a leading "/" is not made. An
  // existing folder counts as success, and new ones get mode 0700.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
      return false;
  }
  return true;
}

bool writeSections(const std::string& path, const std::vector<Section>& sections)
{
  std::string text;
  for (const Section& section : sections) {
    // The leading keyless section is written without a header, and only when it has lines.
    if (!section.key.empty() || !section.lines.empty()) {
      if (!section.key.empty())
        text += "[" + section.key + "]\n";
      for (const std::string& line : section.lines)
        text += line + "\n";
    }
  }
  if (!makeFolders(path))
    return false;
  tarvek::PendingFile pending;
  if (pending.open(path) != 0)
    return false;
  // The text goes to the pending file. It is committed to path only after a full write, chmod and
  // fsync all succeed.
  const int fd = pending.fd();
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // Interrupted writes are retried. Any other failure, or a zero-byte write, stops the loop,
    // leaving done short so the result is false.
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  return done == text.size() && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0 &&
         pending.commitTo(path) == 0;
}

// Only a to z fold to upper case, so "clsid" equals "CLSID". Every other byte must match exactly.
bool equalBlind(const std::string& a, const std::string& b)
{
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z')
      x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z')
      y = static_cast<char>(y - 32);
    if (x != y)
      return false;
  }
  return true;
}

// The key itself or one below it.
bool within(const std::string& key, const std::string& root)
{
  // The backslash test keeps root "Foo" from matching "Foo.1", which is why rootsOf lists the ".1"
  // ProgID on its own.
  return equalBlind(key.substr(0, root.size()), root) &&
         (key.size() == root.size() || key[root.size()] == '\\');
}

std::vector<std::string> rootsOf(const ServerClass& c)
{
  return {c.progId + ".1", c.progId, "CLSID\\" + guidText(c.clsid)};
}

void removeClasses(std::vector<Section>& sections, const std::vector<ServerClass>& classes)
{
  std::vector<Section> kept;
  for (Section& section : sections) {
    bool ours = false;
    for (const ServerClass& c : classes)
      for (const std::string& root : rootsOf(c))
        ours = ours || (!section.key.empty() && within(section.key, root));
    // Sections of other classes, and the keyless preamble, survive.
    if (!ours)
      kept.push_back(std::move(section));
  }
  sections = std::move(kept);
}

} // namespace

std::string guidText(const GUID& g)
{
  char text[40];
  // The 38 characters plus the terminator fit the 40-byte buffer.
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

std::string classFilePath()
{
  std::string base;
  // An empty variable counts as unset.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    base = config;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::string(home) + "/.config";
  else
    return {};
  return base + "/progid/classes.ini";
}

bool registerClasses(const std::string& path, const std::vector<ServerClass>& classes,
                     const std::string& libraryPath)
{
  std::vector<Section> sections;
  // Nothing is written when there is no path or the old file cannot be read, so unread sections
  // are never lost.
  if (path.empty() || !readSections(path, sections))
    return false;
  // Removing first means registering again does not duplicate keys. The new sections are appended
  // after all kept ones.
  removeClasses(sections, classes);
  for (const ServerClass& c : classes) {
    const std::string id = guidText(c.clsid);
    const std::string versioned = c.progId + ".1";
    const std::string name = "@=" + c.description;
    const std::string clsid = "CLSID\\" + id;
    // Eleven sections per class: the versioned and plain ProgIDs with their CLSID links, then the
    // class key with its subkeys.
    sections.push_back({versioned, {name}});
    sections.push_back({versioned + "\\CLSID", {"@=" + id}});
    sections.push_back({c.progId, {name}});
    sections.push_back({c.progId + "\\CLSID", {"@=" + id}});
    sections.push_back({c.progId + "\\CurVer", {"@=" + versioned}});
    sections.push_back({clsid, {name}});
    sections.push_back({clsid + "\\ProgID", {"@=" + versioned}});
    sections.push_back({clsid + "\\VersionIndependentProgID", {"@=" + c.progId}});
    sections.push_back({clsid + "\\Programmable", {}});
    sections.push_back(
        {clsid + "\\InprocServer32", {"@=" + libraryPath, "ThreadingModel=Apartment"}});
    sections.push_back({clsid + "\\TypeLib", {"@=" + guidText(c.typeLib)}});
  }
  return writeSections(path, sections);
}

bool unregisterClasses(const std::string& path, const std::vector<ServerClass>& classes)
{
  std::vector<Section> sections;
  if (path.empty() || !readSections(path, sections))
    return false;
  // The file is rewritten even when no section was removed.
  removeClasses(sections, classes);
  return writeSections(path, sections);
}

} // namespace quillet
