// Poles and zeros in the window: the window of F8 with its tables and pole-zero plot, and the
// warning of an unstable circuit in the status bar and the tables.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QWheelEvent>
#include <cstdio>
#include <QComboBox>
#include <QGuiApplication>
#include <QTableWidget>

#include "app/window/results/characteristics_window.h"
#include "app/window/results/pole_zero_plot.h"
#include "app/window/results/pole_zero_window.h"
#include "tests/app/window/window_fixture.h"

namespace {

// An OP with positive feedback through the divider R1, R2 = 1 kΩ, A0 = 3, f(g) = 10 Hz: its pole
// lies at ωg·(3·k − 1) with k = R2/(R1 + R2). R1 = 4 kΩ is stable, the first alternative 1 kΩ puts
// the pole at +ωg/2 (5 Hz), the second 9 kΩ is stable again.
constexpr const char* kFeedback =
    "[Global]\r\nDescription=Mitkopplung\r\nPartCount=3\r\nInputNode=1\r\nOutputNode=3\r\n"
    "[Part01]\r\nType=0\r\nNumber=1\r\nNodeP=3\r\nNodeN=2\r\nValue=4000\r\n"
    "[Part02]\r\nType=0\r\nNumber=2\r\nNodeP=2\r\nNodeN=0\r\nValue=1000\r\n"
    "[Part03]\r\nType=3\r\nNumber=1\r\nNodeP=2\r\nNodeN=1\r\nNodeO=3\r\nValue=3\r\nCoFreq=10\r\n"
    "[MultiVal]\r\nIndex=1\r\nCount=2\r\nValue01=1000\r\nValue02=9000\r\n";

class PoleZeroWindowTest : public TWindowFixture {
 protected:
  TMainForm& StartWith(const char* fixture) { return StartWithFixture(fixture); }
  TPoleZeroWindow* OpenPoles() {
    QTest::keyClick(&Form(), Qt::Key_F8);
    TPoleZeroWindow* window = Form().PolesWindow();
    EXPECT_NE(window, nullptr);
    return window;
  }
  static QStringList Column(const QTableWidget* grid, int column) {
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r) texts << grid->item(r, column)->text();
    return texts;
  }
  static bool Marked(const QTableWidget* grid, int row) {
    const QTableWidgetItem* item = grid->item(row, 0);
    return item->background().color() == QColor(255, 214, 214) && item->toolTip() == "instabil";
  }
};

// The Sallen-Key fixture: a pair of f0 = 1,073 kHz and Q = 0,742 and the follower's pole at
// 62,8 M/s, no zero, all in the number settings; the plot shows the pair with the origin on one
// scale; the copy holds the table under its title with whole numbers.
TEST_F(PoleZeroWindowTest, F8ShowsTheTableAndPlotAndCopiesThem) {
  TMainForm& form = StartWith("sallen_key.nwd");
  QAction* item = Child<QAction>("ItemPoles");
  EXPECT_EQ(item->text(), "&Pole und Nullstellen");
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F8));
  TPoleZeroWindow* window = OpenPoles();
  ASSERT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isModal());
  EXPECT_EQ(window->windowTitle(), "Tarvolin – Pole und Nullstellen");
  ASSERT_EQ(window->Tables().size(), 1u);
  EXPECT_EQ(window->findChild<QComboBox*>()->currentText(), "Ausg. 1 (Knoten 4)");

  const auto* grid = window->findChild<QTableWidget*>();
  ASSERT_EQ(grid->columnCount(), 5);
  EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Re\n[1/s]");
  EXPECT_EQ(Column(grid, 0), QStringList({"Pol", "Pol", "Pol", "K"}));
  EXPECT_EQ(Column(grid, 3).mid(0, 3), QStringList({"1,0729k", "1,0729k", "10,002M"}));
  EXPECT_EQ(Column(grid, 4), QStringList({"0,742", "0,742", "\u2013", "\u2013"}));
  EXPECT_EQ(Column(grid, 2)[0], "\u22124,9792k");
  EXPECT_FALSE(Marked(grid, 2));

  const auto* plot = window->findChild<TPoleZeroPlot*>();
  const TSPlaneFrame& f = plot->Frame();
  EXPECT_LT(f.Left, -4.98e3);  // the pair
  EXPECT_GT(f.Left, -62.8e6);  // the follower's pole four decades away: a mark at the border
  EXPECT_GT(f.Right, 0);       // and the origin
  EXPECT_GT(f.Top, 0);
  EXPECT_LT(f.Bottom, 0);

  window->CopyTables();
  const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
  ASSERT_GE(lines.size(), 6);
  EXPECT_EQ(lines[0], "Ausg. 1 (Knoten 4)");
  EXPECT_EQ(lines[1], "Art\tRe [1/s]\tIm [1/s]\tf0 [Hz]\tQ");
  const QStringList pair = lines[2].split('\t');
  ASSERT_EQ(pair.size(), 5);
  EXPECT_EQ(pair[0], "Pol");
  EXPECT_NEAR(QString(pair[3]).replace(',', '.').toDouble(), 1072.9, 0.1);
  EXPECT_TRUE(lines[5].startsWith("K\t")) << lines[5].toStdString();

  // A new circuit empties the open window; the circuit loaded again fills it.
  form.ItemNewClick();
  EXPECT_TRUE(window->Tables().empty());
  EXPECT_EQ(grid->rowCount(), 0);
  form.FileListClick(QString::fromStdString((Documents() / "sallen_key.nwd").string()));
  EXPECT_EQ(grid->rowCount(), 4);
}

