/*
 * Builds the main window out of helper objects and carries the circuit between the entry fields,
 * the document, the results and the diagram. For a calculation ReadEntries takes the fields into
 * the document, CheckCircuit looks for mistakes, CalculateResults computes, and SetCalculated
 * hands over what Page() gives the diagram at the next painting. Null results mean that no curves
 * are drawn. The constructor reads the settings, but the start circuit is loaded only after the
 * window has first been shown; the destructor writes the settings back.
 */
#include "app/window/main_form.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <filesystem>

#include "app/presentation/window_messages.h"
#include "app/window/about_text.h"
#include "app/window/document/circuit_document.h"
#include "app/window/editor/parts_editor.h"
#include "app/window/files/file_commands.h"
#include "app/window/files/history_list.h"
#include "app/window/help_window.h"
#include "app/window/output/output_commands.h"
#include "app/window/output/printer_state.h"
#include "app/window/panels/display_settings.h"
#include "app/window/panels/netlist_control.h"
#include "app/window/panels/page_chooser.h"
#include "app/window/panels/tolerance_page.h"
#include "app/window/panels/tuning.h"
#include "app/window/panels/tuning_bar.h"
#include "app/window/results/characteristics_window.h"
#include "app/window/results/pole_zero_window.h"
#include "app/window/results/shown_results.h"
#include "app/window/view/diagram_gestures.h"
#include "app/window/view/diagram_markers.h"
#include "app/window/view/diagram_view.h"
#include "app/window/view/zoom_control.h"
#include "app/window/view/stale_mark.h"
#include "core/base/file_utils.h"
#include "core/base/message_sink.h"
#include "core/base/messages.h"
#include "core/base/program_info.h"
#include "core/engine/sweep.h"
#include "core/io/circuit_file.h"
#include "core/model/circuit_check.h"
#include "core/model/number_settings.h"
#include "diagram/diagram_page.h"
#include "ui_main_form.h"
#include "widgets/entry_check.h"
#include "widgets/field_width.h"
#include "widgets/folders/shell_dir_dialog.h"
#include "widgets/folders/special_folder.h"
#include "widgets/message_dialogs.h"
#include "widgets/screen_centre.h"

namespace {

// The engine's calculation errors in the window: an error box.
class TErrorBoxSink : public TMessageSink {
 public:
  void ShowError(const std::string& caption, const std::string& text) override {
    ErrorDialog(QString::fromStdString(caption), QString::fromStdString(text));
  }
};

// The fallback is used where the desktop has no icon theme or its theme lacks the name, so a
// button does not end up without a picture.
QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback, const QStyle* style) {
  return QIcon::fromTheme(QString::fromLatin1(name), style->standardIcon(fallback));
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Holds a character beyond ASCII, so it has to be read with fromUtf8, as the width function in
// SetupListWidths does.
constexpr const char* kValueSample = "888,8m (8…";

// A field the user cannot change (nor enter) looks so: on the window's background.
void ShowReadOnly(QLineEdit& field) {
  QPalette palette = field.palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  field.setPalette(palette);
}

}  // namespace

