#pragma once

#include <QImage>
#include <QList>
#include <QStringList>
#include <QTabWidget>
#include <array>
#include <memory>

#include "core/model/circuit_model.h"

namespace Ui {
class TDisplaySettings;
}
class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TFloatRangeEdit;

// The scale controls as the user left them: the model takes them only on ReadSettings.
struct TScaleEntries {
  QStringList ranges;  // "von" and "bis" of each scale, frequency first
  bool linearFrequency = false;
  TScaleMode amplitude = TScaleMode::scdB;
  QList<bool> autoScale;  // amplitude, phase, real and imaginary axis

  bool operator==(const TScaleEntries&) const = default;
};

// The display settings of the circuit below the circuit group: the ranges of the Bode diagram
// (page "Tarvolin"), those of the locus diagram and its frequency marks ("Ortskurve") and the
// curves' colours, widths and styles, with the graded family of the variable values ("Linien"). The active page also chooses the diagram: "Ortskurve" the locus
// diagram, the others the Bode diagram.
class TDisplaySettings : public QTabWidget {
  Q_OBJECT

 public:
  explicit TDisplaySettings(QWidget* parent = nullptr);
  ~TDisplaySettings() override;

  // The circuit whose settings the pages show and change; set once by the owner.
  void SetModel(TCircuitModel* model) { model_ = model; }

  bool LocusSelected() const;

  // The circuit's scales, line settings and the lower panel's choice into the controls, none of
  // whose handlers reads them back meanwhile.
  void ShowSettings();
  void ShowLineSettings();
  // The scale controls as read or shown, also while they differ from the model.
  TScaleEntries ScaleEntries() const;
  void ShowScaleEntries(const TScaleEntries& entries);
  // Line styles and widths, the frequency mode and the ten range fields into the model, page by
  // page. At the first text that is no value, that scale field is 0, its page is shown,
  // "Fehler bei Werteangabe!" is shown, the field gets the focus and the result is false.
  bool ReadSettings();
  // Whether every range field holds a value, so that ReadSettings would refuse none.
  bool RangesReadable() const;
  // Shows the page of the frequency range and puts the focus into its "von" or "bis" field.
  void FocusFrequency(bool to);

  // A colour button's picture in BitMap (40 x 8 pixels): the W x H rectangle white, inside it a
  // bar 2 pixels in from every edge in the colour.
  void DrawColorGlyph(int W, int H, TColor colour);
  const QImage& ColorGlyph() const { return BitMap; }

 signals:
  // The user changed a setting of the circuit: step names the change for the undo menu, field is
  // the control typed into (a run of typing in one field is one step), null for other controls.
  void Changed(const QString& step, const QObject* field);
  // The diagram is to be drawn again with the current settings.
  void Redraw();

 private:
  struct TRangeFields {
    QCheckBox* autoBox;  // none for the frequency
    QLineEdit* from;
    QLineEdit* to;
    TScale TCircuitModel::*scale;
    const char* step;  // the name of a change of this scale
  };

  std::array<TRangeFields, 5> Ranges() const;
  void SetupControls();
  void ConnectHandlers();
  // The model's scales as the controls show them.
  TScaleEntries ModelScaleEntries() const;
  bool ReadScales();
  // Styles and widths into the model; not while the program itself fills the controls.
  void ReadLineSettings();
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
  void cbFlagClick(bool TCircuitModel::*flag, bool on, const char* step);
  void cbAutoClick(const TRangeFields& range);
  void EnableRange(const TRangeFields& range);
  void sbColorClick(QToolButton* button, TColorArr TCircuitModel::*colours);
  void edLwChange(const TFloatRangeEdit* field);
  void pcDiagramChange();
  // The lower panel of the Bode page: the group delay instead of the phase, at once.
  void cbGroupDelayClick(bool on);

  std::unique_ptr<Ui::TDisplaySettings> ui_;
  TCircuitModel* model_ = nullptr;
  // Set while the program fills the controls, so that their handlers do not read them back.
  bool filling_ = false;
  QImage BitMap;
};
