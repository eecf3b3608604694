// A program outside tarvek built against the installed PDF library: writes a one-page PDF to the path it is given.
#include <quillet/quillet.h>

#include <cstdio>

namespace {

// Anything but S_OK is printed in hex with the step's name and counts as failure.
bool ok(HRESULT hr, const char* what)
{
  if (hr == S_OK)
    return true;
  std::fprintf(stderr, "%s failed: 0x%08X\n", what, static_cast<unsigned>(hr));
  return false;
}

bool writePage(IQuillet& pdf, const char* path)
{
  std::int32_t opened = 0;
  // A successful HRESULT alone is not enough; opened must also be 1.
  if (!ok(pdf.get_Open(path, &opened), "Open") || opened != 1)
    return false;
  std::int32_t font = -1;
  // A negative font ID from InitFont stops the page before any text is drawn.
  if (!ok(pdf.NewPage(), "NewPage") || !ok(pdf.get_InitFont("Arial", &font), "InitFont") ||
      font < 0)
    return false;
  // The && chain ends at the first failure, so Close runs only after every earlier step succeeds.
  return ok(pdf.put_FontSize(24), "FontSize") &&
         ok(pdf.TextOutXY(72, 720, "Written through the installed library"), "TextOutXY") &&
         ok(pdf.MoveTo(72, 700), "MoveTo") && ok(pdf.LineTo(520, 700), "LineTo") &&
         ok(pdf.Stroke(), "Stroke") && ok(pdf.EndPage(), "EndPage") && ok(pdf.Close(), "Close");
}

} // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s out.pdf\n", argv[0]);
    return 2;
  }
  IClassFactory* factory = nullptr;
  if (!ok(DllGetClassObject(&CLSID_Quillet, &IID_IClassFactory, reinterpret_cast<void**>(&factory)),
          "DllGetClassObject"))
    return 1;
  IQuillet* pdf = nullptr;
  const HRESULT made = factory->CreateInstance(nullptr, &IID_IQuillet, reinterpret_cast<void**>(&pdf));
  // The factory is released at once because only the created object is used from here on.
  factory->Release();
  if (!ok(made, "CreateInstance"))
    return 1;
  const bool written = writePage(*pdf, argv[1]);
  // The object is released whether or not the page was written.
  pdf->Release();
  return written ? 0 : 1;
}