// The order of the steps matters. setupUi comes first because the others use its widgets; the
// editor comes before the tuning, which connects to it; ReadSettings needs the program's path and
// name and ticks menu items; the file commands need the paths that ReadSettings finds. The
// document and the results are children of the window, so they outlive its own members during
// destruction.
TMainForm::TMainForm(const std::string& programFile, const std::string& argument, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::TMainForm>()),
      StatusText_(new QLabel(this)),
      CursorText_(new QLabel(this)),
      WarningText_(new QLabel(this)),
      StaleText_(new QLabel(this)),
      document_(new TCircuitDocument(this)),
      results_(new TShownResults(this)),
      ProgramFile_(programFile) {
  ui_->setupUi(this);
  // The settings pages are made by setupUi, which knows no document, so they get it here, before a
  // later step uses them.
  Settings()->SetDocument(document_);
  Diagram_ = std::make_unique<TDiagramView>(Circuit(), *ui_->GrafikFeld, *CursorText_);
  statusBar()->addWidget(StatusText_, 1);
  statusBar()->addWidget(CursorText_, 2);
  // A permanent widget stays at the right end and is not covered by temporary messages of the
  // status bar, as the two labels added before it are.
  statusBar()->addPermanentWidget(WarningText_);
  WarningText_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
  SetupToolButtons();
  SetupFieldWidths();
  SetupCommands();
  SetupEditor();
  SetupNetlist();
  SetupTuning();
  SetupHistory();
  SetupCurveReading();
  SetupGestures();
  SetupBand();
  SetupPageChooser();
  SetupHistoryKeys();  // after every field is made
  FitPanelWidth();     // after every control of the panel is made
  SetupStaleMark();

  const std::filesystem::path program(programFile);
  PrgPath_ = SetTrailingDelimiter(program.parent_path().string());
  PrgName_ = RemoveExtension(program.filename().string());
  VerName_ = VersionName(3);
  ReadSettings(argument);
  SetupOutputCommands();  // after the printer is known
  SetupFileCommands();
  SetupDesign();
  // Stands until the start circuit is loaded or a new one made; ShowTitle then replaces it.
  setWindowTitle(Text(VerName_ + msg::kUnnamed));
  Settings()->ShowLineSettings();
  ApplyFormPos();
}

void TMainForm::SetupStaleMark() {
  statusBar()->addPermanentWidget(StaleText_);
  StaleMark_ = new TStaleMark(*document_, *results_, *StaleText_, *ui_->ItemAutoCalc,
                              {[this] { return ReadEntries(); },
                               [this](std::shared_ptr<const TCircuitModel> results) {
                                 SetCalculated(std::move(results));
                               },
                               [this] { return Tuning_->Tentative(); }},
                              this);
  // findChildren lists the fields that exist at this moment, so this has to follow the steps that
  // make fields. Fields in docked panels are not among them, since those panels lie outside the
  // central widget.
  StaleMark_->WatchFields(centralWidget()->findChildren<QLineEdit*>());
  connect(Tuning_, &TTuning::Dropped, StaleMark_, [this] { StaleMark_->Show(); });
}

void TMainForm::SetupPageChooser() {
  auto* chooser = new TPageChooser(*Settings());
  chooser->setObjectName(QStringLiteral("pcPages"));
  // The chooser takes the index of the settings pages and pushes them down by one: with the pages
  // at 3 it gets 3 and they move to 4. The layout also gives it a parent, which deletes it.
  ui_->dataLayout->insertWidget(ui_->dataLayout->indexOf(Settings()), chooser);
}

void TMainForm::SetupTuning() {
  auto* bar = new TTuningBar;
  TuningDock_ =
      AddPanel(QString::fromUtf8("Abstimmen"), "dkTuning", bar, Qt::BottomDockWidgetArea);
  // The dock's own action shows and hides the panel, and its tick follows when the panel is closed
  // by its title bar, so no further code keeps the two in step.
  QAction* toggle = TuningDock_->toggleViewAction();
  toggle->setObjectName(QStringLiteral("ItemTune"));
  toggle->setText(QString::fromUtf8("A&bstimmen"));
  toggle->setShortcut(QKeySequence(Qt::Key_F7));
  ui_->MenuDiagram->insertAction(ui_->ItemLegend, toggle);
  // The editor must exist by now: the callback selects a part through it, and the connection below
  // reports parts chosen there back to the tuning. ShowList comes before Select, which needs the
  // rows of the current circuit.
  Tuning_ = new TTuning(*bar, *TuningDock_, *document_, *results_, *ui_->lvParts,
                        [this](int position) {
                          Editor_->ShowList();
                          Editor_->Select(position);
                        },
                        this);
  connect(Editor_, &TPartsEditor::PartChosen, Tuning_, &TTuning::Follow);
}

