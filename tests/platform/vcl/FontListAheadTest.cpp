// The font list read on a worker while the main thread goes on building
// windows: the main thread's first text measured meanwhile waits for it
// and measures as it does without the worker, and the worker is joined.
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

#include "platform/vcl/Loops.h"
#include "VclTestUtil.h"

namespace {

using FontListAheadTest = VclFixture;

TEST_F(FontListAheadTest, TheMainThreadMeasuresBesideTheWorkerAndTheWorkerIsJoined) {
  EnsureQtApplication();
  vcl::ReadFontListAhead();
  // At once, while the worker may still read: the menu bar's measure.
  const QFont font(QStringLiteral("Sans Serif"), 9);
  const int beside = QFontMetrics(font).horizontalAdvance(QStringLiteral("Soubor Úpravy Okno"));
  vcl::WaitForFontList();
  EXPECT_GT(beside, 0);
  EXPECT_EQ(QFontMetrics(font).horizontalAdvance(QStringLiteral("Soubor Úpravy Okno")), beside);
  EXPECT_FALSE(QFontDatabase::families().isEmpty());
  // Once a run: a second call starts no worker, and a wait with none
  // running returns at once.
  vcl::ReadFontListAhead();
  vcl::WaitForFontList();
  vcl::WaitForFontList();
}

}  // namespace
