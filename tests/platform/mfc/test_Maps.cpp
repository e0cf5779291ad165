/*
 * Tests the hash maps keyed by strings and by pointers: their hash values and 17 buckets,
 * iteration order, lookup, replacement and removal, removal while iterating, and the reference
 * counts of CString values. Walk collects every key and value through GetStartPosition and
 * GetNextAssoc, the traversal the order checks rely on. Expected orders follow from bucket
 * indexes, so they change with the hash or the table size.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/mfc/Maps.h"

namespace {

void* MapPtr(intptr_t n) { return reinterpret_cast<void*>(n); }

template <class MAP, class VALUE>
std::vector<std::pair<std::string, VALUE>> Walk(const MAP& map) {
  std::vector<std::pair<std::string, VALUE>> out;
  // GetNextAssoc fills key and value and moves pos on, to null after the last pair.
  POSITION pos = map.GetStartPosition();
  while (pos) {
    CString key;
    VALUE value{};
    map.GetNextAssoc(pos, key, value);
    out.emplace_back(std::string(key), value);
  }
  return out;
}

std::vector<std::string> KeysOf(const CMapStringToPtr& map) {
  std::vector<std::string> keys;
  for (auto& kv : Walk<CMapStringToPtr, void*>(map)) keys.push_back(kv.first);
  return keys;
}

TEST(Maps, StringHashAndBuckets) {
  CMapStringToPtr map;
  EXPECT_EQ(map.GetHashTableSize(), 17u);
  struct Case {
    const char* key;
    UINT hash;
    UINT bucket;
  } cases[] = {
      {"a", 97, 12},
      {"\xE9", 4294967273u, 12},  // a signed byte: adds -23
      {"Abc", 74118, 15},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(map.HashKey(c.key), c.hash) << c.key;
    // The hashes fit h * 33 + c per byte: "Abc" gives 65 * 33 + 98 = 2243, then 2243 * 33 + 99 =
    // 74118, and 74118 % 17 = 15.
    EXPECT_EQ(map.HashKey(c.key) % 17, c.bucket) << c.key;
  }
  CMapPtrToPtr pmap;
  // The buckets fit the address shifted right four bits: 0x1000 >> 4 = 256 and 256 % 17 = 1;
  // 0x1010 gives 257, bucket 2.
  EXPECT_EQ(pmap.HashKey(MapPtr(0x1000)) % 17, 1u);
  EXPECT_EQ(pmap.HashKey(MapPtr(0x1010)) % 17, 2u);
}

TEST(Maps, IterationIsByBucketNewestFirst) {
  CMapStringToPtr map;
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  // Buckets: "a" 12, "Abc" 15, "3" 0, "\xE9" 12, "b" 13.
  const char* keys[] = {"a", "Abc", "3", "\xE9", "b"};
  for (int i = 0; i < 5; i++) map.SetAt(keys[i], MapPtr(i + 1));
  EXPECT_EQ(map.GetCount(), 5);
  // "3" hashes to 51, bucket 0, and "b" to 98, bucket 13; buckets come in index order, and in
  // bucket 12 the newer "\xE9" precedes "a".
  EXPECT_EQ(KeysOf(map), (std::vector<std::string>{"3", "\xE9", "a", "b", "Abc"}));

  CMapPtrToPtr pmap;
  pmap.SetAt(MapPtr(0x1000), MapPtr(1));
  pmap.SetAt(MapPtr(0x1010), MapPtr(2));
  pmap.SetAt(MapPtr(0x1110), MapPtr(3));  // bucket 1 as well
  std::vector<intptr_t> order;
  POSITION pos = pmap.GetStartPosition();
  while (pos) {
    void* key;
    void* value = nullptr;
    pmap.GetNextAssoc(pos, key, value);
    order.push_back(reinterpret_cast<intptr_t>(key));
  }
  // 0x1110 >> 4 = 273 falls in bucket 1 with 0x1000 and, being newer, is reported first.
  EXPECT_EQ(order, (std::vector<intptr_t>{0x1110, 0x1000, 0x1010}));
}

TEST(Maps, LookupSetAndRemove) {
  CMapStringToOb map;
  CObject x, y;
  CObject* found = nullptr;
  // No table yet: lookups and removals fail quietly.
  EXPECT_FALSE(map.Lookup("x", found));
  EXPECT_FALSE(map.RemoveKey("x"));

  map.SetAt("Abc", &x);
  map.SetAt("abc", &y);  // keys are case-sensitive
  EXPECT_EQ(map.GetCount(), 2);
  map.SetAt("Abc", &y);  // replaces, keeps the count
  EXPECT_EQ(map.GetCount(), 2);
  ASSERT_TRUE(map.Lookup("Abc", found));
  EXPECT_EQ(found, &y);
  const char* storedKey = nullptr;
  // LookupKey yields the key text the map stores.
  ASSERT_TRUE(map.LookupKey("abc", storedKey));
  EXPECT_STREQ(storedKey, "abc");
  EXPECT_FALSE(map.Lookup("ABC", found));

  EXPECT_TRUE(map.RemoveKey("Abc"));
  EXPECT_FALSE(map.RemoveKey("Abc"));
  EXPECT_FALSE(map.Lookup("Abc", found));
  // Removing the last entry empties the map; it fills again from scratch.
  EXPECT_TRUE(map.RemoveKey("abc"));
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  map.SetAt("again", &x);
  ASSERT_TRUE(map.Lookup("again", found));
  EXPECT_EQ(found, &x);

  CMapPtrToPtr pmap;
  // A missing key gives null; the subscript then creates the entry.
  EXPECT_EQ(pmap.GetValueAt(MapPtr(16)), nullptr);
  pmap[MapPtr(16)] = MapPtr(5);
  EXPECT_EQ(pmap.GetValueAt(MapPtr(16)), MapPtr(5));
  EXPECT_TRUE(pmap.RemoveKey(MapPtr(16)));
  EXPECT_FALSE(pmap.RemoveKey(MapPtr(16)));
  EXPECT_EQ(pmap.GetCount(), 0);
}

TEST(Maps, ManyEntriesAndRemovalWhileIterating) {
  // More entries than one block holds, with collisions in every bucket.
  CMapStringToPtr map;
  for (int i = 0; i < 60; i++) map.SetAt(std::to_string(i).c_str(), MapPtr(i));
  EXPECT_EQ(map.GetCount(), 60);
  POSITION pos = map.GetStartPosition();
  int seen = 0;
  while (pos) {
    CString key;
    void* value = nullptr;
    map.GetNextAssoc(pos, key, value);
    // Each key is the decimal text of its value, so an entry damaged by removals would show.
    EXPECT_EQ(std::to_string(reinterpret_cast<intptr_t>(value)), std::string(key));
    if (reinterpret_cast<intptr_t>(value) % 3 != 0) {
      // Removing the entry just returned works because pos already points past it; seen reaching
      // 60 shows nothing was skipped.
      EXPECT_TRUE(map.RemoveKey(key));
    }
    seen++;
  }
  EXPECT_EQ(seen, 60);
  // The 20 kept entries are the multiples of 3, 0 to 57.
  EXPECT_EQ(map.GetCount(), 20);
  for (int i = 0; i < 60; i++) {
    void* value = nullptr;
    EXPECT_EQ(map.Lookup(std::to_string(i).c_str(), value) != 0, i % 3 == 0) << i;
  }
  // Removing every entry during an iteration, the last one included.
  pos = map.GetStartPosition();
  while (pos) {
    CString key;
    void* value = nullptr;
    map.GetNextAssoc(pos, key, value);
    map.RemoveKey(key);
  }
  EXPECT_EQ(map.GetCount(), 0);
}

TEST(Maps, StringValuesAreOwnedAndShared) {
  CString value("shared text");
  {
    CMapStringToString map;
    map.SetAt("k", value);
    EXPECT_EQ(value.GetData()->nRefs, 2);  // the map shares the buffer
    CString out;
    ASSERT_TRUE(map.Lookup("k", out));
    EXPECT_EQ(out, "shared text");
    // Lookup gives out a share of the same buffer.
    EXPECT_EQ(value.GetData()->nRefs, 3);
    map["k"] = "other";
    // Replacing the value for "k" drops the map's share, leaving value and out.
    EXPECT_EQ(value.GetData()->nRefs, 2);
    map["k2"] = value;
    auto all = Walk<CMapStringToString, CString>(map);
    ASSERT_EQ(all.size(), 2u);
    // With out emptied and the map destroyed at the block's end, only value holds the buffer.
    out.Empty();
  }
  // The map released its references.
  EXPECT_EQ(value.GetData()->nRefs, 1);
}

}  // namespace
