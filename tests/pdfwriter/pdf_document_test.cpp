// Tests of the PDF document: page tree, file tail and identifier, Info, object map, open and close.
#include "pdfwriter/pdf_document.h"
#include "pdfwriter/pdf_image.h"
#include "pdfwriter/pdf_output.h"
#include "pdfwriter/pdf_page.h"
#include "pdfwriter/pdf_test_support.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <sstream>

namespace quillet {
namespace {

using tarvek::test::readBytes;
using tarvek::test::ScratchDir;
using test::PdfBytes;
using test::writeDocument;

// Adds count empty A4-sized pages (595 by 842), writing each page object straight away so no
// content is drawn.
void pages(PdfDocument* doc, int count)
{
  for (int i = 0; i < count; ++i) {
    beginPage(doc, 595, 842);
    writePageObject(doc);
  }
}

// Reads the object numbers from a node's "/Kids [" array, which holds triples "n generation R";
// the 7 skipped characters are "/Kids [" itself, so the node text must contain that array.
std::vector<int> kidsOf(const std::string& node)
{
  std::vector<int> kids;
  auto at = node.find("/Kids [");
  std::istringstream in(node.substr(at + 7, node.find(']', at) - at - 7));
  int n, generation;
  std::string r;
  while (in >> n >> generation >> r)
    kids.push_back(n);
  return kids;
}

// Walks the page tree depth first: pagesInOrder gets the leaves in reading order, and maxDepth
// counts only /Pages levels, since a page returns before it is recorded.
struct TreeWalk {
  const PdfBytes& pdf;
  std::vector<int> pagesInOrder;
  int maxDepth = 0;

