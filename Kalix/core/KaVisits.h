// How many list items the calling thread has visited: each item a list
// hands out (TKaList::GetItem, and so every walk of a list and of an item
// path through one) and each item a search of a list passes (IndexOf).
//
// Counted always, at the cost of one increment of a variable of the thread:
// a benchmark reads the count before and after a computation, and how the
// count grows with what is computed (the items per deed at 1, 10 and 50
// deeds) shows a walk that grew quadratic the same on every machine, quiet
// or busy, where a time moves with the machine. Only differences of two
// readings mean anything; the count wraps around after 2^64 items.
#pragma once

#include <cstdint>

std::uint64_t KaListVisits();
