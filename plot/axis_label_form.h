#pragma once

#include <string>
#include <vector>

#include "plot/plot_types.h"

// A label's value and the place value of the last digit that tells it from its neighbours.
struct TLabelValue {
  double v;
  double q;
};

// The place value of the last digit of a step: 0.1 for 0.5, 10 for 20, 0.01 for 0.25.
double LastDigit(double step);

// The texts of axis labels in the form the axis style chooses: the prefix form (asPrefix), the
// significant-digit form (asFixed) or the plot form with a raised exponent. A label must name its
// value, so a digit count too small for the step is raised, and a value no count of the form can
// write gets the scientific form with a raised exponent.
class TAxisLabelForm {
 public:
  explicit TAxisLabelForm(TAxisStyles style) : style_(style) {}

  // The text of v with digit count k, as the form writes it.
  std::string Text(double v, int k) const;
  // The text with digit count k where it names the value, else the exponent form.
  std::string Named(const TLabelValue& l, int k) const;
  // The least digit count from k on with which every label names its value; k where none does.
  int NamingDigits(int k, const std::vector<TLabelValue>& values) const;

 private:
  TAxisStyles style_;
};
