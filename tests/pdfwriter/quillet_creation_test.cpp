// Tests of making PDF writer objects: the library's exports, the object factory, registration.
#include "pdfwriter/quillet_test_support.h"
#include "platform/object_factory.h"
#include "support/run_tool.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace quillet {
namespace {

using tarvek::createObject;
using tarvek::test::readBytes;
using tarvek::test::runTool;
using tarvek::test::ScopedEnv;
using tarvek::test::ScratchDir;

// The library folder comes from the QUILLET_LIBRARY_DIR build definition; it is both the search
// folder handed to createObject and, through kLibrary, the file that nm, readelf and registration
// read.
const std::string kLibraryDir = QUILLET_LIBRARY_DIR;
const std::string kLibrary = kLibraryDir + "/libquillet.so";

// The export table is the whole public surface, and the library runs
// without Qt.
TEST(QuilletLibraryTest, exportsOnlyTheInterfaceAndNeedsNoQt)
{
  // With -D and --defined-only, nm lists only the dynamic symbols the library itself defines, one
  // per line, with the name as the last field.
  const auto symbols = runTool("nm", {"-D", "--defined-only", kLibrary});
  ASSERT_EQ(symbols.exitCode, 0) << symbols.err;
  std::vector<std::string> names;
  std::istringstream lines(symbols.out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty())
      names.push_back(line.substr(line.rfind(' ') + 1));
  // Sorting makes the check independent of nm's output order; the list must match exactly, so any
  // extra exported symbol fails the test.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"DllCanUnloadNow", "DllGetClassObject",
                                             "DllRegisterServer", "DllUnregisterServer",
                                             "QuilletFreeString", "QuilletGetErrorDescription"}))
      << symbols.out;

  const auto dynamic = runTool("readelf", {"-d", kLibrary});
  ASSERT_EQ(dynamic.exitCode, 0) << dynamic.err;
  // Requiring a NEEDED entry shows the dynamic section really lists dependencies, so the missing
  // "libQt" below means no Qt library is among them.
  EXPECT_NE(dynamic.out.find("NEEDED"), std::string::npos);
  EXPECT_EQ(dynamic.out.find("libQt"), std::string::npos) << dynamic.out;
}

// Checks one created object and consumes the single reference the caller passes in. Factory
// ProgIDs must answer IID_IQuilletFactory; the others must answer IID_IQuillet and report the
// default paper width of 595.
void expectUsable(void* object, const std::string& progId)
{
  ASSERT_TRUE(object) << progId;
  auto* unknown = static_cast<IUnknown*>(object);
  void* q = nullptr;
  // The kind of object is read from the ProgID alone: any ProgID containing "Factory" is taken as
  // the factory class.
  const bool isFactory = progId.find("Factory") != std::string::npos;
  EXPECT_EQ(unknown->QueryInterface(isFactory ? &IID_IQuilletFactory : &IID_IQuillet, &q), S_OK)
      << progId;
  // A successful QueryInterface adds a reference, so it is dropped here and only the caller's
  // reference is left for the Release at the end.
  if (q)
    static_cast<IUnknown*>(q)->Release();
  if (!isFactory) {
    float width = 0;
    // The static_cast is valid only because non-factory objects were created for IID_IQuillet, so
    // the pointer is already an IQuillet.
    EXPECT_EQ(static_cast<IQuillet*>(object)->get_PaperWidth(&width), S_OK);
    EXPECT_EQ(width, 595) << progId;
  }
  unknown->Release();
}

TEST(ObjectFactoryTest, builtInProgIdsCreateObjects)
{
  ScratchDir config;
  // XDG_CONFIG_HOME points at an empty scratch folder, so no user class file is read and each
  // ProgID must resolve as a built-in.
  ScopedEnv env("XDG_CONFIG_HOME", config.path().string());
  // The list covers versioned and version-independent ProgIDs of both classes; the lower-case last
  // entry shows that built-in names match without regard to case.
  for (const char* progId :
       {"QuilletLib.Quillet", "QuilletLib.Quillet.1", "QuilletLib.QuilletFactory",
        "QuilletLib.QuilletFactory.1", "quilletlib.quillet"}) {
    // The interface requested follows the same "Factory" rule that expectUsable applies.
    const GUID& iid = std::string(progId).find("Factory") != std::string::npos ? IID_IQuilletFactory
                                                                               : IID_IQuillet;
    const auto created = createObject(progId, iid, {kLibraryDir});
    // An empty message is how createObject reports success.
    EXPECT_EQ(created.message, "") << progId;
    expectUsable(created.object, progId);
  }
}

