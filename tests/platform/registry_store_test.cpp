// The registry store against the registry itself (Windows, or Wine's), in a key of the
// test's own: HKCU\Software\DrawletTest-<pid>\Drawlet, two levels below Software as the
// program's own key is, removed with everything under it after each test.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <sddl.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "registry_store.h"

namespace drawlet::test {
namespace {

using platform::RegistryStore;
using platform::StoreFailure;

std::wstring Parent() { return L"Software\\DrawletTest-" + std::to_wstring(GetCurrentProcessId()); }
std::wstring KeyPath() { return Parent() + L"\\Drawlet"; }

bool KeyExists(const std::wstring& path) {
  HKEY key = nullptr;
  const LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
  if (status == ERROR_SUCCESS) RegCloseKey(key);
  return status != ERROR_FILE_NOT_FOUND;
}

struct RawValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

std::optional<RawValue> ReadRaw(const wchar_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath().c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return std::nullopt;
  RawValue raw;
  raw.data.resize(64);
  DWORD size = static_cast<DWORD>(raw.data.size());
  const LSTATUS status = RegQueryValueExW(key, name, nullptr, &raw.type, raw.data.data(), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return std::nullopt;
  raw.data.resize(size);
  return raw;
}

std::vector<BYTE> Dword(std::uint32_t value) {
  return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
          static_cast<BYTE>(value >> 24)};
}
std::vector<BYTE> Text(const std::wstring& text) {  // UTF-16 with its terminator(s)
  const auto* bytes = reinterpret_cast<const BYTE*>(text.c_str());
  return {bytes, bytes + (text.size() + 1) * sizeof(wchar_t)};
}

class RegistryStoreTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(KeyExists(Parent())) << "left from an earlier run"; }
  void TearDown() override {
    // A key made unwritable by a test is made writable again first: its owner may always
    // change who may do what with it.
    for (const std::wstring& path : {KeyPath(), Parent()}) {
      HKEY key = nullptr;
      if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, WRITE_DAC, &key) == ERROR_SUCCESS) {
        SetSecurity(key, L"D:(A;;KA;;;WD)");
        RegCloseKey(key);
      }
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, Parent().c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, Parent().c_str());
    EXPECT_FALSE(KeyExists(Parent()));
  }

  static void CreateKey() {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, KeyPath().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static void StoreRaw(const wchar_t* name, DWORD type, const std::vector<BYTE>& data) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, KeyPath().c_str(), name, type, data.data(),
                              static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
  }
  // Replaces the key's access list with the one written in `sddl`.
  static bool SetSecurity(HKEY key, const wchar_t* sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr))
      return false;
    const LSTATUS status = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor);
    LocalFree(descriptor);
    return status == ERROR_SUCCESS;
  }
};

TEST_F(RegistryStoreTest, FirstRunFindsNoKeyMakesNoneThenCreatesItWithBothValuesZero) {
  RegistryStore store(KeyPath());
  EXPECT_FALSE(store.OpenKey(false));
  // Looking for the key made nothing, not even the key above it.
  EXPECT_FALSE(KeyExists(KeyPath()));
  EXPECT_FALSE(KeyExists(Parent()));
  EXPECT_EQ(store.ReadInteger("beep").result.failure, StoreFailure::ReadFailed);

  ASSERT_TRUE(store.OpenKey(true));
  EXPECT_TRUE(store.WriteInteger("beep", 0).ok());
  EXPECT_TRUE(store.WriteInteger("count", 0).ok());
  EXPECT_TRUE(store.CloseKey().ok());

  for (const wchar_t* name : {L"beep", L"count"}) {
    SCOPED_TRACE(name);
    const std::optional<RawValue> raw = ReadRaw(name);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(raw->data, Dword(0));
  }
  // The next start finds the key and reads both.
  RegistryStore next(KeyPath());
  ASSERT_TRUE(next.OpenKey(false));
  EXPECT_EQ(next.ReadInteger("beep").value, 0);
  EXPECT_TRUE(next.ReadInteger("count").result.ok());
}

TEST_F(RegistryStoreTest, WritingOneValueLeavesTheOtherAsItWas) {
  CreateKey();
  StoreRaw(L"beep", REG_DWORD, Dword(2));
  RegistryStore store(KeyPath());
  ASSERT_TRUE(store.OpenKey(true));
  EXPECT_TRUE(store.WriteInteger("count", 1).ok());
  store.CloseKey();
  EXPECT_EQ(ReadRaw(L"count")->data, Dword(1));
  EXPECT_EQ(ReadRaw(L"beep")->data, Dword(2));
}

