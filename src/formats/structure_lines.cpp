// The lines of a coordinate file, read in blocks of a few MiB.
#include "formats/structure_lines.h"
#include "formats/structure_text.h"

#include "platform/abort.h"
#include "runtime/big_buffer.h"
#include "runtime/file_util.h"
#include "runtime/runtime_error.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace tarvek {

namespace {

// What a source that is no file is, as the refusals name it.
const char* sourceText(SourceKind kind)
{
  // Any kind other than Pipe is named a device here, so a refusal reads "is a pipe" or "is a
  // device".
  return kind == SourceKind::Pipe ? "a pipe" : "a device";
}

} // namespace

// Over bytes held in memory there is no descriptor and no block. m_data points into the caller's
// bytes, which must outlive the reader. m_end spans them all and m_eof is already set, so readMore
// returns false at once.
StructureLines::StructureLines(std::string_view bytes, const std::string& path, LineLimits limits)
    : m_path(path), m_limits(limits), m_data(bytes.data()), m_size(bytes.size()),
      m_end(bytes.size()), m_eof(true)
{
  // The whole size is known here, so it is checked as a told size and the refusal gives the byte
  // count.
  checkFileBytes(bytes.size(), true);
}

StructureLines::StructureLines(const std::string& path, AbortToken* abort, LineLimits limits,
                               std::chrono::milliseconds longestSilence)
    : m_path(path), m_abort(abort), m_limits(limits), m_longestSilence(longestSilence)
{
  const ReadSource source = openForReading(path);
  m_fd = source.fd;
  m_kind = source.kind;
  const std::size_t expected = source.expected;
  if (m_fd < 0)
    throw RuntimeError(fileErrorText("Could not read", path, errno));
  // The descriptor is closed here because the destructor does not run when a constructor throws;
  // the exception then goes on to the caller.
  try {
    checkFileBytes(expected, true);
    m_block = static_cast<char*>(allocateBig(kBlockBytes));
  } catch (...) {
    ::close(m_fd);
    throw;
  }
  m_data = m_block;
  // m_size keeps the size the source reported, which bytesLeft and sized read. m_end stays 0, so
  // the first call to next() does the first read.
  m_size = expected;
  if (m_abort != nullptr)
    m_abort->clearEscape();
}

StructureLines::~StructureLines()
{
  if (m_fd >= 0)
    ::close(m_fd);
  if (m_block != nullptr)
    freeBig(m_block, kBlockBytes);
}

void StructureLines::checkFileBytes(std::uint64_t bytes, bool sizeKnown) const
{
  if (m_limits.fileBytes == 0 || bytes <= m_limits.fileBytes)
    return;
  const std::string limit = byteLimitText(m_limits.fileBytes) + " " + m_limits.holder + " may hold.";
  if (sizeKnown)
    throw RuntimeError("\"" + m_path + "\" is " + std::to_string(bytes) + " bytes long, more than the "
                       + limit);
  throw RuntimeError("\"" + m_path + "\" holds more than the " + limit);
}

void StructureLines::checkLineBytes(std::size_t bytes) const
{
  if (m_limits.lineBytes > 0 && bytes > m_limits.lineBytes)
    throw RuntimeError("\"" + m_path + "\", line " + std::to_string(m_lineNumber + 1)
                       + " is longer than " + byteLimitText(m_limits.lineBytes)
                       + ", the longest line " + m_limits.holder + " may hold.");
}

std::uint64_t StructureLines::bytesLeft() const
{
  // m_offset + m_pos is the file offset of the next line's start. Example: with 3 MiB moved out of
  // the block and m_pos at 100, done is 3 MiB + 100.
  const std::uint64_t done = m_offset + m_pos;
  return m_size > done ? m_size - done : 0;
}

