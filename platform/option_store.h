// The shape of a store of the program's options: a key holding 32-bit integer values by
// name, used as open, read or write, close. Each step answers with plain data: whether it
// worked, and if not, which value failed and how, for the window to say so. No Qt here.
#pragma once

#include <cstdint>
#include <string>

namespace drawlet::platform {

// The three ways a step can fail, each with its own message in the window.
enum class StoreFailure {
  None,
  ReadFailed,   // the value is missing, or its data is longer than four bytes
  WrongType,    // four bytes or fewer, but not a 32-bit integer value
  WriteFailed,  // the value cannot be written, also when the key could not be opened
};

struct StoreResult {
  StoreFailure failure = StoreFailure::None;
  std::string value;  // the value's name, when it failed

  bool ok() const { return failure == StoreFailure::None; }
};

struct IntegerRead {
  StoreResult result;
  std::int32_t value = 0;  // when result.ok()
};

class OptionStore {
 public:
  virtual ~OptionStore() = default;

  // Opens the key for reading and writing. Without `canCreate` a key that is absent, or
  // that cannot be opened for reading and writing, does not open (false) and nothing is
  // made. With it a missing key is made. When the key does not open, every read and write
  // until the next open fails.
  virtual bool OpenKey(bool canCreate) = 0;
  virtual IntegerRead ReadInteger(const std::string& name) = 0;
  virtual StoreResult WriteInteger(const std::string& name, std::int32_t value) = 0;
  // A store that keeps the values written until the close reports here when they could
  // not be kept; one that writes at once always succeeds.
  virtual StoreResult CloseKey() = 0;
};

}  // namespace drawlet::platform
