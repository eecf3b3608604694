/* The slots of the C interface tables, for the test that holds them to the C++ ones. */
#include "pdfwriter/c_interface_slots.h"

#include <quillet/quillet.h>

#include <stddef.h>
#include <string.h>

struct NamedSlot {
  const char* name;
  size_t slot;
};

#define SLOT(member) {#member, offsetof(struct IQuilletVtbl, member) / sizeof(void*)}
static const struct NamedSlot kQuilletSlots[] = {
    SLOT(QueryInterface),
    SLOT(AddRef),
    SLOT(Release),
    SLOT(GetTypeInfoCount),
    SLOT(GetTypeInfo),
    SLOT(GetIDsOfNames),
    SLOT(Invoke),
    SLOT(get_Author),
    SLOT(put_Author),
    SLOT(get_Title),
    SLOT(put_Title),
    SLOT(get_Keywords),
    SLOT(put_Keywords),
    SLOT(get_Subject),
    SLOT(put_Subject),
    SLOT(get_Creator),
    SLOT(put_Creator),
    SLOT(get_CharSpace),
    SLOT(put_CharSpace),
    SLOT(get_WordSpace),
    SLOT(put_WordSpace),
    SLOT(get_LineWidth),
    SLOT(put_LineWidth),
    SLOT(get_PaperWidth),
    SLOT(put_PaperWidth),
    SLOT(get_PaperHeight),
    SLOT(put_PaperHeight),
    SLOT(get_TextRise),
    SLOT(put_TextRise),
    SLOT(get_TextLeading),
    SLOT(put_TextLeading),
    SLOT(get_FontID),
    SLOT(put_FontID),
    SLOT(get_FontSize),
    SLOT(put_FontSize),
    SLOT(get_FontBold),
    SLOT(put_FontBold),
    SLOT(get_FontItalicAngle),
    SLOT(put_FontItalicAngle),
    SLOT(get_TextColor),
    SLOT(put_TextColor),
    SLOT(get_StrokeColor),
    SLOT(put_StrokeColor),
    SLOT(get_FillColor),
    SLOT(put_FillColor),
    SLOT(get_LineCap),
    SLOT(put_LineCap),
    SLOT(get_LineJoin),
    SLOT(put_LineJoin),
    SLOT(get_TextRotation),
    SLOT(put_TextRotation),
    SLOT(get_LineMiterLength),
    SLOT(put_LineMiterLength),
    SLOT(get_TextUnderLine),
    SLOT(put_TextUnderLine),
    SLOT(get_ImageScaleX),
    SLOT(put_ImageScaleX),
    SLOT(get_ImageScaleY),
    SLOT(put_ImageScaleY),
    SLOT(get_ImageRotation),
    SLOT(put_ImageRotation),
    SLOT(get_ImageQuality),
    SLOT(put_ImageQuality),
    SLOT(get_FontEmbed),
    SLOT(put_FontEmbed),
    SLOT(NewPage),
    SLOT(EndPage),
    SLOT(get_Open),
    SLOT(Close),
    SLOT(TextOut),
    SLOT(MoveTo),
    SLOT(LineTo),
    SLOT(CurveTo),
    SLOT(Stroke),
    SLOT(Fill),
    SLOT(StrokeAndFill),
    SLOT(get_InitFont),
    SLOT(SetRect),
    SLOT(TextOutXY),
    SLOT(ImageOut),
    SLOT(ImageOutMem),
    SLOT(Encrypt),
    SLOT(get_StringWidth),
};
#undef SLOT

long quilletCSlot(const char* member)
{
  size_t i;
  for (i = 0; i < sizeof kQuilletSlots / sizeof kQuilletSlots[0]; ++i)
    if (strcmp(kQuilletSlots[i].name, member) == 0)
      return (long)kQuilletSlots[i].slot;
  return -1;
}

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

long classFactoryCSlot(const char* member)
{
  return strcmp(member, "CreateInstance") == 0
             ? (long)(offsetof(struct IClassFactoryVtbl, CreateInstance) / sizeof(void*))
         : strcmp(member, "LockServer") == 0
             ? (long)(offsetof(struct IClassFactoryVtbl, LockServer) / sizeof(void*))
             : -1;
}
