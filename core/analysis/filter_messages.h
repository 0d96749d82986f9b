/*
 * Holds the German texts as compile-time strings, with %s standing where a number or word is put
 * in. The limits they name repeat rules of the design code, so a change there needs one here. The
 * three name tables are indexed by enum value, so their order must follow that of the enums.
 */
#pragma once

// The German texts of the filter design and of its written form (`--design`).
namespace msg {
// The 10 repeats kMaxFilterOrder and must change with it, as must the even orders listed for
// Linkwitz-Riley and the text for a requirement that no order meets.
inline constexpr const char* kFilterOrderRange =
    "Die Ordnung %s ist nicht möglich; erlaubt ist 1 bis 10";
// LinkwitzRileySections halves the order in integers, so order 5 would yield the filter of order
// 4.
inline constexpr const char* kFilterLinkwitzOdd =
    "Linkwitz-Riley gibt es nur in gerader Ordnung (2, 4, 6, 8, 10)";
inline constexpr const char* kFilterBandOrder = "Bandpass und Bandsperre gibt es nur in 2. Ordnung";
inline constexpr const char* kFilterBandRealisation =
    "Bandpass und Bandsperre werden mit Mehrfachgegenkopplung (mfb) gebaut";
inline constexpr const char* kFilterBandRequirement =
    "Bandpass und Bandsperre haben 2. Ordnung; eine Vorgabe mit fs= gilt nur für Tief- und "
    "Hochpass";
// LadderValues gives Butterworth elements for whatever is not Chebyshev, so a Bessel ladder would
// come out with the wrong response.
inline constexpr const char* kFilterLadderApproximation =
    "Die LC-Kette gibt es nur für Butterworth und Tschebyscheff";
inline constexpr const char* kFilterBadFrequency = "Die Frequenz fc muss größer als 0 Hz sein";
inline constexpr const char* kFilterBadQ = "Die Güte Q muss größer als 0 sein";
// At 0 dB Epsilon gives 0, and the Chebyshev poles need its reciprocal.
inline constexpr const char* kFilterBadRipple = "Die Welligkeit muss größer als 0 dB sein";
inline constexpr const char* kFilterBadStart = "Der Startwert (r= oder c=) muss größer als 0 sein";
inline constexpr const char* kFilterBadOpAmp =
    "Verstärkung (a=) und f(g) (fg=) des OPs müssen größer als 0 sein";
// RequiredOrder passes ap on as the Chebyshev ripple, so it too must be above 0.
inline constexpr const char* kFilterBadRequirement =
    "Vorgabe: ap muss größer als 0 dB sein und as größer als ap";
inline constexpr const char* kFilterStopSide =
    "Vorgabe: fs liegt beim Tiefpass über fc, beim Hochpass darunter";
inline constexpr const char* kFilterNoOrder = "Keine Ordnung bis 10 erfüllt die Vorgabe";

// Descriptions of the designed circuit and its parts.
inline constexpr const char* kFilterStage = "Stufe %s";
inline constexpr const char* kFilterLadder = "LC-Kette";
inline constexpr const char* kFilterOrder = "%s. Ordnung";
// Indexed by TFilterApproximation, TFilterKind and TFilterRealisation.
inline constexpr const char* kFilterApproximations[] = {"Butterworth", "Tschebyscheff", "Bessel",
                                                        "Bessel (Laufzeit)", "Linkwitz-Riley"};
inline constexpr const char* kFilterKinds[] = {"Tiefpass", "Hochpass", "Bandpass", "Bandsperre"};
// Indexing has no bounds check, so a new enumerator needs its entry at the same place here.
inline constexpr const char* kFilterRealisations[] = {
    "Sallen-Key", "Sallen-Key mit gleichen Bauteilen", "Mehrfachgegenkopplung", "LC-Kette"};

// The written form.
inline constexpr const char* kRequestUnknownWord = "Filterentwurf: unbekanntes Wort „%s“";
inline constexpr const char* kRequestBadNumber = "Filterentwurf: ungültige Zahl in „%s“";
inline constexpr const char* kRequestTwice = "Filterentwurf: „%s“ widerspricht einer früheren Angabe";
inline constexpr const char* kRequestNoFrequency =
    "Filterentwurf: fc= (bei Bandpass und Bandsperre f0=) fehlt";
inline constexpr const char* kRequestNoOrder =
    "Filterentwurf: n= oder eine Vorgabe mit fs= und as= fehlt";
inline constexpr const char* kRequestNoStopDb = "Filterentwurf: zu fs= fehlt as=, die Dämpfung ab fs";
inline constexpr const char* kRequestWithoutStop = "Filterentwurf: %s gilt nur zusammen mit fs=";
inline constexpr const char* kRequestNoQ =
    "Filterentwurf: q= oder bw= fehlt (Bandpass und Bandsperre)";
inline constexpr const char* kRequestOnlyBand =
    "Filterentwurf: %s gilt nur für Bandpass und Bandsperre";
inline constexpr const char* kRequestOnlyChebyshev = "Filterentwurf: %s gilt nur für Tschebyscheff";
}  // namespace msg