// What a stored "beep" reads as, by its type and data.
TEST_F(RegistryStoreTest, StoredValuesReadByTypeAndSize) {
  struct Row {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
    StoreFailure failure;
    std::int32_t value;
  };
  const std::vector<Row> rows = {
      {"REG_DWORD 0", REG_DWORD, Dword(0), StoreFailure::None, 0},
      {"REG_DWORD 1", REG_DWORD, Dword(1), StoreFailure::None, 1},
      {"REG_DWORD 2", REG_DWORD, Dword(2), StoreFailure::None, 2},
      {"REG_DWORD 0xFFFFFFFF", REG_DWORD, Dword(0xFFFFFFFFu), StoreFailure::None, -1},
      {"REG_DWORD of only 2 bytes", REG_DWORD, {1, 0}, StoreFailure::None, 1},
      {"REG_QWORD 1", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, StoreFailure::ReadFailed, 0},
      {"REG_SZ of one character (4 bytes)", REG_SZ, Text(L"1"), StoreFailure::WrongType, 0},
      {"REG_SZ empty (2 bytes)", REG_SZ, Text(L""), StoreFailure::WrongType, 0},
      {"REG_SZ of two characters (6 bytes)", REG_SZ, Text(L"10"), StoreFailure::ReadFailed, 0},
      {"REG_SZ long", REG_SZ, Text(L"a long text, not a number"), StoreFailure::ReadFailed, 0},
      {"REG_BINARY of 2 bytes", REG_BINARY, {1, 0}, StoreFailure::WrongType, 0},
      {"REG_BINARY of 4 bytes", REG_BINARY, Dword(1), StoreFailure::WrongType, 0},
      {"REG_BINARY of 5 bytes", REG_BINARY, {1, 0, 0, 0, 0}, StoreFailure::ReadFailed, 0},
      {"REG_MULTI_SZ one string", REG_MULTI_SZ, Text(std::wstring(L"1\0", 2)), StoreFailure::ReadFailed, 0},
      {"REG_MULTI_SZ empty (4 bytes)", REG_MULTI_SZ, Text(std::wstring(L"\0", 1)), StoreFailure::WrongType, 0},
      {"REG_DWORD_BIG_ENDIAN 1", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}, StoreFailure::WrongType, 0},
      {"REG_NONE without data", REG_NONE, {}, StoreFailure::WrongType, 0},
  };
  CreateKey();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StoreRaw(L"beep", row.type, row.data);
    RegistryStore store(KeyPath());
    ASSERT_TRUE(store.OpenKey(false));
    const platform::IntegerRead read = store.ReadInteger("beep");
    EXPECT_EQ(read.result.failure, row.failure);
    if (row.failure == StoreFailure::None) {
      EXPECT_EQ(read.value, row.value);
    } else {
      EXPECT_EQ(read.result.value, "beep");
    }
    // Reading never changes what is stored.
    const std::optional<RawValue> raw = ReadRaw(L"beep");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->type, row.type);
    EXPECT_EQ(raw->data, row.data);
  }
}

TEST_F(RegistryStoreTest, MissingValueFailsToReadByItsName) {
  CreateKey();
  StoreRaw(L"beep", REG_DWORD, Dword(1));
  RegistryStore store(KeyPath());
  ASSERT_TRUE(store.OpenKey(false));
  EXPECT_EQ(store.ReadInteger("beep").value, 1);
  const platform::IntegerRead count = store.ReadInteger("count");
  EXPECT_EQ(count.result.failure, StoreFailure::ReadFailed);
  EXPECT_EQ(count.result.value, "count");
  EXPECT_FALSE(ReadRaw(L"count"));
}

// A key the user may read but not change: it does not open for the start-up read, opening
// it to write fails too, and the write then fails by the value's name. (Wine holds to a
// key's own access list when it is opened, but lets a key be made under one that forbids
// it, so a key that cannot be made is not shown here.)
TEST_F(RegistryStoreTest, KeyThatCannotBeOpenedForFullAccessDoesNotOpen) {
  CreateKey();
  StoreRaw(L"beep", REG_DWORD, Dword(1));
  StoreRaw(L"count", REG_DWORD, Dword(1));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath().c_str(), 0, WRITE_DAC, &key), ERROR_SUCCESS);
  ASSERT_TRUE(SetSecurity(key, L"D:P(A;;KR;;;WD)"));  // everyone: read only
  RegCloseKey(key);
  HKEY probe = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath().c_str(), 0, KEY_ALL_ACCESS, &probe), ERROR_ACCESS_DENIED)
      << "this registry does not hold to the key's access list";

  RegistryStore store(KeyPath());
  EXPECT_FALSE(store.OpenKey(false));
  EXPECT_EQ(store.ReadInteger("beep").result.failure, StoreFailure::ReadFailed);
  EXPECT_FALSE(store.OpenKey(true));
  const platform::StoreResult write = store.WriteInteger("count", 0);
  EXPECT_EQ(write.failure, StoreFailure::WriteFailed);
  EXPECT_EQ(write.value, "count");
  EXPECT_EQ(ReadRaw(L"count")->data, Dword(1));
}

