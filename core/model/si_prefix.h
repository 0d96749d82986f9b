#pragma once

// Scaling between a value and the number shown with a prefix position 1..10 (kNoPrefix: 1).
// Exact powers of ten are used on both sides so that 4,7k reads as the double nearest 4700.

// x × factor(c): the number shown with prefix c.
double ApplyPrefix(double x, int c);
// shown / factor(c): the value of a number written with prefix c.
double RemovePrefix(double shown, int c);