// An installation without the development link (libquillet.so) still
// has the SONAME file, and that is the one object creation loads.
TEST(ObjectFactoryTest, builtInProgIdsLoadTheLibraryBySoname)
{
  ScratchDir folder;
  ScopedEnv env("XDG_CONFIG_HOME", folder.path().string());
  // Only the .so.1 file is copied, so the scratch folder, the only search folder, lacks
  // libquillet.so; creation can succeed only by loading the SONAME file.
  std::filesystem::copy_file(kLibraryDir + "/libquillet.so.1", folder.file("libquillet.so.1"));
  const auto created = createObject("QuilletLib.Quillet", IID_IQuillet, {folder.path().string()});
  EXPECT_EQ(created.message, "");
  expectUsable(created.object, "QuilletLib.Quillet");
}

// A failed call's description comes from the server of the ProgID, read
// case-blind; a ProgID that made no object has none.
TEST(ObjectFactoryTest, lastObjectErrorReadsTheServersDescription)
{
  // A ProgID that never produced an object has no description, so the empty string is expected.
  EXPECT_EQ(tarvek::lastObjectError("No.Such.Class"), "");
  const auto created = createObject("QuilletLib.Quillet", IID_IQuillet, {kLibraryDir});
  ASSERT_NE(created.object, nullptr) << created.message;
  auto* q = static_cast<IQuillet*>(created.object);
  // Encrypt with no document open must fail with a negative HRESULT, which leaves a description
  // behind for the object's server.
  EXPECT_LT(q->Encrypt(0, "owner", "user"), 0);
  // The description is looked up with the lower-case ProgID, so the lookup ignores case.
  EXPECT_NE(tarvek::lastObjectError("quilletlib.quillet"), "");
  q->Release();
}

TEST(ObjectFactoryTest, failuresNameTheProgIdAndTheReason)
{
  ScratchDir config;
  ScopedEnv env("XDG_CONFIG_HOME", config.path().string());
  // The library path lies in a folder that does not exist, so loading it must fail and the message
  // must name the path.
  const std::string missing = (config.path() / "nowhere" / "libgone.so").string();
  // The Empty.Thing case below expects this library to load but to offer no DllGetClassObject.
  const std::string noExport = QUILLET_NO_EXPORT_LIBRARY;
  std::filesystem::create_directory(config.file("progid"));
  // Each ProgID section maps a name to a CLSID, and that CLSID's InprocServer32 default value
  // names the library to load: Gone.Thing points at the missing file and Empty.Thing at the
  // library without exports.
  config.write("progid/classes.ini",
               "[Gone.Thing\\CLSID]\n@={11111111-2222-3333-4444-555555555555}\n"
               "[CLSID\\{11111111-2222-3333-4444-555555555555}\\InprocServer32]\n@=" +
                   missing +
                   "\n"
                   "[Empty.Thing\\CLSID]\n@={11111111-2222-3333-4444-666666666666}\n"
                   "[CLSID\\{11111111-2222-3333-4444-666666666666}\\InprocServer32]\n@=" +
                   noExport + "\n");
  // Each case gives the ProgID to create and a second text its failure message must contain,
  // besides the ProgID itself.
  const struct {
    const char* progId;
    std::string mentions;
  } cases[] = {
      {"QuilletLib.Nothing", "QuilletLib.Nothing"},
      {"Gone.Thing", missing},
      {"Empty.Thing", "DllGetClassObject"},
  };
  for (const auto& c : cases) {
    // IID_IUnknown is requested because no object should come back, whatever the interface.
    const auto created = createObject(c.progId, IID_IUnknown, {kLibraryDir});
    EXPECT_EQ(created.object, nullptr) << c.progId;
    EXPECT_NE(created.message.find(c.progId), std::string::npos) << created.message;
    EXPECT_NE(created.message.find(c.mentions), std::string::npos) << created.message;
  }
  // A built-in whose library is in none of the folders.
  const auto absent = createObject("QuilletLib.Quillet", IID_IQuillet, {config.path().string()});
  // The search folder holds no library, so the built-in ProgID finds nothing to load and the
  // message must name libquillet.so.
  EXPECT_EQ(absent.object, nullptr);
  EXPECT_NE(absent.message.find("libquillet.so"), std::string::npos) << absent.message;
}

