// The alphabet of the private devmode parameter of PrintTickets: the standard base64 alphabet.
#pragma once

constexpr char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
static_assert(sizeof(Base64Alphabet) == 65);
