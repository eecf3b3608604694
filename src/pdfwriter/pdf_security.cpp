// The standard security handler: owner and user values, the file key, and RC4 over each object.
#include "pdfwriter/pdf_security.h"

#include "pdfwriter/md5.h"
#include "pdfwriter/pdf_output.h"
#include "pdfwriter/standard_security.h"

#include <algorithm>
#include <string>

namespace quillet {
namespace {

using Digest = Md5::Digest;

// Revision 2 goes with 40-bit keys and leaves out the strengthening rounds.
bool revision2(const SecurityHandler& s)
{
  // setupEncryption accepts only 5 or 16, so any key length other than 16 here is 5.
  return s.keyLength != 16;
}

// MD5 repeated 50 times over its own result, as revision 3 asks.
Digest strengthen(Digest digest, int keyLength)
{
  // Each round hashes only the first keyLength bytes of the previous digest.
  for (int i = 0; i < 50; ++i) {
    Md5 md5;
    md5.update(digest.data(), static_cast<std::size_t>(keyLength));
    digest = md5.finish();
  }
  return digest;
}

// RC4 with the key, then 19 more passes with the key's bytes XORed with the
// pass number.
void twentyPasses(std::span<const std::uint8_t> key, std::uint8_t* data, std::size_t count)
{
  // The pass key holds up to 16 bytes, of which only key.size() are used. Pass 0 XORs with 0, so
  // the first pass uses the key itself. Each pass runs in place with a fresh RC4 state.
  std::array<std::uint8_t, 16> passKey{};
  for (std::uint8_t pass = 0; pass < 20; ++pass) {
    for (std::size_t k = 0; k < key.size(); ++k)
      passKey[k] = static_cast<std::uint8_t>(key[k] ^ pass);
    Rc4 rc4;
    rc4.setKey({passKey.data(), key.size()});
    rc4.process({data, count}, data);
  }
}

std::array<std::uint8_t, 32> ownerValue(const SecurityHandler& s)
{
  // For O, the MD5 of the padded owner password keys RC4 over the padded user password. Revision 3
  // strengthens that digest and runs twenty passes instead of one.
  const auto ownerPadded = padPassword(s.ownerPassword);
  Md5 md5;
  md5.update(ownerPadded.data(), ownerPadded.size());
  const Digest digest = md5.finish();
  const Digest key = revision2(s) ? digest : strengthen(digest, s.keyLength);
  auto value = padPassword(s.userPassword);
  if (revision2(s)) {
    Rc4 rc4;
    // Only the first keyLength bytes of the digest form the key.
    rc4.setKey({key.data(), std::size_t(s.keyLength)});
    rc4.process({value.data(), value.size()}, value.data());
  } else {
    twentyPasses({key.data(), std::size_t(s.keyLength)}, value.data(), value.size());
  }
  return value;
}

Digest fileKey(const SecurityHandler& s, const std::array<std::uint8_t, 16>& fileId)
{
  // The file key hashes the padded user password, O, P and the file identifier, so O must exist
  // before this runs.
  const auto userPadded = padPassword(s.userPassword);
  Md5 md5;
  md5.update(userPadded.data(), userPadded.size());
  md5.update(s.owner.data(), s.owner.size());
  // P goes in as four bytes, low byte first. For example, -4 is 0xFFFFFFFC and adds FC FF FF FF.
  const auto p = static_cast<std::uint32_t>(s.permission);
  const std::uint8_t pBytes[4] = {std::uint8_t(p), std::uint8_t(p >> 8), std::uint8_t(p >> 16),
                                  std::uint8_t(p >> 24)};
  md5.update(pBytes, sizeof pBytes);
  md5.update(fileId.data(), fileId.size());
  const Digest digest = md5.finish();
  return revision2(s) ? digest : strengthen(digest, s.keyLength);
}

std::array<std::uint8_t, 32> userValue(const SecurityHandler& s,
                                       const std::array<std::uint8_t, 16>& fileId)
{
  // Revision 2's U is the padding string sealed with the file key.
  if (revision2(s)) {
    std::array<std::uint8_t, 32> value = kPasswordPadding;
    Rc4 rc4;
    rc4.setKey({s.key.data(), std::size_t(s.keyLength)});
    rc4.process({value.data(), value.size()}, value.data());
    return value;
  }
  // Revision 3 seals MD5(padding, file id) with twenty passes. Only those 16 bytes are sealed; the
  // last 16 bytes of U stay zero.
  Md5 md5;
  md5.update(kPasswordPadding.data(), kPasswordPadding.size());
  md5.update(fileId.data(), fileId.size());
  const Digest digest = md5.finish();
  std::array<std::uint8_t, 32> value{};
  std::copy(digest.begin(), digest.end(), value.begin());
  twentyPasses({s.key.data(), std::size_t(s.keyLength)}, value.data(), 16);
  return value;
}

void writeHexEntry(PdfDocument* doc, const char* key, const std::array<std::uint8_t, 32>& value)
{
  writeString(doc, key);
  writeHexString(doc, value.data(), value.size());
  writeChar(doc, '\n');
}

} // namespace

bool setupEncryption(PdfDocument* doc, std::int32_t permission, int keyLength,
                     std::string_view ownerPassword, std::string_view userPassword)
{
  // Streams already written would stay plain and readers would garble them.
  if (!doc || doc->security || doc->state != kOpen || doc->pageCount > 0
      || doc->xobjectCount > 0 || doc->compressionLevel == 0
      || (keyLength != 16 && keyLength != 5))
    return false;
  auto s = std::make_unique<SecurityHandler>();
  s->keyLength = keyLength;
  s->permission = permissionValue(permission);
  // Passwords are cut to their first 32 bytes before padding.
  s->userPassword = userPassword.substr(0, 32);
  s->ownerPassword = ownerPassword.empty() ? s->userPassword
                                           : std::string(ownerPassword.substr(0, 32));
  // The file identifier enters both the file key and U, so it must exist first.
  if (!doc->haveFileId)
    computeFileId(doc);
  // Order matters: O feeds the file key, and the file key keys U. Only keyLength bytes of the
  // digest are kept.
  s->owner = ownerValue(*s);
  const Digest key = fileKey(*s, doc->fileId);
  std::copy_n(key.begin(), keyLength, s->key.begin());
  s->user = userValue(*s, doc->fileId);
  doc->security = std::move(s);
  return true;
}

void useObjectKey(PdfDocument* doc, std::int32_t objectNumber, std::int32_t generation)
{
  if (!doc || !doc->security)
    return;
  SecurityHandler& s = *doc->security;
  s.objectNumber = objectNumber;
  s.generation = generation;
  // The key is the file key followed by the low three bytes of the object number and the low two
  // of the generation, low byte first.
  const auto m = static_cast<std::uint32_t>(objectNumber);
  const auto g = static_cast<std::uint32_t>(generation);
  const std::uint8_t suffix[5] = {std::uint8_t(m), std::uint8_t(m >> 8), std::uint8_t(m >> 16),
                                  std::uint8_t(g), std::uint8_t(g >> 8)};
  Md5 md5;
  md5.update(s.key.data(), std::size_t(s.keyLength));
  md5.update(suffix, sizeof suffix);
  const Digest digest = md5.finish();
  // The RC4 key takes keyLength + 5 bytes of the digest, at most 16: 10 for a 5-byte key, 16 for a
  // 16-byte one.
  s.rc4.setKey({digest.data(), std::size_t(std::min(s.keyLength + 5, 16))});
}

void encryptBytes(PdfDocument* doc, const std::uint8_t* bytes, std::size_t count,
                  std::uint8_t* out)
{
  // The key stream advances by count on each call, so calls for one object must come in output
  // order.
  if (!doc || !doc->security || count == 0)
    return;
  doc->security->rc4.process({bytes, count}, out);
}

void writeTextString(PdfDocument* doc, std::int32_t objectNumber, std::string_view text)
{
  if (!doc)
    return;
  if (!doc->security) {
    writeLiteralString(doc, text.data(), text.size());
    return;
  }
  // A copy is sealed so the caller's text is left as it was. Generation 0 restarts the key stream
  // for this string alone.
  std::string sealed(text);
  useObjectKey(doc, objectNumber, 0);
  auto* bytes = reinterpret_cast<std::uint8_t*>(sealed.data());
  encryptBytes(doc, bytes, sealed.size(), bytes);
  // Sealed bytes can take any value, so they go out in hexadecimal.
  writeHexString(doc, sealed.data(), sealed.size());
}

std::int32_t writeEncryptDict(PdfDocument* doc)
{
  if (!doc || !doc->security)
    return 0;
  const SecurityHandler& s = *doc->security;
  const std::int32_t n = writeObjectHeader(doc, 0);
  // /Length is in bits: 40 for a 5-byte key, 128 for 16. /R follows the key length as revision2
  // decides.
  printPdf(doc, "<<\n/Filter /Standard\n/V 2\n/Length %d\n/R %d\n/P %d\n", 8 * s.keyLength,
           revision2(s) ? 2 : 3, s.permission);
  writeHexEntry(doc, "/O", s.owner);
  writeHexEntry(doc, "/U", s.user);
  writeString(doc, ">>\nendobj\n");
  return n;
}

} // namespace quillet
