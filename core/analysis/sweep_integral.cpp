#include "core/analysis/sweep_integral.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <queue>
#include <utility>

namespace {

// Five points a piece is integrated from; t[2] is its middle, t[1] and t[3] those of its halves.
struct TPiece {
  std::array<double, 5> t;
  std::vector<double> v;  // 5 · Size values, point by point
  std::vector<double> sum, error;  // per component; per block
};

// The weights of Simpson's rule on three points a < m < b, also where m is not quite the middle.
std::array<double, 3> SimpsonWeights(double a, double m, double b) {
  const double h1 = m - a, h2 = b - m, h = h1 + h2;
  return {h / 6 * (2 - h2 / h1), h / 6 * (h * h / (h1 * h2)), h / 6 * (2 - h1 / h2)};
}

class TIntegration {
 public:
  TIntegration(const TSweepIntegrand& integrand, double relative)
      : f_(integrand), relative_(relative), blocks_(integrand.Size / integrand.Block) {}

  bool Run(const std::vector<double>& t, const std::vector<double>& values,
           std::vector<double>& integral) {
    if (!FirstPieces(t, values)) return false;
    scale_ = total_;
    for (std::size_t i = 0; i < pieces_.size(); ++i) queue_.push({Urgency(pieces_[i]), i});
    // Each halving solves four points: a bound on the time a density that no number of points
    // makes smooth (a pole on the axis) may take.
    constexpr std::size_t kMostPieces = 100000;
    while (Over() && !queue_.empty() && pieces_.size() < kMostPieces) {
      const std::size_t worst = queue_.top().second;
      queue_.pop();
      const std::array<double, 5>& at = pieces_[worst].t;
      // Halves of a piece whose points the rounding of t merges would add nothing.
      if (!(at[0] < at[1] && at[1] < at[2] && at[2] < at[3] && at[3] < at[4])) continue;
      if (!Halve(worst)) return false;
      queue_.push({Urgency(pieces_[worst]), worst});
      queue_.push({Urgency(pieces_.back()), pieces_.size() - 1});
    }
    integral.assign(static_cast<std::size_t>(f_.Size), 0);
    for (const TPiece& p : pieces_) {
      for (int c = 0; c < f_.Size; ++c) integral[c] += p.sum[c];
    }
    return true;
  }

 private:
  const double* Values(const TPiece& p, int point) const { return p.v.data() + point * f_.Size; }

  // The piece's sums and error estimates from its five points.
  void Estimate(TPiece& p) const {
    const auto& t = p.t;
    p.sum.assign(static_cast<std::size_t>(f_.Size), 0);
    p.error.assign(static_cast<std::size_t>(blocks_), 0);
    // The rule on the whole piece (points 0, 2, 4) and on its halves, and their difference.
    const std::array<double, 3> whole = SimpsonWeights(t[0], t[2], t[4]);
    const std::array<double, 3> left = SimpsonWeights(t[0], t[1], t[2]);
    const std::array<double, 3> right = SimpsonWeights(t[2], t[3], t[4]);
    const std::array<double, 5> fine = {left[0], left[1], left[2] + right[0], right[1], right[2]};
    const std::array<double, 5> diff = {fine[0] - whole[0], fine[1], fine[2] - whole[1], fine[3],
                                        fine[4] - whole[2]};
    for (int c = 0; c < f_.Size; ++c) {
      double sum = 0, difference = 0;
      for (int i = 0; i < 5; ++i) {
        const double v = Values(p, i)[c];
        sum += fine[i] * v;
        difference += diff[i] * v;
      }
      p.sum[c] = sum + difference / 15;
      p.error[c / f_.Block] += difference / 15;
    }
    for (double& e : p.error) e = std::fabs(e);
  }

  // Evaluates the points `where` names (piece, point) in batches of four.
  bool Fill(std::vector<TPiece*> pieces, const std::vector<std::pair<int, int>>& where) {
    std::vector<double> at, out(4 * static_cast<std::size_t>(f_.Size));
    for (std::size_t first = 0; first < where.size(); first += 4) {
      const std::size_t count = std::min<std::size_t>(4, where.size() - first);
      at.clear();
      for (std::size_t i = 0; i < count; ++i) {
        const auto [piece, point] = where[first + i];
        at.push_back(pieces[piece]->t[point]);
      }
      if (!f_.Evaluate(at.data(), static_cast<int>(count), out.data())) return false;
      for (std::size_t i = 0; i < count; ++i) {
        const auto [piece, point] = where[first + i];
        std::copy_n(out.data() + i * f_.Size, f_.Size, pieces[piece]->v.data() + point * f_.Size);
      }
    }
    return true;
  }

