/*
 * Computes a circuit's frequency sweep step by step. Run lists the frequencies, sets up the
 * network for each variant, and at each point lets Assemble build the equations and Householder
 * solve them. The n complex equations are written as 2n real ones, with real parts in the first n
 * unknowns and imaginary parts in the rest. Matrix and vector indices start at 1.
 */
#pragma once

#include <cmath>
#include <vector>

#include "core/engine/network.h"
#include "core/model/circuit_model.h"

// The sweep written down plainly, as the reference for the fast path: one variant after the
// other, every point assembled and solved on a dense matrix with the textbook loops, no checks.
namespace plain {

// With 2n unknowns, n may be at most 25.
constexpr int kRoom = 50;
using Matrix = double[kRoom + 1][kRoom + 1];

inline void Assemble(const TNetwork& net, int n, double f, Matrix& a, double* b) {
  // f must not be 0, since the MatL and InL terms are divided by fk.
  const double fk = f / 1000;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      a[i][j] = net.MatG[i][j];
      a[i][n + j] = net.MatL[i][j] / fk - net.MatC[i][j] * fk;
    }
  }
  for (int i = 1; i <= n; ++i) {
    if (net.AmpF[i] != 0) {
      const double t = fk * net.AmpF[i];
      for (int j = 1; j <= n; ++j) {
        // This adds A / (1 + jt), split into the real part q and the imaginary part -q * t. The
        // upper right block holds the negated imaginary part, hence plus q * t.
        const double q = net.MatA[i][j] / (t * t + 1);
        a[i][j] = a[i][j] + q;
        a[i][n + j] = q * t + a[i][n + j];
      }
    }
  }
  // The lower half is copied from the upper one, so it has to come after the amplifier terms.
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      a[n + i][n + j] = a[i][j];
      a[n + i][j] = -a[i][n + j];
    }
  }
  for (int i = 1; i <= n; ++i) {
    b[i] = net.InG[i];
    b[n + i] = -net.InL[i] / fk + net.InC[i] * fk;
    if (net.AmpF[i] != 0) {
      const double t = fk * net.AmpF[i];
      const double q = net.InA[i] / (t * t + 1);
      b[i] = b[i] + q;
      b[n + i] = b[n + i] - q * t;
    }
  }
}

// Overwrites a and b. The reflection vectors take over the diagonal of a, so the diagonal of the
// triangular factor is kept in d.
inline bool Householder(int m, int c, Matrix& a, double* b, double* d, double* x) {
  for (int j = 1; j <= c; ++j) {
    double s = 0;
    for (int i = j; i <= m; ++i) s = s + a[i][j] * a[i][j];
    if (s <= 0) return false;
    double sigma = std::sqrt(s);
    // Giving sigma the sign of the diagonal avoids cancellation in u. For a column (3, 4), sigma
    // is 5, u is 8 and d is -5.
    if (a[j][j] < 0) sigma = -sigma;
    const double u = a[j][j] + sigma;
    const double beta = 1 / (u * sigma);
    d[j] = -sigma;
    a[j][j] = u;
    for (int k = j + 1; k <= c; ++k) {
      double t = 0;
      for (int i = j; i <= m; ++i) t = t + a[i][j] * a[i][k];
      t = beta * t;
      for (int i = j; i <= m; ++i) a[i][k] = a[i][k] - t * a[i][j];
    }
    double t = 0;
    for (int i = j; i <= m; ++i) t = t + a[i][j] * b[i];
    t = beta * t;
    for (int i = j; i <= m; ++i) b[i] = b[i] - t * a[i][j];
  }
  for (int j = c; j >= 1; --j) {
    double sum = 0;
    for (int k = j + 1; k <= c; ++k) sum = sum + a[j][k] * x[k];
    x[j] = (b[j] - sum) / d[j];
  }
  return true;
}

struct Sweep {
  bool solved = true;
  std::vector<double> freq;
  std::vector<std::vector<double>> real, imag;  // per curve index
};

// Real and imaginary parts of every variant and output, zeros stored as +0 like the engine.
inline Sweep Run(const TCircuitModel& model, int alternatives) {
  Sweep out;
  out.real.assign(kCurveCount, {});
  out.imag.assign(kCurveCount, {});
  double f = model.ScFreq.SBeg;
  const bool lin = model.ScFreq.Mode == TScaleMode::scLin;
  const double step = (model.ScFreq.SEnd - model.ScFreq.SBeg) / model.NPkt;
  // The constant factor for a logarithmic scale: from 10 to 1000 in two steps it is 10, giving 10,
  // 100 and 1000.
  const double q = std::exp(std::log(model.ScFreq.SEnd / model.ScFreq.SBeg) / model.NPkt);
  for (int k = 0; k <= model.NPkt; ++k) {
    out.freq.push_back(f);
    f = lin ? f + step : f * q;
  }
  TNodeMap map;
  const int n = BuildNodeMap(model, map);
  TNetwork net;
  static Matrix a;
  double b[kRoom + 1], d[kRoom + 1], x[kRoom + 1];
  for (int v = 1; v <= alternatives + 1; ++v) {
    SetUpNetwork(model, map, n, v, net);
    for (int k = 0; k <= model.NPkt; ++k) {
      Assemble(net, n, out.freq[k], a, b);
      if (!Householder(2 * n, 2 * n, a, b, d, x)) {
        // A singular point ends the whole sweep; the curves keep the points gathered so far.
        out.solved = false;
        return out;
      }
      for (int o = 1; o <= model.ONodeCount; ++o) {
        const int i = map[model.OutNodes[o]];
        out.real[CurveIndex(v, o)].push_back(x[i] + 0.0);
        out.imag[CurveIndex(v, o)].push_back(x[n + i] + 0.0);
      }
    }
  }
  return out;
}

}  // namespace plain
