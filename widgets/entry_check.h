#pragma once

class QString;
class QWidget;

// A refused entry: "Fehler bei Werteangabe!" in a box captioned "Tarvolin", then the field gets
// the focus. Returns false, so that a check can end with `return RefuseEntry(field);`.
bool RefuseEntry(QWidget* field);
// The same, with a second line that says what the field takes.
bool RefuseEntry(QWidget* field, const QString& accepted);