// The dock takes ownership of the content, and the window that of the dock. A panel starts hidden
// and appears only when something shows it, such as its toggle action.
QDockWidget* TMainForm::AddPanel(const QString& title, const char* name, QWidget* content,
                                  Qt::DockWidgetArea area) {
  auto* dock = new QDockWidget(title, this);
  dock->setObjectName(QString::fromLatin1(name));
  dock->setWidget(content);
  addDockWidget(area, dock);
  dock->hide();
  return dock;
}

TMainForm::~TMainForm() {
  ui_->GrafikFeld->SetInput(nullptr);  // the gestures go before the area
  // The document and its undo history go with the window's children, after this window's own
  // parts: clearing the history then announces an emptied history to a window half destroyed.
  document_->History().disconnect();
  document_->disconnect();
  Netlist_->Detach();
  TuningDock_->disconnect(Tuning_);
  // The fields lose the focus while the window goes; the document is gone by then.
  for (QLineEdit* field : findChildren<QLineEdit*>()) {
    field->disconnect(this);
    field->disconnect(StaleMark_);
  }
  // A settings file that cannot be written is not reported: the program is ending.
  SaveSettingsFile(Ininame_, CurrentSettings());
  // The section is erased first because the list may have become shorter: after a change from five
  // entries to three, the old History3 and History4 would otherwise come back at the next start.
  FileList_->SaveToIni(Ininame_, kFilesSection, true);
}

TDisplaySettings* TMainForm::Settings() const { return ui_->pcDiagram; }

// Fills the members that later steps of the constructor and CurrentSettings use. LastCircuit_
// keeps the stored name even when the command line names another file, so a named file that is
// never loaded does not replace the last circuit in the settings.
void TMainForm::ReadSettings(const std::string& argument) {
  const std::string documents = GetSpecialFolder(TSpecialFolder::Documents);
  const std::string appPath =
      MakeSettingsFolder(GetSpecialFolder(TSpecialFolder::AppData), documents);
  Ininame_ = MakeFileName(appPath, PrgName_, "ini");
  const TProgramSettings s = ReadProgramSettings(ReadSettingsFile(Ininame_, PrgPath_), documents);
  DataPath_ = s.DataPath;
  document_->SetFileName(s.SchName);
  LastCircuit_ = s.SchName;
  FormPos_ = s.FormPos;
  FormStored_ = s.FormStored;
  State_ = s.State;
  Printer_ = std::make_unique<TPrinterState>(s.PrtName);
  ui_->ItemLegend->setChecked(s.Legend);
  ui_->ItemAutoCalc->setChecked(s.AutoCalc);
  ui_->ItemBand->setChecked(s.Band);
  Named_ = !argument.empty();
  // Comes after the stored name is set and overrides it. Named_ tells OpenStart that the file
  // comes from the command line.
  if (Named_) document_->SetFileName(MakeFileName(DataPath_, argument, "nwd"));
}

void TMainForm::ApplyFormPos() {
  // Placed before the window is first shown, so that a maximised window keeps this place as
  // its normal one.
  move(FormPos_.Left, FormPos_.Top);
  resize(FormPos_.Width, FormPos_.Height);
  if (!FormStored_) FitFirstStart();
  if (State_ == TWindowState::wsMaximized) setWindowState(Qt::WindowMaximized);
  if (State_ == TWindowState::wsMinimized) setWindowState(Qt::WindowMinimized);
}

void TMainForm::FitFirstStart() {
  // The window has not been shown yet, so its layout has not been carried out; without this call
  // the heights and widths read below would not be the real ones.
  layout()->activate();
  // Tall enough for the whole panel without scrolling, the diagram beside it as tall and shaped
  // like the page (21 x 29.48 cm without a printer).
  const int panel = ui_->pnlData->widget()->sizeHint().height();
  // Exchanges the visible height of the panel for the full one. With a window 600 high, a viewport
  // of 500 and a panel of 700 this gives 800; a diagram 520 high grows by the same 200 to 720. Its
  // width becomes 720 * 2100 / 2948 = 512, multiplied first because the division drops the
  // fraction. A window 900 wide with a diagram of 600 then gets 900 - 600 + 512 = 812.
  const int height = this->height() - ui_->pnlData->viewport()->height() + panel;
  const int diagramHeight = ui_->GrafikFeld->height() + height - this->height();
  const int width = this->width() - ui_->GrafikFeld->width() + diagramHeight * 2100 / 2948;
  const QRect area = screen()->availableGeometry();
  const QSize frame = frameGeometry().size() - this->size();
  // On a small screen the size is cut so that the window fits the free area together with its
  // frame; the panel then scrolls.
  const QSize size = QSize(width, height).boundedTo(area.size() - frame);
  resize(size);
  move(CentredIn(area, size + frame));
  // Stored by hand, because RememberNormalPlace ignores moves and sizes before the window is first
  // shown.
  FormPos_ = {x(), y(), size.width(), size.height()};
}

