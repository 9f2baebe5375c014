// How much of the user's name a job's header carries: the job-language USERNAME line names the
// first characters of it (UTF-16 units), the accounting attribute JobAcct1 the first bytes of its
// UTF-8. A longer name is cut to these, which the rendering plug-in logs and the tool says.
#pragma once

#include <cstddef>

namespace JobUserNameLimits {

inline constexpr size_t HeaderChars = 259;
inline constexpr size_t AccountingBytes = 255;

}  // namespace JobUserNameLimits
