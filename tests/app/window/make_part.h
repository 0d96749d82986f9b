/*
 * Builds a circuit part by value from plain arguments.
 */
#pragma once

#include "core/model/circuit_model.h"

inline TPart MakePart(TPartType type, int nr, int p, int n, double value, const char* desc = "",
                      int o = 0) {
  /* Members not assigned below keep whatever TPart's default initialization gives them. */
  TPart part;
  part.Typ = type;
  part.Nr = nr;
  part.KnP = p;
  part.KnN = n;
  part.KnO = o;
  part.Value = value;
  part.Desc = desc;
  return part;
}