// A key that allows reading and writing, but not every right, does not open: the store asks
// for full access, not for what reading and writing need. One row per right a key's owner
// is not given anyway, each allowing everything but that right. (The owner may always read
// and change the access list; Wine also lets the owner delete a key and give it away
// whatever the list says. The test below asks what the store was granted.)
TEST_F(RegistryStoreTest, KeyWithoutEveryRightDoesNotOpen) {
  struct Row {
    const char* name;
    DWORD allowed;
  };
  const Row rows[] = {
      {"read and write (KRKW)", KEY_READ | KEY_WRITE},
      {"all but KEY_CREATE_LINK", KEY_ALL_ACCESS & ~KEY_CREATE_LINK},
      {"all but KEY_CREATE_SUB_KEY", KEY_ALL_ACCESS & ~KEY_CREATE_SUB_KEY},
      {"all but KEY_ENUMERATE_SUB_KEYS", KEY_ALL_ACCESS & ~KEY_ENUMERATE_SUB_KEYS},
      {"all but KEY_NOTIFY", KEY_ALL_ACCESS & ~KEY_NOTIFY},
      {"all but KEY_QUERY_VALUE", KEY_ALL_ACCESS & ~KEY_QUERY_VALUE},
      {"all but KEY_SET_VALUE", KEY_ALL_ACCESS & ~KEY_SET_VALUE},
  };
  CreateKey();
  StoreRaw(L"beep", REG_DWORD, Dword(1));
  StoreRaw(L"count", REG_DWORD, Dword(1));
  auto allow = [](DWORD rights) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath().c_str(), 0, WRITE_DAC, &key) != ERROR_SUCCESS) return false;
    wchar_t sddl[64];
    swprintf(sddl, 64, L"D:P(A;;0x%lX;;;WD)", static_cast<unsigned long>(rights));
    const bool set = SetSecurity(key, sddl);
    RegCloseKey(key);
    return set;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(allow(row.allowed));
    // What the key allows: reading and writing, where the row leaves them.
    HKEY probe = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath().c_str(), 0, row.allowed, &probe), ERROR_SUCCESS);
    RegCloseKey(probe);

    RegistryStore store(KeyPath());
    EXPECT_FALSE(store.OpenKey(false));
    EXPECT_FALSE(store.OpenKey(true));
    EXPECT_EQ(store.WriteInteger("count", 0).failure, StoreFailure::WriteFailed);
    ASSERT_TRUE(allow(KEY_ALL_ACCESS));
    ASSERT_TRUE(ReadRaw(L"count"));
    EXPECT_EQ(ReadRaw(L"count")->data, Dword(1));
  }
  // With every right it opens.
  RegistryStore store(KeyPath());
  EXPECT_TRUE(store.OpenKey(false));
}

// The rights the system granted on the key the store opened, both ways: every one.
TEST_F(RegistryStoreTest, TheKeyIsOpenedWithFullAccessBothWays) {
  struct BasicInformation {  // OBJECT_BASIC_INFORMATION, as ntdll answers it
    ULONG attributes;
    ACCESS_MASK granted;
    ULONG rest[12];
  };
  using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  const auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryObject")));
  ASSERT_NE(query, nullptr);
  for (const bool canCreate : {true, false}) {
    SCOPED_TRACE(canCreate ? "created" : "opened");
    RegistryStore store(KeyPath());
    ASSERT_TRUE(store.OpenKey(canCreate));
    BasicInformation info{};
    ASSERT_EQ(query(static_cast<HANDLE>(store.KeyHandle()), 0, &info, sizeof info, nullptr), 0);
    EXPECT_EQ(info.granted, static_cast<ACCESS_MASK>(KEY_ALL_ACCESS));
  }
}

}  // namespace
}  // namespace drawlet::test
