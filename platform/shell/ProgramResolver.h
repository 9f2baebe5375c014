// Finds what a launch names: a URL, or a program or document file in the system root's drives.
#pragma once

#include <string>

namespace standin::shell {

class ProgramResolver {
 public:
  // A scheme of two or more characters and a colon ("http:", "mailto:"); "C:" is a drive.
  static bool IsUrl(const std::u16string& text);
  // The Windows path of an existing file: a path as given, a bare name in the folder asked for,
  // then the system and Windows folders; ".exe" is tried when the name has no extension.
  // Empty when nothing exists.
  static std::u16string Resolve(const std::u16string& name, const std::u16string& directory);
  // The program of an unquoted command line, found the platform's way: "C:\a b\c.exe x" tries
  // "C:\a", then "C:\a b\c.exe", then "C:\a b\c.exe x". Sets consumed to the characters taken.
  static std::u16string ResolveUnquoted(const std::u16string& commandLine, const std::u16string& directory,
                                        size_t& consumed);
};

}  // namespace standin::shell
