/* The slots of the C interface tables, for the test that holds them to the C++ ones. */
#include "pdfwriter/c_interface_slots.h"

#include <quillet/quillet.h>

#include <stddef.h>
#include <string.h>

/* Each entry pairs a member's name, as the macro's stringized text, with its pointer-sized slot in
   the C table. */
struct NamedSlot {
  const char* name;
  size_t slot;
};

/* A member's slot is its byte offset in the vtable struct divided by the size of a pointer, so
   QueryInterface, the first member, gets 0 and each later function pointer one more. */
#define QUILLET_MEMBER(member) {#member, offsetof(struct IQuilletVtbl, member) / sizeof(void*)},
/* The seven members written out come first; the included list then adds one entry for each member
   it names through this macro. */
static const struct NamedSlot kQuilletSlots[] = {
    QUILLET_MEMBER(QueryInterface)
    QUILLET_MEMBER(AddRef)
    QUILLET_MEMBER(Release)
    QUILLET_MEMBER(GetTypeInfoCount)
    QUILLET_MEMBER(GetTypeInfo)
    QUILLET_MEMBER(GetIDsOfNames)
    QUILLET_MEMBER(Invoke)
#include "pdfwriter/quillet_member_list.h"
};
#undef QUILLET_MEMBER

/* Exact, case-sensitive, linear match on the name; the first matching entry wins and an unknown
   name gives -1. */
long quilletCSlot(const char* member)
{
  size_t i;
  for (i = 0; i < sizeof kQuilletSlots / sizeof kQuilletSlots[0]; ++i)
    if (strcmp(kQuilletSlots[i].name, member) == 0)
      return (long)kQuilletSlots[i].slot;
  return -1;
}

/* Counts every pointer-sized slot of the struct, whether or not kQuilletSlots names it. */
long quilletCSlotCount(void)
{
  return (long)(sizeof(struct IQuilletVtbl) / sizeof(void*));
}

long factoryCSlot(void)
{
  return (long)(offsetof(struct IQuilletFactoryVtbl, CreateQuillet) / sizeof(void*));
}

long resetDefaultsCSlot(void)
{
  return (long)(offsetof(struct IResetDefaultsVtbl, resetDefaults) / sizeof(void*));
}

/* Only these two names are known; any other name, including other members of the table, gives -1. */
long classFactoryCSlot(const char* member)
{
  return strcmp(member, "CreateInstance") == 0
             ? (long)(offsetof(struct IClassFactoryVtbl, CreateInstance) / sizeof(void*))
         : strcmp(member, "LockServer") == 0
             ? (long)(offsetof(struct IClassFactoryVtbl, LockServer) / sizeof(void*))
             : -1;
}
