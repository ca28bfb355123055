// The job options a print filter receives as its fifth argument: the
// server writes them as "name=value" words separated by spaces, values
// quoted or with backslash escapes where they hold spaces or quotes, a
// lone "name" for true and "noname" for false. Read without the CUPS
// library, so that a filter starts quickly.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::spooler {

// name, value in the order written (a later entry of a name wins for its
// reader). Quotes and escapes are removed; a collection value "{...}" is
// kept as written.
std::vector<std::pair<std::string, std::string>> ParseJobOptions(std::string_view text);

}  // namespace platform::spooler
