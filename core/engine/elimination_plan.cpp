/*
 * Turns a pivot order and a list of elements into the index lists that the elimination kernel
 * replays. One n × n table in step order serves twice: first it marks which places can be
 * non-zero, then it holds their slot numbers. The fill must be complete before the slots are
 * numbered, and the numbers fixed before the lists are written.
 */
#include "core/engine/elimination_plan.h"

std::unique_ptr<TEliminationPlan> MakePlan(int n, const std::vector<int>& rows,
                                           const std::vector<int>& cols,
                                           const std::vector<TPlanElement>& elements) {
  auto plan = std::make_unique<TEliminationPlan>();
  plan->rowOf = rows;
  plan->colOf = cols;
  std::vector<int> rowStep(n), colStep(n);
  for (int k = 0; k < n; ++k) rowStep[rows[k]] = colStep[cols[k]] = k;
  // −1 marks a place that stays zero; 0 only means present until the numbering below replaces it.
  std::vector<int> slot(static_cast<std::size_t>(n * n), -1);
  const auto at = [&](int i, int j) -> int& { return slot[static_cast<std::size_t>(i * n + j)]; };
  for (const TPlanElement& e : elements) at(rowStep[e.row], colStep[e.col]) = 0;
  // The fill: every pair of the pivot's column and row below and right of it.
  std::vector<int> right;
  // Steps run in ascending order because fill made at step k can cause more fill later. Elements
  // at (1, 0) and (0, 1) make (1, 1) present even when the matrix has none there.
  for (int k = 0; k < n; ++k) {
    right.clear();
    for (int j = k + 1; j < n; ++j) {
      if (at(k, j) >= 0) right.push_back(j);
    }
    for (int i = k + 1; i < n; ++i) {
      if (at(i, k) < 0) continue;
      for (int j : right) at(i, j) = 0;
    }
  }
  for (int& s : slot) {
    if (s >= 0) s = plan->slots++;
  }
  plan->g.resize(static_cast<std::size_t>(plan->slots));
  plan->c.resize(static_cast<std::size_t>(plan->slots));
  plan->slotRow.resize(static_cast<std::size_t>(plan->slots));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (at(i, j) >= 0) plan->slotRow[at(i, j)] = rows[i];
    }
  }
  for (const TPlanElement& e : elements) {
    const int s = at(rowStep[e.row], colStep[e.col]);
    // Assigned, not summed: of two elements at the same place the last one counts.
    plan->g[s] = e.g;
    plan->c[s] = e.c;
  }
  for (int k = 0; k < n; ++k) {
    if (at(k, k) < 0) return nullptr;
    plan->pivot.push_back(at(k, k));
    plan->lBegin.push_back(static_cast<int>(plan->lSlot.size()));
    plan->uBegin.push_back(static_cast<int>(plan->uSlot.size()));
    plan->tBegin.push_back(static_cast<int>(plan->target.size()));
    for (int j = k + 1; j < n; ++j) {
      if (at(k, j) < 0) continue;
      plan->uSlot.push_back(at(k, j));
      plan->uCol.push_back(j);
    }
    for (int i = k + 1; i < n; ++i) {
      if (at(i, k) < 0) continue;
      plan->lSlot.push_back(at(i, k));
      plan->lRow.push_back(i);
      // The row of L is the outer loop and the row of U the inner one, because the kernel walks
      // target with a single running pointer in that order. The fill guarantees a slot for every
      // pair.
      for (int u = plan->uBegin[k]; u < static_cast<int>(plan->uCol.size()); ++u) {
        plan->target.push_back(at(i, plan->uCol[u]));
      }
    }
  }
  // The closing bounds let the last step read its end at k + 1 like the others.
  plan->lBegin.push_back(static_cast<int>(plan->lSlot.size()));
  plan->uBegin.push_back(static_cast<int>(plan->uSlot.size()));
  plan->tBegin.push_back(static_cast<int>(plan->target.size()));
  return plan;
}