// Registration writes the class file beside other servers' sections and
// takes only its own out again.
TEST(ObjectFactoryTest, registrationWritesAndRemovesOnlyItsSections)
{
  ScratchDir config;
  ScopedEnv env("XDG_CONFIG_HOME", config.path().string());
  std::filesystem::create_directory(config.file("progid"));
  // A section owned by another server; registration must keep it in front, and unregistration must
  // leave it exactly as it was.
  const std::string other = "[Other.Server\\CLSID]\n@={AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\n";
  const auto classFile = config.write("progid/classes.ini", other);

  std::string message;
  // registerServer returns false on failure and fills the message with the reason.
  ASSERT_TRUE(tarvek::registerServer(kLibrary, &message)) << message;
  // The InprocServer32 value expected is the library's resolved absolute path, so links and
  // relative parts in kLibrary are resolved first.
  const std::string absolute = std::filesystem::canonical(kLibrary).string();
  // Builds the expected text for one class in the order registration writes it: versioned ProgID,
  // version-independent ProgID with its CurVer, then the CLSID keys. For "QuilletLib.Quillet" the
  // versioned key is "QuilletLib.Quillet.1", and CurVer points there.
  auto sections = [&](const std::string& description, const std::string& progId,
                      const std::string& clsid, const std::string& typeLib) {
    const std::string c = "CLSID\\" + clsid;
    return "[" + progId + ".1]\n@=" + description + "\n[" + progId + ".1\\CLSID]\n@=" + clsid +
           "\n[" + progId + "]\n@=" + description + "\n[" + progId + "\\CLSID]\n@=" + clsid +
           "\n[" + progId + "\\CurVer]\n@=" + progId + ".1\n[" + c + "]\n@=" + description + "\n[" +
           c + "\\ProgID]\n@=" + progId + ".1\n[" + c + "\\VersionIndependentProgID]\n@=" + progId +
           "\n[" + c + "\\Programmable]\n[" + c + "\\InprocServer32]\n@=" + absolute +
           "\nThreadingModel=Apartment\n[" + c + "\\TypeLib]\n@=" + typeLib + "\n";
  };
  // The new sections are appended after the other server's section, with the Quillet class before
  // the factory class.
  const std::string expected =
      other +
      sections("Quillet Class", "QuilletLib.Quillet", "{473A37FD-7824-4459-87D9-7329BB7BF929}",
               "{0BBBF62F-D287-4647-BF96-749661D4BEE4}") +
      sections("QuilletFactory Class", "QuilletLib.QuilletFactory",
               "{CDA7C534-2AB0-4F90-BE5C-8D1656F60700}", "{278223E4-16BE-46EE-93D3-0281561108EC}");
  // Comparing whole bytes checks section order, blank handling and line endings at once.
  EXPECT_EQ(readBytes(classFile), expected);

  // Through the class file alone: no search folder holds the library.
  const auto created = createObject("QuilletLib.Quillet.1", IID_IQuillet, {config.path().string()});
  EXPECT_EQ(created.message, "");
  expectUsable(created.object, "QuilletLib.Quillet.1");

  // Registering again replaces, never duplicates.
  ASSERT_TRUE(tarvek::registerServer(kLibrary, &message)) << message;
  // The same bytes after a second registration show that the earlier sections were replaced rather
  // than added again.
  EXPECT_EQ(readBytes(classFile), expected);

  ASSERT_TRUE(tarvek::unregisterServer(kLibrary, &message)) << message;
  // Unregistration removes both classes' sections and leaves the other server's text untouched.
  EXPECT_EQ(readBytes(classFile), other);

  // A class file that cannot be written is a failed registration.
  {
    // XDG_CONFIG_HOME now names a plain file, so no progid folder can be made beneath it and the
    // class file cannot be written.
    ScopedEnv blocked("XDG_CONFIG_HOME", config.write("not-a-folder", "x").string());
    EXPECT_FALSE(tarvek::registerServer(kLibrary, &message));
    // The message must carry the HRESULT the test expects for a class file that cannot be written.
    EXPECT_NE(message.find("0x80040201"), std::string::npos) << message;
  }

  // A library without the exported entry point cannot register, and the message names the export
  // it lacks.
  EXPECT_FALSE(tarvek::registerServer(QUILLET_NO_EXPORT_LIBRARY, &message));
  EXPECT_NE(message.find("DllRegisterServer"), std::string::npos) << message;
}

} // namespace
} // namespace quillet
