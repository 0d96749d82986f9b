/*
 * Holds the one decimal separator shared by the conversions, initially a comma.
 */
#include "core/model/number_settings.h"

namespace {
char gDecimalSeparator = ',';
}

char DecimalSeparator() { return gDecimalSeparator; }

void SetDecimalSeparator(char sep) { gDecimalSeparator = sep; }
