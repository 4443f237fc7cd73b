/* A COM server of the tests: DllRegisterServer writes its class key (the class's name and its
 * InprocServer32 path). Built three ways: as it is; with -DFAILING, whose registration returns
 * E_FAIL after writing nothing; with -DNO_EXPORT, a plain library without the entry point. */
#include <windows.h>

#define CLASS_KEY "CLSID\\{6D1F2C3A-5B7E-4C8D-9A0B-1C2D3E4F5A6B}"

static HMODULE self;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) self = instance;
  return TRUE;
}

#ifndef NO_EXPORT
__declspec(dllexport) HRESULT WINAPI DllRegisterServer(void) {
#ifdef FAILING
  return E_FAIL;
#else
  char path[MAX_PATH];
  HKEY key;
  DWORD n = GetModuleFileNameA(self, path, sizeof path);
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, CLASS_KEY "\\InprocServer32", 0, NULL, 0, KEY_WRITE, NULL, &key, NULL))
    return E_ACCESSDENIED;
  RegSetValueExA(key, NULL, 0, REG_SZ, (const BYTE*)path, n + 1);
  RegCloseKey(key);
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, CLASS_KEY, 0, NULL, 0, KEY_WRITE, NULL, &key, NULL)) return E_ACCESSDENIED;
  RegSetValueExA(key, NULL, 0, REG_SZ, (const BYTE*)"Wren Test Server", 17);
  RegCloseKey(key);
  return S_OK;
#endif
}
#endif

__declspec(dllexport) HRESULT WINAPI DllCanUnloadNow(void) { return S_OK; }
