/*
 * Tells the user's text from the program's by comparing the editor with shown_, the text set last
 * by ShowText. Errors and notes share one label below the editor: ShowErrors adds line marks and a
 * red text colour, ShowNote returns the label to the normal colour and hides it when there is
 * nothing to say. The apply button only emits a signal, while discarding is done here by showing
 * shown_ again.
 */
#include "app/window/panels/netlist_panel.h"

#include <QFontDatabase>
#include <QTextBlock>

#include "ui_netlist_panel.h"

namespace {

// The background of a line that cannot be read.
const QColor kErrorLine(255, 215, 215);
const QColor kErrorText(170, 0, 0);

}  // namespace

TNetlistPanel::TNetlistPanel(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TNetlistPanel>()) {
  ui_->setupUi(this);
  // Columns of names, nodes and values line up in a font of fixed width.
  ui_->edNetlist->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Room for an op-amp's line with its description ("XOP2 16 17 17 OPAMP A=10MEG FG=100 ; …").
  constexpr int kLineLength = 44;
  ui_->edNetlist->setMinimumWidth(
      ui_->edNetlist->fontMetrics().horizontalAdvance(QString(kLineLength, QLatin1Char('0'))));
  ui_->lbMessages->hide();
  connect(ui_->btnApply, &QPushButton::clicked, this, &TNetlistPanel::Apply);
  connect(ui_->btnDiscard, &QPushButton::clicked, this, &TNetlistPanel::Discard);
}

TNetlistPanel::~TNetlistPanel() = default;

void TNetlistPanel::ShowText(const QString& text, bool force) {
  // The same text keeps its note.
  if (!force && (Edited() || text == shown_)) return;
  shown_ = text;
  // Setting the text resets the cursor and the undo history, so an equal text is left alone.
  if (ui_->edNetlist->toPlainText() != text) ui_->edNetlist->setPlainText(text);
  ui_->edNetlist->setExtraSelections({});
  ShowNote({});
}

QString TNetlistPanel::Text() const { return ui_->edNetlist->toPlainText(); }

// Typing back to the shown text makes it unedited again.
bool TNetlistPanel::Edited() const { return Text() != shown_; }

void TNetlistPanel::ShowErrors(const std::vector<TNetlistError>& errors) {
  QList<QTextEdit::ExtraSelection> marks;
  QStringList messages;
  const QTextDocument* document = ui_->edNetlist->document();
  for (const std::string& line : NetlistErrorLines(errors)) messages << QString::fromStdString(line);
  for (const TNetlistError& error : errors) {
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(document->findBlockByNumber(error.Line - 1));
    mark.format.setBackground(kErrorLine);
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    marks << mark;
  }
  ui_->edNetlist->setExtraSelections(marks);
  ShowNote(messages.join(QLatin1Char('\n')));
  // The colour comes after ShowNote, which would set it back to the panel's own.
  QPalette palette = ui_->lbMessages->palette();
  palette.setColor(QPalette::WindowText, kErrorText);
  ui_->lbMessages->setPalette(palette);
}

void TNetlistPanel::ShowNote(const QString& note) {
  ui_->lbMessages->setPalette(palette());
  ui_->lbMessages->setText(note);
  ui_->lbMessages->setVisible(!note.isEmpty());
}

QPlainTextEdit* TNetlistPanel::Editor() const { return ui_->edNetlist; }

// Without force the edited text would be kept, which is just what is to be given up.
void TNetlistPanel::Discard() { ShowText(shown_, true); }
