#pragma once

#include <QMainWindow>
#include <QPointF>
#include <memory>
#include <optional>
#include <string>

#include "app/presentation/program_settings.h"
#include "app/window/document/edit_state.h"
#include "core/model/circuit_model.h"
#include "diagram/diagram_output.h"
#include "plot/plot_types.h"

namespace Ui {
class TMainForm;
}
struct TCircuitMistake;
class QDockWidget;
class QLabel;
class QPainter;
class TCharacteristicsWindow;
class TCircuitDocument;
class TDiagramGestures;
class TDiagramMarkers;
class TDiagramView;
class TZoomControl;
struct TPageMarkers;
class THelpWindow;
class THistoryList;
class TFileCommands;
class TDisplaySettings;
class TNetlistControl;
class TOutputCommands;
class TShownResults;
class TStaleMark;
class TPartsEditor;
class TPoleZeroWindow;
class TPrinterState;
class TBandControl;
class TResultWindows;
class TTolerancePage;
class TTuning;
struct TDiagramPage;
struct TToleranceBand;
enum class TDiagramKind;

// The main window: tool bar, diagram area, circuit group with the display settings, menu and
// status bar. It owns the circuit document for the whole run: ShowCircuit puts a loaded or new
// circuit into the controls, ReadEntries takes the controls over into the circuit. It keeps the
// results it shows apart from the circuit: they name and place the curves as calculated. Settings
// are read when it is made and written when it is destroyed.
class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // programFile: the program file's full name (its folder may hold a settings file for a new
  // user; its date shows in the about box). argument: the circuit file named on the command
  // line, relative to the data folder; empty for none.
  TMainForm(const std::string& programFile, const std::string& argument, QWidget* parent = nullptr);
  ~TMainForm() override;

  // The circuit as edited; it changes only through the document's steps.
  const TCircuitState& Circuit() const;
  TCircuitDocument& Document() const { return *document_; }
  // The results shown, with the circuit as calculated; none while nothing is calculated.
  const TCircuitModel* Results() const;
  bool Calculated() const;
  // The steps of the first show have run: printer page, plot field, the circuit loaded.
  bool Activated() const { return activated_; }
  const std::string& SchName() const;
  const std::string& DataPath() const { return DataPath_; }
  const std::string& Ininame() const { return Ininame_; }
  const std::string& PrtName() const;
  TFPoint PrSize() const;
  TDisplaySettings* Settings() const;

  // The modified state: whether the undo history stands elsewhere than where the circuit was
  // created, loaded or saved. ClearModified marks the present state as the saved one.
  bool IsCircuitModified() const;
  void ClearModified();

  // Every control into the circuit, with the checks: the netlist typed on its panel (as a step of
  // its own), description, node fields, display settings. The first bad entry is shown and gets
  // the focus; a netlist that cannot be read shows its panel with the lines marked.
  bool ReadEntries();
  // The description as its field shows it, also before ReadEntries takes it over.
  std::string Description() const;
  // Rebuilds the parts list and the two node fields from the circuit.
  void ShowParts();
  // Rebuilds the parts list alone: the editor's commands keep node numbers typed but not yet
  // taken over by "Anzeigen".
  void ShowPartList();
  // A new, unnamed circuit: circuit, controls and title; the diagram area stays empty.
  void NewCircuit();
  void ShowPrinterStatus();
  QString AboutText() const;

  // The file commands. A command that ends early (a refused entry, a cancelled dialog, a
  // failed save, Abbrechen on the save question) answers false.
  void ItemNewClick();
  void ItemLoadClick();
  bool ItemSaveClick();
  bool ItemSaveAsClick();
  void FileListClick(const QString& fileName);
  THistoryList& FileList() const { return *FileList_; }
  // Chooses the data folder.
  void ItemDirClick();
  // The netlist files: the circuit written as a SPICE netlist, a SPICE netlist loaded as a new
  // circuit (refused with the lines it cannot read, the outputs asked for when it names none).
  void ItemSpiceSaveClick();
  void ItemSpiceLoadClick();
  // "Übernehmen" on the netlist panel: the text, when edited, becomes the circuit as one step;
  // a text that cannot be read changes nothing and marks its lines. showPanel: the panel is
  // shown then. False for a text that cannot be read.
  bool TakeNetlist(bool showPanel);

  // The command "Anzeigen": entries into the model, calculation, new drawing.
  void btnShowClick();
  void ItemInfoClick();
  void anzeigen1Click();

  // The circuit editor: the commands "neu", "nächstes", "bearbeiten", "löschen" and "variabel"
  // on the selected row of the parts list, and the state of "variabel".
  void btnNewClick();
  void btnNextClick();
  void btnEditClick();
  void btnDelClick();
  void btnVarClick();
  void lvPartsClick();
  void lvPartsExit();
  // Diagram output: the page to the clipboard, into a file, to the printer; the printer set-up.
  void btnCopyClick();
  void btnExportClick();
  void btnPrintClick();
  // The curves of the page shown as CSV, in the batch mode's form.
  void ItemSaveValuesClick();
  void ItemPrintSetupClick();
  // Reading the curves: the window of characteristic values, the legend on the page.
  void ItemValuesClick();
  TCharacteristicsWindow* ValuesWindow() const;
  // The window of poles and zeros.
  void ItemPolesClick();
  TPoleZeroWindow* PolesWindow() const;
  // The status bar's warning of an unstable circuit; empty while there is none.
  QString WarningText() const;
  bool LegendShown() const;
  // The tolerance band: whether it is asked for, and the band once computed (none before).
  bool BandShown() const;
  const TToleranceBand* Band() const;
  // The cursor's text in the status bar; empty while the mouse points at no curve.
  QString CursorText() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The save question; Abbrechen keeps the window open.
  void closeEvent(QCloseEvent* event) override;

 private:
  void ReadSettings(const std::string& argument);
  void ApplyFormPos();
  // Without a stored place: the whole panel and a diagram as tall, centred in the work area.
  void FitFirstStart();
  void RememberNormalPlace();
  void SetupCommands();
  void SetupToolButtons();
  void SetupFieldWidths();
  // The parts list's columns, and the list wide enough for them.
  void SetupListWidths();
  // The panel as wide as its widest control needs.
  void FitPanelWidth();
  // The first time the window is shown: page size, plot field, printer line, the circuit.
  void FormActivate();
  void LoadStartCircuit();
  // The circuit into every control: description, parts list, nodes, display settings, title.
  void ShowCircuit();
  // The circuit into its controls: description, parts list, nodes, display settings.
  void ShowEntries();
  void ShowTitle();
  bool TakeEntries(TCircuitState& circuit);
  bool RefuseOutputs();
  // The box naming a mistake of the circuit, then the focus where it is mended.
  void ShowMistake(const TCircuitMistake& mistake);
  // Computes the circuit just shown; an arithmetic fault propagates.
  void CalculateLoaded();
  void GrafikFeldPaint(QPainter& painter);
  // A new circuit's diagram area before its first calculation: how to begin.
  void DrawStartHint(QPainter& painter) const;
  // The results of a calculation (none after a failed one) shown, with everything that reads
  // them; a tuned value ends.
  void SetCalculated(std::shared_ptr<const TCircuitModel> results);
  // The stale mark in the status bar, and the automatic calculation after a completed edit.
  void SetupStaleMark();
  void SetupCurveReading();
  void SetupBand();
  // The settings panel's pages chosen in rows of buttons above it (after every page is added).
  void SetupPageChooser();
  void GrafikFeldMouse(std::optional<QPointF> position);
  TDiagramKind PageKind() const;
  TDiagramPage Page() const;
  TProgramSettings CurrentSettings() const;
  void SetupEditor();
  void SetupFileCommands();
  // "Filter entwerfen …": the dialog, and its design as the new circuit.
  void SetupDesign();
  // The undo history: the "Bearbeiten" menu, its tool buttons, and the edits of the typed fields
  // as steps.
  void SetupHistory();
  // Undo and redo on their keys also in a text field that has nothing of its own to undo.
  void SetupHistoryKeys();
  // A circuit just created or loaded into the document and the controls.
  void ResetCircuit(const TCircuitState& circuit);
  // After a step of the document: the line settings show at once.
  void CircuitChanged();
  // The circuit with the entries as the controls show them.
  TEditState EditState(const TCircuitState& circuit) const;
  // Shows a state the history put back in the controls; the results stay as calculated.
  void RestoreEditState(const TEditState& state);
  // A panel beside the window's own, hidden until its menu item shows it; it takes `content`.
  QDockWidget* AddPanel(const QString& title, const char* name, QWidget* content,
                        Qt::DockWidgetArea area);
  void SetupNetlist();
  // After a netlist was taken: the node and scale entries as typed where the text changed
  // neither the nodes nor the range.
  void KeepTypedEntries(const TEditState& typed);
  void SetupOutputCommands();
  // Live tuning: the bar below the diagram, in the menu "Diagramm" (F7).
  void SetupTuning();
  // The results shown hand over to the cursor, the value and pole windows, the warning and the
  // band.
  void ResultsChanged();
  // Zooming, panning and the markers with the mouse over the diagram.
  void SetupGestures();
  const TPageMarkers* PageMarkers() const;

  std::unique_ptr<Ui::TMainForm> ui_;
  QLabel* StatusText_;
  QLabel* CursorText_;
  QLabel* WarningText_;
  QLabel* StaleText_;
  TCircuitDocument* document_;  // a child of the window
  TShownResults* results_;      // a child of the window
  TStaleMark* StaleMark_ = nullptr;  // a child of the window
  std::unique_ptr<THelpWindow> help_;
  TPartsEditor* Editor_ = nullptr;  // a child of the window
  std::unique_ptr<THistoryList> FileList_;
  TFileCommands* Files_ = nullptr;  // a child of the window
  std::unique_ptr<TDiagramView> Diagram_;
  std::unique_ptr<TPrinterState> Printer_;
  std::unique_ptr<TOutputCommands> Output_;
  QDockWidget* NetlistDock_ = nullptr;  // holds the netlist panel; a child of the window
  TNetlistControl* Netlist_ = nullptr;  // a child of the window
  QDockWidget* TuningDock_ = nullptr;  // holds the tuning bar; a child of the window
  TTuning* Tuning_ = nullptr;          // a child of the window
  TResultWindows* Windows_ = nullptr;  // a child of the window
  TBandControl* Band_ = nullptr;       // a child of the window
  TTolerancePage* TolerancePage_ = nullptr;  // a page of the display settings
  std::unique_ptr<TDiagramMarkers> Markers_;
  TZoomControl* Zoom_ = nullptr;  // a child of the window
  std::unique_ptr<TDiagramGestures> Gestures_;

  std::string PrgPath_;
  std::string PrgName_;
  std::string ProgramFile_;
  std::string VerName_;
  std::string DataPath_;
  std::string Ininame_;
  std::string LastCircuit_;  // the settings' last circuit, kept until one is loaded or saved
  bool Named_ = false;       // a circuit named on the command line
  TFormPos FormPos_;  // the window's place, the last normal one while maximised
  bool FormStored_ = false;  // the settings file held a size
  TWindowState State_ = TWindowState::wsNormal;
  bool shown_ = false;
  bool activated_ = false;
};
