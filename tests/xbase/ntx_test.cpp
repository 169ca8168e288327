// Index files: what we create must be what Clipper-compatible engines read, and what they wrote
// must be read in their order; damaged files are refused by name.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>

#include "platform/codepage.h"
#include "support/perl_xbase.h"
#include "support/temp_dir.h"
#include "xbase/binary.h"
#include "xbase/dbf_writer.h"
#include "xbase/error.h"
#include "xbase/ntx_file.h"
#include "xbase/table.h"

namespace {

using testsupport::Hex866;
using testsupport::PerlNtxKeys;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// Dumps a loaded index as one line per key, record number then tab then the key's bytes in
// lowercase hex, in the order the index holds them; PerlNtxKeys output is compared against this
// same text, so the two formats must stay identical.
std::string OurKeys(const std::filesystem::path& ntx) {
  auto index = xbase::NtxIndex::Load(ntx);
  std::string out;
  // Each byte becomes two digits, high nibble first, so an 8-byte key yields 16 characters.
  static const char* kHex = "0123456789abcdef";
  for (size_t i = 0; i < index->Keys().Size(); ++i) {
    out += std::to_string(index->Keys().RecNo(i)) + "\t";
    for (unsigned char c : index->Keys().Key(i)) {
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
    out += "\n";
  }
  return out;
}

// Writes SPR_YDER.DBF into dir, replacing any earlier one, with one record per code in the given
// order, so record numbers are positions in codes counting from 1; returns its path.
std::filesystem::path KindTable(const TempDir& dir, const std::vector<std::string>& codes) {
  xbase::DbfWriter writer(dir / "SPR_YDER.DBF", {{"KOD_YDER", 'C', 8}, {"NAME", 'C', 20}});
  for (const std::string& code : codes)
    writer.Append({{"KOD_YDER", code}, {"NAME", code + " вид"}});
  writer.Save();
  return dir / "SPR_YDER.DBF";
}

TEST(NtxCreate, AnotherImplementationReadsOurKeysInOurOrder) {
  TempDir dir;
  xbase::Table table;
  // АЛИМ appears as records 2 and 5, so the index must hold equal keys side by side.
  table.Open(KindTable(dir, {"НДФЛ", "АЛИМ", "10", "2", "АЛИМ", "аванс"}));
  table.CreateIndex(dir / "spr_yder.ntx", "KOD_YDER", false);

  // Keys are padded with spaces to the field width of 8 and compared bytewise, so "10" precedes
  // "2" because '1' is below '2'.
  const std::string expected = "3\t" + Hex866("10      ") + "\n4\t" + Hex866("2       ") + "\n" +
                               "2\t" + Hex866("АЛИМ    ") + "\n5\t" + Hex866("АЛИМ    ") + "\n" +
                               "1\t" + Hex866("НДФЛ    ") + "\n6\t" + Hex866("аванс   ") + "\n";
  // Equal keys stand in record order; bytes order in 866 puts capitals before small letters.
  EXPECT_EQ(OurKeys(dir / "spr_yder.ntx"), expected);
  // A second reader of the same file must list identical pairs in the identical order.
  EXPECT_EQ(PerlNtxKeys(dir / "spr_yder.ntx"), expected);
}

TEST(NtxCreate, HeaderFollowsTheClipperLayout) {
  TempDir dir;
  xbase::Table table;
  table.Open(KindTable(dir, {"A", "B"}));
  // The last argument true asks for a unique index, and the expression is a call rather than a
  // bare field name.
  table.CreateIndex(dir / "k.ntx", "upper(KOD_YDER)", true);
  const std::string bytes = ReadFile(dir / "k.ntx");
  ASSERT_EQ(bytes.size(), 2048u);  // header and one root page
  EXPECT_EQ(xbase::ReadU16(bytes, 0), 6);
  EXPECT_EQ(xbase::ReadU16(bytes, 2), 1);
  // The root page begins right after the 1024-byte header page.
  EXPECT_EQ(xbase::ReadU32(bytes, 4), 1024u);
  // Item size is the key size plus the two 4-byte numbers stored before each key: 8 + 8 = 16.
  EXPECT_EQ(xbase::ReadU16(bytes, 12), 16);
  EXPECT_EQ(xbase::ReadU16(bytes, 14), 8);
  EXPECT_EQ(xbase::ReadU16(bytes, 18), 54);  // 1022 / 18 - 1 = 55, odd, so one less
  EXPECT_EQ(xbase::ReadU16(bytes, 20), 27);
  // The expression is stored with a terminating NUL; 15 characters plus the NUL make the 16 bytes
  // compared.
  EXPECT_EQ(bytes.substr(22, 16), std::string("upper(KOD_YDER)") + '\0');
  // CreateIndex was asked for a unique index here, and this byte must then be 1.
  EXPECT_EQ(bytes[278], 1);
  EXPECT_EQ(xbase::ReadU16(bytes, 1024), 2);  // two keys on the root
}

TEST(NtxCreate, UniqueUpperKeepsTheFirstRecordOfEachKeyEvenWhenDeleted) {
  TempDir dir;
  xbase::DbfWriter writer(dir / "SPR_YDER.DBF", {{"KOD_YDER", 'C', 8}});
  for (const char* code : {"алим", "АЛИМ", "ёж", "Ёж", "нДфл", "НДФЛ"})
    writer.Append({{"KOD_YDER", std::string(code)}});
  // Record numbers count from 1, so this deletes the first "алим".
  writer.MarkDeleted(1);
  writer.Save();
  xbase::Table table;
  table.Open(dir / "SPR_YDER.DBF");
  // Under UPPER, records 1 and 2 both become АЛИМ and 5 and 6 both НДФЛ, while 3 and 4 stay apart;
  // a unique index keeps only the lowest record number of each key.
  table.CreateIndex(dir / "spr_yder_kod.ntx", "UPPER(KOD_YDER)", true);
  // UPPER in 866 leaves ё alone, so "ёж" and "Ёж" are two keys; Ё (0xF0) sorts after the letters.
  const std::string expected = "1\t" + Hex866("АЛИМ    ") + "\n5\t" + Hex866("НДФЛ    ") + "\n4\t" +
                               Hex866("ЁЖ      ") + "\n3\t" + Hex866("ёЖ      ") + "\n";
  EXPECT_EQ(OurKeys(dir / "spr_yder_kod.ntx"), expected);
  EXPECT_EQ(PerlNtxKeys(dir / "spr_yder_kod.ntx"), expected);
  // The deleted first "алим" holds the key, so a seek of АЛИМ finds nothing visible.
  EXPECT_FALSE(table.Seek("АЛИМ"));
  EXPECT_TRUE(table.Eof());
  ASSERT_TRUE(table.Seek("НДФЛ"));
  // Record 5, "нДфл", is the first with that key and is not deleted, so the seek lands on it
  // rather than on 6.
  EXPECT_EQ(table.RecNo(), 5u);
}

TEST(NtxCreate, DeepTreesHoldEveryKeyInOrder) {
  // 100-byte keys give 8 keys a page, so 3000 records make a tree of four levels.
  TempDir dir;
  xbase::DbfWriter writer(dir / "T.DBF", {{"K", 'C', 100}, {"N", 'N', 6}});
  const int count = 3000;
  for (int i = 0; i < count; ++i) {
    // 7919 shares no factor with 3000, so multiplying modulo 3000 visits each value from 0 to 2999
    // exactly once; halving then gives each key from key0 to key1499 to exactly two records.
    int value = (i * 7919) % count;  // a permutation, so the build has to sort
    writer.Append({{"K", "key" + std::to_string(value / 2)}, {"N", double(value)}});
  }
  writer.Save();
  xbase::Table table;
  table.Open(dir / "T.DBF");
  table.CreateIndex(dir / "k.ntx", "K", false);
  auto index = xbase::NtxIndex::Load(dir / "k.ntx");
  ASSERT_EQ(index->Keys().Size(), size_t(count));
  for (size_t i = 1; i < index->Keys().Size(); ++i) {
    // Consecutive keys never decrease, and where they are equal the record numbers must rise.
    ASSERT_LE(index->Keys().Key(i - 1), index->Keys().Key(i));
    if (index->Keys().Key(i - 1) == index->Keys().Key(i)) {
      ASSERT_LT(index->Keys().RecNo(i - 1), index->Keys().RecNo(i));
    }
  }
  int seen = 0;
  for (table.First(); !table.Eof(); table.Next()) ++seen;
  EXPECT_EQ(seen, count);
  for (int probe : {0, 1, 777, 1499}) {
    // The trailing space makes the sought bytes more than the digits, so key1 cannot be satisfied
    // by a key that merely starts with them, such as key10.
    ASSERT_TRUE(table.Seek("key" + std::to_string(probe) + " ")) << probe;
    EXPECT_EQ(table.Text("K"), "key" + std::to_string(probe));
  }
  // Values stop at 2999, and 2999 / 2 is 1499, so key1500 is absent.
  EXPECT_FALSE(table.Seek("key1500 "));

  // Each value from 0 to 2999 occurs once, so the walk below must be strictly increasing.
  table.CreateIndex(dir / "n.ntx", "N", false);  // numeric keys of six bytes
  double previous = -1;
  for (table.First(); !table.Eof(); table.Next()) {
    ASSERT_LT(previous, table.Number("N"));
    previous = table.Number("N");
  }
}

TEST(NtxCreate, NumericAndDateKeysSortAsValues) {
  TempDir dir;
  // The date field stays empty in every record; only N takes values, 7 wide with 2 decimals.
  xbase::DbfWriter writer(dir / "T.DBF", {{"N", 'N', 7, 2}, {"D", 'D'}});
  const double values[] = {5, -10.5, 0, -3, 12.25, -0.01};
  for (double v : values) writer.Append({{"N", v}});
  writer.Save();
  xbase::Table table;
  table.Open(dir / "T.DBF");
  table.CreateIndex(dir / "n.ntx", "N", false);
  std::vector<double> order;
  for (table.First(); !table.Eof(); table.Next()) order.push_back(table.Number("N"));
  // -0.01 must fall between -3 and 0, and 12.25 after 5, so signs and fractions order as numbers.
  EXPECT_EQ(order, (std::vector<double>{-10.5, -3, -0.01, 0, 5, 12.25}));
  auto index = xbase::NtxIndex::Load(dir / "n.ntx");
  // The key size and decimals copy the field's width and decimals.
  EXPECT_EQ(index->Header().keySize, 7);
  EXPECT_EQ(index->Header().keyDecimals, 2);
  // Zero is stored as zero-padded digits filling the width of 7.
  EXPECT_EQ(index->Keys().Key(3), "0000.00");
  EXPECT_EQ(index->Keys().Key(5), "0012.25");
  // Key(1) belongs to -3, the second value in order; a negative value is not stored as its plain
  // text, so these exact bytes pin the build's encoding.
  EXPECT_EQ(index->Keys().Key(1), std::string("000") + char(0x29) + "." + char(0x2C) + char(0x2C));
}

TEST(NtxSeek, ComparesOnlyTheBytesOfTheSoughtKey) {
  TempDir dir;
  xbase::DbfWriter writer(dir / "EXT.DBF", {{"UNIC", 'C', 8}, {"BNK_CARD", 'C', 20}});
  writer.Append({{"UNIC", std::string("123")}, {"BNK_CARD", std::string("A")}});
  // Two records share UNIC "12"; record 2 is deleted below, so every hit on that key must come
  // from record 3.
  writer.Append({{"UNIC", std::string("12")}, {"BNK_CARD", std::string("B")}});
  writer.Append({{"UNIC", std::string("12")}, {"BNK_CARD", std::string("C")}});
  writer.Append({{"UNIC", std::string("Ж1")}, {"BNK_CARD", std::string("D")}});
  writer.MarkDeleted(2);
  writer.Save();
  xbase::Table table;
  table.Open(dir / "EXT.DBF");
  EXPECT_FALSE(table.Seek("12"));  // no index open: not found and not moved
  EXPECT_EQ(table.RecNo(), 1u);
  table.CreateIndex(dir / "ext_spis.ntx", "UNIC", false);

  struct Case {
    const char* key;
    const char* card;              // nullptr: not found
  } cases[] = {{"12      ", "C"},  // the padded key skips the deleted record 2
               {"12", "C"},        // a prefix: "12      " sorts before "123     "
               {"123", "A"},      {"1", "C"},
               {"Ж1      ", "D"}, {"ж1", nullptr},
               {"124", nullptr},  {"12       and more", "C"},  // cut to the key size
               {"", "C"}};
  for (const Case& c : cases) {
    bool found = table.Seek(c.key);
    EXPECT_EQ(found, c.card != nullptr) << c.key;
    // A miss leaves the table at end of file and a hit leaves it on a record, so Eof follows the
    // expected result case by case.
    EXPECT_EQ(table.Eof(), c.card == nullptr) << c.key;
    if (c.card) {
      EXPECT_EQ(table.Text("BNK_CARD"), c.card) << c.key;
    }
  }
  ASSERT_TRUE(table.Seek("12"));
  table.Next();  // seek then movement goes on in key order
  // After record 3 the next key in order is "123     " of record 1, whose card is A.
  EXPECT_EQ(table.Text("BNK_CARD"), "A");
}

TEST(NtxRead, AnEmptyIndexHasARootWithoutKeys) {
  TempDir dir;
  xbase::DbfWriter writer(dir / "E.DBF", {{"KOD", 'C', 9}});
  writer.Save();
  xbase::Table table;
  table.Open(dir / "E.DBF");
  table.CreateIndex(dir / "BIK.NTX", "KOD", false);
  const std::string bytes = ReadFile(dir / "BIK.NTX");
  // Even an empty index points its root at the page after the header, and that page holds zero
  // keys.
  EXPECT_EQ(xbase::ReadU32(bytes, 4), 0x400u);
  EXPECT_EQ(xbase::ReadU16(bytes, 0x400), 0);
  EXPECT_TRUE(table.Eof());
  // The sought key has the field's full width of 9, so the miss comes from the empty tree, not
  // from a short key.
  EXPECT_FALSE(table.Seek("044525225"));
  EXPECT_EQ(PerlNtxKeys(dir / "BIK.NTX"), "");
}

// A two-level index on "KOD" of records 1..n, built by hand from the format's description:
// root page 1 with one key, two leaves.
std::string HandBuiltIndex() {
  // For 4-byte keys an item takes 12 bytes, and 1022 / 14 gives 73, less one is 72; being even, it
  // needs no further reduction.
  const int keySize = 4, item = keySize + 8, maxKeys = 1022 / (keySize + 10) - 1;  // 72
  // Four pages: the header at page 0 and tree pages 1 to 3, each 1024 bytes.
  std::string file(4 * 1024, '\0');
  xbase::WriteU16(file, 0, 6);
  xbase::WriteU32(file, 4, 3 * 1024);
  xbase::WriteU16(file, 12, item);
  xbase::WriteU16(file, 14, keySize);
  xbase::WriteU16(file, 18, maxKeys);
  xbase::WriteU16(file, 20, maxKeys / 2);
  file.replace(22, 3, "KOD");
  // Writes one page: its key count, an offset table with one entry per key plus one for the
  // rightmost child, and the items those offsets point to; children are byte offsets of child
  // pages and stay zero for leaves.
  auto page = [&](int number, std::vector<std::pair<std::string, uint32_t>> keys,
                  std::vector<uint32_t> children) {
    const size_t at = static_cast<size_t>(number) * 1024;
    xbase::WriteU16(file, at, static_cast<uint16_t>(keys.size()));
    // Items start after the count word and the 73 offset slots, 2 + 2 * 73 = 148; on a page of two
    // keys, slot 0 goes to 172, slot 1 to 160 and slot 2 to 148.
    const size_t base = 2 + 2 * static_cast<size_t>(maxKeys + 1);
    for (size_t slot = 0; slot <= keys.size(); ++slot) {
      // Items stored in reverse slot order, as a tree changed by inserts may hold them.
      const size_t itemAt = base + (keys.size() - slot) * item;
      xbase::WriteU16(file, at + 2 + 2 * slot, static_cast<uint16_t>(itemAt));
      // Each item begins with a 4-byte child offset, then the record number, then the key; the
      // extra slot past the last key carries only a child.
      if (!children.empty()) xbase::WriteU32(file, at + itemAt, children[slot]);
      if (slot < keys.size()) {
        xbase::WriteU32(file, at + itemAt + 4, keys[slot].second);
        file.replace(at + itemAt + 8, keySize, keys[slot].first);
      }
    }
  };
  // Record numbers here do not follow key order, so the reader must take the order from the tree
  // alone.
  page(1, {{"0001", 3}, {"0002", 1}}, {});
  page(2, {{"0004", 4}}, {});
  // The root's single key sits between its left child at offset 1024 and its right child at 2048.
  page(3, {{"0003", 2}}, {1024, 2048});
  return file;
}

TEST(NtxRead, ReadsAHandBuiltTreeInKeyOrder) {
  TempDir dir;
  WriteFile(dir / "h.ntx", HandBuiltIndex());
  // An in-order walk yields the left leaf, then the root key, then the right leaf, so records come
  // out as 3, 1, 2, 4 with keys rising.
  EXPECT_EQ(OurKeys(dir / "h.ntx"), "3\t30303031\n1\t30303032\n2\t30303033\n4\t30303034\n");
  EXPECT_EQ(PerlNtxKeys(dir / "h.ntx"), OurKeys(dir / "h.ntx"));
}

TEST(NtxRead, DamagedIndexesAreRefusedByName) {
  TempDir dir;
  const std::string good = HandBuiltIndex();
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  std::vector<Case> cases;
  // Copies the good file, applies one change and records the file name with the message fragment
  // its refusal must contain.
  auto damaged = [&](const char* name, const char* says, auto change) {
    std::string bytes = good;
    change(bytes);
    cases.push_back({name, bytes, says});
  };
  // The file keeps the good file's size, so the refusal has to come from its contents.
  damaged("garbage.ntx", "не индекс", [](std::string& b) { b.assign(4096, '\x5A'); });
  damaged("short.ntx", "короче", [](std::string& b) { b.resize(100); });
  // A root offset of 40 pages lies far beyond the four pages the file has.
  damaged("root.ntx", "за пределы", [](std::string& b) { xbase::WriteU32(b, 4, 40 * 1024); });
  // 1000 lies inside the file but not on a page boundary.
  damaged("odd.ntx", "за пределы", [](std::string& b) { xbase::WriteU32(b, 4, 1000); });
  damaged("child.ntx", "за пределы", [](std::string& b) {
    // Follows the root's first slot to its item and points that child at page 9, past the end.
    xbase::WriteU32(b, 3 * 1024 + xbase::ReadU16(b, 3 * 1024 + 2), 9 * 1024);
  });
  damaged("loop.ntx", "дважды", [](std::string& b) {  // a leaf's slot points back at the root
    // Leaf page 2 gets a child pointing at the root page, so a walk would reach the root twice.
    xbase::WriteU32(b, 2 * 1024 + xbase::ReadU16(b, 2 * 1024 + 2), 3 * 1024);
  });
  // 900 keys on page 1 far exceed the 72 the header allows.
  damaged("count.ntx", "больше предела", [](std::string& b) { xbase::WriteU16(b, 1024, 900); });
  // An item at offset 1020 would run 12 bytes past the end of its page.
  damaged("slot.ntx", "вне страницы", [](std::string& b) { xbase::WriteU16(b, 1024 + 2, 1020); });
  damaged("keysize.ntx", "размер", [](std::string& b) { xbase::WriteU16(b, 14, 0); });
  for (const Case& c : cases) {
    WriteFile(dir / c.name, c.bytes);
    try {
      xbase::NtxIndex::Load(dir / c.name);
      ADD_FAILURE() << c.name << " was read";
    } catch (const xbase::Error& e) {
      // The refusal must name the full path as well as the reason.
      EXPECT_NE(std::string(e.what()).find((dir / c.name).string()), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(NtxRead, AnIndexThatDoesNotMatchItsTableIsRefused) {
  TempDir dir;
  WriteFile(dir / "h.ntx", HandBuiltIndex());
  xbase::DbfWriter writer(dir / "T.DBF", {{"KOD", 'C', 4}});
  for (const char* k : {"0002", "0003", "0001", "0004", "0005"})
    writer.Append({{"KOD", std::string(k)}});
  writer.Save();
  xbase::Table table;
  table.Open(dir / "T.DBF");
  // Five records, four keys: record 5 was added behind the index's back.
  EXPECT_THROW(table.OpenIndex(dir / "h.ntx"), xbase::Error);
  // A refused index leaves the table with no index attached.
  EXPECT_EQ(table.IndexCount(), 0u);

  xbase::DbfWriter three(dir / "S.DBF", {{"KOD", 'C', 4}});
  for (const char* k : {"0002", "0003", "0001"}) three.Append({{"KOD", std::string(k)}});
  three.Save();
  table.Open(dir / "S.DBF");
  EXPECT_THROW(table.OpenIndex(dir / "h.ntx"), xbase::Error);  // names record 4 of 3
}

// The classic stale index of xBase installations: the table was rewritten, the index stayed. A
// seek through it would land on another person's record, a walk would visit the wrong people.
TEST(NtxRead, AStaleIndexIsRefusedWhenItFirstControlsTheOrder) {
  TempDir dir;
  // Rewrites the named table in place with one record per UNIC, so record numbers follow the
  // vector's order, and returns its path.
  const auto table = [&](const std::vector<std::string>& unics, const char* name = "E.DBF") {
    xbase::DbfWriter writer(dir / name, {{"UNIC", 'C', 8}, {"ACCOUNT", 'C', 20}});
    for (const std::string& unic : unics)
      writer.Append({{"UNIC", unic}, {"ACCOUNT", "account of " + unic}});
    writer.Save();
    return dir / name;
  };
  {
    xbase::Table built;
    built.Open(table({"12", "7", "30", "5"}));
    built.CreateIndex(dir / "e.ntx", "UNIC", false);
  }
  // Kept so each case can restore the matching index before its own damage.
  const std::string good = ReadFile(dir / "e.ntx");
  const auto keysOf = [](std::vector<std::pair<std::string, uint32_t>> entries) {
    xbase::KeyList keys(8);
    // The entries are taken by value, so appending spaces pads each key to the field's 8 bytes
    // without touching the caller's list.
    for (auto& [key, recNo] : entries) keys.Add(key.append(8 - key.size(), ' '), recNo);
    return keys;
  };
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* says;
  };
  const Case cases[] = {
      {"records reordered",
       [&] {
         // The same four values with records 1 and 2 swapped, so record 1 no longer holds what the
         // index says.
         table({"7", "12", "30", "5"});
       },
       "запись 1 "},
      {"a key edited behind the index's back",
       [&] {
         // Only record 3 changes, from 30 to 31, so record count and order alone would not reveal
         // it.
         table({"12", "7", "31", "5"});
       },
       "\"31"},
      {"an index of another table",
       [&] {
         // E.DBF is replaced by a table with no UNIC field, so the index's expression cannot be
         // evaluated on it.
         xbase::DbfWriter other(dir / "E.DBF", {{"KOD", 'C', 8}});
         for (int i = 0; i < 4; ++i) other.Append({{"KOD", std::to_string(i)}});
         other.Save();
       },
       "не вычисляется"},
      {"keys out of order",
       [&] {
         xbase::NtxHeader header;
         header.expression = "UNIC";
         header.keySize = 8;
         // A well-formed header with keys out of order: "7" is written before "5", while byte
         // order puts '5' first.
         xbase::WriteNtxFile(dir / "e.ntx", header,
                             keysOf({{"7", 2}, {"5", 4}, {"12", 1}, {"30", 3}}));
       },
       "не по порядку"},
      {"a record twice",
       [&] {
         // Records 1 and 2 now both hold "12", and the index lists record 1 twice and record 2 not
         // at all.
         table({"12", "12", "30", "5"});
         xbase::NtxHeader header;
         header.expression = "UNIC";
         header.keySize = 8;
         xbase::WriteNtxFile(dir / "e.ntx", header,
                             keysOf({{"12", 1}, {"12", 1}, {"30", 3}, {"5", 4}}));
       },
       "дважды"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the matching pair, so one case's damage cannot leak into the next.
    table({"12", "7", "30", "5"});
    WriteFile(dir / "e.ntx", good);
    c.damage();
    xbase::Table stale;
    stale.Open(dir / "E.DBF");
    try {
      stale.OpenIndex(dir / "e.ntx");
      ADD_FAILURE() << "the stale index was opened";
    } catch (const xbase::Error& e) {
      const std::string message = e.what();
      // Every refusal must name both files, the advice to rebuild, and the detail particular to
      // its case.
      for (const std::string& named : {(dir / "e.ntx").string(), (dir / "E.DBF").string(),
                                       std::string("нужно перестроить"), std::string(c.says)})
        EXPECT_NE(message.find(named), std::string::npos) << message;
    }
    EXPECT_EQ(stale.IndexCount(), 0u);
    EXPECT_EQ(stale.Order(), 0);
  }

  // The matching pair still opens, and a seek stands on the right record.
  table({"12", "7", "30", "5"});
  WriteFile(dir / "e.ntx", good);
  xbase::Table fresh;
  fresh.Open(dir / "E.DBF");
  fresh.OpenIndex(dir / "e.ntx");
  // The key is padded to the full 8 bytes, so only "30" can match.
  ASSERT_TRUE(fresh.Seek("30      "));
  EXPECT_EQ(fresh.Text("ACCOUNT"), "account of 30");
}

}  // namespace
