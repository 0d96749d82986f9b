// The display settings below the circuit group: scales shown and read, automatic scaling, line
// colours, widths and styles, the graded family and the frequency marks, and the page that
// chooses the diagram.
#include "app/window/panels/display_settings.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QColorDialog>
#include <QRadioButton>
#include <QToolButton>
#include <array>
#include <initializer_list>
#include <string>

#include "plot/qt_colors.h"
#include "tests/app/window/diagram_pixels.h"
#include "tests/app/window/window_fixture.h"
#include "tests/support/modal_answer.h"
#include "widgets/float_range_edit.h"
#include "widgets/num_up_down.h"

namespace {

class DisplaySettingsTest : public TWindowFixture {
 protected:
  TMainForm& StartLowPass(const char* fixture = "tiefpass.nwd") {
    CopyCircuit(fixture, Documents() / "tiefpass.nwd");
    return Start("tiefpass");
  }
  // The low-pass with these keys (section, key, value) changed, started under the name.
  TMainForm& StartChanged(const char* name,
                          std::initializer_list<std::array<const char*, 3>> keys) {
    const fs::path file = Documents() / (std::string(name) + ".nwd");
    CopyCircuit("tiefpass.nwd", file);
    TIniFile circuit = ReadIni(file);
    for (const auto& [section, key, value] : keys) circuit.WriteString(section, key, value);
    WriteText(file, circuit.ToBytes());
    return Start(name);
  }
  void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }
  QRadioButton* Radio(const char* name) { return Child<QRadioButton>(name); }
  // The area shows exactly the page the renderer draws now.
  void ExpectAreaShows(TDiagramKind kind) {
    EXPECT_TRUE(AreaPicture(Form()) == ExpectedPicture(Form(), kind));
  }
};

TEST_F(DisplaySettingsTest, NewCircuitShowsTheDefaultScales) {
  Start();
  const struct {
    const char* field;
    const char* text;
    bool enabled;
  } fields[] = {{"edFrFrom", "10,00", true},   {"edFrTo", "100,0k", true},
                {"edAmFrom", "-50,00", false}, {"edAmTo", "10,00", false},
                {"edPhFrom", "-90,00", false}, {"edPhTo", "80,00", false},
                {"edRtFrom", "-1,000", false}, {"edRtTo", "1,000", false},
                {"edItFrom", "-1,000", false}, {"edItTo", "1,000", false}};
  for (const auto& f : fields) {
    EXPECT_EQ(Field(f.field)->text(), f.text) << f.field;
    EXPECT_EQ(Field(f.field)->isEnabled(), f.enabled) << f.field;
  }
  EXPECT_TRUE(Radio("rbFrLog")->isChecked());
  EXPECT_TRUE(Radio("rbAmdB")->isChecked());
  for (const char* box : {"cbAmAuto", "cbPhAuto", "cbRtAuto", "cbItAuto"}) {
    EXPECT_TRUE(Child<QCheckBox>(box)->isChecked()) << box;
  }
  EXPECT_EQ(Form().Settings()->currentWidget()->objectName(), "tsFreq");
}

// The decimal separator is the desktop's (taken at start); here an English one.
TEST_F(DisplaySettingsTest, EnglishNumberSettingsShowAndReadThePoint) {
  SetDecimalSeparator('.');
  TMainForm& form = Start();
  EXPECT_EQ(Field("edFrFrom")->text(), "10.00");
  EXPECT_EQ(Field("edFrTo")->text(), "100.0k");
  EXPECT_EQ(Field("edLwFix")->text(), "0.2");
  Field("edFrTo")->setText("1.5k");
  ASSERT_TRUE(form.ReadEntries());
  EXPECT_EQ(form.Circuit().ScFreq.SEnd, 1500);
}

