/*
 * Runs Brent's zero and minimum searches as state machines that stop at each point where a
 * function value is needed. The constructor already picks the first trial or finds the search
 * done; after that Feed files the value and Advance picks the next trial. Narrow builds a fresh
 * search from the best bracket it finds, which drops the history of earlier steps.
 */
#include "core/analysis/root_search.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace {

constexpr double kGolden = 0.3819660112501051;  // (3 − √5) / 2

double WithSign(double magnitude, double sign) { return sign >= 0 ? magnitude : -magnitude; }

// A zero has no sign here, so in Narrow a pair with an exact zero counts as a sign change and,
// with the smallest possible value, wins.
bool SameSign(double x, double y) { return (x > 0 && y > 0) || (x < 0 && y < 0); }

// Leaves x[0] to the caller's trial point: lo = 0, hi = 8 and count = 4 fill x[1..3] with 2, 4, 6.
void EvenPoints(double lo, double hi, int count, double* x) {
  for (int i = 1; i < count; ++i) x[i] = lo + (hi - lo) * i / count;
}

// The points of `points` strictly between lo and hi together with those given, ordered by x.
TSearchPoints Ordered(TSearchPoints known, const TSearchPoints& points, double lo, double hi) {
  for (const auto& p : points) {
    if (p.first > lo && p.first < hi) known.push_back(p);
  }
  std::sort(known.begin(), known.end());
  const auto sameX = [](const auto& p, const auto& q) { return p.first == q.first; };
  known.erase(std::unique(known.begin(), known.end(), sameX), known.end());
  return known;
}

}  // namespace

TZeroSearch::TZeroSearch(double a, double fa, double b, double fb, double tol)
    : a_(a), fa_(fa), b_(b), fb_(fb), c_(a), fc_(fa), d_(b - a), e_(b - a), tol_(tol) {
  Advance();
}

void TZeroSearch::Feed(double fx) {
  fb_ = fx;
  // The new value has c's sign, so the sign change lies between the new point and the previous
  // one, which a_ holds; that becomes the other end.
  if (SameSign(fb_, fc_)) {
    c_ = a_;
    fc_ = fa_;
    d_ = e_ = b_ - a_;
  }
  Advance();
}

// From the bracket [b, c] (values of opposite sign, b the better end) to the next trial point.
void TZeroSearch::Advance() {
  if (std::fabs(fc_) < std::fabs(fb_)) {
    a_ = b_;
    fa_ = fb_;
    std::swap(b_, c_);
    std::swap(fb_, fc_);
  }
  const double tol1 = 2 * DBL_EPSILON * std::fabs(b_) + 0.5 * tol_;
  const double xm = 0.5 * (c_ - b_);
  // Stopping before the step below keeps b_ and fb_ an evaluated pair, as Root and Residual need.
  if (std::fabs(xm) <= tol1 || fb_ == 0) {
    done_ = true;
    return;
  }
  if (std::fabs(e_) >= tol1 && std::fabs(fa_) > std::fabs(fb_)) {
    const double s = fb_ / fa_;
    double p, q;
    // Two distinct points allow only a secant, three an inverse parabola. For x² − 2 on [1, 2], b
    // = 1 and a = c = 2 give p = −0.5 and q = 1.5, so the step is 1/3 and the next trial 4/3.
    if (a_ == c_) {
      p = 2 * xm * s;
      q = 1 - s;
    } else {
      const double qa = fa_ / fc_;
      const double r = fb_ / fc_;
      p = s * (2 * xm * qa * (qa - r) - (b_ - a_) * (r - 1));
      q = (qa - 1) * (r - 1) * (s - 1);
    }
    if (p > 0) q = -q;
    else p = -p;
    // Accepts the step if it ends within about three quarters of the way to c and is under half
    // the step before last; otherwise the bracket is halved, so slow interpolation cannot go on
    // for long.
    if (2 * p < std::min(3 * xm * q - std::fabs(tol1 * q), std::fabs(e_ * q))) {
      e_ = d_;
      d_ = p / q;
    } else {
      d_ = e_ = xm;
    }
  } else {
    d_ = e_ = xm;
  }
  a_ = b_;
  fa_ = fb_;
  // A move of at least tol1 towards c keeps the trial distinguishable from the point before.
  b_ += std::fabs(d_) > tol1 ? d_ : WithSign(tol1, xm);
}

void TZeroSearch::Trials(int count, double* x) const {
  x[0] = b_;
  EvenPoints(std::min(a_, c_), std::max(a_, c_), count, x);
}

