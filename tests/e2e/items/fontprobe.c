/* Prints "found" when the font family named on the command line is known to a new process:
 * proof that the system loads the font at its start, from its Fonts key. */
#include <stdio.h>
#include <string.h>
#include <windows.h>

static int CALLBACK Seen(const LOGFONTA* font, const TEXTMETRICA* metric, DWORD type, LPARAM found) {
  (void)font, (void)metric, (void)type;
  *(int*)found = 1;
  return 0;
}

int main(int argc, char** argv) {
  LOGFONTA wanted;
  int found = 0;
  HDC dc = GetDC(NULL);
  if (argc < 2) return 2;
  memset(&wanted, 0, sizeof wanted);
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(wanted.lfFaceName, argv[1], LF_FACESIZE);
  EnumFontFamiliesExA(dc, &wanted, Seen, (LPARAM)&found, 0);
  ReleaseDC(NULL, dc);
  printf("%s\n", found ? "found" : "missing");
  return 0;
}