  // Returns the number of pages below `node`, checking /Count and /Parent.
  long long walk(int node, int parent, int depth)
  {
    std::string text = pdf.object(node);
    // The trailing newline keeps "/Type /Pages" from matching as a page.
    if (text.find("/Type /Page\n") != std::string::npos) {
      EXPECT_EQ(PdfBytes::intEntry(text, "/Parent"), parent) << "page " << node;
      pagesInOrder.push_back(node);
      return 1;
    }
    EXPECT_NE(text.find("/Type /Pages\n"), std::string::npos) << "node " << node;
    // The root is walked with parent 0 and must read -1 from intEntry; every other node must point
    // back at the node that listed it.
    EXPECT_EQ(PdfBytes::intEntry(text, "/Parent"), parent == 0 ? -1 : parent) << "node " << node;
    maxDepth = std::max(maxDepth, depth);
    long long below = 0;
    std::vector<int> kids = kidsOf(text);
    // No intermediate node may hold more than 10 kids, the fan-out the cases below rely on.
    EXPECT_LE(kids.size(), 10u) << "node " << node;
    for (int kid : kids)
      below += walk(kid, node, depth + 1);
    // A node's /Count must equal the leaves actually found below it, not just its direct kids.
    EXPECT_EQ(PdfBytes::intEntry(text, "/Count"), below) << "node " << node;
    return below;
  }
};

// Readers find pages only through the tree: every page exactly once, in
// order, with counts that add up and parents that point back.
TEST(PageTreeTest, shapesForEveryBoundary)
{
  // Each case gives pages, root kid count and /Pages depth; 11 pages split as 10 plus 1, giving 2
  // root kids and depth 2, and 101 pages need a third level.
  const struct {
    int pages;
    std::size_t rootKids;
    int depth;
  } cases[] = {
    {1, 1, 1}, {10, 10, 1}, {11, 2, 2}, {100, 10, 2}, {101, 2, 3}, {1000, 10, 3}, {1001, 2, 4},
  };
  for (const auto& c : cases) {
    PdfBytes pdf(writeDocument([&](PdfDocument* doc) { pages(doc, c.pages); }, 0));
    // The catalog is object 2, and its /Pages entry names the root.
    int root = static_cast<int>(PdfBytes::intEntry(pdf.object(2), "/Pages"));
    // The root is object 1 only when the pages fit in a single node (10 or fewer); larger trees
    // put their root elsewhere.
    EXPECT_EQ(root == 1, c.pages <= 10) << c.pages << " pages: root " << root;
    std::string rootText = pdf.object(root);
    EXPECT_EQ(PdfBytes::intEntry(rootText, "/Count"), c.pages) << c.pages << " pages";
    EXPECT_EQ(kidsOf(rootText).size(), c.rootKids) << c.pages << " pages";
    TreeWalk tree{pdf, {}, 0};
    tree.walk(root, 0, 1);
    EXPECT_EQ(tree.maxDepth, c.depth) << c.pages << " pages";
    // The tree order must match the order of the page objects in the file.
    EXPECT_EQ(tree.pagesInOrder, pdf.pageObjects()) << c.pages << " pages";
  }
}

// The subtrees of 1000 pages hold 100 pages each, since the share must be
// below the count.
TEST(PageTreeTest, thousandPagesSplitIntoHundreds)
{
  PdfBytes pdf(writeDocument([](PdfDocument* doc) { pages(doc, 1000); }, 0));
  int root = static_cast<int>(PdfBytes::intEntry(pdf.object(2), "/Pages"));
  for (int kid : kidsOf(pdf.object(root)))
    EXPECT_EQ(PdfBytes::intEntry(pdf.object(kid), "/Count"), 100) << "kid " << kid;
}

TEST(FileTailTest, xrefTrailerAndIdentifierAreConsistent)
{
  std::string bytes = writeDocument([](PdfDocument* doc) { pages(doc, 3); });
  PdfBytes pdf(bytes);
  // The +1 moves past the newline so the offset points at "xref" itself.
  auto xref = bytes.rfind("\nxref\n") + 1;
  auto startxref = bytes.rfind("startxref\n");
  // The 10 skipped characters are "startxref\n"; the number after them must be the offset of the
  // table.
  EXPECT_EQ(std::stoull(bytes.substr(startxref + 10)), xref);
  EXPECT_EQ(bytes.substr(bytes.size() - 6), "%%EOF\n");

  std::istringstream table(bytes.substr(xref + 5));
  int first, count;
  table >> first >> count;
  table.get();
  EXPECT_EQ(first, 0);
  // Every xref entry is exactly 20 bytes, ending in a space and a newline.
  std::string line(20, '\0');
  table.read(line.data(), 20);
  EXPECT_EQ(line, "0000000000 65535 f \n");
  for (int n = 1; n < count; ++n) {
    table.read(line.data(), 20);
    ASSERT_TRUE(std::regex_match(line, std::regex("\\d{10} 00000 n \n"))) << "entry " << n << ": " << line;
    std::string header = std::to_string(n) + " 0 obj\n";
    // Each in-use entry's offset must land on that object's "n 0 obj" header.
    EXPECT_EQ(bytes.compare(std::stoull(line), header.size(), header), 0) << "entry " << n;
  }
  std::string trailer;
  std::getline(table, trailer);
  EXPECT_EQ(trailer, "trailer");

  // Pages and their streams, three fixed objects, the leaf has no extra node.
  EXPECT_EQ(count, 3 + 3 * 4 + 1);
  // /Size equals the xref count, including free entry 0, and Info and Root are the fixed objects 3
  // and 2.
  EXPECT_NE(bytes.find("/Size " + std::to_string(count) + "\n/Info 3 0 R\n/Root 2 0 R\n"), std::string::npos);
  std::smatch id;
  // Two 32-digit uppercase hex strings; for a newly written file both halves of /ID are the same.
  ASSERT_TRUE(std::regex_search(bytes, id, std::regex("/ID\\[<([0-9A-F]{32})><([0-9A-F]{32})>\\]\n>>\n")));
  EXPECT_EQ(id[1], id[2]);
}

// Gives the first ID half, or an empty string when the file has no /ID.
std::string idOf(const std::string& bytes)
{
  auto at = bytes.find("/ID[<");
  return at == std::string::npos ? std::string() : bytes.substr(at + 5, 32);
}

TEST(FileTailTest, identifierDependsOnNonceAndRepeatsWithIt)
{
  ScratchDir dir;
  // Writes a one-page document with fixed options and the given nonce, then returns the file's
  // bytes.
  auto make = [&](std::uint64_t nonce, const char* name) {
    PdfDocument* doc = openDocument(dir.file(name).string(), 13, test::fixedOptions(6, nonce));
    pages(doc, 1);
    EXPECT_TRUE(closeDocument(doc));
    freeDocument(doc);
    return readBytes(dir.file(name));
  };
  std::string a = make(1, "a.pdf");
  std::string b = make(2, "b.pdf");
  std::string c = make(1, "c.pdf");
  EXPECT_NE(idOf(a), idOf(b));
  // With the same nonce the whole file, not just the ID, must repeat byte for byte.
  EXPECT_EQ(a, c) << "same inputs, clock and seed give the same file";

  // Without a seed, two documents of the same second still differ.
  auto plain = [&](const char* name) {
    OpenOptions options = test::fixedOptions();
    // Dropping idSeed leaves the ID to the writer's own source.
    options.idSeed.reset();
    PdfDocument* doc = openDocument(dir.file(name).string(), 13, options);
    pages(doc, 1);
    EXPECT_TRUE(closeDocument(doc));
    freeDocument(doc);
    return idOf(readBytes(dir.file(name)));
  };
  EXPECT_NE(plain("d.pdf"), plain("e.pdf"));
}

TEST(InfoTest, entriesInFixedOrderWithDateAndProducer)
{
  // Author is set first yet follows Title, an empty Title leaves "Tubes" in place, and the
  // Producer value is ignored.
  PdfBytes pdf(writeDocument([](PdfDocument* doc) {
    setInfoEntry(doc, "Author", "A. (Writer)");
    setInfoEntry(doc, "Title", "First");
    setInfoEntry(doc, "Title", "Tubes");
    setInfoEntry(doc, "Title", "");
    setInfoEntry(doc, "Keywords", "carbon");
    setInfoEntry(doc, "Producer", "someone else");
    setInfoEntry(doc, "title", "lower case");
    pages(doc, 1);
  }));
  // Other names are entries of their own, except those the writer sets.
  EXPECT_EQ(pdf.object(3), "3 0 obj\n<<\n/Keywords (carbon)\n/Title (Tubes)\n/Author (A. \\(Writer\\))\n"
                           "/title (lower case)\n"
                           "/CreationDate (D:20261210120000)\n/Producer (Quillet)\n>>\nendobj\n");
}

TEST(ObjectMapTest, onePageWithOneImage)
{
  auto pixels = test::gradientPixels(100, 50);
  PdfBytes pdf(writeDocument([&](PdfDocument* doc) {
    beginPage(doc, 595, 842);
    int slot = addImage(doc, "raw", "memory", pixels.data(), std::int64_t(pixels.size()), 100, 50, 3, 8, "", 75);
    placeImage(doc, slot, 72, 600, 1, 1, 0);
    writePageObject(doc);
  }));
  // The table below covers objects 1 to 11, against a size of 12.
  EXPECT_EQ(pdf.size(), 12);
  // The page refers forward to resources object 11, written after the streams, and each stream's
  // length is a separate object that follows it.
  const struct {
    int n;
    const char* start;
  } objects[] = {
    {1, "1 0 obj\n<<\n/Type /Pages\n"}, {2, "2 0 obj\n<<\n/Type /Catalog\n/Pages 1 0 R\n"},
    {3, "3 0 obj\n<<\n/CreationDate"},  {4, "4 0 obj\n<<\n/Type /Page\n/Parent 1 0 R\n/Resources 11 0 R\n"},
    {5, "5 0 obj\n<<\n/Length 6 0 R"},  {6, "6 0 obj\n"},
    {7, "7 0 obj\n<<\n/Type /XObject"}, {8, "8 0 obj\n"},
    {9, "9 0 obj\n<<\n/Length 10 0 R"}, {10, "10 0 obj\n"},
    {11, "11 0 obj\n<<\n/ProcSet [/PDF/ImageC]\n/XObject<<\n/I0 7 0 R\n>>\n>>\nendobj\n"},
  };
  // rfind with position 0 only matches at the start, so this is a prefix test.
  for (const auto& o : objects)
    EXPECT_EQ(pdf.object(o.n).rfind(o.start, 0), 0u) << "object " << o.n << ":\n" << pdf.object(o.n);
}

TEST(LifecycleTest, closeWithoutPageWritesNothing)
{
  ScratchDir dir;
  const auto earlier = dir.write("old.pdf", "earlier content");
  const auto fresh = dir.file("new.pdf");
  // Runs once over an existing file and once over a path not yet created.
  for (const auto& path : {earlier, fresh}) {
    PdfDocument* doc = openDocument(path.string(), 13, test::fixedOptions());
    setInfoEntry(doc, "Title", "nothing");
    // With no page, close reports failure, leaves old.pdf unchanged, creates no new.pdf, and
    // leaves no temporary behind.
    EXPECT_FALSE(closeDocument(doc)) << path;
    freeDocument(doc);
  }
  EXPECT_EQ(readBytes(earlier), "earlier content");
  EXPECT_FALSE(std::filesystem::exists(fresh));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Closing with a page still open must not leave a page-tree kid without its
// page object.
TEST(LifecycleTest, closeFinishesAPageInProgress)
{
  // The second page is left open with an unmatched save; close must write its page object and
  // restore the state.
  PdfBytes pdf(writeDocument([](PdfDocument* doc) {
    pages(doc, 1);
    beginPage(doc, 300, 400);
    saveGraphicsState(doc);
    pathRectangle(doc, 1, 1, 10, 10);
    strokePath(doc);
  }, 0));
  ASSERT_EQ(pdf.pageObjects().size(), 2u);
  EXPECT_NE(pdf.object(pdf.pageObjects()[1]).find("/MediaBox [0 0 300 400]"), std::string::npos);
  EXPECT_EQ(PdfBytes::intEntry(pdf.object(1), "/Count"), 2);
  // The stroke is followed by the restore that close supplied.
  EXPECT_NE(pdf.pageContents().find("S\nQ\n"), std::string::npos);
}

TEST(LifecycleTest, existingFileStaysUntilCloseSucceeds)
{
  ScratchDir dir;
  auto path = dir.write("doc.pdf", "earlier content");
  PdfDocument* doc = openDocument(path.string(), 13, test::fixedOptions());
  ASSERT_NE(doc, nullptr);
  pages(doc, 2);
  // Until close, writes go elsewhere; the file keeps its old bytes.
  EXPECT_EQ(readBytes(path), "earlier content");
  EXPECT_TRUE(closeDocument(doc));
  freeDocument(doc);
  // Version 13 is written as the "%PDF-1.3" header, and the single directory entry shows the
  // temporary was replaced into the file.
  EXPECT_EQ(readBytes(path).rfind("%PDF-1.3\n", 0), 0u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  // Freed without a close: the temporary goes, the file stays.
  doc = openDocument(path.string(), 13, test::fixedOptions());
  std::string before = readBytes(path);
  pages(doc, 1);
  // Freeing without a close discards the new output.
  freeDocument(doc);
  EXPECT_EQ(readBytes(path), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Claims only half of each write, standing in for a full disk.
std::size_t writeShort(PdfDocument&, const unsigned char*, std::size_t count)
{
  return count / 2;
}

// A full disk must not produce a truncated file that looks complete.
TEST(LifecycleTest, shortWriteFailsCloseAndLeavesNothing)
{
  ScratchDir dir;
  for (bool earlierFile : {false, true}) {
    auto path = dir.file("doc.pdf");
    if (earlierFile)
      dir.write("doc.pdf", "earlier content");
    PdfDocument* doc = openDocument(path.string(), 13, test::fixedOptions());
    ASSERT_NE(doc, nullptr);
    // Replaces the document's output hook so every write comes up short.
    doc->output = writeShort;
    pages(doc, 2);
    EXPECT_FALSE(closeDocument(doc)) << "earlier file " << earlierFile;
    freeDocument(doc);
    // The path exists afterwards only if it existed before.
    EXPECT_EQ(std::filesystem::exists(path), earlierFile);
    if (earlierFile) {
      EXPECT_EQ(readBytes(path), "earlier content");
    }
    // Either the earlier file alone remains, or the directory is empty.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), earlierFile ? 1 : 0)
      << "a temporary was left";
  }
}

TEST(LifecycleTest, openRefusesMissingFolderAndFolderPath)
{
  ScratchDir dir;
  // A path in a missing folder, a folder path and an empty path all give null and create nothing.
  EXPECT_EQ(openDocument((dir.path() / "missing" / "doc.pdf").string(), 13), nullptr);
  EXPECT_EQ(openDocument(dir.path().string(), 13), nullptr);
  EXPECT_EQ(openDocument("", 13), nullptr);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}

// Drawing calls between pages would write outside any content stream.
TEST(LifecycleTest, callsWithoutPageChangeNothing)
{
  auto pixels = test::gradientPixels(4, 4);
  // body(true) adds drawing calls before the first page and after the page is written, including a
  // placement of slot 0 before any image exists.
  auto body = [&pixels](bool extra) {
    return [&pixels, extra](PdfDocument* doc) {
      auto noise = [&](int slot) {
        if (!extra)
          return;
        pathMoveTo(doc, 1, 1);
        pathLineTo(doc, 2, 2);
        pathCurveTo(doc, 1, 2, 3, 4, 5, 6);
        pathRectangle(doc, 0, 0, 5, 5);
        strokePath(doc);
        fillPath(doc);
        fillStrokePath(doc);
        setGray(doc, "both", 0.5f);
        setLineCap(doc, 1);
        setLineJoin(doc, 2);
        setMiterLimit(doc, 3);
        saveGraphicsState(doc);
        restoreGraphicsState(doc);
        concatMatrix(doc, Matrix{2, 0, 0, 2, 0, 0});
        placeImage(doc, slot, 10, 10, 1, 1, 0);
        writePageObject(doc);
      };
      noise(0);
      beginPage(doc, 595, 842);
      int placed = addImage(doc, "raw", "memory", pixels.data(), std::int64_t(pixels.size()), 4, 4, 3, 8, "", 75);
      // The second image is identical to the first but is placed only by the noise after the page
      // is written.
      int kept = addImage(doc, "raw", "memory", pixels.data(), std::int64_t(pixels.size()), 4, 4, 3, 8, "", 75);
      placeImage(doc, placed, 10, 10, 1, 1, 0);
      writePageObject(doc);
      noise(kept);
    };
  };
  // Both documents must be byte for byte equal, so calls made outside a page leave no trace in the
  // file.
  EXPECT_EQ(writeDocument(body(true)), writeDocument(body(false)));
}

} // namespace
} // namespace quillet
