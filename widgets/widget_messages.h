#pragma once

// The German texts of the message boxes and the numeric edits.
namespace msg {
// Captions of the message boxes whose caller gives none.
inline constexpr const char* kCaptionWarning = "Warnung";
inline constexpr const char* kCaptionError = "Fehler";
inline constexpr const char* kCaptionInformation = "Informationen";
inline constexpr const char* kCaptionConfirmation = "Bestätigen";

// Button captions; "&" marks the access key.
inline constexpr const char* kButtonYes = "&Ja";
inline constexpr const char* kButtonNo = "&Nein";
inline constexpr const char* kButtonOk = "OK";
inline constexpr const char* kButtonCancel = "Abbrechen";
inline constexpr const char* kButtonAbort = "&Abbrechen";
inline constexpr const char* kButtonRetry = "&Wiederholen";
inline constexpr const char* kButtonIgnore = "&Ignorieren";
inline constexpr const char* kButtonAll = "&Alle";
inline constexpr const char* kButtonNoToAll = "&Alle Nein";
inline constexpr const char* kButtonYesToAll = "A&lle Ja";
inline constexpr const char* kButtonHelp = "&Hilfe";
inline constexpr const char* kButtonClose = "S&chließen";

// The numeric edits.
inline constexpr const char* kNotAFloat = "'%s' ist kein gültiger Gleitkommawert";
inline constexpr const char* kRangeError = "Fehler bei Bereichsprüfung";
inline constexpr const char* kAlreadyAssociated = "%s ist bereits mit %s verknüpft";
}  // namespace msg