TEST_F(DisplaySettingsTest, UntickingAutomaticScalingEnablesTheRangeAndMarksModified) {
  TMainForm& form = Start();
  const struct {
    const char* box;
    const char* from;
    const char* to;
    int page;
  } groups[] = {{"cbAmAuto", "edAmFrom", "edAmTo", 0},
                {"cbPhAuto", "edPhFrom", "edPhTo", 0},
                {"cbRtAuto", "edRtFrom", "edRtTo", 1},
                {"cbItAuto", "edItFrom", "edItTo", 1}};
  for (const auto& g : groups) {
    form.Settings()->setCurrentIndex(g.page);
    EXPECT_FALSE(form.IsCircuitModified());
    Click(Child<QCheckBox>(g.box));
    EXPECT_TRUE(Field(g.from)->isEnabled()) << g.box;
    EXPECT_TRUE(Field(g.to)->isEnabled()) << g.box;
    EXPECT_TRUE(form.IsCircuitModified()) << g.box;
    Click(Child<QCheckBox>(g.box));
    EXPECT_FALSE(Field(g.from)->isEnabled()) << g.box;
    form.ClearModified();
  }
}

TEST_F(DisplaySettingsTest, RangeTextsAreReadWithPrefixesAndDisabledFieldsToo) {
  TMainForm& form = Start();
  const struct {
    const char* text;
    double value;
  } cases[] = {{"10k", 10000}, {"1,5m", 0.0015}, {"", 0}, {"-2,2", -2.2}, {"100,0k", 100000}};
  for (const auto& c : cases) {
    Field("edAmFrom")->setText(c.text);  // disabled: automatic scaling is on
    Field("edItTo")->setText(c.text);
    ASSERT_TRUE(form.ReadEntries()) << c.text;
    EXPECT_DOUBLE_EQ(form.Circuit().ScAmpl.SBeg, c.value) << c.text;
    EXPECT_DOUBLE_EQ(form.Circuit().ScImag.SEnd, c.value) << c.text;
  }
  Radio("rbAmLog")->setChecked(true);
  Radio("rbFrLin")->setChecked(true);
  Child<QCheckBox>("cbPhAuto")->setChecked(false);
  ASSERT_TRUE(form.ReadEntries());
  EXPECT_EQ(form.Circuit().ScAmpl.Mode, TScaleMode::scLog);
  EXPECT_EQ(form.Circuit().ScFreq.Mode, TScaleMode::scLin);
  EXPECT_FALSE(form.Circuit().ScPhase.Auto);
}

// Regression: the range fields show four digits, and reading them back cut a loaded 12,345 to
// 12,35 at "Anzeigen" and in the saved file.
TEST_F(DisplaySettingsTest, UntouchedRangeTextKeepsTheExactValue) {
  TMainForm& form = StartChanged("bereich", {{"Amplitude", "AutoScale", "0"},
                                             {"Amplitude", "ScaleFrom", "-12,345"},
                                             {"Amplitude", "ScaleTo", "12,345"}});
  EXPECT_EQ(Field("edAmFrom")->text(), "-12,35");
  ASSERT_TRUE(form.ReadEntries());
  EXPECT_EQ(form.Circuit().ScAmpl.SBeg, -12.345);
  EXPECT_EQ(form.Circuit().ScAmpl.SEnd, 12.345);
  Field("edAmTo")->setText("12,3");
  ASSERT_TRUE(form.ReadEntries());
  EXPECT_EQ(form.Circuit().ScAmpl.SEnd, 12.3);
  EXPECT_EQ(form.Circuit().ScAmpl.SBeg, -12.345);
}

TEST_F(DisplaySettingsTest, StyleChangeRedrawsAtOnce) {
  TMainForm& form = StartLowPass();
  const QImage solid = AreaPicture(form);
  Click(Radio("rbFixDotted"));
  EXPECT_EQ(form.Circuit().CvFixStyle, 1);
  EXPECT_TRUE(form.IsCircuitModified());
  EXPECT_FALSE(AreaPicture(form) == solid);
  ExpectAreaShows(TDiagramKind::dkBode);
  Click(Radio("rbFixDashed"));
  EXPECT_EQ(form.Circuit().CvFixStyle, 3);
  ExpectAreaShows(TDiagramKind::dkBode);
}