bool StructureLines::readMore()
{
  if (m_fd < 0 || m_eof)
    return false;
  if (m_abort != nullptr && m_abort->escapePressed())
    throw RuntimeError(stoppedByEscapeText(m_path));
  // The bytes from m_pos to m_end are a line with no end yet. Moving them to the block's start
  // lets a line span two reads. Example: m_pos 4,194,000 and m_end 4,194,304 keep 304 bytes at
  // offset 0, and up to kBlockBytes − 304 are read after them.
  const std::size_t kept = m_end - m_pos;
  if (m_pos > 0 && kept > 0)
    std::memmove(m_block, m_block + m_pos, kept);
  m_offset += m_pos;
  m_pos = 0;
  m_end = kept;
  for (;;) {
    const ssize_t n = ::read(m_fd, m_block + m_end, kBlockBytes - m_end);
    if (n < 0 && errno == EINTR)
      continue;
    // EAGAIN means the source has nothing yet. awaitBytes waits for bytes, and then the read is
    // tried again.
    if (n < 0 && errno == EAGAIN) {
      awaitBytes();
      continue;
    }
    if (n < 0)
      throw RuntimeError(fileErrorText("Could not read", m_path, errno));
    if (n == 0) {
      m_eof = true;
      // A pipe or device that ends before giving a single byte is refused, while an empty file
      // just yields no lines.
      if (m_kind != SourceKind::File && m_offset + m_end == 0)
        throw RuntimeError("\"" + m_path + "\" is " + sourceText(m_kind)
                           + ", not a file, and nothing came from it.");
      return false;
    }
    m_end += static_cast<std::size_t>(n);
    // A file that said no size, or grew, is held to the limit as it is read.
    checkFileBytes(m_offset + m_end, false);
    return true;
  }
}

void StructureLines::awaitBytes()
{
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    pollfd ready{m_fd, POLLIN, 0};
    // Each poll waits at most one kPollSlice, so Escape and the silence limit are checked between
    // slices. An answer of 0 is a timeout and EINTR simply loops; both fall through to those
    // checks.
    const int answer = ::poll(&ready, 1, static_cast<int>(kPollSlice.count()));
    if (answer > 0)
      return;
    if (answer < 0 && errno != EINTR)
      throw RuntimeError(fileErrorText("Could not read", m_path, errno));
    if (m_abort != nullptr && m_abort->escapePressed())
      throw RuntimeError(stoppedByEscapeText(m_path));
    // The silence is measured from this call's start. Example: with a 100 ms slice and a 10 s
    // limit, about 100 empty polls pass before the refusal.
    if (std::chrono::steady_clock::now() - start >= m_longestSilence)
      throw RuntimeError(silenceRefusal(m_path, m_kind, m_longestSilence));
  }
}

void StructureLines::skipRest()
{
  // The flag is cleared first, so a throw from readMore leaves no skip pending. Bytes are dropped
  // block by block up to and past the next line end, or to the end of the source.
  m_skipping = false;
  for (;;) {
    const std::size_t hit = LineSplitter::findEnd(m_data, m_pos, m_end);
    if (hit < m_end) {
      m_pos = m_splitter.pastEnd(m_data, hit);
      return;
    }
    m_pos = m_end;
    if (!readMore())
      return;
  }
}

bool StructureLines::next(std::string_view& line)
{
  line = {};
  // The first read and the byte-order-mark check happen once, on the first call, so a constructor
  // reads no lines.
  if (!m_started) {
    m_started = true;
    readMore();
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (std::string_view(m_data, m_end).starts_with(bom))
      m_pos = bom.size();
  }
  if (m_skipping)
    skipRest();
  if (m_splitter.needsMore(m_pos, m_end))
    readMore();
  m_pos = m_splitter.lineStart(m_data, m_pos, m_end);
  for (;;) {
    const std::size_t hit = LineSplitter::findEnd(m_data, m_pos, m_end);
    // Refused as soon as the bytes read show the line too long.
    checkLineBytes(hit - m_pos);
    // No end within a full block means the line cannot be held. Its first kBlockBytes are given,
    // and the next call skips the rest.
    if (hit - m_pos > kBlockBytes || (hit == m_end && m_end - m_pos >= kBlockBytes)) {
      // Too long to keep: its start stands for it.
      line = std::string_view(m_data + m_pos, kBlockBytes);
      m_skipping = true;
      ++m_lineNumber;
      return true;
    }
    if (hit < m_end) {
      line = std::string_view(m_data + m_pos, hit - m_pos);
      m_pos = m_splitter.pastEnd(m_data, hit);
      ++m_lineNumber;
      return true;
    }
    // At the end of the source, bytes with no end form a last line. Only when nothing is left does
    // next() return false.
    if (!readMore()) {
      if (m_pos == m_end)
        return false;
      line = std::string_view(m_data + m_pos, m_end - m_pos);
      m_pos = m_end;
      ++m_lineNumber;
      return true;
    }
  }
}

} // namespace tarvek
