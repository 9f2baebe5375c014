// The size a printf or scanf conversion gives its argument (h, hh, l, ll, I64, L, w and the like).
#pragma once

namespace standin::crt {

enum class ConversionSize { Default, Char, Short, Long, LongLong, Pointer, LongDouble, Wide };

}  // namespace standin::crt
