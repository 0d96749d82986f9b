#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "core/io/netlist_reader.h"

namespace Ui {
class TNetlistPanel;
}
class QPlainTextEdit;

// The panel "Netzliste": the circuit as SPICE lines to read and type. The program shows the
// circuit's text; what the user types stays until it is taken over ("Übernehmen") or given up
// ("Verwerfen"). Lines that cannot be read are marked and their messages listed below the text.
class TNetlistPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TNetlistPanel(QWidget* parent = nullptr);
  ~TNetlistPanel() override;

  // The circuit's text, with no marks and no messages; while the user's text differs from the
  // one shown before, only when forced. The text shown already keeps its note.
  void ShowText(const QString& text, bool force);
  QString Text() const;
  // Whether the text differs from the one the program showed.
  bool Edited() const;
  // Marks the lines and lists their messages.
  void ShowErrors(const std::vector<TNetlistError>& errors);
  // A note below the text, for instance the numbers the node names got.
  void ShowNote(const QString& note);
  QPlainTextEdit* Editor() const;

 signals:
  void Apply();

 private:
  void Discard();

  std::unique_ptr<Ui::TNetlistPanel> ui_;
  QString shown_;  // the text the program showed last
};
