#pragma once

#include <memory>
#include <vector>

// The elimination of a sparse matrix in one pivot order, written down once so that each
// factorisation only replays it. Slots number the elements of the factors that can be non-zero;
// the steps' lists are flattened with their bounds in *Begin.
struct TEliminationPlan {
  std::vector<int> rowOf, colOf;  // the original row and column of each step's pivot
  int slots = 0;
  std::vector<double> g, c;       // the pencil's elements G + σ·C by slot, 0 for the fill
  std::vector<int> slotRow;       // the original row of each slot
  std::vector<int> pivot;                 // slot of each step's pivot
  std::vector<int> lBegin, lSlot, lRow;   // column below the pivot; lRow: the row's step
  std::vector<int> uBegin, uSlot, uCol;   // row right of the pivot; uCol: the column's step
  std::vector<int> tBegin, target;        // the updates, one per pair of the two lists
};

struct TPlanElement {
  int row, col;
  double g, c;
};

// The plan of an n × n pencil with the given elements, its pivots in rows[k], cols[k] at step k.
// Nothing when a pivot's place holds no element, not even by fill.
std::unique_ptr<TEliminationPlan> MakePlan(int n, const std::vector<int>& rows,
                                           const std::vector<int>& cols,
                                           const std::vector<TPlanElement>& elements);
