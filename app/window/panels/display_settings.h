#pragma once

#include <QImage>
#include <QList>
#include <QStringList>
#include <QTabWidget>
#include <array>
#include <functional>
#include <memory>

#include "app/window/document/edit_state.h"
#include "core/model/circuit_model.h"

namespace Ui {
class TDisplaySettings;
}
class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TCircuitDocument;
class TFloatRangeEdit;

// The display settings of the circuit below the circuit group: the ranges of the Bode diagram
// (page "Tarvolin"), those of the locus diagram and its frequency marks ("Ortskurve") and the
// curves' colours, widths and styles, with the graded family of the variable values ("Linien"). The active page also chooses the diagram: "Ortskurve" the locus
// diagram, the others the Bode diagram.
class TDisplaySettings : public QTabWidget {
  Q_OBJECT

 public:
  explicit TDisplaySettings(QWidget* parent = nullptr);
  ~TDisplaySettings() override;

  // The circuit whose settings the pages show and change, each change a step of the document;
  // set once by the owner.
  void SetDocument(TCircuitDocument* document) { document_ = document; }

  bool LocusSelected() const;

  // The circuit's scales, line settings and the lower panel's choice into the controls, none of
  // whose handlers reads them back meanwhile.
  void ShowSettings();
  void ShowLineSettings();
  // The scale controls as read or shown, also while they differ from the circuit.
  TScaleEntries ScaleEntries() const;
  void ShowScaleEntries(const TScaleEntries& entries);
  // Line styles and widths, the frequency mode and the ten range fields into the circuit, page
  // by page. At the first text that is no value, that scale field is 0, its page is shown,
  // "Fehler bei Werteangabe!" is shown, the field gets the focus and the result is false.
  bool ReadSettings(TCircuitState& circuit);
  // Shows the page of the frequency range and puts the focus into its "von" or "bis" field.
  void FocusFrequency(bool to);

  // A colour button's picture in BitMap (40 x 8 pixels): the W x H rectangle white, inside it a
  // bar 2 pixels in from every edge in the colour.
  void DrawColorGlyph(int W, int H, TColor colour);
  const QImage& ColorGlyph() const { return BitMap; }

 signals:
  // The active page chose another diagram, which is to be drawn.
  void Redraw();

 private:
  struct TRangeFields {
    QCheckBox* autoBox;  // none for the frequency
    QLineEdit* from;
    QLineEdit* to;
    TScale TCircuitState::*scale;
    const char* step;  // the name of a change of this scale
  };

  std::array<TRangeFields, 5> Ranges() const;
  void SetupControls();
  void ConnectHandlers();
  // The circuit's scales as the controls show them.
  TScaleEntries CircuitScaleEntries() const;
  bool ReadScales(TCircuitState& circuit);
  // Styles and widths into the circuit.
  void ReadLineSettings(TCircuitState& circuit) const;
  // A step of the document named `step` (field: the control typed into), unless the program
  // itself fills the controls.
  void Edit(const char* step, const std::function<void(TCircuitState&)>& change,
            const QObject* field = nullptr);
  // A range text into the scale field; refused with the error box.
  bool ReadRange(QLineEdit* field, double& value);
  void ShowPageOf(QWidget* field);
  TScaleMode AmplitudeMode() const;
  void ShowLineStyle(uint16_t style, QRadioButton* solid, QRadioButton* dashed,
                     QRadioButton* dotted);
  void ShowColorButtons();
  QIcon ColorIcon(TColor colour);

  void ChoiceClick(const char* step);
  // The check boxes of the graded family and the frequency marks.
  void cbFlagClick(bool TCircuitState::*flag, bool on, const char* step);
  void cbAutoClick(const TRangeFields& range);
  void EnableRange(const TRangeFields& range);
  void sbColorClick(QToolButton* button, TColorArr TCircuitState::*colours);
  void edLwChange(const TFloatRangeEdit* field);
  void pcDiagramChange();
  // The lower panel of the Bode page: the group delay instead of the phase, at once.
  void cbGroupDelayClick(bool on);

  std::unique_ptr<Ui::TDisplaySettings> ui_;
  TCircuitDocument* document_ = nullptr;
  // Set while the program fills the controls, so that their handlers do not read them back.
  bool filling_ = false;
  QImage BitMap;
};