TEST_F(DisplaySettingsTest, WidthArrowsStepByATenthAndRedraw) {
  TMainForm& form = StartLowPass();
  form.Settings()->setCurrentIndex(2);
  const QImage thin = AreaPicture(form);
  auto* arrows = Child<TNumUpDown>("NumUpDown2");
  const QPoint up(arrows->width() / 2, 2), down(arrows->width() / 2, arrows->height() - 2);
  QTest::mouseClick(arrows, Qt::LeftButton, {}, up);
  EXPECT_EQ(Field("edLwFix")->text(), "0,3");
  EXPECT_EQ(form.Circuit().CvFixWidth, 3);
  ExpectAreaShows(TDiagramKind::dkBode);
  for (int i = 0; i < 7; ++i) QTest::mouseClick(arrows, Qt::LeftButton, {}, up);
  EXPECT_EQ(form.Circuit().CvFixWidth, 10);
  EXPECT_FALSE(AreaPicture(form) == thin);  // a millimetre shows on the screen
  ExpectAreaShows(TDiagramKind::dkBode);
  for (int i = 0; i < 10; ++i) QTest::mouseClick(arrows, Qt::LeftButton, {}, down);
  EXPECT_EQ(Field("edLwFix")->text(), "0,1");
  EXPECT_EQ(form.Circuit().CvFixWidth, 1);
}

TEST_F(DisplaySettingsTest, TypedWidthReachesTheModel) {
  TMainForm& form = StartLowPass();
  form.Settings()->setCurrentIndex(2);
  auto* width = Child<TFloatRangeEdit>("edLwVar");
  width->setFocus();
  width->selectAll();
  QTest::keyClicks(width, "0,3");
  QTest::keyClick(width, Qt::Key_Tab);
  EXPECT_EQ(form.Circuit().CvVarWidth, 3);
  EXPECT_EQ(width->text(), "0,3");
}

// Regression: leaving a width field rewrites its text, which cleared the field's modified mark,
// so a typed width or an arrow step left with Tab was lost without the save question.
TEST_F(DisplaySettingsTest, WidthLeftWithTabMarksTheCircuitModified) {
  TMainForm& form = StartLowPass();
  form.Settings()->setCurrentIndex(2);
  auto* width = Child<TFloatRangeEdit>("edLwFix");
  width->setFocus();
  width->selectAll();
  QTest::keyClicks(width, "0,5");
  QTest::keyClick(width, Qt::Key_Tab);
  EXPECT_EQ(form.Circuit().CvFixWidth, 5);
  EXPECT_TRUE(form.IsCircuitModified());

  auto* arrows = Child<TNumUpDown>("NumUpDown2");
  width->setFocus();
  QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(arrows->width() / 2, 2));
  QTest::keyClick(width, Qt::Key_Tab);
  EXPECT_EQ(form.Circuit().CvFixWidth, 6);
  EXPECT_TRUE(form.IsCircuitModified());
}

// Regression: every key release put the typed width into the model unchecked: "50" stored 500,
// "-5" 65486, and saving wrote a width the field never shows.
TEST_F(DisplaySettingsTest, TypedWidthOutsideTheRangeNeverReachesTheModel) {
  TMainForm& form = StartLowPass();
  form.Settings()->setCurrentIndex(2);
  auto* width = Child<TFloatRangeEdit>("edLwVar");
  for (const char* text : {"50", "-5", "0", "10,5"}) {
    width->setFocus();
    width->selectAll();
    for (const char key : std::string(text)) {
      QTest::keyClick(width, key);
      EXPECT_GE(form.Circuit().CvVarWidth, 1) << text;
      EXPECT_LE(form.Circuit().CvVarWidth, 100) << text;
    }
  }
}

TEST_F(DisplaySettingsTest, AmplitudeScaleButtonsMarkTheCircuitModified) {
  TMainForm& form = StartLowPass();
  for (const char* button : {"rbAmLin", "rbAmLog", "rbAmdB"}) {
    Click(Radio(button));
    EXPECT_TRUE(Radio(button)->isChecked()) << button;
    EXPECT_TRUE(form.IsCircuitModified()) << button;
  }
}