// The bracket is [a, c] here: b is the next trial, not yet evaluated.
void TZeroSearch::Narrow(const TSearchPoints& points) {
  const TSearchPoints all =
      Ordered({{a_, fa_}, {c_, fc_}}, points, std::min(a_, c_), std::max(a_, c_));
  std::size_t best = 0;
  double bestValue = INFINITY;
  // The two ends differ in sign, so some neighbouring pair between them does too.
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    const double v = std::min(std::fabs(all[i].second), std::fabs(all[i + 1].second));
    if (!SameSign(all[i].second, all[i + 1].second) && v < bestValue) {
      best = i;
      bestValue = v;
    }
  }
  *this = TZeroSearch(all[best].first, all[best].second, all[best + 1].first,
                      all[best + 1].second, tol_);
}

// The ends serve as the two earlier points, so the first step is already a parabola's.
TMinimumSearch::TMinimumSearch(double a, double fa, double x, double fx, double b, double fb,
                               double tol)
    : a_(a), fa_(fa), b_(b), fb_(fb), x_(x), fx_(fx), w_(a), fw_(fa), v_(b), fv_(fb),
      d_(b - a), e_(b - a), tol_(tol) {
  // w is to be the second lowest point and v the third.
  if (fb < fa) {
    std::swap(w_, v_);
    std::swap(fw_, fv_);
  }
  Advance();
}

void TMinimumSearch::Feed(double fu) {
  // A new lowest point makes the old one an end of the bracket; a higher one becomes an end
  // itself. Either way x stays inside, and the ends' values move along because Narrow needs them.
  if (fu <= fx_) {
    if (u_ >= x_) {
      a_ = x_;
      fa_ = fx_;
    } else {
      b_ = x_;
      fb_ = fx_;
    }
    v_ = w_;
    fv_ = fw_;
    w_ = x_;
    fw_ = fx_;
    x_ = u_;
    fx_ = fu;
  } else {
    if (u_ < x_) {
      a_ = u_;
      fa_ = fu;
    } else {
      b_ = u_;
      fb_ = fu;
    }
    if (fu <= fw_ || w_ == x_) {
      v_ = w_;
      fv_ = fw_;
      w_ = u_;
      fw_ = fu;
    } else if (fu <= fv_ || v_ == x_ || v_ == w_) {
      v_ = u_;
      fv_ = fu;
    }
  }
  Advance();
}

void TMinimumSearch::Trials(int count, double* x) const {
  x[0] = u_;
  EvenPoints(a_, b_, count, x);
}

void TMinimumSearch::Narrow(const TSearchPoints& points) {
  const TSearchPoints all = Ordered({{a_, fa_}, {x_, fx_}, {b_, fb_}}, points, a_, b_);
  // The ends are left out of the choice, since the new middle point needs a neighbour on both
  // sides.
  std::size_t best = 1;
  for (std::size_t i = 1; i + 1 < all.size(); ++i) {
    if (all[i].second < all[best].second) best = i;
  }
  *this = TMinimumSearch(all[best - 1].first, all[best - 1].second, all[best].first,
                         all[best].second, all[best + 1].first, all[best + 1].second, tol_);
}

void TMinimumSearch::Advance() {
  const double xm = 0.5 * (a_ + b_);
  const double tol1 = tol_;
  const double tol2 = 2 * tol1;
  // True once the farther end is within 2·tol of x: for tol = 0.1, x = 1 and [0.9, 1.15], 0.025 ≤
  // 0.2 − 0.125.
  if (std::fabs(x_ - xm) <= tol2 - 0.5 * (b_ - a_)) {
    done_ = true;
    return;
  }
  bool golden = true;
  if (std::fabs(e_) > tol1) {
    // A parabola through x, w and v.
    double r = (x_ - w_) * (fx_ - fv_);
    double q = (x_ - v_) * (fx_ - fw_);
    double p = (x_ - v_) * q - (x_ - w_) * r;
    q = 2 * (q - r);
    if (q > 0) p = -p;
    q = std::fabs(q);
    r = e_;
    e_ = d_;
    // The parabola's step must be under half the step before last and land inside the bracket.
    if (std::fabs(p) < std::fabs(0.5 * q * r) && p > q * (a_ - x_) && p < q * (b_ - x_)) {
      d_ = p / q;
      const double u = x_ + d_;
      if (u - a_ < tol2 || b_ - u < tol2) d_ = WithSign(tol1, xm - x_);
      golden = false;
    }
  }
  if (golden) {
    // Steps into the larger part: in [0, 1] with x = 0.7, e = −0.7 and d = −0.267 put the trial at
    // 0.433.
    e_ = x_ >= xm ? a_ - x_ : b_ - x_;
    d_ = kGolden * e_;
  }
  u_ = x_ + (std::fabs(d_) >= tol1 ? d_ : WithSign(tol1, d_));
}
