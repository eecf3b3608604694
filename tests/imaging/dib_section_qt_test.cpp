// DibSection with Qt pictures: copies in and out, painting, the clipboard.
#include "imaging/ui/dib_section_qt.h"

#include "imaging/dib_section.h"
#include "support/fake_prompts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace tarvek {
namespace {

using test::FakePrompts;

// A picture whose every pixel differs, so a flip or a swap shows.
QImage pattern(int w, int h)
{
  QImage image(w, h, QImage::Format_RGB888);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixelColor(x, y, QColor(x * 40 % 256, y * 50 % 256, (x * 7 + y * 13) % 256));
  return image;
}

// Only the picture's own bytes are checked here; the padding of each row is not.
TEST(DibSectionQtTest, pictureGoesInAndComesBackExactly)
{
  // The widths cover every row padding: 3·w bytes rounded up to four gives 1 spare byte at width
  // 1, 2 at width 2, 3 at width 3, none at width 4, 1 at width 5 and 3 at width 17.
  for (const int w : {1, 2, 3, 4, 5, 17}) {
    const QImage picture = pattern(w, 6);
    DibSection dib;
    createFromPicture(dib, picture);
    ASSERT_TRUE(dib.isValid());
    const QImage back = toQImage(dib);
    EXPECT_EQ(back.format(), QImage::Format_RGB888);
    EXPECT_EQ(back, picture) << "width " << w;
    // Memory row 0 is the picture's bottom row, blue first.
    const QColor bottomLeft = picture.pixelColor(0, 5);
    EXPECT_EQ(dib.bits()[0], bottomLeft.blue());
    EXPECT_EQ(dib.bits()[2], bottomLeft.red());
  }
}

TEST(DibSectionQtTest, transparentPixelsBecomeWhite)
{
  QImage picture(3, 2, QImage::Format_ARGB32);
  // The transparent pixels keep a real colour, so white in the result can come only from their
  // zero alpha, while the opaque pixel at (1, 1) must come back with its colour.
  picture.fill(QColor(10, 20, 30, 0));
  picture.setPixelColor(1, 1, QColor(10, 20, 30, 255));
  DibSection dib;
  createFromPicture(dib, picture);
  const QImage back = toQImage(dib);
  EXPECT_EQ(back.pixelColor(0, 0), QColor(255, 255, 255));
  EXPECT_EQ(back.pixelColor(1, 1), QColor(10, 20, 30));
}

TEST(DibSectionQtTest, blitsWithMinusOneCopyTheWholePicture)
{
  const QImage picture = pattern(7, 5);
  DibSection dib;
  ASSERT_TRUE(dib.create(7, 5));
  // Offset 0, 0 and -1 for both sizes fill the 7 × 5 DIB with the whole picture.
  copyFromPicture(dib, picture, 0, 0, -1, -1);
  EXPECT_EQ(toQImage(dib), picture);

  // The target is larger than the picture and black, so any pixel painted outside the rectangle at
  // (2, 3) would show; column 1 is checked as one such pixel.
  QImage target(9, 8, QImage::Format_RGB888);
  target.fill(Qt::black);
  {
    QPainter painter(&target);
    paintPicture(dib, painter, 2, 3, -1, -1, 0, 0);
  }
  EXPECT_EQ(target.copy(2, 3, 7, 5), picture);
  EXPECT_EQ(target.pixelColor(1, 3), QColor(Qt::black));

  // A part from an offset lands at the DIB's corner.
  DibSection part;
  ASSERT_TRUE(part.create(3, 2));
  // A 3 × 2 part from (4, 3) takes columns 4 to 6 and rows 3 to 4, the bottom-right corner of the
  // 7 × 5 picture.
  copyFromPicture(part, picture, 4, 3, -1, -1);
  EXPECT_EQ(toQImage(part), picture.copy(4, 3, 3, 2));
}

TEST(DibSectionQtTest, copyToClipboardPutsThePicture)
{
  FakePrompts prompts;
  DibSection dib;
  createFromPicture(dib, pattern(6, 4));
  EXPECT_TRUE(copyToClipboard(dib, false, prompts));
  EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB888),
            toQImage(dib));
  EXPECT_TRUE(prompts.calls.empty());

  // Text goes on the clipboard first, so the refused copy below can be seen to leave it as it was.
  QGuiApplication::clipboard()->setText("before");
  EXPECT_FALSE(copyToClipboard(dib, true, prompts));
  ASSERT_EQ(prompts.calls.size(), 1u);
  EXPECT_EQ(prompts.calls[0].text, "Noch nicht verfügbar!");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

  // A DIB that was never created has no bits to copy.
  DibSection empty;
  EXPECT_FALSE(copyToClipboard(empty, false, prompts));
}

} // namespace
} // namespace tarvek