// A style or width the controls cannot show shows as the nearest and stays the circuit's until
// the user changes it.
TEST_F(DisplaySettingsTest, LoadedLinesAreShownAndKeptWhileTheControlsShowThem) {
  TMainForm& form = StartChanged("linien", {{"FixLine", "Style", "2"},
                                            {"FixLine", "Width", "15"},
                                            {"VarLine", "Style", "1"},
                                            {"VarLine", "Width", "3"}});
  // Showing the loaded settings must not read the controls back into the model.
  EXPECT_EQ(form.Circuit().CvFixStyle, 2);
  EXPECT_EQ(form.Circuit().CvFixWidth, 15);
  EXPECT_EQ(Field("edLwFix")->text(), "1,5");
  EXPECT_EQ(Field("edLwVar")->text(), "0,3");
  EXPECT_TRUE(Radio("rbFixSolid")->isChecked());  // code 2 is no style of its own
  EXPECT_TRUE(Radio("rbVarDotted")->isChecked());
  Click(Radio("rbVarDashed"));
  EXPECT_EQ(form.Circuit().CvFixStyle, 2);
  EXPECT_EQ(form.Circuit().CvFixWidth, 15);
  EXPECT_EQ(form.Circuit().CvVarStyle, 3);
  Click(Radio("rbFixDashed"));
  Click(Radio("rbFixSolid"));
  EXPECT_EQ(form.Circuit().CvFixStyle, 0) << "chosen by the user";
}

TEST_F(DisplaySettingsTest, LineChoiceWithoutResultsReachesTheModel) {
  TMainForm& form = Start();
  ASSERT_FALSE(form.Calculated());
  Click(Radio("rbFixDotted"));
  EXPECT_EQ(form.Circuit().CvFixStyle, 1);
  EXPECT_TRUE(form.IsCircuitModified());
}

struct TFlagBoxCase {
  const char* name;
  const char* box;
  int page;  // the settings page the box stands on, which also chooses the diagram
  TDiagramKind kind;
  const char* section;
  const char* key;
  bool TCircuitState::*flag;
};

void PrintTo(const TFlagBoxCase& c, std::ostream* os) { *os << c.name; }

class FlagBoxTest : public DisplaySettingsTest,
                    public ::testing::WithParamInterface<TFlagBoxCase> {};

// A circuit file that turns the setting off shows its box unticked; ticking the box sets it in
// the model, redraws the diagram at once as the renderer draws it, and marks the circuit
// modified. The low-pass has R1 stepped through two values, so that it has a family to grade.
TEST_P(FlagBoxTest, BoxShowsTheCircuitAndRedrawsAtOnce) {
  const TFlagBoxCase& c = GetParam();
  TMainForm& form = StartChanged("flagge", {{"MultiVal", "Index", "1"},
                                            {"MultiVal", "Count", "2"},
                                            {"MultiVal", "Value01", "500,0"},
                                            {"MultiVal", "Value02", "2,0E3"},
                                            {c.section, c.key, "0"}});
  form.Settings()->setCurrentIndex(c.page);
  auto* box = Child<QCheckBox>(c.box);
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(form.Circuit().*c.flag);
  EXPECT_FALSE(form.IsCircuitModified());
  const QImage off = AreaPicture(form);
  Click(box);
  EXPECT_TRUE(form.Circuit().*c.flag);
  EXPECT_TRUE(form.IsCircuitModified());
  EXPECT_FALSE(AreaPicture(form) == off);
  ExpectAreaShows(c.kind);
  Click(box);
  EXPECT_FALSE(form.Circuit().*c.flag);
  EXPECT_TRUE(AreaPicture(form) == off);
  // Taking the last click back shows the box ticked again.
  Child<QAction>("ItemUndo")->trigger();
  EXPECT_TRUE(form.Circuit().*c.flag);
  EXPECT_TRUE(box->isChecked());
}

INSTANTIATE_TEST_SUITE_P(
    DisplaySettings, FlagBoxTest,
    ::testing::Values(TFlagBoxCase{"GradedFamily", "cbVarGraded", 2, TDiagramKind::dkBode,
                                   "VarLine", "Graded", &TCircuitState::CvVarGraded},
                      TFlagBoxCase{"FrequencyMarks", "cbFreqMarks", 1, TDiagramKind::dkLocus,
                                   "Locus", "FrequencyMarks", &TCircuitState::FreqMarks}),
    [](const ::testing::TestParamInfo<TFlagBoxCase>& info) { return info.param.name; });

struct TColorCase {
  const char* name;
  bool confirm;
};

