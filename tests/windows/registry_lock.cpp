// Test helper: makes the options' key readable but not writable for everyone, or gives it
// back full access, the way an administrator's policy could leave it.
//   registry_lock.exe lock|unlock <key path under HKEY_CURRENT_USER>
// Exit status 0 when done, 1 when the key could not be reached, 2 on a wrong call.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <sddl.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 || (std::wcscmp(argv[1], L"lock") != 0 && std::wcscmp(argv[1], L"unlock") != 0)) return 2;
  const bool lock = std::wcscmp(argv[1], L"lock") == 0;
  // Everyone: read only, nothing inherited; or everyone: full access.
  const wchar_t* sddl = lock ? L"D:P(A;;KR;;;WD)" : L"D:(A;;KA;;;WD)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr)) return 1;
  HKEY key = nullptr;
  LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, argv[2], 0, WRITE_DAC, &key);
  if (status == ERROR_SUCCESS) {
    status = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor);
    RegCloseKey(key);
  }
  LocalFree(descriptor);
  return status == ERROR_SUCCESS ? 0 : 1;
}
