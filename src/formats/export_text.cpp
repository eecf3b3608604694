// The structure writers' text sink: lines in the export's form, made in blocks and saved atomically.
#include "formats/export_text.h"

#include "runtime/number_format.h"
#include "runtime/ordered_blocks.h"
#include "runtime/runtime_error.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tarvek {

namespace {

// Lines are gathered up to this size before they go to the file.
constexpr std::size_t kFlushSize = 64 * 1024;
// Items per block of lines made on a worker: large enough to outweigh the
// hand-over, small enough to keep all workers busy on 10^5 items.
constexpr std::size_t kItemsPerBlock = 8192;

} // namespace

// The line end is a view of a string literal, so it stays valid for every LineForm and every copy
// of one.
LineForm::LineForm(bool lfLineEnds, bool decimalComma)
    : m_lineEnd(lfLineEnds ? "\n" : "\r\n"), m_decimalComma(decimalComma)
{
}

void LineForm::append(std::string& block, std::string_view text) const
{
  // Only the bytes from start on are converted, so earlier lines already in the block are not
  // scanned again.
  const std::size_t start = block.size();
  block.append(text);
  if (m_decimalComma)
    std::replace(block.begin() + static_cast<std::ptrdiff_t>(start), block.end(), ',', '.');
  // The line end is appended after the replace, so it is never part of the converted text.
  block.append(m_lineEnd);
}

ExportText::ExportText(const ExportContext& ctx, const std::string& path)
    : m_file(path), m_lineForm(ctx.lfLineEnds, ctx.decimalComma)
{
}

void ExportText::line(std::string_view text)
{
  m_lineForm.append(m_block, text);
  // Once the held lines reach kFlushSize they go to the file, so m_block stays near 64 KiB plus
  // one line.
  if (m_block.size() >= kFlushSize)
    flush();
}

void ExportText::lines(std::size_t count,
                       const std::function<void(std::size_t, std::size_t, Lines&)>& make)
{
  // The blocks go straight to m_file and bypass m_block, so any single lines still held must be
  // written first or they would land after the blocks.
  flush();
  makeInOrder(
      count, kItemsPerBlock,
      [&](std::size_t first, std::size_t last, std::string& block) {
        // Lines keeps only a pointer to the block it is handed and a reference to the shared const
        // LineForm, which append never changes.
        Lines lines(m_lineForm, block);
        make(first, last, lines);
      },
      [&](std::string_view bytes) { m_file.write(bytes); });
}

void ExportText::flush()
{
  // flush() is called from line(), lines() and commit(), so m_block is empty after each of them.
  m_file.write(m_block);
  m_block.clear();
}

void ExportText::commit()
{
  // The last partial block is written before m_file.commit(); without this, lines after the last
  // flush would be lost.
  flush();
  const FileStatus status = m_file.commit();
  if (!status)
    throw RuntimeError(status.error());
}

void appendNumber(std::string& line, float value, const NumberMask& mask, int width, int limit,
                  const char* rangeMessage)
{
  // NaN and infinity are refused before any formatting.
  if (!std::isfinite(value))
    throw RuntimeError(rangeMessage);
  // The size that appendWithMask returns is compared with limit, so a text that fits the mask but
  // is longer than limit still throws.
  if (appendWithMask(line, value, mask, width) > static_cast<std::size_t>(limit))
    throw RuntimeError(rangeMessage);
}

void appendRight(std::string& line, std::string_view text, int width)
{
  // A text longer than width is appended whole, so the field grows rather than being cut. For
  // example, "12" in width 4 gives "  12".
  if (static_cast<int>(text.size()) < width)
    line.append(static_cast<std::size_t>(width) - text.size(), ' ');
  line.append(text);
}

std::string bondOutsideText(std::int32_t bond, std::int32_t atom, std::int32_t count)
{
  // bond and atom are zero-based and are shown one-based. For example, bond 0, atom 7 and count 5
  // give "Bond 1 names atom 8, outside the 5 atoms of the structure".
  return "Bond " + std::to_string(bond + 1) + " names atom " + std::to_string(atom + 1)
         + ", outside the " + std::to_string(count) + " atoms of the structure";
}

namespace {

std::string labelText(std::string_view symbol, LabelForm form, bool bare)
{
  if (form == LabelForm::Element) {
    std::string text(symbol);
    for (char& c : text)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }
  if (bare)
    return std::string(symbol);
  if (form == LabelForm::Mol) {
    std::string text = " " + std::string(symbol) + " ";
    return text.substr(0, 3);
  }
  const std::string text = "  " + std::string(symbol);
  // Only the last three characters are kept, so "C" gives "  C".
  return text.substr(text.size() - 3);
}

} // namespace

AtomLabels::AtomLabels(const ExportContext& ctx, LabelForm form)
{
  const bool parts = ctx.model.partsFlag;
  // MLM labels are always bare, while XMOL and CIF labels are bare only when the model has parts.
  const bool bare =
      form == LabelForm::Mlm || (parts && (form == LabelForm::Xmol || form == LabelForm::Cif));
  m_unknown = labelText("X", form, bare);
  // Every entry starts as the unknown label, so any type that is never set below reads as "X".
  for (auto& entry : m_table)
    entry = m_unknown;
  if (parts) {
    // Types 1 to 119 take symbols 0 to 118, while an empty symbol and type 120 keep the unknown
    // label.
    for (std::size_t type = 1; type < 120; ++type) {
      const std::string& symbol = ctx.model.elementSymbols[type - 1];
      if (!symbol.empty())
        m_table[type] = labelText(symbol, form, bare);
    }
    return;
  }
  if (!ctx.atomTypeLabel1.empty())
    m_table[1] = labelText(ctx.atomTypeLabel1, form, bare);
  if (!ctx.atomTypeLabel2.empty())
    m_table[2] = labelText(ctx.atomTypeLabel2, form, bare);
  // Without parts, types 1 and 2 use the context's labels when these are set, and type 3 is always
  // carbon.
  m_table[3] = labelText("C", form, bare);
}

const std::string& AtomLabels::operator()(std::int32_t type) const
{
  // Types below 1 or above 120 get the unknown label, and entry 0 is never returned.
  if (type < 1 || type > 120)
    return m_unknown;
  return m_table[type];
}

} // namespace tarvek