// The plot's frame: both axes on one scale for any field, the origin inside even where every
// root lies far to one side, ±1 when there are no roots.
TEST(SPlaneFrame, OneScaleAndTheOriginInView) {
  struct TCase {
    const char* what;
    std::vector<TRoot> roots;
    double width, height;
  };
  const TCase cases[] = {
      {"pair and a far pole", {{-4e3, 5e3}, {-4e3, -5e3}, {-6e7, 0}}, 300, 200},
      {"far from the origin", {{-5e3, 1e3}, {-6e3, -1e3}}, 200, 400},
      {"right half-plane", {{3e6, 0}}, 250, 250},
      {"none", {}, 100, 300},
  };
  for (const TCase& c : cases) {
    const TSPlaneFrame f = SPlaneFrame(c.roots, c.width, c.height);
    EXPECT_NEAR((f.Right - f.Left) / c.width, (f.Top - f.Bottom) / c.height,
                1e-12 * (f.Top - f.Bottom) / c.height)
        << c.what;
    for (const TRoot& r : c.roots) {
      EXPECT_TRUE(r.real() > f.Left && r.real() < f.Right && r.imag() > f.Bottom &&
                  r.imag() < f.Top)
          << c.what;
    }
    EXPECT_TRUE(f.Left < 0 && f.Right > 0 && f.Bottom < 0 && f.Top > 0) << c.what;
  }
}

// The roots the plot scales to: three decades above the slowest pole that is not at the origin.
TEST(NearRoots, LeaveOutRootsBeyondThreeDecadesOfTheSlowestPole) {
  struct TCase {
    const char* what;
    std::vector<TRoot> poles, zeros, near;
  };
  const TCase cases[] = {
      {"op-amp pole far above the pair",
       {{-4e3, 5e3}, {-4e3, -5e3}, {-1.26e9, 0}},
       {{0, 0}},
       {{-4e3, 5e3}, {-4e3, -5e3}, {0, 0}}},
      {"integrator's pole at the origin does not count",
       {{0, 0}, {-1e3, 0}, {-2e6, 0}},
       {{-5e5, 0}},
       {{0, 0}, {-1e3, 0}, {-5e5, 0}}},
      {"zeros alone", {}, {{-1e9, 0}, {-1, 0}}, {{-1e9, 0}, {-1, 0}}},
  };
  for (const TCase& c : cases) EXPECT_EQ(NearRoots(c.poles, c.zeros), c.near) << c.what;
}