void TMainForm::SetupToolButtons() {
  const QStyle* s = style();
  const struct {
    QToolButton* button;
    const char* icon;
    QStyle::StandardPixmap fallback;
  } buttons[] = {
      {ui_->btnNewCirc, "document-new", QStyle::SP_FileIcon},
      {ui_->btnLoadCirc, "document-open", QStyle::SP_DialogOpenButton},
      {ui_->btnSaveCirc, "document-save", QStyle::SP_DialogSaveButton},
      {ui_->btnUndo, "edit-undo", QStyle::SP_ArrowBack},
      {ui_->btnRedo, "edit-redo", QStyle::SP_ArrowForward},
      {ui_->btnCopy, "edit-copy", QStyle::SP_FileDialogContentsView},
      {ui_->btnExport, "document-save-as", QStyle::SP_DriveFDIcon},
      {ui_->btnPrint, "document-print", QStyle::SP_ComputerIcon},
      {ui_->btnDraw, "view-refresh", QStyle::SP_BrowserReload},
      {ui_->btnExit, "application-exit", QStyle::SP_DialogCloseButton},
  };
  for (const auto& b : buttons) {
    b.button->setIcon(ThemeIcon(b.icon, b.fallback, s));
    b.button->setIconSize({18, 18});
    b.button->setFixedSize(26, 26);
    b.button->setAutoRaise(true);
    b.button->setFocusPolicy(Qt::NoFocus);  // a tool bar: the keys have the menu
  }
  ui_->btnShow->setIcon(ThemeIcon("view-refresh", QStyle::SP_BrowserReload, s));
  ui_->btnShow->setIconSize({24, 24});
  ui_->btnShow->setMinimumSize(56, 56);
}

void TMainForm::SetupFieldWidths() {
  FitFieldWidth(ui_->edInput, "88");
  FitFieldWidth(ui_->edOutputs, "8,8,8,8");
  FitFieldWidth(ui_->edRef, "0");
  ShowReadOnly(*ui_->edRef);
  for (QPushButton* b : {ui_->btnNew, ui_->btnNext, ui_->btnEdit, ui_->btnDel, ui_->btnVar}) {
    // remove() works on the copy that text() returns, so the button keeps its "&" and with it its
    // access key. The bytes behind constData() live until the call ends, so FitButtonWidth must
    // not keep the pointer.
    FitButtonWidth(b, b->text().remove(QLatin1Char('&')).toUtf8().constData());
  }
  SetupListWidths();
}

void TMainForm::FitPanelWidth() {
  // The panel keeps room for its scroll bar, which shows when the window is too low for it.
  QWidget* contents = ui_->pnlDataContents;
  // With a minimum of 240 and a scroll bar of 14 the panel becomes 256 + 14 = 270 wide, with a
  // minimum of 300 it becomes 314. The bar's room is there even while it is hidden, so its
  // appearance covers no field.
  ui_->pnlData->setFixedWidth(std::max(256, contents->minimumSizeHint().width()) +
                              ui_->pnlData->verticalScrollBar()->sizeHint().width());
}

