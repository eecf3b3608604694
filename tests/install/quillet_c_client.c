/* A C program built against the installed PDF library: writes a one-page PDF to the path it is given. */
#include <quillet/quillet.h>

#include <stdio.h>
#include <string.h>

/* Only S_OK counts as success; any other HRESULT, success codes included, is printed in hex under
   the step's name and turns into 0. */
static int ok(HRESULT hr, const char* what)
{
  if (hr == S_OK)
    return 1;
  fprintf(stderr, "%s failed: 0x%08X\n", what, (unsigned)hr);
  return 0;
}

/* A put read back through its get, so that both slots are the right ones. */
static int titleReadsBack(IQuillet* pdf)
{
  char* title = NULL;
  int same;
  if (!ok(pdf->lpVtbl->put_Title(pdf, "Written from C"), "put_Title") ||
      !ok(pdf->lpVtbl->get_Title(pdf, &title), "get_Title"))
    return 0;
  /* A NULL title counts as a mismatch instead of being handed to strcmp. */
  same = title && strcmp(title, "Written from C") == 0;
  QuilletFreeString(title);
  if (!same)
    fprintf(stderr, "the title did not read back\n");
  return same;
}

static int writePage(IQuillet* pdf, const char* path)
{
  int32_t opened = 0, font = -1, quality = 0;
  float width = 0;
  /* Two by two pixels at three bytes each gives the 12 bytes that ImageOutMem reads for width 2
     and height 2. */
  static const uint8_t pixels[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  /* Open reports through both its HRESULT and opened; the page goes on only when opened is exactly
     1. */
  if (!ok(pdf->lpVtbl->get_Open(pdf, path, &opened), "Open") || opened != 1)
    return 0;
  /* The image quality is read without being set here, so 75 is what the library must report on its
     own. */
  if (!titleReadsBack(pdf) || !ok(pdf->lpVtbl->get_ImageQuality(pdf, &quality), "ImageQuality") ||
      quality != 75)
    return 0;
  if (!ok(pdf->lpVtbl->NewPage(pdf), "NewPage") ||
      !ok(pdf->lpVtbl->get_InitFont(pdf, "Arial", &font), "InitFont") || font < 0 ||
      !ok(pdf->lpVtbl->put_FontID(pdf, font), "FontID") ||
      !ok(pdf->lpVtbl->put_FontSize(pdf, 24), "FontSize"))
    return 0;
  /* The test !(width > 0) rejects zero, negative and NaN widths alike. */
  if (!ok(pdf->lpVtbl->TextOutXY(pdf, 72, 720, "Written from a C program"), "TextOutXY") ||
      !ok(pdf->lpVtbl->get_StringWidth(pdf, "Written", &width), "StringWidth") || !(width > 0))
    return 0;
  /* The && chain stops at the first failing call, so a failure skips every later step, Close
     included. */
  return ok(pdf->lpVtbl->put_StrokeColor(pdf, 0x0000FF), "StrokeColor") &&
         ok(pdf->lpVtbl->MoveTo(pdf, 72, 700), "MoveTo") &&
         ok(pdf->lpVtbl->LineTo(pdf, 520, 700), "LineTo") &&
         ok(pdf->lpVtbl->Stroke(pdf), "Stroke") &&
         ok(pdf->lpVtbl->ImageOutMem(pdf, 72, 600, pixels, 2, 2), "ImageOutMem") &&
         ok(pdf->lpVtbl->EndPage(pdf), "EndPage") && ok(pdf->lpVtbl->Close(pdf), "Close");
}

int main(int argc, char** argv)
{
  IClassFactory* factory = NULL;
  IQuillet* pdf = NULL;
  HRESULT made;
  int written;
  if (argc != 2) {
    fprintf(stderr, "usage: %s out.pdf\n", argv[0]);
    return 2;
  }
  if (!ok(DllGetClassObject(&CLSID_Quillet, &IID_IClassFactory, (void**)&factory),
          "DllGetClassObject"))
    return 1;
  made = factory->lpVtbl->CreateInstance(factory, NULL, &IID_IQuillet, (void**)&pdf);
  /* The factory is released before made is checked, since nothing after CreateInstance uses it. */
  factory->lpVtbl->Release(factory);
  if (!ok(made, "CreateInstance"))
    return 1;
  written = writePage(pdf, argv[1]);
  if (!written) {
    char* description = NULL;
    /* The description is freed whether or not the lookup succeeded. */
    if (QuilletGetErrorDescription(&description, NULL, NULL) == S_OK)
      fprintf(stderr, "%s\n", description);
    QuilletFreeString(description);
  }
  /* The object is released on both outcomes of writePage. */
  pdf->lpVtbl->Release(pdf);
  /* Exit 0 means a complete write, 1 a library failure and 2 a wrong argument count. */
  return written ? 0 : 1;
}
