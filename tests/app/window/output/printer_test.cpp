// The printer the window starts with, under a private CUPS server with the queues Laser (A4, the
// default) and Letter (US Letter).
#include <QAction>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

#include "tests/app/window/window_fixture.h"

namespace {

struct TPrinterCase {
  const char* name;
  const char* setting;   // Printer/Name in the settings file
  const char* selected;  // the printer chosen, written back at exit
};

class CupsPrinterTest : public TWindowFixture, public ::testing::WithParamInterface<TPrinterCase> {
 protected:
  void SetUp() override {
    if (!UnderPrivateCups()) {
      GTEST_SKIP() << "runs under tests/private-cups.sh (ctest window_printers)";
    }
    TWindowFixture::SetUp();
  }
};

TEST_P(CupsPrinterTest, NamedPrinterOrTheDefaultOneIsSelected) {
  WriteText(UserIni(), std::string("[Printer]\r\nName=") + GetParam().setting + "\r\n");
  TMainForm& form = Start();
  const std::string selected = GetParam().selected;
  EXPECT_EQ(form.PrtName(), selected);
  EXPECT_EQ(form.statusBar()->findChild<QLabel*>()->text().toStdString(),
            " Ausgabe nach " + selected);
  EXPECT_TRUE(Child<QAction>("ItemPrint")->isEnabled());
  EXPECT_TRUE(Child<QToolButton>("btnPrint")->isEnabled());
  // The page is the printer's printable area, portrait: US Letter is lower than A4.
  EXPECT_LT(form.PrSize().X, form.PrSize().Y);
  if (selected == "Letter") {
    EXPECT_LT(form.PrSize().Y, 28.0);
  } else {
    EXPECT_GT(form.PrSize().Y, 28.0);
  }
  Finish();
  EXPECT_EQ(ReadIni(UserIni()).ReadString("Printer", "Name", "?"), selected);
}

INSTANTIATE_TEST_SUITE_P(MainForm, CupsPrinterTest,
                         ::testing::Values(TPrinterCase{"NoName", "", "Laser"},
                                           TPrinterCase{"NamedInOtherCase", "letter", "Letter"},
                                           TPrinterCase{"NotInstalled", "Tintenstrahl", "Laser"}),
                         [](const ::testing::TestParamInfo<TPrinterCase>& info) {
                           return info.param.name;
                         });

}  // namespace