// A fourth-order Sallen-Key low-pass of two followers with the op-amp A0 = 1E7, f(g) = 20 Hz: its
// four poles near 1 kHz are apart in the plot, the op-amps' far poles marked at its border; the
// wheel zooms around the pointer, a double click returns.
TEST_F(PoleZeroWindowTest, FourthOrderSallenKeyShowsItsFourPolesApart) {
  const char* const part = "[Part%02d]\r\nType=%d\r\nNumber=%d\r\nNodeP=%d\r\nNodeN=%d\r\n"
                           "NodeO=%d\r\nValue=%s\r\nCoFreq=20\r\n";
  struct {
    int type, number, p, n, o;
    const char* value;
  } const parts[] = {{0, 1, 1, 2, 0, "10E3"},  {0, 2, 2, 3, 0, "10E3"},  {2, 1, 2, 4, 0, "22E-9"},
                     {2, 2, 3, 0, 0, "10E-9"}, {3, 1, 3, 4, 4, "1E7"},   {0, 3, 4, 5, 0, "10E3"},
                     {0, 4, 5, 6, 0, "10E3"},  {2, 3, 5, 7, 0, "47E-9"}, {2, 4, 6, 0, 0, "4.7E-9"},
                     {3, 2, 6, 7, 7, "1E7"}};
  std::string text = "[Global]\r\nDescription=Sallen-Key 4. Ordnung\r\nPartCount=10\r\n"
                     "InputNode=1\r\nOutputNode=7\r\n";
  int index = 0;
  for (const auto& p : parts) {
    char section[200];
    std::snprintf(section, sizeof section, part, ++index, p.type, p.number, p.p, p.n, p.o, p.value);
    text += section;
  }
  WriteText(Documents() / "sk4.nwd", text);
  ASSERT_TRUE(Start("sk4").Calculated());
  Activate();
  TPoleZeroWindow* window = OpenPoles();
  ASSERT_NE(window, nullptr);
  auto* plot = window->findChild<TPoleZeroPlot*>();
  const TSPlaneFrame f = plot->Frame();
  // The pairs at −4,54k ± j4,98k (Q = 0,742) and −2,13k ± j6,40k (Q = 1,58).
  EXPECT_TRUE(f.Left < -4.6e3 && f.Top > 6.5e3 && f.Bottom < -6.5e3 && f.Right > 0);
  EXPECT_GT(f.Left, -1e6);  // the op-amps' poles near 1,26G/s lie beyond
  const double perPixel = (f.Right - f.Left) / (plot->width() - 76);
  EXPECT_GT((4.54e3 - 2.13e3) / perPixel, 20) << perPixel;  // pixels between the pairs

  const QPointF centre(plot->width() / 2.0, plot->height() / 2.0);
  QWheelEvent wheel(centre, plot->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(plot, &wheel);
  EXPECT_NEAR(plot->Frame().Right - plot->Frame().Left, (f.Right - f.Left) / 2, 1e-9 * (f.Right - f.Left));
  QTest::mouseDClick(plot, Qt::LeftButton);
  EXPECT_EQ(plot->Frame().Left, f.Left);
}

TEST_F(PoleZeroWindowTest, UnstableVariantIsNamedInTheStatusBarAndMarkedInTheTables) {
  WriteText(Documents() / "mitkopplung.nwd", kFeedback);
  TMainForm& form = Start("mitkopplung");
  ASSERT_TRUE(form.Calculated());
  Activate();
  EXPECT_EQ(form.WarningText(), "Achtung: Schaltung instabil \u2013 Pol bei 5,00 Hz, Variante 2");

  QTest::keyClick(&form, Qt::Key_F6);
  const auto* values = form.ValuesWindow()->findChild<QTableWidget*>();
  ASSERT_EQ(values->rowCount(), 3);
  EXPECT_FALSE(Marked(values, 0));
  EXPECT_TRUE(Marked(values, 1));
  EXPECT_FALSE(Marked(values, 2));

  TPoleZeroWindow* window = OpenPoles();
  ASSERT_EQ(window->Tables().size(), 3u);
  EXPECT_EQ(window->Tables()[1].Title,
            "Variante 2: R1 = 1,000k, Ausg. 1 (Knoten 3) \u2013 instabil");
  EXPECT_EQ(window->Tables()[0].Title, "Variante 1: R1 = 4,000k, Ausg. 1 (Knoten 3)");
  window->Choose(1);
  const auto* grid = window->findChild<QTableWidget*>();
  EXPECT_TRUE(Marked(grid, 0));  // the pole at +31,4 1/s
  EXPECT_EQ(grid->item(0, 1)->text(), "31,416");

  // Every calculation sets the warning anew: none without results, none for a stable circuit.
  form.ItemNewClick();
  EXPECT_EQ(form.WarningText(), "");
  CopyCircuit("tiefpass.nwd", Documents() / "tiefpass.nwd");
  form.FileListClick(QString::fromStdString((Documents() / "tiefpass.nwd").string()));
  ASSERT_TRUE(form.Calculated());
  EXPECT_EQ(form.WarningText(), "");
}

}  // namespace