void TMainForm::SetupListWidths() {
  QTreeWidget* list = ui_->lvParts;
  const auto width = [list](const char* sample) {
    return list->fontMetrics().horizontalAdvance(QString::fromUtf8(sample)) + 12;
  };
  // The value column shows a value with the start of its variable values, "1,000k (1…"; the
  // others their longest text.
  const int columns[] = {width("OP888"), width(kValueSample), width("25 | 25 -> 25"),
                         width("50/50 %")};
  QHeaderView* header = list->header();
  header->setStretchLastSection(false);
  // The value column takes whatever width the other three leave. The list's minimum width, set at
  // the end from the sum of all four, keeps it from becoming narrower than its sample.
  header->setSectionResizeMode(1, QHeaderView::Stretch);
  int sum = 0;
  for (int column = 0; column < 4; ++column) {
    header->resizeSection(column, columns[column]);
    sum += columns[column];
  }
  // Room for the list's scroll bar, which shows with many parts.
  list->setMinimumWidth(sum + 2 * list->frameWidth() +
                        list->verticalScrollBar()->sizeHint().width());
}

void TMainForm::SetupCommands() {
  // Enter runs "Anzeigen" in whichever control of the window it is typed; the menu shows F5.
  ui_->ItemDraw->setShortcuts(
      {QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  connect(ui_->ItemDraw, &QAction::triggered, this, &TMainForm::btnShowClick);
  connect(ui_->btnDraw, &QToolButton::clicked, this, &TMainForm::btnShowClick);
  connect(ui_->btnShow, &QToolButton::clicked, this, &TMainForm::btnShowClick);
  // The usual keys of these commands come second: the menu shows the first.
  ui_->ItemQuit->setShortcuts({QKeySequence(), QKeySequence(Qt::CTRL | Qt::Key_Q)});
  connect(ui_->ItemQuit, &QAction::triggered, this, &QWidget::close);
  connect(ui_->btnExit, &QToolButton::clicked, this, &QWidget::close);
  connect(ui_->ItemInfo, &QAction::triggered, this, &TMainForm::ItemInfoClick);
  connect(ui_->anzeigen1, &QAction::triggered, this, &TMainForm::anzeigen1Click);
  // update() has several overloads; qOverload picks the one without arguments, which repaints the
  // whole area.
  connect(Settings(), &TDisplaySettings::Redraw, ui_->GrafikFeld, qOverload<>(&QWidget::update));
  ui_->GrafikFeld->SetPaintHandler([this](QPainter& painter) { GrafikFeldPaint(painter); });
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The event comes again whenever a hidden window is shown anew; the start circuit must be loaded
  // only once.
  if (shown_) return;
  shown_ = true;
  // After the window is on the screen: loading may show message boxes.
  QTimer::singleShot(0, this, &TMainForm::FormActivate);
}

// The page is measured before its size is passed to the diagram, and both happen before the
// circuit is loaded, so that the first curves are drawn in the right proportions.
void TMainForm::FormActivate() {
  activated_ = true;
  Printer_->MeasurePage();
  Diagram_->SetPageSize(Printer_->PrSize());
  ShowPrinterStatus();
  LoadStartCircuit();
}

void TMainForm::LoadStartCircuit() {
  if (!SchName().empty() && Files_->OpenStart(SchName(), Named_)) return;
  // Reached without a file name and also when OpenStart returns false. NewCircuit clears the name,
  // so a circuit that was not opened does not leave its name in the title.
  NewCircuit();
}

void TMainForm::ShowPrinterStatus() {
  StatusText_->setText(Printer_->StatusText());
  ui_->ItemPrint->setEnabled(Printer_->Installed());
  ui_->btnPrint->setEnabled(Printer_->Installed());
}

const std::string& TMainForm::PrtName() const { return Printer_->PrtName(); }

TFPoint TMainForm::PrSize() const { return Printer_->PrSize(); }

// The netlist's text goes first, and a refusal there leaves the fields unread. ok starts as false
// and is set inside TakeOver. The netlist is shown again even after a refused field.
bool TMainForm::ReadEntries() {
  if (!TakeNetlist(true)) return false;
  bool ok = false;
  document_->TakeOver([&](TCircuitState& circuit) { ok = TakeEntries(circuit); });
  Netlist_->Show(false);
  return ok;
}

// Reads in a fixed order and stops at the first field that is refused, so the user gets one
// message at a time. An input such as "2a" or an empty field is refused here, because toInt
// accepts only a complete number.
bool TMainForm::TakeEntries(TCircuitState& circuit) {
  circuit.Description = Description();
  bool ok = false;
  const int node = ui_->edInput->text().trimmed().toInt(&ok, 10);
  if (!ok) return RefuseEntry(ui_->edInput, QString::fromUtf8(msg::kInputAccepted));
  circuit.InNode = node;
  // A true result means that the text was not accepted, unlike the bool of the functions around
  // it.
  if (circuit.ParseOutputNodes(ui_->edOutputs->text().toStdString())) return RefuseOutputs();
  return Settings()->ReadSettings(circuit);
}

bool TMainForm::RefuseOutputs() {
  // Counts the pieces between commas to choose the message: "1,2,3,4,5" has five and exceeds a
  // limit of four, while "1,x" has two and gets the message about the accepted form.
  const qsizetype nodes = ui_->edOutputs->text().split(QLatin1Char(',')).size();
  const char* accepted = nodes > kMaxOutputs ? msg::kCheckTooManyOutputs : msg::kOutputsAccepted;
  return RefuseEntry(ui_->edOutputs, QString::fromUtf8(accepted));
}

// There are three ways out: a mistake in the circuit with its own message, new results, or the
// general error box at the end. That box is reached when an entry is refused or when the
// calculation returns nothing.
void TMainForm::btnShowClick() {
  // Whatever fails below, also a fault the calculation raises, leaves no old curves drawn.
  SetCalculated(nullptr);
  if (ReadEntries()) {
    if (const auto mistake = CheckCircuit(Circuit())) return ShowMistake(*mistake);
    TErrorBoxSink sink;
    if (auto results = CalculateResults(Circuit(), sink)) return SetCalculated(std::move(results));
  }
  ErrorDialog(::PrgName, msg::kDataCalcError);
}

// The message comes before the change of focus, so that the cursor is in the field to correct once
// the box is closed.
void TMainForm::ShowMistake(const TCircuitMistake& mistake) {
  ErrorDialog(::PrgName, Text(CalcErrorText(mistake)));
  switch (mistake.field) {
    case TCheckField::Parts: ui_->lvParts->setFocus(Qt::OtherFocusReason); break;
    case TCheckField::Input: ui_->edInput->setFocus(Qt::OtherFocusReason); break;
    case TCheckField::Outputs: ui_->edOutputs->setFocus(Qt::OtherFocusReason); break;
    case TCheckField::FreqFrom: Settings()->FocusFrequency(false); break;
    case TCheckField::FreqTo: Settings()->FocusFrequency(true); break;
  }
}

void TMainForm::ShowParts() {
  ShowPartList();
  ui_->edInput->setText(QString::number(Circuit().InNode));
  ui_->edOutputs->setText(Text(Circuit().FormatOutputNodes()));
}

// A new circuit takes the same way through ResetCircuit as a loaded one. The file name is cleared
// first, so that the new circuit is already unnamed when it is shown.
void TMainForm::NewCircuit() {
  document_->SetFileName({});
  TCircuitState circuit;
  circuit.ResetToNewCircuit();
  ResetCircuit(circuit);
}

void TMainForm::ShowCircuit() {
  ShowEntries();
  Netlist_->Show(true);
  // The results belong to the circuit shown before, and its curves must not stand beside the new
  // entries.
  SetCalculated(nullptr);
  ShowTitle();
}

void TMainForm::ShowEntries() {
  ui_->edDescription->setText(Text(Circuit().Description));
  ShowParts();
  Settings()->ShowSettings();
  TolerancePage_->ShowSettings();
}

void TMainForm::ShowTitle() {
  // "[*]" shows the modified mark where the desktop puts it.
  const std::string title =
      SchName().empty() ? PrgName_ + msg::kUnnamed : CircuitWindowTitle(PrgName_, SchName());
  setWindowTitle(Text(title) + QStringLiteral("[*]"));
}

const TCircuitState& TMainForm::Circuit() const { return document_->Circuit(); }

const TCircuitModel* TMainForm::Results() const { return results_->Get(); }

const std::string& TMainForm::SchName() const { return document_->FileName(); }

std::string TMainForm::Description() const { return ui_->edDescription->text().toStdString(); }

// Calculates the document's circuit as it is, without reading the fields or calling CheckCircuit
// as btnShowClick does. The old results go first, so that a fault during the calculation leaves
// none of them drawn; a calculation that fails returns null and the diagram stays without curves.
void TMainForm::CalculateLoaded() {
  SetCalculated(nullptr);
  TErrorBoxSink sink;
  SetCalculated(CalculateResults(Circuit(), sink));
}

TDiagramKind TMainForm::PageKind() const {
  return Settings()->LocusSelected() ? TDiagramKind::dkLocus : BodeKind(Circuit().GroupDelay);
}

// Put together anew for each painting, so it shows the current name, options and markers. Circuit
// points to the results held by results_ and is null before a calculation; the page is meant for
// immediate use and not for keeping.
TDiagramPage TMainForm::Page() const {
  TDiagramPage page{PageKind(), SchName(), Description(), TodayPageDate()};
  page.Legend = LegendShown();
  page.Band = Band();
  page.Circuit = Results();
  page.Markers = PageMarkers();
  return page;
}

void TMainForm::GrafikFeldPaint(QPainter& painter) {
  // The hint is for an unnamed circuit without results. One with a file name gets its page even
  // before it is calculated.
  if (!Calculated() && SchName().empty()) return DrawStartHint(painter);
  Diagram_->Paint(painter, Page());
}

void TMainForm::DrawStartHint(QPainter& painter) const {
  const QWidget* area = ui_->GrafikFeld;
  const int margin = area->fontMetrics().height() * 2;
  painter.setPen(area->palette().color(QPalette::PlaceholderText));
  painter.drawText(area->rect().adjusted(margin, margin, -margin, -margin),
                   Qt::AlignCenter | Qt::TextWordWrap, QString::fromUtf8(msg::kStartHint));
}

QString TMainForm::AboutText() const {
  // The leading :: is needed: within the class the member of the same name hides the free
  // function.
  return ::AboutText(Text(VerName_), Text(ProgramFile_), QLocale());
}

void TMainForm::ItemInfoClick() { InfoDialog(AboutText()); }

void TMainForm::anzeigen1Click() {
  // Made at the first request and then kept; the text is renewed at each call, because the data
  // folder can change while the program runs.
  if (!help_) help_ = std::make_unique<THelpWindow>(this);
  help_->ShowHelp(Text(Ininame_), Text(DataPath_), QChar(DecimalSeparator()));
}

void TMainForm::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  RememberNormalPlace();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  RememberNormalPlace();
}

// Before the first showing nothing is stored, so the calls in ApplyFormPos do not overwrite the
// place read from the settings.
void TMainForm::RememberNormalPlace() {
  // A maximised or minimised window keeps the place it had before, and comes back there.
  if (shown_ && windowState() == Qt::WindowNoState) FormPos_ = {x(), y(), width(), height()};
}

TProgramSettings TMainForm::CurrentSettings() const {
  // The last circuit stays until this run loads or saves one.
  TProgramSettings s{DataPath_,          Files_->FileUsed() ? SchName() : LastCircuit_,
                     FormPos_,           State_,
                     PrtName(),          LegendShown(),
                     ui_->ItemAutoCalc->isChecked(), BandShown()};
  // A window that never appeared has no state of its own worth keeping, so the one read at the
  // start is written back.
  if (!shown_) return s;
  // A window minimised while maximised has both states; asking for maximised first stores that
  // one, so the next start brings it up large and not as an icon.
  s.State = isMaximized()   ? TWindowState::wsMaximized
            : isMinimized() ? TWindowState::wsMinimized
                            : TWindowState::wsNormal;
  return s;
}
