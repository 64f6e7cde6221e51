// The options' store in the registry of the current user.
#include "registry_store.h"

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstring>
#include <utility>

namespace drawlet::platform {
namespace {

// Keeps one open HKEY under HKEY_CURRENT_USER in key_, stored as void* so the header needs no
// Windows types, and cast back by Key. OpenKey closes any earlier key, then opens or creates it
// with full access. Reads and writes turn the value's name into UTF-16 with WideName and fail
// under that name while no key is open. Writes reach the registry at once, so CloseKey only gives
// back the handle and always succeeds, and the destructor calls it.
HKEY Key(void* key) { return static_cast<HKEY>(key); }

StoreResult Failed(StoreFailure failure, const std::string& name) { return StoreResult{failure, name}; }

}  // namespace

std::wstring WideName(const std::string& name) {
  // An empty name returns at once, so the conversion is never asked to count zero bytes.
  if (name.empty()) return {};
  // The first call, with no buffer, returns the number of UTF-16 units needed, and the second
  // fills a string of exactly that size.
  const int size = MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), wide.data(), size);
  return wide;
}

RegistryStore::RegistryStore(std::wstring keyPath) : keyPath_(std::move(keyPath)) {}

RegistryStore::~RegistryStore() { CloseKey(); }

bool RegistryStore::OpenKey(bool canCreate) {
  // Closing first keeps a second OpenKey from leaking the earlier handle, and leaves key_ null if
  // this open fails.
  CloseKey();
  HKEY key = nullptr;
  LSTATUS status;
  if (canCreate) {
    status = RegCreateKeyExW(HKEY_CURRENT_USER, keyPath_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr);
  } else {
    status = RegOpenKeyExW(HKEY_CURRENT_USER, keyPath_.c_str(), 0, KEY_ALL_ACCESS, &key);
  }
  if (status != ERROR_SUCCESS) return false;
  key_ = key;
  return true;
}

IntegerRead RegistryStore::ReadInteger(const std::string& name) {
  IntegerRead read;
  if (key_ == nullptr) {
    read.result = Failed(StoreFailure::ReadFailed, name);
    return read;
  }
  const std::wstring wide = WideName(name);
  unsigned char data[4] = {};
  // size goes in as the buffer's four bytes and comes back as the bytes the value holds.
  DWORD size = sizeof data;
  DWORD type = REG_NONE;
  // A value with more data answers ERROR_MORE_DATA; a missing one ERROR_FILE_NOT_FOUND.
  const LSTATUS status = RegQueryValueExW(Key(key_), wide.c_str(), nullptr, &type, data, &size);
  if (status != ERROR_SUCCESS) {
    read.result = Failed(StoreFailure::ReadFailed, name);
  } else if (type != REG_DWORD) {
    read.result = Failed(StoreFailure::WrongType, name);
  } else {
    // A REG_DWORD of fewer than four bytes gives what it has; the rest reads as zero.
    std::uint32_t bits = 0;
    // data starts zeroed, so all four bytes can be copied whatever size came back.
    std::memcpy(&bits, data, sizeof bits);
    read.value = static_cast<std::int32_t>(bits);
  }
  return read;
}

StoreResult RegistryStore::WriteInteger(const std::string& name, std::int32_t value) {
  if (key_ == nullptr) return Failed(StoreFailure::WriteFailed, name);
  const std::wstring wide = WideName(name);
  // A negative value is stored as its 32 bits and comes back as the same int32 through
  // ReadInteger.
  const DWORD data = static_cast<DWORD>(value);
  const LSTATUS status = RegSetValueExW(Key(key_), wide.c_str(), 0, REG_DWORD,
                                        reinterpret_cast<const BYTE*>(&data), sizeof data);
  if (status != ERROR_SUCCESS) return Failed(StoreFailure::WriteFailed, name);
  return {};
}

StoreResult RegistryStore::CloseKey() {
  // key_ is cleared before the close, so a second CloseKey, or the destructor after one, does
  // nothing.
  if (key_ != nullptr) RegCloseKey(Key(std::exchange(key_, nullptr)));
  return {};
}

}  // namespace drawlet::platform

#endif  // _WIN32
