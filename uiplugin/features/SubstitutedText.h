// The texts of the strings library that take arguments.
#pragma once

#include <initializer_list>
#include <string>

// Each "%s" of a text of the strings library takes the next argument ("" once they run out) and
// "%%" is one "%"; anything else stands as it is, so that a translated text cannot make the
// formatting read what was not passed. At most 259 characters.
std::u16string Substituted(const std::u16string& format, std::initializer_list<std::u16string> arguments);
