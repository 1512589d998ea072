// Fields of a line-based record file: a name may hold any byte, so the separators are escaped.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text with "\" as "\\", a tab as "\t" and a line end as "\n", so that it is one field of a
// line whose fields are split by tabs.
std::string EscapeField(std::string_view text);
// The text of an escaped field (a "\" at its very end stays).
std::string UnescapeField(std::string_view field);

}  // namespace platform