  // Pieces of four sweep intervals; the last one or two intervals get points at their middles.
  bool FirstPieces(const std::vector<double>& t, const std::vector<double>& values) {
    const int n = static_cast<int>(t.size()) - 1;
    std::vector<std::pair<int, int>> missing;  // (piece, point)
    for (int k = 0; k < n;) {
      const int span = std::min(n - k, n - k == 3 ? 2 : 4);
      TPiece p;
      p.v.resize(5 * static_cast<std::size_t>(f_.Size));
      for (int i = 0; i <= 4; ++i) {
        // Place i lies span·i/4 intervals on: a sweep point where that is whole.
        const int quarters = i * span;
        if (quarters % 4 == 0) {
          p.t[i] = t[k + quarters / 4];
          std::copy_n(values.data() + (k + quarters / 4) * f_.Size, f_.Size,
                      p.v.data() + i * f_.Size);
        } else {
          p.t[i] = span == 2 ? (t[k + i / 2] + t[k + i / 2 + 1]) / 2
                             : t[k] + (t[k + 1] - t[k]) * i / 4;
          missing.emplace_back(static_cast<int>(pieces_.size()), i);
        }
      }
      pieces_.push_back(std::move(p));
      k += span;
    }
    std::vector<TPiece*> all;
    for (TPiece& p : pieces_) all.push_back(&p);
    if (!Fill(all, missing)) return false;
    total_.assign(static_cast<std::size_t>(blocks_), 0);
    error_ = total_;
    for (TPiece& p : pieces_) {
      Estimate(p);
      Count(p, 1);
    }
    return true;
  }

  // Adds (sign 1) or takes away (−1) a piece's share of the blocks' sums and errors.
  void Count(const TPiece& p, double sign) {
    for (int c = 0; c < f_.Size; ++c) total_[c / f_.Block] += sign * p.sum[c];
    for (int b = 0; b < blocks_; ++b) error_[b] += sign * p.error[b];
  }

  // Whether some block's estimated error is above what it allows.
  bool Over() const {
    for (int b = 0; b < blocks_; ++b) {
      if (error_[b] > relative_ * std::fabs(total_[b])) return true;
    }
    return false;
  }

  // How much of its block's sum, as the sweep's points gave it, the piece's error is: the order
  // in which pieces are halved.
  double Urgency(const TPiece& p) const {
    double largest = 0;
    for (int b = 0; b < blocks_; ++b) {
      if (p.error[b] > 0) largest = std::max(largest, p.error[b] / std::fabs(scale_[b]));
    }
    return largest;
  }

  // Replaces the piece by its two halves, each with new points at its quarters.
  bool Halve(std::size_t index) {
    TPiece whole = std::move(pieces_[index]);
    TPiece halves[2];
    std::vector<std::pair<int, int>> missing;
    for (int h = 0; h < 2; ++h) {
      TPiece& p = halves[h];
      p.v.resize(whole.v.size());
      for (int i = 0; i <= 4; i += 2) {
        p.t[i] = whole.t[2 * h + i / 2];
        std::copy_n(Values(whole, 2 * h + i / 2), f_.Size, p.v.data() + i * f_.Size);
      }
      for (int i = 1; i <= 3; i += 2) {
        p.t[i] = (p.t[i - 1] + p.t[i + 1]) / 2;
        missing.emplace_back(h, i);
      }
    }
    if (!Fill({&halves[0], &halves[1]}, missing)) return false;
    Count(whole, -1);
    for (TPiece& p : halves) {
      Estimate(p);
      Count(p, 1);
    }
    pieces_[index] = std::move(halves[0]);
    pieces_.push_back(std::move(halves[1]));
    return true;
  }

  const TSweepIntegrand& f_;
  const double relative_;
  const int blocks_;
  std::vector<TPiece> pieces_;
  std::vector<double> total_, error_;  // per block, over all pieces
  std::vector<double> scale_;          // total_ after the first pieces
  std::priority_queue<std::pair<double, std::size_t>> queue_;  // (urgency, piece)
};

}  // namespace

bool IntegrateSweep(const TSweepIntegrand& integrand, const std::vector<double>& t,
                    const std::vector<double>& values, double relative,
                    std::vector<double>& integral) {
  integral.assign(static_cast<std::size_t>(integrand.Size), 0);
  if (t.size() < 2) return true;
  if (t.front() < t.back()) return TIntegration(integrand, relative).Run(t, values, integral);
  // A sweep from the top down: the same range from the bottom up.
  const std::vector<double> up(t.rbegin(), t.rend());
  std::vector<double> upValues;
  for (std::size_t k = t.size(); k-- > 0;) {
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(k * integrand.Size);
    upValues.insert(upValues.end(), at, at + integrand.Size);
  }
  return TIntegration(integrand, relative).Run(up, upValues, integral);
}
