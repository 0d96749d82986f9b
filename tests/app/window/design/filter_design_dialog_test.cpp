// The filter design dialog through its controls: the table of stages follows each choice, the
// controls that do not apply are disabled, a request that cannot be designed shows why and cannot
// be taken.
#include "app/window/design/filter_design_dialog.h"

#include <QComboBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <functional>
#include <vector>

#include "core/analysis/filter_messages.h"
#include "tests/app/window/design/design_driver.h"
#include "tests/case_name.h"
#include "tests/support/modal_answer.h"
#include "tests/support/separator_guard.h"

namespace {

class FilterDesignDialogTest : public ::testing::Test {
 protected:
  // Opens the dialog and lets `answer` work it; returns Execute's result.
  bool Run(std::function<void(TDialogDriver&)> answer) {
    AnswerNextModal<TFilterDesignDialog>([answer](TFilterDesignDialog& d) {
      TDialogDriver driver(d);
      answer(driver);
    });
    return dialog_.Execute({});
  }

  TSeparatorGuard comma_{','};
  TFilterDesignDialog dialog_;
};

TEST_F(FilterDesignDialogTest, TableFollowsOrderApproximationSeriesAndOpAmp) {
  EXPECT_TRUE(Run([](TDialogDriver& u) {
    // Butterworth of order 2 to start with: one stage at fc, Q = 1/√2, built as computed.
    EXPECT_EQ(StageColumn(u, kTargetQ), QStringList{"0,707"});
    EXPECT_EQ(StageColumn(u, kAchievedQ), QStringList{"0,707"});
    EXPECT_EQ(StageColumn(u, kTargetF0), QStringList{"1,000k Hz"});
    u.StepTo("seOrder", 5);
    // By rising Q, the real pole last.
    EXPECT_EQ(StageColumn(u, kTargetQ), QStringList({"0,618", "1,618", "–"}));
    EXPECT_EQ(StageColumn(u, kName), QStringList({"Stufe 1", "Stufe 2", "Stufe 3"}));
    Pick(u, "cbApproximation", "Tschebyscheff");
    EXPECT_EQ(StageColumn(u, kTargetQ), QStringList({"1,178", "4,545", "–"}));
    EXPECT_NE(StageColumn(u, kTargetF0).at(0), "1,000k Hz");
    EXPECT_EQ(StageColumn(u, kAchievedQ), StageColumn(u, kTargetQ));
    // Rounded to E6 the values are of the series, and the achieved Q no longer the target.
    Pick(u, "cbSeries", "E6");
    const QString parts = StageColumn(u, kParts).at(0);
    EXPECT_TRUE(parts.startsWith("R1 = 10,0k, R2 = 10,0k, C1 = ")) << parts.toStdString();
    EXPECT_NE(StageColumn(u, kAchievedQ), StageColumn(u, kTargetQ));
    EXPECT_TRUE(u.Text("lbDeviation").startsWith(QString::fromUtf8("Größte Abweichung")));
    // Not rounded, but with an op-amp of small gain-bandwidth product, 100 · 20 Hz.
    Pick(u, "cbSeries", "stufenlos");
    EXPECT_EQ(StageColumn(u, kAchievedQ), StageColumn(u, kTargetQ));
    u.Type("edGain", "100");
    EXPECT_NE(StageColumn(u, kAchievedQ).at(1), StageColumn(u, kTargetQ).at(1));
    u.Ok();
  }));
  EXPECT_EQ(dialog_.Design().Order, 5);
  EXPECT_EQ(dialog_.Design().Stages.size(), 3u);
}

// Which controls a choice enables.
struct TControlCase {
  const char* name;
  std::function<void(TDialogDriver&)> choose;
  std::vector<const char*> enabled;
  std::vector<const char*> disabled;
  // Items of a list that cannot be picked: the list and the item's text.
  std::vector<std::pair<const char*, const char*>> lockedItems;
};

void PrintTo(const TControlCase& c, std::ostream* os) { *os << c.name; }

class DesignControlsTest : public FilterDesignDialogTest,
                           public ::testing::WithParamInterface<TControlCase> {};

TEST_P(DesignControlsTest, OnlyControlsThatApplyAreEnabled) {
  const TControlCase& c = GetParam();
  Run([&c](TDialogDriver& u) {
    c.choose(u);
    for (const char* name : c.enabled) EXPECT_TRUE(u.Get<QWidget>(name)->isEnabled()) << name;
    for (const char* name : c.disabled) EXPECT_FALSE(u.Get<QWidget>(name)->isEnabled()) << name;
    for (const auto& [box, text] : c.lockedItems) {
      EXPECT_FALSE(ItemEnabled(u, box, QString::fromUtf8(text))) << box << " " << text;
    }
    EXPECT_TRUE(u.Get<QPushButton>("OKBtn")->isEnabled());
    u.Cancel();
  });
}

INSTANTIATE_TEST_SUITE_P(
    FilterDesignDialog, DesignControlsTest,
    ::testing::Values(
        TControlCase{"Butterworth",
                     [](TDialogDriver&) {},
                     {"seOrder", "edStartR", "edGain", "edFg"},
                     {"edRipple", "edQ", "edPassDb", "edStopFreq", "edStopDb", "edStartC"},
                     {}},
        TControlCase{"Tschebyscheff",
                     [](TDialogDriver& u) { Pick(u, "cbApproximation", "Tschebyscheff"); },
                     {"edRipple"},
                     {},
                     {}},
        TControlCase{"ungerade Ordnung",
                     [](TDialogDriver& u) { u.StepTo("seOrder", 3); },
                     {},
                     {},
                     {{"cbApproximation", "Linkwitz-Riley"}}},
        TControlCase{"Bessel",
                     [](TDialogDriver& u) { Pick(u, "cbApproximation", "Bessel (−3 dB bei fc)"); },
                     {},
                     {},
                     {{"cbRealisation", "LC-Kette, beidseitig abgeschlossen"}}},
        TControlCase{"Tschebyscheff aus Anforderung",
                     [](TDialogDriver& u) {
                       Pick(u, "cbApproximation", "Tschebyscheff");
                       u.Click("rbRequirement");
                     },
                     {"edPassDb", "edStopFreq", "edStopDb"},
                     {"seOrder", "edRipple"},
                     {}},
        TControlCase{"Bandpass",
                     [](TDialogDriver& u) {
                       Pick(u, "cbKind", "Bandpass");
                       EXPECT_EQ(u.Get<QComboBox>("cbRealisation")->currentText(),
                                 "Mehrfachgegenkopplung");
                     },
                     {"edQ"},
                     {"cbApproximation", "seOrder", "rbRequirement", "edRipple"},
                     {{"cbRealisation", "Sallen-Key, Verstärkung 1"},
                      {"cbRealisation", "Sallen-Key, gleiche Bauteile"},
                      {"cbRealisation", "LC-Kette, beidseitig abgeschlossen"}}},
        TControlCase{"LC-Kette",
                     [](TDialogDriver& u) {
                       Pick(u, "cbRealisation", "LC-Kette, beidseitig abgeschlossen");
                     },
                     {},
                     {"edGain", "edFg"},
                     {}},
        TControlCase{"Kondensator",
                     [](TDialogDriver& u) { u.Click("rbStartC"); },
                     {"edStartC"},
                     {"edStartR"},
                     {}}),
    TCaseName());

// A requirement that cannot be met or read shows the design's own message, and "Übernehmen"
// waits until it is mended; the order it needs is shown.
TEST_F(FilterDesignDialogTest, BadRequirementShowsWhyAndCannotBeTaken) {
  EXPECT_FALSE(Run([](TDialogDriver& u) {
    u.Click("rbRequirement");
    u.Type("edStopFreq", "500");  // below fc for a low-pass
    EXPECT_EQ(u.Text("lbError"), QString::fromUtf8(msg::kFilterStopSide));
    EXPECT_FALSE(u.Get<QPushButton>("OKBtn")->isEnabled());
    EXPECT_EQ(u.Get<QTableWidget>("twStages")->rowCount(), 0);
    EXPECT_EQ(u.Text("lbOrderFound"), "");
    u.Type("edStopDb", "2");  // less than the pass band's 3 dB
    EXPECT_EQ(u.Text("lbError"), QString::fromUtf8(msg::kFilterBadRequirement));
    // Enter, the default button's key, takes nothing either.
    QTest::keyClick(u.Field("edStopDb"), Qt::Key_Return);
    EXPECT_TRUE(u.Dialog().isVisible());
    u.Type("edStopDb", "40");
    u.Type("edStopFreq", "5k");
    EXPECT_EQ(u.Text("lbError"), "");
    EXPECT_TRUE(u.Get<QPushButton>("OKBtn")->isEnabled());
    // 40 dB at five times fc: a Butterworth of order 3.
    EXPECT_EQ(u.Text("lbOrderFound"), "Ordnung 3");
    EXPECT_EQ(StageColumn(u, kTargetQ), QStringList({"1,000", "–"}));
    u.Type("edStopFreq", "0");
    EXPECT_EQ(u.Text("lbError"), QString::fromUtf8(msg::kFilterStopSide));
    u.Cancel();
  }));
}

}  // namespace
