#pragma once

#include <utility>
#include <vector>

// Brent's searches for a zero and for a minimum of a function of one variable, driven from
// outside one step at a time: the caller evaluates Trial(), hands the value to Feed() and goes on
// until Done(). So several searches can share one pass of the lane solver. A pass with lanes to
// spare may evaluate further points of a search (Trials) and narrow its bracket with them
// (Narrow): where the values are mostly rounding noise, that beats bisection.

// Points (x, value) of a search.
using TSearchPoints = std::vector<std::pair<double, double>>;

// A zero of a continuous function inside [a, b], whose ends have values of opposite sign (neither
// 0): inverse quadratic interpolation, secant and bisection steps, never leaving the bracket.
class TZeroSearch {
 public:
  // tol: the absolute accuracy wanted in x; the result lies within tol (plus a few ulps of x) of
  // a sign change.
  TZeroSearch(double a, double fa, double b, double fb, double tol);

  bool Done() const { return done_; }
  double Trial() const { return b_; }
  void Feed(double fx);

  // x[0] = Trial(), then count − 1 points evenly inside the bracket.
  void Trials(int count, double* x) const;
  // After Feed: the smallest sign change among the bracket's ends and these points (the one
  // with the smallest |value| where the noise gives several) is the new bracket.
  void Narrow(const TSearchPoints& points);

  // Once done: the point with the smaller |value| of the final bracket, and that value.
  double Root() const { return b_; }
  double Residual() const { return fb_; }

 private:
  void Advance();

  double a_, fa_, b_, fb_, c_, fc_, d_, e_;
  double tol_;
  bool done_ = false;
};

// A minimum inside (a, b), from three points a < x < b whose middle one is the lowest:
// parabolic steps, golden-section steps where a parabola does not serve.
class TMinimumSearch {
 public:
  // tol: the absolute accuracy wanted in x. A minimum can be located only to about the square
  // root of the relative noise of the values, so a tol below that buys nothing.
  TMinimumSearch(double a, double fa, double x, double fx, double b, double fb, double tol);

  bool Done() const { return done_; }
  double Trial() const { return u_; }
  void Feed(double fu);

  // x[0] = Trial(), then count − 1 points evenly inside the bracket.
  void Trials(int count, double* x) const;
  // After Feed: the lowest of these points and the current one, between its neighbours, starts
  // the search afresh.
  void Narrow(const TSearchPoints& points);

  // The lowest point found and its value.
  double Minimum() const { return x_; }
  double Value() const { return fx_; }

 private:
  void Advance();

  double a_, fa_, b_, fb_, x_, fx_, w_, fw_, v_, fv_;
  double d_ = 0, e_ = 0, u_ = 0;
  double tol_;
  bool done_ = false;
};
