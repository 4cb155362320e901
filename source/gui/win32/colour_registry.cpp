// The remembered colour in the registry, for the Windows user.
#include <windows.h>

#include "../colour_store.h"

namespace {
const char kSettingsKey[] = "Software\\Morlin\\Sonic Creatures\\R4-M";
const char kColourValue[] = "UI Color";
}  // namespace

void readStoredColour(int32_t& colour) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    DWORD stored = 0, size = sizeof stored;
    if (RegQueryValueExA(key, kColourValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&stored), &size) ==
            ERROR_SUCCESS &&
        size == sizeof stored)
      colour = int32_t(stored);
    RegCloseKey(key);
    return;
  }
  // First start for this user: the key is made with the colour in use.
  HKEY software, settings;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "software", 0, KEY_ALL_ACCESS, &software) != ERROR_SUCCESS) return;
  if (RegCreateKeyA(software, "Morlin\\Sonic Creatures\\R4-M", &settings) == ERROR_SUCCESS) {
    DWORD value = DWORD(colour);
    RegSetValueExA(settings, kColourValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(settings);
  }
  RegCloseKey(software);
}

// Failures sound: two beeps when the key cannot be opened, one when the value cannot be written.
void storeColour(int32_t colour) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    Beep(5000, 50);
    Beep(8000, 50);
    return;
  }
  DWORD value = DWORD(colour);
  if (RegSetValueExA(key, kColourValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) !=
      ERROR_SUCCESS)
    Beep(8000, 50);
  RegCloseKey(key);
}
