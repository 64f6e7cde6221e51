// The options' store on Windows: a key under HKEY_CURRENT_USER with one REG_DWORD value per
// option, through the Win32 registry functions. Each value is written at once.
#pragma once

#ifdef _WIN32

#include <string>

#include "option_store.h"

namespace drawlet::platform {

class RegistryStore : public OptionStore {
 public:
  // The program's own key; tests pass one of their own.
  static constexpr const wchar_t* kKeyPath = L"Software\\Qultor\\Drawlet";

  explicit RegistryStore(std::wstring keyPath = kKeyPath);
  ~RegistryStore() override;
  RegistryStore(const RegistryStore&) = delete;
  RegistryStore& operator=(const RegistryStore&) = delete;

  // Full access either way. Without `canCreate` the key is only opened (RegOpenKeyExW),
  // so the check for it makes no key, not even the ones above it.
  bool OpenKey(bool canCreate) override;
  // "missing, or longer than four bytes" and "four bytes or fewer, not REG_DWORD" are
  // told apart by reading at most four bytes of data.
  IntegerRead ReadInteger(const std::string& name) override;
  StoreResult WriteInteger(const std::string& name, std::int32_t value) override;
  StoreResult CloseKey() override;

  const std::wstring& KeyPath() const { return keyPath_; }
  // The open key (an HKEY), or null: for tests that ask the system what it granted.
  void* KeyHandle() const { return key_; }

 private:
  std::wstring keyPath_;
  void* key_ = nullptr;  // the open HKEY
};

// A value's name as the registry takes it (UTF-8 to UTF-16).
std::wstring WideName(const std::string& name);

}  // namespace drawlet::platform

#endif  // _WIN32
