// The circuit document: the only way to change the circuit is a named step, which the history
// takes back; a step that changes nothing is none, and a run of typing in one field is one step.
#include <QSignalSpy>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <type_traits>
#include <utility>

#include "app/window/document/circuit_document.h"
#include "app/window/main_form.h"

namespace {

// Neither the window nor the document hands the circuit out for writing.
static_assert(std::is_const_v<
              std::remove_reference_t<decltype(std::declval<TMainForm&>().Circuit())>>);
static_assert(std::is_const_v<
              std::remove_reference_t<decltype(std::declval<TCircuitDocument&>().Circuit())>>);

void SetDescription(TCircuitDocument& document, const char* text, const QObject* field) {
  document.Apply(QStringLiteral("Beschreibung"),
                 [text](TCircuitState& circuit) { circuit.Description = text; }, field);
}

TEST(CircuitDocument, StepIsRecordedAnnouncedAndTakenBack) {
  TCircuitDocument document;
  QSignalSpy changed(&document, &TCircuitDocument::Changed);
  QSignalSpy restored(&document, &TCircuitDocument::Restored);
  SetDescription(document, "Filter", nullptr);
  EXPECT_EQ(document.Circuit().Description, "Filter");
  EXPECT_TRUE(document.IsModified());
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(document.History().undoText(), "Beschreibung");
  document.History().undo();
  EXPECT_EQ(document.Circuit().Description, "");
  EXPECT_FALSE(document.IsModified());
  EXPECT_EQ(restored.count(), 1);
  document.History().redo();
  EXPECT_EQ(document.Circuit().Description, "Filter");
}

TEST(CircuitDocument, StepThatChangesNothingIsNone) {
  TCircuitDocument document;
  QSignalSpy changed(&document, &TCircuitDocument::Changed);
  SetDescription(document, "", nullptr);
  EXPECT_FALSE(document.History().canUndo());
  EXPECT_EQ(changed.count(), 0);
}

TEST(CircuitDocument, TypingInOneFieldIsOneStepAndBackAtItsStartNone) {
  TCircuitDocument document;
  const QObject field, other;
  SetDescription(document, "F", &field);
  SetDescription(document, "Fi", &field);
  EXPECT_EQ(document.History().count(), 1);
  SetDescription(document, "Fil", &other);
  EXPECT_EQ(document.History().count(), 2);
  SetDescription(document, "Fi", &other);
  EXPECT_EQ(document.History().count(), 1);  // the other field's run is back at its start
}

TEST(CircuitDocument, ResetAndTakeOverMakeNoStep) {
  TCircuitDocument document;
  SetDescription(document, "alt", nullptr);
  TCircuitState loaded;
  loaded.ResetToNewCircuit();
  loaded.Description = "geladen";
  document.Reset(loaded);
  EXPECT_FALSE(document.History().canUndo());
  EXPECT_FALSE(document.IsModified());
  document.TakeOver([](TCircuitState& circuit) { circuit.InNode = 3; });
  EXPECT_EQ(document.Circuit().InNode, 3);
  EXPECT_FALSE(document.History().canUndo());
  document.MarkUnsaved();
  EXPECT_TRUE(document.IsModified());
}

}  // namespace
