// The slots of quillet.h's C interface tables, reported from a C translation unit.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The slot of an IQuillet member in the C table, counted from
// QueryInterface; -1 for a name the table lacks.
long quilletCSlot(const char* member);
// How many slots the C table of IQuillet has.
long quilletCSlotCount(void);
long factoryCSlot(void);
long resetDefaultsCSlot(void);
long classFactoryCSlot(const char* member);

#ifdef __cplusplus
}
#endif
