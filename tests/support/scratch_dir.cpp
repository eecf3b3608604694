// Scratch folders made with mkdtemp under the temporary folder and removed with their contents.
#include "support/scratch_dir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace tarvek::test {

ScratchDir::ScratchDir()
{
  // mkdtemp replaces the trailing XXXXXX in the string in place and creates the folder, failing
  // instead of reusing an existing name.
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvek-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot create a scratch folder");
  m_path = pattern;
}

ScratchDir::~ScratchDir()
{
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing; a failed removal is ignored.
  std::filesystem::remove_all(m_path, ec);
}

std::filesystem::path ScratchDir::write(const std::string& name, const std::string& bytes) const
{
  auto p = m_path / name;
  // trunc replaces any earlier file of the same name in full.
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // This one check also catches a file that could not be opened.
  if (!out)
    throw std::runtime_error("cannot write " + p.string());
  return p;
}

std::string readBytes(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  // An unreadable path gives a failed stream, which yields "".
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> folderEntries(const std::filesystem::path& folder)
{
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    found.push_back(entry.path());
  // directory_iterator gives no fixed order, so the sort makes the results comparable; a missing
  // folder throws.
  std::sort(found.begin(), found.end());
  return found;
}

} // namespace tarvek::test
