// What our host asks of the system it runs on, one file per system
// (win32/system.cpp, linux/system.cpp): the plug-in's library, and a file
// put in place of another at once.
#pragma once

#include <string>

// How this system names a plug-in library: ".dll" or ".so".
extern const char kLibraryExtension[];
// The entry a VST 2.x library exports here: "main" on Windows, "VSTPluginMain" on Linux.
extern const char kEntryName[];

using Library = void*;

// Loads the library as this system finds it (a bare file name: beside this
// program first, then in the current folder); null with `error` set.
Library openLibrary(const std::string& path, std::string& error);
// The address of kEntryName in it, null when it has none.
void* libraryEntry(Library library);
void closeLibrary(Library library);
// The machine the loaded library was built for, from its header in memory
// ("i386" or "x86-64"), as proof of what really runs.
std::string libraryMachine(Library library);

// Renames `from` to `to`, replacing any file there in one step.
bool replaceFile(const std::string& from, const std::string& to);
void removeFile(const std::string& path);