class ColorButtonTest : public DisplaySettingsTest,
                        public ::testing::WithParamInterface<TColorCase> {};

TEST_P(ColorButtonTest, ColourDialogSetsTheColourOnlyWhenConfirmed) {
  TMainForm& form = StartLowPass();
  form.Settings()->setCurrentIndex(2);
  const TColor before = form.Circuit().CvVarColors[2];
  const bool confirm = GetParam().confirm;
  AnswerNextModal<QColorDialog>([confirm](QColorDialog& dialog) {
    dialog.setCurrentColor(QColor(0, 0, 255));
    confirm ? dialog.accept() : dialog.reject();
  });
  QTest::mouseClick(Child<QToolButton>("sbVar2"), Qt::LeftButton);
  const TColor expected = GetParam().confirm ? 0x00FF0000 : before;
  EXPECT_EQ(form.Circuit().CvVarColors[2], expected);
  EXPECT_EQ(form.IsCircuitModified(), GetParam().confirm);
  const QImage glyph = Child<QToolButton>("sbVar2")->icon().pixmap(40, 8).toImage();
  EXPECT_EQ(glyph.pixelColor(20, 3), ToQColor(expected));
  EXPECT_EQ(glyph.pixelColor(0, 0), QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(DisplaySettings, ColorButtonTest,
                         ::testing::Values(TColorCase{"Confirmed", true},
                                           TColorCase{"Cancelled", false}),
                         [](const ::testing::TestParamInfo<TColorCase>& info) {
                           return info.param.name;
                         });

TEST_F(DisplaySettingsTest, ColourGlyphIsABarTwoPixelsInside) {
  TDisplaySettings* settings = Start().Settings();
  settings->DrawColorGlyph(40, 8, 0x000000FF);
  const QImage& glyph = settings->ColorGlyph();
  const QColor red(255, 0, 0), white(Qt::white);
  EXPECT_EQ(glyph.pixelColor(2, 2), red);
  EXPECT_EQ(glyph.pixelColor(36, 4), red);
  for (const QPoint p : {QPoint(1, 2), QPoint(37, 3), QPoint(2, 1), QPoint(20, 5), QPoint(0, 0)}) {
    EXPECT_EQ(glyph.pixelColor(p), white) << p.x() << "," << p.y();
  }
}

// Clicking "Ortskurve" changed only the settings when the mouse had just left the curves: the
// page follows the click at once, the same page as F5 draws there.
TEST_F(DisplaySettingsTest, ClickedPageShowsItsDiagramAtOnce) {
  TMainForm& form = StartLowPass();
  Activate();
  QWidget* area = Child<QWidget>("GrafikFeld");
  // The mouse on the curves, so that the cursor shows, then off them onto the page's button.
  for (int y = 0; y < area->height() && form.CursorText().isEmpty(); y += 2) {
    QTest::mouseMove(area, QPoint(area->width() / 3, y));
  }
  ASSERT_FALSE(form.CursorText().isEmpty());
  // Headless, moving onto the button sends the area no leave event of its own.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(area, &leave);
  QAbstractButton* locus = nullptr;
  for (QAbstractButton* button : Child<QWidget>("pcPages")->findChildren<QAbstractButton*>()) {
    if (button->text() == "Ortskurve") locus = button;
  }
  ASSERT_NE(locus, nullptr);
  QTest::mouseClick(locus, Qt::LeftButton);
  const QImage clicked = AreaPicture(form);
  EXPECT_TRUE(clicked == ExpectedPicture(form, TDiagramKind::dkLocus));
  form.btnShowClick();
  EXPECT_TRUE(AreaPicture(form) == clicked);
}

TEST_F(DisplaySettingsTest, PageChoosesTheDiagram) {
  TMainForm& form = StartLowPass();
  ExpectAreaShows(TDiagramKind::dkBode);
  form.Settings()->setCurrentIndex(1);
  ExpectAreaShows(TDiagramKind::dkLocus);
  EXPECT_FALSE(AreaPicture(form) == ExpectedPicture(form, TDiagramKind::dkBode));
  form.Settings()->setCurrentIndex(2);
  ExpectAreaShows(TDiagramKind::dkBode);
}

}  // namespace
