#pragma once

// The German texts of the filter design dialog.
namespace msg {
inline constexpr const char* kDesignItem = "&Filter entwerfen …";  // in the menu "Schaltung"
inline constexpr const char* kStepDesign = "Filterentwurf";
// The approximations as the dialog lists them, indexed by TFilterApproximation.
inline constexpr const char* kDesignApproximations[] = {
    "Butterworth", "Tschebyscheff", "Bessel (−3 dB bei fc)", "Bessel (Laufzeit 1/(2π·fc))",
    "Linkwitz-Riley"};
inline constexpr const char* kDesignRealisations[] = {
    "Sallen-Key, Verstärkung 1", "Sallen-Key, gleiche Bauteile", "Mehrfachgegenkopplung",
    "LC-Kette, beidseitig abgeschlossen"};
inline constexpr const char* kDesignEdge = "&Eckfrequenz fc:";
inline constexpr const char* kDesignCentre = "Mittenfr&equenz f0:";
inline constexpr const char* kDesignOrderFound = "Ordnung %s";  // the order the requirement needs
inline constexpr const char* kDesignDeviation =
    "Größte Abweichung von |H| zwischen fc/10 und 10·fc: %s dB";
inline constexpr const char* kDesignInLadder = "in der LC-Kette";  // a ladder's further stages
}  // namespace msg
