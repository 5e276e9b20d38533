// The font list and the image-format plug-ins read on workers while the
// main thread goes on building windows: the main thread's first text
// measured and first picture probed meanwhile wait for them and come out
// as they do without the workers, and the workers are joined.
#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>

#include "platform/vcl/Loops.h"
#include "VclTestUtil.h"

namespace {

using ToolkitAheadTest = VclFixture;

TEST_F(ToolkitAheadTest, TheMainThreadMeasuresAndProbesBesideTheWorkersAndTheWorkersAreJoined) {
  EnsureQtApplication();
  // A picture whose format its name does not tell: a reader probes it.
  QImage picture(7, 5, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QByteArray bytes;
  {
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&out, "BMP"));
  }
  vcl::LoadToolkitAhead();
  // At once, while the workers may still read: the menu bar's measure and
  // its icon's probe.
  const QFont font(QStringLiteral("Sans Serif"), 9);
  const int beside = QFontMetrics(font).horizontalAdvance(QStringLiteral("Soubor Úpravy Okno"));
  QBuffer in(&bytes);
  in.open(QIODevice::ReadOnly);
  QImageReader reader(&in);
  EXPECT_EQ(reader.format(), QByteArray("bmp"));
  const QImage read = reader.read();
  vcl::WaitForToolkitAhead();
  EXPECT_GT(beside, 0);
  EXPECT_EQ(QFontMetrics(font).horizontalAdvance(QStringLiteral("Soubor Úpravy Okno")), beside);
  EXPECT_FALSE(QFontDatabase::families().isEmpty());
  EXPECT_EQ(read.size(), QSize(7, 5));
  EXPECT_EQ(read.pixel(3, 2), QColor(Qt::red).rgb());
  // Once a run: a second call starts no worker, and a wait with none
  // running returns at once.
  vcl::LoadToolkitAhead();
  vcl::WaitForToolkitAhead();
  vcl::WaitForToolkitAhead();
}

}  // namespace
